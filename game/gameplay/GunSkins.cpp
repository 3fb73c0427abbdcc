/*
 * Turns a skin name into a ready material for a gun's body. The lookup walks a fixed table; a
 * plain skin becomes a tinted material, while a patterned one gets a white tint and a texture
 * computed pixel by pixel from the pattern's formula. A name that matches no entry gives a dull
 * grey. Nothing is cached, so a repeated request for a patterned skin paints its texture again.
 */
#include "game/gameplay/PlayerTemplate.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

// The skins of the gun catalogue, painted in code: a colour and a finish each, and for the
// patterned ones a small texture laid over the body's texture coordinates (u around the body,
// v along it).

namespace jetwash
{

namespace
{
using engine::Color;

// Pixels per side. A patterned skin costs 64 x 64 = 4096 colour evaluations each time its material
// is made.
constexpr int kPatternSize = 64;

enum class Pattern
{
    Plain,
    Stripe,   // a band along the body, on top
    Rings,    // bands round the body
    Hazard,   // diagonal bands
    Camo,     // soft blotches of three colours
    Graffiti, // bright tags over the base
    Rainbow   // rings of every hue
};

struct Skin
{
    std::string_view name;
    Color color;
    float gloss;
    Pattern pattern = Pattern::Plain;
    // Read by Stripe, Rings, Hazard and Camo. Graffiti and Rainbow carry their own colours, so
    // setting an accent on them changes nothing.
    Color accent{1.0f, 1.0f, 1.0f, 1.0f};
};

// Names are compared whole and the first match wins, so a duplicate further down would be
// unreachable. An entry that stops after the gloss is Plain.
constexpr Skin kSkins[] = {
    {"guns/garden_green", {0.22f, 0.58f, 0.22f, 1.0f}, 0.45f},
    {"guns/garden_sunflower", {0.98f, 0.80f, 0.10f, 1.0f}, 0.5f},
    {"guns/garden_tomato", {0.86f, 0.16f, 0.10f, 1.0f}, 0.55f},
    {"guns/puddle_orange", {1.0f, 0.50f, 0.08f, 1.0f}, 0.5f},
    {"guns/puddle_sky", {0.45f, 0.74f, 0.96f, 1.0f}, 0.5f},
    {"guns/puddle_camo", {0.36f, 0.40f, 0.22f, 1.0f}, 0.15f, Pattern::Camo, {0.20f, 0.17f, 0.10f, 1.0f}},
    {"guns/brick_red", {0.66f, 0.22f, 0.14f, 1.0f}, 0.2f},
    {"guns/brick_slate", {0.30f, 0.34f, 0.40f, 1.0f}, 0.25f},
    {"guns/brick_graffiti", {0.22f, 0.22f, 0.25f, 1.0f}, 0.35f, Pattern::Graffiti},
    {"guns/turbo_blue", {0.08f, 0.32f, 0.86f, 1.0f}, 0.75f},
    {"guns/turbo_white", {0.93f, 0.94f, 0.95f, 1.0f}, 0.7f},
    {"guns/turbo_racing_stripe",
     {0.10f, 0.30f, 0.82f, 1.0f},
     0.75f,
     Pattern::Stripe,
     {0.96f, 0.96f, 0.96f, 1.0f}},
    {"guns/turbo_midnight", {0.05f, 0.07f, 0.20f, 1.0f}, 0.85f},
    {"guns/reaper_black", {0.04f, 0.04f, 0.05f, 1.0f}, 0.6f},
    {"guns/reaper_bone", {0.88f, 0.84f, 0.72f, 1.0f}, 0.15f},
    {"guns/reaper_toxic", {0.52f, 0.95f, 0.12f, 1.0f}, 0.6f},
    {"guns/deck_teak", {0.55f, 0.33f, 0.16f, 1.0f}, 0.2f},
    {"guns/deck_navy", {0.07f, 0.13f, 0.34f, 1.0f}, 0.5f},
    {"guns/deck_lifebuoy", {0.95f, 0.95f, 0.93f, 1.0f}, 0.45f, Pattern::Rings, {0.90f, 0.20f, 0.12f, 1.0f}},
    {"guns/rust_copper", {0.78f, 0.45f, 0.25f, 1.0f}, 0.8f},
    {"guns/rust_steel", {0.62f, 0.64f, 0.68f, 1.0f}, 0.85f},
    {"guns/rust_hazard", {0.98f, 0.80f, 0.06f, 1.0f}, 0.4f, Pattern::Hazard, {0.05f, 0.05f, 0.05f, 1.0f}},
    {"guns/cannon_gunmetal", {0.26f, 0.28f, 0.30f, 1.0f}, 0.8f},
    {"guns/cannon_arctic", {0.86f, 0.93f, 0.98f, 1.0f}, 0.6f},
    {"guns/cannon_lava", {0.95f, 0.30f, 0.05f, 1.0f}, 0.65f},
    {"guns/geyser_gold", {1.0f, 0.76f, 0.22f, 1.0f}, 0.95f},
    {"guns/geyser_platinum", {0.86f, 0.87f, 0.90f, 1.0f}, 0.95f},
    {"guns/geyser_rainbow", {1.0f, 1.0f, 1.0f, 1.0f}, 0.7f, Pattern::Rainbow},
};

constexpr Color kUnknownGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kUnknownGloss = 0.3f;

// Takes a hue in 0..1: 0 is red, 1/3 green, 2/3 blue, and 1 is red again. For 0.5 the unclamped
// values are -1, 1 and 1, which gives cyan.
Color Hue(float _h)
{
    const float r = std::clamp(std::abs(_h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::abs(_h * 6.0f - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::abs(_h * 6.0f - 4.0f), 0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

// A smooth value in 0..1 from a few sines; enough for blotches on a hand-sized gun.
float Blotch(float _u, float _v, float _seed)
{
    const float k = 2.0f * 3.14159265f;
    // The two sines swing 0.25 each around 0.5, which keeps the sum within 0..1; the thresholds in
    // PatternColor rely on that range. The inner sine and cosine bend the waves so the result
    // looks like blotches rather than a grid.
    return 0.5f + 0.25f * std::sin(k * (2.0f * _u + _seed) + 3.0f * std::sin(k * _v)) +
           0.25f * std::sin(k * (3.0f * _v - _seed) + 2.0f * std::cos(k * 2.0f * _u));
}

// The skin's colour at (u, v); the material's own colour stays white so the texture is the paint.
Color PatternColor(const Skin& _skin, float _u, float _v)
{
    switch (_skin.pattern)
    {
    // The accent falls where u is between 0.02 and 0.08 away from 0.25, that is about 0.17 to 0.23
    // and 0.27 to 0.33. The strip between them keeps the base colour.
    case Pattern::Stripe:
        // The body's top runs along u = 0.25; two bands either side of it.
        return std::abs(std::abs(_u - 0.25f) - 0.05f) < 0.03f ? _skin.accent : _skin.color;
    case Pattern::Rings:
        // Six rings along v, with the accent on numbers 0, 2 and 4. At v = 0.4 the product is 2.4,
        // so ring 2 takes the accent.
        return static_cast<int>(std::floor(_v * 6.0f)) % 2 == 0 ? _skin.accent : _skin.color;
    case Pattern::Hazard:
        // One turn of u advances 16 bands. That number is even, so the colours meet where the
        // texture wraps round the body; an odd count would put two equal bands side by side.
        return static_cast<int>(std::floor((_u * 2.0f + _v) * 8.0f)) % 2 == 0 ? _skin.accent : _skin.color;
    case Pattern::Camo:
    {
        // Swapped axes and a different seed make the second field differ from the first. The
        // accent is tested first and wins where both fields are high.
        const float a = Blotch(_u, _v, 0.1f);
        const float b = Blotch(_v, _u, 0.6f);
        if (a > 0.68f)
        {
            return _skin.accent;
        }
        return b > 0.62f ? Color{0.55f, 0.52f, 0.34f, 1.0f} : _skin.color;
    }
    case Pattern::Graffiti:
    {
        // Peaks of the field become pink and troughs cyan. The narrow range from 0.47 to 0.53
        // draws thin yellow lines between them, and the rest shows the base.
        const float tag = Blotch(_u * 1.7f, _v * 1.3f, 0.3f);
        if (tag > 0.8f)
        {
            return Color{0.98f, 0.25f, 0.62f, 1.0f};
        }
        if (tag < 0.2f)
        {
            return Color{0.20f, 0.85f, 0.95f, 1.0f};
        }
        return std::abs(tag - 0.5f) < 0.03f ? Color{1.0f, 0.9f, 0.1f, 1.0f} : _skin.color;
    }
    case Pattern::Rainbow:
        // One and a half runs through the hues along the body: the colour is back at red at v =
        // 2/3, then goes on to cyan near v = 1.
        return Hue(std::fmod(_v * 1.5f, 1.0f));
    case Pattern::Plain:
        break;
    }
    return _skin.color;
}

std::shared_ptr<engine::Texture> PaintPattern(const Skin& _skin)
{
    auto texture = std::make_shared<engine::Texture>(kPatternSize, kPatternSize);
    for (int y = 0; y < kPatternSize; ++y)
    {
        for (int x = 0; x < kPatternSize; ++x)
        {
            // Sampling at pixel centres keeps u and v strictly inside 0..1, from 0.0078 to 0.9922.
            // The ring number therefore stops at 5 and does not spill into a seventh ring.
            const float u = (static_cast<float>(x) + 0.5f) / kPatternSize;
            const float v = (static_cast<float>(y) + 0.5f) / kPatternSize;
            texture->SetPixel(x, y, PatternColor(_skin, u, v));
        }
    }
    texture->Apply();
    return texture;
}
} // namespace

// Returns a new material on every call and not null for an unknown name, so the caller can assign
// the result without a test.
std::shared_ptr<engine::Material> MakeGunSkinMaterial(const std::string& _skinMaterial)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Standard());
    for (const Skin& skin : kSkins)
    {
        if (skin.name != _skinMaterial)
        {
            continue;
        }
        if (skin.pattern == Pattern::Plain)
        {
            material->SetColor(skin.color);
        }
        else
        {
            material->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
            material->SetMainTexture(PaintPattern(skin));
        }
        material->SetFloat("_Glossiness", skin.gloss);
        return material;
    }
    material->SetColor(kUnknownGrey);
    material->SetFloat("_Glossiness", kUnknownGloss);
    return material;
}

} // namespace jetwash
