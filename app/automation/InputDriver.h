#pragma once

// Something that plays the game through its inputs (a script, the autoplayer). The runner
// calls it once a frame right after the platform's events have been pumped and before the
// world runs the frame, so what it feeds into engine::Input arrives exactly where a person's
// touches and keys would. When it is done it asks the app to quit and says the exit status.

#include "engine/scene/World.h"

#include <memory>
#include <optional>

namespace jetwash
{

class InputDriver
{
public:
    virtual ~InputDriver() = default;

    // _now: the frame's clock time in seconds (real time; a fixed 1/60 s a frame headless).
    virtual void BeforeFrame(double _now) = 0;

    // The exit status once the driver has ended the game.
    std::optional<int> exitStatus() const { return status; }

    // Something in the world's frame that lives exactly as long as the driver (a frame trace).
    void Keep(std::unique_ptr<engine::FrameSystem> _companion) { companion = std::move(_companion); }

protected:
    void Finish(int _status);

private:
    std::optional<int> status;
    std::unique_ptr<engine::FrameSystem> companion;
};

} // namespace jetwash
