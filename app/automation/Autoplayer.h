#pragma once

// The game playing itself (--autoplay) with a person's inputs only: HUD buttons clicked by
// name as touches (ButtonTap), the movement stick and the look pad dragged by fingers through
// engine::Input. It starts the level from the title screen's start button unless the runner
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

#include "DirtSamples.h"
#include "ExitStatus.h"
#include "InputDriver.h"
#include "UiButtons.h"

#include "engine/core/Handle.h"
#include "engine/input/Input.h"

#include <deque>
#include <fstream>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine
{
class World;
}

namespace jetwash
{

struct GameContent;
class DirtyObject;
class GameController;
class ScriptRecorder;

inline constexpr int kFruitlessTries = 3; // give-ups in a row, no dirt off between, before an object is left

struct AutoplayOptions
{
    bool fromTitle = false;          // press the title screen's start button first
    int levels = 1;                  // levels to complete before quitting
    double levelLimit = 20.0 * 60.0; // game seconds a level may take
    double startLimit = 180.0;       // clock seconds to get from one level (or the start) into play
    std::string recordTo;            // a file to write what it plays into, as a script
};

// The title screen's button into the next story level.
inline constexpr const char* kTitleStartButton = "PlayNextLevel";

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
        Starting, // title screen or loading, until a level's play begins
        Cleaning,
        Reward, // claim, then decline the double reward
        Done,
    };
    struct ObjectSamples
    {
        std::vector<DirtSample> samples;
        float cell = 0.0f;
        int rebuilds = 0;
    };
    struct Aim
    {
        int object = -1;
        int sample = -1;
        engine::Vector3 point{0.0f};
        double since = 0.0;       // game time it was chosen
        double aimedSince = -1.0; // game time the look first held on it
        int cleanedAtAim = 0;     // the object's cleaned texels when the look held on it
    };
    struct GiveUps
    {
        int inARow = 0;     // with no dirt off the object between them
        int cleanedAt = -1; // its cleaned texels at the last give-up
        std::string why;    // the last reason
    };

    void BeginLevel();
    void Clean();
    void Reward();
    bool HandleInterruptions();
    bool RewardStillPlaying(); // a rewarded advert's countdown runs
    bool RunTaps();
    // The update-gun hint: use, buy or try the gun it offers.
    bool HandleGunHint();
    int OfferedGunPrice() const; // coins, or -1 when it offers none
    void QueueTap(const std::string& _name);
    ButtonCheck BeginTap(const std::string& _name);
    void Feed(int _finger, engine::TouchPhase _phase, engine::Vector2 _position);

    // Fingers on the look pad and the stick; never both at once, so the pad reads its own.
    void Look(float _yawError, float _elevationError);
    void Walk(engine::Vector2 _stick);
    void LiftLook();
    void LiftStick();

    void ReportCleaned();
    // With JETWASH_AUTOPLAY_TRACE set: every 5 game seconds, where it is and each object's share, on _err.
    void TraceProgress();
    int ChooseObject();
    // Puts the object behind the others for now, with a fresh start when it comes round again.
    void GiveUp(int _object, const std::string& _why);
    bool Exhausted(int _object) const; // given up kFruitlessTries times in a row
    void FailExhausted(const std::string& _beyondGun);
    ObjectSamples& SamplesOf(int _object);
    bool ChooseAim(int _object);
    // The ray from _from meets the object at _point, on the sample's own texels.
    bool SeesPoint(const DirtyObject& _object, const engine::Vector3& _from, const engine::Vector3& _point,
                   const DirtSample& _sample) const;
    void AimAndSpray();
    // A place around the object from which the nozzle sees the most dirt, walk counted in.
    bool ChooseVantage(int _object);
    void MoveToVantage(int _object);
    // The player's capsule, at its girth now, can stand at _place: nothing above it lower than a step.
    bool BodyFits(const engine::Vector3& _place) const;
    void EquipStrongestGun();
    bool CanClean(const DirtyObject& _object) const;
    void Fail(const std::string& _why);
    std::string DirtLeftOn(int _index, const DirtyObject& _object) const;
    std::string LevelName() const;
    double GameTime() const;

    AutoplayOptions options;
    std::unique_ptr<std::ostream> recordFile;
    std::unique_ptr<ScriptRecorder> recorder;
    engine::World& world;
    const GameContent& content;
    std::ostream& out;
    std::ostream& err;

    Phase phase = Phase::Starting;
    double now = 0.0;
    double phaseSince = -1.0; // clock time the phase began
    int levelsDone = 0;
    bool titlePressed = false;

    // The level being played.
    engine::Handle<GameController> controller;
    double levelStart = 0.0;    // game time play began
    double lastCleanedAt = 0.0; // game time of the last completion
    std::set<int> reported;     // object ids already reported clean
    std::map<int, ObjectSamples> samples;
    std::map<std::pair<int, int>, double> failed; // (object, sample) -> game time it failed
    Aim aim;
    int targetObject = -1;
    int targetCleaned = -1;         // the target's cleaned texels when they last changed
    double targetProgressAt = 0.0;  // game time they changed
    std::map<int, double> setAside; // object -> game time it stalled
    std::map<int, GiveUps> givenUp;
    int vantageMisses = 0; // searches in a row that found no place for the target
    std::optional<engine::Vector3> vantage;
    bool vantageSitting = false;
    double arrivedAt = -1.0; // game time it reached the place
    double nextVantageSearch = 0.0;
    std::string levelName;
    std::vector<int> vantageSamples;   // the dirt that place was chosen for
    engine::Vector3 walkHeading{0.0f}; // where the stick last pushed, on the ground
    double backOffUntil = -1.0;        // game time: after a stall, walking back the way it came
    double detourUntil = -1.0;         // game time: then sideways along what stopped it
    engine::Vector3 detourHeading{0.0f};
    int vantageStalls = 0; // stalls on the way to the current place
    engine::Vector3 walkCheckPos{0.0f};
    double walkCheckAt = 0.0;
    double nextAimSearch = 0.0;
    bool postureTried = false;
    int coinsBeforeClaim = 0;
    bool claimed = false;
    bool gunChecked = false;
    double traceAt = 0.0; // JETWASH_AUTOPLAY_TRACE: the next progress line on _err

    std::deque<std::string> taps;
    double tapQueuedAt = 0.0;
    ButtonTap tap{2};
    bool lookDown = false;
    engine::Vector2 lookOrigin{0.0f};
    engine::Vector2 lookAt{0.0f};
    bool stickDown = false;
    engine::Vector2 stickOrigin{0.0f};
};

} // namespace jetwash
