#pragma once

// A fingerprint of what a frame draws: the screen size, the sun, each camera's view and
// clear, each mesh with its placement and material values, every live particle, and every
// overlay vertex with its texture. Two frames with the same fingerprint draw the same picture
// (textures are told apart by their pixel revision; the shader clock counts only for the
// materials whose shader reads it), whatever the render settings hold. Cost: linear in what the frame draws;
// no allocation.

#include "engine/render/RenderBackend.h"

#include <cstdint>

namespace engine
{

std::uint64_t FrameSignature(const FrameData& _frame);

} // namespace engine
