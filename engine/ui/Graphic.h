#pragma once

// The base of everything a canvas draws and the event system can hit: a colour, a flag for
// whether pointers hit it, and the code that turns it into quads of the canvas's OverlayList.
// Needs a RectTransform on the same object. Draw order is hierarchy order: parents before
// children, earlier siblings before later ones (later ones are on top).

#include "engine/core/Behaviour.h"
#include "engine/render/Overlay.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine::ui
{

// What a drawable gets while its canvas refills the draw list.
struct DrawContext
{
    OverlayList& list;
    UiRect clip;          // pixels; only when clipped
    bool clipped = false; // inside a RectMask
    float scale = 1.0f;   // canvas units to pixels

    Vector4 clipVector() const
    {
        return clipped ? Vector4(clip.x, clip.y, clip.width, clip.height) : Vector4(0.0f, 0.0f, -1.0f, -1.0f);
    }
};

// Anything that adds quads to a canvas's draw list.
class CanvasDrawable
{
public:
    virtual ~CanvasDrawable() = default;
    virtual void Populate(DrawContext& _context) = 0;
};

class Graphic : public Behaviour, public CanvasDrawable
{
public:
    Color color() const { return baseColor; }
    void SetColor(const Color& _color) { baseColor = _color; }
    // A second colour multiplied in, owned by press feedback (buttons), so that a widget's own
    // colour stays as the game set it.
    Color tint() const { return tintColor; }
    void SetTint(const Color& _tint) { tintColor = _tint; }
    Color drawColor() const;

    // Pointers hit this graphic (even a fully transparent one) while set.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // True when the screen point lies inside the rectangle as drawn.
    virtual bool HitTest(Vector2 _screenPoint) const;

protected:
    // Adds the local rectangle (canvas units about the pivot) as one quad with the uv corners
    // (u0, v0, u1, v1), through the Transform so that scale feedback shows.
    void AddLocalQuad(DrawContext& _context, const UiRect& _local, const Vector4& _uv, const Color& _color,
                      const std::shared_ptr<Texture>& _texture) const;
    // A triangle as a quad with its last corner repeated.
    void AddLocalTriangle(DrawContext& _context, const Vector2 _local[3], const Vector2 _uv[3],
                          const Color& _color, const std::shared_ptr<Texture>& _texture) const;

private:
    Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color tintColor{1.0f, 1.0f, 1.0f, 1.0f};
};

Color operator*(const Color& _a, const Color& _b);

} // namespace engine::ui
