#pragma once

// A designer's tool for trying a scene's two lighting moods: A applies the day set, S the
// night set (lightmaps, skybox, fog colour), D moves the test panel. The keys are also the
// desktop walking keys, so it goes only into scenes where lighting is being tried.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderSettings.h"

#include <memory>
#include <vector>

namespace engine::ui
{
class RectTransform;
}

namespace jetwash
{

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

    void Start() override;
    void Update() override;

    void ApplyDayTime();
    void ApplyNightTime();
    void SetPanel();

    const std::vector<engine::LightmapData>& dayMaps() const { return dayTimeMaps; }
    const std::vector<engine::LightmapData>& nightMaps() const { return nightTimeMaps; }

private:
    void GetLightMaps();

    std::vector<engine::LightmapData> dayTimeMaps;
    std::vector<engine::LightmapData> nightTimeMaps;
};

} // namespace jetwash
