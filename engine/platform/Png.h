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

// An encoded PNG; empty if the image is empty or malformed (size does not match).
Bytes EncodePng(const Image& _image);
// Decodes PNG or JPEG; nothing if the bytes are not an image we can read. Images larger than
// 16384 x 16384 are refused.
std::optional<Image> DecodeImage(const Bytes& _bytes, std::string* _error = nullptr);

} // namespace engine
