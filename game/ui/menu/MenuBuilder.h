#pragma once

// Builds the menu scene's own screens in code and wires them to a new MenuController: the
// home screen (its canvas carries the controller) with a card per mode and the two level
// panels, the home top bar with the coin and ticket counts and the settings button, the
// bottom bar (home, guns, shop), and the settings and locked-mode panels. The gun inventory
// and the shop bring their own canvases (screens 1 and 2); the controller finds them in the
// overlay's dontDestoryCanvases when it starts up. Every button is named after its handler
// ("HomePanelBtn2", "ModeLevelSelectedBtn0", "BottomBtn1", "SettingBtn", ...).

namespace engine
{
class Scene;
}

namespace jetwash
{

class LevelManager;
class MenuController;

// _levels gives the mode names on the cards; the lists are built from the game manager's
// catalogue when the controller initialises.
MenuController& BuildMainMenu(engine::Scene& _scene, const LevelManager& _levels);

} // namespace jetwash
