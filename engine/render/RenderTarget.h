#pragma once

// An offscreen picture that the renderer draws one camera into, to be read back on the CPU (a
// level's picture for the menus, a thumbnail). Made by a render backend and only usable with
// it: the GL backend's is a framebuffer object (the GL context must be current while it lives);
// the headless backend's holds no pixels and reads back nothing. Owned by the caller.

#include "engine/platform/Png.h"

#include <optional>

namespace engine
{

class RenderTarget
{
public:
    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return targetWidth; }
    int height() const { return targetHeight; }

    // The last picture drawn into the target, top row first, opaque; nothing before the first
    // drawing or from a backend without pixels. Cost: a GPU read-back of every pixel.
    virtual std::optional<Image> ReadPixels() = 0;

protected:
    RenderTarget(int _width, int _height) : targetWidth(_width), targetHeight(_height) {}

private:
    int targetWidth;
    int targetHeight;
};

} // namespace engine
