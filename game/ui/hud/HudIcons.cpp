/*
 * Draws the HUD's pictures from signed distance shapes and hands them out as cached sprites. A
 * shape is a function from a point to its distance from an edge, and the small makers at the top
 * build and combine such functions. Painter samples a shape at pixel centres, turns distance into
 * coverage, and blends a colour into its buffer or cuts alpha out of it; Finish copies the buffer
 * into a texture. Get, DirtArrow and GunSkinIcon look in their own static maps first and paint
 * when the entry is still empty. The maps have no lock, so calls must stay on one thread.
 */
#include "game/ui/hud/HudIcons.h"

#include "engine/render/Texture.h"

#include "game/ui/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace jetwash
{

using engine::Color;
using engine::Vector2;

namespace
{
// Both the texture's side and the factor from icon units to pixels. The scale given in Finish
// follows it, so a larger value makes the pictures finer without making them larger on the canvas.
constexpr int kSide = 128;
constexpr float kPi = 3.14159265f;

// Signed distance in icon units (0..1 across the square, y up); negative inside.
using Shape = std::function<float(Vector2)>;

// At the centre the distance is -_r, on the rim 0. With a radius of 0.30, a point 0.35 from the
// centre gets 0.05.
Shape Circle(Vector2 _c, float _r)
{
    // Captured by value, because the shape lives on after this call and its arguments are gone.
    return [=](Vector2 _p)
    {
        return glm::length(_p - _c) - _r;
    };
}

// A line with round ends. The point is projected onto the line, the projection is held between the
// two ends, and the distance to that spot is what counts.
Shape Segment(Vector2 _a, Vector2 _b, float _halfWidth)
{
    return [=](Vector2 _p)
    {
        const Vector2 ab = _b - _a;
        // The floor of 1e-6 keeps a segment whose ends coincide from dividing by zero; t is then 0
        // and the shape is a circle round _a.
        const float t = std::clamp(glm::dot(_p - _a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        return glm::length(_p - (_a + ab * t)) - _halfWidth;
    };
}

// _half is the outer half size, rounding included: the box is shrunk by _round and grown back by
// the same amount. For a half width of 0.08 and a rounding of 0.04, the middle of the right side
// gives q.x = 0.04 and so 0.04 - 0.04 = 0, still on the edge.
Shape Box(Vector2 _c, Vector2 _half, float _round = 0.0f)
{
    return [=](Vector2 _p)
    {
        const Vector2 q = glm::abs(_p - _c) - _half + Vector2(_round);
        return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - _round;
    };
}

// A ring of radius _r and half width _w between two angles (degrees, counter-clockwise from +x).
Shape Arc(Vector2 _c, float _r, float _w, float _from, float _to)
{
    const float a0 = _from * kPi / 180.0f;
    const float a1 = _to * kPi / 180.0f;
    const Vector2 e0 = _c + _r * Vector2(std::cos(a0), std::sin(a0));
    const Vector2 e1 = _c + _r * Vector2(std::cos(a1), std::sin(a1));
    return [=](Vector2 _p)
    {
        const Vector2 d = _p - _c;
        float angle = std::atan2(d.y, d.x);
        // atan2 answers between -180 and 180 degrees, so the angle is raised by full turns until
        // it reaches the start. That lets a range run past 360: for 70 to 400, a point at 20
        // degrees becomes 380 and is inside, while one at 50 becomes 410 and falls in the gap. The
        // loop never lowers an angle, so _from must be -180 or more.
        while (angle < a0)
        {
            angle += 2.0f * kPi;
        }
        if (angle <= a1)
        {
            return std::fabs(glm::length(d) - _r) - _w;
        }
        // Outside the span the nearer end point counts, which gives the arc round ends.
        return std::min(glm::length(_p - e0), glm::length(_p - e1)) - _w;
    };
}

// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<Vector2> _corners)
{
    // The largest distance to the edge lines decides: a point is inside when it lies behind all of
    // them. This is also why the polygon has to be convex.
    return [corners = std::move(_corners)](Vector2 _p)
    {
        // Low enough for the first edge to replace it. An empty corner list would leave it as it
        // is and count the whole square as inside.
        float d = -1e9f;
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            const Vector2 a = corners[i];
            const Vector2 b = corners[(i + 1) % corners.size()];
            const Vector2 edge = glm::normalize(b - a);
            // The edge turned a quarter clockwise, which points outward for counter-clockwise
            // corners. With the corners in the other order the normals point inward and a triangle
            // vanishes.
            const Vector2 outward(edge.y, -edge.x);
            d = std::max(d, glm::dot(_p - a, outward));
        }
        return d;
    };
}

// Turns a filled shape into a band on both sides of its edge: a circle of radius 0.30 with half
// width 0.035 becomes a ring from 0.265 to 0.335.
Shape Outline(Shape _shape, float _halfWidth)
{
    return [=](Vector2 _p)
    {
        return std::fabs(_shape(_p)) - _halfWidth;
    };
}

// The larger distance wins, so a point is inside when it is inside both.
Shape Intersect(Shape _a, Shape _b)
{
    return [=](Vector2 _p)
    {
        return std::max(_a(_p), _b(_p));
    };
}

// Turns the shape counter-clockwise by turning the sampled point the other way. At 90 degrees
// about the centre, the point (0.5, 0.9) reads the shape at (0.9, 0.5), so a tip on the right
// appears at the top. Lengths don't change, so the soft edge keeps its width.
Shape Rotated(Shape _shape, Vector2 _c, float _degrees)
{
    const float a = -_degrees * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return [=](Vector2 _p)
    {
        const Vector2 d = _p - _c;
        return _shape(_c + Vector2(c * d.x - s * d.y, s * d.x + c * d.y));
    };
}

// Straight-alpha RGBA painted shape by shape, each over the last, with a pixel of feathering.
class Painter
{
public:
    // Starts white with zero alpha instead of black: when a straight-alpha texture is filtered,
    // the colour of clear neighbours mixes into the edge, and black would darken it.
    Painter() : pixels(static_cast<std::size_t>(kSide * kSide), Color{1.0f, 1.0f, 1.0f, 0.0f}) {}

    Painter& Paint(const Shape& _shape, const Color& _color = Color{1.0f, 1.0f, 1.0f, 1.0f})
    {
        ForEach(_shape,
                [&](Color& _dst, float _coverage)
                {
                    const float a = _color.a * _coverage;
                    // The new paint lies over the old. Half-clear paint over half-clear paint
                    // gives 0.5 + 0.5 * 0.5 = 0.75, and the new colour has a weight of 0.5 / 0.75,
                    // two thirds.
                    const float out = a + _dst.a * (1.0f - a);
                    // Zero when a fully clear colour is painted on an empty pixel; the division in
                    // mix would fail there.
                    if (out <= 0.0f)
                    {
                        return;
                    }
                    const auto mix = [&](float _s, float _d)
                    {
                        return (_s * a + _d * _dst.a * (1.0f - a)) / out;
                    };
                    _dst = Color{mix(_color.r, _dst.r), mix(_color.g, _dst.g), mix(_color.b, _dst.b), out};
                });
        return *this;
    }
    // Cuts the shape out of what is painted (a gap between two parts of a picture).
    Painter& Erase(const Shape& _shape)
    {
        // Alpha alone shrinks and the colour stays. A later Paint can fill the hole again, so the
        // order of Paint and Erase calls shapes the picture.
        ForEach(_shape, [](Color& _dst, float _coverage) { _dst.a *= 1.0f - _coverage; });
        return *this;
    }

    engine::ui::SpriteRef Finish() const
    {
        auto texture = std::make_shared<engine::Texture>(kSide, kSide);
        texture->SetWrapMode(engine::TextureWrapMode::Clamp);
        for (int y = 0; y < kSide; ++y)
        {
            for (int x = 0; x < kSide; ++x)
            {
                texture->SetPixel(x, y, pixels[static_cast<std::size_t>(y * kSide + x)]);
            }
        }
        texture->Apply();
        // 128 pixels over 96 canvas units: sharp on a canvas drawn up to 1.33 times larger.
        return engine::ui::Sprite::Create(texture, engine::Vector4(0.0f), kSide / 96.0f);
    }

private:
    // Visits all 16384 pixels for one shape, calling through std::function each time, which is the
    // cost the sprite caches save.
    template <class F> void ForEach(const Shape& _shape, F&& _apply)
    {
        for (int y = 0; y < kSide; ++y)
        {
            for (int x = 0; x < kSide; ++x)
            {
                // The half moves the sample to the pixel's centre, so a shape symmetric about 0.5
                // comes out symmetric.
                const Vector2 p((static_cast<float>(x) + 0.5f) / kSide,
                                (static_cast<float>(y) + 0.5f) / kSide);
                // The distance in pixels becomes coverage over a band one pixel wide: 0.5 on the
                // edge, 1 from half a pixel inside, 0 from half a pixel outside. A distance of
                // 0.002 is 0.256 pixels and gives 0.244.
                const float coverage = std::clamp(0.5f - _shape(p) * kSide, 0.0f, 1.0f);
                if (coverage > 0.0f)
                {
                    _apply(pixels[static_cast<std::size_t>(y * kSide + x)], coverage);
                }
            }
        }
    }

    // Row after row, index y * kSide + x, with y going up as in the shapes.
    std::vector<Color> pixels;
};

// The washer gun seen from the side, nozzle to the right, in two colours.
void PaintGun(Painter& _painter, const Color& _body, const Color& _trim)
{
    // Painted first, so that the body covers its upper end: the upright grip reaches 0.47 and the
    // body starts at 0.45. The turn of -14 degrees is clockwise and swings the lower end back,
    // away from the nozzle.
    _painter.Paint(Rotated(Box({0.34f, 0.30f}, {0.07f, 0.17f}, 0.05f), {0.34f, 0.30f}, -14.0f),
                   _trim);                                                                      // grip
    _painter.Paint(Box({0.40f, 0.56f}, {0.27f, 0.11f}, 0.08f), _body);                          // body
    _painter.Paint(Box({0.78f, 0.58f}, {0.16f, 0.035f}, 0.03f), _trim);                         // lance
    _painter.Paint(Box({0.94f, 0.58f}, {0.035f, 0.06f}, 0.02f), _body);                         // tip
    _painter.Paint(Segment({0.46f, 0.43f}, {0.52f, 0.34f}, 0.025f), _trim);                     // trigger
    // At alpha 0.35 it lightens the body below it; on the white gun of the ChangeGun icon it
    // leaves no trace.
    _painter.Paint(Box({0.30f, 0.60f}, {0.10f, 0.03f}, 0.03f), Color{1.0f, 1.0f, 1.0f, 0.35f}); // shine
}

// Shared by both audio icons. It ends at x = 0.50, leaving the right half to the sound waves or
// the cross.
void PaintSpeaker(Painter& _painter)
{
    _painter.Paint(Box({0.22f, 0.5f}, {0.08f, 0.11f}, 0.02f));
    _painter.Paint(Polygon({{0.22f, 0.39f}, {0.50f, 0.16f}, {0.50f, 0.84f}, {0.22f, 0.61f}}));
}

void PaintPerson(Painter& _painter, bool _sitting)
{
    // Half the width of a limb: 0.11 across, about 14 pixels. The arms use 0.8 of it.
    const float w = 0.055f;
    if (_sitting)
    {
        _painter.Paint(Circle({0.42f, 0.78f}, 0.09f));
        _painter.Paint(Segment({0.40f, 0.62f}, {0.38f, 0.40f}, w));                                 // back
        _painter.Paint(Segment({0.38f, 0.40f}, {0.64f, 0.40f}, w));                                 // thigh
        _painter.Paint(Segment({0.64f, 0.40f}, {0.66f, 0.14f}, w));                                 // shin
        _painter.Paint(Segment({0.42f, 0.58f}, {0.60f, 0.52f}, w * 0.8f));                          // arm
        _painter.Paint(Box({0.30f, 0.26f}, {0.08f, 0.14f}, 0.03f), Color{1.0f, 1.0f, 1.0f, 0.55f}); // seat
    }
    else
    {
        _painter.Paint(Circle({0.5f, 0.83f}, 0.09f));
        _painter.Paint(Segment({0.5f, 0.66f}, {0.5f, 0.40f}, w));
        _painter.Paint(Segment({0.5f, 0.40f}, {0.40f, 0.10f}, w));
        _painter.Paint(Segment({0.5f, 0.40f}, {0.60f, 0.10f}, w));
        _painter.Paint(Segment({0.5f, 0.62f}, {0.34f, 0.44f}, w * 0.8f));
        _painter.Paint(Segment({0.5f, 0.62f}, {0.66f, 0.44f}, w * 0.8f));
    }
}

// Paints one icon from scratch; Get keeps the result. An enum value with no case here would come
// out as a fully clear sprite, and would be cached as such.
engine::ui::SpriteRef Draw(hud_icons::Icon _icon)
{
    using hud_icons::Icon;
    Painter p;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    switch (_icon)
    {
    case Icon::WasherOn:
    case Icon::WasherOff:
        // A nozzle with its fan of water, or with the water struck through.
        p.Paint(Box({0.20f, 0.5f}, {0.12f, 0.10f}, 0.04f));
        p.Paint(Polygon({{0.30f, 0.44f}, {0.42f, 0.47f}, {0.42f, 0.53f}, {0.30f, 0.56f}}));
        for (const float a : {-22.0f, 0.0f, 22.0f})
        {
            const float r = a * kPi / 180.0f;
            const Vector2 dir(std::cos(r), std::sin(r));
            p.Paint(Segment(Vector2(0.48f, 0.5f) + dir * 0.02f, Vector2(0.48f, 0.5f) + dir * 0.40f, 0.028f));
        }
        if (_icon == Icon::WasherOff)
        {
            // Cut wider than the stroke that follows, which leaves a clear gap of 0.04, about five
            // pixels, on both sides of it. In the other order the cut would remove the stroke.
            p.Erase(Segment({0.18f, 0.14f}, {0.86f, 0.86f}, 0.075f));
            p.Paint(Segment({0.18f, 0.14f}, {0.86f, 0.86f}, 0.035f));
        }
        break;
    case Icon::Nozzle:
        // A turning arrow: the nozzle rolls the fan a quarter turn.
        p.Paint(Arc({0.5f, 0.5f}, 0.30f, 0.05f, 70.0f, 400.0f));
        // The arc runs from 70 to 400 degrees, leaving a gap between 40 and 70. The head covers
        // the end at 70, near (0.60, 0.78), and points clockwise.
        p.Paint(Polygon({{0.50f, 0.68f}, {0.70f, 0.80f}, {0.50f, 0.92f}}));
        p.Paint(Circle({0.5f, 0.5f}, 0.07f));
        break;
    case Icon::SprayHorizontal:
    case Icon::SprayVertical:
        // The spray's footprint: a line of drops across or upright.
        for (int i = -2; i <= 2; ++i)
        {
            const float along = 0.5f + 0.17f * static_cast<float>(i);
            // The drops shrink away from the middle: centres 0.16, 0.33, 0.50, 0.67, 0.84 with
            // radii 0.055, 0.07, 0.085, 0.07, 0.055.
            const float r = 0.085f - 0.015f * static_cast<float>(std::abs(i));
            p.Paint(Circle(_icon == Icon::SprayHorizontal ? Vector2(along, 0.5f) : Vector2(0.5f, along), r));
        }
        break;
    case Icon::SprayStraight:
        // One hard jet: a big drop with its ring.
        p.Paint(Outline(Circle({0.5f, 0.5f}, 0.30f), 0.035f));
        p.Paint(Circle({0.5f, 0.5f}, 0.14f));
        break;
    case Icon::Sit:
        PaintPerson(p, true);
        break;
    case Icon::Stand:
        PaintPerson(p, false);
        break;
    case Icon::Highlight:
        // An eye: a lens of two circles with the pupil cut in.
        p.Paint(Intersect(Circle({0.5f, 0.16f}, 0.50f), Circle({0.5f, 0.84f}, 0.50f)));
        // The lens spans 0.34 to 0.66 in height, so a cut of radius 0.16 just reaches its upper
        // and lower edges. The dot has to come after it.
        p.Erase(Circle({0.5f, 0.5f}, 0.16f));
        p.Paint(Circle({0.5f, 0.5f}, 0.10f));
        break;
    case Icon::ChangeGun:
        PaintGun(p, white, white);
        p.Paint(Arc({0.5f, 0.5f}, 0.44f, 0.03f, 200.0f, 250.0f));
        p.Paint(Polygon({{0.28f, 0.14f}, {0.40f, 0.02f}, {0.40f, 0.20f}}));
        break;
    case Icon::Pause:
        p.Paint(Box({0.36f, 0.5f}, {0.08f, 0.28f}, 0.04f));
        p.Paint(Box({0.64f, 0.5f}, {0.08f, 0.28f}, 0.04f));
        break;
    case Icon::AudioOn:
        PaintSpeaker(p);
        p.Paint(Arc({0.50f, 0.5f}, 0.14f, 0.035f, -50.0f, 50.0f));
        p.Paint(Arc({0.50f, 0.5f}, 0.28f, 0.035f, -50.0f, 50.0f));
        break;
    case Icon::AudioOff:
        PaintSpeaker(p);
        p.Paint(Segment({0.62f, 0.36f}, {0.86f, 0.64f}, 0.04f));
        p.Paint(Segment({0.62f, 0.64f}, {0.86f, 0.36f}, 0.04f));
        break;
    case Icon::Coin:
        p.Paint(Circle({0.5f, 0.5f}, 0.42f), Color{0.80f, 0.52f, 0.08f, 1.0f});
        // Raised by 0.03 against the dark disc, so the rim is 0.07 thick below and 0.01 above and
        // the coin seems to have depth.
        p.Paint(Circle({0.5f, 0.53f}, 0.38f), Color{1.0f, 0.80f, 0.20f, 1.0f});
        p.Paint(Outline(Circle({0.5f, 0.53f}, 0.27f), 0.03f), Color{0.86f, 0.60f, 0.10f, 1.0f});
        p.Paint(Box({0.5f, 0.53f}, {0.05f, 0.15f}, 0.03f), Color{0.86f, 0.60f, 0.10f, 1.0f});
        break;
    case Icon::Ticket:
        p.Paint(Box({0.5f, 0.5f}, {0.40f, 0.24f}, 0.05f), Color{0.95f, 0.35f, 0.45f, 1.0f});
        // Centred on the ticket's short sides at 0.10 and 0.90, so half of each circle bites into
        // it.
        p.Erase(Circle({0.10f, 0.5f}, 0.08f));
        p.Erase(Circle({0.90f, 0.5f}, 0.08f));
        p.Paint(Outline(Box({0.5f, 0.5f}, {0.24f, 0.14f}, 0.03f), 0.018f), Color{1.0f, 0.85f, 0.88f, 1.0f});
        break;
    case Icon::AimMark:
        // A ring with four gaps and a dot: where the jet lands.
        p.Paint(Outline(Circle({0.5f, 0.5f}, 0.30f), 0.035f));
        // Two crossing bars, 0.12 wide and as long as the square, open the four gaps. They also
        // clear the middle, so the dot is painted after them.
        p.Erase(Box({0.5f, 0.5f}, {0.06f, 0.5f}));
        p.Erase(Box({0.5f, 0.5f}, {0.5f, 0.06f}));
        p.Paint(Circle({0.5f, 0.5f}, 0.05f));
        break;
    case Icon::Lock:
        p.Paint(Arc({0.5f, 0.56f}, 0.16f, 0.05f, 0.0f, 180.0f));
        // Reaches up to 0.57, so the shackle's ends at 0.56 sink into it.
        p.Paint(Box({0.5f, 0.38f}, {0.25f, 0.19f}, 0.05f));
        p.Erase(Circle({0.5f, 0.40f}, 0.05f));
        break;
    case Icon::Play:
        p.Paint(Polygon({{0.32f, 0.18f}, {0.82f, 0.5f}, {0.32f, 0.82f}}));
        break;
    case Icon::Replay:
        p.Paint(Arc({0.5f, 0.5f}, 0.28f, 0.05f, 130.0f, 400.0f));
        // Covers the arc's end at 130 degrees, near (0.32, 0.71), with its tip pointing down, so
        // the arrow turns counter-clockwise.
        p.Paint(Polygon({{0.14f, 0.74f}, {0.30f, 0.48f}, {0.42f, 0.76f}}));
        break;
    case Icon::Close:
        p.Paint(Segment({0.28f, 0.28f}, {0.72f, 0.72f}, 0.06f));
        p.Paint(Segment({0.28f, 0.72f}, {0.72f, 0.28f}, 0.06f));
        break;
    case Icon::FindDirt:
        p.Paint(Outline(Circle({0.42f, 0.58f}, 0.24f), 0.05f));
        // Starts where the ring's centre line crosses the diagonal: 0.24 at 45 degrees is about
        // 0.17 along both axes, from (0.42, 0.58) to (0.59, 0.41).
        p.Paint(Segment({0.59f, 0.41f}, {0.84f, 0.16f}, 0.07f));
        p.Paint(Circle({0.36f, 0.64f}, 0.06f));
        p.Paint(Circle({0.49f, 0.52f}, 0.04f));
        break;
    case Icon::DirtRing:
        // A thick ring with a thin one inside: reads on bright and dark dirt alike.
        p.Paint(Outline(Circle({0.5f, 0.5f}, 0.38f), 0.06f));
        p.Paint(Outline(Circle({0.5f, 0.5f}, 0.24f), 0.02f), Color{1.0f, 1.0f, 1.0f, 0.7f});
        break;
    case Icon::Home:
        p.Paint(Polygon({{0.5f, 0.86f}, {0.12f, 0.52f}, {0.88f, 0.52f}}));
        p.Paint(Box({0.5f, 0.34f}, {0.27f, 0.22f}, 0.02f));
        // The door reaches down to 0.10, below the wall's foot at 0.12, so it is open at the
        // bottom.
        p.Erase(Box({0.5f, 0.22f}, {0.07f, 0.12f}, 0.02f));
        break;
    }
    return p.Finish();
}

struct NamedColor
{
    // Looked for as a plain part of the sprite name, case included, so it must be lower case to
    // match lower-case names.
    std::string_view word;
    Color body;
    Color trim;
};

// The colour words of the catalogue's skin names.
constexpr std::array kSkinColors = {
    NamedColor{"green", {0.30f, 0.72f, 0.32f, 1}, {0.16f, 0.40f, 0.18f, 1}},
    NamedColor{"sunflower", {1.0f, 0.82f, 0.18f, 1}, {0.45f, 0.30f, 0.10f, 1}},
    NamedColor{"tomato", {0.90f, 0.26f, 0.20f, 1}, {0.30f, 0.55f, 0.22f, 1}},
    NamedColor{"orange", {1.0f, 0.56f, 0.16f, 1}, {0.35f, 0.22f, 0.12f, 1}},
    NamedColor{"sky", {0.50f, 0.78f, 1.0f, 1}, {0.95f, 0.97f, 1.0f, 1}},
    NamedColor{"camo", {0.42f, 0.48f, 0.28f, 1}, {0.26f, 0.22f, 0.14f, 1}},
    NamedColor{"red", {0.78f, 0.22f, 0.18f, 1}, {0.35f, 0.12f, 0.10f, 1}},
    NamedColor{"slate", {0.42f, 0.48f, 0.56f, 1}, {0.22f, 0.25f, 0.30f, 1}},
    NamedColor{"graffiti", {0.85f, 0.30f, 0.80f, 1}, {0.20f, 0.85f, 0.85f, 1}},
    NamedColor{"blue", {0.20f, 0.45f, 0.95f, 1}, {0.12f, 0.18f, 0.40f, 1}},
    NamedColor{"white", {0.94f, 0.95f, 0.97f, 1}, {0.45f, 0.50f, 0.58f, 1}},
    NamedColor{"stripe", {0.95f, 0.95f, 0.95f, 1}, {0.85f, 0.15f, 0.15f, 1}},
    NamedColor{"midnight", {0.12f, 0.14f, 0.32f, 1}, {0.45f, 0.55f, 0.95f, 1}},
    NamedColor{"black", {0.14f, 0.14f, 0.16f, 1}, {0.55f, 0.55f, 0.60f, 1}},
    NamedColor{"bone", {0.93f, 0.90f, 0.80f, 1}, {0.40f, 0.36f, 0.30f, 1}},
    NamedColor{"toxic", {0.55f, 0.95f, 0.20f, 1}, {0.15f, 0.20f, 0.12f, 1}},
    NamedColor{"teak", {0.62f, 0.40f, 0.22f, 1}, {0.32f, 0.20f, 0.10f, 1}},
    NamedColor{"navy", {0.14f, 0.22f, 0.45f, 1}, {0.92f, 0.92f, 0.95f, 1}},
    NamedColor{"lifebuoy", {1.0f, 0.40f, 0.20f, 1}, {0.97f, 0.97f, 0.97f, 1}},
    NamedColor{"copper", {0.78f, 0.46f, 0.25f, 1}, {0.40f, 0.22f, 0.12f, 1}},
    NamedColor{"steel", {0.70f, 0.73f, 0.78f, 1}, {0.35f, 0.38f, 0.42f, 1}},
    NamedColor{"hazard", {1.0f, 0.84f, 0.10f, 1}, {0.12f, 0.12f, 0.12f, 1}},
    NamedColor{"gunmetal", {0.32f, 0.35f, 0.40f, 1}, {0.16f, 0.17f, 0.20f, 1}},
    NamedColor{"arctic", {0.80f, 0.92f, 1.0f, 1}, {0.35f, 0.60f, 0.80f, 1}},
    NamedColor{"lava", {0.95f, 0.35f, 0.10f, 1}, {0.25f, 0.10f, 0.08f, 1}},
    NamedColor{"gold", palette::kGold, {0.60f, 0.42f, 0.10f, 1}},
    NamedColor{"platinum", {0.88f, 0.89f, 0.92f, 1}, {0.55f, 0.58f, 0.65f, 1}},
    NamedColor{"rainbow", {0.95f, 0.30f, 0.55f, 1}, {0.30f, 0.75f, 0.95f, 1}},
};

// A colour from a hue in turns (any number, wrapped), scaled by _value. Hue 0.25 gives h = 1.5, x
// = 0.5 and sector 1, so (0.5, 1, 0); lifting by low gives (0.625, 1, 0.25) before scaling.
Color HueColor(float _hue, float _value)
{
    const float h = (_hue - std::floor(_hue)) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    // A tiny negative hue can round up to a full turn, making h exactly 6; the remainder keeps the
    // index inside the table.
    const int sector = static_cast<int>(h) % 6;
    const std::array<Color, 6> table = {Color{1, x, 0, 1}, Color{x, 1, 0, 1}, Color{0, 1, x, 1},
                                        Color{0, x, 1, 1}, Color{x, 0, 1, 1}, Color{1, 0, x, 1}};
    const Color c = table[static_cast<std::size_t>(sector)];
    // No channel falls below a quarter of _value, which keeps the colours from being harsh.
    const float low = 0.25f;
    return {(low + (1 - low) * c.r) * _value, (low + (1 - low) * c.g) * _value,
            (low + (1 - low) * c.b) * _value, 1};
}
} // namespace

namespace hud_icons
{
engine::ui::SpriteRef Get(Icon _icon)
{
    static std::map<Icon, engine::ui::SpriteRef> cache;
    // Adds an empty entry when there is none. References into a std::map stay valid, so the sprite
    // can be filled in place.
    engine::ui::SpriteRef& sprite = cache[_icon];
    if (!sprite)
    {
        sprite = Draw(_icon);
    }
    return sprite;
}
engine::ui::SpriteRef DirtArrow(int _direction)
{
    static std::map<int, engine::ui::SpriteRef> cache;
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 15, which is 337.5 degrees; 16 gives 0.
    const int direction = ((_direction % kArrowDirections) + kArrowDirections) % kArrowDirections;
    engine::ui::SpriteRef& sprite = cache[direction];
    if (!sprite)
    {
        // A broad head pointing right with a short shaft, turned to the direction.
        const float degrees = 360.0f * static_cast<float>(direction) / static_cast<float>(kArrowDirections);
        const Vector2 centre{0.5f, 0.5f};
        Painter p;
        // Its farthest corner, the tip, is 0.40 from the centre, so no direction pushes it out of
        // the square.
        p.Paint(Rotated(Polygon({{0.50f, 0.20f}, {0.90f, 0.50f}, {0.50f, 0.80f}}), centre, degrees));
        p.Paint(Rotated(Box({0.34f, 0.5f}, {0.20f, 0.10f}, 0.04f), centre, degrees));
        sprite = p.Finish();
    }
    return sprite;
}
} // namespace hud_icons

engine::ui::SpriteRef GunSkinIcon(const std::string& _skinSprite)
{
    static std::map<std::string, engine::ui::SpriteRef> cache;
    // Keyed by the whole name: two skins with the same colour word get equal pictures but separate
    // textures.
    engine::ui::SpriteRef& sprite = cache[_skinSprite];
    if (sprite)
    {
        return sprite;
    }
    // The last colour word of the name wins ("gunmetal" over "gun", "stripe" over "racing").
    const NamedColor* found = nullptr;
    // Where the best word so far starts; it counts once found is set.
    std::size_t at = 0;
    for (const NamedColor& named : kSkinColors)
    {
        // The last place of the word in the name. In "guns/garden_green" the word "green" starts
        // at 12 and no other word matches. Of two words that start at the same place, the longer
        // one wins.
        const std::size_t pos = _skinSprite.rfind(named.word);
        if (pos != std::string::npos &&
            (!found || pos > at || (pos == at && named.word.size() > found->word.size())))
        {
            found = &named;
            at = pos;
        }
    }
    Color body;
    Color trim;
    if (found)
    {
        body = found->body;
        trim = found->trim;
    }
    else
    {
        // One of 1000 hues, so two unknown names can still meet. std::hash is fixed within one run
        // but differs between standard libraries, so the colour may differ between platforms.
        const float hue = static_cast<float>(std::hash<std::string>{}(_skinSprite) % 1000) / 1000.0f;
        body = HueColor(hue, 0.95f);
        // The opposite hue, darker, to set the trim off from the body.
        trim = HueColor(hue + 0.5f, 0.45f);
    }
    Painter painter;
    PaintGun(painter, body, trim);
    sprite = painter.Finish();
    return sprite;
}

} // namespace jetwash
