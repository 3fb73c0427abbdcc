/*
 * Exercises coroutines, delayed calls and frame timing on a world that moves only when the test
 * steps it. The fixture loads a scene with one Runner, whose routines append to a list of steps,
 * so each test reads the order of events from that list. Time scale decides which waits progress:
 * game-time waits and invoked calls stop at zero, real-time waits go on. The last test asks the
 * world how long it could stay idle with such waits pending.
 */
#include "Harness.h"

#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace
{
// Each routine writes a step around its waits, so the list shows how far it got and in which order
// routines were resumed.
class Runner : public Behaviour
{
public:
    std::vector<std::string> steps;

    Routine Frames()
    {
        steps.push_back("start");
        co_await NextFrame{};
        steps.push_back("frame1");
        co_await NextFrame{};
        steps.push_back("frame2");
    }

    Routine GameSeconds(double _seconds)
    {
        co_await Seconds{_seconds};
        steps.push_back("game");
    }

    Routine RealTime(double _seconds)
    {
        co_await RealSeconds{_seconds};
        steps.push_back("real");
    }

    Routine Inner()
    {
        steps.push_back("inner.start");
        co_await NextFrame{};
        steps.push_back("inner.end");
    }

    Routine Outer()
    {
        // Awaiting another routine suspends this one until that one has finished, not just until
        // its first wait.
        co_await Inner();
        steps.push_back("outer.after");
    }

    int ticks = 0;
    void Tick() { ++ticks; }
    void Once() { steps.push_back("once"); }
};

class RoutineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scene owns the Runner; the fixture keeps a plain pointer, which is valid only while
        // that object lives.
        harness.RegisterScene(
            0, "A", [this](Scene& _s) { runner = &_s.CreateObject("runner").AddComponent<Runner>(); });
        harness.LoadScene(0);
    }
    Harness harness;
    Runner* runner = nullptr;
};
} // namespace

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOneStepPerFrame)
{
    runner->StartCoroutine(runner->Frames());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start"}));
    harness.Step();
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start", "frame1"}));
    harness.Step();
    // The routine has already finished by this step, so the extra frame must add nothing.
    harness.Step();
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start", "frame1", "frame2"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn)
{
    runner->StartCoroutine(runner->Outer());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"inner.start"}));
    harness.Step();
    // The outer routine goes on in the same frame in which the inner one ends; no extra frame is
    // lost between them.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"inner.start", "inner.end", "outer.after"}));
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeWaitsGoOn)
{
    runner->StartCoroutine(runner->GameSeconds(1.0));
    runner->StartCoroutine(runner->RealTime(1.0));
    // Both one-second waits began at normal speed. Two real seconds at scale zero end the
    // real-time one and take nothing off the other.
    Time::SetTimeScale(0.0f);
    harness.StepSeconds(2.0);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"real"}));

    Time::SetTimeScale(1.0f);
    harness.StepSeconds(0.9);
    EXPECT_EQ(runner->steps.size(), 1u) << "game time only counts while running";
    // 0.9 s and 0.2 s make 1.1 s of running game time, which passes the 1.0 s wait.
    harness.StepSeconds(0.2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner)
{
    runner->StartCoroutine(runner->GameSeconds(0.5));
    runner->gameObject().SetActive(false);
    // Counted without a step in between: deactivation ends the routines at once, not at the next
    // frame.
    EXPECT_EQ(harness.world().lifecycle().routines().CountFor(runner), 0) << "deactivation ends them";
    runner->gameObject().SetActive(true);
    // One second is twice the wait of 0.5 s, so a routine that came back with the reactivated
    // object would have left its step here.
    harness.StepSeconds(1.0);
    EXPECT_TRUE(runner->steps.empty());

    EXPECT_NE(runner->StartCoroutine(runner->Frames()), 0u) << "a new routine starts normally";
    Destroy(runner->gameObject());
    harness.Step();
    // Frames needs two frames to finish by itself, so a count of zero after one shows that
    // destroying the owner ended it.
    EXPECT_EQ(harness.world().lifecycle().routines().Count(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused)
{
    runner->gameObject().SetActive(false);
    // Zero is the answer for a refused start. The empty step list below shows that the body did
    // not even run up to its first wait.
    EXPECT_EQ(runner->StartCoroutine(runner->Frames()), 0u);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(harness.log().Contains("inactive"));
}

TEST_F(RoutineTest, DelayedAndRepeatedCallsRunInGameTimeAndCancelByName)
{
    runner->Invoke(&Runner::Once, 0.5f);
    runner->InvokeRepeating(&Runner::Tick, 0.0f, 0.25f);
    EXPECT_TRUE(runner->IsInvoking(&Runner::Once));
    harness.StepSeconds(1.0);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"once"}));
    EXPECT_FALSE(runner->IsInvoking(&Runner::Once));
    EXPECT_EQ(runner->ticks, 5); // at 0 (in the next frame), 0.25, 0.5, 0.75 and 1

    Time::SetTimeScale(0.0f);
    harness.StepSeconds(1.0);
    EXPECT_EQ(runner->ticks, 5) << "stopped while the time scale is 0";
    Time::SetTimeScale(1.0f);

    runner->CancelInvoke(&Runner::Tick);
    harness.StepSeconds(1.0);
    EXPECT_EQ(runner->ticks, 5);
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(RoutineTest, CancelAllStopsEveryPendingCallOfTheOwnerOnly)
{
    // Same component type and same method on another object, so the cancellation must go by owner
    // and not by method alone.
    Runner& other = harness.activeScene().CreateObject("other").AddComponent<Runner>();
    runner->Invoke(&Runner::Once, 0.1f);
    runner->InvokeRepeating(&Runner::Tick, 0.1f, 0.1f);
    other.Invoke(&Runner::Once, 0.1f);
    runner->CancelInvoke();
    harness.StepSeconds(0.5);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(runner->ticks, 0);
    EXPECT_EQ(other.steps, (std::vector<std::string>{"once"}));
}

TEST(FrameTimer, CapsTheFrameStepAndCountsFixedSteps)
{
    ManualClock clock;
    FrameTimer timer(clock);
    clock.Advance(1.0);
    // A third of a second holds 16.67 steps of 0.02 s, hence 16 whole ones; without the cap it
    // would be about 50.
    EXPECT_EQ(timer.BeginFrame(), 16) << "a 1 s stall counts as 1/3 s: 16 steps of 0.02 s";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    clock.Advance(0.02);
    EXPECT_EQ(timer.BeginFrame(), 1);
    Time::SetTimeScale(0.0f);
    clock.Advance(0.1);
    // At scale zero no fixed step is due, although 0.1 s would hold five. The unscaled delta still
    // reports the real time.
    EXPECT_EQ(timer.BeginFrame(), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

// What the windowed loop may sleep through: nothing is due sooner than the earliest wait, a
// frame wait or a pending load is due at once, and game-time work waits while time stands still.
TEST_F(RoutineTest, TheWorldTellsHowSoonItHasWork)
{
    World& world = harness.world();
    EXPECT_EQ(world.SecondsUntilWork(), std::numeric_limits<double>::infinity());
    runner->StartCoroutine(runner->RealTime(3.0));
    EXPECT_NEAR(world.SecondsUntilWork(), 3.0, 1e-6);
    runner->Invoke(&Runner::Once, 1.0f);
    Time::SetTimeScale(0.5f);
    // One game second at half speed takes 2 real seconds, which is sooner than the 3 s real-time
    // wait.
    EXPECT_NEAR(world.SecondsUntilWork(), 2.0, 1e-6) << "a game second takes two real ones";
    runner->StartCoroutine(runner->GameSeconds(0.25));
    // 0.25 game seconds at half speed are 0.5 real seconds, now the earliest of the three waits.
    EXPECT_NEAR(world.SecondsUntilWork(), 0.5, 1e-6);
    Time::SetTimeScale(0.0f);
    EXPECT_NEAR(world.SecondsUntilWork(), 3.0, 1e-6) << "only the real-time wait can end";
    harness.StepSeconds(1.0);
    // The real-time wait has used one of its three seconds. The tolerance is wider than above
    // because the time has passed in frames.
    EXPECT_NEAR(world.SecondsUntilWork(), 2.0, 0.02);
    Time::SetTimeScale(1.0f);

    runner->StartCoroutine(runner->Frames());
    EXPECT_EQ(world.SecondsUntilWork(), 0.0);
    // Frames is over after two steps, so its claim on the next frame is gone and timed waits are
    // left.
    harness.Step(3);
    EXPECT_GT(world.SecondsUntilWork(), 0.0);
    world.scenes().LoadScene(0);
    EXPECT_EQ(world.SecondsUntilWork(), 0.0) << "a load waits for the next frame";
}
