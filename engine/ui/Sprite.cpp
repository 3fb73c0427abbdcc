/*
 * Builds immutable shared sprites and turns their pixel rectangle into canvas size and texture
 * coordinates; both Create overloads end in the one that cleans border and pixelsPerUnit, so
 * size() can divide without a check.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine::ui
{

SpriteRef Sprite::Create(std::shared_ptr<Texture> _texture, Vector4 _border, float _pixelsPerUnit)
{
    // The size is read here because the next statement moves the pointer away.
    const Vector4 rect = _texture ? Vector4(0.0f, 0.0f, static_cast<float>(_texture->width()),
                                            static_cast<float>(_texture->height()))
                                  : Vector4(0.0f);
    return Create(std::move(_texture), rect, _border, _pixelsPerUnit);
}

SpriteRef Sprite::Create(std::shared_ptr<Texture> _texture, Vector4 _rect, Vector4 _border,
                         float _pixelsPerUnit)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(_texture);
    sprite->rect = _rect;
    sprite->border = glm::max(_border, Vector4(0.0f));
    sprite->pixelsPerUnit = _pixelsPerUnit > 0.0f ? _pixelsPerUnit : 1.0f;
    return sprite;
}

Vector2 Sprite::size() const
{
    return Vector2(rect.z, rect.w) / pixelsPerUnit;
}

Vector4 Sprite::uvRect() const
{
    if (!texture)
    {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // A rect of (16, 0, 32, 32) in a 64 x 64 texture gives (0.25, 0, 0.75, 0.5).
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

} // namespace engine::ui
