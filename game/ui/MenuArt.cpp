/*
 * Draws the menu's pictures in code and keeps the sprites that screens show. Shapes are signed
 * distance functions, which Painter turns into smooth-edged pixels; icons, backdrop, switches, app
 * icon and level placeholders are all layered this way. Level and mode pictures go through named
 * slots whose sprite is rewritten in place, so a screen that already holds one shows the new
 * picture. Placeholders are painted on the spot, or, once PaintPlaceholdersInBackground has run,
 * shown coarse first and replaced when a worker thread finishes the full one. The worker only
 * paints: uploads, slots and caches belong to the main thread.
 */
#include "game/ui/MenuArt.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Hash.h"
#include "engine/render/Texture.h"
#include "engine/time/FramePacing.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jetwash
{

using engine::Color;
using engine::ui::Sprite;
using engine::ui::SpriteRef;

namespace
{
// A point in the picture's units, where the height is 1, or in the gun's own frame while AppIcon
// draws the gun.
struct P
{
    float x, y;
};

float Length(float _x, float _y)
{
    return std::sqrt(_x * _x + _y * _y);
}

// Signed distances in the picture's own units (negative inside).
float Circle(P _p, P _c, float _r)
{
    return Length(_p.x - _c.x, _p.y - _c.y) - _r;
}

// _hx and _hy are half sizes that already include the rounding: the inner box shrinks by _round
// and the distance grows by it again. With half width 0.44 and round 0.11, a point 0.44 right of
// the centre has qx 0.11 and gives 0.11 - 0.11 = 0, exactly on the edge.
float Box(P _p, P _c, float _hx, float _hy, float _round = 0.0f)
{
    const float qx = std::fabs(_p.x - _c.x) - _hx + _round;
    const float qy = std::fabs(_p.y - _c.y) - _hy + _round;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - _round;
}

// Distance to the nearest point of the line from _a to _b, less the half width, which gives
// strokes round ends. The two points must differ, since their squared distance is the divisor.
float Segment(P _p, P _a, P _b, float _halfWidth)
{
    const float bx = _b.x - _a.x;
    const float by = _b.y - _a.y;
    // t is how far along the line the nearest point lies. Clamping it stops at the ends: a point
    // half a length beyond _b has t 1.5 and is measured from _b itself.
    const float t = std::clamp(((_p.x - _a.x) * bx + (_p.y - _a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(_p.x - _a.x - bx * t, _p.y - _a.y - by * t) - _halfWidth;
}

// A triangle with corners in counter-clockwise order: the largest of its three edge distances.
float Triangle(P _p, P _a, P _b, P _c)
{
    const auto edge = [&_p](P _u, P _v)
    {
        const float ex = _v.x - _u.x;
        const float ey = _v.y - _u.y;
        // Negative to the left of the direction from _u to _v. Going round counter-clockwise keeps
        // the inside on the left of all three edges; clockwise corners would turn the shape inside
        // out.
        return ((_p.x - _u.x) * ey - (_p.y - _u.y) * ex) / Length(ex, ey);
    };
    return std::max({edge(_a, _b), edge(_b, _c), edge(_c, _a)});
}

// _t runs from 0 for _a to 1 for _b and is not clamped here, so callers keep it in range. Alpha is
// blended along with the colours.
Color Mix(const Color& _a, const Color& _b, float _t)
{
    return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t,
            _a.a + (_b.a - _a.a) * _t};
}

// Paints shapes over each other into an RGBA texture; coordinates are in units of the
// texture's height (0 at the bottom, 1 at the top), x from 0 to width / height.
class Painter
{
public:
    Painter(int _width, int _height) : texture(std::make_shared<engine::Texture>(_width, _height))
    {
        // Clamping keeps filtering at the border from bringing in colour from the opposite edge.
        texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    }

    using Shape = std::function<float(P)>;

    void Fill(const Shape& _shape, const Color& _color)
    {
        // Capturing the colour by reference is fine because the other Fill has finished with it
        // before this one returns.
        Fill(_shape, [&_color](P) { return _color; });
    }

    // Evaluates the shape at every pixel of the texture, so the cost depends on the texture's size
    // and not on how large the shape is. Later fills lie over earlier ones.
    void Fill(const Shape& _shape, const std::function<Color(P)>& _color)
    {
        const float pixel = 1.0f / static_cast<float>(texture->height());
        for (int y = 0; y < texture->height(); ++y)
        {
            for (int x = 0; x < texture->width(); ++x)
            {
                // Samples the pixel's centre, hence the half. Both axes use the same step, so
                // circles stay round in wide pictures.
                const P p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
                // Turns distance into smooth edges one pixel wide: on the outline coverage is 0.5,
                // half a pixel inside it is 1, half a pixel outside it is 0. At height 100, a
                // distance of 0.0025 is a quarter pixel and gives 0.25. This relies on shapes
                // returning roughly true distances.
                const float coverage = std::clamp(0.5f - _shape(p) / pixel, 0.0f, 1.0f);
                if (coverage <= 0.0f)
                {
                    continue;
                }
                Color c = _color(p);
                c.a *= coverage;
                const Color under = texture->GetPixel(x, y);
                // Ordinary "over" blending with colours not multiplied by alpha. A
                // half-transparent white over a half-transparent black gives alpha 0.5 + 0.5 * 0.5
                // = 0.75 and a channel of 0.5 / 0.75, about 0.67.
                const float a = c.a + under.a * (1.0f - c.a);
                const auto channel = [&](float _top, float _bottom)
                {
                    // Dividing by the result's alpha undoes the weighting; the test avoids
                    // dividing by zero when both layers are fully transparent.
                    return a > 0.0f ? (_top * c.a + _bottom * under.a * (1.0f - c.a)) / a : 0.0f;
                };
                texture->SetPixel(x, y,
                                  {channel(c.r, under.r), channel(c.g, under.g), channel(c.b, under.b), a});
            }
        }
    }

    // Main thread only, because Show uploads. Code on the worker takes Painted instead.
    SpriteRef Finish() { return Show(texture); }
    // The painted texture, not uploaded yet (any thread).
    std::shared_ptr<engine::Texture> Painted() const { return texture; }
    // Main thread: uploads a painted texture and gives its sprite.
    static SpriteRef Show(const std::shared_ptr<engine::Texture>& _texture)
    {
        _texture->Apply();
        return Sprite::Create(_texture);
    }

    // The x coordinate of the right edge: 480 by 320 gives 1.5.
    float aspect() const
    {
        return static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    }

private:
    std::shared_ptr<engine::Texture> texture;
};

// A repeatable stream of numbers in 0..1 from a seed. Its own xorshift rather than
// engine::Random: the drawn placeholders follow from these numbers, and the menu screenshots
// compare them.
class Dice
{
public:
    // Xorshift can never leave a state of zero, so the lowest bit is forced on. Neighbouring seeds
    // such as 6 and 7 therefore give the same stream.
    explicit Dice(std::uint32_t _seed) : state(_seed | 1u) {}
    float Next()
    {
        // The shifts and their order define the stream. Changing them, or drawing one number more
        // or fewer in a painting function, alters every later random choice in that picture.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps 24 bits, as many as a float holds exactly, so both 0 and 1 can come out.
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }

private:
    std::uint32_t state;
};

// Hue 0..1 goes once round the colour circle and wraps above 1; it must not be negative. For
// (0.25, 0.5, 0.6), h is 1.5, c 0.3, x 0.15 and m 0.3, so the second sector gives (0.45, 0.6,
// 0.3).
Color Hsv(float _h, float _s, float _v)
{
    const float h = std::fmod(_h, 1.0f) * 6.0f;
    const float c = _v * _s;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = _v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h))
    {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

// SubjectOf casts a hash remainder to this type, so the values must stay consecutive from 0 and
// its divisor must match their number.
enum class Subject
{
    House,
    Pickup,
    Plane,
    Patio
};

bool Has(const std::string& _text, const char* _word)
{
    return _text.find(_word) != std::string::npos;
}

// Looks for words anywhere in the name, case-sensitively, and the first group that matches wins.
// "modes/house_garden_patio" is a patio because that group is tested before the house one, and
// "stairs" counts as a plane because it contains "air". Names without a known word get a fixed
// subject from their hash.
Subject SubjectOf(const std::string& _theme, std::uint32_t _hash)
{
    if (Has(_theme, "pickup") || Has(_theme, "car") || Has(_theme, "truck") || Has(_theme, "van"))
    {
        return Subject::Pickup;
    }
    if (Has(_theme, "duster") || Has(_theme, "plane") || Has(_theme, "air") || Has(_theme, "jet"))
    {
        return Subject::Plane;
    }
    if (Has(_theme, "patio") || Has(_theme, "garden") || Has(_theme, "deck"))
    {
        return Subject::Patio;
    }
    if (Has(_theme, "house") || Has(_theme, "drive") || Has(_theme, "wall") || Has(_theme, "roof"))
    {
        return Subject::House;
    }
    return static_cast<Subject>(_hash % 4);
}

// Draws the subject standing on _at, with _s as its scale. Parts are painted back to front, so the
// order of the fills decides what covers what.
void PaintSubject(Painter& _paint, Subject _subject, P _at, float _s, const Color& _body, Dice& _dice)
{
    const Color dark{0.12f, 0.13f, 0.16f, 1.0f};
    const Color glass{0.62f, 0.82f, 0.95f, 1.0f};
    const auto at = [&](float _x, float _y)
    {
        // Scales positions only; half sizes and radii have to be multiplied by _s separately. With
        // _at (0.8, 0.16) and _s 0.8, the door's centre (0.14, 0.12) lands at (0.912, 0.256).
        return P{_at.x + _x * _s, _at.y + _y * _s};
    };
    switch (_subject)
    {
    case Subject::House:
        _paint.Fill([&](P p) { return Box(p, at(0, 0.22f), 0.34f * _s, 0.22f * _s); }, _body);
        _paint.Fill([&](P p) { return Triangle(p, at(-0.42f, 0.42f), at(0.42f, 0.42f), at(0, 0.72f)); },
                    Color{0.55f, 0.22f, 0.18f, 1.0f});
        _paint.Fill([&](P p) { return Box(p, at(0.14f, 0.12f), 0.07f * _s, 0.12f * _s); },
                    Color{0.36f, 0.22f, 0.14f, 1.0f});
        _paint.Fill([&](P p) { return Box(p, at(-0.16f, 0.26f), 0.08f * _s, 0.07f * _s); }, glass);
        break;
    case Subject::Pickup:
        _paint.Fill([&](P p) { return Box(p, at(0, 0.16f), 0.46f * _s, 0.09f * _s, 0.03f * _s); }, _body);
        _paint.Fill([&](P p) { return Box(p, at(-0.12f, 0.31f), 0.17f * _s, 0.1f * _s, 0.04f * _s); }, _body);
        _paint.Fill([&](P p) { return Box(p, at(-0.1f, 0.32f), 0.11f * _s, 0.06f * _s, 0.02f * _s); }, glass);
        for (const float x : {-0.28f, 0.28f})
        {
            _paint.Fill([&](P p) { return Circle(p, at(x, 0.07f), 0.09f * _s); }, dark);
            _paint.Fill([&](P p) { return Circle(p, at(x, 0.07f), 0.04f * _s); },
                        Color{0.7f, 0.7f, 0.72f, 1});
        }
        break;
    case Subject::Plane:
        // A crop-dusting biplane from the side.
        _paint.Fill([&](P p) { return Box(p, at(0, 0.4f), 0.42f * _s, 0.07f * _s, 0.06f * _s); }, _body);
        _paint.Fill([&](P p) { return Triangle(p, at(-0.52f, 0.38f), at(-0.34f, 0.4f), at(-0.5f, 0.6f)); },
                    _body);
        for (const float y : {0.3f, 0.56f})
        {
            _paint.Fill([&](P p) { return Box(p, at(0.08f, y), 0.3f * _s, 0.025f * _s, 0.02f * _s); },
                        Mix(_body, dark, 0.3f));
        }
        for (const float x : {-0.12f, 0.28f})
        {
            _paint.Fill([&](P p) { return Segment(p, at(x, 0.3f), at(x, 0.56f), 0.01f * _s); }, dark);
        }
        _paint.Fill([&](P p) { return Circle(p, at(0.16f, 0.47f), 0.045f * _s); }, glass);
        _paint.Fill([&](P p) { return Segment(p, at(0.45f, 0.26f), at(0.45f, 0.54f), 0.012f * _s); }, dark);
        _paint.Fill([&](P p) { return Circle(p, at(0.0f, 0.2f), 0.05f * _s); }, dark);
        break;
    case Subject::Patio:
        // Four columns 0.24 apart with half width 0.11 leave joints of 0.02; two rows 0.1 apart
        // with half height 0.045 leave 0.01. Each slab takes one number from the dice for its
        // shade.
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 2; ++j)
            {
                const Color slab =
                    Mix(Color{0.72f, 0.7f, 0.66f, 1}, Color{0.5f, 0.56f, 0.42f, 1}, _dice.Next());
                _paint.Fill(
                    [&](P p)
                    {
                        return Box(
                            p,
                            at(-0.36f + 0.24f * static_cast<float>(i), 0.05f + 0.1f * static_cast<float>(j)),
                            0.11f * _s, 0.045f * _s);
                    },
                    slab);
            }
        }
        _paint.Fill([&](P p) { return Box(p, at(0.05f, 0.33f), 0.2f * _s, 0.015f * _s); }, _body);
        _paint.Fill([&](P p) { return Segment(p, at(0.05f, 0.2f), at(0.05f, 0.33f), 0.012f * _s); }, dark);
        _paint.Fill([&](P p) { return Triangle(p, at(-0.27f, 0.42f), at(0.37f, 0.42f), at(0.05f, 0.62f)); },
                    Mix(_body, Color{1, 1, 1, 1}, 0.3f));
        _paint.Fill([&](P p) { return Segment(p, at(0.05f, 0.33f), at(0.05f, 0.5f), 0.01f * _s); }, dark);
        break;
    }
    // Grime waiting for the washer.
    const Color grime{0.33f, 0.27f, 0.17f, 0.55f};
    // The spots are translucent, so they darken where they overlap: two layers of 0.55 cover about
    // 0.8. They are not clipped to the subject and may also fall beside it.
    for (int i = 0; i < 7; ++i)
    {
        const P c = at((_dice.Next() - 0.5f) * 0.7f, 0.08f + _dice.Next() * 0.35f);
        const float r = (0.03f + _dice.Next() * 0.05f) * _s;
        _paint.Fill([&](P p) { return Circle(p, c, r); }, grime);
    }
}

// Any thread: the placeholder at 1/_shrink of its full size in each direction (the same
// picture, coarser).
std::shared_ptr<engine::Texture> PaintLevelPicture(const std::string& _name, int _shrink)
{
    // Both pictures of a level show the same scene, the right one closer.
    std::string theme = _name;
    // Has to be read before the loop below removes the suffix.
    const bool closer = Has(theme, "_right");
    for (const char* suffix : {"_left", "_right"})
    {
        const size_t at = theme.rfind(suffix);
        // Strips the suffix only at the very end of the name, so "deck_left" and "deck_right" both
        // become "deck" while "deck_left_2" stays whole.
        if (at != std::string::npos && at + std::char_traits<char>::length(suffix) == theme.size())
        {
            theme.erase(at);
        }
    }
    const std::uint32_t hash = engine::Fnv1a32(theme);
    Dice dice(hash);
    // Shrinking by 8 gives 60 by 40 or 40 by 25, which divides evenly and keeps the proportions.
    // Another factor may round and shift the layout slightly.
    Painter paint((closer ? 480 : 320) / _shrink, (closer ? 320 : 200) / _shrink);
    const float w = paint.aspect();
    const float hue = dice.Next();
    const Color skyTop = Hsv(0.55f + (hue - 0.5f) * 0.12f, 0.65f, 0.85f);
    const Color skyLow = Hsv(0.08f + hue * 0.08f, 0.25f, 1.0f);
    // A constant negative distance covers the whole picture.
    paint.Fill([](P) { return -1.0f; },
               [&](P p) { return Mix(skyLow, skyTop, std::clamp(p.y, 0.0f, 1.0f)); });
    // The sun reuses the hue number to sit between 15% and 85% of the width, without drawing
    // another one.
    const P sun{w * (0.15f + 0.7f * hue), 0.8f};
    paint.Fill([&](P p) { return Circle(p, sun, 0.08f); }, Color{1.0f, 0.95f, 0.75f, 0.9f});
    const float phase = dice.Next() * 6.28f;
    const Color hills = Hsv(0.3f + hue * 0.1f, 0.45f, 0.55f);
    // Filled below a wave that runs between 0.32 and 0.44, so the ground, ending at 0.26, never
    // hides the hills completely.
    paint.Fill([&](P p) { return p.y - (0.38f + 0.06f * std::sin(p.x * 5.0f + phase)); },
               Mix(hills, skyLow, 0.35f));
    const Color ground = Hsv(0.25f + hue * 0.1f, 0.5f, 0.6f);
    // The blend factor stays near or below a half, since the ground stops at about 0.26.
    paint.Fill([&](P p) { return p.y - 0.26f; }, [&](P p) { return Mix(ground, hills, p.y * 2.0f); });
    const Subject subject = SubjectOf(theme, hash);
    const Color body = Hsv(dice.Next(), 0.55f, 0.85f);
    const float scale = closer ? 1.05f : 0.8f;
    PaintSubject(paint, subject, P{w * 0.5f, 0.16f}, scale, body, dice);
    return paint.Painted();
}

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Builds each icon from a few combined distances: min joins shapes, max keeps their overlap, max
// with a negated shape cuts it out, and fabs(distance) - w turns an outline into a band of half
// width w. Uploads its result, so it runs on the main thread.
SpriteRef DrawIcon(MenuIconKind _kind)
{
    Painter paint(128, 128);
    switch (_kind)
    {
    case MenuIconKind::Coin:
        paint.Fill([](P p) { return Circle(p, {0.5f, 0.5f}, 0.44f); }, Color{0.86f, 0.56f, 0.08f, 1});
        paint.Fill([](P p) { return Circle(p, {0.5f, 0.52f}, 0.36f); }, Color{1.0f, 0.82f, 0.2f, 1});
        paint.Fill(
            [](P p) {
                // A thin ring between radius 0.245 and 0.295.
                return std::fabs(Circle(p, {0.5f, 0.52f}, 0.27f)) - 0.025f;
            },
            Color{0.9f, 0.62f, 0.1f, 1});
        paint.Fill(
            [](P p) {
                return Box(p, {0.5f, 0.52f}, 0.05f, 0.15f, 0.03f);
            },
            Color{0.9f, 0.62f, 0.1f, 1});
        break;
    case MenuIconKind::Ticket:
        paint.Fill(
            [](P p)
            {
                const float body = Box(p, {0.5f, 0.5f}, 0.44f, 0.28f, 0.06f);
                const float notches =
                    std::min(Circle(p, {0.06f, 0.5f}, 0.09f), Circle(p, {0.94f, 0.5f}, 0.09f));
                // The notch circles are centred on the ticket's left and right edges, at 0.06 and
                // 0.94, so half of each bites into it.
                return std::max(body, -notches);
            },
            Color{0.95f, 0.3f, 0.55f, 1});
        paint.Fill(
            [](P p) {
                return Box(p, {0.5f, 0.5f}, 0.24f, 0.16f, 0.04f);
            },
            Color{1.0f, 0.62f, 0.78f, 1});
        paint.Fill([](P p) { return Circle(p, {0.5f, 0.5f}, 0.08f); }, Color{0.95f, 0.3f, 0.55f, 1});
        break;
    case MenuIconKind::Lock:
        paint.Fill(
            [](P p) {
                // The second term is negative only above 0.58, which leaves the upper half of the
                // ring as the shackle. The body painted next reaches up to 0.62 and hides the cut
                // ends.
                return std::max(std::fabs(Circle(p, {0.5f, 0.58f}, 0.2f)) - 0.06f, 0.58f - p.y);
            },
            kWhite);
        paint.Fill([](P p) { return Box(p, {0.5f, 0.38f}, 0.32f, 0.24f, 0.06f); }, kWhite);
        paint.Fill(
            [](P p) {
                // The keyhole is painted dark over the body rather than cut out of it.
                return std::min(Circle(p, {0.5f, 0.42f}, 0.06f), Box(p, {0.5f, 0.32f}, 0.03f, 0.08f));
            },
            Color{0.1f, 0.12f, 0.2f, 1});
        break;
    case MenuIconKind::Home:
        paint.Fill([](P p) { return Triangle(p, {0.06f, 0.52f}, {0.94f, 0.52f}, {0.5f, 0.92f}); }, kWhite);
        paint.Fill(
            [](P p) {
                // The doorway is a real hole. It starts at 0.07, just below the wall's lower edge
                // at 0.08, so no strip is left across the threshold.
                return std::max(Box(p, {0.5f, 0.32f}, 0.3f, 0.24f), -Box(p, {0.5f, 0.2f}, 0.08f, 0.13f));
            },
            kWhite);
        break;
    case MenuIconKind::Gun:
        paint.Fill([](P p) { return Box(p, {0.44f, 0.62f}, 0.3f, 0.09f, 0.05f); }, kWhite);
        paint.Fill([](P p) { return Box(p, {0.86f, 0.64f}, 0.1f, 0.035f, 0.02f); }, kWhite);
        paint.Fill([](P p) { return Segment(p, {0.3f, 0.56f}, {0.22f, 0.18f}, 0.08f); }, kWhite);
        paint.Fill([](P p) { return std::fabs(Circle(p, {0.42f, 0.44f}, 0.08f)) - 0.025f; }, kWhite);
        break;
    case MenuIconKind::Shop:
        paint.Fill(
            [](P p) {
                // As with the lock, only the ring's top is kept, and the bag, which reaches 0.64,
                // covers where it was cut at 0.6.
                return std::max(std::fabs(Circle(p, {0.5f, 0.62f}, 0.17f)) - 0.04f, 0.6f - p.y);
            },
            kWhite);
        paint.Fill([](P p) { return Box(p, {0.5f, 0.36f}, 0.36f, 0.28f, 0.07f); }, kWhite);
        break;
    case MenuIconKind::Gear:
        paint.Fill(
            [](P p)
            {
                const float dx = p.x - 0.5f;
                const float dy = p.y - 0.5f;
                const float angle = std::atan2(dy, dx);
                // The cosine of eight times the angle gives eight teeth. Multiplying by 3 and
                // clamping flattens tops and gaps, so the radius moves between 0.27 and 0.41 with
                // steep flanks.
                const float teeth = 0.34f + 0.07f * std::clamp(std::cos(angle * 8.0f) * 3.0f, -1.0f, 1.0f);
                const float ring = Length(dx, dy) - teeth;
                return std::max(ring, -Circle(p, {0.5f, 0.5f}, 0.13f));
            },
            kWhite);
        break;
    case MenuIconKind::Music:
        paint.Fill(
            [](P p) {
                return std::min(Circle(p, {0.3f, 0.24f}, 0.12f), Circle(p, {0.72f, 0.32f}, 0.12f));
            },
            kWhite);
        paint.Fill(
            [](P p) {
                // The stems begin at the height of their note heads' centres, 0.24 and 0.32, so
                // stem and head join without a gap.
                return std::min(Box(p, {0.39f, 0.54f}, 0.035f, 0.3f), Box(p, {0.81f, 0.6f}, 0.035f, 0.28f));
            },
            kWhite);
        paint.Fill([](P p) { return Segment(p, {0.39f, 0.82f}, {0.81f, 0.88f}, 0.06f); }, kWhite);
        break;
    case MenuIconKind::Sound:
        paint.Fill([](P p) { return Box(p, {0.24f, 0.5f}, 0.1f, 0.14f, 0.02f); }, kWhite);
        paint.Fill([](P p) { return Triangle(p, {0.2f, 0.5f}, {0.56f, 0.16f}, {0.56f, 0.84f}); }, kWhite);
        for (const float r : {0.2f, 0.34f})
        {
            paint.Fill(
                [r](P p) {
                    // Keeps the part of each ring right of x 0.66, which leaves two arcs in front
                    // of the speaker.
                    return std::max(std::fabs(Circle(p, {0.5f, 0.5f}, r)) - 0.035f, 0.66f - p.x);
                },
                kWhite);
        }
        break;
    case MenuIconKind::Power:
        paint.Fill(
            [](P p) {
                // The box cuts the opening at the top of the ring, where the upright stroke then
                // goes.
                return std::max(std::fabs(Circle(p, {0.5f, 0.46f}, 0.3f)) - 0.06f,
                                -Box(p, {0.5f, 0.85f}, 0.14f, 0.3f));
            },
            kWhite);
        paint.Fill([](P p) { return Segment(p, {0.5f, 0.5f}, {0.5f, 0.88f}, 0.06f); }, kWhite);
        break;
    case MenuIconKind::Play:
        paint.Fill(
            [](P p) {
                // Subtracting 0.02 moves all three sides outward by that much; the corners stay
                // sharp.
                return Triangle(p, {0.26f, 0.14f}, {0.88f, 0.5f}, {0.26f, 0.86f}) - 0.02f;
            },
            kWhite);
        break;
    case MenuIconKind::Close:
        paint.Fill(
            [](P p)
            {
                return std::min(Segment(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.07f),
                                Segment(p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.07f));
            },
            kWhite);
        break;
    case MenuIconKind::Back:
        paint.Fill(
            [](P p)
            {
                // The three strokes meet at the arrow's tip, (0.26, 0.5).
                return std::min({Segment(p, {0.26f, 0.5f}, {0.78f, 0.5f}, 0.07f),
                                 Segment(p, {0.26f, 0.5f}, {0.5f, 0.26f}, 0.07f),
                                 Segment(p, {0.26f, 0.5f}, {0.5f, 0.74f}, 0.07f)});
            },
            kWhite);
        break;
    case MenuIconKind::Gift:
        paint.Fill(
            [](P p) {
                return Box(p, {0.5f, 0.36f}, 0.34f, 0.26f, 0.04f);
            },
            Color{0.25f, 0.55f, 1.0f, 1});
        paint.Fill(
            [](P p) {
                return Box(p, {0.5f, 0.66f}, 0.4f, 0.08f, 0.03f);
            },
            Color{0.36f, 0.66f, 1.0f, 1});
        paint.Fill(
            [](P p) {
                return std::min(Circle(p, {0.38f, 0.82f}, 0.09f), Circle(p, {0.62f, 0.82f}, 0.09f));
            },
            Color{1.0f, 0.8f, 0.22f, 1});
        paint.Fill(
            [](P p) {
                return std::min(Box(p, {0.5f, 0.45f}, 0.05f, 0.35f), Box(p, {0.5f, 0.66f}, 0.42f, 0.025f));
            },
            Color{1.0f, 0.8f, 0.22f, 1});
        break;
    case MenuIconKind::Tick:
        paint.Fill([](P p) { return Circle(p, {0.5f, 0.5f}, 0.44f); }, Color{0.16f, 0.62f, 0.30f, 1});
        paint.Fill([](P p) { return Circle(p, {0.5f, 0.5f}, 0.40f); }, Color{0.25f, 0.78f, 0.42f, 1});
        paint.Fill(
            [](P p)
            {
                return std::min(Segment(p, {0.28f, 0.52f}, {0.44f, 0.34f}, 0.065f),
                                Segment(p, {0.44f, 0.34f}, {0.74f, 0.68f}, 0.065f));
            },
            kWhite);
        break;
    }
    return paint.Finish();
}
} // namespace

namespace
{
// The sprite each name stands for. Its fields are rewritten in place when a real picture comes
// or goes, which is why the map holds them as non-const.
std::map<std::string, std::shared_ptr<Sprite>>& PictureSlots()
{
    // Touched without a lock, so main thread only. Entries are never removed here, and each name
    // keeps one Sprite object from its first entry on.
    static std::map<std::string, std::shared_ptr<Sprite>> slots;
    return slots;
}

std::map<std::string, SpriteRef>& PlaceholderCache()
{
    // Holds the drawn picture of each name even while its slot shows a real one, so taking the
    // real picture away needs no repainting.
    static std::map<std::string, SpriteRef> cache;
    return cache;
}

// Paints placeholders on a thread of its own, in the order they were asked for.
class BackgroundPainting
{
public:
    BackgroundPainting() : worker([this] { Run(); }) {}
    // Waits for the picture being painted to finish; names still waiting are dropped, because Run
    // tests stop before it takes another.
    ~BackgroundPainting()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // Notified after the lock is released, so the worker doesn't wake only to wait for the
        // mutex.
        wake.notify_one();
        worker.join();
    }

    // Adds the name without looking for duplicates. Placeholder asks only when its cache has no
    // entry yet, so a name is queued once.
    void Ask(const std::string& _name)
    {
        {
            std::lock_guard lock(mutex);
            waiting.push_back(_name);
        }
        ++asked;
        wake.notify_one();
    }
    // The pictures painted since the last call; pending() tells whether more are coming.
    std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> TakePainted()
    {
        std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> taken;
        {
            std::lock_guard lock(mutex);
            // Swapping with an empty list keeps the lock short however many pictures are ready.
            taken.swap(painted);
        }
        // Counted when pictures are taken, not when they are painted, so pending stays true while
        // a finished one waits for collection. After three requests and two pictures taken it is
        // still true.
        delivered += static_cast<int>(taken.size());
        return taken;
    }
    bool pending() const { return delivered < asked; }

private:
    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;)
        {
            // The condition is tested before sleeping and after each wake-up, so a name queued
            // before the worker got here is not missed and a spurious wake-up does nothing.
            wake.wait(lock, [this] { return stop || !waiting.empty(); });
            if (stop)
            {
                return;
            }
            const std::string name = std::move(waiting.front());
            waiting.pop_front();
            // Painting runs unlocked; otherwise Ask and TakePainted would hold up the main thread
            // for a whole picture. The name was moved out of the queue beforehand, so nothing
            // guarded is used meanwhile.
            lock.unlock();
            std::shared_ptr<engine::Texture> texture = PaintLevelPicture(name, 1);
            lock.lock();
            painted.emplace_back(name, std::move(texture));
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> waiting;                                               // guarded
    std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> painted; // guarded
    bool stop = false;                                                             // guarded
    int asked = 0;                                                                 // main thread
    int delivered = 0;                                                             // main thread
    // Declared last on purpose: members are built in order, and Run uses the mutex, the queue and
    // the stop flag as soon as the thread starts.
    std::thread worker;
};

// Null until PaintPlaceholdersInBackground is called, which tells Placeholder to paint at full
// size at once. As a static, the painter is destroyed at program exit, where its destructor joins
// the worker.
std::unique_ptr<BackgroundPainting>& Background()
{
    static std::unique_ptr<BackgroundPainting> painting;
    return painting;
}

// In the background a placeholder starts as a quick coarse copy of itself (an eighth of its
// size each way) until its full picture is painted.
constexpr int kStandInShrink = 8;

// The returned reference stays valid as the cache grows, since a map doesn't move its entries, but
// the sprite behind it is replaced when the full picture arrives.
const SpriteRef& Placeholder(const std::string& _spriteName)
{
    SpriteRef& sprite = PlaceholderCache()[_spriteName];
    if (!sprite)
    {
        const std::unique_ptr<BackgroundPainting>& background = Background();
        sprite = Painter::Show(PaintLevelPicture(_spriteName, background ? kStandInShrink : 1));
        if (background)
        {
            background->Ask(_spriteName);
        }
    }
    return sprite;
}

// Puts painted placeholders in place of their stand-ins, on the names that still show them.
void DeliverPaintedPlaceholders(BackgroundPainting& _painting)
{
    for (auto& [name, texture] : _painting.TakePainted())
    {
        SpriteRef& cached = PlaceholderCache()[name];
        const std::shared_ptr<engine::Texture> standIn = cached ? cached->texture : nullptr;
        cached = Painter::Show(texture);
        const auto slot = PictureSlots().find(name);
        // A slot that has been given a real picture has another texture and is left alone. The
        // cache keeps the full placeholder for when that picture is taken away.
        if (slot != PictureSlots().end() && slot->second->texture == standIn)
        {
            *slot->second = *cached;
        }
    }
}

// Kept across loads: hands the painted placeholders over once a frame, and has a resting frame
// loop look again soon while some are still being painted.
class PlaceholderDelivery : public engine::Behaviour
{
public:
    void Update() override
    {
        if (BackgroundPainting* painting = Background().get())
        {
            DeliverPaintedPlaceholders(*painting);
            // Once all requested pictures have been collected, no more wake-ups are asked for and
            // the frame loop can rest.
            if (painting->pending())
            {
                engine::FramePacing::WakeIn(kPollSeconds);
            }
        }
    }

private:
    static constexpr double kPollSeconds = 0.05;
};

// Names that pick each mode's drawn subject; in ModeType order.
std::string ModePictureName(int _mode)
{
    // SubjectOf reads these names, so their words decide what is drawn: "driveway" contains
    // "drive" and gives the house. "modes/challenge_race" holds none of the words and gets its
    // subject from the hash.
    static const char* const names[] = {"modes/story_driveway", "modes/challenge_race",
                                        "modes/vehicle_pickup", "modes/house_garden_patio",
                                        "modes/air_plane"};
    // A mode outside the table still gets a stable name of its own: 5 gives "modes/mode5".
    return _mode >= 0 && _mode < static_cast<int>(std::size(names)) ? names[_mode]
                                                                    : "modes/mode" + std::to_string(_mode);
}
} // namespace

void PaintPlaceholdersInBackground(engine::Scene& _persistent)
{
    // Later calls do nothing, so there is one worker and one delivery object. The scene passed in
    // has to outlive level loads, or finished pictures would no longer be handed over.
    if (!Background())
    {
        Background() = std::make_unique<BackgroundPainting>();
        _persistent.CreateObject("PlaceholderDelivery").AddComponent<PlaceholderDelivery>();
    }
}

// Shows a real picture under a name, or its placeholder again when _sprite is null. An existing
// slot is overwritten rather than replaced, so sprites already given out change with it.
void SetLevelPicture(const std::string& _spriteName, SpriteRef _sprite)
{
    auto& slots = PictureSlots();
    const auto slot = slots.find(_spriteName);
    if (slot == slots.end())
    {
        // Without a slot nobody has been given this picture yet, so a null sprite needs no work:
        // LevelPicture fetches the placeholder when it is first asked.
        if (_sprite)
        {
            // Stores a copy, so later writes to the slot leave the caller's sprite unchanged.
            slots.emplace(_spriteName, std::make_shared<Sprite>(*_sprite));
        }
        return;
    }
    *slot->second = _sprite ? *_sprite : *Placeholder(_spriteName);
}

// Gives the same Sprite object for a name each time, so whoever keeps it sees later changes
// without asking again.
SpriteRef LevelPicture(const std::string& _spriteName)
{
    std::shared_ptr<Sprite>& slot = PictureSlots()[_spriteName];
    if (!slot)
    {
        // A copy of the cached placeholder; sharing it would let a real picture written into the
        // slot overwrite the cache.
        slot = std::make_shared<Sprite>(*Placeholder(_spriteName));
    }
    return slot;
}

SpriteRef ModePicture(int _mode)
{
    return LevelPicture(ModePictureName(_mode));
}

void SetModePicture(int _mode, SpriteRef _sprite)
{
    SetLevelPicture(ModePictureName(_mode), std::move(_sprite));
}

SpriteRef MenuBackdrop()
{
    static SpriteRef sprite;
    if (!sprite)
    {
        Painter paint(480, 270);
        const Color top{0.05f, 0.16f, 0.33f, 1.0f};
        const Color bottom{0.02f, 0.06f, 0.13f, 1.0f};
        paint.Fill([](P) { return -1.0f; }, [&](P p) { return Mix(bottom, top, p.y); });
        // A fixed seed, so the bubbles are the same in every run.
        Dice dice(7u);
        for (int i = 0; i < 26; ++i)
        {
            // Braces evaluate left to right, so x takes its number before y and the layout stays
            // repeatable.
            const P c{dice.Next() * paint.aspect(), dice.Next()};
            const float r = 0.01f + dice.Next() * 0.05f;
            // The fill's alpha runs from 0.04 to 0.12 and the outline gets twice that, so the rim
            // stands out. Its band of 0.006 is about 1.6 pixels at this height.
            const float a = 0.04f + dice.Next() * 0.08f;
            paint.Fill([&](P p) { return std::fabs(Circle(p, c, r)) - 0.003f; },
                       Color{0.6f, 0.85f, 1.0f, a * 2.0f});
            paint.Fill([&](P p) { return Circle(p, c, r); }, Color{0.5f, 0.8f, 1.0f, a});
        }
        sprite = paint.Finish();
    }
    return sprite;
}

SpriteRef SwitchSprite(bool _on)
{
    static SpriteRef sprites[2];
    // On and off are painted separately, each on first use, and then kept.
    SpriteRef& sprite = sprites[_on ? 1 : 0];
    if (!sprite)
    {
        Painter paint(200, 100);
        const Color track = _on ? Color{0.2f, 0.78f, 0.42f, 1.0f} : Color{0.36f, 0.4f, 0.48f, 1.0f};
        paint.Fill([](P p) { return Box(p, {1.0f, 0.5f}, 0.96f, 0.44f, 0.44f); }, track);
        // The texture is twice as wide as high, so x runs to 2. The track spans 0.04 to 1.96 with
        // end caps of radius 0.44, whose centres are 0.48 and 1.52; the knob sits on one of them.
        const P knob{_on ? 1.52f : 0.48f, 0.5f};
        // The shadow is slightly larger and lower than the knob and must be painted before it.
        paint.Fill([&](P p) { return Circle(p, {knob.x, knob.y - 0.03f}, 0.37f); }, Color{0, 0, 0, 0.25f});
        paint.Fill([&](P p) { return Circle(p, knob, 0.36f); }, kWhite);
        sprite = paint.Finish();
    }
    return sprite;
}

SpriteRef MenuIcon(MenuIconKind _kind)
{
    static std::map<MenuIconKind, SpriteRef> cache;
    SpriteRef& sprite = cache[_kind];
    if (!sprite)
    {
        sprite = DrawIcon(_kind);
    }
    return sprite;
}

namespace
{
// A frame turned by _degrees about _origin and grown by _scale: its x runs along the gun's
// barrel. A distance measured in it times the scale is the picture's.
struct Turned
{
    P origin;
    // c and s are the angle's cosine and sine, worked out once because ToLocal runs for every
    // pixel. The scale must not be zero, as ToLocal divides by it.
    float scale, c, s;
    Turned(P _origin, float _degrees, float _scale)
        : origin(_origin), scale(_scale), c(std::cos(_degrees * 3.14159265f / 180.0f)),
          s(std::sin(_degrees * 3.14159265f / 180.0f))
    {
    }
    P ToWorld(float _x, float _y) const
    {
        return {origin.x + (_x * c - _y * s) * scale, origin.y + (_x * s + _y * c) * scale};
    }
    P ToLocal(P _p) const
    {
        const float dx = (_p.x - origin.x) / scale;
        const float dy = (_p.y - origin.y) / scale;
        // The exact inverse of ToWorld: undo the shift and the scale, then turn by the opposite
        // angle.
        return {dx * c + dy * s, -dx * s + dy * c};
    }
};
} // namespace

// Paints a new icon on every call and keeps none, unlike the menu's other sprites. The shapes are
// given in fractions of the height, so one description serves all sizes, with a simpler and larger
// drawing below 48 pixels.
SpriteRef AppIcon(int _size)
{
    // A zero or negative size becomes 1, which also keeps the division for pixel valid.
    const int size = std::clamp(_size, 1, engine::Texture::kMaxSize);
    const float pixel = 1.0f / static_cast<float>(size);
    const bool detailed = size >= 48;
    // Strokes never thinner than about a pixel, so the small sizes keep the lance.
    const auto stroke = [pixel](float _halfWidth)
    {
        // At size 16 a pixel is 0.0625, so a half width of 0.022 is raised to about 0.034, a
        // stroke some 1.1 pixels wide. At 256 the wanted width is kept.
        return std::max(_halfWidth, 0.55f * pixel);
    };
    Painter paint(size, size);

    // 1. The tile: deep water blue, lighter towards the top.
    const auto tile = [](P p)
    {
        return Box(p, {0.5f, 0.5f}, 0.44f, 0.44f, 0.11f);
    };
    const auto onTile = [&tile](const Painter::Shape& _shape)
    {
        // The shape is captured by value because callers pass temporaries. The tile is captured by
        // reference, so these functions must not outlive this call.
        return [&tile, _shape](P p)
        {
            return std::max(_shape(p), tile(p));
        };
    };
    const Color deep{0.03f, 0.2f, 0.5f, 1.0f};
    const Color light{0.2f, 0.6f, 0.95f, 1.0f};
    // Maps the tile's own height, 0.06 to 0.94, onto 0..1, so the gradient uses both end colours
    // fully.
    paint.Fill(tile, [&](P p) { return Mix(deep, light, std::clamp((p.y - 0.06f) / 0.88f, 0.0f, 1.0f)); });

    // 2. The gun's frame and the fan of water from its nozzle; small sizes show a bigger gun
    // with less around it.
    const Turned gun = detailed ? Turned({0.24f, 0.32f}, 35.0f, 1.0f) : Turned({0.2f, 0.31f}, 35.0f, 1.45f);
    const auto local = [&gun](auto _shape)
    {
        return [&gun, _shape](P p)
        {
            // Distances measured in the gun's frame are multiplied by its scale to become picture
            // distances; otherwise the edges of the enlarged gun would get the wrong softness.
            return _shape(gun.ToLocal(p)) * gun.scale;
        };
    };
    const float nozzleEnd = detailed ? 0.42f : 0.3f;
    // In the detailed icon, 0.42 along a barrel raised 35 degrees puts the nozzle at about (0.58,
    // 0.56).
    const P nozzle = gun.ToWorld(nozzleEnd, 0.0f);
    const float reach = 0.64f;
    const float spread = 0.42f; // tan of the fan's half-angle
    const auto fan = [&](P p)
    {
        const P q = gun.ToLocal(p);
        // Starts the fan 0.01 behind the nozzle's end, so no gap opens between metal and water.
        const float along = q.x - nozzleEnd + 0.01f;
        // The height above the slanted edge, divided by the root, becomes the perpendicular
        // distance. At 0.5 along, the fan is 0.21 wide on either side.
        const float edges = (std::fabs(q.y) - along * spread) / std::sqrt(1.0f + spread * spread);
        // A point is in the water when it lies between the edges, within reach of the nozzle and
        // in front of it. The circle is already in picture units, so only the other two terms are
        // scaled.
        return std::max({edges * gun.scale, Circle(p, nozzle, reach), -along * gun.scale});
    };

    // 3. Mud over the far corner, with the fan's path washed out of it.
    const float mudLine = detailed ? 1.24f : 1.3f;
    const auto mud = [mudLine](P p)
    {
        // Negative beyond the diagonal x + y = mudLine, that is, in the upper right. The sines
        // roughen the border, and 0.7, near 1 / sqrt(2), turns the sum into a distance.
        return (mudLine - p.x - p.y + 0.025f * std::sin(p.x * 31.0f) + 0.02f * std::sin(p.y * 23.0f)) * 0.7f;
    };
    // The cut is 0.02 narrower than the fan, so mud still reaches under the water's edge and no
    // blue line shows between them.
    paint.Fill(onTile([&](P p) { return std::max(mud(p), -fan(p) - 0.02f); }),
               Color{0.45f, 0.33f, 0.17f, 1.0f});
    if (detailed)
    {
        struct Clod
        {
            P centre;
            float radius;
        };
        for (const Clod clod :
             {Clod{{0.62f, 0.8f}, 0.03f}, Clod{{0.88f, 0.47f}, 0.025f}, Clod{{0.72f, 0.86f}, 0.02f}})
        {
            paint.Fill(onTile([clod](P p) { return Circle(p, clod.centre, clod.radius); }),
                       Color{0.35f, 0.25f, 0.12f, 1.0f});
        }
    }

    // 4. The water, brightest at the nozzle, and the drops it throws off.
    paint.Fill(onTile(fan),
               [&](P p)
               {
                   // Opacity falls from 0.95 at the nozzle to 0.55 at full reach, letting the tile
                   // show through far out.
                   const float t = std::clamp(Length(p.x - nozzle.x, p.y - nozzle.y) / reach, 0.0f, 1.0f);
                   return Color{0.9f, 0.98f, 1.0f, 0.95f - 0.4f * t};
               });
    if (detailed)
    {
        struct Drop
        {
            float along, across, radius; // in the gun's frame
        };
        for (const Drop drop :
             {Drop{0.62f, 0.13f, 0.018f}, Drop{0.68f, -0.15f, 0.016f}, Drop{0.8f, 0.23f, 0.02f},
              Drop{0.86f, -0.25f, 0.018f}, Drop{0.95f, 0.05f, 0.016f}})
        {
            // Drops are placed along and across the barrel, so they follow the gun if its angle
            // changes.
            const P centre = gun.ToWorld(drop.along, drop.across);
            const float radius = drop.radius;
            paint.Fill(onTile([centre, radius](P p) { return Circle(p, centre, radius); }),
                       Color{1.0f, 1.0f, 1.0f, 0.95f});
        }
    }

    // 5. The gun: a steel lance, a black nozzle, a yellow body and grip, a dark trigger.
    const auto fillGunPart = [&](const Painter::Shape& _shape, const Color& _color)
    {
        paint.Fill(onTile(local(_shape)), _color);
    };
    const Color dark{0.12f, 0.14f, 0.18f, 1.0f};
    const Color amber{0.9f, 0.52f, 0.04f, 1.0f};
    // fillGunPart multiplies distances by the scale again, so dividing here keeps the stroke's
    // minimum width in real pixels.
    const float lance = stroke(0.022f) / gun.scale;
    const float trigger = stroke(0.02f) / gun.scale;
    const auto body = [](P q)
    {
        return Box(q, {0.0f, 0.0f}, 0.13f, 0.062f, 0.05f);
    };
    // Parts are painted from the lance to the body. The inner ends of lance, trigger and grip lie
    // inside the body's outline, so painting it after them hides the joints.
    fillGunPart(
        [&](P q) {
            return Segment(q, {0.1f, 0.0f}, {nozzleEnd - 0.04f, 0.0f}, lance);
        },
        Color{0.85f, 0.88f, 0.92f, 1.0f});
    fillGunPart([&](P q) { return Box(q, {nozzleEnd - 0.03f, 0.0f}, 0.03f, 0.038f, 0.01f); }, dark);
    fillGunPart([&](P q) { return Segment(q, {0.02f, -0.04f}, {0.0f, -0.14f}, trigger); }, dark);
    fillGunPart([](P q) { return Segment(q, {-0.06f, -0.02f}, {-0.1f, -0.13f}, 0.052f); }, amber);
    fillGunPart(body, Color{1.0f, 0.78f, 0.1f, 1.0f});
    if (detailed)
    {
        // Shade along the body's underside, so it reads as round.
        fillGunPart([&](P q) { return std::max(body(q), q.y + 0.025f); },
                    Color{amber.r, amber.g, amber.b, 0.7f});
    }
    return paint.Finish();
}

} // namespace jetwash
