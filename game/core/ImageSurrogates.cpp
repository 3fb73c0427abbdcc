/*
 * Turns an image into named members of a save graph and back, by way of its PNG bytes. Writing
 * goes from Encode to the members that GetObjectData adds; reading goes from ReadMembers, which
 * checks the type of each member it takes, to the image decoder. The sprite versions hand the
 * texture to the texture versions and rebuild the rest. A failure returns false or an empty
 * optional, with the reason in _error if the caller passed one.
 */
#include "game/core/ImageSurrogates.h"

namespace jetwash
{

using engine::nrbf::ClassNode;
using engine::nrbf::Primitive;
using engine::nrbf::PrimitiveType;

namespace
{

bool Fail(std::string* _error, std::string _message)
{
    if (_error)
    {
        *_error = std::move(_message);
    }
    return false;
}

// The member's primitive value; an invalid cast if the member is of another type.
const Primitive* Typed(const ClassNode& _info, const std::string& _member, PrimitiveType _type,
                       std::string* _error)
{
    // A node without a layout is treated like one that lacks the member.
    const int index = _info.layout ? _info.layout->IndexOf(_member) : -1;
    if (index < 0)
    {
        Fail(_error, "member '" + _member + "' not found");
        return nullptr;
    }
    // Values stand in the same order as the layout's members, so one index serves both.
    const engine::nrbf::Value& value = _info.values[static_cast<size_t>(index)];
    if (!value.IsPrimitive() || value.primitive.type != _type)
    {
        Fail(_error, "invalid cast: member '" + _member + "' is " +
                         engine::nrbf::Describe(_info.layout->members[static_cast<size_t>(index)].type) +
                         ", not " + engine::nrbf::PrimitiveName(_type));
        return nullptr;
    }
    return &value.primitive;
}

} // namespace

std::optional<SerializeTexture> TextureSurrogate::Encode(const engine::Image& _texture, std::string* _error)
{
    SerializeTexture holder{_texture.width, _texture.height, engine::EncodePng(_texture)};
    // No bytes is how a failed encoding shows; stop before anything is added to the graph.
    if (holder.bytes.empty())
    {
        Fail(_error, "the image cannot be encoded as PNG");
        return std::nullopt;
    }
    return holder;
}

bool TextureSurrogate::GetObjectData(const engine::Image& _texture, engine::nrbf::ClassBuilder& _info,
                                     std::string* _error)
{
    const std::optional<SerializeTexture> holder = Encode(_texture, _error);
    if (!holder)
    {
        return false;
    }
    _info.AddPrimitive("x", Primitive::Int32(holder->width));
    _info.AddPrimitive("y", Primitive::Int32(holder->height));
    _info.AddPrimitive("byteSize", Primitive::Int32(static_cast<std::int32_t>(holder->bytes.size())));
    // A PNG of 3 bytes gives byteSize 3 and the members byte0, byte1 and byte2, the names that
    // ReadMembers builds again.
    for (size_t i = 0; i < holder->bytes.size(); ++i)
    {
        _info.AddPrimitive("byte" + std::to_string(i), Primitive::Byte(holder->bytes[i]));
    }
    return true;
}

std::optional<SerializeTexture> TextureSurrogate::ReadMembers(const ClassNode& _info, std::string* _error)
{
    // Each look-up runs only if the one before it succeeded, so _error keeps the first failure and
    // a non-null size means that all three were found.
    const Primitive* width = Typed(_info, "x", PrimitiveType::Int32, _error);
    const Primitive* height = width ? Typed(_info, "y", PrimitiveType::Int32, _error) : nullptr;
    const Primitive* size = height ? Typed(_info, "byteSize", PrimitiveType::Int32, _error) : nullptr;
    if (!size)
    {
        return std::nullopt;
    }
    // Every byte is a member of its own, so a size past the members cannot be honest.
    if (size->AsInt32() < 0 || static_cast<size_t>(size->AsInt32()) > _info.values.size())
    {
        Fail(_error, "byteSize " + std::to_string(size->AsInt32()) + " does not match the members");
        return std::nullopt;
    }
    SerializeTexture holder{width->AsInt32(), height->AsInt32(), {}};
    // The check above bounds this reserve; a byteSize near the int limit would otherwise ask for
    // about 2 GB before a missing byte was noticed.
    holder.bytes.reserve(static_cast<size_t>(size->AsInt32()));
    for (int i = 0; i < size->AsInt32(); ++i)
    {
        const Primitive* byte = Typed(_info, "byte" + std::to_string(i), PrimitiveType::Byte, _error);
        if (!byte)
        {
            return std::nullopt;
        }
        holder.bytes.push_back(byte->AsByte());
    }
    return holder;
}

std::optional<engine::Image> TextureSurrogate::SetObjectData(const ClassNode& _info, std::string* _error)
{
    const std::optional<SerializeTexture> holder = ReadMembers(_info, _error);
    if (!holder)
    {
        return std::nullopt;
    }
    // Like a texture created at the stored size and then loaded: it takes the PNG's size.
    std::string reason;
    std::optional<engine::Image> image =
        engine::DecodeImage(holder->bytes, &reason, engine::kMaxStoredImageSide);
    if (!image)
    {
        Fail(_error, "the stored PNG cannot be decoded: " + reason);
    }
    return image;
}

bool ImageSurrogate::GetObjectData(const Sprite& _sprite, engine::nrbf::ClassBuilder& _info,
                                   std::string* _error)
{
    // The rect and pivot are not stored, so a sprite that showed part of its texture reads back as
    // the whole of it.
    return TextureSurrogate::GetObjectData(_sprite.texture, _info, _error);
}

std::optional<ImageSurrogate::Sprite> ImageSurrogate::SetObjectData(const ClassNode& _info,
                                                                    std::string* _error)
{
    std::optional<engine::Image> texture = TextureSurrogate::SetObjectData(_info, _error);
    if (!texture)
    {
        return std::nullopt;
    }
    Sprite sprite;
    // Filled before the texture is moved out below, while its size can still be read from it.
    sprite.rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite.texture = std::move(*texture);
    return sprite;
}

} // namespace jetwash
