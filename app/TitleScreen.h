#pragma once

// The title screen the game opens on until its main menu arrives: the player's coins, tickets
// and next story level from the loaded record, and a button that starts that level (through the
// overlay's loader). It reads the record through the scene's game manager and keeps the
// overlay's loading panel up until it has.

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
    bool hasScene = false; // a level without a scene yet is skipped
};

// The story level the start button plays: the next one to beat, or past levels without a
// scene the first after it that has one, else the latest before it that has one (a replay);
// -1 when no story level has a scene.
int PlayableStoryLevel(const std::vector<StoryLevelLine>& _levels, int _completed);

class TitleScreen : public engine::Behaviour
{
public:
    std::vector<StoryLevelLine> storyLevels; // in story order, for the "next up" line
    engine::ui::Text* wallet = nullptr;
    engine::ui::Text* nextLevel = nullptr;

    void Start() override;

    // The start button: the story level PlayableStoryLevel picks, through the overlay's loader.
    void PlayBtnClicked();

private:
    // Once the record is read: the menu music (the player's switches are in), the lines, and
    // the loading panel comes down.
    engine::Routine ShowWhenReady();
    void FillLines();
};

// Fills the menu scene's screen.
void BuildTitleScreen(engine::Scene& _scene, std::vector<StoryLevelLine> _storyLevels);

} // namespace jetwash
