#pragma once

// The lighting switch of a level with a night set, for trying its two moods (A day, S night):
// an EnvTesting object whose moods are the level file's day and night sets, turning the
// level's "Sun". Added only for developers: its keys are also the walking keys.

#include "game/content/LevelFile.h"

namespace engine
{
class Scene;
}

namespace jetwash
{

class EnvTesting;

// Nothing for a level without a night set. Call after BuildLevelEnvironment.
EnvTesting* AddLightingSwitch(engine::Scene& _scene, const LevelEnvironmentSpec& _environment);

} // namespace jetwash
