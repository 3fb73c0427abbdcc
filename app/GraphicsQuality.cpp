/*
 * Picks a step of the quality ladder from the player's setting and pushes it to the backend when
 * it changes. The constructor applies one before any frame is judged, and AfterFrame repeats the
 * choice; both go through StepFor, which decides, and Apply, which acts. A changed setting
 * therefore takes effect at the next AfterFrame.
 */
#include "GraphicsQuality.h"

#include "engine/core/Log.h"
#include "engine/render/RenderQuality.h"
#include "engine/time/Time.h"

#include <string>

namespace jetwash
{

GraphicsQuality::GraphicsQuality(engine::RenderBackend& _backend, bool _autoFollowsFrames)
    : backend(_backend), autoFollowsFrames(_autoFollowsFrames),
      autoStart(engine::IsSoftwareRenderer(_backend.deviceName()) ? engine::kLowQualityStep
                                                                  : engine::kHighQualityStep)
{
    engine::Debug::Log("graphics: renderer " + backend.deviceName() + "; Auto starts at step " +
                       std::to_string(autoFollowsFrames ? autoStart : engine::kHighQualityStep));
    Apply(StepFor(GraphicsSetting::Get(), std::nullopt, 0.0));
}

void GraphicsQuality::AfterFrame(double _now, double _workMs)
{
    const std::optional<double> judged =
        backend.lastFrameHadScene() ? std::optional<double>(_now) : std::nullopt;
    Apply(StepFor(GraphicsSetting::Get(), judged, _workMs));
}

int GraphicsQuality::StepFor(GraphicsChoice _choice, std::optional<double> _now, double _workMs)
{
    if (_choice != GraphicsChoice::Auto)
    {
        governor.reset(); // a return to Auto starts afresh
    }
    switch (_choice)
    {
    case GraphicsChoice::Low:
        return engine::kLowQualityStep;
    case GraphicsChoice::Medium:
        return engine::kMediumQualityStep;
    case GraphicsChoice::High:
        return engine::kHighQualityStep;
    case GraphicsChoice::Auto:
        break;
    }
    if (!autoFollowsFrames)
    {
        return engine::kHighQualityStep;
    }
    if (!governor)
    {
        // Built on the first call under Auto, and again after a fixed choice has dropped it, so
        // old frame times do not weigh on the new start.
        governor.emplace(autoStart, static_cast<int>(engine::QualitySteps().size()));
    }
    // A frame without a 3D scene adds nothing, and the governor is simply asked for its current
    // step.
    if (_now)
    {
        governor->AddFrame(*_now, _workMs);
    }
    return governor->step();
}

void GraphicsQuality::Apply(int _step)
{
    // The initial -1 equals no step, so the first call goes through; later calls reach the backend
    // only on a change.
    if (_step == applied)
    {
        return;
    }
    const engine::RenderQuality& quality = engine::QualitySteps()[static_cast<size_t>(_step)];
    backend.SetQuality(quality);
    applied = _step;
    // Adding 0.5 rounds before the cast cuts: 66.99 percent prints as 67, not 66.
    engine::Debug::Log("graphics: step " + std::to_string(_step) + " (" + std::to_string(quality.samples) +
                       "x multisampling, shadow map " + std::to_string(quality.shadowMapSize) +
                       ", scene at " + std::to_string(static_cast<int>(quality.sceneScale * 100.0f + 0.5f)) +
                       "%) from frame " + std::to_string(engine::Time::frameCount()));
}

} // namespace jetwash
