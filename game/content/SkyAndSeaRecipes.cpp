#include "game/content/RecipeFamilies.h"

#include "engine/render/Primitives.h"
#include "game/content/ModelBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash::recipes
{

namespace
{
using engine::Matrix4;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Things of the sea and the sky: seaplanes and their floats, pontoons and bollards, yachts,
// hot-air balloons and the cows they land among, airliners and their boarding stairs.

// Turns a piece made along +Z to stand along +Y.
Matrix4 Upright(const Vector3& _at)
{
    Matrix4 m(1.0f);
    m[1] = engine::Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    m[2] = engine::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m[3] = engine::Vector4(_at, 1.0f);
    return m;
}

// A block of _width x _depth stretched from _from to _to (its local Y).
void Beam(ModelBuilder& _b, const std::string& _part, const Vector3& _from, const Vector3& _to, float _width,
          float _depth, unsigned _skip = 0)
{
    const Vector3 along = _to - _from;
    const Vector3 y = glm::normalize(along);
    const Vector3 side = std::fabs(y.y) > 0.9f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 x = glm::normalize(glm::cross(side, y));
    const Vector3 z = glm::cross(x, y);
    Matrix4 m(1.0f);
    m[0] = engine::Vector4(x, 0.0f);
    m[1] = engine::Vector4(y, 0.0f);
    m[2] = engine::Vector4(z, 0.0f);
    m[3] = engine::Vector4((_from + _to) * 0.5f, 1.0f);
    _b.Block(_part, m, {_width, glm::length(along), _depth}, _skip);
}

// A flat four-cornered face (corners counter-clockwise seen from the side it faces).
void Face(ModelBuilder& _b, const std::string& _part, const Vector3& _a, const Vector3& _bCorner,
          const Vector3& _c, const Vector3& _d)
{
    const Vector3 normal = glm::normalize(glm::cross(_bCorner - _a, _d - _a));
    MeshData quad;
    quad.positions = {_a, _bCorner, _c, _d};
    quad.normals = {normal, normal, normal, normal};
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    FaceOutwards(quad);
    _b.Mesh(_part, std::move(quad), Matrix4(1.0f));
}

// A tapered slab (a wing, a tailplane, a fin) from a root section to a tip section, each given
// by its leading-edge centre, chord (towards -Z) and thickness, cut in _pieces along the span.
struct Section
{
    Vector3 lead; // the middle of the leading edge
    float chord;
    float thickness;
};

enum SlabFaces : unsigned
{
    kSlabTop = 1,   // the upper face (one side of a fin)
    kSlabUnder = 2, // the lower face (the other side of a fin)
    kSlabEdges = 4, // leading and trailing edges and the tip
    kSlabAll = 7
};

void Slab(ModelBuilder& _b, const std::string& _part, const Section& _root, const Section& _tip, int _pieces,
          bool _vertical = false, unsigned _faces = kSlabAll)
{
    const auto corner = [&](float _t, float _c, float _s)
    {
        const Vector3 lead = glm::mix(_root.lead, _tip.lead, _t);
        const float chord = glm::mix(_root.chord, _tip.chord, _t);
        const float thick = glm::mix(_root.thickness, _tip.thickness, _t) * 0.5f * _s;
        const Vector3 across = _vertical ? Vector3(thick, 0.0f, 0.0f) : Vector3(0.0f, thick, 0.0f);
        return lead + Vector3(0.0f, 0.0f, -chord * _c) + across;
    };
    const bool flip = _vertical ? _tip.lead.y > _root.lead.y : _tip.lead.x > _root.lead.x;
    const auto face = [&](const Vector3& _a, const Vector3& _b2, const Vector3& _c, const Vector3& _d)
    {
        if (flip)
        {
            Face(_b, _part, _a, _d, _c, _b2);
        }
        else
        {
            Face(_b, _part, _a, _b2, _c, _d);
        }
    };
    for (int k = 0; k < _pieces; ++k)
    {
        const float t0 = static_cast<float>(k) / static_cast<float>(_pieces);
        const float t1 = static_cast<float>(k + 1) / static_cast<float>(_pieces);
        const float s = _vertical ? -1.0f : 1.0f;
        if (_faces & kSlabTop)
        {
            face(corner(t0, 1, s), corner(t1, 1, s), corner(t1, 0, s), corner(t0, 0, s));
        }
        if (_faces & kSlabUnder)
        {
            face(corner(t0, 0, -s), corner(t1, 0, -s), corner(t1, 1, -s), corner(t0, 1, -s));
        }
        if (_faces & kSlabEdges)
        {
            face(corner(t0, 0, s), corner(t1, 0, s), corner(t1, 0, -s), corner(t0, 0, -s)); // leading
            face(corner(t0, 1, -s), corner(t1, 1, -s), corner(t1, 1, s), corner(t0, 1, s)); // trailing
        }
    }
    if (_faces & kSlabEdges)
    {
        face(corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, -1), corner(1, 0, -1)); // the tip
    }
}

// A propeller of _blades at _at, turning about Z.
void Propeller(ModelBuilder& _b, const Vector3& _at, float _radius, int _blades)
{
    _b.Mesh("propeller", Primitives::Sphere(_radius * 0.16f, 12, 8), Place(_at));
    for (int k = 0; k < _blades; ++k)
    {
        const float turn = 20.0f + 360.0f * static_cast<float>(k) / static_cast<float>(_blades);
        const Matrix4 at =
            Place(_at, {0.0f, 0.0f, turn}) * glm::translate(Matrix4(1.0f), {0.0f, _radius * 0.55f, 0.0f});
        _b.Block("propeller", at * glm::rotate(Matrix4(1.0f), glm::radians(18.0f), Vector3(0.0f, 1.0f, 0.0f)),
                 {_radius * 0.16f, _radius * 0.9f, 0.03f});
    }
}

// --- Seaplane ---------------------------------------------------------------------------------

// Heights above the water line, the model's y = 0.
constexpr float kFloatY = 0.2f;
constexpr float kFloatRadius = 0.34f;
constexpr float kFuselageBottom = 1.3f;
constexpr float kFuselageRadius = 0.62f;
constexpr float kSeaplaneWingY = 2.6f; // the wing's middle: a person walks under it

float FloatsApart(float _span)
{
    return std::clamp(_span * 0.11f, 1.2f, 1.7f);
}

BuiltModel Seaplane(const RecipeValues& _v)
{
    const float L = Get(_v, "length");
    const float span = Get(_v, "wingSpan");
    ModelBuilder b({"fuselage", "wings", "tail", "glass", "propeller"});
    const float R = kFuselageRadius;
    const float yc = kFuselageBottom + R;
    // A high-wing cabin: the body tapers to the tail, the cowling rounds off at the nose.
    b.Mesh("fuselage",
           Lathe({{-0.5f * L, 0.1f}, {-0.3f * L, 0.36f}, {-0.08f * L, 0.58f}, {0.05f * L, R}}, 20),
           Place({0.0f, yc, 0.0f}));
    b.Mesh(
        "fuselage",
        Lathe({{0.05f * L, R}, {0.3f * L, R}, {0.42f * L, 0.56f}, {0.48f * L, 0.4f}, {0.5f * L, 0.12f}}, 20),
        Place({0.0f, yc, 0.0f}));
    Propeller(b, {0.0f, yc, 0.5f * L + 0.06f}, 1.0f, 2);
    // The windscreen leaning back over the cowling, side windows along the cabin.
    b.Block("glass", Place({0.0f, yc + 0.42f, 0.25f * L}, {-40.0f, 0.0f, 0.0f}), {0.8f, 0.5f, 0.04f}, kNegZ);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("glass", {side * (R * 0.95f + 0.01f), yc + 0.18f, 0.12f * L}, {0.04f, 0.36f, 0.2f * L},
                side > 0 ? kNegX : kPosX);
    }
    // The wing sits on the cabin roof, braced by a strut each side.
    const float chord = 0.17f * L;
    const float wingZ = 0.22f * L;
    b.Block("wings", {0.0f, kSeaplaneWingY, wingZ - chord * 0.5f}, {span, 0.14f, chord});
    b.Block("wings", {0.0f, (yc + R * 0.8f + kSeaplaneWingY) * 0.5f, wingZ - chord * 0.5f},
            {R * 0.9f, kSeaplaneWingY - yc - R * 0.8f, chord * 0.8f}, kPosY);
    for (const float side : {-1.0f, 1.0f})
    {
        Beam(b, "wings", {side * R * 0.8f, yc - R * 0.5f, wingZ - chord * 0.5f},
             {side * span * 0.25f, kSeaplaneWingY - 0.07f, wingZ - chord * 0.5f}, 0.07f, 0.14f);
    }
    // Tailplane and fin over the narrow end.
    const float tailZ = -0.42f * L;
    b.Block("tail", {0.0f, yc + 0.12f, tailZ}, {0.38f * L, 0.07f, 0.1f * L});
    b.Block("tail", {0.0f, yc + 0.25f + 0.6f, tailZ - 0.01f * L}, {0.07f, 1.2f, 0.12f * L}, kNegY);
    return b.Finish();
}

BuiltModel SeaplaneFloats(const RecipeValues& _v)
{
    const float L = Get(_v, "length");
    const float apart = FloatsApart(Get(_v, "wingSpan"));
    const float length = 0.78f * L;
    ModelBuilder b({"floats", "struts"});
    const std::vector<Vector2> hull = {{-0.5f * length, 0.06f}, {-0.3f * length, 0.26f},
                                       {0.0f, kFloatRadius},    {0.3f * length, kFloatRadius},
                                       {0.46f * length, 0.24f}, {0.5f * length, 0.08f}};
    for (const float side : {-1.0f, 1.0f})
    {
        // Only what shows above the water and outside the pair: the keel and the inner flank
        // face each other under the fuselage where no one reaches.
        const float from = side > 0 ? -25.0f : -20.0f;
        const float to = side > 0 ? 200.0f : 205.0f;
        b.Mesh("floats", Lathe(hull, 16, from, to), Place({side * apart, kFloatY, 0.02f * L}));
        for (const float along : {0.22f, -0.18f})
        {
            Beam(b, "struts", {side * apart, kFloatY + kFloatRadius - 0.04f, along * L},
                 {side * kFuselageRadius * 0.55f, kFuselageBottom + 0.12f, along * L}, 0.07f, 0.12f);
        }
    }
    // Spreader bars tie the floats together fore and aft, and close the pocket between them.
    for (const float along : {0.42f, -0.4f})
    {
        const float z = 0.02f * L + along * length;
        Beam(b, "struts", {-apart, kFloatY + 0.22f, z}, {apart, kFloatY + 0.22f, z}, 0.1f, 0.1f);
    }
    return b.Finish();
}

// --- Harbour ----------------------------------------------------------------------------------

BuiltModel Pontoon(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    ModelBuilder b({"deck", "sides"});
    b.Block("deck", {0.0f, height - 0.04f, 0.0f}, {width, 0.08f, length}, kNegY);
    b.Block("sides", {0.0f, (height - 0.08f) * 0.5f, 0.0f}, {width - 0.1f, height - 0.08f, length - 0.1f},
            kNegY | kPosY);
    return b.Finish();
}

BuiltModel Bollard(const RecipeValues& _v)
{
    const float h = Get(_v, "height");
    ModelBuilder b({"iron"});
    b.Mesh("iron",
           Lathe({{0.0f, 0.19f},
                  {0.05f, 0.17f},
                  {0.55f * h, 0.13f},
                  {0.8f * h, 0.12f},
                  {0.84f * h, 0.2f},
                  {0.94f * h, 0.2f},
                  {h, 0.1f},
                  {h + 0.001f, 0.0f}},
                 16),
           Upright({0.0f, 0.0f, 0.0f}));
    return b.Finish();
}

// --- Yacht ------------------------------------------------------------------------------------

// Where the yacht's parts lie, from its length and beam: one layout for the deck, the hull and
// the cabin, so that each fits the others.
struct YachtLayout
{
    float length, beam;
    float deckY;     // above the water line
    float bowLength; // where the sides start to close in to the stem
    float cabinFrom, cabinTo, cabinHalfWidth;

    explicit YachtLayout(const RecipeValues& _v)
        : length(Get(_v, "length")), beam(Get(_v, "beam")), deckY(0.95f), bowLength(0.3f * length),
          cabinFrom(-0.12f * length), cabinTo(0.18f * length), cabinHalfWidth(0.3f * beam)
    {
    }
    float stern() const { return -0.5f * length; }
    float bow() const { return 0.5f * length; }
    static constexpr int kStations = 24; // the hull's sections, stern to stem
    float Station(int _i) const { return stern() + length * static_cast<float>(_i) / kStations; }
    // Half the width at z: full aft, closing in along a curve to the stem.
    float Curve(float _z) const
    {
        const float t = std::clamp((_z - (bow() - bowLength)) / bowLength, 0.0f, 1.0f);
        return 0.5f * beam * std::sqrt(std::max(0.0f, 1.0f - t * t)) + 0.02f * (1.0f - t);
    }
    // Straight between the stations, so the hull's faces and the deck's edge meet exactly.
    float HalfWidth(float _z) const
    {
        const float s = std::clamp((_z - stern()) / length, 0.0f, 1.0f) * kStations;
        const int i = std::min(kStations - 1, static_cast<int>(s));
        return glm::mix(Curve(Station(i)), Curve(Station(i + 1)), s - static_cast<float>(i));
    }
    // The bulwark's inner face, _inset inside the side and never past the middle.
    float Inside(float _z, float _inset) const { return std::max(0.0f, HalfWidth(_z) - _inset); }
};

constexpr float kBulwark = 1.0f; // solid, as on a big yacht: nobody steps off

// A deck area from z0 to z1 between the sides (or, with _inner, out from the cabin's sides).
void DeckPiece(ModelBuilder& _b, const YachtLayout& _y, float _z0, float _z1, float _x0, float _x1, int _rows)
{
    const float inset = 0.12f; // inside the bulwark
    _b.Mesh("planks",
            Grid(4, _rows,
                 [&](float _u, float _v, Vector3& _normal)
                 {
                     _normal = {0.0f, 1.0f, 0.0f};
                     const float z = glm::mix(_z0, _z1, _v);
                     const float half = _y.Inside(z, inset);
                     const float x0 = std::clamp(_x0, -half, half);
                     const float x1 = std::clamp(_x1, -half, half);
                     return Vector3(glm::mix(x0, x1, _u), _y.deckY, z);
                 }),
            Matrix4(1.0f));
}

BuiltModel YachtDeck(const RecipeValues& _v)
{
    const YachtLayout y(_v);
    ModelBuilder b({"planks"});
    const float wide = y.beam;
    // Aft deck, the side decks past the cabin, the foredeck and the narrowing bow.
    DeckPiece(b, y, y.stern() + 0.21f, y.cabinFrom, -wide, wide, 2);
    for (const float side : {-1.0f, 1.0f})
    {
        const float x0 = side * y.cabinHalfWidth;
        DeckPiece(b, y, y.cabinFrom, y.cabinTo, side > 0 ? x0 : -wide, side > 0 ? wide : x0, 3);
    }
    const float foreTo = y.bow() - y.bowLength;
    DeckPiece(b, y, y.cabinTo, foreTo, -wide, wide, 2);
    DeckPiece(b, y, foreTo, y.bow() - 0.35f, -wide, wide, 10);
    return b.Finish();
}

// The hull under the deck: topsides down to the water, the solid bulwark round the deck with its
// capping rail, and the transom.
BuiltModel YachtHull(const RecipeValues& _v)
{
    const YachtLayout y(_v);
    ModelBuilder b({"topsides", "bulwark", "capping", "boottop"});
    const int steps = YachtLayout::kStations;
    const float top = y.deckY + kBulwark;
    for (const float side : {-1.0f, 1.0f})
    {
        for (int k = 0; k < steps; ++k)
        {
            const float z0 = y.Station(k);
            const float z1 = y.Station(k + 1);
            const float w0 = y.HalfWidth(z0) * side;
            const float w1 = y.HalfWidth(z1) * side;
            const auto face = [&](const std::string& _part, float _lo, float _hi, float _in)
            {
                const Vector3 a(w0 - side * _in, _lo, z0), c(w1 - side * _in, _hi, z1);
                const Vector3 bb(w1 - side * _in, _lo, z1), d(w0 - side * _in, _hi, z0);
                if (side > 0)
                {
                    Face(b, _part, bb, a, d, c);
                }
                else
                {
                    Face(b, _part, a, bb, c, d);
                }
            };
            face("boottop", -0.05f, 0.15f, 0.0f);
            face("topsides", 0.15f, top, 0.0f);
            // The bulwark's inner face, seen from the deck.
            const float i0 = side * y.Inside(z0, 0.12f);
            const float i1 = side * y.Inside(z1, 0.12f);
            const Vector3 a(i0, y.deckY, z0), bb(i1, y.deckY, z1);
            const Vector3 c(i1, top, z1), d(i0, top, z0);
            if (side > 0)
            {
                Face(b, "bulwark", a, bb, c, d);
            }
            else
            {
                Face(b, "bulwark", bb, a, d, c);
            }
            const Vector3 e(w0, top, z0), f(w1, top, z1);
            if (side > 0)
            {
                Face(b, "capping", d, c, f, e);
            }
            else
            {
                Face(b, "capping", c, d, e, f);
            }
        }
    }
    const float half = y.HalfWidth(y.stern());
    b.Block("topsides", {0.0f, (top - 0.05f) * 0.5f, y.stern() - 0.01f}, {2.0f * half, top + 0.05f, 0.02f},
            kPosZ | kNegY);
    b.Block("bulwark", {0.0f, y.deckY + kBulwark * 0.5f, y.stern() + 0.11f},
            {2.0f * half - 0.24f, kBulwark, 0.2f}, kNegY);
    return b.Finish();
}

BuiltModel YachtCabin(const RecipeValues& _v)
{
    const YachtLayout y(_v);
    ModelBuilder b({"walls", "roof", "glass", "doors"});
    const float length = y.cabinTo - y.cabinFrom;
    const float z = (y.cabinFrom + y.cabinTo) * 0.5f;
    const float h = 2.1f;
    const float w = 2.0f * y.cabinHalfWidth;
    b.Block("walls", {0.0f, y.deckY + h * 0.5f, z}, {w, h, length}, kNegY | kPosY);
    b.Block("roof", {0.0f, y.deckY + h + 0.06f, z - 0.3f}, {w + 0.5f, 0.12f, length + 1.2f});
    // A band of windows all round, the saloon doors aft.
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("glass", {side * (w * 0.5f + 0.01f), y.deckY + h * 0.62f, z + 0.05f * length},
                {0.02f, h * 0.34f, length * 0.8f}, side > 0 ? kNegX : kPosX);
    }
    b.Block("glass", Place({0.0f, y.deckY + h * 0.62f, y.cabinTo + 0.01f}), {w * 0.8f, h * 0.34f, 0.02f},
            kNegZ);
    b.Block("doors", {0.0f, y.deckY + h * 0.45f, y.cabinFrom - 0.01f}, {w * 0.5f, h * 0.86f, 0.02f}, kPosZ);
    return b.Finish();
}

BuiltModel SunLounger(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    ModelBuilder b({"cushion", "frame"});
    const float w = 0.7f;
    b.Block("cushion", {0.0f, 0.34f, -0.15f * length}, {w, 0.1f, 0.7f * length}, kNegY);
    // The backrest raised at the head end (+Z).
    Beam(b, "cushion", {0.0f, 0.36f, 0.2f * length}, {0.0f, 0.78f, 0.46f * length}, w, 0.1f);
    b.Block("frame", {0.0f, 0.21f, 0.0f}, {w + 0.04f, 0.16f, length * 0.96f}, kNegY | kPosY);
    for (const float side : {-1.0f, 1.0f})
    {
        for (const float end : {-0.44f, 0.4f})
        {
            b.Block("frame", {side * w * 0.42f, 0.065f, end * length}, {0.05f, 0.13f, 0.05f}, kNegY | kPosY);
        }
    }
    return b.Finish();
}

// --- Balloon ----------------------------------------------------------------------------------

BuiltModel BalloonBasket(const RecipeValues& _v)
{
    const float s = Get(_v, "size");
    const float h = Get(_v, "height");
    ModelBuilder b({"wicker", "rim", "frame", "burner"});
    b.Block("wicker", {0.0f, (h - 0.08f) * 0.5f, 0.0f}, {s, h - 0.08f, s}, kNegY | kPosY);
    // The padded leather rim round the top, inside and out.
    const float rim = 0.1f;
    for (int k = 0; k < 4; ++k)
    {
        const Matrix4 at = Place({0.0f, h - 0.05f, 0.0f}, {0.0f, 90.0f * static_cast<float>(k), 0.0f});
        b.Block("rim", at * glm::translate(Matrix4(1.0f), {0.0f, 0.0f, (s - rim) * 0.5f + 0.01f}),
                {s + 0.02f - (k % 2 ? 2 * rim : 0.0f), 0.12f, rim}, kNegY);
    }
    // Four poles up from the corners to the burner frame, and the twin burner under it.
    const float top = h + 1.3f;
    for (const float x : {-1.0f, 1.0f})
    {
        for (const float z : {-1.0f, 1.0f})
        {
            Beam(b, "frame", {x * (s * 0.5f - 0.08f), h, z * (s * 0.5f - 0.08f)}, {x * 0.32f, top, z * 0.32f},
                 0.05f, 0.05f);
        }
    }
    for (int k = 0; k < 4; ++k)
    {
        const Matrix4 at = Place({0.0f, top + 0.03f, 0.0f}, {0.0f, 90.0f * static_cast<float>(k), 0.0f});
        b.Block("frame", at * glm::translate(Matrix4(1.0f), {0.0f, 0.0f, 0.33f}), {0.72f, 0.06f, 0.06f});
    }
    for (const float x : {-0.12f, 0.12f})
    {
        b.Mesh("burner", Lathe({{0.0f, 0.12f}, {0.28f, 0.12f}, {0.34f, 0.08f}, {0.341f, 0.0f}}, 12),
               Upright({x, top + 0.06f, 0.0f}));
        b.Mesh("burner", Lathe({{-0.001f, 0.0f}, {0.0f, 0.06f}, {0.12f, 0.06f}}, 10),
               Upright({x, top - 0.12f, 0.0f}));
    }
    return b.Finish();
}

// The inside of the basket (lining, floor and the fuel cylinders standing in it): scenery.
BuiltModel BasketLining(const RecipeValues& _v)
{
    const float s = Get(_v, "size");
    const float h = Get(_v, "height");
    ModelBuilder b({"lining", "cylinders"});
    const float in = s * 0.5f - 0.04f;
    for (int k = 0; k < 4; ++k)
    {
        const Matrix4 at = Place({0.0f, h * 0.5f, 0.0f}, {0.0f, 90.0f * static_cast<float>(k), 0.0f});
        b.Quad("lining", at * glm::translate(Matrix4(1.0f), {0.0f, 0.0f, in}), {-in, 0.0f, 0.0f},
               {0.0f, h * 0.5f, 0.0f});
    }
    b.Quad("lining", Place({0.0f, 0.08f, 0.0f}), {in, 0.0f, 0.0f}, {0.0f, 0.0f, -in});
    for (const float x : {-1.0f, 1.0f})
    {
        b.Mesh("cylinders",
               Lathe({{0.0f, 0.17f}, {h - 0.25f, 0.17f}, {h - 0.15f, 0.08f}, {h - 0.149f, 0.0f}}, 12),
               Upright({x * (in - 0.2f), 0.08f, in - 0.2f}));
    }
    return b.Finish();
}

// The envelope lying deflated along +Z from its mouth: a long soft mound in gores of two
// colours, with folds across it.
BuiltModel BalloonEnvelope(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    ModelBuilder b({"gores", "stripes"});
    const int gores = 8;
    const auto halfWidth = [&](float _t)
    {
        // Narrow at the mouth, full in the middle, rounded at the crown.
        return 0.5f * width *
               (0.25f + 0.75f * std::sqrt(std::sin(3.14159f * std::clamp(0.1f + 0.9f * _t, 0.0f, 1.0f))));
    };
    const auto surface = [&](float _across, float _t)
    {
        const float x = _across * halfWidth(_t);
        const float bulge = std::pow(std::max(0.0f, 1.0f - _across * _across), 0.6f);
        const float folds =
            1.0f + 0.12f * std::sin(_t * 37.0f) + 0.08f * std::sin(_across * 9.0f + _t * 11.0f);
        const float rise = height * std::sqrt(std::max(0.0f, std::sin(3.14159f * (0.15f + 0.85f * _t))));
        return Vector3(x, 0.03f + rise * bulge * folds, (_t - 0.5f) * length);
    };
    for (int g = 0; g < gores; ++g)
    {
        const float a0 = -1.0f + 2.0f * static_cast<float>(g) / gores;
        const float a1 = -1.0f + 2.0f * static_cast<float>(g + 1) / gores;
        b.Mesh(g % 2 ? "stripes" : "gores",
               Grid(3, 28,
                    [&](float _u, float _t, Vector3& _normal)
                    {
                        const float across = glm::mix(a0, a1, _u);
                        const Vector3 p = surface(across, _t);
                        const Vector3 du = surface(std::min(1.0f, across + 0.01f), _t) -
                                           surface(std::max(-1.0f, across - 0.01f), _t);
                        const Vector3 dt = surface(across, std::min(1.0f, _t + 0.01f)) -
                                           surface(across, std::max(0.0f, _t - 0.01f));
                        _normal = glm::normalize(glm::cross(dt, du) + Vector3(0.0f, 1e-4f, 0.0f));
                        if (_normal.y < 0.0f)
                        {
                            _normal = -_normal;
                        }
                        return p;
                    }),
               Matrix4(1.0f));
    }
    return b.Finish();
}

BuiltModel Cow(const RecipeValues& _v)
{
    const float s = Get(_v, "height") / 1.4f;
    ModelBuilder b({"hide", "head", "legs", "horns"});
    b.Block("hide", {0.0f, 1.0f * s, 0.0f}, {0.62f * s, 0.62f * s, 1.55f * s});
    b.Block("head", Place({0.0f, 1.12f * s, 0.92f * s}, {25.0f, 0.0f, 0.0f}),
            {0.34f * s, 0.36f * s, 0.5f * s});
    b.Block("head", {0.0f, 1.18f * s, 0.72f * s}, {0.3f * s, 0.34f * s, 0.3f * s});
    for (const float x : {-1.0f, 1.0f})
    {
        for (const float z : {-0.6f, 0.55f})
        {
            b.Block("legs", {x * 0.2f * s, 0.36f * s, z * s}, {0.13f * s, 0.72f * s, 0.14f * s},
                    kNegY | kPosY);
        }
        Beam(b, "horns", {x * 0.12f * s, 1.36f * s, 0.8f * s}, {x * 0.3f * s, 1.48f * s, 0.78f * s},
             0.05f * s, 0.05f * s);
    }
    return b.Finish();
}

// --- Airliner ---------------------------------------------------------------------------------

// The airliner stands tall on its undercarriage, so a person walks under its wings; what the
// jet reaches from the apron (the belly and flanks, the undersides, the engines and fins) is
// the cleanable "airliner", what it cannot (the crown, the tops of the wings and tailplane,
// the flight deck's windows) is the "airlinerTop" laid over it as scenery.
struct AirlinerShape
{
    float L, S, R, bottom, yc, wingY, wingZ, rootChord, tailZ, tailY;
    explicit AirlinerShape(const RecipeValues& _v)
        : L(Get(_v, "length")), S(Get(_v, "wingSpan")), R(0.045f * L), bottom(1.95f), yc(bottom + R),
          wingY(bottom + 0.15f), wingZ(0.08f * L), rootChord(0.15f * L), tailZ(-0.4f * L),
          tailY(yc + 0.2f * R)
    {
    }
};

constexpr float kCrownFrom = 15.0f; // degrees above the flanks where the unreachable crown begins

void AirlinerHull(ModelBuilder& _b, const AirlinerShape& _a, const std::string& _part, float _from, float _to)
{
    const float L = _a.L;
    const float R = _a.R;
    const std::vector<Vector2> profile = {{-0.5f * L, 0.12f},
                                          {-0.4f * L, 0.42f * R},
                                          {-0.28f * L, 0.78f * R},
                                          {-0.16f * L, R},
                                          {0.0f, R},
                                          {0.16f * L, R},
                                          {0.3f * L, R},
                                          {0.38f * L, 0.94f * R},
                                          {0.44f * L, 0.74f * R},
                                          {0.48f * L, 0.45f * R},
                                          {0.5f * L, 0.06f}};
    for (size_t i = 0; i + 1 < profile.size(); i += 2)
    {
        const std::vector<Vector2> section(profile.begin() + static_cast<std::ptrdiff_t>(i),
                                           profile.begin() +
                                               static_cast<std::ptrdiff_t>(std::min(i + 3, profile.size())));
        _b.Mesh(_part, Lathe(section, 14, _from, _to), Place({0.0f, _a.yc, 0.0f}));
    }
}

void AirlinerWings(ModelBuilder& _b, const AirlinerShape& _a, unsigned _faces)
{
    for (const float side : {-1.0f, 1.0f})
    {
        Slab(_b, "wings", {{side * _a.R * 0.7f, _a.wingY, _a.wingZ}, _a.rootChord, 0.3f},
             {{side * 0.5f * _a.S, _a.wingY + 0.3f, _a.wingZ - 0.06f * _a.L}, 0.055f * _a.L, 0.12f}, 3, false,
             _faces);
        Slab(_b, "tail", {{side * 0.25f, _a.tailY, _a.tailZ}, 0.11f * _a.L, 0.16f},
             {{side * 0.2f * _a.S, _a.tailY + 0.1f, _a.tailZ - 0.04f * _a.L}, 0.06f * _a.L, 0.08f}, 2, false,
             _faces);
    }
}

BuiltModel Airliner(const RecipeValues& _v)
{
    const AirlinerShape a(_v);
    const float L = a.L;
    const float S = a.S;
    const float R = a.R;
    ModelBuilder b({"fuselage", "wings", "engines", "propeller", "tail", "glass", "gear"});
    AirlinerHull(b, a, "fuselage", 180.0f - kCrownFrom, 360.0f + kCrownFrom);
    // A row of cabin windows along each flank.
    const float windowY = a.yc + 0.12f * R;
    const float flank = std::sqrt(R * R - 0.0144f * R * R);
    for (const float side : {-1.0f, 1.0f})
    {
        for (int k = 0; k < 14; ++k)
        {
            const float z = -0.22f * L + static_cast<float>(k) * (0.5f * L / 14.0f);
            b.Block("glass", {side * (flank + 0.01f), windowY, z}, {0.04f, 0.32f, 0.3f},
                    side > 0 ? kNegX : kPosX);
        }
    }
    AirlinerWings(b, a, kSlabUnder | kSlabEdges);
    // Four engines slung under the wings' leading edges.
    for (const float side : {-1.0f, 1.0f})
    {
        for (const float at : {0.17f, 0.33f})
        {
            const float x = side * at * S;
            const float t = (at * S - R * 0.7f) / (0.5f * S - R * 0.7f);
            const float lead = a.wingZ - 0.06f * L * t;
            const float y = a.wingY + 0.3f * t - 0.42f;
            b.Mesh("engines",
                   Lathe({{-2.8f, 0.12f},
                          {-1.5f, 0.48f},
                          {0.0f, 0.58f},
                          {1.0f, 0.58f},
                          {1.3f, 0.44f},
                          {1.35f, 0.1f}},
                         14, 120.0f, 420.0f),
                   Place({x, y, lead}));
            Propeller(b, {x, y, lead + 1.42f}, 1.15f, 3);
        }
    }
    // Triple fins, as the classic airliners had.
    for (const float x : {-0.2f * S, 0.0f, 0.2f * S})
    {
        const float base = x == 0.0f ? a.yc + 0.4f * R : a.tailY + 0.1f;
        Slab(b, "tail", {{x, base, a.tailZ - 0.01f * L}, 0.09f * L, 0.12f},
             {{x, base + 0.1f * L * (x == 0.0f ? 0.7f : 1.0f), a.tailZ - 0.05f * L}, 0.05f * L, 0.08f}, 1,
             true);
    }
    // The undercarriage: twin mains under the inner engines, the nose wheel.
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * 0.17f * S;
        Beam(b, "gear", {x, 0.45f, a.wingZ - 0.9f}, {x, a.wingY - 0.4f, a.wingZ - 0.9f}, 0.16f, 0.16f);
        for (const float w : {-0.24f, 0.24f})
        {
            b.Wheel("gear", {x + w, 0.45f, a.wingZ - 0.9f}, 0.45f, 0.26f);
        }
    }
    Beam(b, "gear", {0.0f, 0.34f, 0.4f * L}, {0.0f, a.bottom + 0.2f, 0.4f * L}, 0.12f, 0.12f);
    b.Wheel("gear", {0.0f, 0.34f, 0.4f * L}, 0.34f, 0.22f);
    return b.Finish();
}

BuiltModel AirlinerTop(const RecipeValues& _v)
{
    const AirlinerShape a(_v);
    ModelBuilder b({"crown", "wings", "tail", "glass"});
    AirlinerHull(b, a, "crown", kCrownFrom, 180.0f - kCrownFrom);
    AirlinerWings(b, a, kSlabTop);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("glass",
                Place({side * 0.42f * a.R, a.yc + 0.5f * a.R, 0.43f * a.L}, {-30.0f, side * 35.0f, 0.0f}),
                {0.8f, 0.36f, 0.04f}, kNegZ);
    }
    return b.Finish();
}

BuiltModel AirStairs(const RecipeValues& _v)
{
    const float top = Get(_v, "height");
    const int steps = Count(_v, "steps");
    ModelBuilder b({"steps", "rails", "chassis", "wheels"});
    const float run = top * 1.1f;
    const float w = 1.2f;
    const float rise = top / static_cast<float>(steps);
    for (int k = 0; k < steps; ++k)
    {
        const float y = rise * static_cast<float>(k + 1);
        const float z = -run * 0.5f + run * (static_cast<float>(k) + 0.5f) / static_cast<float>(steps);
        b.Block("steps", {0.0f, y - 0.03f, z}, {w, 0.06f, run / static_cast<float>(steps) + 0.02f}, kNegY);
    }
    b.Block("steps", {0.0f, top - 0.03f, run * 0.5f + 0.5f}, {w, 0.06f, 1.0f}, kNegY);
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * (w * 0.5f + 0.04f);
        Beam(b, "chassis", {x, 0.35f, -run * 0.5f}, {x, top, run * 0.5f + 0.05f}, 0.08f, 0.3f);
        Beam(b, "rails", {x, 1.25f, -run * 0.5f}, {x, top + 0.95f, run * 0.5f}, 0.05f, 0.05f);
        for (int k = 0; k <= 3; ++k)
        {
            const float z = -run * 0.5f + run * static_cast<float>(k) / 3.0f;
            const float y = 0.35f + (top - 0.35f) * static_cast<float>(k) / 3.0f;
            b.Block("rails", {x, y + 0.5f, z}, {0.04f, 0.9f, 0.04f});
        }
        b.Block("rails", {x, top + 0.5f, run * 0.5f + 0.95f}, {0.04f, 1.0f, 0.04f});
        for (const float z : {-0.3f, 0.3f})
        {
            b.Wheel("wheels", {side * 0.7f, 0.3f, z * run}, 0.3f, 0.2f);
        }
    }
    b.Block("chassis", {0.0f, 0.45f, 0.0f}, {w + 0.1f, 0.3f, run * 0.9f}, kNegY);
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> SkyAndSeaRecipes()
{
    const std::vector<RecipeParameter> seaplane = {{"length", 7.0f, 12.0f, 9.5f},
                                                   {"wingSpan", 10.0f, 16.0f, 13.0f}};
    const std::vector<RecipeParameter> yacht = {{"length", 12.0f, 30.0f, 18.0f}, {"beam", 4.0f, 8.0f, 6.0f}};
    const std::vector<RecipeParameter> airliner = {{"length", 20.0f, 40.0f, 30.0f},
                                                   {"wingSpan", 24.0f, 46.0f, 36.0f}};
    const std::vector<RecipeParameter> basket = {{"size", 1.0f, 1.8f, 1.3f}, {"height", 0.9f, 1.3f, 1.1f}};
    return {
        {"seaplane", seaplane, {"fuselage", "wings", "tail", "glass", "propeller"}, Seaplane},
        {"seaplaneFloats", seaplane, {"floats", "struts"}, SeaplaneFloats},
        {"pontoon",
         {{"length", 2.0f, 60.0f, 12.0f}, {"width", 1.0f, 12.0f, 2.5f}, {"height", 0.1f, 1.5f, 0.28f}},
         {"deck", "sides"},
         Pontoon},
        {"bollard", {{"height", 0.5f, 1.2f, 0.7f}}, {"iron"}, Bollard},
        {"yachtDeck", yacht, {"planks"}, YachtDeck},
        {"yachtHull", yacht, {"topsides", "bulwark", "capping", "boottop"}, YachtHull},
        {"yachtCabin", yacht, {"walls", "roof", "glass", "doors"}, YachtCabin},
        {"sunLounger", {{"length", 1.6f, 2.2f, 1.9f}}, {"cushion", "frame"}, SunLounger},
        {"balloonBasket", basket, {"wicker", "rim", "frame", "burner"}, BalloonBasket},
        {"basketLining", basket, {"lining", "cylinders"}, BasketLining},
        {"balloonEnvelope",
         {{"length", 8.0f, 24.0f, 15.0f}, {"width", 3.0f, 10.0f, 6.0f}, {"height", 0.3f, 2.0f, 0.9f}},
         {"gores", "stripes"},
         BalloonEnvelope},
        {"cow", {{"height", 1.1f, 1.6f, 1.4f}}, {"hide", "head", "legs", "horns"}, Cow},
        {"airliner",
         airliner,
         {"fuselage", "wings", "engines", "propeller", "tail", "glass", "gear"},
         Airliner},
        {"airlinerTop", airliner, {"crown", "wings", "tail", "glass"}, AirlinerTop},
        {"airStairs",
         {{"height", 1.5f, 4.0f, 2.6f}, {"steps", 6.0f, 20.0f, 12.0f}},
         {"steps", "rails", "chassis", "wheels"},
         AirStairs},
    };
}

} // namespace jetwash::recipes
