/*
 * Encodes and decodes pictures through stb, whose implementation is compiled into this translation
 * unit with static linkage. Encoding has stb hand its output to a callback that gathers it in a
 * byte vector. Decoding reads the header first, checks the sides, and only then lets stb allocate
 * and expand the pixels. No state is kept here, and failures come back as empty results.
 */
#include "engine/platform/Png.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine
{

namespace
{
// At this limit a square image takes 16384 * 16384 * 4 = 1,073,741,824 bytes, which still fits in
// a 32-bit int.
constexpr int kMaxSide = 16384;

// stb may deliver the PNG in pieces, so each call appends to the Bytes passed as context.
void AppendBytes(void* _context, void* _data, int _size)
{
    auto* out = static_cast<Bytes*>(_context);
    const auto* bytes = static_cast<const std::uint8_t*>(_data);
    out->insert(out->end(), bytes, bytes + _size);
}
} // namespace

Bytes EncodePng(const Image& _image)
{
    Bytes out;
    // stb gets only a pointer and a row stride, so a buffer shorter than the stated size would be
    // read past its end.
    if (_image.width <= 0 || _image.height <= 0 || _image.width > kMaxSide || _image.height > kMaxSide ||
        _image.rgba.size() != static_cast<size_t>(_image.width) * static_cast<size_t>(_image.height) * 4u)
    {
        return out;
    }
    if (!stbi_write_png_to_func(AppendBytes, &out, _image.width, _image.height, 4, _image.rgba.data(),
                                _image.width * 4))
    {
        // Drops partial output, so that empty means failure.
        out.clear();
    }
    return out;
}

std::optional<ImageSize> ReadImageSize(const Bytes& _bytes)
{
    ImageSize size;
    int channels = 0;
    // stb takes the length as an int; a larger size must be refused before the cast.
    if (_bytes.empty() || _bytes.size() > static_cast<size_t>(INT_MAX) ||
        !stbi_info_from_memory(_bytes.data(), static_cast<int>(_bytes.size()), &size.width, &size.height,
                               &channels))
    {
        return std::nullopt;
    }
    return size;
}

std::optional<Image> DecodeImage(const Bytes& _bytes, std::string* _error, int _maxSide)
{
    auto fail = [&](const std::string& _why) -> std::optional<Image>
    {
        if (_error)
        {
            *_error = _why;
        }
        return std::nullopt;
    };
    if (_bytes.empty() || _bytes.size() > static_cast<size_t>(INT_MAX))
    {
        return fail("no image data");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const int size = static_cast<int>(_bytes.size());
    if (!stbi_info_from_memory(_bytes.data(), size, &width, &height, &channels))
    {
        return fail(stbi_failure_reason() ? stbi_failure_reason() : "not an image");
    }
    // A caller can lower the limit but not raise it: with _maxSide 4096, a 5000-pixel side is
    // refused.
    if (width <= 0 || height <= 0 || width > std::min(kMaxSide, _maxSide) ||
        height > std::min(kMaxSide, _maxSide))
    {
        return fail("image too large");
    }
    // The final 4 makes stb expand to RGBA whatever the file holds; channels still receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(_bytes.data(), size, &width, &height, &channels, 4);
    if (!pixels)
    {
        return fail(stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image");
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    stbi_image_free(pixels);
    return image;
}

} // namespace engine
