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

// Farm and town: a tractor with its trailer and hay bales, a tiered fountain, a general on
// his horse, lamp posts, and a wind turbine with one blade lowered onto its cradles.

// A blade's cross-section at t (0 at the root, 1 at the tip): half its chord and half its
// thickness. Round at the root, widest a fifth of the way out, thin at the tip.
Vector2 BladeSection(float _t, float _root, float _chord)
{
    const float wide = 0.22f;
    if (_t < 0.06f)
    {
        return {_root, _root};
    }
    if (_t < wide)
    {
        const float k = (_t - 0.06f) / (wide - 0.06f);
        const float s = k * k * (3.0f - 2.0f * k);
        return {glm::mix(_root, _chord * 0.5f, s), glm::mix(_root, _chord * 0.18f, s)};
    }
    const float k = (_t - wide) / (1.0f - wide);
    return {_chord * 0.5f * (1.0f - 0.78f * k), std::max(0.02f, _chord * 0.18f * (1.0f - 0.85f * k))};
}

// A point of the section at angle _a: the chord along Y (leading edge up), thinner towards
// the trailing edge.
Vector3 BladePoint(const Vector2& _section, float _a)
{
    const float trailing = 0.45f + 0.55f * (0.5f + 0.5f * std::cos(_a));
    return {_section.y * std::sin(_a) * trailing, _section.x * std::cos(_a), 0.0f};
}

// A wind turbine blade along +Z from its root at z = 0, in pieces about as long as they are
// round; _stations cross-sections in all.
void Blade(ModelBuilder& _b, const std::string& _part, const Matrix4& _at, float _length, float _root,
           float _chord, int _stations, int _around)
{
    const auto perimeter = [&](float _t)
    {
        const Vector2 s = BladeSection(_t, _root, _chord);
        return kPi * (s.x + s.y) * 1.1f;
    };
    float start = 0.0f;
    while (start < 1.0f - 1e-4f)
    {
        const float end = std::min(
            1.0f, start + std::max(perimeter(start) / _length, 1.0f / static_cast<float>(_stations)));
        const float piece = (end - start) * _length;
        const int rows = std::max(1, static_cast<int>(std::lround((end - start) * static_cast<float>(_stations))));
        const auto point = [&](float _u, float _v, Vector3& _normal)
        {
            const float t = glm::mix(start, end, _v);
            const Vector2 section = BladeSection(t, _root, _chord);
            const float a = 2.0f * kPi * _u;
            const Vector3 p = BladePoint(section, a);
            const Vector3 tangent = BladePoint(section, a + 0.01f) - BladePoint(section, a - 0.01f);
            _normal = glm::normalize(Vector3(tangent.y, -tangent.x, 0.0f));
            _normal = glm::normalize(glm::dot(_normal, p) < 0.0f ? -_normal : _normal);
            return Vector3(p.x, p.y, start * _length + _v * piece);
        };
        _b.Mesh(_part, Grid(_around, rows, point), _at);
        start = end;
    }
}

// --- Farm ---------------------------------------------------------------------------------

const std::vector<std::string> kTractorParts = {"body", "glass", "wheels", "trim"};

// A tyre with a hub standing a little proud of its outer side (level with it they would
// fight for the same depth).
void FarmWheel(ModelBuilder& _b, float _x, float _z, float _radius, float _width, float _side)
{
    _b.Mesh("wheels", Primitives::Cylinder(_radius, _width, 24),
            Place({_x, _radius, _z}, {0.0f, 0.0f, 90.0f}));
    _b.Mesh("trim", Primitives::Cylinder(_radius * 0.5f, 0.06f, 16),
            Place({_x + _side * (_width * 0.5f + 0.02f), _radius, _z}, {0.0f, 0.0f, 90.0f}));
}

BuiltModel Tractor(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float roof = Get(_v, "cabHeight");
    const float rear = Get(_v, "rearWheelRadius");
    const float front = Get(_v, "frontWheelRadius");
    ModelBuilder b(kTractorParts);
    const float rearZ = -length * 0.26f;
    const float frontZ = length * 0.32f;
    const float rearTyre = 0.5f;
    const float frontTyre = 0.3f;
    // The bonnet runs from the cab to the grille over the front axle.
    const float bonnetWidth = width * 0.4f;
    const float bonnetBottom = front * 1.1f;
    const float bonnetTop = std::max(bonnetBottom + 0.6f, rear * 1.55f);
    const float cabFront = rearZ + rear * 0.9f;
    const float noseZ = length * 0.5f;
    b.Block("body", {0.0f, (bonnetBottom + bonnetTop) * 0.5f, (cabFront + noseZ) * 0.5f},
            {bonnetWidth, bonnetTop - bonnetBottom, noseZ - cabFront}, kNegY | kNegZ);
    b.Block("trim", {0.0f, (bonnetBottom + bonnetTop) * 0.5f, noseZ + 0.03f},
            {bonnetWidth * 0.9f, (bonnetTop - bonnetBottom) * 0.8f, 0.06f}, kNegZ);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("trim", {side * bonnetWidth * 0.3f, bonnetTop - 0.12f, noseZ + 0.07f}, {0.16f, 0.12f, 0.04f},
                kNegZ);
    }
    // The frame under the bonnet down to the front axle, and the axle itself.
    b.Block("body", {0.0f, bonnetBottom * 0.5f + front * 0.45f, frontZ},
            {bonnetWidth * 0.8f, front * 0.5f, 0.9f}, kPosY);
    b.Block("trim", {0.0f, front, frontZ}, {width * 0.8f - frontTyre, 0.14f, 0.14f}, 0);
    // The cab over the rear axle: its lower body, the glass all round, the roof.
    const float cabBack = -length * 0.5f;
    const float cabWidth = width - 2.0f * rearTyre - 0.1f;
    const float cabLength = cabFront - cabBack;
    const float cabZ = (cabFront + cabBack) * 0.5f;
    const float floorY = rear * 1.15f;
    const float sillY = floorY + 0.45f;
    const float roofY = roof - 0.14f;
    b.Block("body", {0.0f, (rear * 0.5f + sillY) * 0.5f, cabZ}, {cabWidth, sillY - rear * 0.5f, cabLength},
            kNegY);
    b.Block("glass", {0.0f, (sillY + roofY) * 0.5f, cabZ},
            {cabWidth * 0.98f, roofY - sillY, cabLength * 0.98f}, kNegY | kPosY);
    // Corner posts stand proud of the glass so it reads as panes.
    for (const float sx : {-1.0f, 1.0f})
    {
        for (const float sz : {-1.0f, 1.0f})
        {
            b.Block("body",
                    {sx * (cabWidth * 0.5f - 0.03f), (sillY + roofY) * 0.5f,
                     cabZ + sz * (cabLength * 0.5f - 0.03f)},
                    {0.09f, roofY - sillY, 0.09f}, kNegY | kPosY);
        }
    }
    // Nobody sees the roof's top from the ground.
    b.Block("body", {0.0f, roof - 0.07f, cabZ}, {cabWidth + 0.2f, 0.14f, cabLength + 0.2f}, kPosY);
    // Mudguards over the rear wheels: a top and a sloping front.
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * (width * 0.5f - rearTyre * 0.5f);
        b.Block("body", {x, rear * 2.0f + 0.06f, rearZ}, {rearTyre + 0.08f, 0.05f, rear * 1.3f}, 0);
        b.Block("body", Place({x, rear * 1.62f, rearZ + rear * 0.88f}, {-55.0f, 0.0f, 0.0f}),
                {rearTyre + 0.08f, 0.05f, rear * 0.9f}, 0);
        // The step up to the cab.
        b.Block("trim", {side * (cabWidth * 0.5f + 0.12f), rear * 0.55f, cabFront + 0.2f},
                {0.24f, 0.05f, 0.3f}, 0);
    }
    // The exhaust stack beside the bonnet, up to the roof line.
    const float stackX = bonnetWidth * 0.5f + 0.08f;
    const float stackZ = cabFront + 0.35f;
    b.Mesh("trim", Primitives::Cylinder(0.06f, roofY - bonnetTop + 0.3f, 10),
           Place({stackX, (bonnetTop - 0.3f + roofY) * 0.5f, stackZ}));
    // The hitch at the back.
    b.Block("trim", {0.0f, rear * 0.8f, cabBack - 0.2f}, {0.3f, 0.12f, 0.4f}, 0);
    for (const float side : {-1.0f, 1.0f})
    {
        FarmWheel(b, side * (width * 0.5f - rearTyre * 0.5f), rearZ, rear, rearTyre, side);
        FarmWheel(b, side * (width * 0.4f - frontTyre * 0.5f), frontZ, front, frontTyre, side);
    }
    return b.Finish();
}

BuiltModel Trailer(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float sides = Get(_v, "sideHeight");
    const float r = Get(_v, "wheelRadius");
    ModelBuilder b({"body", "wheels", "trim"});
    const float deck = r * 2.0f + 0.12f;
    const float wall = 0.06f;
    b.Block("body", {0.0f, deck - 0.05f, 0.0f}, {width, 0.1f, length}, 0);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("body", {side * (width - wall) * 0.5f, deck + sides * 0.5f, 0.0f}, {wall, sides, length},
                kNegY);
        b.Block("body", {0.0f, deck + sides * 0.5f, side * (length - wall) * 0.5f},
                {width - 2.0f * wall, sides, wall}, kNegY);
    }
    // Chassis rails, the axle, and the drawbar reaching forward to a tractor's hitch.
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("trim", {side * width * 0.3f, deck - 0.18f, 0.0f}, {0.12f, 0.16f, length * 0.9f}, kPosY);
    }
    b.Block("trim", {0.0f, r, 0.0f}, {width - 0.3f, 0.12f, 0.12f}, 0);
    b.Block("trim", {0.0f, deck - 0.3f, length * 0.5f + 0.6f}, {0.14f, 0.12f, 1.2f}, 0);
    for (const float side : {-1.0f, 1.0f})
    {
        for (const float along : {-0.32f, 0.32f})
        {
            b.Mesh("wheels", Primitives::Cylinder(r, 0.26f, 20),
                   Place({side * (width * 0.5f - 0.15f), r, along * r * 2.4f}, {0.0f, 0.0f, 90.0f}));
        }
    }
    return b.Finish();
}

BuiltModel HayBale(const RecipeValues& _v)
{
    const float r = Get(_v, "radius");
    const float width = Get(_v, "width");
    ModelBuilder b({"hay", "twine"});
    if (Get(_v, "round") >= 0.5f)
    {
        // Lying on its curved side, the flat ends to the sides.
        b.Mesh("hay", Primitives::Cylinder(r, width, 24), Place({0.0f, r, 0.0f}, {0.0f, 0.0f, 90.0f}));
        for (const float x : {-0.3f, 0.3f})
        {
            b.Mesh("twine", Primitives::Cylinder(r + 0.01f, 0.04f, 24),
                   Place({x * width, r, 0.0f}, {0.0f, 0.0f, 90.0f}));
        }
    }
    else
    {
        b.Block("hay", {0.0f, r, 0.0f}, {width * 2.0f, r * 2.0f, width}, kNegY);
        for (const float x : {-0.25f, 0.25f})
        {
            b.Block("twine", {x * width * 2.0f, r, 0.0f}, {0.04f, r * 2.0f + 0.02f, width + 0.02f}, kNegY);
        }
    }
    return b.Finish();
}

// --- Town ---------------------------------------------------------------------------------

// A stone basin with tiers of bowls on a column. Water fills each to below its rim (the
// fountainWater recipe); the faces under it are left out.
struct FountainShape
{
    float basin, rim, wall, waterY;
    std::vector<float> bowlY, bowlR;
    float top;
};

FountainShape ShapeFountain(const RecipeValues& _v)
{
    FountainShape f;
    f.basin = Get(_v, "basinRadius");
    f.rim = 0.55f;
    f.wall = 0.28f;
    f.waterY = 0.4f;
    const int tiers = Count(_v, "tiers");
    const float height = Get(_v, "height");
    for (int i = 0; i < tiers; ++i)
    {
        const float k = static_cast<float>(i + 1) / static_cast<float>(tiers + 1);
        f.bowlY.push_back(f.rim + (height - f.rim - 0.4f) * (0.35f + 0.65f * k));
        f.bowlR.push_back(f.basin * (0.5f - 0.3f * k));
    }
    f.top = height;
    return f;
}

BuiltModel Fountain(const RecipeValues& _v)
{
    const FountainShape f = ShapeFountain(_v);
    ModelBuilder b({"basin", "column", "bowls"});
    const float inner = f.basin - f.wall;
    LatheInBands(b, "basin", Matrix4(1.0f),
                 {{f.basin + 0.08f, 0.0f},
                  {f.basin + 0.08f, 0.12f},
                  {f.basin, 0.12f},
                  {f.basin, f.rim},
                  {inner, f.rim},
                  {inner, f.waterY}},
                 40);
    // The column from the basin's water to the top, a plinth at its foot, a finial on top.
    const float shaft = std::max(0.12f, f.basin * 0.08f);
    LatheInBands(b, "column", Matrix4(1.0f),
                 {{shaft * 2.0f, f.waterY},
                  {shaft * 2.0f, f.waterY + 0.35f},
                  {shaft * 1.3f, f.waterY + 0.45f},
                  {shaft, f.waterY + 0.55f},
                  {shaft, f.bowlY.front() - 0.3f}},
                 16);
    for (size_t i = 0; i < f.bowlY.size(); ++i)
    {
        const float y = f.bowlY[i];
        const float r = f.bowlR[i];
        const float next = i + 1 < f.bowlY.size() ? f.bowlY[i + 1] - 0.3f : f.top - 0.3f;
        const float s = shaft * (1.0f - 0.15f * static_cast<float>(i + 1));
        // The underside curving out to the lip, the lip, the inside down to the water, then
        // the column rising on from the water to the next bowl.
        LatheInBands(b, "bowls", Matrix4(1.0f),
                     {{s, y - 0.3f},
                      {r * 0.55f, y - 0.18f},
                      {r, y - 0.02f},
                      {r, y + 0.1f},
                      {r - 0.07f, y + 0.1f},
                      {r - 0.07f, y}},
                     32);
        LatheInBands(b, "column", Matrix4(1.0f),
                     {{s * 1.5f, y}, {s * 1.5f, y + 0.12f}, {s, y + 0.2f}, {s, next}}, 16);
    }
    b.Mesh("column", Primitives::Sphere(shaft * 1.6f, 14, 8),
           Place({0.0f, f.top - 0.3f + shaft * 1.2f, 0.0f}));
    return b.Finish();
}

// The water standing in a fountain of the same parameters: a disc in the basin and in each
// bowl, and the jet falling from the finial.
BuiltModel FountainWater(const RecipeValues& _v)
{
    const FountainShape f = ShapeFountain(_v);
    ModelBuilder b({"water"});
    const float shaft = std::max(0.12f, f.basin * 0.08f);
    LatheInBands(b, "water", Matrix4(1.0f),
                 {{f.basin - f.wall + 0.01f, f.waterY}, {shaft * 2.0f - 0.01f, f.waterY}}, 40);
    for (size_t i = 0; i < f.bowlY.size(); ++i)
    {
        const float s = shaft * (1.0f - 0.15f * static_cast<float>(i + 1));
        LatheInBands(b, "water", Matrix4(1.0f),
                     {{f.bowlR[i] - 0.08f, f.bowlY[i]}, {s * 1.5f - 0.01f, f.bowlY[i]}}, 32);
    }
    return b.Finish();
}

BuiltModel LampPost(const RecipeValues& _v)
{
    const float height = Get(_v, "height");
    ModelBuilder b({"post", "lamp"});
    LatheInBands(b, "post", Matrix4(1.0f),
                 {{0.2f, 0.0f}, {0.2f, 0.5f}, {0.12f, 0.6f}, {0.07f, 0.75f}, {0.06f, height - 0.5f}}, 12);
    // The lantern: a glass box under a little roof, a finial over it.
    b.Block("lamp", {0.0f, height - 0.3f, 0.0f}, {0.36f, 0.4f, 0.36f}, kPosY);
    LatheInBands(b, "post", Matrix4(1.0f),
                 {{0.28f, height - 0.12f}, {0.28f, height - 0.08f}, {0.04f, height + 0.12f}}, 12);
    LatheInBands(b, "post", Matrix4(1.0f), {{0.1f, height - 0.56f}, {0.22f, height - 0.5f}}, 12);
    return b.Finish();
}

// A block of the given cross-section reaching from one point to another (its Y axis along
// the run), so limbs meet the bodies they grow from. The end at _from lies inside that body and
// is left out; _skip may leave out the far end too (kPosY).
void Limb(ModelBuilder& _b, const std::string& _part, const Vector3& _from, const Vector3& _to, float _width,
          float _depth, unsigned _skip = 0)
{
    const Vector3 run = _to - _from;
    const float length = glm::length(run);
    const Vector3 along = run / length;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const Vector3 axis = glm::cross(up, along);
    const float turn = std::acos(std::clamp(glm::dot(up, along), -1.0f, 1.0f));
    const engine::Quaternion rotation = glm::length(axis) < 1e-5f
                                            ? engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)
                                            : glm::angleAxis(turn, glm::normalize(axis));
    const Matrix4 at = glm::translate(Matrix4(1.0f), (_from + _to) * 0.5f) * glm::mat4_cast(rotation);
    _b.Block(_part, at, {_width, length, _depth}, kNegY | _skip);
}

// A general in a bicorne on his horse, sword raised, on a stepped stone plinth. The horse
// faces +Z.
BuiltModel EquestrianStatue(const RecipeValues& _v)
{
    const float plinth = Get(_v, "plinthHeight");
    const float s = Get(_v, "scale");
    ModelBuilder b({"plinth", "bronze"});
    const float length = 3.2f * s;
    const float width = 1.6f * s;
    b.Block("plinth", {0.0f, 0.15f, 0.0f}, {width + 0.8f, 0.3f, length + 0.8f}, kNegY);
    b.Block("plinth", {0.0f, (0.3f + plinth - 0.2f) * 0.5f, 0.0f}, {width, plinth - 0.5f, length},
            kNegY | kPosY);
    b.Block("plinth", {0.0f, plinth - 0.1f, 0.0f}, {width + 0.25f, 0.2f, length + 0.25f}, kNegY);
    // Points of the group in metres at scale 1, standing on the plinth.
    const auto p = [&](float _x, float _y, float _z)
    {
        return Vector3(_x * s, plinth + _y * s, _z * s);
    };
    // The horse: a barrel of a body on four legs, the neck rising to a lowered head, a tail.
    const float bodyY = 1.2f;
    const float bodyR = 0.36f;
    b.Mesh("bronze", Primitives::Capsule(bodyR * s, 1.75f * s, 16, 5),
           Place(p(0.0f, bodyY, 0.0f), {90.0f, 0.0f, 0.0f}));
    for (const float side : {-1.0f, 1.0f})
    {
        // Front legs straight, hind legs a little back at the hock.
        Limb(b, "bronze", p(side * 0.17f, bodyY - 0.1f, 0.62f), p(side * 0.17f, 0.02f, 0.66f), 0.13f * s,
             0.15f * s, kPosY);
        Limb(b, "bronze", p(side * 0.18f, bodyY - 0.05f, -0.58f), p(side * 0.17f, 0.45f, -0.72f), 0.16f * s,
             0.2f * s);
        Limb(b, "bronze", p(side * 0.17f, 0.5f, -0.72f), p(side * 0.17f, 0.02f, -0.62f), 0.12f * s, 0.14f * s,
             kPosY);
        for (const float z : {0.68f, -0.6f})
        {
            b.Block("bronze", p(side * 0.17f, 0.04f, z), {0.16f * s, 0.08f * s, 0.2f * s}, kNegY);
        }
        // Ears.
        Limb(b, "bronze", p(side * 0.07f, bodyY + 0.98f, 1.12f), p(side * 0.08f, bodyY + 1.1f, 1.08f),
             0.05f * s, 0.06f * s);
    }
    Limb(b, "bronze", p(0.0f, bodyY + 0.05f, 0.7f), p(0.0f, bodyY + 0.95f, 1.12f), 0.26f * s, 0.36f * s);
    Limb(b, "bronze", p(0.0f, bodyY + 0.98f, 1.05f), p(0.0f, bodyY + 0.62f, 1.5f), 0.2f * s, 0.24f * s);
    Limb(b, "bronze", p(0.0f, bodyY + 0.15f, -0.85f), p(0.0f, bodyY - 0.6f, -1.08f), 0.1f * s, 0.14f * s);
    // The rider astride the barrel: thighs and boots down the flanks, coat, head, the hat
    // worn crosswise, the left hand on the reins, the right arm raising the sword.
    const float seat = bodyY + bodyR;
    for (const float side : {-1.0f, 1.0f})
    {
        Limb(b, "bronze", p(side * 0.2f, seat + 0.05f, -0.05f),
             p(side * (bodyR + 0.06f), bodyY - 0.05f, 0.15f), 0.13f * s, 0.18f * s);
        Limb(b, "bronze", p(side * (bodyR + 0.06f), bodyY + 0.02f, 0.13f),
             p(side * (bodyR + 0.04f), bodyY - 0.45f, 0.05f), 0.11f * s, 0.14f * s);
    }
    b.Block("bronze", p(0.0f, seat + 0.35f, -0.05f), {0.44f * s, 0.7f * s, 0.28f * s}, 0);
    b.Mesh("bronze", Primitives::Sphere(0.13f * s, 12, 8), Place(p(0.0f, seat + 0.83f, -0.03f)));
    b.Block("bronze", p(0.0f, seat + 0.97f, -0.03f), {0.5f * s, 0.12f * s, 0.16f * s}, 0);
    Limb(b, "bronze", p(-0.25f, seat + 0.64f, -0.05f), p(-0.22f, seat + 0.25f, 0.25f), 0.1f * s, 0.12f * s);
    const Vector3 shoulder = p(0.25f, seat + 0.62f, -0.05f);
    const Vector3 hand = p(0.45f, seat + 1.12f, 0.25f);
    Limb(b, "bronze", shoulder, hand, 0.1f * s, 0.12f * s);
    Limb(b, "bronze", hand, hand + (hand - shoulder) * 1.6f, 0.03f * s, 0.06f * s);
    return b.Finish();
}

// --- Wind farm ----------------------------------------------------------------------------

// A blade lowered for maintenance, lying along Z with its chord upright, its root at -Z.
BuiltModel TurbineBlade(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float root = Get(_v, "rootRadius");
    const float chord = Get(_v, "chord");
    const float axis = Get(_v, "axisHeight");
    ModelBuilder b({"shell", "root"});
    Blade(b, "shell", Place({0.0f, axis, -length * 0.5f}), length, root, chord, 48, 20);
    // The bolted root flange closes the open end.
    b.Mesh("root", Primitives::Cylinder(root + 0.06f, 0.14f, 24),
           Place({0.0f, axis, -length * 0.5f + 0.04f}, {90.0f, 0.0f, 0.0f}));
    return b.Finish();
}

// A steel cradle across a blade: two legs, a beam, braces and padded arms that hold it.
BuiltModel BladeCradle(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float hold = Get(_v, "hold");
    ModelBuilder b({"frame", "pads"});
    const float depth = 0.5f;
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("frame", {side * width * 0.5f, height * 0.5f, 0.0f}, {0.16f, height, 0.16f}, kNegY);
        b.Block("frame", {side * width * 0.5f, 0.03f, 0.0f}, {0.3f, 0.06f, depth + 0.4f}, kNegY);
        b.Block("frame", {side * width * 0.5f, height * 0.35f, 0.0f}, {0.08f, 0.08f, depth + 0.3f}, 0);
        // The arms rise from the beam's ends and lean in to meet the blade's flanks.
        b.Block("pads", Place({side * hold, height + 0.35f, 0.0f}, {0.0f, 0.0f, side * 12.0f}),
                {0.1f, 0.7f, depth}, 0);
    }
    b.Block("frame", {0.0f, height - 0.08f, 0.0f}, {width + 0.16f, 0.16f, 0.2f}, 0);
    // A tie plate between the legs keeps them from spreading under the load.
    b.Block("frame", {0.0f, height * 0.6f, 0.0f}, {width, 0.26f, 0.04f}, 0);
    b.Block("pads", {0.0f, height + 0.02f, 0.0f}, {hold * 2.0f, 0.04f, depth}, kNegY);
    return b.Finish();
}

// The foot of a turbine tower: a concrete ring, the first section of steel with its door.
BuiltModel TurbineBase(const RecipeValues& _v)
{
    const float r = Get(_v, "radius");
    const float height = Get(_v, "height");
    ModelBuilder b({"tower", "door", "foundation"});
    LatheInBands(b, "foundation", Matrix4(1.0f), {{r + 1.4f, 0.0f}, {r + 1.4f, 0.12f}, {r + 0.005f, 0.12f}},
                 40);
    LatheInBands(b, "tower", Matrix4(1.0f), {{r, 0.12f}, {r, height}}, 40);
    // The door faces -Z, its frame a little proud of the curve; steps lead up to it.
    b.Block("door", {0.0f, 1.35f, -r - 0.02f}, {1.0f, 2.1f, 0.16f}, kPosZ);
    b.Block("foundation", {0.0f, 0.21f, -r - 0.55f}, {1.4f, 0.18f, 0.5f}, kNegY);
    return b.Finish();
}

// A whole turbine for the horizon (or the rest of one standing on its base): tower, nacelle,
// hub and the blades it still has.
BuiltModel WindTurbine(const RecipeValues& _v)
{
    const float height = Get(_v, "height");
    const float r = Get(_v, "baseRadius");
    const float start = Get(_v, "startHeight");
    const float bladeLength = Get(_v, "bladeLength");
    const int blades = static_cast<int>(std::lround(Get(_v, "blades")));
    const float rotor = Get(_v, "rotor");
    ModelBuilder b({"tower", "nacelle", "blades"});
    LatheInBands(b, "tower", Matrix4(1.0f), {{r, start}, {r * 0.6f, height}}, 20);
    if (start > 0.0f)
    {
        LatheInBands(b, "tower", Matrix4(1.0f),
                     {{r + 0.06f, start - 0.05f}, {r + 0.06f, start + 0.15f}, {r, start + 0.15f}}, 20);
    }
    const float nacelle = r * 1.2f;
    b.Block("nacelle", {0.0f, height + nacelle * 0.5f, -nacelle * 0.6f}, {nacelle, nacelle, nacelle * 3.0f},
            0);
    const Vector3 hub(0.0f, height + nacelle * 0.5f, nacelle * 1.05f);
    b.Mesh("nacelle", Primitives::Sphere(nacelle * 0.55f, 14, 8), Place(hub));
    for (int i = 0; i < blades; ++i)
    {
        const float angle = rotor + 120.0f * static_cast<float>(i);
        const Matrix4 at = Place(hub + Vector3(0.0f, 0.0f, 0.3f), {0.0f, 0.0f, angle}) *
                           glm::mat4_cast(engine::Euler(-90.0f, 0.0f, 90.0f));
        Blade(b, "blades", at, bladeLength, nacelle * 0.3f, bladeLength * 0.09f, 16, 10);
    }
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> FarmAndTownRecipes()
{
    return {
        {"tractor",
         {{"length", 3.2f, 5.0f, 4.0f},
          {"width", 1.8f, 2.6f, 2.2f},
          {"cabHeight", 2.3f, 3.2f, 2.8f},
          {"rearWheelRadius", 0.55f, 0.95f, 0.78f},
          {"frontWheelRadius", 0.35f, 0.6f, 0.45f}},
         kTractorParts,
         Tractor},
        {"trailer",
         {{"length", 2.5f, 6.0f, 4.0f},
          {"width", 1.6f, 2.4f, 2.0f},
          {"sideHeight", 0.2f, 0.8f, 0.45f},
          {"wheelRadius", 0.3f, 0.55f, 0.4f}},
         {"body", "wheels", "trim"},
         Trailer},
        {"hayBale",
         {{"radius", 0.4f, 0.9f, 0.65f}, {"width", 0.8f, 1.6f, 1.2f}, {"round", 0.0f, 1.0f, 1.0f}},
         {"hay", "twine"},
         HayBale},
        {"fountain",
         {{"basinRadius", 1.5f, 4.5f, 2.8f}, {"tiers", 1.0f, 3.0f, 2.0f}, {"height", 1.8f, 4.0f, 2.9f}},
         {"basin", "column", "bowls"},
         Fountain},
        {"fountainWater",
         {{"basinRadius", 1.5f, 4.5f, 2.8f}, {"tiers", 1.0f, 3.0f, 2.0f}, {"height", 1.8f, 4.0f, 2.9f}},
         {"water"},
         FountainWater},
        {"parkLamp", {{"height", 2.5f, 6.0f, 3.8f}}, {"post", "lamp"}, LampPost},
        {"equestrianStatue",
         {{"plinthHeight", 1.0f, 3.0f, 1.6f}, {"scale", 0.7f, 1.6f, 1.0f}},
         {"plinth", "bronze"},
         EquestrianStatue},
        {"turbineBlade",
         {{"length", 10.0f, 40.0f, 22.0f},
          {"rootRadius", 0.5f, 1.4f, 0.85f},
          {"chord", 1.2f, 3.5f, 2.2f},
          {"axisHeight", 1.0f, 3.0f, 1.6f}},
         {"shell", "root"},
         TurbineBlade},
        {"bladeCradle",
         {{"width", 1.5f, 4.0f, 2.4f}, {"height", 0.4f, 2.0f, 0.9f}, {"hold", 0.2f, 1.6f, 0.6f}},
         {"frame", "pads"},
         BladeCradle},
        {"turbineBase",
         {{"radius", 1.5f, 3.0f, 2.1f}, {"height", 3.0f, 8.0f, 5.0f}},
         {"tower", "door", "foundation"},
         TurbineBase},
        {"windTurbine",
         {{"height", 30.0f, 100.0f, 70.0f},
          {"baseRadius", 1.5f, 3.0f, 2.1f},
          {"startHeight", 0.0f, 10.0f, 0.0f},
          {"bladeLength", 10.0f, 45.0f, 30.0f},
          {"blades", 0.0f, 3.0f, 3.0f},
          {"rotor", 0.0f, 120.0f, 0.0f}},
         {"tower", "nacelle", "blades"},
         WindTurbine},
    };
}

} // namespace jetwash::recipes
