#include "game/content/RecipeFamilies.h"

#include "engine/render/Primitives.h"
#include "game/content/ModelBuilder.h"
#include "game/content/PlaceShapes.h"
#include "game/content/ProceduralNoise.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash::recipes
{

namespace
{
using engine::Matrix4;
using engine::MeshData;
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Places people go: a skate park, a lighthouse on its rock, a manor's porch, a playground.

// --- Skate park -------------------------------------------------------------------------------

// A square concrete basin dug into the deck: a flat bottom rising in a transition that is
// steepest at the lip yet walkable there, rounded at the corners, ringed by coping stones level
// with the deck around it. The origin is the bottom's middle; the lip lies at y = depth.
BuiltModel SkateBowl(const RecipeValues& _v)
{
    const float size = Get(_v, "size");
    const float depth = Get(_v, "depth");
    const float bottom = Get(_v, "bottom");
    const float lip = 0.3f;
    const float inner = size * 0.5f - lip;
    const auto height = [=](float _x, float _z)
    {
        const float q = std::pow(
            std::pow(std::fabs(_x) / inner, 6.0f) + std::pow(std::fabs(_z) / inner, 6.0f), 1.0f / 6.0f);
        const float t = std::clamp((q - bottom) / (1.0f - bottom), 0.0f, 1.0f);
        return depth * t * t;
    };
    ModelBuilder b({"bowl", "coping"});
    // s along +Z, t along +X: the surface faces up.
    b.Mesh("bowl",
           Sheet(44, 44,
                 [&](float _s, float _t)
                 {
                     const float x = (_t - 0.5f) * 2.0f * inner;
                     const float z = (_s - 0.5f) * 2.0f * inner;
                     return Vector3(x, height(x, z), z);
                 }),
           Matrix4(1.0f));
    // Coping stones about a metre long: the north and south rows run the full width.
    const int stones = std::max(1, static_cast<int>(std::round(size)));
    const float stone = size / static_cast<float>(stones);
    const int sideStones = std::max(1, static_cast<int>(std::round(2.0f * inner)));
    const float sideStone = 2.0f * inner / static_cast<float>(sideStones);
    for (const float side : {-1.0f, 1.0f})
    {
        for (int i = 0; i < stones; ++i)
        {
            const float x = -size * 0.5f + stone * (static_cast<float>(i) + 0.5f);
            b.Quad("coping", Place({x, depth, side * (inner + lip * 0.5f)}), {stone * 0.5f, 0.0f, 0.0f},
                   {0.0f, 0.0f, -lip * 0.5f});
        }
        for (int i = 0; i < sideStones; ++i)
        {
            const float z = -inner + sideStone * (static_cast<float>(i) + 0.5f);
            b.Quad("coping", Place({side * (inner + lip * 0.5f), depth, z}), {lip * 0.5f, 0.0f, 0.0f},
                   {0.0f, 0.0f, -sideStone * 0.5f});
        }
    }
    return b.Finish();
}

// A wedge to jump off: the running surface rises towards +Z.
BuiltModel KickerRamp(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    ModelBuilder b({"deck", "frame"});
    b.Quad("deck", Place({0.0f, height * 0.5f, 0.0f}), {width * 0.5f, 0.0f, 0.0f},
           {0.0f, -height * 0.5f, -length * 0.5f});
    b.Quad("frame", Place({0.0f, height * 0.5f, length * 0.5f}), {width * 0.5f, 0.0f, 0.0f},
           {0.0f, height * 0.5f, 0.0f});
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * width * 0.5f;
        b.Mesh("frame",
               FlatPolygon({{x, 0.0f, -length * 0.5f}, {x, 0.0f, length * 0.5f}, {x, height, length * 0.5f}},
                           {side, 0.0f, 0.0f}),
               Matrix4(1.0f));
    }
    return b.Finish();
}

// A curved ramp: a circle's arc from flat on the ground to steep at the top, a steel coping
// along its lip, the back and the sides closed.
BuiltModel QuarterPipe(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float arc = 65.0f * kPi / 180.0f;
    const float radius = height / (1.0f - std::cos(arc));
    const float back = radius * std::sin(arc);
    const auto curve = [=](float _s)
    {
        return engine::Vector2(radius * std::sin(_s * arc), radius * (1.0f - std::cos(_s * arc)));
    };
    ModelBuilder b({"ramp", "frame", "coping"});
    // s along the arc, t along +X: the surface faces forwards and up.
    b.Mesh("ramp",
           Sheet(18, 4,
                 [&](float _s, float _t)
                 {
                     const engine::Vector2 p = curve(_s);
                     return Vector3((_t - 0.5f) * width, p.y, p.x);
                 }),
           Matrix4(1.0f));
    b.Quad("frame", Place({0.0f, height * 0.5f, back}), {width * 0.5f, 0.0f, 0.0f},
           {0.0f, height * 0.5f, 0.0f});
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * width * 0.5f;
        std::vector<Vector3> outline = {{x, 0.0f, back}};
        for (int k = 0; k <= 18; ++k)
        {
            const engine::Vector2 p = curve(static_cast<float>(k) / 18.0f);
            outline.push_back({x, p.y, p.x});
        }
        b.Mesh("frame", FlatPolygon(outline, {side, 0.0f, 0.0f}), Matrix4(1.0f));
    }
    b.Wheel("coping", {0.0f, height, back}, 0.05f, width);
    return b.Finish();
}

// A round steel bar on posts, for grinding.
BuiltModel GrindRail(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    ModelBuilder b({"rail", "posts"});
    b.Wheel("rail", {0.0f, height, 0.0f}, 0.035f, length);
    const int posts = length > 3.0f ? 3 : 2;
    for (int i = 0; i < posts; ++i)
    {
        const float x = (static_cast<float>(i) / static_cast<float>(posts - 1) - 0.5f) * (length - 0.4f);
        b.Block("posts", {x, (height - 0.035f) * 0.5f + 0.02f, 0.0f}, {0.06f, height - 0.035f - 0.02f, 0.06f},
                kNegY | kPosY);
        b.Block("posts", {x, 0.01f, 0.0f}, {0.26f, 0.02f, 0.26f}, kNegY);
    }
    return b.Finish();
}

// --- Lighthouse -------------------------------------------------------------------------------

// A block of rock whose faces bulge out below a straight top edge (the ground laid on top
// meets them), weathered by noise. Its top is left to that ground.
BuiltModel RockPlinth(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    const float height = Get(_v, "height");
    const float bulge = Get(_v, "bulge");
    ModelBuilder b({"rock"});
    struct Side
    {
        Vector3 start, along, out;
        float length;
    };
    const Side sides[4] = {
        {{-width * 0.5f, 0.0f, depth * 0.5f}, {1, 0, 0}, {0, 0, 1}, width},
        {{width * 0.5f, 0.0f, -depth * 0.5f}, {-1, 0, 0}, {0, 0, -1}, width},
        {{width * 0.5f, 0.0f, depth * 0.5f}, {0, 0, -1}, {1, 0, 0}, depth},
        {{-width * 0.5f, 0.0f, -depth * 0.5f}, {0, 0, 1}, {-1, 0, 0}, depth},
    };
    int seed = 3;
    for (const Side& side : sides)
    {
        ++seed;
        const int cells = std::clamp(static_cast<int>(side.length / 0.8f), 4, 30);
        // s along the face, t up: cross(along, up) points out.
        b.Mesh("rock",
               Sheet(cells, 6,
                     [&](float _s, float _t)
                     {
                         const float corner = std::min(1.0f, 6.0f * std::min(_s, 1.0f - _s));
                         const float lump = noise::Fbm(_s * side.length * 0.7f, _t * height * 0.7f, seed);
                         const float out = bulge * (1.0f - _t) * corner * (0.3f + lump);
                         return side.start + side.along * (_s * side.length) +
                                Vector3(0.0f, _t * height, 0.0f) + side.out * out;
                     }),
               Matrix4(1.0f));
    }
    return b.Finish();
}

// A tapering round tower in bands of two colours, a gallery, the lantern and its roof.
BuiltModel LighthouseTower(const RecipeValues& _v)
{
    const float height = Get(_v, "height");
    const float radius = Get(_v, "radius");
    const float top = radius * 0.78f;
    ModelBuilder b({"tower", "band", "gallery", "lantern", "roof"});
    const int bands = 5;
    for (int i = 0; i < bands; ++i)
    {
        const float y0 = height * static_cast<float>(i) / bands;
        const float r0 = radius + (top - radius) * static_cast<float>(i) / bands;
        const float r1 = radius + (top - radius) * static_cast<float>(i + 1) / bands;
        b.Mesh(i % 2 ? "band" : "tower", Tube(r0, r1, height / bands, 28), Place({0.0f, y0, 0.0f}));
    }
    b.Mesh("gallery", Primitives::Cylinder(top * 1.35f, 0.22f, 28), Place({0.0f, height + 0.11f, 0.0f}));
    b.Mesh("gallery", Tube(top * 1.33f, top * 1.33f, 0.9f, 28), Place({0.0f, height + 0.22f, 0.0f}));
    b.Mesh("lantern", Tube(top * 0.72f, top * 0.72f, 1.7f, 20), Place({0.0f, height + 0.22f, 0.0f}));
    b.Mesh("roof", Tube(top * 0.9f, 0.06f, 1.1f, 20), Place({0.0f, height + 1.92f, 0.0f}));
    b.Mesh("roof", Primitives::Sphere(0.16f, 10, 6), Place({0.0f, height + 3.1f, 0.0f}));
    return b.Finish();
}

// Stone steps up a rock: a flight along +Z from the origin (its inner side at x = 0 against the
// rock, left out), and either a landing as deep as the stair is wide at its top or, for two
// flights, a landing at the corner and a second flight along -X ending in such a landing.
// Treads, risers and the outer sides; each step solid down to the ground.
BuiltModel StoneStair(const RecipeValues& _v)
{
    const int steps = Count(_v, "steps");
    const int flights = Count(_v, "flights");
    const float rise = Get(_v, "rise");
    const float run = Get(_v, "run");
    const float width = Get(_v, "width");
    ModelBuilder b({"treads", "risers", "sides"});
    const auto tread = [&](const Vector3& _centre, float _sizeX, float _sizeZ)
    {
        b.Quad("treads", Place(_centre), {_sizeX * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -_sizeZ * 0.5f});
    };
    for (int i = 0; i < steps; ++i)
    {
        const bool landing = flights < 2 && i + 1 == steps;
        const float depth = landing ? width : run;
        const float y = static_cast<float>(i + 1) * rise;
        const float z = static_cast<float>(i) * run + depth * 0.5f;
        tread({width * 0.5f, y, z}, width, depth);
        b.Quad("risers", Place({width * 0.5f, y - rise * 0.5f, static_cast<float>(i) * run}),
               {-width * 0.5f, 0.0f, 0.0f}, {0.0f, rise * 0.5f, 0.0f});
        b.Quad("sides", Place({width, y * 0.5f, z}), {0.0f, 0.0f, -depth * 0.5f}, {0.0f, y * 0.5f, 0.0f});
        if (landing)
        {
            b.Quad("sides", Place({width * 0.5f, y * 0.5f, static_cast<float>(i) * run + depth}),
                   {width * 0.5f, 0.0f, 0.0f}, {0.0f, y * 0.5f, 0.0f});
        }
    }
    if (flights < 2)
    {
        return b.Finish();
    }
    // The landing at the corner, level with the last step.
    const float landingY = static_cast<float>(steps) * rise;
    const float landingZ = static_cast<float>(steps) * run + width * 0.5f;
    tread({width * 0.5f, landingY, landingZ}, width, width);
    b.Quad("sides", Place({width, landingY * 0.5f, landingZ}), {0.0f, 0.0f, -width * 0.5f},
           {0.0f, landingY * 0.5f, 0.0f});
    b.Quad("sides", Place({width * 0.5f, landingY * 0.5f, static_cast<float>(steps) * run + width}),
           {width * 0.5f, 0.0f, 0.0f}, {0.0f, landingY * 0.5f, 0.0f});
    // The second flight along -X, its last step a landing as deep as the stair is wide.
    for (int j = 0; j < steps; ++j)
    {
        const float y = landingY + static_cast<float>(j + 1) * rise;
        const float depth = j + 1 == steps ? width : run;
        const float x0 = static_cast<float>(-j) * run;
        const float x = x0 - depth * 0.5f;
        tread({x, y, landingZ}, depth, width);
        b.Quad("risers", Place({x0, y - rise * 0.5f, landingZ}), {0.0f, 0.0f, -width * 0.5f},
               {0.0f, rise * 0.5f, 0.0f});
        b.Quad("sides", Place({x, y * 0.5f, static_cast<float>(steps) * run + width}),
               {depth * 0.5f, 0.0f, 0.0f}, {0.0f, y * 0.5f, 0.0f});
        if (j + 1 == steps)
        {
            b.Quad("sides", Place({x0 - depth, y * 0.5f, landingZ}), {0.0f, 0.0f, width * 0.5f},
                   {0.0f, y * 0.5f, 0.0f});
        }
    }
    return b.Finish();
}

// A low round base round a tower's foot, with the ledge on top.
BuiltModel TowerPlinth(const RecipeValues& _v)
{
    const float radius = Get(_v, "radius");
    const float height = Get(_v, "height");
    const float inner = std::min(Get(_v, "inner"), radius - 0.05f);
    ModelBuilder b({"plinth", "ledge"});
    b.Mesh("plinth", Tube(radius, radius, height, 32), Matrix4(1.0f));
    b.Mesh("ledge", Ring(inner, radius, 32), Place({0.0f, height, 0.0f}));
    return b.Finish();
}

// A panelled door in its frame above a stone step, facing +Z, with a ring knocker.
BuiltModel Doorway(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float depth = Get(_v, "frameDepth");
    ModelBuilder b({"door", "frame", "step", "knocker"});
    const float stepHeight = 0.15f;
    const float y0 = stepHeight;
    b.Block("step", {0.0f, stepHeight * 0.5f, 0.22f}, {width + 0.6f, stepHeight, 0.5f}, kNegY | kNegZ);
    b.Quad("door", Place({0.0f, y0 + height * 0.5f, 0.0f}), {width * 0.5f, 0.0f, 0.0f},
           {0.0f, height * 0.5f, 0.0f});
    // Four raised panels (their tops too narrow and high to matter).
    const float pw = width * 0.36f;
    for (const float px : {-width * 0.22f, width * 0.22f})
    {
        for (const float py : {height * 0.27f, height * 0.7f})
        {
            b.Block("door", {px, y0 + py, 0.012f}, {pw, height * 0.33f, 0.024f}, kNegZ | kPosY);
        }
    }
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("frame", {side * (width * 0.5f + 0.08f), y0 + height * 0.5f, 0.05f - depth * 0.5f},
                {0.16f, height, depth}, kNegZ | kNegY | kPosY);
    }
    // The head over the jambs; its top is above anyone's reach.
    b.Block("frame", {0.0f, y0 + height + 0.1f, 0.07f - depth * 0.5f}, {width + 0.5f, 0.2f, depth + 0.04f},
            kNegZ | kPosY);
    const Vector3 knocker(0.0f, y0 + height * 0.56f, 0.03f);
    b.Block("knocker", knocker + Vector3(0.0f, 0.07f, -0.01f), {0.07f, 0.07f, 0.02f}, kNegZ);
    b.Mesh("knocker", Torus(0.065f, 0.012f, 20, 6), Place(knocker));
    return b.Finish();
}

// --- Manor ------------------------------------------------------------------------------------

// A raised porch of boards against the house (at -Z), its skirt, and steps down at the front
// (+Z) in the middle. The floor's front edge is at z = 0.
BuiltModel PorchDeck(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    const float height = Get(_v, "height");
    const int risers = Count(_v, "steps");
    const float stepWidth = std::min(Get(_v, "stepWidth"), width - 0.4f);
    const float rise = height / static_cast<float>(risers);
    const float run = 0.32f;
    ModelBuilder b({"boards", "steps", "skirt"});
    // Boards run from the house to the front edge.
    const int boards = std::max(2, static_cast<int>(std::round(width / 0.15f)));
    const float board = width / static_cast<float>(boards);
    for (int i = 0; i < boards; ++i)
    {
        b.Quad("boards",
               Place({-width * 0.5f + board * (static_cast<float>(i) + 0.5f), height, -depth * 0.5f}),
               {board * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -depth * 0.5f});
    }
    // The skirt: front beside the steps, the top riser above them, and both ends.
    const float beside = (width - stepWidth) * 0.5f;
    for (const float side : {-1.0f, 1.0f})
    {
        b.Quad("skirt", Place({side * (width - beside) * 0.5f, height * 0.5f, 0.0f}),
               {beside * 0.5f, 0.0f, 0.0f}, {0.0f, height * 0.5f, 0.0f});
        b.Quad("skirt", Place({side * width * 0.5f, height * 0.5f, -depth * 0.5f}),
               {0.0f, 0.0f, -side * depth * 0.5f}, {0.0f, height * 0.5f, 0.0f});
    }
    b.Quad("skirt", Place({0.0f, height - rise * 0.5f, 0.0f}), {stepWidth * 0.5f, 0.0f, 0.0f},
           {0.0f, rise * 0.5f, 0.0f});
    for (int k = 1; k < risers; ++k)
    {
        const float y = height - static_cast<float>(k) * rise;
        const float z = (static_cast<float>(k) - 0.5f) * run;
        b.Quad("steps", Place({0.0f, y, z}), {stepWidth * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -run * 0.5f});
        b.Quad("steps", Place({0.0f, y - rise * 0.5f, static_cast<float>(k) * run}),
               {stepWidth * 0.5f, 0.0f, 0.0f}, {0.0f, rise * 0.5f, 0.0f});
        for (const float side : {-1.0f, 1.0f})
        {
            b.Quad("steps", Place({side * stepWidth * 0.5f, y * 0.5f, z}), {0.0f, 0.0f, -side * run * 0.5f},
                   {0.0f, y * 0.5f, 0.0f});
        }
    }
    return b.Finish();
}

// Round columns in a row along X: a square base, a tapering shaft and a capital.
BuiltModel ColumnRow(const RecipeValues& _v)
{
    const int count = Count(_v, "count");
    const float spacing = Get(_v, "spacing");
    const float height = Get(_v, "height");
    const float radius = Get(_v, "radius");
    ModelBuilder b({"shaft", "base", "capital"});
    const float baseHeight = 0.18f;
    const float capital = 0.22f;
    for (int i = 0; i < count; ++i)
    {
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        b.Block("base", {x, baseHeight * 0.5f, 0.0f}, {radius * 2.6f, baseHeight, radius * 2.6f}, kNegY);
        b.Mesh("shaft", Tube(radius, radius * 0.86f, height - baseHeight - capital, 14),
               Place({x, baseHeight, 0.0f}));
        b.Block("capital", {x, height - capital * 0.5f, 0.0f}, {radius * 2.8f, capital, radius * 2.8f},
                kPosY);
    }
    return b.Finish();
}

// A sash window facing +Z, its sill "sill" metres above the origin (the floor it looks over): the pane
// behind a frame with a cross of bars, a sill and shutters.
BuiltModel ManorWindow(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float sill = Get(_v, "sill");
    ModelBuilder b({"glass", "frame", "sill", "shutters"});
    const float bar = 0.08f;
    b.Quad("glass", Place({0.0f, sill + height * 0.5f, 0.0f}), {width * 0.5f, 0.0f, 0.0f},
           {0.0f, height * 0.5f, 0.0f});
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("frame", {side * (width + bar) * 0.5f, sill + height * 0.5f, 0.06f},
                {bar, height + 2 * bar, 0.12f}, kNegZ);
        b.Block("frame", {0.0f, sill + height * 0.5f + side * (height + bar) * 0.5f, 0.06f},
                {width, bar, 0.12f}, kNegZ | kPosX | kNegX);
        b.Block("shutters", {side * (width * 0.75f + bar + 0.02f), sill + height * 0.5f, 0.02f},
                {width * 0.5f, height + 0.1f, 0.04f}, kNegZ);
    }
    b.Block("frame", {0.0f, sill + height * 0.5f, 0.02f}, {0.04f, height, 0.04f}, kNegZ | kPosY | kNegY);
    b.Block("frame", {0.0f, sill + height * 0.55f, 0.03f}, {width, 0.04f, 0.06f}, kNegZ | kPosX | kNegX);
    b.Block("sill", {0.0f, sill - bar - 0.03f, 0.12f}, {width + 0.3f, 0.06f, 0.24f}, kNegZ);
    return b.Finish();
}

// A porch railing along X: rails top and bottom between two posts, balusters between them.
BuiltModel Balustrade(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const float spacing = Get(_v, "spacing");
    ModelBuilder b({"rail", "balusters", "posts"});
    const float span = length - 0.14f;
    b.Block("rail", {0.0f, height - 0.035f, 0.0f}, {span, 0.07f, 0.12f}, kPosX | kNegX);
    b.Block("rail", {0.0f, 0.08f, 0.0f}, {span, 0.06f, 0.1f}, kPosX | kNegX | kNegY);
    const int balusters = std::max(1, static_cast<int>(span / spacing));
    for (int i = 0; i < balusters; ++i)
    {
        const float x = (static_cast<float>(i) + 0.5f) * span / static_cast<float>(balusters) - span * 0.5f;
        b.Block("balusters", {x, (height - 0.07f + 0.11f) * 0.5f, 0.0f}, {0.045f, height - 0.18f, 0.045f},
                kPosY | kNegY);
    }
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("posts", {side * (length * 0.5f - 0.07f), (height + 0.08f) * 0.5f, 0.0f},
                {0.14f, height + 0.08f, 0.14f}, kNegY);
    }
    return b.Finish();
}

// The front of a big house with a pitched roof (ridge along X) and upper windows on its +Z face.
BuiltModel ManorFacade(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float depth = Get(_v, "depth");
    const float pitch = glm::radians(Get(_v, "roofPitch"));
    ModelBuilder b({"wall", "roof", "trim", "windows"});
    b.Block("wall", {0.0f, height * 0.5f, 0.0f}, {width, height, depth}, kNegY | kPosY);
    const float half = depth * 0.5f + 0.4f;
    const float slope = half / std::cos(pitch);
    const float rise = half * std::tan(pitch);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("roof",
                Place({0.0f, height + rise * 0.5f, side * half * 0.5f}, {side * Get(_v, "roofPitch"), 0, 0}),
                {width + 0.8f, 0.08f, slope}, side > 0 ? kNegZ : kPosZ);
        const float x = side * width * 0.5f;
        b.Mesh("wall",
               FlatPolygon({{x, height, -depth * 0.5f},
                            {x, height, depth * 0.5f},
                            {x, height + (depth * 0.5f) * std::tan(pitch), 0.0f}},
                           {side, 0.0f, 0.0f}),
               Matrix4(1.0f));
    }
    b.Block("trim", {0.0f, height - 0.1f, depth * 0.5f + 0.06f}, {width + 0.2f, 0.2f, 0.12f}, kNegZ);
    const int windows = std::max(2, static_cast<int>(width / 2.6f));
    for (int i = 0; i < windows; ++i)
    {
        const float x = (static_cast<float>(i) + 0.5f) * width / static_cast<float>(windows) - width * 0.5f;
        b.Quad("windows", Place({x, height * 0.72f, depth * 0.5f + 0.01f}), {0.5f, 0.0f, 0.0f},
               {0.0f, 0.8f, 0.0f});
        b.Block("trim", {x, height * 0.72f - 0.85f, depth * 0.5f + 0.06f}, {1.2f, 0.08f, 0.12f}, kNegZ);
        b.Block("trim", {x, height * 0.72f + 0.85f, depth * 0.5f + 0.06f}, {1.2f, 0.12f, 0.12f}, kNegZ);
    }
    return b.Finish();
}

// A flat porch roof on the columns: a slab with a shallow slope on top.
BuiltModel PorchRoof(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    ModelBuilder b({"slab", "roof"});
    b.Block("slab", {0.0f, 0.12f, 0.0f}, {width, 0.24f, depth}, kNegZ);
    const float tilt = 12.0f;
    const float run = depth / std::cos(glm::radians(tilt));
    b.Block("roof",
            Place({0.0f, 0.24f + depth * 0.5f * std::tan(glm::radians(tilt)), 0.0f}, {tilt, 0.0f, 0.0f}),
            {width + 0.2f, 0.05f, run}, kNegY);
    return b.Finish();
}

// A bare tree: a crooked trunk and branches reaching up and out.
BuiltModel DeadTree(const RecipeValues& _v)
{
    const float height = Get(_v, "height");
    ModelBuilder b({"bark"});
    const float trunk = height * 0.05f;
    b.Mesh("bark", Tube(trunk, trunk * 0.45f, height * 0.7f, 10), Matrix4(1.0f));
    for (int i = 0; i < 6; ++i)
    {
        const float y = height * (0.3f + 0.07f * static_cast<float>(i));
        const float yaw = 360.0f * noise::Hash(i, 1, 7);
        const float lean = 35.0f + 30.0f * noise::Hash(i, 2, 7);
        const float length = height * (0.45f - 0.04f * static_cast<float>(i));
        const Matrix4 at =
            Place({0.0f, y, 0.0f}, {0.0f, yaw, 0.0f}) * Place({0.0f, 0.0f, 0.0f}, {lean, 0.0f, 0.0f});
        b.Mesh("bark", Tube(trunk * 0.4f, 0.02f, length, 6), at);
        const Matrix4 twig = at * Place({0.0f, length * 0.6f, 0.0f}, {-50.0f, 0.0f, 20.0f});
        b.Mesh("bark", Tube(trunk * 0.18f, 0.01f, length * 0.45f, 5), twig);
    }
    return b.Finish();
}

// Old headstones in a row, leaning this way and that.
BuiltModel Gravestones(const RecipeValues& _v)
{
    const int count = Count(_v, "count");
    const float spread = Get(_v, "spread");
    ModelBuilder b({"stone"});
    for (int i = 0; i < count; ++i)
    {
        const float x =
            (count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f : 0.0f) * spread;
        const float h = 0.6f + 0.5f * noise::Hash(i, 3, 11);
        const float lean = 14.0f * (noise::Hash(i, 4, 11) - 0.5f);
        const float yaw = 16.0f * (noise::Hash(i, 5, 11) - 0.5f);
        b.Block("stone", Place({x, h * 0.5f - 0.05f, 0.0f}, {lean, yaw, 0.0f}), {0.55f, h, 0.14f}, kNegY);
    }
    return b.Finish();
}

// --- Playground -------------------------------------------------------------------------------

// A slide: a ladder at the back (-Z), a platform, and a straight trough sloping down to +Z
// with a short run-out, open to the front so its whole bed shows to a person there.
BuiltModel Slide(const RecipeValues& _v)
{
    const float height = Get(_v, "height");
    const float width = Get(_v, "width");
    const float slope = glm::radians(35.0f);
    const float low = 0.3f;
    const float run = (height - low) / std::tan(slope);
    const float runout = 0.5f;
    ModelBuilder b({"chute", "ladder", "platform"});
    const auto bed = [=](float _along)
    {
        // Height of the bed at _along metres from the top.
        return _along < run ? height - _along * std::tan(slope) : low;
    };
    // s down the slide, t across: the bed faces up; the sides curl up a quarter of the width.
    b.Mesh("chute",
           Sheet(14, 8,
                 [&](float _s, float _t)
                 {
                     const float along = _s * (run + runout);
                     const float phi = kPi * (_t - 0.5f);
                     return Vector3(width * 0.5f * std::sin(phi),
                                    bed(along) + 0.25f * width * (1.0f - std::cos(phi)), along);
                 }),
           Matrix4(1.0f));
    // The underside of the sloping part.
    const float hyp = std::hypot(run, height - low);
    b.Quad("chute", Place({0.0f, (height + low) * 0.5f - 0.04f, run * 0.5f}, {35.0f, 0.0f, 0.0f}),
           {width * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, hyp * 0.5f});
    b.Block("platform", {0.0f, height - 0.04f, -0.45f}, {width + 0.2f, 0.08f, 0.9f}, kPosY);
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * (width * 0.5f + 0.12f);
        b.Block("ladder", {x, (height + 0.9f) * 0.5f, -0.9f}, {0.06f, height + 0.9f, 0.06f}, kNegY);
        b.Block("platform", {x, height * 0.5f, -0.05f}, {0.07f, height - 0.08f, 0.07f}, kNegY | kPosY);
        b.Block("platform", {x, height + 0.35f, -0.45f}, {0.05f, 0.05f, 0.9f}, 0);
    }
    for (float y = 0.3f; y < height; y += 0.3f)
    {
        b.Block("ladder", {0.0f, y, -0.9f}, {width + 0.18f, 0.04f, 0.04f}, kPosX | kNegX);
    }
    return b.Finish();
}

// A swing frame: A-frame legs at both ends, a square top beam, seats on chains.
BuiltModel SwingSet(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const int seats = Count(_v, "seats");
    ModelBuilder b({"frame", "seats", "chains"});
    b.Block("frame", {0.0f, height, 0.0f}, {width + 0.3f, 0.1f, 0.1f}, kPosY);
    const float spread = height * 0.32f;
    const float lean = glm::degrees(std::atan2(spread, height));
    const float leg = std::hypot(spread, height);
    for (const float side : {-1.0f, 1.0f})
    {
        for (const float front : {-1.0f, 1.0f})
        {
            b.Block("frame",
                    Place({side * width * 0.5f, height * 0.5f, front * spread * 0.5f},
                          {-front * lean, 0.0f, 0.0f}),
                    {0.09f, leg, 0.09f}, kNegY | kPosY);
        }
    }
    for (int i = 0; i < seats; ++i)
    {
        const float x = (static_cast<float>(i) + 0.5f) * width / static_cast<float>(seats) - width * 0.5f;
        b.Block("seats", {x, 0.45f, 0.0f}, {0.46f, 0.04f, 0.2f}, 0);
        for (const float side : {-1.0f, 1.0f})
        {
            b.Block("chains", {x + side * 0.2f, (height + 0.47f) * 0.5f, 0.0f},
                    {0.02f, height - 0.52f, 0.02f}, kPosY | kNegY);
        }
    }
    return b.Finish();
}

// A wooden sandpit frame round sand (the sand is the ground laid inside), with a sand volcano
// in the middle. Each board's inner face shows only above the sand.
BuiltModel Sandpit(const RecipeValues& _v)
{
    const float size = Get(_v, "size");
    const float frame = Get(_v, "frameHeight");
    const float volcano = Get(_v, "volcano");
    const float sand = frame - 0.1f;
    ModelBuilder b({"frame", "volcano"});
    const float board = 0.12f;
    for (const float side : {-1.0f, 1.0f})
    {
        const float edge = side * (size - board) * 0.5f;
        b.Block("frame", {0.0f, frame * 0.5f, edge}, {size, frame, board},
                kNegY | (side > 0 ? kNegZ : kPosZ));
        b.Block("frame", {edge, frame * 0.5f, 0.0f}, {board, frame, size - 2 * board},
                kNegY | kPosZ | kNegZ | (side > 0 ? kNegX : kPosX));
        const float inside = side * (size * 0.5f - board);
        b.Quad("frame", Place({0.0f, (sand + frame) * 0.5f, inside}),
               {side * (size * 0.5f - board), 0.0f, 0.0f}, {0.0f, (frame - sand) * 0.5f, 0.0f});
        b.Quad("frame", Place({inside, (sand + frame) * 0.5f, 0.0f}),
               {0.0f, 0.0f, -side * (size * 0.5f - board)}, {0.0f, (frame - sand) * 0.5f, 0.0f});
    }
    b.Mesh("volcano", Tube(volcano * 1.5f, 0.16f, volcano, 20), Place({0.0f, sand, 0.0f}));
    b.Mesh("volcano", Tube(0.16f, 0.05f, -0.14f, 12), Place({0.0f, sand + volcano, 0.0f}));
    return b.Finish();
}

// A seesaw: a plank tipped on a pivot, a handle near each end.
BuiltModel Seesaw(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float tilt = 12.0f;
    const float pivotHeight = 0.42f;
    ModelBuilder b({"plank", "pivot", "handles"});
    const Matrix4 plank = Place({0.0f, pivotHeight + 0.03f, 0.0f}, {tilt, 0.0f, 0.0f});
    b.Block("plank", plank, {0.3f, 0.06f, length}, kNegY);
    for (const float end : {-1.0f, 1.0f})
    {
        b.Block("handles",
                plank * glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.14f, end * (length * 0.5f - 0.35f))),
                {0.32f, 0.22f, 0.04f}, kNegY);
    }
    b.Block("pivot", {0.0f, pivotHeight * 0.5f, 0.0f}, {0.36f, pivotHeight, 0.2f}, kNegY | kPosY);
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> PlaceRecipes()
{
    return {
        {"skateBowl",
         {{"size", 6.0f, 30.0f, 14.0f}, {"depth", 0.5f, 2.5f, 1.6f}, {"bottom", 0.1f, 0.7f, 0.35f}},
         {"bowl", "coping"},
         SkateBowl},
        {"kickerRamp",
         {{"length", 0.8f, 4.0f, 1.8f}, {"width", 0.6f, 4.0f, 1.5f}, {"height", 0.2f, 1.2f, 0.5f}},
         {"deck", "frame"},
         KickerRamp},
        {"quarterPipe",
         {{"width", 1.0f, 8.0f, 3.0f}, {"height", 0.5f, 2.5f, 1.4f}},
         {"ramp", "frame", "coping"},
         QuarterPipe},
        {"grindRail",
         {{"length", 1.0f, 8.0f, 3.0f}, {"height", 0.2f, 0.8f, 0.4f}},
         {"rail", "posts"},
         GrindRail},
        {"rockPlinth",
         {{"width", 2.0f, 40.0f, 12.0f},
          {"depth", 2.0f, 40.0f, 12.0f},
          {"height", 0.5f, 10.0f, 3.8f},
          {"bulge", 0.0f, 1.5f, 0.6f}},
         {"rock"},
         RockPlinth},
        {"lighthouseTower",
         {{"height", 6.0f, 30.0f, 14.0f}, {"radius", 1.0f, 4.0f, 2.0f}},
         {"tower", "band", "gallery", "lantern", "roof"},
         LighthouseTower},
        {"stoneStair",
         {{"steps", 2.0f, 30.0f, 12.0f},
          {"flights", 1.0f, 2.0f, 2.0f},
          {"rise", 0.1f, 0.22f, 0.16f},
          {"run", 0.25f, 0.5f, 0.34f},
          {"width", 0.8f, 3.0f, 1.3f}},
         {"treads", "risers", "sides"},
         StoneStair},
        {"towerPlinth",
         {{"radius", 1.0f, 5.0f, 2.3f}, {"height", 0.3f, 2.0f, 0.9f}, {"inner", 0.5f, 4.9f, 2.0f}},
         {"plinth", "ledge"},
         TowerPlinth},
        {"doorway",
         {{"width", 0.7f, 2.5f, 1.0f}, {"height", 1.8f, 3.5f, 2.2f}, {"frameDepth", 0.1f, 0.6f, 0.25f}},
         {"door", "frame", "step", "knocker"},
         Doorway},
        {"porchDeck",
         {{"width", 2.0f, 14.0f, 8.0f},
          {"depth", 1.5f, 5.0f, 3.0f},
          {"height", 0.15f, 1.2f, 0.45f},
          {"steps", 1.0f, 6.0f, 3.0f},
          {"stepWidth", 0.8f, 5.0f, 2.2f}},
         {"boards", "steps", "skirt"},
         PorchDeck},
        {"columnRow",
         {{"count", 1.0f, 8.0f, 4.0f},
          {"spacing", 1.0f, 5.0f, 2.6f},
          {"height", 1.5f, 5.0f, 2.8f},
          {"radius", 0.08f, 0.4f, 0.16f}},
         {"shaft", "base", "capital"},
         ColumnRow},
        {"manorWindow",
         {{"width", 0.6f, 2.5f, 1.1f}, {"height", 0.8f, 3.0f, 1.8f}, {"sill", 0.0f, 3.0f, 0.9f}},
         {"glass", "frame", "sill", "shutters"},
         ManorWindow},
        {"balustrade",
         {{"length", 1.0f, 12.0f, 2.5f}, {"height", 0.5f, 1.2f, 0.9f}, {"spacing", 0.08f, 0.3f, 0.14f}},
         {"rail", "balusters", "posts"},
         Balustrade},
        {"manorFacade",
         {{"width", 6.0f, 30.0f, 14.0f},
          {"height", 4.0f, 12.0f, 7.0f},
          {"depth", 4.0f, 16.0f, 8.0f},
          {"roofPitch", 20.0f, 60.0f, 45.0f}},
         {"wall", "roof", "trim", "windows"},
         ManorFacade},
        {"porchRoof",
         {{"width", 2.0f, 14.0f, 8.0f}, {"depth", 1.5f, 5.0f, 3.2f}},
         {"slab", "roof"},
         PorchRoof},
        {"deadTree", {{"height", 2.0f, 12.0f, 6.0f}}, {"bark"}, DeadTree},
        {"gravestones",
         {{"count", 1.0f, 12.0f, 5.0f}, {"spread", 0.5f, 12.0f, 4.0f}},
         {"stone"},
         Gravestones},
        {"slide",
         {{"height", 0.8f, 2.5f, 1.5f}, {"width", 0.4f, 1.0f, 0.55f}},
         {"chute", "ladder", "platform"},
         Slide},
        {"swingSet",
         {{"width", 1.5f, 5.0f, 2.8f}, {"height", 1.6f, 3.0f, 2.2f}, {"seats", 1.0f, 4.0f, 2.0f}},
         {"frame", "seats", "chains"},
         SwingSet},
        {"sandpit",
         {{"size", 1.5f, 5.0f, 3.0f}, {"frameHeight", 0.2f, 0.5f, 0.3f}, {"volcano", 0.2f, 1.0f, 0.55f}},
         {"frame", "volcano"},
         Sandpit},
        {"seesaw", {{"length", 2.0f, 4.0f, 3.0f}}, {"plank", "pivot", "handles"}, Seesaw},
    };
}

} // namespace jetwash::recipes
