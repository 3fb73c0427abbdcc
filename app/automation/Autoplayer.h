#pragma once

// The game playing itself (--autoplay) with a person's inputs only: HUD buttons clicked by
// name as touches (ButtonTap), the movement stick and the look pad dragged by fingers through
// engine::Input. It starts the level from the home screen's play-next button unless the runner
// already entered one (--level), closes consent dialogs and adverts as they come, equips the
// strongest owned gun when the level's dirt needs it, then object by object (nearest first):
// picks a point of still-dirty texels (DirtSamples) that the nozzle can see, walks to a place
// in range where the body fits (stepping back out of anything it gets stuck against), turns
// the look onto it (allowing for the jet's drop), switches the washer on and sprays, sitting
// down for low parts it cannot see standing. At the end it claims the reward, declines the
// doubled one and quits with 0 after the levels asked for.
//
// An object it cannot get on with (no place from which its dirt is in sight, or no dirt off it for
// a while) is given up for the others and tried again later; once every object left has been
// given up kFruitlessTries times in a row without any dirt coming off, the level cannot be
// finished.
//
// Prints "cleaned <objectName> in N s" (game seconds since the previous object) and
// "level <mode>:<index> complete, +C coins" on _out. A level not finished within the game-time
// limit, one whose dirt no owned gun can shift, or one whose every object left has been given
// up, ends the game with kExitAutoplayFailed and a message on _err. The world and content must
// outlive it. Cost per frame: one filter over the target's samples and, when it picks a new
// point, up to a few dozen rays.
//
// This class keeps the phases (into a level, cleaning, the reward) and the choice of the object
// to clean next, and owns the parts that do the rest: the fingers (Fingers), the aim (Aimer),
// the way to a place in sight of the dirt (Navigator), the gun in hand (GunChoice), and the
// bookkeeping they share: the sampled dirt (SampledDirt), the points that failed (FailedPoints)
// and the objects given up (GiveUps).

#include "Aimer.h"
#include "ExitStatus.h"
#include "FailedPoints.h"
#include "Fingers.h"
#include "GiveUps.h"
#include "GunChoice.h"
#include "InputDriver.h"
#include "Navigator.h"
#include "SampledDirt.h"

#include "engine/core/Handle.h"

#include <iosfwd>
#include <set>
#include <string>

namespace engine
{
class World;
}

namespace jetwash
{

struct GameContent;
class DirtyObject;
class GameController;

struct AutoplayOptions
{
    bool fromHome = false;           // press the home screen's play-next button first
    int levels = 1;                  // levels to complete before quitting
    double levelLimit = 20.0 * 60.0; // game seconds a level may take
    double startLimit = 180.0;       // clock seconds to get from one level (or the start) into play
    std::string recordTo;            // a file to write what it plays into, as a script
};

// The home screen's button into the next story level.
inline constexpr const char* kHomePlayNextButton = "PlayNextLevel";

class Autoplayer final : public InputDriver
{
public:
    Autoplayer(AutoplayOptions _options, engine::World& _world, const GameContent& _content,
               std::ostream& _out, std::ostream& _err);
    ~Autoplayer() override;

    void BeforeFrame(double _now) override;

private:
    enum class Phase
    {
        Starting, // home screen or loading, until a level's play begins
        Cleaning,
        Reward, // claim, then decline the double reward
        Done,
    };

    void BeginLevel();
    void Clean();
    void Reward();
    bool HandleInterruptions();
    bool RewardStillPlaying(); // a rewarded advert's countdown runs

    void ReportCleaned();
    // With JETWASH_AUTOPLAY_TRACE set: every 5 game seconds, where it is and each object's share, on _err.
    void TraceProgress();
    int ChooseObject();
    // Puts the object behind the others for now, with a fresh start when it comes round again.
    void GiveUp(int _object, const std::string& _why);
    void FailExhausted(const std::string& _beyondGun);
    void Fail(const std::string& _why);
    std::string LevelName() const;
    double GameTime() const;

    AutoplayOptions options;
    engine::World& world;
    const GameContent& content;
    std::ostream& out;
    std::ostream& err;

    Phase phase = Phase::Starting;
    double now = 0.0;
    double phaseSince = -1.0; // clock time the phase began
    int levelsDone = 0;
    bool playNextPressed = false;

    // The level being played.
    engine::Handle<GameController> controller;
    double levelStart = 0.0;    // game time play began
    double lastCleanedAt = 0.0; // game time of the last completion
    std::set<int> reported;     // object ids already reported clean
    int targetObject = -1;
    int targetCleaned = -1;        // the target's cleaned texels when they last changed
    double targetProgressAt = 0.0; // game time they changed
    std::string levelName;
    int coinsBeforeClaim = 0;
    bool claimed = false;
    double traceAt = 0.0; // JETWASH_AUTOPLAY_TRACE: the next progress line on _err

    // The parts; each holds references to those declared before it only.
    SampledDirt sampledDirt;
    FailedPoints failed;
    GiveUps giveUps;
    Fingers fingers;
    Aimer aimer{sampledDirt, failed, fingers};
    Navigator navigator{sampledDirt, failed, fingers, aimer};
    GunChoice gunChoice{world, fingers};
};

} // namespace jetwash
