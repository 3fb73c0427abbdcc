/*
 * Draws the inventory's icons pixel by pixel from signed distance functions and keeps them for the
 * life of the program. Each sprite function goes through Cached, which looks its key up in one
 * shared map and runs the drawing lambda only on a miss. The lambda lists shapes from back to
 * front, and Paint turns the list into a texture whose y grows upwards. A gun icon takes its
 * colour from the end of the name through SkinColor and its proportions from a hash of the family
 * part, so the skins of one gun differ only in colour.
 */
#include "game/ui/inventory/GunSprites.h"

#include "engine/core/Hash.h"
#include "game/ui/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace jetwash
{

using engine::Color;
using engine::Vector2;

namespace
{

struct NamedColor
{
    const char* word;
    Color color;
};

// The words the catalogue's skin names end in.
constexpr NamedColor kSkinWords[] = {
    {"green", {0.30f, 0.72f, 0.32f, 1}},    {"sunflower", {0.98f, 0.80f, 0.18f, 1}},
    {"tomato", {0.90f, 0.28f, 0.20f, 1}},   {"orange", {0.98f, 0.55f, 0.15f, 1}},
    {"sky", {0.45f, 0.75f, 0.98f, 1}},      {"camo", {0.42f, 0.48f, 0.28f, 1}},
    {"red", {0.80f, 0.20f, 0.18f, 1}},      {"slate", {0.42f, 0.48f, 0.56f, 1}},
    {"graffiti", {0.85f, 0.30f, 0.75f, 1}}, {"blue", {0.20f, 0.45f, 0.92f, 1}},
    {"white", {0.92f, 0.93f, 0.95f, 1}},    {"stripe", {0.88f, 0.16f, 0.22f, 1}},
    {"midnight", {0.16f, 0.18f, 0.38f, 1}}, {"black", {0.16f, 0.16f, 0.18f, 1}},
    {"bone", {0.90f, 0.86f, 0.74f, 1}},     {"toxic", {0.60f, 0.95f, 0.20f, 1}},
    {"teak", {0.62f, 0.40f, 0.22f, 1}},     {"navy", {0.14f, 0.22f, 0.45f, 1}},
    {"lifebuoy", {0.98f, 0.40f, 0.25f, 1}}, {"copper", {0.78f, 0.46f, 0.25f, 1}},
    {"steel", {0.66f, 0.70f, 0.74f, 1}},    {"hazard", {0.98f, 0.78f, 0.10f, 1}},
    {"gunmetal", {0.30f, 0.33f, 0.36f, 1}}, {"arctic", {0.78f, 0.92f, 0.98f, 1}},
    {"lava", {0.95f, 0.35f, 0.08f, 1}},     {"gold", palette::kGold},
    {"platinum", {0.84f, 0.85f, 0.88f, 1}}, {"rainbow", {0.62f, 0.35f, 0.92f, 1}},
};

std::string LastWord(const std::string& _name)
{
    // Cuts at whichever separator comes last, so "guns/gold" gives "gold". A name ending in a
    // separator gives an empty word, which matches no entry of kSkinWords.
    const size_t cut = _name.find_last_of("/_");
    return cut == std::string::npos ? _name : _name.substr(cut + 1);
}

// "guns/garden_green" -> "garden".
std::string Family(const std::string& _name)
{
    const size_t slash = _name.find_last_of('/');
    const std::string base = slash == std::string::npos ? _name : _name.substr(slash + 1);
    // Without an underscore find returns npos, and substr then keeps the whole base name.
    return base.substr(0, base.find('_'));
}

// Clamped because factors above 1 are in use: 1.15 for the gun's tank, and almost 1.12 at the top
// of Paint's shading.
Color Scaled(const Color& _c, float _k)
{
    return {std::clamp(_c.r * _k, 0.0f, 1.0f), std::clamp(_c.g * _k, 0.0f, 1.0f),
            std::clamp(_c.b * _k, 0.0f, 1.0f), _c.a};
}

// Blends alpha too and does not clamp _t, so callers must keep it between 0 and 1.
Color Mix(const Color& _a, const Color& _b, float _t)
{
    return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t,
            _a.a + (_b.a - _a.a) * _t};
}

// Signed distances in pixels (negative inside).
float RoundedBox(Vector2 _p, Vector2 _centre, Vector2 _half, float _radius)
{
    // _half includes the rounding: the box shrinks by the radius here and grows back in the final
    // subtraction. At the centre of a box of half size 10 by 4 with radius 2, q is (-8, -2) and
    // the result is 0 - 2 - 2 = -4, the distance to the nearest side.
    const Vector2 q = glm::abs(_p - _centre) - _half + Vector2(_radius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - _radius;
}

float Circle(Vector2 _p, Vector2 _centre, float _radius)
{
    return glm::length(_p - _centre) - _radius;
}

struct Shape
{
    // Should stay close to a true pixel distance, since Paint takes the soft edge, the dark rim
    // and the outline width from it.
    std::function<float(Vector2)> distance;
    Color color;
};

// Paints the shapes in order (later on top) with a dark outline around their union, and
// shades each from light at its top to darker at its bottom.
std::shared_ptr<engine::Texture> Paint(int _width, int _height, const std::vector<Shape>& _shapes,
                                       float _outline = 2.0f)
{
    auto texture = std::make_shared<engine::Texture>(_width, _height);
    const Color edge{0.05f, 0.07f, 0.12f, 1.0f};
    for (int y = 0; y < _height; ++y)
    {
        for (int x = 0; x < _width; ++x)
        {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float unionDistance = 1e9f;
            Color fill{0, 0, 0, 0};
            float fillCover = 0.0f;
            for (const Shape& shape : _shapes)
            {
                const float d = shape.distance(p);
                unionDistance = std::min(unionDistance, d);
                // One pixel of soft edge: d = -0.5 covers the pixel fully, d = 0 by half, d = 0.5
                // not at all.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0.0f)
                {
                    // Follows the row in the whole picture, not in the shape: 0.78 at the bottom,
                    // 0.95 halfway up.
                    const float shade = 0.78f + 0.34f * static_cast<float>(y) / static_cast<float>(_height);
                    Color c = Scaled(shape.color, shade);
                    // Darkens a rim inside the border: down to 1 pixel deep the colour goes 55%
                    // towards the edge colour, at 2 pixels half as far, and from 3 pixels on not
                    // at all.
                    c = Mix(c, edge, std::clamp(1.0f - (-d - 1.0f) / 2.0f, 0.0f, 1.0f) * 0.55f);
                    fill = Mix(fill, c, cover);
                    fillCover = std::max(fillCover, cover);
                }
            }
            // With the default width of 2 the outline is solid up to 1.5 pixels outside the union
            // and gone at 2.5.
            const float outlineCover = std::clamp(_outline + 0.5f - unionDistance, 0.0f, 1.0f);
            Color out = Mix(edge, fill, fillCover);
            // Mix has blended alpha along with the colour, so it is set anew from the two covers.
            out.a = std::max(outlineCover, fillCover);
            texture->SetPixel(x, y, out);
        }
    }
    texture->Apply();
    return texture;
}

// One map serves all the pictures, so keys must differ between callers. Entries are never removed.
engine::ui::SpriteRef Cached(const std::string& _key, const std::function<engine::ui::SpriteRef()>& _make)
{
    static std::map<std::string, engine::ui::SpriteRef> cache;
    auto found = cache.find(_key);
    if (found != cache.end())
    {
        return found->second;
    }
    return cache[_key] = _make();
}

engine::ui::SpriteRef MakeGunIcon(const std::string& _name)
{
    const Color skin = SkinColor(_name);
    // The hash picks one of 30 outlines. A hash of 23 gives 23 % 5 = 3, so a barrel of 44 + 27 =
    // 71; 23 / 5 = 4 and 4 % 3 = 1, so a body half height of 14; and 23 / 15 = 1, which is odd, so
    // a tank.
    const std::uint32_t family = engine::Fnv1a32(Family(_name));
    const float barrel = 44.0f + static_cast<float>(family % 5) * 9.0f; // length, pixels
    const float bodyHalf = 11.0f + static_cast<float>((family / 5) % 3) * 3.0f;
    const bool tank = (family / 15) % 2 == 1;
    const Color steel{0.62f, 0.66f, 0.72f, 1.0f};
    const Color dark{0.18f, 0.20f, 0.24f, 1.0f};
    const Color grip = Scaled(skin, 0.72f);
    const float bodyY = 58.0f;
    std::vector<Shape> shapes;
    shapes.push_back(
        {[=](Vector2 p) {
             return RoundedBox(p, {84.0f + barrel * 0.5f, bodyY + 2.0f}, {barrel * 0.5f, 4.5f}, 3.0f);
         },
         steel});
    shapes.push_back({[=](Vector2 p) {
                          return RoundedBox(p, {88.0f + barrel, bodyY + 2.0f}, {6.0f, 8.0f}, 2.5f);
                      },
                      dark});
    shapes.push_back({[](Vector2 p)
                      {
                          // Shears the grip by moving the sample point. Nothing shifts at y = 50;
                          // at y = 20 the point moves by -11.4, so the grip is centred on x = 57.4
                          // there and its foot leans towards the barrel.
                          const Vector2 q(p.x + (p.y - 50.0f) * 0.38f, p.y);
                          return RoundedBox(q, {46.0f, 32.0f}, {10.0f, 21.0f}, 6.0f);
                      },
                      grip});
    shapes.push_back({[=](Vector2 p) { return Circle(p, {62.0f, bodyY - bodyHalf - 4.0f}, 5.0f); }, dark});
    if (tank)
    {
        // Starts 1 pixel above the body, a gap the outline fills. Over the tallest body its top is
        // 58 + 17 + 9 + 8 = 92, so a larger body or tank would need a picture taller than 96.
        shapes.push_back({[=](Vector2 p) {
                              return RoundedBox(p, {50.0f, bodyY + bodyHalf + 9.0f}, {22.0f, 8.0f}, 8.0f);
                          },
                          Scaled(skin, 1.15f)});
    }
    shapes.push_back({[=](Vector2 p) {
                          return RoundedBox(p, {52.0f, bodyY}, {34.0f, bodyHalf}, 8.0f);
                      },
                      skin});
    shapes.push_back({[=](Vector2 p) {
                          return RoundedBox(p, {52.0f, bodyY + bodyHalf * 0.35f}, {24.0f, 2.0f}, 2.0f);
                      },
                      Mix(skin, Color{1, 1, 1, 1}, 0.55f)});
    // The nozzle ends at 94 + barrel, which leaves 10 pixels on the right for the outline.
    const int width = static_cast<int>(104.0f + barrel);
    return engine::ui::Sprite::Create(Paint(width, 96, shapes));
}

} // namespace

Color SkinColor(const std::string& _skinName)
{
    const std::string word = LastWord(_skinName);
    for (const NamedColor& named : kSkinWords)
    {
        if (word == named.word)
        {
            return named.color;
        }
    }
    // A steady hue from the name, bright enough to read on the blue panels.
    const std::uint32_t h = engine::Fnv1a32(_skinName);
    // Hashing the whole name rather than its last word lets unknown names with the same ending
    // differ. The hue runs from 0 to just under 6, one unit for each sixth of the colour wheel.
    const float hue = static_cast<float>(h % 360) / 60.0f;
    // For h % 360 = 90 the hue is 1.5, x is 0.5 and the sector 1, which gives (0.575, 0.9, 0.25).
    const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
    const int sector = static_cast<int>(hue);
    const float r[] = {1, x, 0, 0, x, 1}, g[] = {x, 1, 1, x, 0, 0}, b[] = {0, 0, x, 1, 1, x};
    return {0.25f + 0.65f * r[sector], 0.25f + 0.65f * g[sector], 0.25f + 0.65f * b[sector], 1.0f};
}

engine::ui::SpriteRef GunIconSprite(const std::string& _spriteName)
{
    // The prefix keeps catalogue names apart from the keys of the fixed pictures. Capturing by
    // reference works because Cached runs the lambda before it returns.
    return Cached("gun:" + _spriteName, [&] { return MakeGunIcon(_spriteName); });
}

engine::ui::SpriteRef PadlockSprite()
{
    return Cached(
        "padlock",
        []
        {
            const Color gold = palette::kGold;
            const Color grey{0.80f, 0.84f, 0.90f, 1.0f};
            std::vector<Shape> shapes;
            shapes.push_back({[](Vector2 p)
                              {
                                  // The absolute value turns the circle's border into a band, here
                                  // from radius 11 to 21.
                                  const float ring = std::fabs(Circle(p, {40.0f, 52.0f}, 16.0f)) - 5.0f;
                                  // Below y = 46 the maximum is positive, so the ring is cut off
                                  // there. The body painted next reaches up to 49 and hides the
                                  // cut ends.
                                  return p.y < 46.0f ? std::max(ring, 46.0f - p.y) : ring;
                              },
                              grey});
            shapes.push_back({[](Vector2 p) {
                                  return RoundedBox(p, {40.0f, 30.0f}, {24.0f, 19.0f}, 6.0f);
                              },
                              gold});
            shapes.push_back({[](Vector2 p) {
                                  // The minimum of two distances joins the shapes into one
                                  // keyhole.
                                  return std::min(Circle(p, {40.0f, 33.0f}, 5.0f),
                                                  RoundedBox(p, {40.0f, 25.0f}, {2.0f, 7.0f}, 1.5f));
                              },
                              Color{0.30f, 0.20f, 0.05f, 1.0f}});
            return engine::ui::Sprite::Create(Paint(80, 80, shapes));
        });
}

engine::ui::SpriteRef CoinSprite()
{
    return Cached("coin",
                  []
                  {
                      std::vector<Shape> shapes;
                      shapes.push_back({[](Vector2 p) {
                                            return Circle(p, {32.0f, 32.0f}, 27.0f);
                                        },
                                        Color{0.98f, 0.78f, 0.20f, 1.0f}});
                      shapes.push_back({[](Vector2 p) {
                                            return std::fabs(Circle(p, {32.0f, 32.0f}, 18.0f)) - 2.0f;
                                        },
                                        Color{0.80f, 0.55f, 0.10f, 1.0f}});
                      return engine::ui::Sprite::Create(Paint(64, 64, shapes));
                  });
}

engine::ui::SpriteRef TicketSprite()
{
    return Cached("ticket",
                  []
                  {
                      std::vector<Shape> shapes;
                      shapes.push_back(
                          {[](Vector2 p)
                           {
                               const float card = RoundedBox(p, {40.0f, 32.0f}, {34.0f, 22.0f}, 5.0f);
                               const float notch =
                                   std::min(Circle(p, {6.0f, 32.0f}, 8.0f), Circle(p, {74.0f, 32.0f}, 8.0f));
                               // The maximum with the negated distance cuts the notches out of the
                               // card. Their centres lie on its ends, x = 6 and x = 74, so each
                               // removes a half circle.
                               return std::max(card, -notch);
                           },
                           Color{0.98f, 0.42f, 0.62f, 1.0f}});
                      shapes.push_back({[](Vector2 p) {
                                            return RoundedBox(p, {40.0f, 32.0f}, {1.5f, 15.0f}, 1.0f);
                                        },
                                        Color{1.0f, 0.85f, 0.90f, 1.0f}});
                      return engine::ui::Sprite::Create(Paint(80, 64, shapes));
                  });
}

} // namespace jetwash
