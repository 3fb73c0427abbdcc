#pragma once

// A 2D texture: pixels kept on the CPU, with a GPU copy that the active render backend keeps
// in step. Pixels are stored bottom row first (row y lies at v = y / height), tightly packed.
// Writes through SetPixel mark their row dirty; writes through data() must be followed by
// MarkRowsDirty. Apply() sends only the rows marked since the previous Apply to the GPU
// (the whole texture on its first upload); drawing a texture with rows not yet sent sends
// them first, as Apply would. Share textures with std::shared_ptr<Texture>.
// Main thread only.

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

struct Image;

enum class TextureFormat
{
    RGBA32, // 8 bits per channel, 4 bytes a pixel
    R8      // one byte a pixel; reads back as (v, v, v, 1), so a green test sees the same value
};

enum class FilterMode
{
    Point,
    Bilinear
};

enum class TextureWrapMode
{
    Repeat,
    Clamp
};

// What uploads have cost this texture so far (kept by every backend, headless included).
struct TextureUploadStats
{
    std::int64_t uploads = 0;      // Apply calls that sent anything
    std::int64_t rowsUploaded = 0; // rows sent, summed
    std::int64_t bytesUploaded = 0;
};

class Texture
{
public:
    // Sides are clamped to 1..kMaxSize (what GPUs can hold). New pixels are transparent black
    // (0, 0, 0, 0); R8 starts at 0.
    Texture(int _width, int _height, TextureFormat _format = TextureFormat::RGBA32);
    static constexpr int kMaxSize = 16384;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    TextureFormat format() const { return pixelFormat; }
    int bytesPerPixel() const { return pixelFormat == TextureFormat::R8 ? 1 : 4; }
    int rowStride() const { return w * bytesPerPixel(); } // bytes from one row to the next

    // Coordinates outside the texture are clamped to its edge.
    Color GetPixel(int _x, int _y) const;
    // Channels are clamped to 0..1 and rounded to bytes; R8 stores the green channel.
    // Writes outside the texture are ignored.
    void SetPixel(int _x, int _y, const Color& _color);
    // Sampled like the GPU would with bilinear filtering and clamping, at (u, v) in 0..1.
    Color GetPixelBilinear(float _u, float _v) const;
    // Fills the whole texture and marks every row dirty.
    void Fill(const Color& _color);

    std::uint8_t* data() { return pixels.data(); }
    const std::uint8_t* data() const { return pixels.data(); }
    std::size_t sizeInBytes() const { return pixels.size(); }

    // Rows are clamped to the texture; an empty range does nothing.
    void MarkRowsDirty(int _firstRow, int _lastRow);
    void MarkAllDirty() { MarkRowsDirty(0, h - 1); }
    bool hasDirtyRows() const { return dirtyFirst <= dirtyLast; }
    // Grows with every change of the pixels, uploaded or not (for telling frames apart).
    std::uint64_t revision() const { return pixelRevision; }
    int dirtyFirstRow() const { return dirtyFirst; }
    int dirtyLastRow() const { return dirtyLast; }
    // Uploads the dirty rows (everything, the first time) and clears the dirty range.
    // Cost: proportional to the rows sent.
    void Apply();

    FilterMode filterMode() const { return filter; }
    void SetFilterMode(FilterMode _mode);
    TextureWrapMode wrapMode() const { return wrap; }
    void SetWrapMode(TextureWrapMode _mode);

    const TextureUploadStats& uploadStats() const { return stats; }

    // Smaller copies for distant, slanted views (ground, walls); off for masks that change
    // often, since every upload then rebuilds them.
    bool useMipmaps = false;

    // From an 8-bit RGBA image (top row first); the rows are flipped. Empty or malformed
    // images give nullptr.
    static std::shared_ptr<Texture> FromImage(const Image& _image,
                                              TextureFormat _format = TextureFormat::RGBA32);
    // Top row first, as PNG files hold it.
    Image ToImage() const;

private:
    // Only the render devices reach the GPU copy (RenderDevice's helpers for its subclasses).
    friend class RenderDevice;
    // The GPU copy's handle and the device that made it (0 = none yet; a copy made by another
    // device is stale), and whether the sampler settings changed since the device last looked.
    // Not part of the texture's value, so a const texture's copy may change.
    struct GpuCopy
    {
        std::uint32_t handle = 0;
        std::uint32_t device = 0;
        bool samplerDirty = true;
    };
    mutable GpuCopy gpu;
    // Set by the first upload; a later Apply sends only the dirty rows.
    bool uploadedOnce = false;

    int w;
    int h;
    TextureFormat pixelFormat;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    std::vector<std::uint8_t> pixels;
    std::uint64_t pixelRevision = 0;
    int dirtyFirst;
    int dirtyLast;
    TextureUploadStats stats;
};

} // namespace engine
