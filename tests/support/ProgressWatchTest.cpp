// The process tests' stall guard judges a child by its progress, not by the clock: one that
// prints nothing for a long time but works (itself or through a process it started) is waited
// for; one that is stopped or asleep is called stalled after the limit and killed.

#include "ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace
{

using testing_support::ChildProcess;
using testing_support::Finished;

constexpr double kLimit = 1.5; // seconds without progress

// Silent for three clock seconds or more (longer on a loaded machine), busy all the while in a
// subshell the child waits on, then says so on stderr.
const char* const kBusyThenDone = "end=$(($(date +%s) + 4)); (while [ \"$(date +%s)\" -lt $end ]; do i=0; "
                                  "while [ $i -lt 2000 ]; do i=$((i + 1)); done; done); echo burnt >&2";

TEST(ProgressWatch, ABusyChildThatPrintsNothingIsWaitedFor)
{
    {
        ChildProcess child("/bin/sh", {"-c", kBusyThenDone});
        EXPECT_TRUE(child.WaitForError("burnt", kLimit));
        EXPECT_EQ(child.Wait().exitCode, 0);
    }
    ChildProcess child("/bin/sh", {"-c", kBusyThenDone});
    child.SetStallLimit(kLimit);
    const Finished finished = child.Wait();
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(finished.err, "burnt\n");
}

struct Idle
{
    const char* name;
    const char* script;

    friend void PrintTo(const Idle& _idle, std::ostream* _out) { *_out << _idle.script; }
};

class IdleChild : public testing::TestWithParam<Idle>
{
};

TEST_P(IdleChild, IsCalledStalledAndKilled)
{
    {
        ChildProcess child("/bin/sh", {"-c", GetParam().script});
        EXPECT_FALSE(child.WaitForError("never", kLimit));
    }
    ChildProcess child("/bin/sh", {"-c", GetParam().script});
    child.SetStallLimit(kLimit);
    Finished finished;
    EXPECT_NONFATAL_FAILURE(finished = child.Wait(), "the child stalled");
    EXPECT_EQ(finished.exitCode, 128 + SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Children, IdleChild,
                         testing::Values(Idle{"Stopped", "echo going >&2; kill -STOP $$; echo never >&2"},
                                         Idle{"Asleep", "echo going >&2; exec sleep 600"}),
                         [](const testing::TestParamInfo<Idle>& _info) { return _info.param.name; });

} // namespace
