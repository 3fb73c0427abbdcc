#pragma once

// The rendering sandbox (`jetwash --sandbox`): a small sunlit yard with a dirty crate that a
// washer cleans, water spray, fog and a sky, and, where the UI toolkit is there, buttons for
// the highlight and the sheen, a progress bar, a counter and a scrolling list.

#include "sandbox/SandboxPlayground.h"

namespace engine
{
class Scene;
class SceneManager;
} // namespace engine

namespace jetwash
{

// Registers the sandbox as scene 0.
void RegisterSandboxScene(engine::SceneManager& _scenes, const sandbox::PlaygroundOptions& _playground = {});
// Fills a scene with the sandbox (tests build it directly).
void BuildSandboxScene(engine::Scene& _scene, const sandbox::PlaygroundOptions& _playground = {});

} // namespace jetwash
