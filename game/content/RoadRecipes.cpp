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

// Road things: a vintage roadster, a city bus, a monster truck and a food truck, and what stands
// around them at a show, a depot, an arena and a promenade. A tall vehicle's tops, which no one
// on the ground can reach, are a recipe of their own (the "...Roof"/"...Top" scenery) built from
// the same parameters, so the cleanable model keeps only what a player can wash.

// A triangle wound so that it faces _outward.
void AddTriangle(MeshData& _mesh, const Vector3 (&_p)[3], const Vector2 (&_uv)[3], const Vector3& _outward)
{
    const Vector3 normal = glm::normalize(_outward);
    const bool flip = glm::dot(glm::cross(_p[1] - _p[0], _p[2] - _p[0]), normal) < 0.0f;
    const auto base = static_cast<std::uint32_t>(_mesh.positions.size());
    for (int i = 0; i < 3; ++i)
    {
        _mesh.positions.push_back(_p[i]);
        _mesh.normals.push_back(normal);
        _mesh.uvs.push_back(_uv[i]);
    }
    _mesh.indices.insert(_mesh.indices.end(), {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
}

// Part of the side of a cylinder along Y, centred, from angle _from to _to (radians, about Y
// from +X towards +Z); u runs around, v up.
MeshData Arc(float _radius, float _height, int _segments, float _from, float _to)
{
    MeshData mesh;
    for (int i = 0; i < _segments; ++i)
    {
        const float a0 = _from + (_to - _from) * static_cast<float>(i) / static_cast<float>(_segments);
        const float a1 = _from + (_to - _from) * static_cast<float>(i + 1) / static_cast<float>(_segments);
        const float am = (a0 + a1) * 0.5f;
        const Vector3 out(std::cos(am), 0.0f, std::sin(am));
        const auto at = [&](float _a, float _y)
        {
            return Vector3(_radius * std::cos(_a), _y, _radius * std::sin(_a));
        };
        const float u0 = static_cast<float>(i) / static_cast<float>(_segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(_segments);
        const float h = _height * 0.5f;
        AddTriangle(mesh, {at(a0, -h), at(a1, -h), at(a1, h)}, {{u0, 0.0f}, {u1, 0.0f}, {u1, 1.0f}}, out);
        AddTriangle(mesh, {at(a0, -h), at(a1, h), at(a0, h)}, {{u0, 0.0f}, {u1, 1.0f}, {u0, 1.0f}}, out);
    }
    return mesh;
}

// The side of a cylinder along Y, centred, without caps; u runs around, v up.
MeshData Tube(float _radius, float _height, int _segments)
{
    return Arc(_radius, _height, _segments, 0.0f, 2.0f * kPi);
}

// A flat ring (a disc when _inner is 0) in the XZ plane facing +Y, or -Y when !_up; polar
// texture coordinates: u around, v outwards.
MeshData Ring(float _inner, float _outer, int _segments, bool _up = true)
{
    MeshData mesh;
    const Vector3 facing(0.0f, _up ? 1.0f : -1.0f, 0.0f);
    for (int i = 0; i < _segments; ++i)
    {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(_segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(_segments);
        const auto at = [&](float _a, float _r)
        {
            return Vector3(_r * std::cos(_a), 0.0f, _r * std::sin(_a));
        };
        const float u0 = static_cast<float>(i) / static_cast<float>(_segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(_segments);
        AddTriangle(mesh, {at(a0, _outer), at(a1, _outer), at(a1, _inner)},
                    {{u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}}, facing);
        if (_inner > 0.0f)
        {
            AddTriangle(mesh, {at(a0, _outer), at(a1, _inner), at(a0, _inner)},
                        {{u0, 1.0f}, {u1, 0.0f}, {u0, 0.0f}}, facing);
        }
    }
    return mesh;
}

// A tyre rolling along Z on side _side (+1 or -1) of the vehicle: tread, outer sidewall and hub,
// and the inner sidewall only where someone can see it (_inner).
// A tyre whose local +Y axis (at _at) points out of the vehicle.
void AddTyreAt(ModelBuilder& _b, const std::string& _tyre, const std::string& _hub, const Matrix4& _at,
               float _radius, float _width, bool _inner)
{
    const Matrix4& at = _at;
    _b.Mesh(_tyre, Tube(_radius, _width, 18), at);
    const Matrix4 outer = at * glm::translate(Matrix4(1.0f), Vector3(0.0f, _width * 0.5f, 0.0f));
    _b.Mesh(_tyre, Ring(_radius * 0.55f, _radius, 18), outer);
    _b.Mesh(_hub, Ring(0.0f, _radius * 0.55f, 12), outer);
    if (_inner)
    {
        _b.Mesh(_tyre, Ring(0.0f, _radius, 18, false),
                at * glm::translate(Matrix4(1.0f), Vector3(0.0f, -_width * 0.5f, 0.0f)));
    }
}

void AddTyre(ModelBuilder& _b, const std::string& _tyre, const std::string& _hub, const Vector3& _centre,
             float _radius, float _width, float _side, bool _inner = false)
{
    AddTyreAt(_b, _tyre, _hub, Place(_centre, {0.0f, 0.0f, -90.0f * _side}), _radius, _width, _inner);
}

// --- Vintage roadster --------------------------------------------------------------------------

BuiltModel Roadster(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float r = Get(_v, "wheelRadius");
    ModelBuilder b({"body", "seats", "glass", "wheels", "chrome"});
    const float bottom = r * 0.55f;
    const float belt = bottom + 0.52f;
    const float body = width * 0.74f;
    const float front = length * 0.5f - 0.06f; // the grille stands ahead of it
    const float rear = -length * 0.5f;
    const float screen = length * 0.05f;   // the windscreen, between bonnet and cockpit
    const float cockpit = -length * 0.22f; // the cockpit's rear wall
    // Long bonnet, the dashboard its rear face; a lower rear deck behind the seats.
    b.Block("body", {0.0f, (bottom + belt) * 0.5f, (front + screen) * 0.5f},
            {body, belt - bottom, front - screen}, kNegY);
    const float deckTop = belt - 0.04f;
    b.Block("body", {0.0f, (bottom + deckTop) * 0.5f, (cockpit + rear) * 0.5f},
            {body, deckTop - bottom, cockpit - rear}, kNegY);
    // The open cockpit: side walls, floor and two seats.
    const float wall = 0.06f;
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("body", {side * (body - wall) * 0.5f, (bottom + belt) * 0.5f, (screen + cockpit) * 0.5f},
                {wall, belt - bottom, screen - cockpit}, kNegY);
    }
    const float floorY = bottom + 0.15f;
    b.Block("body", {0.0f, floorY - 0.025f, (screen + cockpit) * 0.5f},
            {body - 2 * wall, 0.05f, screen - cockpit}, kNegY);
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * body * 0.22f;
        b.Block("seats", {x, floorY + 0.08f, cockpit + 0.38f}, {body * 0.38f, 0.16f, 0.5f}, kNegY);
        b.Block("seats", Place({x, floorY + 0.3f, cockpit + 0.08f}, {-8.0f, 0.0f, 0.0f}),
                {body * 0.38f, 0.6f, 0.1f}, kNegY);
    }
    // Windscreen leaning back, a chrome rail along its top.
    b.Block("glass", Place({0.0f, belt + 0.16f, screen - 0.03f}, {-15.0f, 0.0f, 0.0f}),
            {body * 0.9f, 0.32f, 0.02f}, kNegY);
    b.Block("chrome", Place({0.0f, belt + 0.33f, screen - 0.075f}, {-15.0f, 0.0f, 0.0f}),
            {body * 0.92f, 0.03f, 0.04f}, 0);
    // Grille, bumpers and the headlamps on their wings.
    b.Block("chrome", {0.0f, (bottom + belt) * 0.5f + 0.02f, front + 0.03f},
            {body * 0.42f, belt - bottom - 0.12f, 0.06f}, kNegZ);
    b.Block("chrome", {0.0f, bottom + 0.05f, length * 0.5f + 0.035f}, {width * 0.92f, 0.08f, 0.07f}, kNegZ);
    b.Block("chrome", {0.0f, bottom + 0.05f, rear - 0.035f}, {width * 0.92f, 0.08f, 0.07f}, kPosZ);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Mesh("chrome", Primitives::Sphere(0.1f, 12, 8),
               Place({side * body * 0.4f, belt + 0.02f, front - 0.12f}));
    }
    // Wheels outside the narrow body, each under a wing; running boards between the wings.
    const float tyre = 0.18f;
    const float wheelX = width * 0.5f - tyre * 0.5f;
    const float axles[2] = {length * 0.34f, -length * 0.32f};
    for (const float side : {-1.0f, 1.0f})
    {
        for (const float z : axles)
        {
            AddTyre(b, "wheels", "chrome", {side * wheelX, r, z}, r, tyre, side);
            // A sweeping wing over the wheel, down to below the axle at both ends.
            b.Mesh("body", Arc(r + 0.07f, tyre + 0.1f, 14, glm::radians(75.0f), glm::radians(285.0f)),
                   Place({side * wheelX, r, z}, {0.0f, 0.0f, -90.0f}));
        }
        const float from = axles[1] + r * 1.2f;
        const float to = axles[0] - r * 1.2f;
        b.Block("body", {side * (body * 0.5f + 0.1f), bottom + 0.06f, (from + to) * 0.5f},
                {0.2f, 0.04f, to - from}, 0);
    }
    return b.Finish();
}

// --- City bus ----------------------------------------------------------------------------------

struct BusShape
{
    float length, width, height, r;
    float skirtBottom = 0.3f;
    float belt = 0.0f; // where the upper body starts, above the wheel arches
    float frontAxle = 0.0f, rearAxle = 0.0f;
};

BusShape BusOf(const RecipeValues& _v)
{
    BusShape s{Get(_v, "length"), Get(_v, "width"), Get(_v, "height"), Get(_v, "wheelRadius")};
    s.belt = 2.0f * s.r + 0.05f;
    s.frontAxle = s.length * 0.5f - 2.4f;
    s.rearAxle = -s.length * 0.5f + 3.0f;
    return s;
}

// Glass panes along one side between _from and _to (z), pillars of paint between them.
void AddPanes(ModelBuilder& _b, float _x, float _side, float _y0, float _y1, float _from, float _to)
{
    if (_to - _from < 0.5f)
    {
        return;
    }
    const int panes = std::max(1, static_cast<int>(std::lround((_to - _from) / 1.3f)));
    const float pitch = (_to - _from) / static_cast<float>(panes);
    for (int i = 0; i < panes; ++i)
    {
        _b.Block("glass", {_x, (_y0 + _y1) * 0.5f, _from + pitch * (static_cast<float>(i) + 0.5f)},
                 {0.03f, _y1 - _y0, pitch - 0.12f}, kPosY | (_side > 0 ? kNegX : kPosX));
    }
}

BuiltModel CityBus(const RecipeValues& _v)
{
    const BusShape s = BusOf(_v);
    ModelBuilder b({"body", "skirt", "glass", "doors", "wheels", "trim"});
    const float half = s.length * 0.5f;
    const float arch = s.r * 1.25f;
    // The upper body; its roof is the cityBusRoof scenery, out of anyone's reach.
    b.Block("body", {0.0f, (s.belt + s.height) * 0.5f, 0.0f}, {s.width, s.height - s.belt, s.length},
            kNegY | kPosY);
    // The skirt in three lengths around the wheel arches, each arch closed by a ceiling.
    const float cuts[4] = {-half, s.rearAxle - arch, s.rearAxle + arch, s.frontAxle - arch};
    const float ends[3][2] = {{cuts[0], cuts[1]}, {cuts[2], cuts[3]}, {s.frontAxle + arch, half}};
    for (const auto& span : ends)
    {
        b.Block("skirt", {0.0f, (s.skirtBottom + s.belt) * 0.5f, (span[0] + span[1]) * 0.5f},
                {s.width, s.belt - s.skirtBottom, span[1] - span[0]}, kNegY | kPosY);
    }
    for (const float z : {s.frontAxle, s.rearAxle})
    {
        b.Block("skirt", {0.0f, s.belt - 0.02f, z}, {s.width, 0.04f, 2.0f * arch}, kPosY | kPosZ | kNegZ);
        for (const float side : {-1.0f, 1.0f})
        {
            AddTyre(b, "wheels", "trim", {side * (s.width * 0.5f - 0.17f), s.r, z}, s.r, 0.3f, side);
        }
    }
    // Windscreen and the route sign over it, the rear window, bumpers and lamps.
    const float top = s.height;
    b.Block("glass", {0.0f, (s.belt + 0.1f + top - 0.38f) * 0.5f, half + 0.015f},
            {s.width * 0.92f, top - 0.38f - s.belt - 0.1f, 0.03f}, kNegZ | kPosY);
    b.Block("trim", {0.0f, top - 0.2f, half + 0.015f}, {s.width * 0.7f, 0.24f, 0.03f}, kNegZ | kPosY);
    b.Block("glass", {0.0f, top - 0.7f, -half - 0.015f}, {s.width * 0.8f, 0.75f, 0.03f}, kPosZ | kPosY);
    b.Block("trim", {0.0f, s.skirtBottom + 0.15f, half + 0.04f}, {s.width * 1.01f, 0.3f, 0.08f}, kNegZ);
    b.Block("trim", {0.0f, s.skirtBottom + 0.15f, -half - 0.04f}, {s.width * 1.01f, 0.3f, 0.08f}, kPosZ);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("trim", {side * s.width * 0.36f, s.belt - 0.25f, half + 0.01f}, {0.36f, 0.16f, 0.02f}, kNegZ);
        b.Block("trim", {side * s.width * 0.4f, s.belt + 0.1f, -half - 0.01f}, {0.22f, 0.3f, 0.02f}, kPosZ);
    }
    // Doors on the kerb side (+X), a front one ahead of the front axle and one in the middle;
    // window panes along both sides between them.
    const float y0 = s.belt + 0.3f;
    const float y1 = top - 0.3f;
    const float doorWidth = 1.1f;
    const float frontDoor = half - 0.3f - doorWidth * 0.5f;
    const float middleDoor = (s.frontAxle + s.rearAxle) * 0.5f - 0.3f;
    for (const float z : {frontDoor, middleDoor})
    {
        b.Block("doors", {s.width * 0.5f + 0.015f, (s.skirtBottom + 0.05f + y1) * 0.5f, z},
                {0.03f, y1 - s.skirtBottom - 0.05f, doorWidth}, kNegX | kPosY);
    }
    const float first = -half + 0.35f;
    const float last = half - 0.35f;
    const float gap = doorWidth * 0.5f + 0.1f;
    AddPanes(b, s.width * 0.5f + 0.015f, 1.0f, y0, y1, first, middleDoor - gap);
    AddPanes(b, s.width * 0.5f + 0.015f, 1.0f, y0, y1, middleDoor + gap, frontDoor - gap);
    AddPanes(b, -s.width * 0.5f - 0.015f, -1.0f, y0, y1, first, last - 1.2f);
    // The driver's window, larger, beside the driver's seat.
    b.Block("glass", {-s.width * 0.5f - 0.015f, (s.belt + 0.1f + y1) * 0.5f, last - 0.55f},
            {0.03f, y1 - s.belt - 0.1f, 1.0f}, kPosX | kPosY);
    return b.Finish();
}

BuiltModel CityBusRoof(const RecipeValues& _v)
{
    const BusShape s = BusOf(_v);
    ModelBuilder b({"roof", "unit"});
    b.Block("roof", {0.0f, s.height + 0.025f, 0.0f}, {s.width + 0.02f, 0.05f, s.length + 0.02f}, kNegY);
    b.Block("unit", {0.0f, s.height + 0.05f + 0.13f, s.length * 0.08f}, {s.width * 0.6f, 0.26f, 2.2f}, kNegY);
    return b.Finish();
}

// --- Monster truck -----------------------------------------------------------------------------

struct TruckShape
{
    float length, width, r, tyre;
    float body = 0.0f;   // the body's width, narrower than the tyres' track
    float bottom = 0.0f; // the body's underside, high over the tyres
    float top = 0.0f;    // the top of the body (bonnet and bed)
    float cabTop = 0.0f;
    float cabZ = 0.0f, cabLength = 0.0f, bodyLength = 0.0f, axle = 0.0f;
};

TruckShape TruckOf(const RecipeValues& _v)
{
    TruckShape s{Get(_v, "length"), Get(_v, "width"), Get(_v, "tyreRadius"), 0.0f};
    s.tyre = s.r * 0.95f;
    s.body = s.width * 0.7f;
    s.bottom = 2.0f * s.r - 0.12f;
    s.top = s.bottom + 0.72f;
    s.cabTop = s.top + 0.64f;
    s.cabLength = s.length * 0.28f;
    s.cabZ = -s.length * 0.04f;
    s.bodyLength = s.length * 0.94f;
    s.axle = s.length * 0.31f;
    return s;
}

BuiltModel MonsterTruck(const RecipeValues& _v)
{
    const TruckShape s = TruckOf(_v);
    ModelBuilder b({"body", "flames", "glass", "tyres", "chassis"});
    const float mid = (s.bottom + s.top) * 0.5f;
    const float h = (s.top - s.bottom) * 0.5f;
    const float halfLength = s.bodyLength * 0.5f;
    // Both flanks run from the front at u = 0, so their paint (flames) licks back from the nose.
    b.Quad("flames", Place({s.body * 0.5f, mid, 0.0f}), {0.0f, 0.0f, -halfLength}, {0.0f, h, 0.0f});
    b.Quad("flames", Place({-s.body * 0.5f, mid, 0.0f}), {0.0f, 0.0f, -halfLength}, {0.0f, -h, 0.0f});
    // Nose, tail and the muddy underside; the top is the monsterTruckTop scenery.
    b.Block("body", {0.0f, mid, 0.0f}, {s.body, s.top - s.bottom, s.bodyLength}, kPosX | kNegX | kPosY);
    const float cabW = s.body * 0.86f;
    const float cabMid = (s.top + s.cabTop) * 0.5f;
    b.Block("body", {0.0f, cabMid, s.cabZ}, {cabW, s.cabTop - s.top, s.cabLength}, kNegY | kPosY);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("glass", {side * (cabW * 0.5f + 0.01f), cabMid + 0.04f, s.cabZ},
                {0.02f, 0.42f, s.cabLength * 0.75f}, kPosY | (side > 0 ? kNegX : kPosX));
    }
    b.Block("glass", {0.0f, cabMid + 0.04f, s.cabZ + s.cabLength * 0.5f + 0.01f},
            {cabW * 0.84f, 0.44f, 0.02f}, kNegZ | kPosY);
    b.Block("glass", {0.0f, cabMid + 0.06f, s.cabZ - s.cabLength * 0.5f - 0.01f}, {cabW * 0.7f, 0.3f, 0.02f},
            kPosZ | kPosY);
    // Chassis: frame rails, axles, dampers and bumpers.
    const float inner = s.width * 0.5f - s.tyre;
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("chassis", {side * 0.5f, s.bottom - 0.11f, 0.0f}, {0.18f, 0.22f, s.length * 0.84f}, kPosY);
    }
    for (const float z : {s.axle, -s.axle})
    {
        b.Block("chassis", {0.0f, s.r, z}, {2.0f * inner + 0.1f, 0.2f, 0.2f}, kPosX | kNegX);
        for (const float side : {-1.0f, 1.0f})
        {
            for (const float dz : {-0.3f, 0.3f})
            {
                b.Block("chassis", {side * (inner - 0.2f), (s.r + 0.1f + s.bottom) * 0.5f, z + dz},
                        {0.12f, s.bottom - s.r - 0.1f, 0.12f}, kPosY | kNegY);
            }
            AddTyre(b, "tyres", "chassis", {side * (s.width * 0.5f - s.tyre * 0.5f), s.r, z}, s.r, s.tyre,
                    side, true);
        }
    }
    // The bumpers hang off the rails' ends, their tops within reach.
    const float bumperTop = std::min(s.bottom - 0.17f, 1.65f);
    for (const float end : {1.0f, -1.0f})
    {
        b.Block("chassis", {0.0f, bumperTop - 0.15f, end * (halfLength + 0.12f)},
                {s.body * 0.9f, 0.3f, 0.24f}, end > 0 ? kNegZ : kPosZ);
    }
    return b.Finish();
}

BuiltModel MonsterTruckTop(const RecipeValues& _v)
{
    const TruckShape s = TruckOf(_v);
    ModelBuilder b({"top", "lights"});
    b.Block("top", {0.0f, s.top + 0.02f, 0.0f}, {s.body + 0.02f, 0.04f, s.bodyLength + 0.02f}, kNegY);
    b.Block("top", {0.0f, s.cabTop + 0.02f, s.cabZ}, {s.body * 0.86f + 0.02f, 0.04f, s.cabLength + 0.02f},
            kNegY);
    b.Block("lights", {0.0f, s.cabTop + 0.1f, s.cabZ + s.cabLength * 0.3f}, {s.body * 0.8f, 0.12f, 0.12f},
            kNegY);
    return b.Finish();
}

// --- Food truck --------------------------------------------------------------------------------

struct FoodTruckShape
{
    float length, width, height, r;
    float sill = 0.0f, nose = 0.0f, noseTop = 0.0f;
    // The serving hatch on the +X side and its awning, hinged along the hatch's top.
    float hatchZ = 0.0f, hatchLength = 0.0f, hatchBottom = 1.2f, hatchTop = 2.15f;
    float ventZ = 0.0f; // the kitchen's extractor, behind the hatch
};

FoodTruckShape FoodTruckOf(const RecipeValues& _v)
{
    FoodTruckShape s{Get(_v, "length"), Get(_v, "width"), Get(_v, "height"), Get(_v, "wheelRadius")};
    s.sill = s.r * 0.75f;
    s.nose = s.length * 0.2f;
    s.noseTop = s.sill + (s.height - s.sill) * 0.4f;
    s.hatchLength = s.length * 0.45f;
    s.hatchZ = -s.nose * 0.5f - s.length * 0.05f;
    s.hatchTop = std::min(2.15f, s.height - 0.45f);
    s.ventZ = std::max(s.hatchZ - s.hatchLength * 0.5f - 0.45f, -s.length * 0.5f + 0.35f);
    return s;
}

constexpr float kAwningDepth = 0.9f;
constexpr float kAwningTilt = -15.0f; // degrees about Z: the outer edge lower

Matrix4 AwningAt(const FoodTruckShape& _s)
{
    const float t = glm::radians(-kAwningTilt);
    return Place({_s.width * 0.5f + kAwningDepth * 0.5f * std::cos(t),
                  _s.hatchTop + 0.05f - kAwningDepth * 0.5f * std::sin(t), _s.hatchZ},
                 {0.0f, 0.0f, kAwningTilt});
}

BuiltModel FoodTruck(const RecipeValues& _v)
{
    const FoodTruckShape s = FoodTruckOf(_v);
    ModelBuilder b({"body", "glass", "hatch", "counter", "awning", "wheels", "trim"});
    const float boxLength = s.length - s.nose;
    const float front = s.length * 0.5f - s.nose;
    // The kitchen box (its roof is the foodTruckRoof scenery) and the cab's bonnet.
    b.Block("body", {0.0f, (s.sill + s.height) * 0.5f, -s.nose * 0.5f},
            {s.width, s.height - s.sill, boxLength}, kNegY | kPosY);
    b.Block("body", {0.0f, (s.sill + s.noseTop) * 0.5f, s.length * 0.5f - s.nose * 0.5f},
            {s.width * 0.98f, s.noseTop - s.sill, s.nose}, kNegY | kNegZ);
    b.Block("glass", {0.0f, s.noseTop + (s.height - s.noseTop) * 0.4f, front + 0.015f},
            {s.width * 0.86f, (s.height - s.noseTop) * 0.55f, 0.03f}, kNegZ | kPosY);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("glass",
                {side * (s.width * 0.5f + 0.01f), s.noseTop + (s.height - s.noseTop) * 0.38f, front - 0.42f},
                {0.03f, (s.height - s.noseTop) * 0.45f, 0.62f}, kPosY | (side > 0 ? kNegX : kPosX));
    }
    // The open hatch with the kitchen behind it, the counter below and the awning above.
    b.Block("hatch", {s.width * 0.5f + 0.01f, (s.hatchBottom + s.hatchTop) * 0.5f, s.hatchZ},
            {0.02f, s.hatchTop - s.hatchBottom, s.hatchLength}, kNegX | kPosY);
    b.Block("counter", {s.width * 0.5f + 0.18f, s.hatchBottom - 0.025f, s.hatchZ},
            {0.36f, 0.05f, s.hatchLength + 0.1f}, kNegX);
    b.Block("awning", AwningAt(s), {kAwningDepth, 0.04f, s.hatchLength + 0.3f}, kPosY | kNegX);
    // The extractor's grille over the hatch, where the grease comes from; lamps and bumpers.
    b.Block("trim", {s.width * 0.5f + 0.01f, s.height - 0.22f, s.ventZ}, {0.02f, 0.3f, 0.5f}, kNegX | kPosY);
    b.Block("trim", {0.0f, s.sill + 0.08f, s.length * 0.5f + 0.05f}, {s.width * 1.02f, 0.16f, 0.1f}, kNegZ);
    b.Block("trim", {0.0f, s.sill + 0.08f, -s.length * 0.5f - 0.05f}, {s.width * 1.02f, 0.16f, 0.1f}, kPosZ);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("trim", {side * s.width * 0.33f, s.noseTop - 0.14f, s.length * 0.5f + 0.01f},
                {s.width * 0.2f, 0.1f, 0.02f}, kNegZ);
        b.Block("trim", {side * s.width * 0.4f, s.sill + 0.4f, -s.length * 0.5f - 0.01f},
                {0.16f, 0.24f, 0.02f}, kPosZ);
        for (const float z : {s.length * 0.35f, -s.length * 0.33f})
        {
            AddTyre(b, "wheels", "trim", {side * (s.width * 0.5f - 0.095f), s.r, z}, s.r, 0.22f, side);
        }
    }
    return b.Finish();
}

BuiltModel FoodTruckRoof(const RecipeValues& _v)
{
    const FoodTruckShape s = FoodTruckOf(_v);
    ModelBuilder b({"roof", "vent", "sign"});
    const float boxLength = s.length - s.nose;
    b.Block("roof", {0.0f, s.height + 0.025f, -s.nose * 0.5f}, {s.width + 0.02f, 0.05f, boxLength + 0.02f},
            kNegY);
    // The awning's top, in the cleanable awning's own place.
    b.Quad("roof", AwningAt(s) * glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.02f, 0.0f)),
           {kAwningDepth * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -(s.hatchLength + 0.3f) * 0.5f});
    const float ventZ = s.ventZ;
    b.Block("vent", {s.width * 0.25f, s.height + 0.05f + 0.15f, ventZ}, {0.55f, 0.3f, 0.55f}, kNegY);
    b.Mesh("vent", Primitives::Cylinder(0.12f, 0.5f, 12), Place({s.width * 0.25f, s.height + 0.6f, ventZ}));
    b.Block("sign", {0.0f, s.height + 0.05f + 0.3f, s.hatchZ + 0.2f}, {0.08f, 0.6f, s.hatchLength}, kNegY);
    return b.Finish();
}

// --- Street furniture --------------------------------------------------------------------------

struct ShelterShape
{
    float length, height, depth;
};

ShelterShape ShelterOf(const RecipeValues& _v)
{
    return {Get(_v, "length"), Get(_v, "height"), Get(_v, "depth")};
}

// A bus shelter open to the front (+Z): glass back and one glass end, an advert at the other,
// a bench inside. Its roof is the busShelterRoof scenery.
BuiltModel BusShelter(const RecipeValues& _v)
{
    const ShelterShape s = ShelterOf(_v);
    ModelBuilder b({"frame", "glass", "advert", "bench"});
    const float hx = s.length * 0.5f;
    const float hz = s.depth * 0.5f;
    for (const float x : {-hx, hx})
    {
        for (const float z : {-hz, hz})
        {
            b.Block("frame", {x, s.height * 0.5f, z}, {0.08f, s.height, 0.08f}, kNegY | kPosY);
        }
    }
    for (const float z : {-hz, hz})
    {
        b.Block("frame", {0.0f, s.height - 0.04f, z}, {s.length - 0.08f, 0.08f, 0.06f},
                kPosY | kPosX | kNegX);
    }
    const float glassH = s.height - 0.45f;
    b.Block("glass", {0.0f, 0.2f + glassH * 0.5f, -hz}, {s.length - 0.08f, glassH, 0.02f},
            kPosX | kNegX | kPosY);
    b.Block("glass", {-hx, 0.2f + glassH * 0.5f, 0.0f}, {0.02f, glassH, s.depth - 0.08f},
            kPosZ | kNegZ | kPosY);
    b.Block("advert", {hx, 0.25f + (glassH - 0.1f) * 0.5f, 0.0f}, {0.1f, glassH - 0.1f, s.depth - 0.2f},
            kPosY);
    const float seat = std::min(2.4f, s.length * 0.6f);
    b.Block("bench", {0.0f, 0.46f, -hz + 0.26f}, {seat, 0.05f, 0.34f}, kNegY);
    for (const float x : {-seat * 0.4f, seat * 0.4f})
    {
        b.Block("bench", {x, 0.22f, -hz + 0.26f}, {0.05f, 0.44f, 0.28f}, kNegY | kPosY);
    }
    return b.Finish();
}

BuiltModel BusShelterRoof(const RecipeValues& _v)
{
    const ShelterShape s = ShelterOf(_v);
    ModelBuilder b({"roof", "sign"});
    b.Block("roof", {0.0f, s.height + 0.04f, 0.1f}, {s.length + 0.2f, 0.08f, s.depth + 0.4f}, 0);
    // The stop's flag on a short mast at the open end.
    b.Block("sign", {s.length * 0.5f + 0.1f, s.height + 0.35f, s.depth * 0.5f + 0.2f}, {0.05f, 0.55f, 0.05f},
            kNegY);
    b.Mesh("sign", Primitives::Cylinder(0.25f, 0.04f, 16),
           Place({s.length * 0.5f + 0.1f, s.height + 0.85f, s.depth * 0.5f + 0.2f}, {90.0f, 0.0f, 0.0f}));
    return b.Finish();
}

// Posts with a velvet rope between each two, along X, keeping the crowd off a show car.
BuiltModel Stanchions(const RecipeValues& _v)
{
    const int posts = std::max(2, Count(_v, "posts"));
    const float spacing = Get(_v, "spacing");
    ModelBuilder b({"posts", "ropes"});
    const float span = spacing * static_cast<float>(posts - 1);
    for (int i = 0; i < posts; ++i)
    {
        const float x = -span * 0.5f + spacing * static_cast<float>(i);
        b.Mesh("posts", Tube(0.16f, 0.04f, 16), Place({x, 0.02f, 0.0f}));
        b.Mesh("posts", Ring(0.025f, 0.16f, 16), Place({x, 0.04f, 0.0f}));
        b.Mesh("posts", Tube(0.025f, 0.88f, 8), Place({x, 0.48f, 0.0f}));
        b.Mesh("posts", Primitives::Sphere(0.05f, 10, 6), Place({x, 0.94f, 0.0f}));
        if (i + 1 < posts)
        {
            b.Block("ropes", {x + spacing * 0.5f, 0.82f, 0.0f}, {spacing - 0.06f, 0.06f, 0.03f}, 0);
        }
    }
    return b.Finish();
}

// A board on two legs: a car's details at a show, a timetable, a menu.
BuiltModel ShowBoard(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float legs = Get(_v, "legHeight");
    ModelBuilder b({"board", "legs"});
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("legs", {side * (width * 0.5f - 0.05f), (legs + height) * 0.5f, 0.0f},
                {0.06f, legs + height, 0.06f}, kNegY);
    }
    b.Block("board", {0.0f, legs + height * 0.5f, 0.05f}, {width, height, 0.04f}, 0);
    return b.Finish();
}

// A picnic table with its two benches.
BuiltModel PicnicTable(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    ModelBuilder b({"top", "benches", "legs"});
    b.Block("top", {0.0f, 0.75f, 0.0f}, {length, 0.05f, 0.8f}, kNegY);
    for (const float z : {-0.6f, 0.6f})
    {
        b.Block("benches", {0.0f, 0.45f, z}, {length, 0.04f, 0.28f}, kNegY);
    }
    for (const float x : {-length * 0.5f + 0.18f, length * 0.5f - 0.18f})
    {
        b.Block("legs", {x, 0.36f, 0.0f}, {0.07f, 0.72f, 0.07f}, kNegY | kPosY);
        b.Block("legs", {x, 0.4f, 0.0f}, {0.07f, 0.06f, 1.42f}, kPosY);
    }
    return b.Finish();
}

// A street lamp: a pole, an arm towards +Z and a lantern.
BuiltModel LampPost(const RecipeValues& _v)
{
    const float height = Get(_v, "height");
    ModelBuilder b({"pole", "lamp"});
    b.Mesh("pole", Tube(0.16f, 0.5f, 12), Place({0.0f, 0.25f, 0.0f}));
    b.Mesh("pole", Ring(0.07f, 0.16f, 12), Place({0.0f, 0.5f, 0.0f}));
    b.Mesh("pole", Tube(0.07f, height - 0.5f, 10), Place({0.0f, 0.5f + (height - 0.5f) * 0.5f, 0.0f}));
    b.Mesh("pole", Ring(0.0f, 0.07f, 10), Place({0.0f, height, 0.0f}));
    b.Block("pole", {0.0f, height - 0.05f, 0.3f}, {0.06f, 0.06f, 0.7f}, 0);
    b.Block("lamp", {0.0f, height - 0.3f, 0.6f}, {0.3f, 0.4f, 0.3f}, 0);
    return b.Finish();
}

// A few stacks of old tyres in a row along X, lying flat.
BuiltModel TyreStack(const RecipeValues& _v)
{
    const int stacks = Count(_v, "stacks");
    const int layers = Count(_v, "layers");
    constexpr float kRadius = 0.45f;
    constexpr float kHeight = 0.26f;
    ModelBuilder b({"tyres"});
    const float pitch = 2.0f * kRadius + 0.06f;
    for (int i = 0; i < stacks; ++i)
    {
        const float x = (static_cast<float>(i) - static_cast<float>(stacks - 1) * 0.5f) * pitch;
        // Alternate stacks one layer shorter, so the row steps.
        const int count = layers - (i % 2 == 1 && layers > 1 ? 1 : 0);
        for (int k = 0; k < count; ++k)
        {
            b.Mesh("tyres", Tube(kRadius, kHeight, 16),
                   Place({x, kHeight * (static_cast<float>(k) + 0.5f), 0.0f}));
        }
        b.Mesh("tyres", Ring(kRadius * 0.55f, kRadius, 16),
               Place({x, kHeight * static_cast<float>(count), 0.0f}));
        b.Mesh("tyres", Ring(0.0f, kRadius * 0.55f, 12),
               Place({x, kHeight * static_cast<float>(count) - 0.12f, 0.0f}));
    }
    return b.Finish();
}

// A jump ramp rising towards +Z: the deck, the two sides and the drop at the far end.
BuiltModel JumpRamp(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    ModelBuilder b({"deck", "sides"});
    b.Quad("deck", Place({0.0f, height * 0.5f, 0.0f}), {-width * 0.5f, 0.0f, 0.0f},
           {0.0f, height * 0.5f, length * 0.5f});
    b.Quad("sides", Place({0.0f, height * 0.5f, length * 0.5f}), {width * 0.5f, 0.0f, 0.0f},
           {0.0f, height * 0.5f, 0.0f});
    for (const float side : {-1.0f, 1.0f})
    {
        MeshData wedge;
        const float x = side * width * 0.5f;
        AddTriangle(wedge, {{x, 0.0f, -length * 0.5f}, {x, 0.0f, length * 0.5f}, {x, height, length * 0.5f}},
                    {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}, {side, 0.0f, 0.0f});
        b.Mesh("sides", std::move(wedge), Matrix4(1.0f));
    }
    return b.Finish();
}

// --- Places ------------------------------------------------------------------------------------

// A depot's drive-through wash bay: a canopy on four columns, low side walls and the brushes.
BuiltModel WashBay(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    ModelBuilder b({"frame", "roof", "walls", "brushes"});
    const float hx = width * 0.5f;
    for (const float x : {-hx - 0.2f, hx + 0.2f})
    {
        for (const float z : {-length * 0.5f, length * 0.5f})
        {
            b.Block("frame", {x, height * 0.5f, z}, {0.3f, height, 0.3f}, kNegY | kPosY);
        }
        b.Block("walls", {x, 0.6f, 0.0f}, {0.2f, 1.2f, length - 0.3f}, kNegY | kPosZ | kNegZ);
        // The gantry's leg with its upright brush.
        b.Block("frame", {x * 0.98f, height * 0.45f, 0.0f}, {0.2f, height * 0.9f, 0.4f}, kNegY | kPosY);
        b.Mesh("brushes", Primitives::Cylinder(0.45f, height * 0.75f, 16),
               Place({x - (x > 0 ? 0.75f : -0.75f), height * 0.42f, 0.0f}));
    }
    b.Block("frame", {0.0f, height * 0.9f + 0.1f, 0.0f}, {width + 0.6f, 0.2f, 0.4f}, kPosY);
    b.Mesh("brushes", Primitives::Cylinder(0.4f, width - 0.4f, 16),
           Place({0.0f, height * 0.9f - 0.45f, 0.9f}, {0.0f, 0.0f, 90.0f}));
    b.Block("roof", {0.0f, height + 0.12f, 0.0f}, {width + 1.4f, 0.24f, length + 0.6f}, 0);
    return b.Finish();
}

// Tiers of seats rising towards -Z behind a front wall, a rail along the back.
BuiltModel Grandstand(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const int rows = Count(_v, "rows");
    const float depth = 0.8f;
    const float rise = 0.45f;
    ModelBuilder b({"tiers", "wall", "rail"});
    b.Block("wall", {0.0f, 0.6f, 0.1f}, {length, 1.2f, 0.2f}, kNegY | kNegZ);
    for (int i = 0; i < rows; ++i)
    {
        const float top = 1.2f + rise * static_cast<float>(i);
        b.Block("tiers", {0.0f, top * 0.5f, -depth * (static_cast<float>(i) + 0.5f)}, {length, top, depth},
                kNegY | (i + 1 < rows ? kNegZ : 0u));
    }
    const float back = -depth * static_cast<float>(rows);
    const float top = 1.2f + rise * static_cast<float>(rows - 1);
    b.Block("rail", {0.0f, top + 0.5f, back + 0.05f}, {length, 1.0f, 0.1f}, kNegY);
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> RoadRecipes()
{
    const std::vector<RecipeParameter> bus = {{"length", 9.0f, 13.0f, 11.0f},
                                              {"width", 2.4f, 2.6f, 2.5f},
                                              {"height", 2.8f, 3.4f, 3.0f},
                                              {"wheelRadius", 0.45f, 0.55f, 0.5f}};
    const std::vector<RecipeParameter> truck = {
        {"length", 4.6f, 6.0f, 5.4f}, {"width", 3.0f, 3.6f, 3.3f}, {"tyreRadius", 0.75f, 1.0f, 0.85f}};
    const std::vector<RecipeParameter> foodTruck = {{"length", 4.5f, 6.5f, 5.5f},
                                                    {"width", 2.0f, 2.4f, 2.2f},
                                                    {"height", 2.6f, 3.0f, 2.8f},
                                                    {"wheelRadius", 0.35f, 0.45f, 0.4f}};
    const std::vector<RecipeParameter> shelter = {
        {"length", 3.0f, 6.0f, 4.0f}, {"height", 2.2f, 2.8f, 2.4f}, {"depth", 1.2f, 2.0f, 1.5f}};
    return {
        {"roadster",
         {{"length", 3.6f, 4.6f, 4.0f}, {"width", 1.5f, 1.8f, 1.65f}, {"wheelRadius", 0.3f, 0.4f, 0.34f}},
         {"body", "seats", "glass", "wheels", "chrome"},
         Roadster},
        {"cityBus", bus, {"body", "skirt", "glass", "doors", "wheels", "trim"}, CityBus},
        {"cityBusRoof", bus, {"roof", "unit"}, CityBusRoof},
        {"monsterTruck", truck, {"body", "flames", "glass", "tyres", "chassis"}, MonsterTruck},
        {"monsterTruckTop", truck, {"top", "lights"}, MonsterTruckTop},
        {"foodTruck",
         foodTruck,
         {"body", "glass", "hatch", "counter", "awning", "wheels", "trim"},
         FoodTruck},
        {"foodTruckRoof", foodTruck, {"roof", "vent", "sign"}, FoodTruckRoof},
        {"busShelter", shelter, {"frame", "glass", "advert", "bench"}, BusShelter},
        {"busShelterRoof", shelter, {"roof", "sign"}, BusShelterRoof},
        {"stanchions",
         {{"posts", 2.0f, 10.0f, 4.0f}, {"spacing", 0.8f, 2.5f, 1.5f}},
         {"posts", "ropes"},
         Stanchions},
        {"showBoard",
         {{"width", 0.5f, 2.5f, 1.2f}, {"height", 0.4f, 1.5f, 0.9f}, {"legHeight", 0.2f, 1.2f, 0.6f}},
         {"board", "legs"},
         ShowBoard},
        {"picnicTable", {{"length", 1.2f, 3.0f, 1.8f}}, {"top", "benches", "legs"}, PicnicTable},
        {"lampPost", {{"height", 2.5f, 8.0f, 4.5f}}, {"pole", "lamp"}, LampPost},
        {"tyreStack", {{"stacks", 1.0f, 8.0f, 3.0f}, {"layers", 1.0f, 6.0f, 4.0f}}, {"tyres"}, TyreStack},
        {"jumpRamp",
         {{"width", 2.0f, 8.0f, 3.5f}, {"length", 2.0f, 12.0f, 6.0f}, {"height", 0.5f, 3.5f, 1.6f}},
         {"deck", "sides"},
         JumpRamp},
        {"washBay",
         {{"width", 3.5f, 8.0f, 5.0f}, {"length", 4.0f, 20.0f, 9.0f}, {"height", 3.5f, 6.0f, 4.6f}},
         {"frame", "roof", "walls", "brushes"},
         WashBay},
        {"grandstand",
         {{"length", 4.0f, 80.0f, 24.0f}, {"rows", 1.0f, 20.0f, 8.0f}},
         {"tiers", "wall", "rail"},
         Grandstand},
    };
}

} // namespace jetwash::recipes
