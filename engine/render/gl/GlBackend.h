#pragma once

// The OpenGL 3.3 / OpenGL ES 3 driver of the renderer. Needs a current context on the calling
// thread (the window's); everything it makes belongs to that context.

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine
{

// Nothing, with the reason, when the current context cannot run our shaders.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::string* _error);

} // namespace engine
