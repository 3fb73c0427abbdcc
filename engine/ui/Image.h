#pragma once

// A picture in a rectangle: a sprite (or plain colour without one) tinted by the colour.
//   Simple  - the sprite stretched over the rectangle (or fitted inside it, preserveAspect);
//   Sliced  - nine-sliced: the sprite's borders keep their size, the middle stretches
//             (borders shrink in proportion when the rectangle is smaller than they are);
//   Filled  - only fillAmount (0..1) of it, growing from fillOrigin: horizontally,
//             vertically or as a clock hand (Radial360). A sprite with borders fills sliced.
// Cost of drawing: constant (at most a few dozen vertices).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui
{

enum class ImageType
{
    Simple,
    Sliced,
    Filled
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360
};

// fillOrigin values per method.
namespace FillOrigin
{
inline constexpr int kLeft = 0, kRight = 1;                                                // Horizontal
inline constexpr int kBottom = 0, kTop = 1;                                                // Vertical
inline constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3; // Radial360
} // namespace FillOrigin

class Image : public Graphic
{
public:
    const SpriteRef& sprite() const { return shownSprite; }
    void SetSprite(SpriteRef _sprite) { shownSprite = std::move(_sprite); }

    ImageType type = ImageType::Simple;
    bool preserveAspect = false; // Simple and Filled: fit the sprite's aspect inside the rectangle
    bool fillCenter = true;      // Sliced: draw the middle
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true; // Radial360
    // Horizontal and Vertical fills of a sliced sprite: draw the whole shape at the filled
    // length (a progress bar with a round leading end) instead of cutting it off.
    bool fillKeepsShape = false;

    float fillAmount() const { return fill; }
    // Clamped to 0..1; not-a-number reads as 0.
    void SetFillAmount(float _amount);

    void Populate(DrawContext& _context) override;

private:
    UiRect DrawRect(const UiRect& _rect) const;
    void PopulateSimple(DrawContext& _context, const UiRect& _rect, const Color& _color) const;
    void PopulateSliced(DrawContext& _context, const UiRect& _rect, const Color& _color,
                        const UiRect* _fillClip) const;
    void PopulateRadial(DrawContext& _context, const UiRect& _rect, const Color& _color) const;

    SpriteRef shownSprite;
    float fill = 1.0f;
};

} // namespace engine::ui
