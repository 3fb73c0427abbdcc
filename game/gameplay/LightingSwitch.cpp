/*
 * Puts a day and night switch into a level that has a night set, filling in both moods' skybox,
 * fog and light values from the level data up front.
 */
#include "game/gameplay/LightingSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "game/audio/EnvTesting.h"
#include "game/content/LevelEnvironment.h"

namespace jetwash
{

namespace
{
// Day and night both go through this, the environment itself serving as the day set, so a value
// added here reaches both moods.
LiveLighting LiveOf(const LightingSet& _set)
{
    LiveLighting live;
    live.sunEulerAngles = SunEulerAngles(_set);
    live.sunColor = _set.sunColor;
    live.sunIntensity = _set.sunIntensity;
    live.ambientSky = _set.ambientSky;
    live.ambientGround = _set.ambientGround;
    live.fogDensity = _set.fogDensity;
    return live;
}
} // namespace

EnvTesting* AddLightingSwitch(engine::Scene& _scene, const LevelEnvironmentSpec& _environment)
{
    if (!_environment.night)
    {
        return nullptr;
    }
    EnvTesting& lighting = _scene.CreateObject("EnvTesting").AddComponent<EnvTesting>();
    lighting.daySkybox = MakeSkybox(_environment);
    lighting.nightSkybox = MakeSkybox(*_environment.night);
    lighting.dayFogColor = _environment.fogColor;
    lighting.nightFogColor = _environment.night->fogColor;
    lighting.dayLiveLighting = LiveOf(_environment);
    lighting.nightLiveLighting = LiveOf(*_environment.night);
    // A scene with no Sun object, or one without a Light on it, still gets the switch; its sun is
    // just left unset.
    if (engine::GameObject* sun = _scene.Find("Sun"))
    {
        if (engine::Light* light = sun->GetComponent<engine::Light>())
        {
            lighting.sun = *light;
        }
    }
    return &lighting;
}

} // namespace jetwash
