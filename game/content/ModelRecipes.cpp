#include "game/content/ModelRecipes.h"

#include "engine/render/MeshMerge.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash
{

namespace
{
using engine::Matrix4;
using engine::MeshData;
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Leaves out faces of a block: the underside on the ground, a back against a wall.
enum Face : unsigned
{
    kPosX = 1,
    kNegX = 2,
    kPosY = 4,
    kNegY = 8,
    kPosZ = 16,
    kNegZ = 32
};

Matrix4 Place(const Vector3& _at, const Vector3& _euler = Vector3(0.0f))
{
    return glm::translate(Matrix4(1.0f), _at) * glm::mat4_cast(engine::Euler(_euler));
}

// Collects pieces by part and lays them out side by side in one atlas, each in a rectangle
// with its own proportions and sized by its area, so a mask pixel covers about the same patch
// everywhere and a texture painted in metres is not stretched.
class ModelBuilder
{
public:
    explicit ModelBuilder(const std::vector<std::string>& _parts) : partNames(_parts) {}

    // A rectangle facing cross(_u, _v); _u and _v are its half extents.
    void Quad(const std::string& _part, const Matrix4& _at, const Vector3& _u, const Vector3& _v)
    {
        MeshData quad;
        const Vector3 normal = glm::normalize(glm::cross(_u, _v));
        const Vector3 corners[4] = {-_u - _v, _u - _v, _u + _v, -_u + _v};
        const engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
        {
            quad.positions.push_back(corners[i]);
            quad.normals.push_back(normal);
            quad.uvs.push_back(uvs[i]);
        }
        quad.indices = {0, 1, 2, 0, 2, 3};
        Add(_part, std::move(quad), _at, {2.0f * glm::length(_u), 2.0f * glm::length(_v)});
    }

    // A box of separate faces, each with its own area of the atlas.
    void Block(const std::string& _part, const Matrix4& _at, const Vector3& _size, unsigned _skip = 0)
    {
        const Vector3 h = glm::abs(_size) * 0.5f;
        struct Side
        {
            unsigned face;
            Vector3 center, u, v;
        };
        const Side sides[6] = {
            {kPosX, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}}, {kNegX, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},
            {kPosY, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}}, {kNegY, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}},
            {kPosZ, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}},  {kNegZ, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}},
        };
        for (const Side& side : sides)
        {
            if (!(_skip & side.face))
            {
                Quad(_part, _at * glm::translate(Matrix4(1.0f), side.center), side.u, side.v);
            }
        }
    }
    void Block(const std::string& _part, const Vector3& _center, const Vector3& _size, unsigned _skip = 0)
    {
        Block(_part, Place(_center), _size, _skip);
    }

    // A wheel: a cylinder turned to roll along Z.
    void Wheel(const std::string& _part, const Vector3& _center, float _radius, float _width)
    {
        Mesh(_part, Primitives::Cylinder(_radius, _width, 16), Place(_center, {0.0f, 0.0f, 90.0f}));
    }

    // A primitive with its own unit-square layout: a square of the atlas of its area.
    void Mesh(const std::string& _part, MeshData _mesh, const Matrix4& _at)
    {
        float area = 0.0f;
        for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
        {
            const auto at = [&](size_t _k)
            {
                return Vector3(_at * engine::Vector4(_mesh.positions[_mesh.indices[i + _k]], 1.0f));
            };
            area += 0.5f * glm::length(glm::cross(at(1) - at(0), at(2) - at(0)));
        }
        const float side = std::sqrt(std::max(area, 1e-6f));
        Add(_part, std::move(_mesh), _at, {side, side});
    }

    BuiltModel Finish() const
    {
        std::vector<engine::Vector2> sizes;
        for (const Piece& piece : pieces)
        {
            sizes.push_back(piece.metres);
        }
        // The gap keeps bilinear sampling of one piece's texels from bleeding into the next.
        const std::vector<engine::Vector4> rects = engine::PackAtlas(sizes, 0.006f);
        BuiltModel model;
        MeshData& mesh = model.mesh;
        for (size_t p = 0; p < pieces.size(); ++p)
        {
            const Piece& piece = pieces[p];
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.at)));
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (size_t v = 0; v < piece.mesh.positions.size(); ++v)
            {
                mesh.positions.push_back(Vector3(piece.at * engine::Vector4(piece.mesh.positions[v], 1.0f)));
                mesh.normals.push_back(glm::normalize(normalMatrix * piece.mesh.normals[v]));
                const engine::Vector2 uv = glm::clamp(piece.mesh.uvs[v], 0.0f, 1.0f);
                mesh.uvs.push_back(engine::Vector2(rects[p]) + uv * engine::Vector2(rects[p].z, rects[p].w));
            }
            for (const std::uint32_t index : piece.mesh.indices)
            {
                mesh.indices.push_back(base + index);
            }
        }
        for (const std::string& name : partNames)
        {
            ModelPart part{name, {}, {}};
            for (size_t p = 0; p < pieces.size(); ++p)
            {
                if (pieces[p].part == name)
                {
                    part.rects.push_back(rects[p]);
                    part.metres.push_back(pieces[p].metres);
                }
            }
            model.parts.push_back(std::move(part));
        }
        return model;
    }

private:
    struct Piece
    {
        std::string part;
        MeshData mesh;
        Matrix4 at;
        engine::Vector2 metres; // the piece's size on its surface, along u and v
    };

    void Add(const std::string& _part, MeshData _mesh, const Matrix4& _at, const engine::Vector2& _metres)
    {
        pieces.push_back({_part, std::move(_mesh), _at, glm::max(_metres, engine::Vector2(1e-3f))});
    }

    std::vector<std::string> partNames;
    std::vector<Piece> pieces;
};

float Get(const RecipeValues& _values, const char* _name)
{
    const auto it = _values.find(_name);
    return it == _values.end() ? 0.0f : it->second;
}

int Count(const RecipeValues& _values, const char* _name)
{
    return std::max(1, static_cast<int>(std::lround(Get(_values, _name))));
}

// --- Vehicles -------------------------------------------------------------------------------

const std::vector<std::string> kVehicleParts = {"body", "glass", "wheels", "trim"};

void AddWheels(ModelBuilder& _b, float _length, float _width, float _radius, float _front, float _rear)
{
    constexpr float kTyreWidth = 0.22f;
    // The outer face stands a little proud of the body's side: level with it, the two fought
    // for the same depth and the paint showed through the tyre in specks.
    constexpr float kProud = 0.015f;
    for (const float side : {-1.0f, 1.0f})
    {
        for (const float along : {_front, _rear})
        {
            _b.Wheel("wheels",
                     {side * (_width * 0.5f - kTyreWidth * 0.5f + kProud), _radius, along * _length * 0.5f},
                     _radius, kTyreWidth);
        }
    }
}

void AddLights(ModelBuilder& _b, float _length, float _width, float _y)
{
    for (const float side : {-1.0f, 1.0f})
    {
        _b.Block("trim", {side * _width * 0.33f, _y, _length * 0.5f + 0.01f}, {_width * 0.2f, 0.1f, 0.04f},
                 kNegZ);
        _b.Block("trim", {side * _width * 0.38f, _y, -_length * 0.5f - 0.01f}, {_width * 0.14f, 0.1f, 0.04f},
                 kPosZ);
    }
}

BuiltModel Car(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float r = Get(_v, "wheelRadius");
    ModelBuilder b(kVehicleParts);
    const float sill = r * 0.7f;
    const float bodyTop = sill + (height - sill) * 0.5f;
    b.Block("body", {0.0f, (sill + bodyTop) * 0.5f, 0.0f}, {width, bodyTop - sill, length}, kNegY);
    const float cabinLength = length * 0.5f;
    const float cabinHeight = height - bodyTop;
    const float cabinZ = -length * 0.06f;
    // The window band is a little proud of the pillars so the glass reads all round.
    b.Block("body", {0.0f, height - cabinHeight * 0.12f, cabinZ},
            {width * 0.84f, cabinHeight * 0.24f, cabinLength}, kNegY);
    b.Block("glass", {0.0f, bodyTop + cabinHeight * 0.38f, cabinZ},
            {width * 0.86f, cabinHeight * 0.76f, cabinLength * 1.02f}, kNegY | kPosY);
    for (const float end : {-1.0f, 1.0f})
    {
        b.Block("trim", {0.0f, sill + 0.08f, end * (length * 0.5f + 0.04f)}, {width * 1.02f, 0.16f, 0.1f},
                end > 0 ? kNegZ : kPosZ);
    }
    AddLights(b, length, width, bodyTop - 0.12f);
    AddWheels(b, length, width, r, 0.68f, -0.68f);
    return b.Finish();
}

BuiltModel Pickup(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float r = Get(_v, "wheelRadius");
    const float bedShare = Get(_v, "bedShare");
    ModelBuilder b(kVehicleParts);
    const float sill = r * 0.8f;
    const float bodyTop = sill + (height - sill) * 0.45f;
    const float bedLength = length * bedShare;
    const float frontLength = length - bedLength;
    const float frontZ = length * 0.5f - frontLength * 0.5f;
    const float bedZ = -length * 0.5f + bedLength * 0.5f;
    // Bonnet and cab share the front; the cab is the rear part of it.
    b.Block("body", {0.0f, (sill + bodyTop) * 0.5f, frontZ}, {width, bodyTop - sill, frontLength},
            kNegY | kNegZ);
    const float cabLength = frontLength * 0.45f;
    const float cabZ = length * 0.5f - frontLength + cabLength * 0.5f;
    const float cabHeight = height - bodyTop;
    b.Block("body", {0.0f, height - cabHeight * 0.1f, cabZ}, {width * 0.9f, cabHeight * 0.2f, cabLength},
            kNegY);
    b.Block("glass", {0.0f, bodyTop + cabHeight * 0.4f, cabZ},
            {width * 0.92f, cabHeight * 0.8f, cabLength * 1.02f}, kNegY | kPosY);
    // The open bed: floor, two sides, the tailgate and the front wall behind the cab.
    const float wall = 0.06f;
    const float bedTop = bodyTop;
    const float floorY = sill + 0.12f;
    b.Block("body", {0.0f, floorY, bedZ}, {width - 2 * wall, 0.04f, bedLength - 2 * wall}, kNegY);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("body", {side * (width - wall) * 0.5f, (sill + bedTop) * 0.5f, bedZ},
                {wall, bedTop - sill, bedLength}, kNegY);
    }
    b.Block("body", {0.0f, (sill + bedTop) * 0.5f, -length * 0.5f + wall * 0.5f},
            {width - 2 * wall, bedTop - sill, wall}, kNegY);
    b.Block("body", {0.0f, (sill + bedTop) * 0.5f, bedZ + bedLength * 0.5f - wall * 0.5f},
            {width - 2 * wall, bedTop - sill, wall}, kNegY);
    b.Block("trim", {0.0f, sill + 0.08f, length * 0.5f + 0.05f}, {width * 1.02f, 0.18f, 0.1f}, kNegZ);
    b.Block("trim", {0.0f, sill - 0.02f, -length * 0.5f - 0.05f}, {width * 1.02f, 0.12f, 0.1f}, kPosZ);
    AddLights(b, length, width, bodyTop - 0.12f);
    AddWheels(b, length, width, r, 0.66f, -0.62f);
    return b.Finish();
}

BuiltModel Van(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float width = Get(_v, "width");
    const float height = Get(_v, "height");
    const float r = Get(_v, "wheelRadius");
    ModelBuilder b(kVehicleParts);
    const float sill = r * 0.75f;
    const float noseLength = length * 0.16f;
    const float boxLength = length - noseLength;
    const float noseTop = sill + (height - sill) * 0.38f;
    b.Block("body", {0.0f, (sill + height) * 0.5f, -noseLength * 0.5f}, {width, height - sill, boxLength},
            kNegY);
    b.Block("body", {0.0f, (sill + noseTop) * 0.5f, length * 0.5f - noseLength * 0.5f},
            {width * 0.98f, noseTop - sill, noseLength}, kNegY | kNegZ);
    // Windscreen on the box's front above the bonnet, and the cab's side windows.
    const float frontZ = length * 0.5f - noseLength;
    b.Block("glass", {0.0f, noseTop + (height - noseTop) * 0.42f, frontZ + 0.02f},
            {width * 0.86f, (height - noseTop) * 0.6f, 0.04f}, kNegZ);
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("glass",
                {side * (width * 0.5f + 0.01f), noseTop + (height - noseTop) * 0.42f, frontZ - 0.45f},
                {0.03f, (height - noseTop) * 0.5f, 0.7f}, side > 0 ? kNegX : kPosX);
    }
    b.Block("trim", {0.0f, sill + 0.08f, length * 0.5f + 0.05f}, {width * 1.02f, 0.16f, 0.1f}, kNegZ);
    b.Block("trim", {0.0f, sill + 0.08f, -length * 0.5f - 0.05f}, {width * 1.02f, 0.16f, 0.1f}, kPosZ);
    AddLights(b, length, width, noseTop - 0.12f);
    AddWheels(b, length, width, r, 0.7f, -0.66f);
    return b.Finish();
}

// --- Garden and yard --------------------------------------------------------------------------

BuiltModel FenceRun(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const int slats = Count(_v, "slats");
    ModelBuilder b({"boards", "rails", "posts"});
    const int posts = std::max(2, static_cast<int>(std::ceil(length / 2.0f)) + 1);
    for (int i = 0; i < posts; ++i)
    {
        const float x = -length * 0.5f + length * static_cast<float>(i) / (posts - 1);
        b.Block("posts", {x, (height + 0.1f) * 0.5f, 0.0f}, {0.1f, height + 0.1f, 0.1f}, kNegY);
    }
    for (const float y : {height * 0.25f, height * 0.78f})
    {
        b.Block("rails", {0.0f, y, -0.07f}, {length, 0.08f, 0.04f}, 0);
    }
    // Boards in front of the rails (the -Z side faces the player), a small gap between them.
    const float pitch = length / slats;
    for (int i = 0; i < slats; ++i)
    {
        const float x = -length * 0.5f + pitch * (i + 0.5f);
        b.Block("boards", {x, height * 0.5f + 0.02f, -0.1f}, {pitch * 0.86f, height - 0.04f, 0.02f}, kNegY);
    }
    return b.Finish();
}

BuiltModel PatioSlabs(const RecipeValues& _v)
{
    const int columns = Count(_v, "columns");
    const int rows = Count(_v, "rows");
    const float slab = Get(_v, "slabSize");
    const float gap = Get(_v, "gap");
    const float thickness = Get(_v, "thickness");
    ModelBuilder b({"slabs"});
    const float pitch = slab + gap;
    for (int j = 0; j < rows; ++j)
    {
        for (int i = 0; i < columns; ++i)
        {
            const float x = (i - (columns - 1) * 0.5f) * pitch;
            const float z = (j - (rows - 1) * 0.5f) * pitch;
            // Only the top and the edge of the outer slabs can be reached; inner edges touch.
            unsigned skip = kNegY;
            skip |= i > 0 ? kNegX : 0u;
            skip |= i + 1 < columns ? kPosX : 0u;
            skip |= j > 0 ? kNegZ : 0u;
            skip |= j + 1 < rows ? kPosZ : 0u;
            b.Block("slabs", {x, thickness * 0.5f, z}, {slab, thickness, slab}, skip);
        }
    }
    return b.Finish();
}

BuiltModel GardenBench(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const int slats = Count(_v, "slats");
    ModelBuilder b({"seat", "frame"});
    const float depth = 0.45f;
    const float seatY = 0.45f;
    const float slat = depth / slats;
    for (int i = 0; i < slats; ++i)
    {
        b.Block("seat", {0.0f, seatY, -depth * 0.5f + slat * (i + 0.5f)}, {length, 0.04f, slat * 0.8f}, 0);
    }
    // Backrest: slats leaning back behind the seat (+Z is the back).
    for (int i = 0; i < 3; ++i)
    {
        const float y = seatY + 0.14f + i * 0.13f;
        b.Block("seat", Place({0.0f, y, depth * 0.5f + 0.03f + i * 0.03f}, {-12.0f, 0.0f, 0.0f}),
                {length, 0.09f, 0.03f}, 0);
    }
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * (length * 0.5f - 0.08f);
        b.Block("frame", {x, seatY * 0.5f - 0.01f, -depth * 0.4f}, {0.06f, seatY - 0.02f, 0.06f}, kNegY);
        b.Block("frame", {x, (seatY + 0.5f) * 0.5f + 0.1f, depth * 0.45f}, {0.06f, seatY + 0.5f, 0.06f},
                kNegY);
        b.Block("frame", {x, seatY + 0.2f, -0.02f}, {0.05f, 0.05f, depth + 0.1f}, 0);
    }
    return b.Finish();
}

// Two roof slopes meeting over the middle, the ridge along X.
void AddPitchedRoof(ModelBuilder& _b, const std::string& _part, float _width, float _depth, float _eaves,
                    float _pitch, float _overhang)
{
    const float half = _depth * 0.5f + _overhang;
    const float run = half / std::cos(glm::radians(_pitch));
    const float rise = half * std::tan(glm::radians(_pitch));
    for (const float side : {-1.0f, 1.0f})
    {
        // A slope tilted about X: +Y of the block is the slope's outer face.
        _b.Block(_part, Place({0.0f, _eaves + rise * 0.5f, side * half * 0.5f}, {side * _pitch, 0.0f, 0.0f}),
                 {_width + 2 * _overhang, 0.06f, run}, side > 0 ? kNegZ : kPosZ);
    }
}

// The triangle of wall under a pitched roof at each gable end.
void AddGables(ModelBuilder& _b, const std::string& _part, float _width, float _depth, float _eaves,
               float _pitch)
{
    const float rise = _depth * 0.5f * std::tan(glm::radians(_pitch));
    for (const float side : {-1.0f, 1.0f})
    {
        MeshData gable;
        const Vector3 normal(side, 0.0f, 0.0f);
        const float x = side * _width * 0.5f;
        gable.positions = {{x, _eaves, -_depth * 0.5f}, {x, _eaves, _depth * 0.5f}, {x, _eaves + rise, 0.0f}};
        gable.normals = {normal, normal, normal};
        gable.uvs = {{0, 0}, {1, 0}, {0.5f, 1}};
        gable.indices = side > 0 ? std::vector<std::uint32_t>{1, 0, 2} : std::vector<std::uint32_t>{0, 1, 2};
        if (side < 0)
        {
            gable.uvs = {{1, 0}, {0, 0}, {0.5f, 1}};
        }
        _b.Mesh(_part, std::move(gable), Matrix4(1.0f));
    }
}

BuiltModel Shed(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    const float height = Get(_v, "height");
    const float pitch = Get(_v, "roofPitch");
    ModelBuilder b({"walls", "roof", "door", "window"});
    b.Block("walls", {0.0f, height * 0.5f, 0.0f}, {width, height, depth}, kNegY | kPosY);
    AddGables(b, "walls", width, depth, height, pitch);
    AddPitchedRoof(b, "roof", width, depth, height, pitch, 0.2f);
    const float front = -depth * 0.5f - 0.02f;
    b.Block("door", {width * 0.22f, 0.95f, front}, {0.9f, 1.9f, 0.04f}, kPosZ);
    b.Block("window", {-width * 0.22f, height * 0.6f, front}, {std::min(1.1f, width * 0.3f), 0.7f, 0.04f},
            kPosZ);
    return b.Finish();
}

BuiltModel SmallPlane(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float span = Get(_v, "wingSpan");
    ModelBuilder b({"fuselage", "wings", "tail", "glass", "propeller", "wheels"});
    const float gear = 0.75f;
    const float bodyR = length * 0.085f;
    const float bodyY = gear + bodyR;
    // The fuselage: a capsule lying along Z, a little thicker at the front.
    b.Mesh("fuselage", Primitives::Capsule(bodyR, length * 0.82f, 20, 6),
           Place({0.0f, bodyY, 0.0f}, {90.0f, 0.0f, 0.0f}));
    b.Block("glass", Place({0.0f, bodyY + bodyR * 0.85f, length * 0.12f}, {-8.0f, 0.0f, 0.0f}),
            {bodyR * 1.3f, bodyR * 0.7f, length * 0.2f}, kNegY);
    // Low wings with a little dihedral, the chord along Z.
    const float chord = length * 0.2f;
    for (const float side : {-1.0f, 1.0f})
    {
        b.Block("wings",
                Place({side * span * 0.25f, bodyY - bodyR * 0.6f + span * 0.02f, length * 0.05f},
                      {0.0f, 0.0f, side * 4.0f}),
                {span * 0.5f - bodyR, 0.07f, chord}, 0);
        b.Block("tail", {side * length * 0.11f, bodyY + bodyR * 0.1f, -length * 0.4f},
                {length * 0.22f - bodyR * 0.5f, 0.05f, chord * 0.55f}, 0);
        // Landing gear legs and wheels under the wings.
        b.Block("wheels", {side * span * 0.12f, gear * 0.6f, length * 0.12f}, {0.05f, gear * 0.7f, 0.08f}, 0);
        b.Wheel("wheels", {side * span * 0.12f, 0.22f, length * 0.12f}, 0.22f, 0.12f);
    }
    b.Block("tail", {0.0f, bodyY + bodyR + length * 0.07f, -length * 0.4f},
            {0.05f, length * 0.15f, chord * 0.6f}, 0);
    const float noseZ = length * 0.5f;
    b.Mesh("propeller", Primitives::Sphere(bodyR * 0.45f, 12, 8), Place({0.0f, bodyY, noseZ}));
    b.Block("propeller", Place({0.0f, bodyY, noseZ + 0.04f}, {0.0f, 0.0f, 20.0f}),
            {0.12f, length * 0.22f, 0.03f}, 0);
    b.Wheel("wheels", {0.0f, 0.14f, -length * 0.44f}, 0.14f, 0.08f);
    return b.Finish();
}

BuiltModel Gnome(const RecipeValues& _v)
{
    const float s = Get(_v, "height") / 0.6f;
    ModelBuilder b({"coat", "hat", "face", "beard"});
    b.Mesh("coat", Primitives::Cylinder(0.12f * s, 0.3f * s, 16), Place({0.0f, 0.15f * s, 0.0f}));
    b.Mesh("face", Primitives::Sphere(0.09f * s, 16, 10), Place({0.0f, 0.37f * s, 0.0f}));
    b.Mesh("beard", Primitives::Sphere(0.07f * s, 12, 8), Place({0.0f, 0.32f * s, -0.06f * s}));
    b.Mesh("hat", Primitives::Capsule(0.07f * s, 0.28f * s, 12, 4),
           Place({0.0f, 0.5f * s, 0.01f * s}, {8.0f, 0.0f, 0.0f}));
    return b.Finish();
}

// --- Environment ------------------------------------------------------------------------------

BuiltModel Ground(const RecipeValues& _v)
{
    // One piece keeping the whole unit square, so a tiled texture repeats cleanly over it.
    const engine::Vector2 size(Get(_v, "width"), Get(_v, "depth"));
    BuiltModel model;
    model.mesh = Primitives::Plane(size, 8);
    model.parts = {{"ground", {{0.0f, 0.0f, 1.0f, 1.0f}}, {size}}};
    return model;
}

BuiltModel Building(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    const float height = Get(_v, "height");
    const float pitch = Get(_v, "roofPitch");
    const int floors = Count(_v, "floors");
    ModelBuilder b({"walls", "roof", "door", "windows"});
    b.Block("walls", {0.0f, height * 0.5f, 0.0f}, {width, height, depth}, kNegY | kPosY);
    if (pitch > 0.5f)
    {
        AddGables(b, "walls", width, depth, height, pitch);
        AddPitchedRoof(b, "roof", width, depth, height, pitch, 0.3f);
    }
    else
    {
        b.Block("roof", {0.0f, height + 0.1f, 0.0f}, {width + 0.3f, 0.2f, depth + 0.3f}, kNegY);
    }
    const float front = -depth * 0.5f - 0.03f;
    b.Block("door", {0.0f, 1.05f, front}, {1.0f, 2.1f, 0.06f}, kPosZ);
    const int columns = std::max(2, static_cast<int>(width / 2.2f));
    const float storey = height / floors;
    for (int f = 0; f < floors; ++f)
    {
        for (int c = 0; c < columns; ++c)
        {
            const float x = (c - (columns - 1) * 0.5f) * (width / columns);
            if (f == 0 && std::fabs(x) < 1.0f)
            {
                continue; // the door's place
            }
            b.Block("windows", {x, storey * (f + 0.55f), front}, {1.0f, std::min(1.3f, storey * 0.5f), 0.06f},
                    kPosZ);
        }
    }
    return b.Finish();
}

BuiltModel Wall(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const float thickness = Get(_v, "thickness");
    ModelBuilder b({"wall", "coping"});
    b.Block("wall", {0.0f, height * 0.5f, 0.0f}, {length, height, thickness}, kNegY | kPosY);
    b.Block("coping", {0.0f, height + 0.04f, 0.0f}, {length + 0.1f, 0.08f, thickness + 0.1f}, 0);
    return b.Finish();
}

BuiltModel Hedge(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const float depth = Get(_v, "depth");
    ModelBuilder b({"leaves"});
    const int bushes = std::max(1, static_cast<int>(std::ceil(length / (depth * 1.1f))));
    for (int i = 0; i < bushes; ++i)
    {
        const float x = (i - (bushes - 1) * 0.5f) * (length / bushes);
        const float wobble = 0.9f + 0.1f * static_cast<float>((i * 7) % 3);
        Matrix4 at = Place({x, height * 0.5f, 0.0f}) *
                     glm::scale(Matrix4(1.0f), Vector3(length / bushes * 1.25f, height * wobble, depth));
        b.Mesh("leaves", Primitives::Sphere(0.5f, 14, 8), at);
    }
    return b.Finish();
}

BuiltModel Tree(const RecipeValues& _v)
{
    const float h = Get(_v, "height");
    const float crown = Get(_v, "crownRadius");
    ModelBuilder b({"trunk", "crown"});
    b.Mesh("trunk", Primitives::Cylinder(h * 0.05f, h * 0.6f, 12), Place({0.0f, h * 0.3f, 0.0f}));
    b.Mesh("crown", Primitives::Sphere(crown, 18, 10), Place({0.0f, h - crown * 0.9f, 0.0f}));
    b.Mesh("crown", Primitives::Sphere(crown * 0.7f, 14, 8),
           Place({crown * 0.55f, h - crown * 1.3f, crown * 0.3f}));
    b.Mesh("crown", Primitives::Sphere(crown * 0.6f, 14, 8),
           Place({-crown * 0.5f, h - crown * 0.6f, -crown * 0.25f}));
    return b.Finish();
}

BuiltModel Hangar(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    const float height = Get(_v, "height");
    ModelBuilder b({"walls", "roof", "doors"});
    b.Block("walls", {0.0f, height * 0.5f, 0.0f}, {width, height, depth}, kNegY | kPosY);
    // An arched roof: a flattened cylinder lying along Z, its lower half inside the walls.
    Matrix4 arch = Place({0.0f, height, 0.0f}, {90.0f, 0.0f, 0.0f}) *
                   glm::scale(Matrix4(1.0f), Vector3(width * 0.5f, depth, width * 0.18f));
    b.Mesh("roof", Primitives::Cylinder(1.0f, 1.0f, 24), arch);
    b.Block("doors", {0.0f, height * 0.45f, -depth * 0.5f - 0.03f}, {width * 0.8f, height * 0.9f, 0.06f},
            kPosZ);
    return b.Finish();
}

std::vector<ModelRecipe> MakeRecipes()
{
    const std::vector<RecipeParameter> vehicle = {{"length", 3.2f, 5.6f, 4.2f},
                                                  {"width", 1.5f, 2.1f, 1.8f},
                                                  {"height", 1.2f, 2.0f, 1.45f},
                                                  {"wheelRadius", 0.26f, 0.45f, 0.33f}};
    std::vector<RecipeParameter> pickup = vehicle;
    pickup.push_back({"bedShare", 0.3f, 0.5f, 0.4f});
    std::vector<RecipeParameter> van = {{"length", 4.0f, 6.5f, 5.0f},
                                        {"width", 1.7f, 2.2f, 1.95f},
                                        {"height", 1.8f, 2.8f, 2.2f},
                                        {"wheelRadius", 0.3f, 0.45f, 0.36f}};
    return {
        {"car", vehicle, kVehicleParts, Car},
        {"pickup", pickup, kVehicleParts, Pickup},
        {"van", van, kVehicleParts, Van},
        {"fenceRun",
         {{"length", 1.0f, 20.0f, 6.0f}, {"height", 0.5f, 2.2f, 1.2f}, {"slats", 2.0f, 80.0f, 24.0f}},
         {"boards", "rails", "posts"},
         FenceRun},
        {"patioSlabs",
         {{"columns", 1.0f, 14.0f, 5.0f},
          {"rows", 1.0f, 14.0f, 4.0f},
          {"slabSize", 0.3f, 1.5f, 0.6f},
          {"gap", 0.0f, 0.1f, 0.015f},
          {"thickness", 0.02f, 0.2f, 0.05f}},
         {"slabs"},
         PatioSlabs},
        {"gardenBench",
         {{"length", 0.8f, 2.5f, 1.5f}, {"slats", 2.0f, 8.0f, 4.0f}},
         {"seat", "frame"},
         GardenBench},
        {"shed",
         {{"width", 1.5f, 6.0f, 3.0f},
          {"depth", 1.2f, 5.0f, 2.4f},
          {"height", 1.8f, 3.0f, 2.2f},
          {"roofPitch", 10.0f, 40.0f, 25.0f}},
         {"walls", "roof", "door", "window"},
         Shed},
        {"smallPlane",
         {{"length", 5.0f, 10.0f, 7.0f}, {"wingSpan", 6.0f, 14.0f, 9.5f}},
         {"fuselage", "wings", "tail", "glass", "propeller", "wheels"},
         SmallPlane},
        {"gnome", {{"height", 0.3f, 1.2f, 0.6f}}, {"coat", "hat", "face", "beard"}, Gnome},
        {"ground",
         {{"width", 0.5f, 400.0f, 60.0f}, {"depth", 0.5f, 400.0f, 60.0f}},
         {"ground"},
         Ground,
         true},
        {"building",
         {{"width", 3.0f, 30.0f, 9.0f},
          {"depth", 3.0f, 30.0f, 7.0f},
          {"height", 2.5f, 15.0f, 5.5f},
          {"roofPitch", 0.0f, 45.0f, 30.0f},
          {"floors", 1.0f, 4.0f, 2.0f}},
         {"walls", "roof", "door", "windows"},
         Building},
        {"wall",
         {{"length", 0.5f, 60.0f, 8.0f}, {"height", 0.3f, 4.0f, 1.2f}, {"thickness", 0.1f, 1.0f, 0.3f}},
         {"wall", "coping"},
         Wall},
        {"hedge",
         {{"length", 1.0f, 40.0f, 8.0f}, {"height", 0.5f, 3.0f, 1.4f}, {"depth", 0.5f, 2.0f, 1.0f}},
         {"leaves"},
         Hedge},
        {"tree",
         {{"height", 2.0f, 15.0f, 6.0f}, {"crownRadius", 0.8f, 5.0f, 2.0f}},
         {"trunk", "crown"},
         Tree},
        {"hangar",
         {{"width", 8.0f, 40.0f, 18.0f}, {"depth", 8.0f, 50.0f, 20.0f}, {"height", 3.0f, 12.0f, 6.0f}},
         {"walls", "roof", "doors"},
         Hangar},
    };
}
} // namespace

const std::vector<ModelRecipe>& ModelRecipes()
{
    static const std::vector<ModelRecipe> recipes = MakeRecipes();
    return recipes;
}

const ModelRecipe* FindModelRecipe(const std::string& _name)
{
    for (const ModelRecipe& recipe : ModelRecipes())
    {
        if (recipe.name == _name)
        {
            return &recipe;
        }
    }
    return nullptr;
}

RecipeValues WithFallbacks(const ModelRecipe& _recipe, const RecipeValues& _values)
{
    RecipeValues values;
    for (const RecipeParameter& parameter : _recipe.parameters)
    {
        const auto it = _values.find(parameter.name);
        values[parameter.name] =
            it == _values.end() ? parameter.fallback : std::clamp(it->second, parameter.min, parameter.max);
    }
    return values;
}

BuiltModel BuildModel(const std::string& _recipe, const RecipeValues& _values)
{
    const ModelRecipe* recipe = FindModelRecipe(_recipe);
    return recipe ? recipe->build(WithFallbacks(*recipe, _values)) : BuiltModel{};
}

} // namespace jetwash
