#include "game/gameplay/GunShapes.h"

#include <functional>
#include <iterator>
#include <string_view>

namespace jetwash
{

namespace
{
using B = GunBody;
using T = GunTip;

// One row a gun reads better than one line a field.
// clang-format off
constexpr GunShape kShapes[] = {
    // A small plastic trigger sprayer: a chunky head on a pistol grip, a long lever, a stubby nozzle.
    {.model = "gun_garden", .body = B::Box, .bodySize = {0.050f, 0.075f, 0.14f}, .gripLength = 0.10f, .gripTilt = 8.0f,
     .lanceLength = 0.0f, .lanceRadius = 0.0f, .tip = T::Round, .tipRadius = 0.021f, .lever = true},
    // Compact: a short lance with a round tip.
    {.model = "gun_puddle", .body = B::Capsule, .bodySize = {0.040f, 0.0f, 0.20f}, .gripLength = 0.12f, .gripTilt = 16.0f,
     .lanceLength = 0.24f, .lanceRadius = 0.011f, .tip = T::Ball, .tipRadius = 0.024f},
    // Blocky: a brick of a body and a flat fan tip that turns.
    {.model = "gun_brick", .body = B::Box, .bodySize = {0.095f, 0.11f, 0.22f}, .gripLength = 0.12f, .gripTilt = 18.0f,
     .lanceLength = 0.42f, .lanceRadius = 0.014f, .tip = T::Flat, .tipRadius = 0.026f},
    // Sleek, with a racing band and a fat turbo head.
    {.model = "gun_turbo", .body = B::Capsule, .bodySize = {0.050f, 0.0f, 0.28f}, .gripLength = 0.13f, .gripTilt = 20.0f,
     .lanceLength = 0.38f, .lanceRadius = 0.012f, .tip = T::Turbo, .tipRadius = 0.032f, .bands = 1},
    // Dark and sharp: a blade along a long box, twin lances.
    {.model = "gun_reaper", .body = B::Box, .bodySize = {0.070f, 0.095f, 0.32f}, .gripLength = 0.13f, .gripTilt = 22.0f,
     .lanceLength = 0.48f, .lanceRadius = 0.012f, .tip = T::Round, .tipRadius = 0.018f, .twinLance = true, .fin = true},
    // A deck lance: long, held with both hands, a wide flat fan for boards.
    {.model = "gun_deck", .body = B::Cylinder, .bodySize = {0.050f, 0.0f, 0.30f}, .gripLength = 0.13f, .gripTilt = 18.0f,
     .lanceLength = 0.56f, .lanceRadius = 0.013f, .tip = T::Flat, .tipRadius = 0.036f, .frontGrip = true},
    // Industrial: a banded body, a chemical tank, a turbo head.
    {.model = "gun_rust", .body = B::Cylinder, .bodySize = {0.058f, 0.0f, 0.30f}, .gripLength = 0.13f, .gripTilt = 20.0f,
     .lanceLength = 0.44f, .lanceRadius = 0.014f, .tip = T::Turbo, .tipRadius = 0.030f, .bands = 2, .tank = true},
    // A big, heavy lance: a thick barrel of a body, a tank, a front handle and a wide bore.
    {.model = "gun_cannon", .body = B::Cylinder, .bodySize = {0.080f, 0.0f, 0.40f}, .gripLength = 0.14f, .gripTilt = 20.0f,
     .lanceLength = 0.44f, .lanceRadius = 0.024f, .tip = T::Round, .tipRadius = 0.036f, .bands = 1, .tank = true,
     .frontGrip = true},
    // Ornate: rings along body and lance, a ball on the back, a flared muzzle.
    {.model = "gun_geyser", .body = B::Capsule, .bodySize = {0.062f, 0.0f, 0.30f}, .gripLength = 0.13f, .gripTilt = 20.0f,
     .lanceLength = 0.54f, .lanceRadius = 0.014f, .tip = T::Bell, .tipRadius = 0.042f, .bands = 4, .knob = true},
};
// clang-format on
} // namespace

GunShape GunShapeFor(const std::string& _model)
{
    for (const GunShape& shape : kShapes)
    {
        if (std::string_view(shape.model) == _model)
        {
            return shape;
        }
    }
    // Unknown: one of the designed shapes, stretched a little, chosen by the name.
    const size_t h = std::hash<std::string>{}(_model);
    GunShape shape = kShapes[h % std::size(kShapes)];
    const float t = static_cast<float>((h / 16) % 100) / 100.0f;
    shape.model = "";
    shape.lanceLength *= 0.8f + 0.4f * t;
    return shape;
}

const GunShape* GunShapesBegin()
{
    return std::begin(kShapes);
}

const GunShape* GunShapesEnd()
{
    return std::end(kShapes);
}

} // namespace jetwash
