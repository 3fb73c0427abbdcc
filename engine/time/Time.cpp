#include "engine/time/Time.h"

#include "engine/time/Clock.h"

#include <algorithm>

namespace engine
{

namespace
{
FrameTimer* currentTimer = nullptr;
// Fixed steps one frame may run: keeps a long stall from turning into a spiral.
constexpr int kMaxFixedStepsPerFrame = 20;
} // namespace

const TimeState* Time::Current()
{
    return currentTimer ? &currentTimer->state() : nullptr;
}

float Time::deltaTime()
{
    return currentTimer ? currentTimer->state().deltaTime : 0.0f;
}
float Time::unscaledDeltaTime()
{
    return currentTimer ? currentTimer->state().unscaledDeltaTime : 0.0f;
}
float Time::fixedDeltaTime()
{
    return currentTimer ? currentTimer->state().fixedDeltaTime : 0.02f;
}
double Time::time()
{
    return currentTimer ? currentTimer->state().time : 0.0;
}
double Time::unscaledTime()
{
    return currentTimer ? currentTimer->state().unscaledTime : 0.0;
}
double Time::realtimeSinceStartup()
{
    return currentTimer ? currentTimer->state().realtimeSinceStartup : 0.0;
}
float Time::timeScale()
{
    return currentTimer ? currentTimer->state().timeScale : 1.0f;
}
int Time::frameCount()
{
    return currentTimer ? currentTimer->state().frameCount : 0;
}

void Time::SetTimeScale(float _scale)
{
    if (currentTimer)
    {
        currentTimer->state().timeScale = std::max(0.0f, _scale);
    }
}

FrameTimer::FrameTimer(const Clock& _clock)
    : clock(_clock), startTime(_clock.Now()), lastTime(startTime), previous(currentTimer)
{
    currentTimer = this;
}

FrameTimer::~FrameTimer()
{
    if (currentTimer == this)
    {
        currentTimer = previous;
    }
}

int FrameTimer::BeginFrame()
{
    const double now = clock.Now();
    const double step = std::clamp(now - lastTime, 0.0, static_cast<double>(timeState.maximumDeltaTime));
    lastTime = now;

    timeState.frameCount += 1;
    timeState.realtimeSinceStartup = now - startTime;
    timeState.unscaledDeltaTime = static_cast<float>(step);
    timeState.unscaledTime += step;
    timeState.deltaTime = static_cast<float>(step * timeState.timeScale);
    timeState.time += step * timeState.timeScale;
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
