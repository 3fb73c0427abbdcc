// The order of one whole frame, as the engine boots for the game: every lifecycle call, every
// frame system hook, routines, delayed calls, deferred destruction and end-of-frame waits.

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace engine;
using Log = std::vector<std::string>;

class RecordingSystem final : public FrameSystem
{
public:
    explicit RecordingSystem(Log& _log) : log(_log) {}
    void FixedStep(float) override { log.push_back("FixedStep"); }
    void ProcessInput() override { log.push_back("ProcessInput"); }
    void UpdateParticles() override { log.push_back("UpdateParticles"); }
    void UpdateAnimation() override { log.push_back("UpdateAnimation"); }
    void Render() override { log.push_back("Render"); }
    void EndOfFrame() override { log.push_back("EndOfFrame"); }

private:
    Log& log;
};

// Kept across loads; runs a routine each frame, waits for each frame's end, and has a delayed
// call due 0.02 s after it starts.
class Recorder : public Behaviour
{
public:
    Log* log = nullptr;

    void Start() override
    {
        StartCoroutine(EachFrame());
        StartCoroutine(EachEndOfFrame());
        Invoke(&Recorder::Delayed, 0.02f);
    }
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void Delayed() { log->push_back("delayed call"); }

private:
    Routine EachFrame()
    {
        for (;;)
        {
            co_await NextFrame{};
            log->push_back("routine");
        }
    }
    Routine EachEndOfFrame()
    {
        for (;;)
        {
            co_await engine::EndOfFrame{};
            log->push_back("end-of-frame wait");
        }
    }
};

// Lives in the first scene only, so the load of the second ends it.
class Leaver : public Behaviour
{
public:
    Log* log = nullptr;
    void OnDisable() override { log->push_back("Leaver.OnDisable"); }
    void OnDestroy() override { log->push_back("Leaver.OnDestroy"); }
};

// Made by the second scene's load; asks for its own destruction in its first Update.
class Newcomer : public Behaviour
{
public:
    explicit Newcomer(Log& _log) : log(&_log) {}
    void Awake() override { log->push_back("Newcomer.Awake"); }
    void OnEnable() override { log->push_back("Newcomer.OnEnable"); }
    void Start() override { log->push_back("Newcomer.Start"); }
    void Update() override { Destroy(gameObject()); }
    void OnDestroy() override { log->push_back("Newcomer.OnDestroy"); }

private:
    Log* log;
};

class FrameOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.world().AddSystem(recording); // after the engine's own services
        harness.RegisterScene(0, "First",
                              [this](Scene& _scene)
                              {
                                  GameObject& kept = _scene.CreateObject("Recorder");
                                  kept.AddComponent<Recorder>().log = &log;
                                  World::Current()->scenes().DontDestroyOnLoad(kept);
                                  _scene.CreateObject("Leaver").AddComponent<Leaver>().log = &log;
                              });
        harness.RegisterScene(1, "Second",
                              [this](Scene& _scene)
                              {
                                  log.push_back("scene load");
                                  _scene.CreateObject("Newcomer").AddComponent<Newcomer>(log);
                              });
        harness.LoadScene(0); // one frame of 1/60 s: the recorder starts, no fixed step is due yet
    }
    void TearDown() override { harness.world().RemoveSystem(recording); }

    Log log;
    RecordingSystem recording{log};
    testing_support::Harness harness;
};

TEST_F(FrameOrderTest, OneFrameWithTwoFixedStepsRunsEveryStepInOrder)
{
    harness.world().scenes().LoadScene(1); // applied at the start of the next frame
    log.clear();
    harness.Step(1, 0.03); // 1/60 + 0.03 s of game time holds two fixed steps of 0.02 s

    const Log expected = {
        "Leaver.OnDisable", "Leaver.OnDestroy", "scene load", "Newcomer.Awake",     "Newcomer.OnEnable",
        "Newcomer.Start",   "FixedUpdate",      "FixedStep",  "FixedUpdate",        "FixedStep",
        "ProcessInput",     "Update",           "routine",    "delayed call",       "UpdateParticles",
        "UpdateAnimation",  "LateUpdate",       "Render",     "Newcomer.OnDestroy", "end-of-frame wait",
        "EndOfFrame",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(FrameOrderTest, ATimeScaleOfZeroRunsNoFixedStep)
{
    Time::SetTimeScale(0.0f);
    log.clear();
    harness.Step(1, 0.1);

    const Log expected = {"ProcessInput", "Update", "routine",           "UpdateParticles", "UpdateAnimation",
                          "LateUpdate",   "Render", "end-of-frame wait", "EndOfFrame"};
    EXPECT_EQ(log, expected) << "no fixed step, and the delayed call waits in game time";
}

} // namespace
