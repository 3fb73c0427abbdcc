#pragma once

// The scene-wide look: ambient light, fog, skybox and the baked lightmaps by slot. One set is
// current; a scene (or a lighting switch) changes it at run time and the next frame shows it.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine
{

enum class FogMode
{
    Linear,
    Exponential,
    ExponentialSquared
};

struct LightmapData
{
    std::shared_ptr<Texture> lightmapColor; // light that reaches the surface, multiplies it
    std::shared_ptr<Texture> lightmapDir;   // dominant light direction (kept, for the lighting switch)
};

struct RenderSettingsData
{
    // Hemisphere ambient: light from above and from below, blended by the surface normal.
    Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
    Color ambientGroundColor{0.32f, 0.30f, 0.27f, 1.0f};
    float ambientIntensity = 1.0f;

    bool fog = false;
    Color fogColor{0.72f, 0.80f, 0.88f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    std::shared_ptr<Material> skybox; // a "Skybox" material, or none

    std::vector<LightmapData> lightmaps; // by slot (MeshRenderer::lightmapIndex)

    // Sets both hemispheres to one colour.
    void SetAmbientLight(const Color& _color)
    {
        ambientSkyColor = _color;
        ambientGroundColor = _color;
    }
};

class RenderSettings
{
public:
    static RenderSettingsData& current();
    static void Reset();
};

} // namespace engine
