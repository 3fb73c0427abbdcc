/*
 * Builds cars, pickups and vans out of blocks, quads and wheels, with proportions derived from a
 * few named parameters. The models share one frame: X across, Y up from the ground at 0, Z along
 * the vehicle with the front at +length / 2. Each builder works out its sill and body heights
 * first, places body and glass from them, then adds bumpers, lights and wheels through the shared
 * helpers. VehicleRecipes pairs each builder with its parameter ranges, whose names must match the
 * strings the builder reads.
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

// Road vehicles: cars, pickups and vans, with wheels, glass and lights.

const std::vector<std::string> kVehicleParts = {"body", "glass", "wheels", "trim"};

// _front and _rear are fractions of half the length, measured from the middle: 0.68 on a length of
// 4.2 puts an axle at z = 1.428. The centre is one radius up, so the tyre just reaches the ground.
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

// The lamps sit 0.01 beyond the body's ends and are 0.04 deep, so they sink 0.01 into the body and
// stand out by 0.03. The rear pair is narrower and set further apart than the front pair.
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

// The top of a body block at height _y, _width wide from _back to _front along Z, less the
// footprint of what stands on it (a cabin, _holeWidth by _holeLength at _holeZ): dirt under the
// cabin could never be washed.
void AddTopAround(ModelBuilder& _b, float _y, float _width, float _back, float _front, float _holeWidth,
                  float _holeLength, float _holeZ)
{
    // The hole is clamped to the block, so a cabin reaching past an end does not produce strips
    // outside it.
    const float holeFront = std::min(_front, _holeZ + _holeLength * 0.5f);
    const float holeBack = std::max(_back, _holeZ - _holeLength * 0.5f);
    const auto top = [&](float _x0, float _x1, float _z0, float _z1)
    {
        // Drops strips of no real size. The pickup needs this: its cab reaches the back of the
        // front block, so the strip behind the hole has length 0.
        if (_x1 - _x0 > 1e-3f && _z1 - _z0 > 1e-3f)
        {
            // The two vectors are half the strip's sides. X crossed with minus Z points up, so the
            // order and the sign matter.
            _b.Quad("body", Place({(_x0 + _x1) * 0.5f, _y, (_z0 + _z1) * 0.5f}),
                    {(_x1 - _x0) * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -(_z1 - _z0) * 0.5f});
        }
    };
    top(-_width * 0.5f, _width * 0.5f, holeFront, _front); // bonnet
    top(-_width * 0.5f, _width * 0.5f, _back, holeBack);   // boot
    top(-_width * 0.5f, -_holeWidth * 0.5f, holeBack, holeFront);
    top(_holeWidth * 0.5f, _width * 0.5f, holeBack, holeFront);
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
    // The top is left to AddTopAround, which spares the cabin's footprint; a top here as well
    // would lie in the same plane.
    b.Block("body", {0.0f, (sill + bodyTop) * 0.5f, 0.0f}, {width, bodyTop - sill, length}, kNegY | kPosY);
    const float cabinLength = length * 0.5f;
    const float cabinHeight = height - bodyTop;
    const float cabinZ = -length * 0.06f;
    // The hole takes the glass band's size, 0.86 of the width and 1.02 of the cabin's length, not
    // the narrower roof's. Change these factors together, or a gap or hidden paint appears around
    // the cabin.
    AddTopAround(b, bodyTop, width, -length * 0.5f, length * 0.5f, width * 0.86f, cabinLength * 1.02f,
                 cabinZ);
    // The window band is a little proud of the pillars so the glass reads all round.
    b.Block("body", {0.0f, height - cabinHeight * 0.12f, cabinZ},
            {width * 0.84f, cabinHeight * 0.24f, cabinLength}, kNegY);
    // The glass fills the lower 76% of the cabin's height and the roof block the upper 24%, so
    // they meet without a gap. Their centres, 0.38 up and 0.12 down, are half of those shares.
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
    // The bed and the front block divide the length without overlap. With length 4.2 and bedShare
    // 0.4 the bed is 1.68 long, from z = -2.1 to -0.42, and the front 2.52, from there to 2.1.
    const float bedLength = length * bedShare;
    const float frontLength = length - bedLength;
    const float frontZ = length * 0.5f - frontLength * 0.5f;
    const float bedZ = -length * 0.5f + bedLength * 0.5f;
    // Bonnet and cab share the front; the cab is the rear part of it.
    b.Block("body", {0.0f, (sill + bodyTop) * 0.5f, frontZ}, {width, bodyTop - sill, frontLength},
            kNegY | kNegZ | kPosY);
    const float cabLength = frontLength * 0.45f;
    // Puts the cab's back level with the back of the front block, right where the bed begins.
    const float cabZ = length * 0.5f - frontLength + cabLength * 0.5f;
    const float cabHeight = height - bodyTop;
    AddTopAround(b, bodyTop, width, frontZ - frontLength * 0.5f, frontZ + frontLength * 0.5f, width * 0.92f,
                 cabLength * 1.02f, cabZ);
    b.Block("body", {0.0f, height - cabHeight * 0.1f, cabZ}, {width * 0.9f, cabHeight * 0.2f, cabLength},
            kNegY);
    b.Block("glass", {0.0f, bodyTop + cabHeight * 0.4f, cabZ},
            {width * 0.92f, cabHeight * 0.8f, cabLength * 1.02f}, kNegY | kPosY);
    // The open bed: floor, two sides, the tailgate and the front wall behind the cab.
    const float wall = 0.06f;
    const float bedTop = bodyTop;
    const float floorY = sill + 0.12f;
    b.Block("body", {0.0f, floorY, bedZ}, {width - 2 * wall, 0.04f, bedLength - 2 * wall}, kNegY);
    // The side walls run the bed's full length and their outer faces are flush with the front
    // block. The tailgate and front wall are shortened by two wall thicknesses to fit between
    // them, so the corners do not overlap.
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
    // The nose takes 16% of the length and the box the rest. At length 5 the box runs from z =
    // -2.5 to 1.7, which is why its centre lies half a nose length behind the middle. Nothing
    // stands on either block, so both keep their whole top.
    b.Block("body", {0.0f, (sill + height) * 0.5f, -noseLength * 0.5f}, {width, height - sill, boxLength},
            kNegY);
    b.Block("body", {0.0f, (sill + noseTop) * 0.5f, length * 0.5f - noseLength * 0.5f},
            {width * 0.98f, noseTop - sill, noseLength}, kNegY | kNegZ);
    // Windscreen on the box's front above the bonnet, and the cab's side windows.
    const float frontZ = length * 0.5f - noseLength;
    // Centred 42% up the space above the nose and 60% of it high, the glass covers 12% to 72%. Its
    // back lies on the box's front, so that face is left out.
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
    // Measured from the nose's top, as the front lamps must sit on the nose; the rear ones take
    // the same height on the box.
    AddLights(b, length, width, noseTop - 0.12f);
    AddWheels(b, length, width, r, 0.7f, -0.66f);
    return b.Finish();
}

// --- Garden and yard --------------------------------------------------------------------------
} // namespace

std::vector<ModelRecipe> VehicleRecipes()
{
    const std::vector<RecipeParameter> vehicle = {{"length", 3.2f, 5.6f, 4.2f},
                                                  {"width", 1.5f, 2.1f, 1.8f},
                                                  {"height", 1.2f, 2.0f, 1.45f},
                                                  {"wheelRadius", 0.26f, 0.45f, 0.33f}};
    std::vector<RecipeParameter> pickup = vehicle;
    // Added for the pickup alone, since the other two builders do not read it.
    pickup.push_back({"bedShare", 0.3f, 0.5f, 0.4f});
    std::vector<RecipeParameter> van = {{"length", 4.0f, 6.5f, 5.0f},
                                        {"width", 1.7f, 2.2f, 1.95f},
                                        {"height", 1.8f, 2.8f, 2.2f},
                                        {"wheelRadius", 0.3f, 0.45f, 0.36f}};
    // The part list given here is the one the builders hand to ModelBuilder, so a part name used
    // in a builder must be in kVehicleParts.
    return {
        {"car", vehicle, kVehicleParts, Car},
        {"pickup", pickup, kVehicleParts, Pickup},
        {"van", van, kVehicleParts, Van},
    };
}

} // namespace jetwash::recipes
