/*
 * Paints the main texture of a built model, texel by texel, from named surface patterns.
 * PaintMainTexture fills a plain base, then goes through the rectangles of each model part, turns
 * every texel into a Spot measured in metres, and has Paint colour it with the surface SurfaceOf
 * picks for that part. Working in metres keeps bricks and planks at one real size however large
 * the piece is. Colours may run past 1 on the way and are clamped when written. The result depends
 * only on the arguments, with the seed varying the noise.
 */
#include "game/content/MainTextureRecipes.h"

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

Color Shade(const Color& _c, float _s)
{
    return {_c.r * _s, _c.g * _s, _c.b * _s, 1.0f};
}

// _t is not clamped: 0 gives _a, 1 gives _b, and values outside would overshoot.
Color Mix(const Color& _a, const Color& _b, float _t)
{
    return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t, 1.0f};
}

// Where a texel lies on its piece: metres along u and v, the piece's size, its number.
struct Spot
{
    float x, y;
    float width, height;
    // Counted through the whole model, not within a part, so pieces of different parts differ too.
    int piece;
    int seed;
};

// Distance to the nearest edge of a cell of the given size, in metres.
float CellEdge(float _x, float _y, float _cellX, float _cellY)
{
    // The fraction within the cell, scaled back to metres: x = 0.3 in cells of 0.225 is 1.333
    // cells, so 0.333 * 0.225 = 0.075 m from the nearest upright edge. The smaller of the two
    // directions wins.
    const float fx = _x / _cellX - std::floor(_x / _cellX);
    const float fy = _y / _cellY - std::floor(_y / _cellY);
    return std::min(std::min(fx, 1.0f - fx) * _cellX, std::min(fy, 1.0f - fy) * _cellY);
}

// Noise at about _fx by _fy cycles a metre, rounded to whole cycles over the piece so that a
// tiled piece repeats without a seam.
float PieceFbm(const Spot& _s, float _fx, float _fy, int _seed)
{
    // A piece 5 m wide at 3 cycles a metre gets 15 cycles; one 0.1 m wide would round to 0 and is
    // held at 1, or its noise would be flat. The counts are also passed on as the period to repeat
    // at.
    const int nx = std::max(1, static_cast<int>(std::lround(_s.width * _fx)));
    const int ny = std::max(1, static_cast<int>(std::lround(_s.height * _fy)));
    return Fbm(_s.x / _s.width * static_cast<float>(nx), _s.y / _s.height * static_cast<float>(ny), _seed, nx,
               ny);
}

float PieceValue(const Spot& _s, float _fx, float _fy, int _seed)
{
    const int nx = std::max(1, static_cast<int>(std::lround(_s.width * _fx)));
    const int ny = std::max(1, static_cast<int>(std::lround(_s.height * _fy)));
    return Value(_s.x / _s.width * static_cast<float>(nx), _s.y / _s.height * static_cast<float>(ny), _seed,
                 nx, ny);
}

// Hot-rod flames over the paint: three wavy tongues licking back from the piece's u = 0 edge,
// yellow at their hearts and red at their rims.
Color Flames(const Color& _c, const Spot& _s, float _grain)
{
    const Color paint = Shade(_c, 0.88f + 0.1f * _grain);
    // Three quarters of the piece, but at most 3.2 m: a 2 m piece burns for 1.5 m, a 6 m piece for
    // 3.2 m.
    const float reach = std::min(_s.width * 0.75f, 3.2f);
    const float along = _s.x / std::max(reach, 0.1f);
    const float across = _s.y / std::max(_s.height, 0.05f);
    float heat = Smooth(0.22f, 0.0f, along);
    // Past the reach there are no tongues, and stopping there keeps the base of the power below
    // from going negative, which would give NaN.
    for (int i = 0; i < 3 && along < 1.0f; ++i)
    {
        // The tongues are centred at 0.3, 0.5 and 0.7 of the height and sway by up to 0.07, each
        // out of step with the next.
        const float centre = 0.3f + 0.2f * static_cast<float>(i) +
                             0.07f * std::sin(_s.x * 4.0f + 2.1f * static_cast<float>(i));
        // Half the tongue's width: 0.2, 0.17 and 0.2 at the root, shrinking to nothing at the tip.
        const float half = (0.2f - 0.03f * static_cast<float>(i % 2)) * std::pow(1.0f - along, 0.8f);
        // The hottest tongue counts where two overlap. Heat is 1 on the centre line and 0 at the
        // rim: with centre 0.3 and half 0.2, a texel at 0.4 gets 0.5.
        heat = std::max(heat, 1.0f - std::fabs(across - centre) / std::max(half, 1e-3f));
    }
    if (heat <= 0.0f)
    {
        return paint;
    }
    const Color fire =
        Mix(Mix(Color{0.82f, 0.1f, 0.04f, 1.0f}, Color{1.0f, 0.5f, 0.05f, 1.0f}, Smooth(0.1f, 0.5f, heat)),
            Color{1.0f, 0.9f, 0.35f, 1.0f}, Smooth(0.55f, 0.9f, heat));
    return Mix(paint, fire, Smooth(0.0f, 0.06f, heat));
}

// Compares the pattern's name for every texel and returns from the branch that matches; a name
// with no branch gets the plain grain at the end. The offsets added to the seed keep the noises
// mixed within one pattern from lining up. A new branch also needs its name in
// SurfacePatternNames.
Color Paint(const std::string& _pattern, const Color& _c, const Spot& _s)
{
    const int seed = _s.seed;
    const float grain = PieceFbm(_s, 3.0f, 3.0f, seed);
    if (_pattern == "paintedMetal")
    {
        // Panels with a faint seam, a soft sheen towards the top.
        const float seam = Smooth(0.0f, 0.012f, CellEdge(_s.x, _s.y, 1.1f, 0.9f));
        return Shade(_c, (0.88f + 0.1f * grain + 0.06f * _s.y / std::max(_s.height, 0.1f)) *
                             (0.82f + 0.18f * seam));
    }
    if (_pattern == "wood")
    {
        // Grain along the longer side of the piece.
        const bool alongU = _s.width > _s.height;
        const float across = alongU ? _s.y : _s.x;
        const float along = alongU ? _s.x : _s.y;
        // Many cycles across and few along stretch the noise into long, thin fibres.
        const float rings = Value(across * 40.0f, along * 1.5f, seed);
        const float streak = Fbm(across * 25.0f, along * 2.0f, seed + 3);
        return Shade(_c, 0.75f + 0.2f * rings + 0.15f * streak);
    }
    if (_pattern == "concrete" || _pattern == "plaster")
    {
        // One value for each cell of 1/300 m, about 3 mm, so the specks keep their real size at
        // any texture size.
        const float speck = Hash(static_cast<int>(_s.x * 300.0f), static_cast<int>(_s.y * 300.0f), seed);
        const float blotch = PieceFbm(_s, 0.6f, 0.6f, seed + 9);
        const float rough = _pattern == "concrete" ? 0.1f : 0.04f;
        return Shade(_c, 0.82f + 0.16f * blotch + rough * (speck - 0.5f) + 0.06f * grain);
    }
    if (_pattern == "slabs")
    {
        // One paving stone per piece, each a slightly different tone, with a bevelled rim.
        const float tone = 0.86f + 0.18f * Hash(_s.piece, 3, seed);
        // The distance to the piece's own border, since the whole piece is one stone and has no
        // inner cells.
        const float rim = std::min({_s.x, _s.width - _s.x, _s.y, _s.height - _s.y});
        const float bevel = 0.78f + 0.22f * Smooth(0.0f, 0.025f, rim);
        const float speck = Hash(static_cast<int>(_s.x * 250.0f), static_cast<int>(_s.y * 250.0f), seed);
        return Shade(_c, tone * bevel * (0.9f + 0.12f * grain + 0.06f * (speck - 0.5f)));
    }
    if (_pattern == "brick")
    {
        const float rowHeight = 0.075f;
        const int row = static_cast<int>(std::floor(_s.y / rowHeight));
        // Odd rows shift by about half a brick. The shifted x is used for both the column and the
        // joints, so tone changes fall on the mortar: x = 0.2, y = 0.1 is row 1, x becomes 0.31
        // and the column is 1.
        const float x = _s.x + (row % 2 ? 0.11f : 0.0f);
        const int column = static_cast<int>(std::floor(x / 0.225f));
        const float mortar = Smooth(0.004f, 0.009f, CellEdge(x, _s.y, 0.225f, rowHeight));
        const Color brick = Shade(_c, 0.8f + 0.3f * Hash(column, row, seed) + 0.1f * grain);
        return Mix(Color{0.74f, 0.71f, 0.66f, 1.0f}, brick, mortar);
    }
    if (_pattern == "roofTiles")
    {
        const float rowHeight = 0.16f;
        const int row = static_cast<int>(std::floor(_s.y / rowHeight));
        const float x = _s.x + (row % 2 ? 0.1f : 0.0f);
        // Climbs from 0 to 1 over each row and drops back at the next, and that step in brightness
        // draws the overlap of the tiles.
        const float within = _s.y / rowHeight - std::floor(_s.y / rowHeight);
        // The huge cell height leaves out the lines between rows, so the gaps are the upright
        // ones, plus the piece's own edge at y = 0.
        const float gap = Smooth(0.0f, 0.01f, CellEdge(x, _s.y, 0.2f, 1e6f));
        const float tone = 0.8f + 0.25f * Hash(static_cast<int>(std::floor(x / 0.2f)), row, seed);
        return Shade(_c, tone * (0.7f + 0.3f * within) * (0.75f + 0.25f * gap));
    }
    if (_pattern == "corrugated")
    {
        // One full wave every 0.076 m along u, so the ridges run along v.
        const float wave = 0.5f + 0.5f * std::sin(_s.x * 2.0f * 3.14159f / 0.076f);
        return Shade(_c, 0.75f + 0.25f * wave + 0.08f * grain);
    }
    if (_pattern == "fabric")
    {
        // 900 radians a metre makes a thread about 7 mm wide.
        const float warp = 0.5f + 0.5f * std::sin(_s.x * 900.0f);
        const float weft = 0.5f + 0.5f * std::sin(_s.y * 900.0f);
        return Shade(_c, 0.82f + 0.1f * warp * weft + 0.08f * grain);
    }
    if (_pattern == "glass")
    {
        // A dark pane with a bright reflection sweeping across it.
        const float t = _s.y / std::max(_s.height, 0.05f);
        // The middle of the reflection moves from 0.3 of the width at the bottom to 0.7 at the
        // top, which slants it.
        const float sweep =
            Smooth(0.25f, 0.0f, std::fabs(_s.x / std::max(_s.width, 0.05f) - 0.3f - 0.4f * t));
        return Mix(Shade(_c, 0.6f + 0.4f * t), Color{0.85f, 0.92f, 1.0f, 1.0f}, 0.45f * sweep);
    }
    if (_pattern == "rubber")
    {
        const float tread = Smooth(0.3f, 0.7f, 0.5f + 0.5f * std::sin((_s.x + _s.y) * 80.0f));
        return Shade(_c, 0.75f + 0.25f * tread + 0.1f * grain);
    }
    if (_pattern == "chrome")
    {
        const float t = _s.y / std::max(_s.height, 0.05f);
        return Shade(_c, 0.65f + 0.5f * Smooth(0.2f, 0.8f, t) * (0.8f + 0.2f * grain));
    }
    if (_pattern == "grass" || _pattern == "leaves")
    {
        const float scale = _pattern == "grass" ? 6.0f : 3.0f;
        const float clumps = PieceFbm(_s, 0.4f, 0.4f, seed + 5);
        // Grass comes to 60 cycles a metre and leaves to 30, so leaves look twice as coarse.
        const float blades = PieceValue(_s, 60.0f * scale / 6.0f, 60.0f * scale / 6.0f, seed + 6);
        return Shade(Mix(Shade(_c, 0.7f), Shade(_c, 1.15f), clumps), 0.8f + 0.3f * blades);
    }
    if (_pattern == "bark")
    {
        // Eight times as many cycles along u as along v, so the ridges stretch along v.
        const float ridges = PieceFbm(_s, 12.0f, 1.5f, seed);
        return Shade(_c, 0.65f + 0.5f * ridges);
    }
    if (_pattern == "asphalt" || _pattern == "gravel")
    {
        const float cell = _pattern == "asphalt" ? 0.01f : 0.03f;
        const float stone =
            Hash(static_cast<int>(std::floor(_s.x / cell)), static_cast<int>(std::floor(_s.y / cell)), seed);
        return Shade(_c, 0.78f + 0.28f * stone + 0.12f * (PieceFbm(_s, 0.3f, 0.3f, seed) - 0.5f));
    }
    if (_pattern == "flames")
    {
        return Flames(_c, _s, grain);
    }
    if (_pattern == "water")
    {
        // Swell in long bands with glints on the crests.
        const float swell = PieceFbm(_s, 0.8f, 3.0f, seed + 2);
        // The high threshold picks out just the peaks of the noise, and multiplying by the swell
        // dims those lying in the troughs.
        const float glint = Smooth(0.82f, 0.9f, PieceValue(_s, 6.0f, 18.0f, seed + 4)) * swell;
        return Mix(Shade(_c, 0.75f + 0.35f * swell), Color{0.85f, 0.92f, 0.95f, 1.0f}, 0.5f * glint);
    }
    if (_pattern == "straw")
    {
        // Fine stalks laid along the longer side, some paler, some darker.
        const bool alongU = _s.width > _s.height;
        const float across = alongU ? _s.y : _s.x;
        const float along = alongU ? _s.x : _s.y;
        // 120 cycles across against 6 along makes the stalks twenty times as long as they are
        // wide.
        const float stalks = Value(across * 120.0f, along * 6.0f, seed + 23);
        const float tufts = PieceFbm(_s, 1.5f, 1.5f, seed + 24);
        return Shade(_c, 0.72f + 0.3f * stalks + 0.14f * tufts);
    }
    if (_pattern == "stone")
    {
        // Dressed blocks in courses with fine joints, each block its own tone.
        const float course = 0.35f;
        const int row = static_cast<int>(std::floor(_s.y / course));
        // Odd courses shift by half a block, so upright joints do not meet from one course to the
        // next.
        const float x = _s.x + (row % 2 ? 0.3f : 0.0f);
        const float joint = Smooth(0.004f, 0.012f, CellEdge(x, _s.y, 0.6f, course));
        const float tone = 0.84f + 0.16f * Hash(static_cast<int>(std::floor(x / 0.6f)), row, seed);
        const float speck = Hash(static_cast<int>(_s.x * 260.0f), static_cast<int>(_s.y * 260.0f), seed);
        return Shade(_c, tone * (0.7f + 0.3f * joint) * (0.92f + 0.1f * grain + 0.05f * (speck - 0.5f)));
    }
    if (_pattern == "bronze")
    {
        // Cast metal under a mottled green patina.
        const float patina = Smooth(0.45f, 0.75f, PieceFbm(_s, 2.0f, 2.0f, seed + 25));
        return Shade(Mix(_c, Color{0.34f, 0.52f, 0.44f, 1.0f}, 0.6f * patina), 0.8f + 0.25f * grain);
    }
    if (_pattern == "teak")
    {
        // Narrow planks along the longer side with black caulked seams and staggered butts.
        const bool alongU = _s.width >= _s.height;
        const float across = alongU ? _s.y : _s.x;
        const float along = alongU ? _s.x : _s.y;
        const int plank = static_cast<int>(std::floor(across / 0.12f));
        // Planks are 2.4 m long and shift by 0, 0.8 or 1.6 m in turn, so butts line up again at
        // every third plank: plank 4 shifts by 0.8 m, as plank 1 does.
        const float butt = along + 0.8f * static_cast<float>(plank % 3);
        const float seam = Smooth(0.004f, 0.008f, CellEdge(butt, across, 2.4f, 0.12f));
        const float tone = 0.84f + 0.22f * Hash(plank, static_cast<int>(std::floor(butt / 2.4f)), seed);
        const float fibres = Value(across * 70.0f, along * 1.4f, seed + 3);
        return Mix(Color{0.09f, 0.08f, 0.07f, 1.0f}, Shade(_c, tone * (0.82f + 0.2f * fibres)), seam);
    }
    if (_pattern == "wicker")
    {
        // Canes woven over and under, each rounded across its width.
        const float cell = 0.04f;
        const int cx = static_cast<int>(std::floor(_s.x / cell));
        const int cy = static_cast<int>(std::floor(_s.y / cell));
        const float fx = _s.x / cell - static_cast<float>(cx);
        const float fy = _s.y / cell - static_cast<float>(cy);
        // Cells alternate like a chessboard: even ones are rounded across v and odd ones across u,
        // which gives the over and under of the weave.
        const float across = (cx + cy) % 2 == 0 ? fy : fx;
        // Half a sine wave, dark at both edges of the cane and brightest in the middle.
        const float cane = std::sin(across * 3.14159f);
        return Shade(_c,
                     (0.55f + 0.45f * cane) * (0.85f + 0.15f * grain) + 0.05f * (Hash(cx, cy, seed) - 0.5f));
    }
    if (_pattern == "cowhide")
    {
        const float blotch = PieceFbm(_s, 1.3f, 1.3f, seed + 12);
        // The narrow range turns smooth noise into patches with nearly sharp borders.
        return Mix(Shade(_c, 0.92f + 0.08f * grain), Color{0.08f, 0.07f, 0.07f, 1.0f},
                   Smooth(0.52f, 0.56f, blotch));
    }
    return Shade(_c, 0.9f + 0.1f * grain);
}

// A part without an entry of its own takes the common surface. The reference points into _spec,
// which must outlive it.
const SurfaceSpec& SurfaceOf(const MainTextureSpec& _spec, const std::string& _part)
{
    const auto it = _spec.parts.find(_part);
    return it == _spec.parts.end() ? _spec.surface : it->second;
}
} // namespace

const std::vector<std::string>& SurfacePatternNames()
{
    // Has to match the branches of Paint: a name missing here fails IsSurfacePattern, and one
    // without a branch is painted as plain grain.
    static const std::vector<std::string> names = {
        "paintedMetal", "wood",    "concrete", "plaster", "slabs",  "brick", "roofTiles",
        "corrugated",   "fabric",  "glass",    "rubber",  "chrome", "grass", "leaves",
        "bark",         "asphalt", "gravel",   "flames",  "water",  "straw", "stone",
        "bronze",       "teak",    "wicker",   "cowhide"};
    return names;
}

bool IsSurfacePattern(const std::string& _name)
{
    const auto& names = SurfacePatternNames();
    return std::find(names.begin(), names.end(), _name) != names.end();
}

float SurfaceGloss(const std::string& _pattern)
{
    if (_pattern == "paintedMetal" || _pattern == "flames" || _pattern == "glass" || _pattern == "chrome" ||
        _pattern == "water")
    {
        // Paint and flames share the lower gloss; glass, chrome and water get the higher one.
        return _pattern == "paintedMetal" || _pattern == "flames" ? 0.55f : 0.9f;
    }
    if (_pattern == "corrugated" || _pattern == "rubber" || _pattern == "bronze")
    {
        return 0.3f;
    }
    return 0.08f;
}

// Works in three passes whose order matters: the plain base, the pieces over it, then alpha
// cleared where nothing is covered, which must come last because put writes full alpha. Where two
// rectangles touch the same texel, the later one wins.
std::shared_ptr<engine::Texture> PaintMainTexture(const MainTextureSpec& _spec, const BuiltModel& _model,
                                                  int _size, const std::vector<std::uint8_t>* _coverage)
{
    // A size of zero or less becomes a single texel, so the divisions by size below hold.
    const int size = std::clamp(_size, 1, engine::Texture::kMaxSize);
    auto texture = std::make_shared<engine::Texture>(size, size);
    std::uint8_t* pixels = texture->data();
    const auto put = [&](int _x, int _y, const Color& _c)
    {
        std::uint8_t* p =
            pixels + (static_cast<size_t>(_y) * static_cast<size_t>(size) + static_cast<size_t>(_x)) * 4;
        // Shading can push a channel past 1, and converting a float too large for a byte is
        // undefined, hence the clamp. Adding 0.5 rounds to nearest: 0.5 becomes 128.
        p[0] = static_cast<std::uint8_t>(std::clamp(_c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = static_cast<std::uint8_t>(std::clamp(_c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = static_cast<std::uint8_t>(std::clamp(_c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = 255;
    };
    // Between the pieces (where grown coverage reaches), the plain surface.
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const Color c = _spec.surface.color;
            put(x, y, Shade(c, 0.9f));
        }
    }
    int piece = 0;
    for (const ModelPart& part : _model.parts)
    {
        const SurfaceSpec& surface = SurfaceOf(_spec, part.name);
        for (size_t r = 0; r < part.rects.size(); ++r, ++piece)
        {
            const engine::Vector4& rect = part.rects[r];
            // A rectangle without a size in metres is painted as one metre square.
            const engine::Vector2 metres = r < part.metres.size() ? part.metres[r] : engine::Vector2(1.0f);
            // Rounded outwards, so texels the rectangle only partly covers are painted too. At
            // size 256, x = 0.1 and width 0.25 run from 25.6 to 89.6, which gives texels 25 to 89.
            const int x0 = std::max(0, static_cast<int>(std::floor(rect.x * static_cast<float>(size))));
            const int y0 = std::max(0, static_cast<int>(std::floor(rect.y * static_cast<float>(size))));
            const int x1 =
                std::min(size, static_cast<int>(std::ceil((rect.x + rect.z) * static_cast<float>(size))));
            const int y1 =
                std::min(size, static_cast<int>(std::ceil((rect.y + rect.w) * static_cast<float>(size))));
            for (int y = y0; y < y1; ++y)
            {
                for (int x = x0; x < x1; ++x)
                {
                    // Taken at the texel's centre. An outer texel's centre may lie just outside
                    // the rectangle, as 25.5/256 does before 0.1, so the share is clamped; the
                    // small floor avoids dividing by zero width.
                    const float s =
                        std::clamp(((static_cast<float>(x) + 0.5f) / static_cast<float>(size) - rect.x) /
                                       std::max(rect.z, 1e-6f),
                                   0.0f, 1.0f);
                    const float t =
                        std::clamp(((static_cast<float>(y) + 0.5f) / static_cast<float>(size) - rect.y) /
                                       std::max(rect.w, 1e-6f),
                                   0.0f, 1.0f);
                    const Spot spot{s * metres.x, t * metres.y, metres.x, metres.y, piece, _spec.seed};
                    put(x, y, Paint(surface.pattern, surface.color, spot));
                }
            }
        }
    }
    // A mask of another size than the clamped texture is passed over, and the texture then stays
    // opaque.
    if (_coverage && _coverage->size() == static_cast<size_t>(size) * static_cast<size_t>(size))
    {
        for (size_t i = 0; i < _coverage->size(); ++i)
        {
            if (!(*_coverage)[i])
            {
                // Clears alpha but leaves the colour.
                pixels[i * 4 + 3] = 0;
            }
        }
    }
    // The texels were written through the raw pointer, so the texture is marked by hand, after the
    // last write.
    texture->MarkAllDirty();
    texture->useMipmaps = true;
    return texture;
}

} // namespace jetwash
