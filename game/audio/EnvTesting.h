#pragma once

// A designer's tool for trying a scene's two lighting moods: A applies the day set, S the
// night set (lightmaps, skybox, fog colour), D moves the test panel. The keys are also the
// desktop walking keys, so it goes only into scenes where lighting is being tried.
// A scene lit live (a sun and ambient light, no baked maps) also gives each mood its live
// lighting; a mood without one changes only the lightmaps, skybox and fog colour.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine::ui
{
class RectTransform;
}

namespace jetwash
{

// The sun, ambient light and fog density of a mood, for scenes without baked lighting.
struct LiveLighting
{
    engine::Vector3 sunEulerAngles{45.0f, 0.0f, 0.0f};
    engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    engine::Color ambientSky{0.55f, 0.62f, 0.72f, 1.0f};
    engine::Color ambientGround{0.32f, 0.30f, 0.27f, 1.0f};
    float fogDensity = 0.0f; // 0 = no fog
};

class EnvTesting : public engine::Behaviour
{
public:
    engine::Handle<engine::ui::RectTransform> testPanel;
    std::shared_ptr<engine::Material> daySkybox;
    std::shared_ptr<engine::Material> nightSkybox;
    engine::Color dayFogColor{0.72f, 0.80f, 0.88f, 1.0f};
    engine::Color nightFogColor{0.05f, 0.07f, 0.14f, 1.0f};
    std::vector<std::shared_ptr<engine::Texture>> dayTimeDir;
    std::vector<std::shared_ptr<engine::Texture>> nightTimeDir;
    std::vector<std::shared_ptr<engine::Texture>> dayTimecolor;
    std::vector<std::shared_ptr<engine::Texture>> nightTimecolor;
    // Live lighting per mood, and the sun it turns (may be empty: then only the ambient and fog).
    std::optional<LiveLighting> dayLiveLighting;
    std::optional<LiveLighting> nightLiveLighting;
    engine::Handle<engine::Light> sun;

    void Start() override;
    void Update() override;

    void ApplyDayTime();
    void ApplyNightTime();
    void SetPanel();

    const std::vector<engine::LightmapData>& dayMaps() const { return dayTimeMaps; }
    const std::vector<engine::LightmapData>& nightMaps() const { return nightTimeMaps; }

private:
    void GetLightMaps();
    void ApplyLive(const std::optional<LiveLighting>& _lighting);

    std::vector<engine::LightmapData> dayTimeMaps;
    std::vector<engine::LightmapData> nightTimeMaps;
};

} // namespace jetwash
