#pragma once

// The scene's sun: a directional light shining along its object's +Z. The renderer uses the
// first enabled one; with shadows on it renders a shadow map around the camera's view.

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{

enum class LightShadows
{
    None,
    Hard,
    Soft
};

class Light : public Behaviour
{
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.85f; // 0 = no darkening, 1 = full
    float shadowDistance = 40.0f; // metres from the camera that get shadows

    Vector3 direction() const { return transform().forward(); }

    // The first enabled light on an active object, or nullptr.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
