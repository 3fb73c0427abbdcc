#pragma once

// The level --level asks for ("MODE:N": a mode by name or number and a level index of that
// mode's list), checked against the catalogue and the level files, and the launcher that
// starts it once the player's record is loaded.

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/levels/LevelManager.h"

#include <set>
#include <string>

namespace jetwash
{

struct LevelChoice
{
    ModeType mode = ModeType::StoryMode;
    int level = 0; // in the challenge list for ChallengeMode, else in the story list
};

// Reads "MODE:N" (mode names are case-insensitive: story, challenge, vehicle, house,
// airflying, or 0 to 4). Empty on success; otherwise what is allowed and what was given.
std::string ParseLevelChoice(const std::string& _text, LevelChoice& _choice);

// The level must be in the mode's list (a themed mode's are the story levels of that mode) and
// its scene must have a level file. Empty when it can be played; otherwise why not.
std::string CheckLevelChoice(const LevelChoice& _choice, const LevelManager& _catalogue,
                             const std::set<int>& _scenesWithFiles);

// Lives in the persistent scene: once the game manager has loaded the record, writes the
// choice into its level manager and loads the level's scene once: at once while the start-up's
// loading panel still covers the screen, else through the overlay's loading bar.
class LevelLauncher : public engine::Behaviour
{
public:
    LevelChoice choice;

    void Start() override;

    bool launched() const { return started; }

private:
    engine::Routine Launch();
    bool started = false;
};

} // namespace jetwash
