#include "game/content/DirtMaskRecipes.h"

#include "game/content/ProceduralNoise.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

namespace
{
using engine::Color;
using noise::Fbm;
using noise::Hash;
using noise::Smooth;
using noise::Value;

enum class Kind
{
    Dust,
    Mud,
    Moss,
    Oil,
    Rust,
    Soot,
    Grease,
    Droppings,
    Salt,
    Lichen,
    Cobweb,
    Leaves
};

// Bird droppings: sparse splats on a grid of cells, each with a runny tail below it (v rises
// up a vertical face). Thickest at a splat's centre, where the shader shows the dark core.
float Droppings(float _u, float _v, int _seed, float _heavy)
{
    constexpr float kCells = 22.0f;
    const float x = _u * kCells;
    const float y = _v * kCells;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    float amount = 0.0f;
    // A splat's tail reaches up to three cells below it.
    for (int j = cy - 1; j <= cy + 3; ++j)
    {
        for (int i = cx - 1; i <= cx + 1; ++i)
        {
            if (Hash(i, j, _seed + 31) > 0.3f + 0.6f * _heavy)
            {
                continue;
            }
            const float px = static_cast<float>(i) + 0.2f + 0.6f * Hash(i, j, _seed + 32);
            const float py = static_cast<float>(j) + 0.2f + 0.6f * Hash(i, j, _seed + 33);
            const float radius = (0.18f + 0.2f * Hash(i, j, _seed + 34)) * (1.0f + 0.5f * _heavy);
            const float ragged = 0.8f + 0.4f * Value(x * 9.0f, y * 9.0f, _seed + 35);
            const float d = std::hypot(x - px, y - py) / (radius * ragged);
            if (d < 1.0f)
            {
                amount = std::max(amount, 0.5f + 0.5f * (1.0f - Smooth(0.0f, 0.6f, d)));
            }
            const float run = (0.6f + 1.8f * Hash(i, j, _seed + 36)) * (0.6f + 0.6f * _heavy);
            const float below = py - y;
            const float wander = 0.05f * std::sin(below * 5.0f + static_cast<float>(i));
            if (below > 0.0f && below < run &&
                std::fabs(x - px - wander) < radius * 0.28f * (1.0f - below / run))
            {
                amount = std::max(amount, 0.55f * (1.0f - below / run) + 0.2f);
            }
        }
    }
    return amount;
}

Kind KindOf(const std::string& _recipe)
{
    const auto& names = DirtMaskRecipeNames();
    const auto it = std::find(names.begin(), names.end(), _recipe);
    return it == names.end() ? Kind::Dust : static_cast<Kind>(it - names.begin());
}

// Scattered shapes: for the lattice cell of (_x, _y) and its neighbours, a seeded spot with a
// radius (in cells) and a turn; _shape(dx, dy, radius, turn, pick) gives its coverage 0..1 at the
// offset (dx, dy) from the spot; the strongest wins.
template <class Shape> float Scatter(float _x, float _y, int _seed, Shape _shape)
{
    const int cx = static_cast<int>(std::floor(_x));
    const int cy = static_cast<int>(std::floor(_y));
    float best = 0.0f;
    for (int j = cy - 1; j <= cy + 1; ++j)
    {
        for (int i = cx - 1; i <= cx + 1; ++i)
        {
            const float dx = _x - (static_cast<float>(i) + Hash(i, j, _seed));
            const float dy = _y - (static_cast<float>(j) + Hash(i, j, _seed + 1));
            const float radius = 0.25f + 0.5f * Hash(i, j, _seed + 2);
            best = std::max(
                best, _shape(dx, dy, radius, 6.2831853f * Hash(i, j, _seed + 3), Hash(i, j, _seed + 4)));
        }
    }
    return best;
}

// Dried sea spray: a white crust heaped along tide lines, crystalline specks glinting in it,
// and round gull splats with ragged rims, more of them at higher stain levels.
float SaltAmount(float _u, float _v, int _seed, float _heavy)
{
    const float crust = Fbm(_u * 5.0f, _v * 5.0f, _seed);
    const float tide = Smooth(0.55f, 0.8f, Value(_u * 3.0f, _v * 40.0f, _seed + 19));
    const float crystal = Hash(static_cast<int>(_u * 700.0f), static_cast<int>(_v * 700.0f), _seed + 23);
    const float specks = crystal > 0.93f - 0.05f * _heavy ? 1.0f : 0.0f;
    // At most one splat in each cell of a coarse grid.
    constexpr float kCells = 18.0f;
    const int cx = static_cast<int>(std::floor(_u * kCells));
    const int cy = static_cast<int>(std::floor(_v * kCells));
    float splat = 0.0f;
    if (Hash(cx, cy, _seed + 29) > 0.8f - 0.15f * _heavy)
    {
        const float ox = (static_cast<float>(cx) + 0.3f + 0.4f * Hash(cx, cy, _seed + 31)) / kCells;
        const float oy = (static_cast<float>(cy) + 0.3f + 0.4f * Hash(cx, cy, _seed + 37)) / kCells;
        const float radius = (0.12f + 0.15f * Hash(cx, cy, _seed + 43)) / kCells;
        const float ragged = 0.3f * (Value(_u * 400.0f, _v * 400.0f, _seed + 41) - 0.5f);
        splat = Smooth(1.05f, 0.7f, std::hypot(_u - ox, _v - oy) / radius + ragged);
    }
    const float heaped = Smooth(0.58f - 0.22f * _heavy, 0.82f - 0.16f * _heavy, crust + 0.25f * tide);
    return std::clamp(std::max({heaped * (0.8f + 0.2f * specks), splat, 0.6f * specks}), 0.0f, 1.0f);
}

// How much grime a texel at (u, v) carries, 0..1, before the stain level's weighting: each
// kind its own look. _heavy (0..1, rises with the stain level) spreads the thick patches;
// _edge (0..1) is how near the texel lies to the edge of its face.
float Amount(Kind _kind, float _u, float _v, int _seed, float _heavy, float _edge)
{
    switch (_kind)
    {
    case Kind::Dust:
    {
        // An even layer, thicker in soft drifts.
        const float drift = Fbm(_u * 6.0f, _v * 6.0f, _seed);
        return 0.35f + 0.65f * Smooth(0.55f - 0.3f * _heavy, 0.85f - 0.2f * _heavy, drift);
    }
    case Kind::Mud:
    {
        // Splashes: blobs with ragged edges, and drips running down the v direction.
        const float blobs = Fbm(_u * 9.0f, _v * 9.0f, _seed);
        const float ragged = Value(_u * 60.0f, _v * 60.0f, _seed + 7);
        const float drips = Smooth(0.6f, 0.9f, Value(_u * 70.0f, _v * 4.0f, _seed + 11));
        const float splash =
            Smooth(0.6f - 0.28f * _heavy, 0.7f - 0.25f * _heavy, blobs + 0.12f * (ragged - 0.5f));
        return std::max(splash, drips * 0.7f * (0.5f + _heavy));
    }
    case Kind::Moss:
    {
        // Clumps that grow out of the edges of the cracks, fine tufts inside them.
        const float clumps = Fbm(_u * 7.0f, _v * 7.0f, _seed);
        const float tufts = Value(_u * 90.0f, _v * 90.0f, _seed + 3);
        const float patch = Smooth(0.58f - 0.3f * _heavy, 0.68f - 0.28f * _heavy, clumps);
        return std::clamp(patch * (0.75f + 0.35f * tufts), 0.0f, 1.0f);
    }
    case Kind::Oil:
    {
        // A few dark pools with sharp edges over a greasy film.
        const float pools = Fbm(_u * 4.0f, _v * 4.0f, _seed);
        const float smear = Fbm(_u * 20.0f, _v * 3.0f, _seed + 5);
        return std::max(Smooth(0.62f - 0.25f * _heavy, 0.64f - 0.24f * _heavy, pools), 0.3f * smear);
    }
    case Kind::Rust:
    {
        // Spots that bleed into streaks below them.
        const float spots = Fbm(_u * 14.0f, _v * 14.0f, _seed);
        const float streaks = Value(_u * 110.0f, _v * 6.0f, _seed + 13);
        const float spot = Smooth(0.6f - 0.3f * _heavy, 0.7f - 0.28f * _heavy, spots);
        return std::clamp(spot * (0.7f + 0.3f * streaks) + 0.25f * streaks * _heavy, 0.0f, 1.0f);
    }
    case Kind::Soot:
    {
        // A fine film, thin enough to show the paint, darker in streaks that rain has drawn down
        // the v direction.
        const float film = Fbm(_u * 5.0f, _v * 5.0f, _seed);
        const float streaks = Value(_u * 90.0f, _v * 2.5f, _seed + 19);
        const float fine = Value(_u * 140.0f, _v * 140.0f, _seed + 23);
        return std::clamp(0.04f + 0.16f * Smooth(0.4f - 0.2f * _heavy, 0.8f - 0.2f * _heavy, film) +
                              0.8f * Smooth(0.55f - 0.25f * _heavy, 0.85f - 0.2f * _heavy, streaks) +
                              0.06f * (fine - 0.5f),
                          0.0f, 1.0f);
    }
    case Kind::Grease:
    {
        // Long smears, and splatters thickening towards a few spots (a vent, a hotplate).
        const float smear = Fbm(_u * 4.0f, _v * 11.0f, _seed);
        float near = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float du = _u - (0.15f + 0.7f * Hash(i, 1, _seed));
            const float dv = _v - (0.15f + 0.7f * Hash(i, 2, _seed));
            near = std::max(near, std::exp(-std::sqrt(du * du + dv * dv) / 0.12f));
        }
        const float drops = Value(_u * 120.0f, _v * 120.0f, _seed + 29);
        const float threshold = 0.8f - 0.4f * near - 0.1f * _heavy;
        const float splatter = Smooth(threshold, threshold + 0.05f, drops);
        const float smears = Smooth(0.6f - 0.25f * _heavy, 0.67f - 0.22f * _heavy, smear);
        return std::max({smears, splatter, Smooth(0.45f, 0.9f, near) * (0.6f + 0.4f * _heavy)});
    }
    case Kind::Droppings:
        return Droppings(_u, _v, _seed, _heavy);
    case Kind::Salt:
        return SaltAmount(_u, _v, _seed, _heavy);
    case Kind::Lichen:
    {
        // Round rosettes, crusty inside and densest at their rims, here and there in colonies.
        const float colony =
            Smooth(0.45f - 0.25f * _heavy, 0.6f - 0.2f * _heavy, Fbm(_u * 5.0f, _v * 5.0f, _seed));
        const float rosettes = Scatter(_u * 28.0f, _v * 28.0f, _seed + 21,
                                       [](float _dx, float _dy, float _r, float, float)
                                       {
                                           const float d = std::sqrt(_dx * _dx + _dy * _dy) / _r;
                                           return d > 1.0f ? 0.0f : 0.55f + 0.45f * Smooth(0.4f, 0.9f, d);
                                       });
        const float crust = Value(_u * 160.0f, _v * 160.0f, _seed + 23);
        return std::clamp(rosettes * colony * (0.65f + 0.35f * crust) + 0.1f * colony, 0.0f, 1.0f);
    }
    case Kind::Cobweb:
    {
        // Dusty sheets gathered at the edges and corners of each face, thin wisps strung across.
        const float sheet =
            Smooth(0.3f - 0.25f * _heavy, 1.0f, _edge) * (0.55f + 0.45f * Fbm(_u * 10.0f, _v * 10.0f, _seed));
        const float angle = 6.2831853f * Fbm(_u * 2.0f, _v * 2.0f, _seed + 31);
        const float across = _u * std::cos(angle) + _v * std::sin(angle);
        const float strand = Smooth(0.8f, 0.98f, std::fabs(std::sin(across * 180.0f)));
        const float wisps =
            strand * Smooth(0.5f - 0.2f * _heavy, 0.75f, Fbm(_u * 6.0f, _v * 6.0f, _seed + 33));
        return std::clamp(std::max(sheet * (0.7f + 0.3f * _heavy), 0.6f * wisps), 0.0f, 1.0f);
    }
    case Kind::Leaves:
    {
        // Fallen leaves, pointed ovals lying every which way, over the brown stains they leave;
        // pale chalk scribbles and sticky soda splashes ride along.
        const float leaves =
            Scatter(_u * 18.0f, _v * 18.0f, _seed + 41,
                    [&](float _dx, float _dy, float _r, float _turn, float _pick)
                    {
                        if (_pick > 0.35f + 0.45f * _heavy)
                        {
                            return 0.0f;
                        }
                        const float a = _dx * std::cos(_turn) + _dy * std::sin(_turn);
                        const float b = -_dx * std::sin(_turn) + _dy * std::cos(_turn);
                        const float along = a / _r;
                        const float width = 0.42f * (1.0f - along * along);
                        return std::fabs(along) < 1.0f && std::fabs(b / _r) < width ? 1.0f : 0.0f;
                    });
        const float stains = Smooth(0.55f - 0.2f * _heavy, 0.8f, Fbm(_u * 7.0f, _v * 7.0f, _seed + 43));
        const float chalk =
            Smooth(0.93f, 0.99f,
                   std::fabs(std::sin((_u + 0.3f * Fbm(_u * 3.0f, _v * 3.0f, _seed + 45)) * 90.0f))) *
            Smooth(0.6f, 0.7f, Fbm(_u * 3.0f, _v * 3.0f, _seed + 47));
        const float soda = Smooth(0.66f, 0.7f, Fbm(_u * 12.0f, _v * 12.0f, _seed + 49));
        return std::clamp(std::max({leaves, 0.55f * stains, 0.4f * chalk, 0.65f * soda}), 0.0f, 1.0f);
    }
    }
    return 0.0f;
}

// For each texel, how near it lies to the edge of the used area (the edge of its face in the
// atlas): 1 at an edge, falling to 0 at _band texels in. Two chamfer passes over the grid.
std::vector<float> EdgeCloseness(const std::vector<std::uint8_t>& _coverage, int _size, float _band)
{
    const size_t count = static_cast<size_t>(_size) * static_cast<size_t>(_size);
    std::vector<float> distance(count, 0.0f);
    for (size_t i = 0; i < count && i < _coverage.size(); ++i)
    {
        distance[i] = _coverage[i] ? _band : 0.0f;
    }
    const auto relax = [&](int _x, int _y, int _dx, int _dy, float _step)
    {
        const int x = _x + _dx;
        const int y = _y + _dy;
        const float beyond =
            x < 0 || y < 0 || x >= _size || y >= _size ? 0.0f : distance[static_cast<size_t>(y * _size + x)];
        float& here =
            distance[static_cast<size_t>(_y) * static_cast<size_t>(_size) + static_cast<size_t>(_x)];
        here = std::min(here, beyond + _step);
    };
    for (int y = 0; y < _size; ++y)
    {
        for (int x = 0; x < _size; ++x)
        {
            relax(x, y, -1, 0, 1.0f);
            relax(x, y, 0, -1, 1.0f);
            relax(x, y, -1, -1, 1.41f);
            relax(x, y, 1, -1, 1.41f);
        }
    }
    for (int y = _size - 1; y >= 0; --y)
    {
        for (int x = _size - 1; x >= 0; --x)
        {
            relax(x, y, 1, 0, 1.0f);
            relax(x, y, 0, 1, 1.0f);
            relax(x, y, 1, 1, 1.41f);
            relax(x, y, -1, 1, 1.41f);
        }
    }
    for (float& d : distance)
    {
        d = 1.0f - std::min(d, _band) / _band;
    }
    return distance;
}

Color BaseColor(Kind _kind)
{
    switch (_kind)
    {
    case Kind::Dust:
        return {0.52f, 0.47f, 0.38f, 1.0f};
    case Kind::Mud:
        return {0.33f, 0.24f, 0.14f, 1.0f};
    case Kind::Moss:
        return {0.24f, 0.34f, 0.12f, 1.0f};
    case Kind::Oil:
        return {0.09f, 0.08f, 0.07f, 1.0f};
    case Kind::Rust:
        return {0.50f, 0.24f, 0.10f, 1.0f};
    case Kind::Soot:
        return {0.3f, 0.29f, 0.29f, 1.0f};
    case Kind::Grease:
        return {0.38f, 0.26f, 0.1f, 1.0f};
    case Kind::Droppings:
        return {0.86f, 0.85f, 0.8f, 1.0f};
    case Kind::Salt:
        return {0.88f, 0.88f, 0.84f, 1.0f};
    case Kind::Lichen:
        return {0.60f, 0.64f, 0.50f, 1.0f};
    case Kind::Cobweb:
        return {0.60f, 0.60f, 0.58f, 1.0f};
    case Kind::Leaves:
        return {0.47f, 0.31f, 0.10f, 1.0f};
    }
    return {0.4f, 0.35f, 0.3f, 1.0f};
}

// The tint of the thickest grime: the same as the rest but for the droppings' dark centres.
Color CoreColor(Kind _kind)
{
    return _kind == Kind::Droppings ? Color{0.3f, 0.29f, 0.24f, 1.0f} : BaseColor(_kind);
}
} // namespace

const std::vector<std::string>& DirtMaskRecipeNames()
{
    static const std::vector<std::string> names = {"dust", "mud",    "moss",   "oil",
                                                   "rust", "soot",   "grease", "droppings",
                                                   "salt", "lichen", "cobweb", "leaves"};
    return names;
}

bool IsDirtMaskRecipe(const std::string& _name)
{
    const auto& names = DirtMaskRecipeNames();
    return std::find(names.begin(), names.end(), _name) != names.end();
}

bool IsMaskSize(int _size)
{
    return _size >= 64 && _size <= 1024 && (_size & (_size - 1)) == 0;
}

DirtMask MakeDirtMask(const std::string& _recipe, int _size, int _seed, int _stainLevel,
                      const std::vector<std::uint8_t>& _coverage)
{
    const int size = std::clamp(_size, 1, engine::Texture::kMaxSize);
    const int level = std::clamp(_stainLevel, 1, 4);
    const Kind kind = KindOf(_recipe);
    const float heavy = static_cast<float>(level - 1) / 3.0f;
    // The film every used texel keeps, and how strongly the pattern rises above it.
    const float film = 0.14f + 0.08f * heavy;
    // Droppings are as thick at any level (their centres must reach the dark core's range);
    // a higher level brings more and larger splats instead.
    const float depth = kind == Kind::Droppings ? 1.0f : 0.55f + 0.45f * heavy;

    DirtMask result;
    result.mask = std::make_shared<engine::Texture>(size, size, engine::TextureFormat::R8);
    result.mask->SetWrapMode(engine::TextureWrapMode::Clamp);
    std::uint8_t* pixels = result.mask->data();
    const bool covered = _coverage.size() == static_cast<size_t>(size) * static_cast<size_t>(size);
    // Only cobwebs gather along the edges; the others need no distances.
    const std::vector<float> edge =
        kind == Kind::Cobweb && covered
            ? EdgeCloseness(_coverage, size,
                            std::max(4.0f, static_cast<float>(size) / 24.0f * (1.0f + 1.5f * heavy)))
            : std::vector<float>(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0f);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
            if (!covered || !_coverage[at])
            {
                pixels[at] = 0;
                continue;
            }
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float grime = film + (1.0f - film) * depth * Amount(kind, u, v, _seed, heavy, edge[at]);
            const float jitter = 0.04f * (Hash(x, y, _seed + 17) - 0.5f);
            pixels[at] = static_cast<std::uint8_t>(std::clamp((grime + jitter) * 255.0f, 1.0f, 255.0f));
        }
    }
    result.mask->MarkAllDirty();
    // Tougher grime is darker: level 4 at about two thirds of level 1's brightness.
    const Color base = BaseColor(kind);
    const Color core = CoreColor(kind);
    const float dim = 1.0f - 0.11f * static_cast<float>(level - 1);
    result.color = {base.r * dim, base.g * dim, base.b * dim, 1.0f};
    result.coreColor = {core.r * dim, core.g * dim, core.b * dim, 1.0f};
    return result;
}

} // namespace jetwash
