/*
 * Advances the time values from a clock once per frame and lets the static readers see those of
 * the current timer. BeginFrame returns the number of fixed steps due. BeginFixedStep and
 * EndFixedStep bracket such a step, swapping deltaTime to the fixed step and back. A new time
 * scale affects the steps from the next BeginFrame on, as those of the current frame are already
 * computed.
 */
#include "engine/time/Time.h"

#include "engine/time/Clock.h"

#include <algorithm>

namespace engine
{

namespace
{
// Fixed steps one frame may run: keeps a long stall from turning into a spiral.
constexpr int kMaxFixedStepsPerFrame = 20;

// What Time reads without a current timer: every value at its default.
const TimeState& CurrentState()
{
    static const TimeState defaults;
    const FrameTimer* timer = CurrentInstance<FrameTimer>::Current();
    return timer ? timer->state() : defaults;
}
} // namespace

const TimeState* Time::Current()
{
    const FrameTimer* timer = CurrentInstance<FrameTimer>::Current();
    return timer ? &timer->state() : nullptr;
}

float Time::deltaTime()
{
    return CurrentState().deltaTime;
}
float Time::unscaledDeltaTime()
{
    return CurrentState().unscaledDeltaTime;
}
float Time::fixedDeltaTime()
{
    return CurrentState().fixedDeltaTime;
}
double Time::time()
{
    return CurrentState().time;
}
double Time::unscaledTime()
{
    return CurrentState().unscaledTime;
}
double Time::realtimeSinceStartup()
{
    return CurrentState().realtimeSinceStartup;
}
float Time::timeScale()
{
    return CurrentState().timeScale;
}
int Time::frameCount()
{
    return CurrentState().frameCount;
}

void Time::SetTimeScale(float _scale)
{
    // Without a current timer the request is dropped and the defaults stay as they are.
    if (FrameTimer* timer = CurrentInstance<FrameTimer>::Current())
    {
        timer->state().timeScale = std::max(0.0f, _scale);
    }
}

// The first frame measures from construction. lastTime copies startTime, which must stay declared
// before it.
FrameTimer::FrameTimer(const Clock& _clock) : clock(_clock), startTime(_clock.Now()), lastTime(startTime)
{
    timeState.manualClock = _clock.IsManual();
}

FrameTimer::~FrameTimer() = default;

int FrameTimer::BeginFrame()
{
    const double now = clock.Now();
    // With the default cap a 2 s stall counts as 1/3 s, while realtimeSinceStartup still grows by
    // 2 s.
    const double step = std::clamp(now - lastTime, 0.0, static_cast<double>(timeState.maximumDeltaTime));
    lastTime = now;

    timeState.frameCount += 1;
    timeState.realtimeSinceStartup = now - startTime;
    timeState.unscaledDeltaTime = static_cast<float>(step);
    timeState.unscaledTime += step;
    timeState.deltaTime = static_cast<float>(step * timeState.timeScale);
    timeState.time += step * timeState.timeScale;
    // Saved for EndFixedStep to restore.
    frameDelta = timeState.deltaTime;

    fixedAccumulator += step * timeState.timeScale;
    int steps = 0;
    const double fixedStep = timeState.fixedDeltaTime;
    // A small tolerance so that 0.02 s of float steps counts as one step, not zero.
    while (fixedAccumulator + 1e-9 >= fixedStep && steps < kMaxFixedStepsPerFrame)
    {
        fixedAccumulator -= fixedStep;
        ++steps;
    }
    // At scale 2 a capped step adds 0.667 s, or 33 steps of 0.02 s: 20 run and the rest is
    // dropped, not carried into later frames.
    if (steps == kMaxFixedStepsPerFrame)
    {
        fixedAccumulator = 0.0;
    }
    return steps;
}

void FrameTimer::BeginFixedStep()
{
    timeState.inFixedStep = true;
    timeState.deltaTime = timeState.fixedDeltaTime;
}

void FrameTimer::EndFixedStep()
{
    timeState.inFixedStep = false;
    timeState.deltaTime = frameDelta;
}

} // namespace engine
