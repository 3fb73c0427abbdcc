#pragma once

// Frame time, as the game reads it. One FrameTimer drives the values; Time reads the one that
// is current (the newest alive: the running world's). Without one every value is its default.

#include "engine/base/CurrentInstance.h"

namespace engine
{

class Clock;

struct TimeState
{
    float deltaTime = 0.0f;         // scaled, capped frame step; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0.0f; // capped frame step, not scaled
    double time = 0.0;              // game time: sum of scaled steps
    double unscaledTime = 0.0;      // sum of unscaled steps
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    bool manualClock = false; // frames step by hand (headless, tests): nothing may depend on real time
};

class Time
{
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float _scale); // clamped to >= 0
    static int frameCount();

    // The state Time reads, or nullptr.
    static const TimeState* Current();
};

// Advances a TimeState from a clock once per frame and counts the fixed steps that are due.
// Cost: constant per frame.
class FrameTimer
{
public:
    explicit FrameTimer(const Clock& _clock);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Starts a new frame: reads the clock, caps the step, scales it, and returns how many
    // fixed steps the accumulated game time now holds.
    int BeginFrame();
    void BeginFixedStep();
    void EndFixedStep();

    TimeState& state() { return timeState; }
    const TimeState& state() const { return timeState; }

private:
    const Clock& clock;
    TimeState timeState;
    double startTime;
    double lastTime;
    double fixedAccumulator = 0.0;
    float frameDelta = 0.0f;
    CurrentInstance<FrameTimer> registration{*this};
};

} // namespace engine
