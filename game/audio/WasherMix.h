#pragma once

// How the running washer's three layers are mixed for the water in use: the pump's hum, the
// wide fans' soft rush and the straight jet's bright hiss. Pure arithmetic.

namespace jetwash
{

// The water of the gun in hand, as the level reports it.
struct WasherSpray
{
    float narrow = 0.0f;   // 0 the wide fans, 1 the straight jet
    float pressure = 0.5f; // 0..1, the gun's pressure rating over its highest
};

// The volume (0..1) each layer plays at.
struct WasherLayerVolumes
{
    float hum = 0.0f;
    float fan = 0.0f;
    float jet = 0.0f;
};

// The narrower the jet and the higher the pressure, the more of the bright layer: the two spray
// layers cross-fade at constant power, so the colour changes and the loudness stays. A harder
// gun's motor and water are also a little louder. Values out of range count as their nearest end.
WasherLayerVolumes MixWasherLayers(const WasherSpray& _spray);

} // namespace jetwash
