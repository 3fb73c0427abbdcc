#pragma once

// The title screen the game opens on until its main menu arrives: the player's coins, tickets
// and next story level from the loaded record, and a button into the yard, where the washer
// can be tried. It reads the record through the scene's game manager.

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class Scene;
namespace ui
{
class Text;
}
} // namespace engine

namespace jetwash
{

struct StoryLevelLine
{
    std::string name;
    std::string location;
};

class TitleScreen : public engine::Behaviour
{
public:
    std::vector<StoryLevelLine> storyLevels; // in story order, for the "next up" line
    engine::ui::Text* wallet = nullptr;
    engine::ui::Text* nextLevel = nullptr;

    void Start() override;

private:
    // The menu music starts once the player's switches are read, as the menu does.
    engine::Routine StartMenuMusic();
};

// Fills the menu scene's screen; the button loads _yardScene.
void BuildTitleScreen(engine::Scene& _scene, std::vector<StoryLevelLine> _storyLevels, int _yardScene);

// Goes back to the title screen (scene 0) on Backspace; the yard carries one.
class BackToTitle : public engine::Behaviour
{
public:
    void Update() override;
};

} // namespace jetwash
