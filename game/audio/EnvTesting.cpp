#include "game/audio/EnvTesting.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace jetwash
{

namespace
{
// One record a directional map, paired with the colour map of the same slot. A colour list
// shorter than its directional list leaves the missing slots without colour (and says so)
// instead of reading past its end.
std::vector<engine::LightmapData> PairLightmaps(const std::vector<std::shared_ptr<engine::Texture>>& _dir,
                                                const std::vector<std::shared_ptr<engine::Texture>>& _color,
                                                const char* _mood)
{
    std::vector<engine::LightmapData> maps;
    maps.reserve(_dir.size());
    for (size_t i = 0; i < _dir.size(); ++i)
    {
        engine::LightmapData map;
        map.lightmapDir = _dir[i];
        if (i < _color.size())
        {
            map.lightmapColor = _color[i];
        }
        maps.push_back(map);
    }
    if (_color.size() < _dir.size())
    {
        engine::Debug::LogWarning(
            std::string("EnvTesting: the ") + _mood +
            " colour lightmaps are fewer than the directional ones; the rest have no colour");
    }
    return maps;
}
} // namespace

void EnvTesting::Start()
{
    GetLightMaps();
}

void EnvTesting::GetLightMaps()
{
    dayTimeMaps = PairLightmaps(dayTimeDir, dayTimecolor, "day");
    nightTimeMaps = PairLightmaps(nightTimeDir, nightTimecolor, "night");
}

void EnvTesting::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::A))
    {
        ApplyDayTime();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::S))
    {
        ApplyNightTime();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::D))
    {
        SetPanel();
    }
}

void EnvTesting::ApplyDayTime()
{
    engine::RenderSettingsData& settings = engine::RenderSettings::current();
    settings.lightmaps = dayTimeMaps;
    settings.skybox = daySkybox;
    settings.fogColor = dayFogColor;
    ApplyLive(dayLiveLighting);
}

void EnvTesting::ApplyNightTime()
{
    engine::RenderSettingsData& settings = engine::RenderSettings::current();
    settings.lightmaps = nightTimeMaps;
    settings.skybox = nightSkybox;
    settings.fogColor = nightFogColor;
    ApplyLive(nightLiveLighting);
}

void EnvTesting::ApplyLive(const std::optional<LiveLighting>& _lighting)
{
    if (!_lighting)
    {
        return;
    }
    engine::RenderSettingsData& settings = engine::RenderSettings::current();
    settings.ambientSkyColor = _lighting->ambientSky;
    settings.ambientGroundColor = _lighting->ambientGround;
    settings.fog = _lighting->fogDensity > 0.0f;
    settings.fogDensity = _lighting->fogDensity;
    if (sun)
    {
        sun->transform().SetLocalEulerAngles(_lighting->sunEulerAngles);
        sun->color = _lighting->sunColor;
        sun->intensity = _lighting->sunIntensity;
    }
}

void EnvTesting::SetPanel()
{
    if (!testPanel)
    {
        return;
    }
    // The upper-right corner sits on its anchors, then the top comes down by 80 units.
    const engine::Vector2 size = testPanel->sizeDelta();
    const engine::Vector2 pivot = testPanel->pivot();
    const engine::Vector2 offsetMax = testPanel->anchoredPosition() + size * (engine::Vector2{1.0f} - pivot);
    const engine::Vector2 target{0.0f, -80.0f};
    const engine::Vector2 change = target - offsetMax;
    // Moving only the upper-right corner grows the size and shifts the pivot's place by its share.
    testPanel->SetSizeDelta(size + change);
    testPanel->SetAnchoredPosition(testPanel->anchoredPosition() + change * pivot);
}

} // namespace jetwash
