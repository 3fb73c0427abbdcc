/*
 * Builds sheds and houses: a box of walls, a roof over it, and a door and windows set on the -Z
 * front. BuildingRecipes pairs each model's name, value ranges and parts with its builder, Shed or
 * Building. Both share AddGables and AddPitchedRoof, which must be given the same depth, eaves
 * height and pitch for the wall triangles to fit under the slopes. The height value is that of the
 * walls, so a pitched roof comes on top of it.
 */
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
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Buildings with pitched roofs: sheds and houses.

// Two roof slopes meeting over the middle, the ridge along X.
void AddPitchedRoof(ModelBuilder& _b, const std::string& _part, float _width, float _depth, float _eaves,
                    float _pitch, float _overhang)
{
    // Each slope drops to the eaves height only at the end of the overhang, not at the wall. With
    // depth 2.4, overhang 0.2 and pitch 25, half is 1.4, the slope is 1.545 long and the ridge
    // line lies 0.653 above the eaves. The pitch must stay well below 90 degrees, where the cosine
    // reaches zero.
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
    // Worked out without the overhang, so the tip stays below the ridge: 0.56 against 0.653 for
    // the same shed.
    const float rise = _depth * 0.5f * std::tan(glm::radians(_pitch));
    for (const float side : {-1.0f, 1.0f})
    {
        MeshData gable;
        const Vector3 normal(side, 0.0f, 0.0f);
        const float x = side * _width * 0.5f;
        gable.positions = {{x, _eaves, -_depth * 0.5f}, {x, _eaves, _depth * 0.5f}, {x, _eaves + rise, 0.0f}};
        gable.normals = {normal, normal, normal};
        gable.uvs = {{0, 0}, {1, 0}, {0.5f, 1}};
        // The two ends need opposite corner orders so that each triangle winds anticlockwise seen
        // from outside, in line with its normal.
        gable.indices = side > 0 ? std::vector<std::uint32_t>{1, 0, 2} : std::vector<std::uint32_t>{0, 1, 2};
        if (side < 0)
        {
            // Swapped so that u runs the same way on both ends when each is seen from outside.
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
    // Half the 0.04 thickness in front of the wall, so the backs of the door and window lie flush
    // with it.
    const float front = -depth * 0.5f - 0.02f;
    b.Block("door", {width * 0.22f, 0.95f, front}, {0.9f, 1.9f, 0.04f}, kPosZ);
    b.Block("window", {-width * 0.22f, height * 0.6f, front}, {std::min(1.1f, width * 0.3f), 0.7f, 0.04f},
            kPosZ);
    return b.Finish();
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
    // Below this the roof counts as flat: a slab resting on the walls and reaching 0.15 past them
    // on each side.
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
    // About one window for every 2.2 of width, at least two: width 9 gives four columns 2.25
    // apart, at -3.375, -1.125, 1.125 and 3.375.
    const int columns = std::max(2, static_cast<int>(width / 2.2f));
    const float storey = height / static_cast<float>(floors);
    for (int f = 0; f < floors; ++f)
    {
        for (int c = 0; c < columns; ++c)
        {
            const float x = (static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) *
                            (width / static_cast<float>(columns));
            // Door and window are both 1 wide, so centres less than 1 apart would overlap. At
            // width 12 the middle one of five columns is left out; at width 3 both columns, at
            // -0.75 and 0.75, go from the ground floor.
            if (f == 0 && std::fabs(x) < 1.0f)
            {
                continue; // the door's place
            }
            b.Block("windows", {x, storey * (static_cast<float>(f) + 0.55f), front},
                    {1.0f, std::min(1.3f, storey * 0.5f), 0.06f}, kPosZ);
        }
    }
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> BuildingRecipes()
{
    return {
        {"shed",
         {{"width", 1.5f, 6.0f, 3.0f},
          {"depth", 1.2f, 5.0f, 2.4f},
          {"height", 1.8f, 3.0f, 2.2f},
          {"roofPitch", 10.0f, 40.0f, 25.0f}},
         {"walls", "roof", "door", "window"},
         Shed},
        {"building",
         {{"width", 3.0f, 30.0f, 9.0f},
          {"depth", 3.0f, 30.0f, 7.0f},
          {"height", 2.5f, 15.0f, 5.5f},
          {"roofPitch", 0.0f, 45.0f, 30.0f},
          {"floors", 1.0f, 4.0f, 2.0f}},
         {"walls", "roof", "door", "windows"},
         Building},
    };
}

} // namespace jetwash::recipes
