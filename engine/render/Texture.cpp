/*
 * Reads, writes and samples pixels held in one tightly packed byte array, and tracks which rows
 * the GPU copy still lacks. Writes widen a single dirty range from dirtyFirst to dirtyLast and
 * raise the revision; Apply sends that range to the active device and empties it. Rows are stored
 * bottom first, while an Image is top first, so both conversions flip them. An R8 texture keeps
 * one byte a pixel: colours go in through their green channel and come back as grey.
 */
#include "engine/render/Texture.h"

#include "engine/platform/Png.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine
{

namespace
{
// Turns a channel into a byte, rounding to the nearest step: 0.5 gives 127.5 and so 128. The range
// tests come first, so the product stays within 0 to 255 and the cast cannot wrap.
std::uint8_t ToByte(float _value)
{
    if (!(_value > 0.0f)) // NaN too
    {
        return 0;
    }
    if (_value >= 1.0f)
    {
        return 255;
    }
    return static_cast<std::uint8_t>(std::lround(_value * 255.0f));
}

constexpr float kByteToFloat = 1.0f / 255.0f;
} // namespace

// The sides are clamped before the pixel array is sized from them. The dirty range starts as every
// row, so the zeroed pixels count as not yet sent.
Texture::Texture(int _width, int _height, TextureFormat _format)
    : w(std::clamp(_width, 1, kMaxSize)), h(std::clamp(_height, 1, kMaxSize)), pixelFormat(_format),
      pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                 static_cast<std::size_t>(bytesPerPixel()),
             0),
      dirtyFirst(0), dirtyLast(h - 1)
{
}

Texture::~Texture()
{
    // A handle means something only to the device that made it. With no active device, or a
    // different one, the handle is left alone, since releasing it there could hit another
    // texture's number.
    RenderDevice* device = RenderDevice::Active();
    if (gpu.handle != 0 && device && device->id() == gpu.device)
    {
        device->ReleaseTexture(gpu.handle);
    }
}

Color Texture::GetPixel(int _x, int _y) const
{
    const int x = std::clamp(_x, 0, w - 1);
    const int y = std::clamp(_y, 0, h - 1);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
        static_cast<std::size_t>(bytesPerPixel());
    if (pixelFormat == TextureFormat::R8)
    {
        const float v = pixels[at] * kByteToFloat;
        return {v, v, v, 1.0f};
    }
    return {pixels[at] * kByteToFloat, pixels[at + 1] * kByteToFloat, pixels[at + 2] * kByteToFloat,
            pixels[at + 3] * kByteToFloat};
}

void Texture::SetPixel(int _x, int _y, const Color& _color)
{
    // Unlike GetPixel, which clamps, a write outside is dropped, so drawing a shape over the
    // border does not smear its colour along the edge.
    if (_x < 0 || _y < 0 || _x >= w || _y >= h)
    {
        return;
    }
    const std::size_t at =
        (static_cast<std::size_t>(_y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(_x)) *
        static_cast<std::size_t>(bytesPerPixel());
    if (pixelFormat == TextureFormat::R8)
    {
        pixels[at] = ToByte(_color.g);
    }
    else
    {
        pixels[at] = ToByte(_color.r);
        pixels[at + 1] = ToByte(_color.g);
        pixels[at + 2] = ToByte(_color.b);
        pixels[at + 3] = ToByte(_color.a);
    }
    MarkRowsDirty(_y, _y);
}

Color Texture::GetPixelBilinear(float _u, float _v) const
{
    if (!std::isfinite(_u) || !std::isfinite(_v))
    {
        return GetPixel(0, 0);
    }
    // Pixel centres lie at half steps, hence the 0.5. With a width of 4, u = 0.5 gives fx = 1.5,
    // an even mix of columns 1 and 2. At u = 0, fx is -0.5 and x0 is -1, which GetPixel clamps, so
    // both samples are column 0.
    const float fx = std::clamp(_u, 0.0f, 1.0f) * static_cast<float>(w) - 0.5f;
    const float fy = std::clamp(_v, 0.0f, 1.0f) * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto mix = [](const Color& _a, const Color& _b, float _t)
    {
        return Color{_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t,
                     _a.a + (_b.a - _a.a) * _t};
    };
    const Color bottom = mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return mix(bottom, top, ty);
}

void Texture::Fill(const Color& _color)
{
    if (pixelFormat == TextureFormat::R8)
    {
        std::fill(pixels.begin(), pixels.end(), ToByte(_color.g));
    }
    else
    {
        const std::uint8_t px[4] = {ToByte(_color.r), ToByte(_color.g), ToByte(_color.b), ToByte(_color.a)};
        // Steps a whole pixel at a time; the array length is a multiple of 4 in this format, so
        // the last copy ends exactly at its end.
        for (std::size_t i = 0; i < pixels.size(); i += 4)
        {
            std::memcpy(&pixels[i], px, 4);
        }
    }
    MarkAllDirty();
}

void Texture::MarkRowsDirty(int _firstRow, int _lastRow)
{
    // The revision is raised before the range is checked, so it counts calls, including those
    // whose rows all fall outside the texture.
    ++pixelRevision;
    const int first = std::max(0, _firstRow);
    const int last = std::min(h - 1, _lastRow);
    if (first > last)
    {
        return;
    }
    // There is one range, not a list: marking row 2 and then row 9 makes rows 2 to 9 dirty, and
    // all eight are sent.
    dirtyFirst = std::min(dirtyFirst, first);
    dirtyLast = std::max(dirtyLast, last);
}

void Texture::Apply()
{
    RenderDevice* device = RenderDevice::Active();
    // A device other than the one that made the copy holds none of these pixels, so the dirty
    // range is not enough and everything is sent.
    const bool needsWhole = !uploadedOnce || (device && gpu.device != device->id());
    int first = dirtyFirst;
    int last = dirtyLast;
    if (needsWhole)
    {
        first = 0;
        last = h - 1;
    }
    // An empty range is first = h and last = -1, so the next min and max in MarkRowsDirty take on
    // the new rows directly.
    dirtyFirst = h;
    dirtyLast = -1;
    if (first > last)
    {
        return;
    }
    const int rows = last - first + 1;
    // The cost is counted even with no active device. Three rows of a 64-pixel-wide RGBA32 texture
    // add 3 * 256 = 768 bytes.
    ++stats.uploads;
    stats.rowsUploaded += rows;
    stats.bytesUploaded += static_cast<std::int64_t>(rows) * rowStride();
    uploadedOnce = true;
    if (device)
    {
        device->UploadTexture(*this, first, last);
    }
}

void Texture::SetFilterMode(FilterMode _mode)
{
    // The flag is only ever raised here, so setting a mode and then setting it back before the
    // next draw still leaves it raised.
    gpu.samplerDirty = gpu.samplerDirty || filter != _mode;
    filter = _mode;
}

void Texture::SetWrapMode(TextureWrapMode _mode)
{
    gpu.samplerDirty = gpu.samplerDirty || wrap != _mode;
    wrap = _mode;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& _image, TextureFormat _format)
{
    // The byte count must match the sides exactly, because the copy below indexes rows from them.
    if (_image.width <= 0 || _image.height <= 0 ||
        _image.rgba.size() !=
            static_cast<std::size_t>(_image.width) * static_cast<std::size_t>(_image.height) * 4u)
    {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(_image.width, _image.height, _format);
    const int bpp = texture->bytesPerPixel();
    for (int y = 0; y < _image.height; ++y)
    {
        // Row 0 of the texture comes from the image's last row, height - 1.
        const std::uint8_t* src = &_image.rgba[static_cast<std::size_t>(_image.height - 1 - y) *
                                               static_cast<std::size_t>(_image.width) * 4];
        std::uint8_t* dst =
            texture->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->rowStride());
        if (bpp == 4)
        {
            std::memcpy(dst, src, static_cast<std::size_t>(_image.width) * 4);
        }
        else
        {
            for (int x = 0; x < _image.width; ++x)
            {
                // Green is the second of the four source bytes, the same channel SetPixel and Fill
                // keep for R8.
                dst[x] = src[x * 4 + 1];
            }
        }
    }
    texture->MarkAllDirty();
    return texture;
}

Image Texture::ToImage() const
{
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* src =
            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride());
        std::uint8_t* dst =
            &image.rgba[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4];
        if (pixelFormat == TextureFormat::RGBA32)
        {
            std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
        }
        else
        {
            for (int x = 0; x < w; ++x)
            {
                // The single value goes to red, green and blue with full alpha, matching what
                // GetPixel returns for R8.
                dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = src[x];
                dst[x * 4 + 3] = 255;
            }
        }
    }
    return image;
}

} // namespace engine
