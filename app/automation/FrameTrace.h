#pragma once

// With JETWASH_FRAME_TRACE=FILE and --script or --autoplay, two lines a frame in FILE: the
// touches as the world gets them with the services' pending work, then at the frame's end the
// clocks, the player's body and look, coins, tickets, gun, and each cleanable object's cleaned
// texels, floats in hex so that a difference of one bit shows. Two runs that should be alike
// are diffed to find the first frame that differs. Owns the file; a line costs a few hundred
// bytes a frame.

#include "engine/scene/World.h"

#include <memory>
#include <ostream>
#include <string>

namespace jetwash
{

class FrameTrace final : public engine::FrameSystem
{
public:
    FrameTrace(engine::World& _world, const std::string& _file);
    ~FrameTrace() override;

    // The trace asked for by the environment, or none.
    static std::unique_ptr<FrameTrace> FromEnvironment(engine::World& _world);

    void ProcessInput() override;
    void EndOfFrame() override;

private:
    engine::World& world;
    std::unique_ptr<std::ostream> file; // null when the file cannot be written
    std::ostream out{nullptr};          // writes to the file, or nowhere
};

} // namespace jetwash
