#pragma once

// SDL's events in the engine's terms, translated once as the window pumps them. Mouse
// coordinates (window points, origin top-left) and finger coordinates (0..1 of the window)
// become drawable pixels from the bottom-left by Screen's size and scale, which the window
// keeps current. Mouse events SDL makes up from touches and touches it makes up from the
// mouse give nothing, so each press counts once; so do events no listener has a use for.
// Game controller sticks and triggers become -1..1 (+y up) and 0..1.
// Constant time; main thread only.

#include "engine/platform/PlatformEvent.h"

#include <optional>

union SDL_Event;

namespace engine
{

std::optional<PlatformEvent> TranslateSdlEvent(const SDL_Event& _event);

} // namespace engine
