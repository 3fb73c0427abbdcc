/*
 * Plays levels as a state machine stepped once per frame by BeforeFrame: Starting waits for a
 * level, Cleaning works through its dirty objects, Reward collects the coins, and then it returns
 * to Starting or goes on to Done. Within Cleaning, ChooseObject settles the target, the aimer
 * sprays it when it has a point, and otherwise the navigator walks on; trouble ends in GiveUp for
 * one object or Fail for the run. Limits on levels and stalls count game time, while waits for a
 * level or the reward panel count the clock time handed to BeforeFrame.
 */
#include "Autoplayer.h"

#include "AimMath.h"
#include "UiButtons.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/input/FirstPersonController.h"
#include "game/ui/hud/UIController.h"

#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace jetwash
{

namespace
{
using engine::GameObject;
using engine::Vector3;

constexpr double kStalledFor = 40.0;     // game seconds on an object whose dirt does not shift
constexpr double kWaitForGunHint = 60.0; // game seconds into a level the update-gun hint may still come

std::string Seconds(double _seconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << _seconds;
    return text.str();
}

const char* ModeName(ModeType _mode)
{
    switch (_mode)
    {
    case ModeType::StoryMode:
        return "story";
    case ModeType::ChallengeMode:
        return "challenge";
    case ModeType::VehicleMode:
        return "vehicle";
    case ModeType::HouseMode:
        return "house";
    case ModeType::AirFlyingMode:
        return "airflying";
    }
    return "story";
}
} // namespace

// The parameter is moved from first, so fingers must read the recording path from the options
// member, which is declared earlier and therefore already initialised.
Autoplayer::Autoplayer(AutoplayOptions _options, engine::World& _world, const GameContent& _content,
                       std::ostream& _out, std::ostream& _err)
    : options(std::move(_options)), world(_world), content(_content), out(_out), err(_err),
      fingers(_world, options.recordTo)
{
}

Autoplayer::~Autoplayer() = default;

double Autoplayer::GameTime() const
{
    return world.time().time;
}

// Lets go of look and stick before ending, so no drag is left held. The caller must return
// afterwards, because this only sets state and does not leave the frame by itself.
void Autoplayer::Fail(const std::string& _why)
{
    fingers.LiftLook();
    fingers.LiftStick();
    err << "jetwash: autoplay: " << _why << "\n";
    Finish(kExitAutoplayFailed);
    phase = Phase::Done;
}

// Reads the current selection, so after a win it may already name the next level; levelName keeps
// the one that was begun.
std::string Autoplayer::LevelName() const
{
    const GameManager* manager = GameManager::instance.get();
    if (!manager)
    {
        return "?";
    }
    return std::string(ModeName(manager->levelManager.selectedModeType)) + ":" +
           std::to_string(manager->levelManager.selectedCurrentLevel);
}

void Autoplayer::BeforeFrame(double _now)
{
    now = _now;
    fingers.BeginFrame(now);
    // The negative start value marks the first frame. The start limit and the recording both count
    // from that frame's time, not from zero.
    if (phaseSince < 0.0)
    {
        phaseSince = now;
        fingers.StartRecording(now);
    }
    if (exitStatus())
    {
        return;
    }
    if (fingers.LiftTap())
    {
        return; // one click at a time; the frame after a click only lifts the finger
    }
    if (phase == Phase::Done)
    {
        fingers.RecordQuit(now);
        Finish(0); // the last click has been let go of: its frame runs, then the game quits
        return;
    }
    // Evaluation stops at the first one that acts, so a dialog comes before queued taps and those
    // before the gun hint. A frame used up here does not advance the phase.
    if (HandleInterruptions() || fingers.RunTaps() || gunChoice.HandleHint())
    {
        return;
    }
    switch (phase)
    {
    case Phase::Starting:
    {
        GameController* level = GameController::instance.get();
        // After a reward, controller still refers to the finished level, so comparing with it
        // keeps that level from being begun a second time. The other instances are required
        // because BeginLevel and the first cleaning frame use them.
        if (level && level != controller.get() && level->gameStarted && FirstPersonController::instance &&
            FirstPersonController::instance->gameStarted() && UIController::instance &&
            CleaningManager::instance)
        {
            BeginLevel();
            return;
        }
        // The button is pressed once per run: playNextPressed is set only if the tap found it
        // pressable, so until then each frame in this phase tries again, and it is not reset for
        // later levels.
        if (options.fromHome && !playNextPressed && !level)
        {
            if (fingers.Tap(kHomePlayNextButton).pressable)
            {
                playNextPressed = true;
            }
        }
        if (now - phaseSince > options.startLimit)
        {
            Fail(std::string("no level began within ") + Seconds(options.startLimit) + " s" +
                 (options.fromHome && !playNextPressed
                      ? std::string(" (the home screen's ") + kHomePlayNextButton + " could not be pressed)"
                      : ""));
        }
        return;
    }
    case Phase::Cleaning:
        Clean();
        return;
    case Phase::Reward:
        Reward();
        return;
    case Phase::Done:
        return;
    }
}

bool Autoplayer::HandleInterruptions()
{
    // A person closes a consent dialog or an advert before anything else.
    for (const char* name : {"ConsentAcceptButton", "AdCloseButton"})
    {
        // The countdown holds back both buttons, not just the advert's. Look and stick are let go
        // first, so the click is not mixed with a drag.
        if (CheckButton(world, name).pressable && !RewardStillPlaying())
        {
            fingers.LiftLook();
            fingers.LiftStick();
            fingers.Tap(name);
            return true;
        }
    }
    return false;
}

bool Autoplayer::RewardStillPlaying()
{
    // A rewarded video can be closed at once, but only its end pays: a person waits for it.
    const GameObject* countdown = CheckButton(world, "AdCountdown").object;
    const engine::ui::Text* text = countdown ? countdown->GetComponent<engine::ui::Text>() : nullptr;
    // rfind with position 0 can match only at the start of the text, so this is a prefix test:
    // "Reward in 5" counts as still running, "No Reward in 5" does not.
    return text && countdown->activeInHierarchy() && text->text().rfind("Reward in", 0) == 0;
}

// Drops everything learnt about the previous level, since objects are tracked by their index in
// the level's list and old entries would be applied to different objects.
// CleaningManager::instance must be set, which BeforeFrame checks before calling.
void Autoplayer::BeginLevel()
{
    controller = GameController::instance.get();
    levelName = LevelName(); // the selection moves on to the next level once this one is won
    phase = Phase::Cleaning;
    phaseSince = now;
    levelStart = GameTime();
    lastCleanedAt = levelStart;
    reported.clear();
    giveUps.Clear();
    navigator.StartOver();
    // No real count is negative, so the first look at a target differs from this and starts its
    // stall clock.
    targetCleaned = -1;
    targetProgressAt = GameTime();
    sampledDirt.Clear();
    failed.Clear();
    aimer.Drop();
    targetObject = -1;
    claimed = false;
    gunChoice.Recheck();
    // Objects restored clean from a saved state are not news.
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        if (const DirtyObject* object = handle.get(); object && object->isCompleted)
        {
            reported.insert(object->objectID);
        }
    }
}

void Autoplayer::ReportCleaned()
{
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        const DirtyObject* object = handle.get();
        // insert reports true only for an id not yet in the set, so an object is printed once per
        // level although it stays completed in later frames.
        if (object && object->isCompleted && reported.insert(object->objectID).second)
        {
            const double at = GameTime();
            out << "cleaned " << object->objectName << " in " << Seconds(at - lastCleanedAt) << " s"
                << std::endl;
            // Times run from one completion to the next. With play begun at 100 and objects done
            // at 112.5 and 120, the lines say 12.5 s and 7.5 s; two finished in the same frame
            // give 0.0 s for the second.
            lastCleanedAt = at;
        }
    }
}

void Autoplayer::TraceProgress()
{
    // Being static, the variable is looked up once, on the first call, and the answer holds for
    // the rest of the process.
    static const bool enabled = std::getenv("JETWASH_AUTOPLAY_TRACE") != nullptr;
    if (!enabled || GameTime() < traceAt)
    {
        return;
    }
    traceAt = GameTime() + 5.0;
    const Vector3 p = FirstPersonController::instance->transform().position();
    std::ostringstream line;
    line << "autoplay t=" << Seconds(GameTime() - levelStart) << " at (" << p.x << ", " << p.y << ", " << p.z
         << ") target " << targetObject << " sample " << aimer.sample()
         << (navigator.HasPlace() ? " walking" : "") << " failed " << failed.size() << ":";
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        if (const DirtyObject* object = handle.get())
        {
            line << " " << object->gameObject().name() << " " << Seconds(100.0 * object->cleanedPercentage)
                 << "/" << Seconds(100.0 * object->requiredCleanPercentage);
        }
    }
    err << line.str() << std::endl;
}

// One frame of cleaning. The order matters: the instances are checked before anything uses them,
// and a finished level is noticed before the time limit, so a level completed on the very frame
// the limit passes still counts as won.
void Autoplayer::Clean()
{
    GameController* level = controller.get();
    CleaningManager* cleaning = CleaningManager::instance.get();
    if (!level || !cleaning || !UIController::instance || !FirstPersonController::instance)
    {
        // The level went away under us (a replay, the menu): start over with whatever comes.
        phase = Phase::Starting;
        phaseSince = now;
        return;
    }
    // Comes before the completion test, so the objects that finish the level are printed before
    // the phase changes to Reward.
    ReportCleaned();
    TraceProgress();
    if (level->levelComplete)
    {
        fingers.LiftLook();
        fingers.LiftStick();
        phase = Phase::Reward;
        phaseSince = now;
        return;
    }
    if (GameTime() - levelStart > options.levelLimit)
    {
        std::string left;
        int count = 0;
        for (size_t i = 0; i < cleaning->dirtyObjects.size(); ++i)
        {
            if (const DirtyObject* object = cleaning->dirtyObjects[i].get(); object && !object->isCompleted)
            {
                left += (count++ ? ", " : "") + object->gameObject().name() + " " +
                        sampledDirt.DirtLeftOn(static_cast<int>(i), *object);
            }
        }
        Fail("level " + LevelName() + " not finished within " + Seconds(options.levelLimit) +
             " s of game time: " + std::to_string(count) + " of " + std::to_string(cleaning->totalObjects) +
             " objects left (" + left + ")");
        return;
    }
    // No target is chosen until the gun has been seen to, because the choice depends on what the
    // gun in hand can clean.
    if (!gunChoice.checked())
    {
        gunChoice.EquipStrongest(controller.get());
        return;
    }
    const int object = ChooseObject();
    if (object < 0)
    {
        return; // Fail() has told why, or the level completes this frame
    }
    // Also taken when the same object is picked again after GiveUp, as that resets targetObject to
    // -1; aim and route then start fresh.
    if (object != targetObject)
    {
        targetObject = object;
        aimer.Drop();
        navigator.StartOver();
    }
    if (aimer.On(object))
    {
        aimer.AimAndSpray(GameTime());
        return;
    }
    // Choose runs only when a search is due, which spares its cost on the other frames. Once it
    // finds a point, walking stops at once so that spraying starts from where the body stands.
    if (aimer.SearchDue(GameTime()) && aimer.Choose(object, GameTime()))
    {
        navigator.DropPlace();
        fingers.LiftStick();
        aimer.AimAndSpray(GameTime());
        return;
    }
    if (!navigator.MoveTo(object, *level, GameTime()))
    {
        GiveUp(object, "no place found from which its dirt is in sight");
    }
}

// Returns an index into dirtyObjects or -1, and stays with the current target while dirt keeps
// coming off, so the choice does not flip between objects as the body moves. It does not set
// targetObject on a new pick; Clean compares the result with the old value to notice the change.
int Autoplayer::ChooseObject()
{
    CleaningManager* cleaning = CleaningManager::instance.get();
    const double at = GameTime();
    if (targetObject >= 0 && targetObject < static_cast<int>(cleaning->dirtyObjects.size()))
    {
        const DirtyObject* current = cleaning->dirtyObjects[static_cast<size_t>(targetObject)].get();
        // Any change in the count restarts the stall clock. If it last changed at game second 100,
        // the target is kept at 139.9 and given up at 140.
        if (current && current->cleanedPixels != targetCleaned)
        {
            targetCleaned = current->cleanedPixels;
            targetProgressAt = at;
        }
        if (current && !current->isCompleted && GunChoice::CanClean(controller.get(), *current))
        {
            if (at - targetProgressAt < kStalledFor)
            {
                return targetObject;
            }
            GiveUp(targetObject, "no dirt came off it in " + Seconds(kStalledFor) + " s");
        }
    }
    const Vector3 body = FirstPersonController::instance->transform().position();
    int best = -1;
    float bestDistance = 0.0f;
    std::string beyondGun;
    bool exhausted = false;
    for (size_t i = 0; i < cleaning->dirtyObjects.size(); ++i)
    {
        const DirtyObject* object = cleaning->dirtyObjects[i].get();
        if (!object || object->isCompleted)
        {
            continue;
        }
        // Objects the gun cannot clean are left out but remembered by name, since they decide
        // below whether to wait for a better gun or to fail.
        if (!GunChoice::CanClean(controller.get(), *object))
        {
            beyondGun += (beyondGun.empty() ? "" : ", ") + object->gameObject().name() + " (stain level " +
                         std::to_string(object->stainLevel) + ")";
            continue;
        }
        if (giveUps.Exhausted(static_cast<int>(i)))
        {
            exhausted = true;
            continue;
        }
        const engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
        const Vector3 centre = renderer ? renderer->worldBounds().center() : object->transform().position();
        // The penalty ranks a set-aside object behind the others without excluding it: one 3 units
        // away counts as 1003 and loses to one at 40, yet is still taken when nothing else is
        // left.
        const float distance =
            glm::length(Flat(centre - body)) + (giveUps.SetAside(static_cast<int>(i), at) ? 1000.0f : 0.0f);
        if (best < 0 || distance < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    // While this holds, an empty choice is not yet a failure, as a stronger gun could bring more
    // objects within reach.
    const bool hintMayCome = controller &&
                             controller->sceneStainLevel > controller->GetSelectedGunStainLevel() &&
                             GameTime() - levelStart < kWaitForGunHint;
    if (best >= 0 && best != targetObject)
    {
        targetCleaned = -1;
        targetProgressAt = at;
    }
    // Exhausted objects fail the level at once if the gun could clean all that remains. If some
    // are beyond it, queued taps and the possible hint are waited for first.
    if (best < 0 && exhausted && (beyondGun.empty() || (!fingers.TapsQueued() && !hintMayCome)))
    {
        FailExhausted(beyondGun);
    }
    else if (best < 0 && !beyondGun.empty() && !fingers.TapsQueued() && !hintMayCome)
    {
        Fail("level " + LevelName() + " cannot be finished: the gun in hand (stain level " +
             std::to_string(controller->GetSelectedGunStainLevel()) + ") cannot clean " + beyondGun +
             ", and no owned gun is stronger");
    }
    return best;
}

// Must be called with a valid index. Forgetting the object's failed points lets the next attempt
// use them again, and clearing targetObject makes the next choice scan the whole list.
void Autoplayer::GiveUp(int _object, const std::string& _why)
{
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const int cleaned = object ? object->cleanedPixels : -1;
    giveUps.Record(_object, cleaned, _why, GameTime()); // the others first, then again
    failed.ForgetObject(_object);
    aimer.Drop();
    navigator.DropPlace();
    fingers.LiftStick();
    targetObject = -1; // chosen again, it starts afresh
}

void Autoplayer::FailExhausted(const std::string& _beyondGun)
{
    const CleaningManager* cleaning = CleaningManager::instance.get();
    std::string left;
    for (size_t i = 0; i < cleaning->dirtyObjects.size(); ++i)
    {
        const DirtyObject* object = cleaning->dirtyObjects[i].get();
        if (object && !object->isCompleted && giveUps.Exhausted(static_cast<int>(i)))
        {
            left += std::string(left.empty() ? "" : "; ") + "gave up on " + object->objectName + " " +
                    std::to_string(kFruitlessTries) + " times in a row (" + giveUps.Why(static_cast<int>(i)) +
                    ") " + sampledDirt.DirtLeftOn(static_cast<int>(i), *object);
        }
    }
    Fail("level " + LevelName() + " cannot be finished: " + left +
         (_beyondGun.empty() ? "" : "; and the gun in hand cannot clean " + _beyondGun));
}

// Runs in two steps told apart by claimed: press the claim button, then close the panel that
// offers doubling. Each step gets the full startLimit, because claiming restarts phaseSince.
void Autoplayer::Reward()
{
    GameManager* manager = GameManager::instance.get();
    if (!claimed)
    {
        if (manager && CheckButton(world, "RewardClaimBtn").pressable)
        {
            // Read before the tap, so that the difference later shows the gain: 250 coins now and
            // 400 when the panel closes print as +150.
            coinsBeforeClaim = manager->GetCoins();
            fingers.Tap("RewardClaimBtn");
            claimed = true;
            phaseSince = now;
        }
    }
    else if (CheckButton(world, "HideDoubleRewardPanelBtn").pressable)
    {
        const int gained = manager ? manager->GetCoins() - coinsBeforeClaim : 0;
        out << "level " << levelName << " complete, +" << gained << " coins" << std::endl;
        fingers.Tap("HideDoubleRewardPanelBtn");
        ++levelsDone;
        // With levels set to 2, the first win gives 1 and returns to Starting, the second gives 2
        // and leads to Done. BeforeFrame quits only after this last tap has been lifted.
        phase = levelsDone >= options.levels ? Phase::Done : Phase::Starting;
        phaseSince = now;
        return;
    }
    if (now - phaseSince > options.startLimit)
    {
        Fail("level " + LevelName() + " was cleaned, but its reward panel did not offer " +
             (claimed ? "HideDoubleRewardPanelBtn" : "RewardClaimBtn") + " within " +
             Seconds(options.startLimit) + " s");
    }
}

} // namespace jetwash
