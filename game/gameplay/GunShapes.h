#pragma once

// What each washer gun looks like: one description per gun of the catalogue, by its display
// model's name (GunData::uiGunPrefab), from which both the gun in the player's hands and the
// gun on the inventory's podium are built (GunBuilder). Sizes are metres in the gun's own
// frame: the body's axis runs along +Z through the origin, the grip hangs below its back, the
// lance and the nozzle tip lie ahead of it and +Y is up. The shapes follow the guns' names and
// ratings: the higher the pressure, the bigger the bore and the body; the more accurate, the
// longer the lance; the wider the angle, the flatter the fan tip; oily guns carry a tank.

#include "engine/core/Math.h"

#include <string>

namespace jetwash
{

enum class GunBody
{
    Capsule, // bodySize: radius, -, length
    Cylinder,
    Box // bodySize: width, height, length
};

enum class GunTip
{
    Round, // a short cylinder
    Flat,  // a wide, flat box: a fan nozzle
    Ball,  // a sphere
    Turbo, // a fat, long cylinder round a spinning jet
    Bell   // a flared rim on a ball: an ornate muzzle
};

struct GunShape
{
    const char* model; // the catalogue's display-model name
    GunBody body;
    engine::Vector3 bodySize;
    float gripLength;
    float gripTilt;    // degrees the grip leans back
    float lanceLength; // 0: the tip sits on the body's front
    float lanceRadius;
    GunTip tip;
    float tipRadius;
    int bands = 0;          // rings round the body (and, past two, the lance)
    bool tank = false;      // a detergent canister along the top
    bool twinLance = false; // a second, shorter lance under the first
    bool fin = false;       // a blade along the top
    bool frontGrip = false; // a second handle under the lance, for two hands
    bool lever = false;     // a long plastic trigger lever in front of the grip
    bool knob = false;      // a ball on the back
};

// The shape of a display model; a name the table does not hold gets a steady shape made from
// the name.
GunShape GunShapeFor(const std::string& _model);

// Every shape the table holds, in catalogue order.
const GunShape* GunShapesBegin();
const GunShape* GunShapesEnd();

} // namespace jetwash
