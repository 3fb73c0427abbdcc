// The jetwash executable as players and support staff use it: started headless and ended with
// SIGTERM, and the save inspector.

#include "game/core/SaveGraphs.h"

#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace jetwash;

namespace fs = std::filesystem;

namespace
{

using testing_support::ChildProcess;
using testing_support::Finished;

// Runs the executable to its end with _stdin as its input and returns exit code, stdout and stderr
// together. `save put` takes its record this way. Tests that must act while the game is still
// running build a ChildProcess themselves instead.
Finished RunJetwash(const std::vector<std::string>& _args, const std::string& _stdin = "")
{
    return testing_support::RunProcess(JETWASH_BINARY, _args, _stdin);
}

// The record a first start ends up saving, in the form `save show` prints. Tests compare it as a
// whole JSON value, so the order of keys is irrelevant but one extra, missing or changed field
// fails them. Rich() builds on the 100 coins given here.
nlohmann::json NewPlayer()
{
    return nlohmann::json::parse(R"({"type": "PlayerDynamicData", "coins": 100, "tickets": 2,
        "currentGunIndex": 0, "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})");
}

// What `jetwash save show` prints for the file; null if it fails.
nlohmann::json Shown(const fs::path& _file)
{
    // The file is read by the executable's own inspector in a second process, so call this only
    // when no test step depends on the file being untouched by another reader.
    const Finished shown = RunJetwash({"save", "show", _file.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // The false turns off exceptions: output that is not JSON gives a discarded value, so that a
    // comparison with the expected record fails in place of a throw. A failed run gives null,
    // which callers can still index with ["coins"] and which then equals no number.
    return shown.exitCode == 0 ? nlohmann::json::parse(shown.out, nullptr, false) : nlohmann::json();
}

// For each quit signal: start the game, wait until it has loaded, signal it, then check its exit,
// its log and the file it left. The inspector reads the file only after the game has ended.
TEST(JetwashProcess, QuitSignalsSaveANewPlayerThatTheInspectorShows)
{
    // SIGHUP is what a closed terminal sends.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(strsignal(signal));
        // The game keeps a signal ignored that it was started with ignored (under nohup, say).
        std::signal(signal, SIG_DFL);
        // Made anew for each signal, so a save left by the previous round cannot pass for one
        // written in this round.
        testing_support::TempDir data;
        ChildProcess game(JETWASH_BINARY, {"--headless", "--verbose", "--data-dir", data.path().string()});
        // The signal must not go out before the game has got this far, or the round would test an
        // interrupted start and not a quit. Hence an ASSERT: going on without the line would make
        // the later checks meaningless.
        ASSERT_TRUE(game.WaitForError("Data is loading in the gameManager", 60));
        // With no file at this point, the one found after the signal must have been written by the
        // quit.
        EXPECT_FALSE(fs::exists(data.path() / "pl" / "pldata"));
        game.Signal(signal);
        const Finished finished = game.Wait();
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        EXPECT_NE(finished.err.find("Called On Quit"), std::string::npos);
        ASSERT_TRUE(fs::exists(data.path() / "pl" / "pldata"));
        EXPECT_EQ(Shown(data.path() / "pl" / "pldata"), NewPlayer());
    }
}

// What can be wrong in a data directory, as support would meet it. Each row makes the game
// run 30 frames headless (without --verbose) and checks that it ended in time, told stderr
// once, lost nothing it could not read, and said with its status whether everything was saved.
struct HostileRow
{
    // Goes into the failure trace and into the warning that a row was skipped.
    std::string name;
    // Prepares the data directory (where a save of 4242 coins already is, unless the row
    // replaces it); false when the row cannot be made here.
    std::function<bool(const fs::path& _data)> make;
    std::string told; // on stderr, exactly once
    int exitCode;     // 0: everything saved, 3: the quit could not save
    // Gets the same path as make and runs after the game has ended, whatever its status was, so it
    // can look at files without racing the game.
    std::function<void(const fs::path& _data)> nothingLost;
    // Pasted directly in front of "exec", so a non-empty value must end with a separator such as
    // "; ". Limits and ignored signals set here survive the exec and reach the game. With "ulimit
    // -f 0; trap '' XFSZ; " a write to a regular file fails with an error, where without the trap
    // the signal would kill the game; stderr still works because a pipe has no file size limit.
    std::string shellSetUp = {}; // run before the game in its shell
    // Set for a row that depends on mode bits refusing a read. Root passes such bits, so under
    // root the loop runs this row's game as nobody, or skips the row with a warning if that is
    // impossible.
    bool readFailsOnlyForOthers = false;
};

// A save that differs from NewPlayer(): 100 + 4142 = 4242 coins. A game that replaced it with a
// fresh player would show 100, so the two outcomes cannot be confused.
PlayerDynamicData Rich()
{
    PlayerDynamicData record;
    record.SetCoins(4142); // adds to the new player's 100
    return record;
}

// Makes the parent directories too, but mkfifo fails on a name that is taken, so the caller
// removes an existing file first. A plain open of a FIFO for reading blocks until a writer comes,
// which is how a game that does not look at the file type would hang.
bool Fifo(const fs::path& _at)
{
    fs::create_directories(_at.parent_path());
    return ::mkfifo(_at.c_str(), 0644) == 0;
}

bool Text(const fs::path& _at, const std::string& _text)
{
    // Clears whatever is there, a whole directory tree included, because a row may put a file
    // where the data directory or pl/ stood. Parent directories that are missing are made by the
    // write that follows.
    fs::remove_all(_at);
    return engine::WriteFileAtomically(_at, _text).ok;
}

// The built binary and the content staged beside it, placed under _root in the build tree's
// layout (app/jetwash, share/jetwash), as a copied or moved tree has them. The binary is linked
// where it can be (it is large) unless _ownCopy; empty when the build tree has no content.
fs::path CopyBuiltGame(const fs::path& _root, bool _ownCopy = false)
{
    const fs::path build = JETWASH_BUILD_DIR;
    const fs::path binary = JETWASH_BINARY;
    // Where the binary looks for its content, with the ".." steps folded away. In a build tree /b
    // with the binary at /b/app/jetwash this gives /b/share/jetwash, which can then be expressed
    // relative to /b.
    const fs::path staged = (binary.parent_path() / JETWASH_CONTENT_FROM_BIN).lexically_normal();
    if (!fs::is_regular_file(staged / "guns.json"))
    {
        // ADD_FAILURE and not an ASSERT, since an ASSERT needs a function that returns void. The
        // test is marked failed and the caller must still check for the empty path.
        ADD_FAILURE() << "the build tree has no content beside its binary, in " << staged;
        return {};
    }
    // Keeps the place inside the build tree: /b/app/jetwash becomes _root/app/jetwash. Binary and
    // content are both moved by this rule, so the relative path from one to the other stays the
    // same.
    const fs::path copy = _root / binary.lexically_relative(build);
    fs::create_directories(copy.parent_path());
    std::error_code linkFailed;
    if (!_ownCopy)
    {
        // The error_code form does not throw. A hard link cannot cross file systems, and a
        // temporary directory is often on another one, so a failure here only leads to the copy
        // below.
        fs::create_hard_link(binary, copy, linkFailed);
    }
    // A hard link shares its mode bits with the original. A caller that changes permissions
    // therefore asks for its own copy; through a link it would change the binary in the build tree
    // as well.
    if (_ownCopy || linkFailed)
    {
        fs::copy_file(binary, copy);
    }
    const fs::path content = _root / staged.lexically_relative(build);
    // Only the parent is made: the recursive copy creates the content directory itself.
    fs::create_directories(content.parent_path());
    fs::copy(staged, content, fs::copy_options::recursive);
    return copy;
}

// A copy of the built game that the user nobody can run, in a fresh directory under /tmp: the
// checkout, and $TMPDIR, may be private (a home, mktemp -d). `problem` says why there is none.
class CopyForNobody
{
public:
    // Does not throw when nobody cannot use the copy, but sets `problem`, which the caller must
    // check before using the paths. The order matters: copy, open the permissions, and only then
    // try the access as nobody.
    CopyForNobody()
    {
        // mkdtemp replaces the six X in this buffer with the name it chose, so it needs a writable
        // string. The directory it makes is open to its owner alone, which is why OpenToEveryone()
        // has to treat root too.
        std::string made = "/tmp/jetwash-nobody-XXXXXX";
        if (!::mkdtemp(made.data()))
        {
            problem = std::string("cannot make a directory under /tmp: ") + std::strerror(errno);
            return;
        }
        root = made;
        binary = CopyBuiltGame(root, true);
        OpenToEveryone();
        // Run by an inner shell that has already become nobody. The single quotes put around it
        // below keep the outer shell from expanding $1 and $2. The outer shell receives the two
        // paths as $0 and $1 and passes them on behind the word sh, so inside they are $1, the
        // binary, and $2, guns.json.
        const std::string reach = "test -x \"$1\" && test -r \"$2\"";
        const fs::path guns = binary.parent_path() / JETWASH_CONTENT_FROM_BIN / "guns.json";
        // An empty path is caught first, so the probe runs only on a real copy. The probe also
        // fails if setpriv itself cannot change the user, and the row is then skipped for the same
        // reason.
        if (binary.empty() ||
            testing_support::RunProcess(
                "/bin/sh", {"-c", std::string(kAsNobody) + "/bin/sh -c '" + reach + "' sh \"$0\" \"$1\"",
                            binary.string(), guns.string()})
                    .exitCode != 0)
        {
            problem = "nobody cannot run the copy of the game in " + root.string();
        }
    }
    // Removes the data directory that the test puts under root as well. The error_code form keeps
    // a failed removal from throwing out of a destructor. If no directory could be made, root is
    // empty and there is nothing to remove.
    ~CopyForNobody()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // One object owns the directory; a copy would remove it while the other still used it.
    CopyForNobody(const CopyForNobody&) = delete;
    CopyForNobody& operator=(const CopyForNobody&) = delete;

    // A prefix for a shell command, hence the space at its end. The number must match the owner
    // given to the data directory in the test. Clearing the groups drops the supplementary groups
    // of root, which might otherwise still grant access.
    static constexpr const char* kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    fs::path root;
    fs::path binary;
    std::string problem;

private:
    // Whatever the umask was: directories and the binary open to all, files readable.
    void OpenToEveryone() const
    {
        const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        // Bits are added and none are taken away: a directory with 0700 becomes 0755, a file with
        // 0600 becomes 0644. Root is handled on its own because the iterator below yields only
        // what is inside it.
        fs::permissions(root, read | enter, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(root))
        {
            // Directories need the execute bit to be entered, the binary needs it to be run. The
            // paths compare equal because both start with the same root.
            const bool runs = entry.is_directory() || entry.path() == binary;
            fs::permissions(entry.path(), runs ? read | enter : read, fs::perm_options::add);
        }
    }
};

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa", at 0 and at 1. The test uses it to demand exactly one report, where a plain find would
// accept a repeated one.
int Occurrences(const std::string& _text, const std::string& _part)
{
    int count = 0;
    for (size_t at = _text.find(_part); at != std::string::npos; at = _text.find(_part, at + 1))
    {
        ++count;
    }
    return count;
}

// Each row starts from a fresh directory with a 4242-coin save, spoils it with make, runs the game
// in a shell under a time limit, and then checks status, stderr and files. A failed EXPECT lets
// the following rows run; a failed ASSERT in the preparation ends the test.
TEST(JetwashProcess, AHostileDataDirectoryNeitherHangsNorLosesNorHidesAnything)
{
    const engine::Bytes rich = EncodeSaveFile(Rich());
    auto richKept = [rich](const fs::path& _data)
    {
        EXPECT_EQ(engine::ReadFileBytes(_data / "pl" / "pldata").value_or(engine::Bytes{}), rich);
    };
    auto type = [](const fs::path& _path)
    {
        // Looks at the entry itself without following a link or opening it. Opening a FIFO here
        // could block the test.
        return fs::symlink_status(_path).type();
    };
    // The status follows from what the game could do with the obstacle. Where it was moved aside,
    // the path is free again and the quit saves, so 0. Where it stays in place or nothing can be
    // written, the status is 3.
    const std::vector<HostileRow> rows = {
        {"a FIFO at pl/pldata",
         [](const fs::path& _d) { return fs::remove(_d / "pl" / "pldata") && Fifo(_d / "pl" / "pldata"); },
         "is a FIFO, not a file: it was moved to", 0,
         [type](const fs::path& _d)
         {
             EXPECT_EQ(type(_d / "pl" / "pldata.damaged"), fs::file_type::fifo);
             // The row replaced the only save with the FIFO, so a new player is the right outcome
             // here and no loss.
             EXPECT_EQ(Shown(_d / "pl" / "pldata"), NewPlayer());
         }},
        {"a FIFO at settings.json", [](const fs::path& _d) { return Fifo(_d / "settings.json"); },
         "is a FIFO, not a file: it was moved to", 0,
         [type, richKept](const fs::path& _d)
         {
             EXPECT_EQ(type(_d / "settings.json.damaged"), fs::file_type::fifo);
             EXPECT_EQ(type(_d / "settings.json"), fs::file_type::regular);
             // The obstacle was at the settings, so the player's save must come through the run
             // with its coins.
             EXPECT_EQ(Shown(_d / "pl" / "pldata")["coins"], 4242);
         }},
        {"pl/pldata that cannot be read",
         [](const fs::path& _d) { return ::chmod((_d / "pl" / "pldata").c_str(), 0) == 0; },
         "(Permission denied): it is kept as it is, and progress will not be saved",
         3,
         richKept,
         {},
         true},
        {"a directory at pl/pldata",
         [](const fs::path& _d)
         { return fs::remove(_d / "pl" / "pldata") && Text(_d / "pl" / "pldata" / "inner", "keep"); },
         "is a directory, not a file: it was moved to", 0,
         [](const fs::path& _d)
         {
             // The directory is moved as a whole, with the file inside it.
             EXPECT_EQ(engine::ReadFileText(_d / "pl" / "pldata.damaged" / "inner"), "keep");
             EXPECT_EQ(Shown(_d / "pl" / "pldata"), NewPlayer());
         }},
        {"a file where the data directory belongs", [](const fs::path& _d) { return Text(_d, "mine"); },
         "cannot create the data directory", 3,
         [](const fs::path& _d)
         {
             EXPECT_EQ(engine::ReadFileText(_d), "mine");
         }},
        {"a file where pl/ belongs", [](const fs::path& _d) { return Text(_d / "pl", "mine"); },
         "(Not a directory): it is kept as it is", 3,
         [](const fs::path& _d)
         {
             EXPECT_EQ(engine::ReadFileText(_d / "pl"), "mine");
         }},
        // No file may grow at all: every write fails as on a full disk.
        {"a full disk", [](const fs::path&) { return true; }, "pl/pldata: cannot write", 3, richKept,
         "ulimit -f 0; trap '' XFSZ; "},
    };
    const bool root = ::geteuid() == 0;
    for (const HostileRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        testing_support::TempDir temp;
        // One level below the temporary directory, because a row may turn the data directory
        // itself into a file.
        fs::path data = temp.path() / "data";
        std::string binary = JETWASH_BINARY;
        // Mode bits do not stop root: the game then runs as nobody, who owns the data directory,
        // from a copy that nobody can reach wherever the build tree is.
        std::optional<CopyForNobody> nobody;
        if (row.readFailsOnlyForOthers && root)
        {
            // `command -v` fails when the shell finds no such program. This is asked before the
            // game is copied, which is the costly part.
            if (testing_support::RunProcess("/bin/sh", {"-c", "command -v setpriv"}).exitCode != 0)
            {
                GTEST_LOG_(WARNING) << "skipped \"" << row.name
                                    << "\": running as root, which reads any file, and setpriv (util-linux) "
                                       "is not installed to run the game as nobody";
                // Skips this row alone; GTEST_SKIP would return from the test and drop the rows
                // after it.
                continue;
            }
            nobody.emplace();
            if (!nobody->problem.empty())
            {
                GTEST_LOG_(WARNING) << "skipped \"" << row.name
                                    << "\": running as root, which reads any file, and " << nobody->problem;
                continue;
            }
            binary = nobody->binary.string();
            // Moved next to the copy as well: the temporary directory used by the other rows may
            // lie where nobody cannot enter.
            data = nobody->root / "data";
        }
        // Must come before make, since rows remove, replace or chmod this very file. The write
        // also creates the data directory and pl/.
        ASSERT_TRUE(engine::WriteFileAtomically(data / "pl" / "pldata", rich).ok);
        ASSERT_TRUE(row.make(data));
        std::string runAs;
        if (nobody)
        {
            // The files were made by root, so they are handed over after make has finished. Nobody
            // must own the directories to create files in them. The save then has mode 0 and
            // belongs to the user who reads it, and an owner other than root is refused by that
            // mode too. The iterator below leaves out the directory itself, hence this separate
            // call.
            ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
            for (const auto& entry : fs::recursive_directory_iterator(data))
            {
                // lchown changes a link itself and not what it points to.
                ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
            }
            runAs = CopyForNobody::kAsNobody;
        }
        // A game that hangs is killed after a minute, and the status says so.
        const std::string script = row.shellSetUp + "exec " + runAs + "timeout -s KILL 60 \"$@\"";
        std::vector<std::string> shell = testing_support::CommandFor(binary);
        // The shell takes the word after the script as $0, so "$@" starts with the game's command.
        // For a plain row this runs: sh -c 'exec timeout -s KILL 60 "$@"' jetwash, then the
        // command and its options. Passing the paths as arguments spares them any quoting.
        shell.insert(shell.begin(), {"-c", script, "jetwash"});
        shell.insert(shell.end(), {"--headless", "--frames", "30", "--data-dir", data.string()});
        const Finished run = testing_support::RunProcess("/bin/sh", shell);

        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        EXPECT_EQ(Occurrences(run.err, row.told), 1) << run.err;
        // Compares two truth values, so it checks both directions: status 3 must come with the
        // message, and a run that saved everything must not print it.
        EXPECT_EQ(run.exitCode == 3,
                  run.err.find("jetwash: quitting without saving everything") != std::string::npos)
            << run.err;
        row.nothingLost(data);
    }
}

TEST(JetwashProcess, ADamagedOrHostilePlayerFileIsMovedAsideIntactForANewPlayer)
{
    PlayerDynamicData rich;
    rich.SetCoins(5000);
    const engine::Bytes valid = EncodeSaveFile(rich);
    // Header, then a primitive array that claims two billion Int32s and holds none.
    const engine::Bytes hugeArray = {0x00, 0x01, 0,    0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0,   0, 0, 0, 0, 0,
                                     0,    0x0f, 0x01, 0, 0, 0,    0xf0, 0xff, 0xff, 0x7f, 0x08};
    // From bytes that are no save at all to one that decodes well but holds the wrong record: a
    // level state at the player's path is refused like a damaged file.
    const std::vector<std::pair<std::string, engine::Bytes>> files = {
        {"text", engine::Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"cut in half",
         engine::Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2))},
        {"array larger than the file", hugeArray},
        {"a level state", EncodeSaveFile(GameData(4))},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        testing_support::TempDir data;
        const fs::path player = data.path() / "pl" / "pldata";
        ASSERT_TRUE(engine::WriteFileAtomically(player, bytes).ok);
        ChildProcess game(JETWASH_BINARY, {"--headless", "--verbose", "--data-dir", data.path().string()});
        ASSERT_TRUE(game.WaitForError("Failed to load Data", 60));
        ASSERT_TRUE(game.WaitForError("it was moved to " + player.string() + ".damaged", 60));
        // Compared twice, here while the game runs and again after the quit, so that neither the
        // move at the start nor the save at the end may alter the set-aside bytes.
        EXPECT_EQ(engine::ReadFileBytes(player.string() + ".damaged").value(), bytes);
        game.Signal(SIGTERM);
        const Finished finished = game.Wait();
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        EXPECT_EQ(Shown(player), NewPlayer());
        EXPECT_EQ(engine::ReadFileBytes(player.string() + ".damaged").value(), bytes);
    }
}

// Lets the game end by itself; one still running after _seconds (a hang) is killed, which its
// exit status then shows.
Finished EndWithin(ChildProcess& _game, double _seconds)
{
    // The awaited text is one the game does not print, so the call lasts until stderr closes or
    // the time is up. Its result is of no use and is dropped.
    _game.WaitForError("\x01 never printed \x01", _seconds); // returns when stderr closes
    // Sent in both cases and before Wait, which would otherwise block on a game that hangs. For
    // one that has already ended it comes too late to change the exit status.
    _game.Signal(SIGKILL);
    return _game.Wait();
}

TEST(JetwashProcess, AQuitSignalEndsAFrameThatNeverEndsAndSavesTheRecordOfTheLastFrame)
{
    testing_support::TempDir data;
    const fs::path player = data.path() / "pl" / "pldata";
    ::setenv("JETWASH_TEST_STALL_AT_FRAME", "30", 1);
    // The child takes over the environment as it is at this moment. The variable is set just
    // before and removed just after, so that games started later do not stall as well.
    ChildProcess game(JETWASH_BINARY, {"--headless", "--data-dir", data.path().string()});
    ::unsetenv("JETWASH_TEST_STALL_AT_FRAME");
    ASSERT_TRUE(game.WaitForError("frame 30 stalls", 120));
    // Nothing is saved before the signal, so the record checked at the end comes from the quit
    // during the stall.
    EXPECT_FALSE(fs::exists(player));

    game.Signal(SIGTERM);
    const Finished finished = EndWithin(game, 30);

    // 128 + 15 = 143 tells a quit that was forced from an orderly one, which ends with 0. The
    // frame never finishes, so an orderly end is impossible here, yet the record must still be on
    // disk.
    EXPECT_EQ(finished.exitCode, 128 + SIGTERM) << finished.err;
    ASSERT_TRUE(fs::exists(player));
    EXPECT_EQ(Shown(player), NewPlayer());
}

TEST(JetwashProcess, ARecordingIsNeverWrittenToAFifoOrThroughALink)
{
    struct Row
    {
        const char* name;
        // Gets the path to record to and a second path outside it. The FIFO row ignores the
        // second, so only the symlink row has a file there.
        std::function<bool(const fs::path&, const fs::path&)> make;
        const char* kind;
    };
    const Row rows[] = {
        {"FIFO", [](const fs::path& _at, const fs::path&) { return ::mkfifo(_at.c_str(), 0644) == 0; },
         "a FIFO"},
        {"symlink",
         [](const fs::path& _at, const fs::path& _outside)
         { return Text(_outside, "keep me") && ::symlink(_outside.c_str(), _at.c_str()) == 0; },
         "a symbolic link"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        testing_support::TempDir dir;
        const fs::path record = dir.path() / "autoplay.txt";
        ASSERT_TRUE(row.make(record, dir.path() / "outside.txt"));
        ChildProcess game(JETWASH_BINARY, {"--headless", "--autoplay", "--record", record.string(),
                                           "--data-dir", (dir.path() / "data").string()});
        const Finished finished = EndWithin(game, 60);
        EXPECT_EQ(finished.exitCode, 2);
        // Compares all of stderr, so a second message or a different wording fails too.
        EXPECT_EQ(finished.err, "jetwash: cannot write the recording: cannot write " + record.string() +
                                    ": it is " + row.kind + ", not a regular file\n");
        // True only for the symlink row. The unchanged text shows that nothing was written through
        // the link.
        if (fs::exists(dir.path() / "outside.txt"))
        {
            EXPECT_EQ(engine::ReadFileText(dir.path() / "outside.txt"), "keep me");
        }
    }
}

TEST(JetwashProcess, ASecondGameOnTheSameDataDirectoryStopsAndTheFirstKeepsItsProgress)
{
    testing_support::TempDir data;
    const fs::path player = data.path() / "pl" / "pldata";
    ASSERT_TRUE(engine::WriteFileAtomically(player, EncodeSaveFile(Rich())).ok);
    ChildProcess first(JETWASH_BINARY, {"--headless", "--verbose", "--data-dir", data.path().string()});
    // The first game must have come this far before the second starts; started together, either
    // one could be the one that is turned away.
    ASSERT_TRUE(first.WaitForError("Data is loading in the gameManager", 60));

    const Finished second = RunJetwash({"--headless", "--frames", "30", "--data-dir", data.path().string()});
    EXPECT_EQ(second.exitCode, 6);
    EXPECT_EQ(second.err, "jetwash: another game is already running on the data directory " +
                              data.path().string() + "; quit it first\n");
    // The inspector's write is refused under the same rule and with the same status, 6. Had it
    // gone through, the file would hold the new player's 100 coins and not 4242.
    const Finished put = RunJetwash({"save", "put", player.string()}, NewPlayer().dump());
    EXPECT_EQ(put.exitCode, 6);
    EXPECT_EQ(put.err, "cannot put " + player.string() + ": a game is running on the data directory " +
                           data.path().string() + "; quit it first\n");

    first.Signal(SIGTERM);
    const Finished ended = EndWithin(first, 60);
    // On a loaded machine the quit watchdog may end a slow frame for it (128 + the signal).
    EXPECT_TRUE(ended.exitCode == 0 || ended.exitCode == 128 + SIGTERM) << ended.exitCode << ended.err;
    // Checked after the first game has quit and saved, so this covers its own save as well as the
    // two refused attempts.
    EXPECT_EQ(Shown(player)["coins"], 4242);
    EXPECT_EQ(RunJetwash({"--headless", "--frames", "1", "--data-dir", data.path().string()}).exitCode, 0)
        << "the lock goes with the game";
}

TEST(JetwashProcess, StartUpRemovesTheLeftoversOfKilledWritesInItsOwnDirectoriesOnly)
{
    testing_support::TempDir data;
    // The number after ".tmp" is the process that was writing. One that has ended can no longer
    // finish its file; the live one is this test, which is certain to be running during the check.
    const std::string ended = std::to_string(testing_support::EndedPid());
    const std::string live = std::to_string(::getpid());
    // One leftover in each directory the game cleans: the data directory itself, pl and levelpics.
    const std::vector<fs::path> leftovers = {data.path() / ("services.json.tmp" + ended + "-7"),
                                             data.path() / "pl" / ("4stdata.tmp" + ended + "-1"),
                                             data.path() / "levelpics" / ("ab12.png.tmp" + ended + "-2")};
    // Each differs from a leftover in one respect: its writer is alive, its directory is not one
    // of the game's, or its name has no process number after ".tmp".
    const std::vector<fs::path> kept = {data.path() / "pl" / ("4stdata.tmp" + live + "-1"),
                                        data.path() / "notes" / ("todo.txt.tmp" + ended + "-3"),
                                        data.path() / "pl" / "4stdata.tmp-old"};
    for (const std::vector<fs::path>* files : {&leftovers, &kept})
    {
        for (const fs::path& file : *files)
        {
            ASSERT_TRUE(Text(file, "partial"));
        }
    }

    const Finished finished = RunJetwash({"--headless", "--frames", "5", "--data-dir", data.path().string()});

    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    for (const fs::path& file : leftovers)
    {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const fs::path& file : kept)
    {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

TEST(JetwashProcess, PutWritesWhatShowPrints)
{
    testing_support::TempDir data;
    const std::string file = (data.path() / "4stdata").string();
    const std::string level = R"({"type": "GameData", "cleanedObjects": [true, false, false, true],
        "playerPos": {"x": 1.1, "y": -0.5, "z": 12.25}, "playerRot": {"x": -10.0, "y": 271.5, "z": 0.0},
        "isSit": true})";
    const Finished put = RunJetwash({"save", "put", file}, level);
    ASSERT_EQ(put.exitCode, 0) << put.err;
    // Decoded in this process, so a mistake that `put` and `show` share could not cancel itself
    // out as it might if only the two commands were compared.
    const DecodedSave decoded = DecodeSaveFile(engine::ReadFileBytes(file).value());
    ASSERT_TRUE(decoded.record) << decoded.error;
    const GameData& state = std::get<GameData>(*decoded.record);
    EXPECT_EQ(state.cleanedObjects, (std::vector<bool>{true, false, false, true}));
    // The file holds 32-bit floats, so the expected values are floats too: 1.1 in the JSON becomes
    // 1.1f.
    EXPECT_EQ(state.playerPos, engine::Vector3(1.1f, -0.5f, 12.25f));
    EXPECT_TRUE(state.isSit);

    const Finished shown = RunJetwash({"save", "show", file});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // Equal only if floats are printed in their short form. 1.1f widened to a double is about
    // 1.10000002, which would differ from the 1.1 parsed from the input.
    EXPECT_EQ(nlohmann::json::parse(shown.out), nlohmann::json::parse(level));
    EXPECT_NE(shown.out.find("\"x\": 1.1,"), std::string::npos) << shown.out;

    const std::string player =
        R"({"type": "PlayerDynamicData", "coins": 5, "tickets": 9, "currentGunIndex": 3,
        "completedStoryLevel": 4, "completedChallengeLevel": 1, "purchasedGunData": [
        {"gunIndex": 0, "selectedSkinIndex": 1, "purchasedSkinIndexes": [0, 1]},
        {"gunIndex": 3, "selectedSkinIndex": 0, "purchasedSkinIndexes": []}]})";
    // Written over the level state, so `put` may also replace a file that holds the other type of
    // record.
    ASSERT_EQ(RunJetwash({"save", "put", file}, player).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunJetwash({"save", "show", file}).out), nlohmann::json::parse(player));
}

TEST(JetwashProcess, BadInputIsRefusedAndTheFileStaysAsItWas)
{
    testing_support::TempDir data;
    const std::string file = (data.path() / "pldata").string();
    const std::string good = R"({"type": "PlayerDynamicData", "coins": 1, "tickets": 2, "currentGunIndex": 0,
        "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})";
    ASSERT_EQ(RunJetwash({"save", "put", file}, good).exitCode, 0);
    // The bytes that must survive each refused `put` below; all cases share this one file.
    const engine::Bytes before = engine::ReadFileBytes(file).value();
    struct Case
    {
        std::string input;
        std::string message;
    };
    // Makes one change to the good record, at the first place _from occurs. _from must occur in
    // it: otherwise find gives npos and replace throws.
    auto with = [&good](const std::string& _from, const std::string& _to)
    {
        std::string text = good;
        text.replace(text.find(_from), _from.size(), _to);
        return text;
    };
    // Messages name the input's line and the field, as content errors do.
    const std::vector<Case> bad = {
        {"not json", "input:1: syntax error while parsing value - invalid literal; last read: 'no'"},
        {R"({"type": "Sprite"})", "input:1: type: expected PlayerDynamicData or GameData"},
        {"[1]", "input:1: expected an object"},
        {with("\"tickets\": 2, ", ""), "input:1: tickets: missing (required)"},
        {with("\"coins\": 1", "\"coins\": 1.5"), "input:1: coins: expected a 32-bit integer"},
        {with("\"coins\": 1", "\"coins\": 3000000000"), "input:1: coins: expected a 32-bit integer"},
        {with("\"coins\": 1", "\"coins\": 1, \"gems\": 4"), "input:1: gems: unknown field"},
        {with("\"coins\": 1", "\"coins\": 1, \"coins\": 4"),
         "input:1: coins: duplicate key (first given on line 1)"},
        {with("[0]}]", "[0, 0]}]"),
         "input:3: purchasedGunData[0].purchasedSkinIndexes[1]: skin 0 is listed twice"},
        {with("[0]}]", "[0]}, {\"gunIndex\": 0, \"selectedSkinIndex\": 0, \"purchasedSkinIndexes\": []}]"),
         "input:3: purchasedGunData[1].gunIndex: gun 0 is listed twice"},
        // Values the game could not use, checked against the shipped catalogue of 9 guns of 3
        // skins and 14 story and 6 challenge levels.
        {with("\"coins\": 1", "\"coins\": -1"), "input:1: coins: expected an integer from 0 to 1000000000"},
        {with("\"tickets\": 2", "\"tickets\": -2"),
         "input:1: tickets: expected an integer from 0 to 1000000000"},
        {with("[0]}]", "[0]}, {\"gunIndex\": 9, \"selectedSkinIndex\": 0, \"purchasedSkinIndexes\": [0]}]"),
         "input:3: purchasedGunData[1].gunIndex: expected a gun of the catalogue, 0 to 8"},
        {with("\"selectedSkinIndex\": 0", "\"selectedSkinIndex\": 3"),
         "input:3: purchasedGunData[0].selectedSkinIndex: expected a skin of gun 0, 0 to 2"},
        {with("[0]}]", "[0, -1]}]"),
         "input:3: purchasedGunData[0].purchasedSkinIndexes[1]: expected a skin of gun 0, 0 to 2"},
        {with("\"gunIndex\": 0", "\"gunIndex\": 2"),
         "input:3: purchasedGunData: expected gun 0, which every player owns"},
        {with("\"currentGunIndex\": 0", "\"currentGunIndex\": 4"),
         "input:1: currentGunIndex: expected a gun the player owns"},
        {with("\"completedStoryLevel\": 0", "\"completedStoryLevel\": 15"),
         "input:2: completedStoryLevel: expected an integer from 0 to 14"},
        {with("\"completedChallengeLevel\": 0", "\"completedChallengeLevel\": -1"),
         "input:2: completedChallengeLevel: expected an integer from 0 to 6"},
        {R"({"type": "GameData", "cleanedObjects": [1], "playerPos": {"x": 0, "y": 0, "z": 0},
             "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false})",
         "input:1: cleanedObjects[0]: expected true or false"},
        {R"({"type": "GameData", "cleanedObjects": [], "playerPos": {"x": 0, "y": 0},
             "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false})",
         "input:1: playerPos.z: missing (required)"},
    };
    // More flags than a save file may hold: refused, not written as a file the game cannot read.
    std::string tooManyFlags = R"({"type": "GameData", "playerPos": {"x": 0, "y": 0, "z": 0},
        "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false, "cleanedObjects": [true)";
    // Adds 1 << 20 = 1048576 flags to the one already in the text, 1048577 in all.
    for (int flag = 0; flag < (1 << 20); ++flag)
    {
        tooManyFlags += ",true";
    }
    tooManyFlags += "]}";
    const Finished tooLarge = RunJetwash({"save", "put", file}, tooManyFlags);
    EXPECT_EQ(tooLarge.exitCode, 1);
    // rfind with position 0 matches only at the start, so this tests a prefix. The figures behind
    // the bracket are left open.
    EXPECT_EQ(tooLarge.err.rfind("cannot put " + file + ": the record is too large for a save file (", 0), 0u)
        << tooLarge.err;
    EXPECT_EQ(engine::ReadFileBytes(file).value(), before);

    for (const Case& c : bad)
    {
        const Finished put = RunJetwash({"save", "put", file}, c.input);
        EXPECT_EQ(put.exitCode, 1) << c.input;
        EXPECT_EQ(put.err, "cannot put " + file + ": " + c.message + "\n") << c.input;
        EXPECT_EQ(engine::ReadFileBytes(file).value(), before) << c.input;
    }

    // The catalogue comes from --content-dir when given, as for the game.
    testing_support::TempDir content;
    ASSERT_TRUE(engine::WriteFileAtomically(content.path() / "guns.json", std::string("{\"guns\": 3}")).ok);
    // The record is the good one that was accepted above, so the refusal can come only from the
    // other catalogue. The message therefore names guns.json and its line, not the input.
    const Finished otherContent =
        RunJetwash({"--content-dir", content.path().string(), "save", "put", file}, good);
    EXPECT_EQ(otherContent.exitCode, 1);
    EXPECT_EQ(otherContent.err, "cannot put " + file + ": " + (content.path() / "guns.json").string() +
                                    ":1: guns: expected an array of 1 to 100 entries\n");
    EXPECT_EQ(engine::ReadFileBytes(file).value(), before);
}

TEST(JetwashProcess, ShowTellsWhyAFileCannotBeRead)
{
    testing_support::TempDir data;
    const std::string missing = (data.path() / "none").string();
    const Finished absent = RunJetwash({"save", "show", missing});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.err, "cannot read " + missing + ": no such file\n");
    EXPECT_EQ(absent.out, "");

    const std::string junk = (data.path() / "junk").string();
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and the file would be empty.
    ASSERT_TRUE(engine::WriteFileAtomically(junk, std::string("\x00\x01\x02", 3)).ok);
    const Finished damaged = RunJetwash({"save", "show", junk});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err.rfind("cannot read " + junk + ": ", 0), 0u) << damaged.err;
    // The prefix alone would also match a message that gives no reason. Being longer than prefix
    // and newline shows that one follows.
    EXPECT_GT(damaged.err.size(), ("cannot read " + junk + ": \n").size());
}

TEST(JetwashProcess, ACopyOfTheBuildTreeElsewhereRunsOnTheContentStagedInIt)
{
    testing_support::TempDir moved;
    testing_support::TempDir data;
    const fs::path binary = CopyBuiltGame(moved.path());
    // An empty path means the build tree has no content, which was already reported; the run below
    // would have nothing to start.
    ASSERT_FALSE(binary.empty());
    ::unsetenv("JETWASH_CONTENT_DIR");
    // No --content-dir is passed and the environment variable has just been removed, so the
    // content has to be found from where the copied binary lies.
    const Finished run = testing_support::RunProcess(
        binary.string(), {"--headless", "--frames", "3", "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A run that ends by its frame count saves the player just as one ended by a signal does.
    EXPECT_TRUE(fs::exists(data.path() / "pl" / "pldata"));
}

TEST(JetwashProcess, BadContentStopsStartUpWithOneMessage)
{
    testing_support::TempDir content;
    testing_support::TempDir data;
    // The level list is the shipped one, so guns.json is the only thing wrong and the single
    // message must be about it.
    fs::copy_file(fs::path(JETWASH_CONTENT_DIR) / "levels.json", content.path() / "levels.json");
    ASSERT_TRUE(
        engine::WriteFileAtomically(content.path() / "guns.json", std::string("{\n  \"guns\": 3\n}\n")).ok);
    const Finished run = RunJetwash({"--headless", "--frames", "5", "--data-dir", data.path().string(),
                                     "--content-dir", content.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "jetwash: " + (content.path() / "guns.json").string() +
                           ":2: guns: expected an array of 1 to 100 entries\n");
    // Start-up stops before anything is made for the player, so bad content leaves no
    // half-prepared save directory.
    EXPECT_FALSE(fs::exists(data.path() / "pl"));
}

} // namespace
