/*
 * Runs the file functions on real files in temporary directories and checks results, error texts
 * and what is left on disk. One table makes entries that are not regular files, and three tests go
 * through it: for replacing, for reading and for writing in place. A temporary's name carries its
 * writer's process id, so the tests use the id of an ended process and that of a running one to
 * see which leftovers go. The last tests cover the directory lock and a flush made to fail through
 * a test hook.
 */
#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/DirectoryLock.h"
#include "engine/platform/FileStream.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using engine::Bytes;

// The stream is a temporary, so the file is written and closed when the statement ends.
void Touch(const std::filesystem::path& _path)
{
    std::ofstream(_path) << "partial";
}

TEST(Files, ReplacingAFileRemovesOnlyTheLeftoversOfEndedWriters)
{
    testing_support::TempDir dir;
    const auto target = dir.path() / "pldata";
    // A temporary is named after its target, then .tmp, the writer's process id, a dash and a
    // number. This one matches in full and its writer has ended, so it must go.
    const auto orphan = dir.path() / ("pldata.tmp" + std::to_string(testing_support::EndedPid()) + "-17");
    // The parent process stands in for another writer that is still running; removing its
    // temporary would break its write.
    const auto live = dir.path() / ("pldata.tmp" + std::to_string(::getppid()) + "-3");
    // The writer has ended, but the temporary belongs to another target, which a write of pldata
    // must leave alone.
    const auto otherFile = dir.path() / ("other.tmp" + std::to_string(testing_support::EndedPid()) + "-1");
    const auto lookalike = dir.path() / "pldata.tmpnotes";
    for (const auto& path : {orphan, live, otherFile, lookalike})
    {
        Touch(path);
    }

    // The clean-up is part of the write, so no separate call is made for it.
    ASSERT_TRUE(engine::WriteFileAtomically(target, Bytes{1, 2, 3}).ok);

    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
    EXPECT_EQ(engine::ReadFileBytes(target, 16), (Bytes{1, 2, 3}));
}

namespace fs = std::filesystem;

// The listing itself holds a descriptor open and is counted too, so the number is useful only when
// compared with another call's.
int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
    {
        ++count;
    }
    return count;
}

// Looks for .tmp anywhere in a name and does not enter subdirectories.
bool HasTemporaries(const fs::path& _dir)
{
    for (const auto& entry : fs::directory_iterator(_dir))
    {
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

// What can sit at a save's path besides a regular file. Each maker returns false when it
// cannot make its entry here (a device node needs privileges).
struct Hostile
{
    const char* name;
    const char* kind; // as errors name it
    // _at is where the entry must appear; _dir is where a link's target may be put beside it.
    std::function<bool(const fs::path& _at, const fs::path& _dir)> make;
};

// Built once on the first call and kept until the program ends, so the reference stays valid for
// the loops over it.
const std::vector<Hostile>& HostileEntries()
{
    static const std::vector<Hostile> entries = {
        {"FIFO", "a FIFO",
         [](const fs::path& _at, const fs::path&)
         {
             return ::mkfifo(_at.c_str(), 0644) == 0;
         }},
        {"symlink to a file", "a symbolic link",
         [](const fs::path& _at, const fs::path& _dir)
         {
             // The text is a marker: a write that followed the link would change it, and the tests
             // read it back.
             std::ofstream(_dir / "elsewhere") << "keep me";
             return ::symlink((_dir / "elsewhere").c_str(), _at.c_str()) == 0;
         }},
        {"dangling symlink", "a symbolic link",
         [](const fs::path& _at, const fs::path& _dir)
         {
             // The target is never made, so a file at that path later shows that a write went
             // through the link.
             return ::symlink((_dir / "nowhere").c_str(), _at.c_str()) == 0;
         }},
        {"directory", "a directory",
         [](const fs::path& _at, const fs::path&)
         {
             return fs::create_directory(_at);
         }},
        {"character device", "a character device",
         [](const fs::path& _at, const fs::path&)
         {
             return ::mknod(_at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         }},
        {"socket", "a socket",
         [](const fs::path& _at, const fs::path&)
         {
             // Binding creates the entry in the directory, and closing the descriptor does not
             // remove it, so the socket file remains for the test.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path has to fit sun_path, which holds 108 bytes on Linux including the
             // terminator; snprintf keeps within that size.
             std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", _at.c_str());
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
             ::close(fd);
             return bound;
         }},
    };
    return entries;
}

TEST(Files, AnAtomicWriteNeverReplacesWhatIsNotARegularFile)
{
    for (const Hostile& entry : HostileEntries())
    {
        SCOPED_TRACE(entry.name);
        testing_support::TempDir dir;
        const fs::path target = dir.path() / "pldata";
        // An entry that cannot be made is skipped and logged, so the test still passes without the
        // needed privileges.
        if (!entry.make(target, dir.path()))
        {
            GTEST_LOG_(INFO) << "skipped " << entry.name << ": cannot be made here (" << std::strerror(errno)
                             << ")";
            continue;
        }
        // symlink_status looks at the link itself. Plain status would follow it and report a
        // regular file for the first link.
        const auto before = fs::symlink_status(target).type();

        const engine::FileResult result = engine::WriteFileAtomically(target, Bytes{1, 2, 3});

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error,
                  "cannot replace " + target.string() + ": it is " + entry.kind + ", not a regular file");
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        // A refusal must also leave no half-written temporary beside the target.
        EXPECT_FALSE(HasTemporaries(dir.path()));
        // Just one maker creates this file, the link to an existing file; for the others there is
        // nothing to compare.
        if (fs::exists(dir.path() / "elsewhere"))
        {
            EXPECT_EQ(engine::ReadFileText(dir.path() / "elsewhere"), "keep me");
        }
    }
}

// Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader that
// blocks would hang this test instead of failing it.
TEST(Files, ReadsRefuseWhatIsNotARegularFileWithoutBlocking)
{
    for (const Hostile& entry : HostileEntries())
    {
        SCOPED_TRACE(entry.name);
        testing_support::TempDir dir;
        const fs::path target = dir.path() / "pldata";
        if (!entry.make(target, dir.path()))
        {
            continue;
        }
        const engine::ReadResult read = engine::ReadRegularFile(target, 1024);
        EXPECT_EQ(read.status, engine::ReadStatus::NotRegularFile);
        // Reads report the bare kind, while the write functions put it into a whole sentence.
        EXPECT_EQ(read.error, entry.kind);
    }
    testing_support::TempDir dir;
    const fs::path fifo = dir.path() / "settings.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(engine::ReadFileBytes(fifo),
              std::nullopt); // the loose reader follows links but never blocks either
}

TEST(Files, ReadsTellMissingTooLargeAndUnreadableApart)
{
    testing_support::TempDir dir;
    EXPECT_EQ(engine::ReadRegularFile(dir.path() / "none", 16).status, engine::ReadStatus::Missing);
    // The limit is inclusive: 17 bytes are too large for a limit of 16 and are read in full with a
    // limit of 17.
    ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "big", std::string(17, 'x')).ok);
    EXPECT_EQ(engine::ReadRegularFile(dir.path() / "big", 16).status, engine::ReadStatus::TooLarge);
    EXPECT_EQ(engine::ReadRegularFile(dir.path() / "big", 17).bytes, Bytes(17, 'x'));
    // A parent that is a file: something is wrong with the directory, not just absent.
    const engine::ReadResult underFile = engine::ReadRegularFile(dir.path() / "big" / "pldata", 16);
    EXPECT_EQ(underFile.status, engine::ReadStatus::Unreadable);
    // The system's own text is passed on. ENOTDIR is what sets this case apart from a file that is
    // merely missing.
    EXPECT_EQ(underFile.error, std::strerror(ENOTDIR));
}

// Both modes are tried because each opens the target itself, with no temporary and rename between.
// Opening a FIFO for writing would normally wait for a reader.
TEST(Files, WritingInPlaceRefusesWhatIsNotARegularFileWithoutBlocking)
{
    for (const engine::WriteMode mode : {engine::WriteMode::Truncate, engine::WriteMode::Append})
    {
        for (const Hostile& entry : HostileEntries())
        {
            SCOPED_TRACE(entry.name);
            testing_support::TempDir dir;
            const fs::path target = dir.path() / "analytics.jsonl";
            if (!entry.make(target, dir.path()))
            {
                continue;
            }
            const auto before = fs::symlink_status(target).type();

            const engine::OpenedForWriting opened = engine::OpenFileForWriting(target, mode);

            EXPECT_FALSE(opened.ok());
            EXPECT_EQ(opened.error,
                      "cannot write " + target.string() + ": it is " + entry.kind + ", not a regular file");
            EXPECT_EQ(fs::symlink_status(target).type(), before);
            // Opening a dangling link with leave to create would make the file it points to,
            // outside the path asked for.
            EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
            if (fs::exists(dir.path() / "elsewhere"))
            {
                EXPECT_EQ(engine::ReadFileText(dir.path() / "elsewhere"), "keep me");
            }
        }
    }
}

TEST(Files, AStreamTruncatesOrAppendsARegularFile)
{
    testing_support::TempDir dir;
    const fs::path target = dir.path() / "recording.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(target, std::string("old line\n")).ok);
    *engine::OpenFileStream(target, engine::WriteMode::Append).stream << "appended\n";
    // The stream opened above is a temporary that ends with its statement, and this read relies on
    // its text having reached the file by then.
    EXPECT_EQ(engine::ReadFileText(target), "old line\nappended\n");
    *engine::OpenFileStream(target).stream << std::string(10000, 'x');
    // No mode was given for this stream, and the 18 earlier bytes are gone, so truncating is the
    // default.
    EXPECT_EQ(engine::ReadFileText(target), std::string(10000, 'x')) << "across the stream's buffer";
}

TEST(Files, StartUpRemovesOnlyTheLeftoverTemporariesOfEndedWriters)
{
    testing_support::TempDir dir;
    const pid_t ended = testing_support::EndedPid();
    // Two different targets: this clean-up takes leftovers of any file in the directory, unlike a
    // write, which clears those of its own target.
    const auto leftovers = {dir.path() / ("pldata.tmp" + std::to_string(ended) + "-17"),
                            dir.path() / ("settings.json.tmp" + std::to_string(ended) + "-4")};
    // The other names each miss a part of the pattern: notes.tmpfile has no process id, .tmp1-2
    // has no target name before it, and the last ends in a letter instead of a number.
    const auto kept = {dir.path() / ("pldata.tmp" + std::to_string(::getppid()) + "-3"), // a live writer
                       dir.path() / "notes.tmpfile", dir.path() / ".tmp1-2",
                       dir.path() / ("pldata.tmp" + std::to_string(ended) + "-x")};
    for (const auto& path : leftovers)
    {
        Touch(path);
    }
    for (const auto& path : kept)
    {
        Touch(path);
    }
    fs::create_directory(dir.path() / "pl");
    // The name matches in full and its writer has ended, so its place in a subdirectory is the one
    // thing that keeps it.
    const fs::path nested = dir.path() / "pl" / ("pldata.tmp" + std::to_string(ended) + "-1");
    Touch(nested);

    engine::RemoveLeftoverTemporaries(dir.path());

    for (const auto& path : leftovers)
    {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const auto& path : kept)
    {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::exists(nested)) << "only the directory asked for";
}

TEST(Files, ADirectoryIsLockedByOneHolderAtATime)
{
    testing_support::TempDir dir;
    // With no lock file there is nothing to contend for, so the state is Held although no file is
    // made.
    EXPECT_EQ(engine::DirectoryLock::TakeIfPresent(dir.path()).state(), engine::DirectoryLock::State::Held);
    EXPECT_FALSE(fs::exists(dir.path() / engine::kDirectoryLockName)) << "nothing is left where no game ran";
    {
        // Held until the inner block ends. The attempts below come from the same process and must
        // still be refused, which a lock owned by the process as a whole, such as an fcntl record
        // lock, would not do.
        const engine::DirectoryLock first = engine::DirectoryLock::Take(dir.path());
        EXPECT_EQ(first.state(), engine::DirectoryLock::State::Held);
        EXPECT_EQ(engine::DirectoryLock::Take(dir.path()).state(), engine::DirectoryLock::State::Busy);
        EXPECT_EQ(engine::DirectoryLock::TakeIfPresent(dir.path()).state(),
                  engine::DirectoryLock::State::Busy);
    }
    // The first lock was released by its destructor, so the directory can be taken again.
    EXPECT_EQ(engine::DirectoryLock::Take(dir.path()).state(), engine::DirectoryLock::State::Held);
}

TEST(Files, AFailedFlushClosesItsFileAndLeavesTheOldContent)
{
    testing_support::TempDir dir;
    const fs::path target = dir.path() / "pldata";
    ASSERT_TRUE(engine::WriteFileAtomically(target, Bytes{1}).ok);
    // Stands in for the flush to disk and fails as fsync does, with -1 and errno set, since a real
    // disk error cannot be produced on demand.
    engine::SetFileSyncForTesting(
        [](int)
        {
            errno = EIO;
            return -1;
        });
    const int before = OpenDescriptors();
    const engine::FileResult result = engine::WriteFileAtomically(target, Bytes{2, 2});
    // Counted before any check runs, so that nothing but the failed write lies between the two
    // counts.
    const int after = OpenDescriptors();
    // The hook is taken out before the checks, so a failing one cannot leave it in place for later
    // tests.
    engine::SetFileSyncForTesting(nullptr);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(std::strerror(EIO)), std::string::npos) << result.error;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(HasTemporaries(dir.path()));
    // The flush comes before the replacement, so a failure there must leave the old single byte
    // and not the two new ones.
    EXPECT_EQ(engine::ReadFileBytes(target), Bytes{1});
}

} // namespace
