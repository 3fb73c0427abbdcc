// The jetwash executable as players and support staff use it: started headless and ended with
// SIGTERM, and the save inspector.

#include "game/core/SaveGraphs.h"

#include "Harness.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace
{

struct Finished
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A running jetwash with pipes on all three standard streams.
class Process
{
public:
    explicit Process(const std::vector<std::string>& _args)
    {
        int in[2];
        int out[2];
        int err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0)
        {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        std::vector<std::string> args = {JETWASH_BINARY};
        args.insert(args.end(), _args.begin(), _args.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
        {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid, JETWASH_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        {
            ADD_FAILURE() << "cannot start " << JETWASH_BINARY;
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        input = in[1];
        output = out[0];
        errors = err[0];
    }
    ~Process()
    {
        if (pid > 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (int fd : {input, output, errors})
        {
            if (fd >= 0)
            {
                ::close(fd);
            }
        }
    }

    void Send(const std::string& _text)
    {
        EXPECT_EQ(::write(input, _text.data(), _text.size()), static_cast<ssize_t>(_text.size()));
        ::close(input);
        input = -1;
    }

    // Reads stderr until it holds _text; false after _seconds.
    bool WaitForError(const std::string& _text, double _seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(_seconds);
        while (err.find(_text) == std::string::npos)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(errors, err, static_cast<int>(left.count())))
            {
                return false;
            }
        }
        return true;
    }

    void Signal(int _signal) { ::kill(pid, _signal); }

    Finished Wait()
    {
        if (input >= 0)
        {
            ::close(input);
            input = -1;
        }
        while (ReadSome(output, out, 60000) || ReadSome(errors, err, 0))
        {
        }
        while (ReadSome(errors, err, 60000))
        {
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out, err};
    }

private:
    // False at end of stream or on timeout.
    static bool ReadSome(int _fd, std::string& _into, int _timeoutMs)
    {
        pollfd p{_fd, POLLIN, 0};
        if (::poll(&p, 1, _timeoutMs) <= 0)
        {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::read(_fd, buffer, sizeof(buffer));
        if (n <= 0)
        {
            return false;
        }
        _into.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
    std::string out;
    std::string err;
};

Finished RunJetwash(const std::vector<std::string>& _args, const std::string& _stdin = "")
{
    Process process(_args);
    if (!_stdin.empty())
    {
        process.Send(_stdin);
    }
    return process.Wait();
}

nlohmann::json NewPlayer()
{
    return nlohmann::json::parse(R"({"type": "PlayerDynamicData", "coins": 100, "tickets": 2,
        "currentGunIndex": 0, "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})");
}

// What `jetwash save show` prints for the file; null if it fails.
nlohmann::json Shown(const fs::path& _file)
{
    const Finished shown = RunJetwash({"save", "show", _file.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return shown.exitCode == 0 ? nlohmann::json::parse(shown.out, nullptr, false) : nlohmann::json();
}

TEST(JetwashProcess, SigtermSavesANewPlayerThatTheInspectorShows)
{
    testing_support::TempDir data;
    Process game({"--headless", "--verbose", "--data-dir", data.path().string()});
    ASSERT_TRUE(game.WaitForError("Data is loading in the gameManager", 60));
    EXPECT_FALSE(fs::exists(data.path() / "pl" / "pldata"));
    game.Signal(SIGTERM);
    const Finished finished = game.Wait();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_NE(finished.err.find("Called On Quit"), std::string::npos);
    ASSERT_TRUE(fs::exists(data.path() / "pl" / "pldata"));

    EXPECT_EQ(Shown(data.path() / "pl" / "pldata"), NewPlayer());
}

TEST(JetwashProcess, ADamagedOrHostilePlayerFileGivesANewPlayerAndStaysUntilTheNextSave)
{
    PlayerDynamicData rich;
    rich.SetCoins(5000);
    const engine::Bytes valid = EncodeSaveFile(rich);
    // Header, then a primitive array that claims two billion Int32s and holds none.
    const engine::Bytes hugeArray = {0x00, 0x01, 0,    0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0,   0, 0, 0, 0, 0,
                                     0,    0x0f, 0x01, 0, 0, 0,    0xf0, 0xff, 0xff, 0x7f, 0x08};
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
        Process game({"--headless", "--verbose", "--data-dir", data.path().string()});
        ASSERT_TRUE(game.WaitForError("Failed to load Data", 60));
        // Running on a fresh record leaves the file alone...
        ASSERT_TRUE(game.WaitForError("Data is loading in the gameManager", 60));
        EXPECT_EQ(engine::ReadFileBytes(player).value(), bytes);
        // ...until the game saves on quitting.
        game.Signal(SIGTERM);
        const Finished finished = game.Wait();
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        EXPECT_EQ(Shown(player), NewPlayer());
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
    const DecodedSave decoded = DecodeSaveFile(engine::ReadFileBytes(file).value());
    ASSERT_TRUE(decoded.record) << decoded.error;
    const GameData& state = std::get<GameData>(*decoded.record);
    EXPECT_EQ(state.cleanedObjects, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(state.playerPos, engine::Vector3(1.1f, -0.5f, 12.25f));
    EXPECT_TRUE(state.isSit);

    const Finished shown = RunJetwash({"save", "show", file});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out), nlohmann::json::parse(level));
    EXPECT_NE(shown.out.find("\"x\": 1.1,"), std::string::npos) << shown.out;

    const std::string player =
        R"({"type": "PlayerDynamicData", "coins": -5, "tickets": 9, "currentGunIndex": 3,
        "completedStoryLevel": 4, "completedChallengeLevel": 1, "purchasedGunData": [
        {"gunIndex": 0, "selectedSkinIndex": 1, "purchasedSkinIndexes": [0, 1]},
        {"gunIndex": 3, "selectedSkinIndex": 0, "purchasedSkinIndexes": []}]})";
    ASSERT_EQ(RunJetwash({"save", "put", file}, player).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunJetwash({"save", "show", file}).out), nlohmann::json::parse(player));
}

TEST(JetwashProcess, BadInputIsRefusedAndTheFileStaysAsItWas)
{
    testing_support::TempDir data;
    const std::string file = (data.path() / "pldata").string();
    ASSERT_EQ(RunJetwash({"save", "put", file}, R"({"type": "PlayerDynamicData", "coins": 1, "tickets": 2,
        "currentGunIndex": 0, "completedStoryLevel": 0, "completedChallengeLevel": 0, "purchasedGunData": []})")
                  .exitCode,
              0);
    const engine::Bytes before = engine::ReadFileBytes(file).value();

    const std::string good = R"({"type": "PlayerDynamicData", "coins": 1, "tickets": 2, "currentGunIndex": 0,
        "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})";
    struct Case
    {
        std::string input;
        std::string message;
    };
    auto with = [&good](const std::string& _from, const std::string& _to)
    {
        std::string text = good;
        text.replace(text.find(_from), _from.size(), _to);
        return text;
    };
    const std::vector<Case> bad = {
        {"not json", "the input is not JSON"},
        {R"({"type": "Sprite"})", "type: expected \"PlayerDynamicData\" or \"GameData\""},
        {with("\"tickets\": 2, ", ""), "tickets: missing"},
        {with("\"coins\": 1", "\"coins\": 1.5"), "coins: expected a 32-bit integer"},
        {with("\"coins\": 1", "\"coins\": 3000000000"), "coins: expected a 32-bit integer"},
        {with("\"coins\": 1", "\"coins\": 1, \"gems\": 4"), "gems: unknown field"},
        {with("[0]}]", "[0, 0]}]"), "purchasedGunData[0].purchasedSkinIndexes[1]: skin 0 is listed twice"},
        {with("[0]}]", "[0]}, {\"gunIndex\": 0, \"selectedSkinIndex\": 0, \"purchasedSkinIndexes\": []}]"),
         "purchasedGunData[1].gunIndex: gun 0 is listed twice"},
        {R"({"type": "GameData", "cleanedObjects": [1], "playerPos": {"x": 0, "y": 0, "z": 0},
             "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false})",
         "cleanedObjects[0]: expected true or false"},
        {R"({"type": "GameData", "cleanedObjects": [], "playerPos": {"x": 0, "y": 0},
             "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false})",
         "playerPos.z: missing"},
    };
    // More guns than a save file may hold: refused, not written as a file the game cannot read.
    std::string tooManyGuns = good.substr(0, good.size() - 2);
    for (int gun = 1; gun <= 22000; ++gun)
    {
        tooManyGuns += ", {\"gunIndex\": " + std::to_string(gun) +
                       ", \"selectedSkinIndex\": 0, \"purchasedSkinIndexes\": [0]}";
    }
    tooManyGuns += "]}";
    const Finished tooLarge = RunJetwash({"save", "put", file}, tooManyGuns);
    EXPECT_EQ(tooLarge.exitCode, 1);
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
    ASSERT_TRUE(engine::WriteFileAtomically(junk, std::string("\x00\x01\x02", 3)).ok);
    const Finished damaged = RunJetwash({"save", "show", junk});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err.rfind("cannot read " + junk + ": ", 0), 0u) << damaged.err;
    EXPECT_GT(damaged.err.size(), ("cannot read " + junk + ": \n").size());
}

TEST(JetwashProcess, BadContentStopsStartUpWithOneMessage)
{
    testing_support::TempDir content;
    testing_support::TempDir data;
    fs::copy_file(fs::path(JETWASH_CONTENT_DIR) / "levels.json", content.path() / "levels.json");
    ASSERT_TRUE(
        engine::WriteFileAtomically(content.path() / "guns.json", std::string("{\n  \"guns\": 3\n}\n")).ok);
    const Finished run = RunJetwash({"--headless", "--frames", "5", "--data-dir", data.path().string(),
                                     "--content-dir", content.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "jetwash: " + (content.path() / "guns.json").string() +
                           ":2: guns: expected an array of at least 1 entry\n");
    EXPECT_FALSE(fs::exists(data.path() / "pl"));
}

} // namespace
