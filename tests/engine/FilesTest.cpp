#include "Harness.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using engine::Bytes;

// A pid that has certainly ended: a child we have already reaped.
pid_t FinishedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void Touch(const std::filesystem::path& _path)
{
    std::ofstream(_path) << "partial";
}

TEST(Files, ReplacingAFileRemovesOnlyTheLeftoversOfEndedWriters)
{
    testing_support::TempDir dir;
    const auto target = dir.path() / "pldata";
    const auto orphan = dir.path() / ("pldata.tmp" + std::to_string(FinishedPid()) + "-17");
    const auto live = dir.path() / ("pldata.tmp" + std::to_string(::getppid()) + "-3");
    const auto otherFile = dir.path() / ("other.tmp" + std::to_string(FinishedPid()) + "-1");
    const auto lookalike = dir.path() / "pldata.tmpnotes";
    for (const auto& path : {orphan, live, otherFile, lookalike})
    {
        Touch(path);
    }

    ASSERT_TRUE(engine::WriteFileAtomically(target, Bytes{1, 2, 3}).ok);

    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
    EXPECT_EQ(engine::ReadFileBytes(target, 16), (Bytes{1, 2, 3}));
}

} // namespace
