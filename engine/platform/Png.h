#pragma once

// PNG (and JPEG, on decode) through stb. Images are 8-bit RGBA, rows stored top row first as
// in the file; callers that keep textures bottom row first flip on the way in and out.

#include "engine/platform/Files.h"

#include <optional>
#include <string>

namespace engine
{

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, top row first
};

struct ImageSize
{
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The largest side of an image read back from the player's data directory: far above any
// picture the game stores there, far below a size whose decoding would exhaust memory.
inline constexpr int kMaxStoredImageSide = 4096;

// The size an image's header states, read without decoding it; none if it is not an image.
std::optional<ImageSize> ReadImageSize(const Bytes& _bytes);

// An encoded PNG; empty if the image is empty or malformed (size does not match).
Bytes EncodePng(const Image& _image);
// Decodes PNG or JPEG; nothing if the bytes are not an image we can read. Images with a side
// over _maxSide are refused from their header, before anything is decoded.
std::optional<Image> DecodeImage(const Bytes& _bytes, std::string* _error = nullptr, int _maxSide = 16384);

} // namespace engine
