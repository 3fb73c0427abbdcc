#pragma once

// A picture for images: a texture, the part of it to show, and optional nine-slice borders.
// Shared (std::shared_ptr<const Sprite>) between the images that show it; the texture is
// shared with the sprite.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine::ui
{

struct Sprite
{
    std::shared_ptr<Texture> texture;
    Vector4 rect{0.0f};         // pixels of the texture: x, y (bottom-left), width, height
    Vector4 border{0.0f};       // pixels kept unstretched when sliced: left, bottom, right, top
    float pixelsPerUnit = 1.0f; // texture pixels per canvas unit

    // The whole texture (or an empty sprite without one).
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> _texture,
                                                Vector4 _border = Vector4(0.0f), float _pixelsPerUnit = 1.0f);
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> _texture, Vector4 _rect,
                                                Vector4 _border, float _pixelsPerUnit);

    // Size in canvas units.
    Vector2 size() const;
    // Texture coordinates of the sub-rectangle: u0, v0, u1, v1.
    Vector4 uvRect() const;
    bool hasBorder() const
    {
        return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
    }
};

using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace engine::ui
