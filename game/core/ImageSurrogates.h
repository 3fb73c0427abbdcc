#pragma once

// How a texture or a sprite is written into a save graph: its PNG bytes as members "x"
// (width), "y" (height), "byteSize" (PNG length) and one Byte member per PNG byte, "byte0",
// "byte1", ... . The formatter registers neither surrogate; they exist for image data that a
// save may carry. Reading returns an error instead of throwing; a member of the wrong type is
// an invalid cast.

#include "engine/core/Math.h"
#include "engine/platform/Png.h"
#include "engine/serialization/ObjectGraph.h"

#include <optional>
#include <string>

namespace jetwash
{

// The PNG form of a texture, as written.
struct SerializeTexture
{
    int width = 0;
    int height = 0;
    engine::Bytes bytes;
};

class TextureSurrogate
{
public:
    // Adds the texture's members to _info. False (and _error) if the image cannot be encoded.
    static bool GetObjectData(const engine::Image& _texture, engine::nrbf::ClassBuilder& _info,
                              std::string* _error = nullptr);
    // The texture the members describe, or nothing (and _error).
    static std::optional<engine::Image> SetObjectData(const engine::nrbf::ClassNode& _info,
                                                      std::string* _error = nullptr);

    // The holder both surrogates write from and read into.
    static std::optional<SerializeTexture> Encode(const engine::Image& _texture, std::string* _error);
    static std::optional<SerializeTexture> ReadMembers(const engine::nrbf::ClassNode& _info,
                                                       std::string* _error);
};

class ImageSurrogate
{
public:
    // A sprite as the surrogate rebuilds it: the whole texture, pivot at its corner (0, 0).
    struct Sprite
    {
        engine::Image texture;
        engine::Vector4 rect{0.0f}; // x, y, width, height in pixels
        engine::Vector2 pivot{0.0f};
    };

    static bool GetObjectData(const Sprite& _sprite, engine::nrbf::ClassBuilder& _info,
                              std::string* _error = nullptr);
    static std::optional<Sprite> SetObjectData(const engine::nrbf::ClassNode& _info,
                                               std::string* _error = nullptr);
};

} // namespace jetwash
