#pragma once

// Draws the registered overlay lists (the UI) over the whole picture, in order, each batch
// with its texture and clip rectangle. Batches whose indices point past their vertices are
// skipped. Needs the GL context current and the target framebuffer bound; owned by the GL
// backend.

#include "engine/render/Overlay.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl
{

class OverlayPass
{
public:
    OverlayPass() = default;
    ~OverlayPass();
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

    bool Create(const std::string& _header, std::string* _error);
    // Cost: linear in the vertices (streamed to the GPU every frame).
    void Draw(const std::vector<const OverlayList*>& _lists, int _width, int _height, GlDevice& _device,
              const Texture& _white);

private:
    Program program;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
};

} // namespace engine::gl
