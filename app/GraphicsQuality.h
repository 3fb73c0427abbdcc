#pragma once

// Turns the player's graphics setting into the render backend's quality, after every frame: a
// fixed step for Low, Medium and High, and under Auto the quality governor's choice from the
// frames' work, starting at Low on a software rasteriser and at High elsewhere. A run that
// takes pictures to compare (--screenshot, a script) holds Auto at High, the look the picture
// tests pin. Main thread, with the backend's context current.

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderBackend.h"
#include "game/core/GraphicsSetting.h"

#include <optional>

namespace jetwash
{

class GraphicsQuality
{
public:
    // _autoFollowsFrames false: Auto means High.
    GraphicsQuality(engine::RenderBackend& _backend, bool _autoFollowsFrames);

    // After a frame that ended at _now (seconds) and whose work, drawing included, took _workMs.
    // Only frames with a 3D scene move Auto: a menu's say nothing of what the scene costs.
    void AfterFrame(double _now, double _workMs);
    // The step of the quality ladder in force.
    int step() const { return applied; }

private:
    // _now: a frame to judge, at that time.
    int StepFor(GraphicsChoice _choice, std::optional<double> _now, double _workMs);
    void Apply(int _step);

    engine::RenderBackend& backend;
    bool autoFollowsFrames;
    int autoStart;
    std::optional<engine::QualityGovernor> governor; // while Auto follows the frames
    int applied = -1;
};

} // namespace jetwash
