#include "game/audio/WasherMix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jetwash
{

namespace
{
float Unit(float _value)
{
    return std::isfinite(_value) ? std::clamp(_value, 0.0f, 1.0f) : 0.0f;
}
} // namespace

WasherLayerVolumes MixWasherLayers(const WasherSpray& _spray)
{
    const float narrow = Unit(_spray.narrow);
    const float pressure = Unit(_spray.pressure);
    // 1. How bright: mostly the nozzle's shape, then the pressure behind it.
    const float brightness = std::clamp(0.1f + 0.65f * narrow + 0.25f * pressure, 0.0f, 1.0f);
    // 2. How loud: the harder the gun, the more it roars.
    const float water = 0.75f + 0.25f * pressure;
    const float motor = 0.8f + 0.2f * pressure;
    // 3. Constant power across the two colours of water.
    const float angle = 0.5f * std::numbers::pi_v<float> * brightness;
    return {motor, water * std::cos(angle), water * std::sin(angle)};
}

} // namespace jetwash
