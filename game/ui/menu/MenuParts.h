#pragma once

// The parts BuildMainMenu puts together, one file each.

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace jetwash
{
class LevelManager;
class MenuController;
} // namespace jetwash

namespace jetwash::menu
{

// The mode level panel and the challenge panel on the home canvas, and the level template.
void BuildLevelPanels(engine::GameObject& _homeCanvas, MenuController& _menu, const LevelManager& _levels);
// The settings and locked-mode panels on a canvas above the bottom bar.
void BuildMenuModals(engine::Scene& _scene, MenuController& _menu);

} // namespace jetwash::menu
