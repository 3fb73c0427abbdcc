#pragma once

// The designed strike handling's two costly steps written literally, for the references of the
// cleaning benchmarks: the oval brush that tests every offset in single precision, and the
// whole float mask converted to bytes and sent after every callback.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench
{

// Calls _pixel(x, y) for every offset of the oval around (_px, _py), in the designed order.
template <class PixelFn> void LiteralOvalBrush(int _w, int _h, int _px, int _py, PixelFn&& _pixel)
{
    for (int dx = -_w; dx <= _w; ++dx)
    {
        for (int dy = -_h; dy <= _h; ++dy)
        {
            if (static_cast<float>(dx * dx) / static_cast<float>(_w * _w) +
                    static_cast<float>(dy * dy) / static_cast<float>(_h * _h) <=
                1.0f)
            {
                _pixel(_px + dx, _py + dy);
            }
        }
    }
}

// Every float pixel into the RGBA32 texture, then the whole texture uploaded.
inline void LiteralUpload(const std::vector<engine::Color>& _pixels, engine::Texture& _texture)
{
    std::uint8_t* out = _texture.data();
    const auto byte = [](float _v)
    {
        return static_cast<std::uint8_t>(std::clamp(_v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (const engine::Color& pixel : _pixels)
    {
        *out++ = byte(pixel.r);
        *out++ = byte(pixel.g);
        *out++ = byte(pixel.b);
        *out++ = byte(pixel.a);
    }
    _texture.MarkAllDirty();
    _texture.Apply();
}

} // namespace bench
