#include "Autoplayer.h"

#include "AimMath.h"
#include "ScriptRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FileStream.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/UIController.h"
#include "game/input/BaseJoystick.h"
#include "game/input/FirstPersonController.h"
#include "game/input/TouchPad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>

namespace jetwash
{

namespace
{
using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

constexpr int kLookFinger = 0; // the pad reads touch number m_Id: it must be the oldest touch
constexpr int kStickFinger = 1;

constexpr float kSampleCell = 24.0f; // texels of mask per aim sample
constexpr int kMaxSamples = 6000;
constexpr int kCandidateRays = 40;   // rays tried per aim search
constexpr float kMaxLookStep = 6.0f; // degrees a frame
constexpr float kLookGain = 0.5f;    // share of the error corrected a frame (the look lags a frame)
constexpr float kAimedWithin = 0.6f; // degrees: the fan is only a degree or two tall
constexpr float kSprayWithin = 3.0f; // degrees: the washer goes on once the look is this close
constexpr float kLookRoom = 260.0f;  // pixels the look finger travels before it starts over
constexpr float kStandOff = 3.0f;    // metres from the dirt to stand (the nozzle is almost 1 m ahead)
constexpr float kSprayRange = 11.0f; // metres: closer than this, spray from where we stand (roofs from afar)
constexpr float kNearest = 1.0f;     // metres from the nozzle: nearer dirt is sprayed from further back
constexpr double kHoldOnPoint = 0.8; // game seconds aimed at a point that stays dirty
constexpr double kMostOnPoint = 2.5; // game seconds on one point at most
constexpr double kTurnFor = 2.0;     // game seconds to get the look onto a point
constexpr double kFailedFor = 40.0;  // game seconds a failed point is avoided
constexpr int kVantageAngles = 16;   // places tried on each ring around an object
constexpr size_t kVantageSamples = 250;  // dirt points tested from each place
constexpr double kStalledFor = 40.0;     // game seconds on an object whose dirt does not shift
constexpr double kSetAsideFor = 120.0;   // game seconds a stalled object waits behind the others
constexpr double kWaitForGunHint = 60.0; // game seconds into a level the update-gun hint may still come
constexpr double kBackOffFor = 0.6;      // game seconds walking back out of a stall
constexpr double kDetourFor = 1.5;       // game seconds sideways after the first stall, more after later ones
constexpr int kDetoursPerPlace = 3;      // stalls on the way to one place before it is written off
constexpr int kVantageMisses = 3;        // searches in a row, every point fresh, that find no place: given up

// The nozzle: the water's particle object, or else the camera.
GameObject* Nozzle()
{
    if (CleaningManager* cleaning = CleaningManager::instance.get())
    {
        if (GameObject* point = cleaning->raycastPoint.get())
        {
            return point;
        }
    }
    return nullptr;
}

Vector3 Flat(Vector3 _v)
{
    _v.y = 0.0f;
    return _v;
}

// A point on the UI object where a touch would reach the object itself, nearest its centre.
std::optional<Vector2> TouchPointOn(GameObject& _object)
{
    const engine::ui::RectTransform* rect = _object.GetComponent<engine::ui::RectTransform>();
    if (!rect)
    {
        return std::nullopt;
    }
    const engine::ui::UiRect area = engine::ui::UiRect::Intersect(
        rect->screenRect(), {0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height())});
    std::optional<Vector2> best;
    float bestDistance = 0.0f;
    constexpr int kGrid = 9;
    for (int i = 1; i < kGrid; ++i)
    {
        for (int j = 1; j < kGrid; ++j)
        {
            const Vector2 p(area.x + area.width * i / kGrid, area.y + area.height * j / kGrid);
            GameObject* hit = engine::ui::EventSystem::RaycastTopmost(p);
            bool reaches = false;
            for (GameObject* o = hit; o && !reaches; o = o->parent())
            {
                reaches = o == &_object;
            }
            const float distance = glm::length(p - area.center());
            if (reaches && (!best || distance < bestDistance))
            {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
}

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

Autoplayer::Autoplayer(AutoplayOptions _options, engine::World& _world, const GameContent& _content,
                       std::ostream& _out, std::ostream& _err)
    : options(std::move(_options)), world(_world), content(_content), out(_out), err(_err)
{
    if (!options.recordTo.empty())
    {
        // Opened as PlanAutomation checked it: never blocking, never through a link.
        recordFile = engine::OpenFileStream(options.recordTo).stream;
        if (recordFile)
        {
            recorder = std::make_unique<ScriptRecorder>(*recordFile);
        }
    }
}

Autoplayer::~Autoplayer() = default;

double Autoplayer::GameTime() const
{
    return world.time().time;
}

// Where an unfinished object's dirt is left, for the failure line: its share cleaned and its
// progress bar, and the middle and extent of the sampled points still dirty, in world metres.
std::string Autoplayer::DirtLeftOn(int _index, const DirtyObject& _object) const
{
    char text[200];
    std::snprintf(text, sizeof text, "%.1f%% clean, progress %.1f%%", _object.cleanedPercentage * 100.0f,
                  _object.totalRequiredPercentage * 100.0f);
    std::string out = text;
    const auto entry = samples.find(_index);
    if (entry == samples.end())
    {
        return "(" + out + ")";
    }
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(-std::numeric_limits<float>::max());
    Vector3 sum(0.0f);
    int dirty = 0;
    for (const DirtSample& sample : entry->second.samples)
    {
        if (_object.IsDirtAt(sample.texelX, sample.texelY))
        {
            const Vector3 at = _object.transform().TransformPoint(sample.position);
            low = glm::min(low, at);
            high = glm::max(high, at);
            sum += at;
            ++dirty;
        }
    }
    if (dirty > 0)
    {
        const Vector3 mid = sum / static_cast<float>(dirty);
        std::snprintf(
            text, sizeof text,
            "; %d samples dirty around (%.1f, %.1f, %.1f), from (%.1f, %.1f, %.1f) to (%.1f, %.1f, %.1f)",
            dirty, mid.x, mid.y, mid.z, low.x, low.y, low.z, high.x, high.y, high.z);
        out += text;
    }
    return "(" + out + ")";
}

void Autoplayer::Fail(const std::string& _why)
{
    LiftLook();
    LiftStick();
    err << "jetwash: autoplay: " << _why << "\n";
    Finish(kExitAutoplayFailed);
    phase = Phase::Done;
}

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
    if (phaseSince < 0.0)
    {
        phaseSince = now;
        if (recorder)
        {
            recorder->Start(now);
        }
    }
    if (exitStatus())
    {
        return;
    }
    if (tap.Lift())
    {
        if (recorder)
        {
            recorder->PressLifted(now);
        }
        return; // one click at a time; the frame after a click only lifts the finger
    }
    if (phase == Phase::Done)
    {
        if (recorder)
        {
            recorder->Quit(now);
        }
        Finish(0); // the last click has been let go of: its frame runs, then the game quits
        return;
    }
    if (HandleInterruptions() || RunTaps() || HandleGunHint())
    {
        return;
    }
    switch (phase)
    {
    case Phase::Starting:
    {
        GameController* level = GameController::instance.get();
        if (level && level != controller.get() && level->gameStarted && FirstPersonController::instance &&
            FirstPersonController::instance->gameStarted() && UIController::instance &&
            CleaningManager::instance)
        {
            BeginLevel();
            return;
        }
        if (options.fromTitle && !titlePressed && !level)
        {
            if (BeginTap(kTitleStartButton).pressable)
            {
                titlePressed = true;
            }
        }
        if (now - phaseSince > options.startLimit)
        {
            Fail(std::string("no level began within ") + Seconds(options.startLimit) + " s" +
                 (options.fromTitle && !titlePressed
                      ? std::string(" (the title screen's ") + kTitleStartButton + " could not be pressed)"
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
        if (CheckButton(world, name).pressable && !RewardStillPlaying())
        {
            LiftLook();
            LiftStick();
            BeginTap(name);
            return true;
        }
    }
    return false;
}

int Autoplayer::OfferedGunPrice() const
{
    // The hint proposes the first gun after the one in hand that shifts the level's dirt.
    const GameManager* manager = GameManager::instance.get();
    const GameController* level = GameController::instance.get();
    if (!manager || !level)
    {
        return -1;
    }
    const int inHand = level->GetSelectedGunIndex();
    for (size_t i = static_cast<size_t>(std::max(inHand + 1, 0)); i < manager->guns.size(); ++i)
    {
        if (manager->guns[i].stainLevel >= level->sceneStainLevel)
        {
            return manager->guns[i].gunPrice;
        }
    }
    return -1;
}

bool Autoplayer::HandleGunHint()
{
    // An owned gun is put in hand; else bought when the coins suffice, else tried for a video.
    const char* choice = nullptr;
    if (CheckButton(world, "HideGunLockedPanelBtn").pressable)
    {
        choice = "HideGunLockedPanelBtn"; // the purchase's notice
    }
    else if (CheckButton(world, "UseGunBtnInUpdatePanel").pressable)
    {
        choice = "UseGunBtnInUpdatePanel";
    }
    else if (CheckButton(world, "BuyBtnInUpdatePanel").pressable)
    {
        const int price = OfferedGunPrice();
        const GameManager* manager = GameManager::instance.get();
        if (price >= 0 && manager && manager->GetCoins() >= price)
        {
            choice = "BuyBtnInUpdatePanel";
            QueueTap("ConfirmBuyBtn");
        }
        else if (CheckButton(world, "TryGunBtn").pressable)
        {
            choice = "TryGunBtn"; // the advert that follows is closed at its end like any other
        }
        else
        {
            choice = "HideUpdateGunHintPanelBtn";
        }
    }
    if (!choice)
    {
        return false;
    }
    LiftLook();
    LiftStick();
    BeginTap(choice);
    gunChecked = false; // look again at what the gun in hand can clean
    return true;
}

bool Autoplayer::RewardStillPlaying()
{
    // A rewarded video can be closed at once, but only its end pays: a person waits for it.
    const GameObject* countdown = CheckButton(world, "AdCountdown").object;
    const engine::ui::Text* text = countdown ? countdown->GetComponent<engine::ui::Text>() : nullptr;
    return text && countdown->activeInHierarchy() && text->text().rfind("Reward in", 0) == 0;
}

void Autoplayer::QueueTap(const std::string& _name)
{
    if (taps.empty())
    {
        tapQueuedAt = now;
    }
    taps.push_back(_name);
}

bool Autoplayer::RunTaps()
{
    if (taps.empty())
    {
        return false;
    }
    if (lookDown || stickDown)
    {
        LiftLook();
        LiftStick();
        return true;
    }
    if (BeginTap(taps.front()).pressable || now - tapQueuedAt > 5.0)
    {
        taps.pop_front();
        tapQueuedAt = now;
    }
    return true;
}

void Autoplayer::BeginLevel()
{
    controller = GameController::instance.get();
    levelName = LevelName(); // the selection moves on to the next level once this one is won
    phase = Phase::Cleaning;
    phaseSince = now;
    levelStart = GameTime();
    lastCleanedAt = levelStart;
    reported.clear();
    setAside.clear();
    givenUp.clear();
    vantageMisses = 0;
    targetCleaned = -1;
    targetProgressAt = GameTime();
    samples.clear();
    failed.clear();
    aim = {};
    targetObject = -1;
    vantage.reset();
    claimed = false;
    gunChecked = false;
    postureTried = false;
    // Objects restored clean from a saved state are not news.
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        if (const DirtyObject* object = handle.get(); object && object->isCompleted)
        {
            reported.insert(object->objectID);
        }
    }
}

bool Autoplayer::CanClean(const DirtyObject& _object) const
{
    const GameController* level = controller.get();
    return !level || _object.stainLevel <= level->GetSelectedGunStainLevel();
}

void Autoplayer::EquipStrongestGun()
{
    gunChecked = true;
    GameController* level = controller.get();
    GameManager* manager = GameManager::instance.get();
    if (!level || !manager)
    {
        return;
    }
    int needed = 0;
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        if (const DirtyObject* object = handle.get(); object && !object->isCompleted)
        {
            needed = std::max(needed, object->stainLevel);
        }
    }
    const int current = level->GetSelectedGunStainLevel();
    if (needed <= current)
    {
        return;
    }
    int best = -1;
    int bestStain = current;
    for (const PurchasedGunData& owned : manager->GetPurchasedGunsData())
    {
        const int index = owned.gunIndex;
        if (index >= 0 && index < static_cast<int>(manager->guns.size()) &&
            manager->guns[static_cast<size_t>(index)].stainLevel > bestStain)
        {
            best = index;
            bestStain = manager->guns[static_cast<size_t>(index)].stainLevel;
        }
    }
    if (best >= 0)
    {
        QueueTap("ChangeGunBtn");
        QueueTap("GunEntry" + std::to_string(best));
    }
}

void Autoplayer::ReportCleaned()
{
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        const DirtyObject* object = handle.get();
        if (object && object->isCompleted && reported.insert(object->objectID).second)
        {
            const double at = GameTime();
            out << "cleaned " << object->objectName << " in " << Seconds(at - lastCleanedAt) << " s"
                << std::endl;
            lastCleanedAt = at;
        }
    }
}

void Autoplayer::TraceProgress()
{
    static const bool enabled = std::getenv("JETWASH_AUTOPLAY_TRACE") != nullptr;
    if (!enabled || GameTime() < traceAt)
    {
        return;
    }
    traceAt = GameTime() + 5.0;
    const Vector3 p = FirstPersonController::instance->transform().position();
    std::ostringstream line;
    line << "autoplay t=" << Seconds(GameTime() - levelStart) << " at (" << p.x << ", " << p.y << ", " << p.z
         << ") target " << targetObject << " sample " << aim.sample << (vantage ? " walking" : "")
         << " failed " << failed.size() << ":";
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
    ReportCleaned();
    TraceProgress();
    if (level->levelComplete)
    {
        LiftLook();
        LiftStick();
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
                        DirtLeftOn(static_cast<int>(i), *object);
            }
        }
        Fail("level " + LevelName() + " not finished within " + Seconds(options.levelLimit) +
             " s of game time: " + std::to_string(count) + " of " + std::to_string(cleaning->totalObjects) +
             " objects left (" + left + ")");
        return;
    }
    if (!gunChecked)
    {
        EquipStrongestGun();
        return;
    }
    const int object = ChooseObject();
    if (object < 0)
    {
        return; // Fail() has told why, or the level completes this frame
    }
    if (object != targetObject)
    {
        targetObject = object;
        aim = {};
        vantage.reset();
        postureTried = false;
        vantageMisses = 0;
    }
    if (aim.object == object && aim.sample >= 0)
    {
        AimAndSpray();
        return;
    }
    if (GameTime() >= nextAimSearch && ChooseAim(object))
    {
        vantage.reset();
        LiftStick();
        AimAndSpray();
        return;
    }
    MoveToVantage(object);
}

int Autoplayer::ChooseObject()
{
    CleaningManager* cleaning = CleaningManager::instance.get();
    const double at = GameTime();
    if (targetObject >= 0 && targetObject < static_cast<int>(cleaning->dirtyObjects.size()))
    {
        const DirtyObject* current = cleaning->dirtyObjects[static_cast<size_t>(targetObject)].get();
        if (current && current->cleanedPixels != targetCleaned)
        {
            targetCleaned = current->cleanedPixels;
            targetProgressAt = at;
        }
        if (current && !current->isCompleted && CanClean(*current))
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
        if (!CanClean(*object))
        {
            beyondGun += (beyondGun.empty() ? "" : ", ") + object->gameObject().name() + " (stain level " +
                         std::to_string(object->stainLevel) + ")";
            continue;
        }
        if (Exhausted(static_cast<int>(i)))
        {
            exhausted = true;
            continue;
        }
        const engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
        const Vector3 centre = renderer ? renderer->worldBounds().center() : object->transform().position();
        const auto aside = setAside.find(static_cast<int>(i));
        const float distance =
            glm::length(Flat(centre - body)) +
            (aside != setAside.end() && at - aside->second < kSetAsideFor ? 1000.0f : 0.0f);
        if (best < 0 || distance < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    const bool hintMayCome = controller &&
                             controller->sceneStainLevel > controller->GetSelectedGunStainLevel() &&
                             GameTime() - levelStart < kWaitForGunHint;
    if (best >= 0 && best != targetObject)
    {
        targetCleaned = -1;
        targetProgressAt = at;
    }
    if (best < 0 && exhausted && (beyondGun.empty() || (taps.empty() && !hintMayCome)))
    {
        FailExhausted(beyondGun);
    }
    else if (best < 0 && !beyondGun.empty() && taps.empty() && !hintMayCome)
    {
        Fail("level " + LevelName() + " cannot be finished: the gun in hand (stain level " +
             std::to_string(controller->GetSelectedGunStainLevel()) + ") cannot clean " + beyondGun +
             ", and no owned gun is stronger");
    }
    return best;
}

void Autoplayer::GiveUp(int _object, const std::string& _why)
{
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const int cleaned = object ? object->cleanedPixels : -1;
    GiveUps& record = givenUp[_object];
    record.inARow = record.inARow > 0 && cleaned == record.cleanedAt ? record.inARow + 1 : 1;
    record.cleanedAt = cleaned;
    record.why = _why;
    setAside[_object] = GameTime(); // the others first, then again
    for (auto entry = failed.begin(); entry != failed.end();)
    {
        entry = entry->first.first == _object ? failed.erase(entry) : std::next(entry);
    }
    aim = {};
    vantage.reset();
    LiftStick();
    targetObject = -1; // chosen again, it starts afresh
}

bool Autoplayer::Exhausted(int _object) const
{
    const auto record = givenUp.find(_object);
    return record != givenUp.end() && record->second.inARow >= kFruitlessTries;
}

void Autoplayer::FailExhausted(const std::string& _beyondGun)
{
    const CleaningManager* cleaning = CleaningManager::instance.get();
    std::string left;
    for (size_t i = 0; i < cleaning->dirtyObjects.size(); ++i)
    {
        const DirtyObject* object = cleaning->dirtyObjects[i].get();
        if (object && !object->isCompleted && Exhausted(static_cast<int>(i)))
        {
            left += std::string(left.empty() ? "" : "; ") + "gave up on " + object->objectName + " " +
                    std::to_string(kFruitlessTries) + " times in a row (" +
                    givenUp.at(static_cast<int>(i)).why + ") " + DirtLeftOn(static_cast<int>(i), *object);
        }
    }
    Fail("level " + LevelName() + " cannot be finished: " + left +
         (_beyondGun.empty() ? "" : "; and the gun in hand cannot clean " + _beyondGun));
}

Autoplayer::ObjectSamples& Autoplayer::SamplesOf(int _object)
{
    ObjectSamples& entry = samples[_object];
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const engine::MeshRenderer* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    const engine::Texture* mask = object ? object->templateDirtMask.get() : nullptr;
    if (!entry.samples.empty() || !renderer || !renderer->mesh() || !mask)
    {
        return entry;
    }
    entry.cell = entry.cell > 0.0f ? entry.cell : kSampleCell;
    entry.samples =
        SampleDirtTexels(renderer->mesh()->data(), mask->width(), mask->height(), entry.cell, kMaxSamples);
    return entry;
}

bool Autoplayer::SeesPoint(const DirtyObject& _object, const Vector3& _from, const Vector3& _point,
                           const DirtSample& _sample) const
{
    const Vector3 towards = _point - _from;
    const float distance = glm::length(towards);
    if (distance < 1e-3f)
    {
        return false;
    }
    engine::RaycastHit hit;
    const float reach = static_cast<float>(CleaningManager::instance->rayDistance);
    if (!engine::Physics::Raycast(_from, towards / distance, hit, std::min(distance + 0.5f, reach)))
    {
        return false;
    }
    const GameObject* struck = hit.gameObject();
    if (!struck || struck->name() != _object.gameObject().name() || glm::length(hit.point - _point) > 0.3f)
    {
        return false;
    }
    // A face laid over another (trim on a panel) shows its own texels: the dirt beneath is out of reach.
    const engine::Texture* mask = _object.templateDirtMask.get();
    int x = 0;
    int y = 0;
    TexelOf(hit.textureCoord, mask->width(), mask->height(), x, y);
    const int brush = std::max({_object.ovalWidth, _object.ovalHeight, 2});
    return std::abs(x - _sample.texelX) <= brush && std::abs(y - _sample.texelY) <= brush;
}

bool Autoplayer::ChooseAim(int _object)
{
    nextAimSearch = GameTime() + 0.25;
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    GameObject* nozzle = Nozzle();
    if (!object || !nozzle)
    {
        return false;
    }
    ObjectSamples& entry = SamplesOf(_object);
    const engine::Matrix4& toWorld = object->transform().localToWorldMatrix();
    const Vector3 from = nozzle->transform().position();
    const Vector3 forward = nozzle->transform().forward();
    struct Candidate
    {
        float score;
        int index;
        Vector3 point;
    };
    std::vector<Candidate> candidates;
    bool anyDirty = false;
    const double at = GameTime();
    for (size_t i = 0; i < entry.samples.size(); ++i)
    {
        const DirtSample& sample = entry.samples[i];
        if (!object->IsDirtAt(sample.texelX, sample.texelY))
        {
            continue;
        }
        anyDirty = true;
        const Vector3 point = Vector3(toWorld * engine::Vector4(sample.position, 1.0f));
        const Vector3 normal = glm::normalize(Vector3(toWorld * engine::Vector4(sample.normal, 0.0f)));
        const Vector3 towards = point - from;
        const float distance = glm::length(towards);
        if (distance < kNearest || distance > kSprayRange || glm::dot(normal, -towards / distance) < 0.2f)
        {
            continue;
        }
        const float angle =
            std::acos(std::clamp(glm::dot(forward, towards / distance), -1.0f, 1.0f)) * 57.29578f;
        float score = angle + 2.0f * distance;
        const auto failedAt = failed.find({_object, static_cast<int>(i)});
        if (failedAt != failed.end() && at - failedAt->second < kFailedFor)
        {
            score += 360.0f;
        }
        candidates.push_back({score, static_cast<int>(i), point});
    }
    if (!anyDirty)
    {
        // Every sample is clean but the object is not: the dirt left lies between the samples.
        if (entry.rebuilds < 3)
        {
            entry.cell = std::max(1.0f, entry.cell / 4.0f);
            entry.samples.clear();
            ++entry.rebuilds;
        }
        return false;
    }
    const size_t tried = std::min<size_t>(candidates.size(), kCandidateRays);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(tried),
                      candidates.end(),
                      [](const Candidate& _a, const Candidate& _b) { return _a.score < _b.score; });
    for (size_t i = 0; i < tried; ++i)
    {
        if (candidates[i].score < 360.0f &&
            SeesPoint(*object, from, candidates[i].point,
                      entry.samples[static_cast<size_t>(candidates[i].index)]))
        {
            aim = {_object, candidates[i].index, candidates[i].point, at, -1.0, object->cleanedPixels};
            return true;
        }
    }
    return false;
}

void Autoplayer::AimAndSpray()
{
    const DirtyObject* object =
        CleaningManager::instance->dirtyObjects[static_cast<size_t>(aim.object)].get();
    GameObject* nozzle = Nozzle();
    ObjectSamples& entry = SamplesOf(aim.object);
    if (!object || !nozzle || aim.sample >= static_cast<int>(entry.samples.size()))
    {
        aim = {};
        return;
    }
    const DirtSample& sample = entry.samples[static_cast<size_t>(aim.sample)];
    const double at = GameTime();
    if (!object->IsDirtAt(sample.texelX, sample.texelY))
    {
        aim = {};
        nextAimSearch = at; // on to the nearest dirt, which sweeps the surface
        return;
    }
    if (at - aim.since > kMostOnPoint)
    {
        failed[{aim.object, aim.sample}] = at; // the water works around it; on to other dirt
        aim = {};
        nextAimSearch = at;
        return;
    }
    if (aim.aimedSince < 0.0 && at - aim.since > kTurnFor)
    {
        failed[{aim.object, aim.sample}] = at; // the look cannot get onto it
        aim = {};
        return;
    }
    if (aim.aimedSince >= 0.0 && at - aim.aimedSince > kHoldOnPoint)
    {
        failed[{aim.object, aim.sample}] = at; // the water does not get there
        aim = {};
        nextAimSearch = at;
        return;
    }

    // Where the jet must leave to land on the point.
    const Vector3 from = nozzle->transform().position();
    const Vector3 towards = aim.point - from;
    float elevation = ElevationOf(towards);
    if (const engine::ParticleSystem* water = nozzle->GetComponent<engine::ParticleSystem>())
    {
        const float gravity = -engine::Physics::gravity().y * water->main.gravityModifier;
        const std::optional<float> launch =
            LaunchElevation(glm::length(Flat(towards)), towards.y, water->main.startSpeed, gravity);
        if (!launch)
        {
            failed[{aim.object, aim.sample}] = at;
            aim = {};
            return;
        }
        elevation = *launch;
    }
    const Vector3 forward = nozzle->transform().forward();
    const float yawError = engine::Mathf::DeltaAngle(YawOf(forward), YawOf(towards));
    const float elevationError = elevation - ElevationOf(forward);
    Look(yawError, elevationError);

    const bool aimed = std::abs(yawError) < kAimedWithin && std::abs(elevationError) < kAimedWithin;
    if (aimed && aim.aimedSince < 0.0)
    {
        aim.aimedSince = at;
        aim.cleanedAtAim = object->cleanedPixels;
    }
    const bool close = std::abs(yawError) < kSprayWithin && std::abs(elevationError) < kSprayWithin;
    UIController* hud = UIController::instance.get();
    if (close && !hud->isWaterParticleEnable && taps.empty())
    {
        GameObject* on = hud->sprayOnBtn.get();
        GameObject* off = hud->sprayOffBtn.get();
        QueueTap(off && off->activeInHierarchy() ? off->name() : on ? on->name() : "SprayOffBtn");
    }
}

bool Autoplayer::ChooseVantage(int _object)
{
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
    ObjectSamples& entry = SamplesOf(_object);
    const Vector3 position = FirstPersonController::instance->transform().position();
    const double at = GameTime();
    const engine::Matrix4& toWorld = object->transform().localToWorldMatrix();

    // The dirt still to do, thinned to a few hundred points for the sight tests.
    struct Point
    {
        int index;
        Vector3 at;
        Vector3 normal;
    };
    std::vector<Point> dirt;
    for (size_t i = 0; i < entry.samples.size(); ++i)
    {
        const DirtSample& sample = entry.samples[i];
        const auto failedAt = failed.find({_object, static_cast<int>(i)});
        if (object->IsDirtAt(sample.texelX, sample.texelY) &&
            (failedAt == failed.end() || at - failedAt->second >= kFailedFor))
        {
            dirt.push_back({static_cast<int>(i), Vector3(toWorld * engine::Vector4(sample.position, 1.0f)),
                            glm::normalize(Vector3(toWorld * engine::Vector4(sample.normal, 0.0f)))});
        }
    }
    if (dirt.empty())
    {
        return false;
    }
    const size_t stride = std::max<size_t>(1, dirt.size() / kVantageSamples);
    const engine::Bounds bounds = renderer ? renderer->worldBounds() : engine::Bounds{};
    const Vector3 centre = renderer ? bounds.center() : object->transform().position();
    const float size = renderer ? 0.5f * std::max(bounds.size().x, bounds.size().z) : 1.0f;

    // Places on rings around the object, standing or sitting, scored by the dirt in sight of the
    // nozzle there, less a little for the walk.
    float bestScore = 0.0f;
    bool found = false;
    std::vector<Vector3> places;
    for (const float ring : {size + 2.2f, size + 3.5f, size + 7.0f})
    {
        for (int k = 0; k < kVantageAngles; ++k)
        {
            const float angle = 6.2831853f * static_cast<float>(k) / kVantageAngles;
            places.push_back(Flat(centre) + Vector3(std::sin(angle), 0.0f, std::cos(angle)) * ring);
        }
    }
    // In front of dirt here and there, for long objects whose rings stand too far out.
    for (size_t i = 0; i < dirt.size(); i += std::max<size_t>(1, dirt.size() / 24))
    {
        Vector3 away = Flat(dirt[i].normal);
        away = glm::length(away) > 0.3f ? away : Flat(dirt[i].at - centre);
        if (glm::length(away) > 1e-3f)
        {
            places.push_back(Flat(dirt[i].at) + glm::normalize(away) * 2.6f);
        }
    }
    for (Vector3 place : places)
    {
        place.y = position.y;
        {
            if (!BodyFits(place))
            {
                continue; // something stands there, or the body would not fit between things
            }
            const Vector3 facing = glm::normalize(Flat(centre - place) + Vector3(0.0f, 1e-4f, 0.0f));
            for (const bool sitting : {false, true})
            {
                const Vector3 nozzle =
                    place + facing * (sitting ? 0.35f : 0.85f) + Vector3(0.0f, sitting ? 0.55f : 1.25f, 0.0f);
                std::vector<int> seen;
                for (size_t i = 0; i < dirt.size(); i += stride)
                {
                    const Point& point = dirt[i];
                    const Vector3 towards = point.at - nozzle;
                    const float distance = glm::length(towards);
                    if (distance < kNearest || distance > kSprayRange - 1.0f ||
                        glm::dot(point.normal, -towards / distance) < 0.2f ||
                        !SeesPoint(*object, nozzle, point.at,
                                   entry.samples[static_cast<size_t>(point.index)]))
                    {
                        continue;
                    }
                    seen.push_back(point.index);
                }
                const float score = static_cast<float>(seen.size()) -
                                    0.3f * glm::length(Flat(place - position)) - (sitting ? 0.5f : 0.0f);
                if (!seen.empty() && (!found || score > bestScore))
                {
                    found = true;
                    bestScore = score;
                    vantage = place;
                    vantageSitting = sitting;
                    vantageSamples = std::move(seen);
                }
            }
        }
    }
    return found;
}

bool Autoplayer::BodyFits(const Vector3& _place) const
{
    // A sphere of the capsule's girth (with the skin it keeps) let down from above: a thin ray
    // finds the ground in gaps the body cannot stand in, such as between a plane's nose and
    // its spinner.
    const engine::CharacterController* body = controller ? controller->characterController.get() : nullptr;
    const float radius = body ? body->worldRadius() + body->skinWidth() : 0.3f;
    engine::RaycastHit ground;
    return !engine::Physics::SphereCast(
               _place + Vector3(0.0f, 5.0f, 0.0f), radius, Vector3(0.0f, -1.0f, 0.0f), ground, 10.0f,
               engine::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore) ||
           ground.point.y <= _place.y + 0.3f;
}

void Autoplayer::MoveToVantage(int _object)
{
    FirstPersonController* body = FirstPersonController::instance.get();
    const engine::Transform& bodyTransform = body->transform();
    const Vector3 position = bodyTransform.position();
    const double at = GameTime();
    const auto push = [&](const Vector3& _heading)
    {
        Walk({glm::dot(_heading, Flat(bodyTransform.right())),
              glm::dot(_heading, Flat(bodyTransform.forward()))});
    };
    if (at < backOffUntil)
    {
        // Out of the corner first, as a person steps back: from inside a notch the next place
        // often lies the same way, and walking at it again only wedges the body in deeper.
        push(-walkHeading);
        return;
    }
    if (at < detourUntil)
    {
        push(detourHeading);
        return;
    }
    if (!vantage)
    {
        if (at < nextVantageSearch)
        {
            return;
        }
        if (!ChooseVantage(_object))
        {
            if (++vantageMisses >= kVantageMisses)
            {
                GiveUp(_object, "no place found from which its dirt is in sight");
                return;
            }
            nextVantageSearch = at + 0.5; // a search casts a few thousand rays
            failed.clear();               // everything failed once: try it all again
            return;
        }
        vantageMisses = 0;
        walkCheckPos = position;
        walkCheckAt = at;
        postureTried = false;
        arrivedAt = -1.0;
        vantageStalls = 0;
    }
    const Vector3 towards = Flat(*vantage - position);
    if (glm::length(towards) < 0.35f)
    {
        // Here: take the posture the place was chosen for, then spray what shows; else elsewhere.
        LiftStick();
        if (!postureTried && vantageSitting != controller->isSitting)
        {
            postureTried = true;
            QueueTap("SitStandBtn");
            nextAimSearch = at + 1.2; // the change of size takes a second
            return;
        }
        if (arrivedAt < 0.0)
        {
            arrivedAt = at;
        }
        if (at - arrivedAt < 1.5)
        {
            return; // the posture settles and the aim search looks around
        }
        for (int sample : vantageSamples)
        {
            failed[{_object, sample}] = at; // promised from here, but not in sight after all
        }
        vantage.reset();
        return;
    }
    if (at - walkCheckAt > 1.5)
    {
        if (glm::length(Flat(position - walkCheckPos)) < 0.25f)
        {
            if (++vantageStalls <= kDetoursPerPlace)
            {
                // A wall or a wing between here and there: step back, then walk along it, one
                // side and then the other for longer, as a person feels their way round.
                const float side = vantageStalls % 2 == 1 ? 1.0f : -1.0f;
                detourHeading = Vector3(walkHeading.z * side, 0.0f, -walkHeading.x * side);
                backOffUntil = at + kBackOffFor;
                detourUntil = backOffUntil + kDetourFor * vantageStalls;
                walkCheckPos = position;
                walkCheckAt = detourUntil;
                return;
            }
            for (int sample : vantageSamples)
            {
                failed[{_object, sample}] = at; // stuck against something on the way there
            }
            vantage.reset();
            backOffUntil = at + kBackOffFor;
            return;
        }
        walkCheckPos = position;
        walkCheckAt = at;
    }
    walkHeading = glm::normalize(towards);
    push(walkHeading);
}

void Autoplayer::Look(float _yawError, float _elevationError)
{
    LiftStick();
    FirstPersonController* body = FirstPersonController::instance.get();
    TouchPad* pad = UIController::instance->touchPad.get();
    if (!pad || !body)
    {
        return;
    }
    if (lookDown && !pad->isDragging())
    {
        LiftLook(); // the pad let go (an advert came): touch again next frame
        return;
    }
    if (!lookDown)
    {
        if (tap.isDown())
        {
            return;
        }
        const std::optional<Vector2> point = TouchPointOn(pad->gameObject());
        if (!point)
        {
            return;
        }
        lookOrigin = lookAt = *point;
        Feed(kLookFinger, TouchPhase::Began, lookAt);
        lookDown = true;
        return;
    }
    const float degreesPerPixelX = 0.0625f * pad->Xsensitivity * body->m_MouseLook.XSensitivity;
    const float degreesPerPixelY = 0.0625f * pad->Ysensitivity * body->m_MouseLook.YSensitivity;
    if (std::abs(degreesPerPixelX) < 1e-6f || std::abs(degreesPerPixelY) < 1e-6f)
    {
        return;
    }
    const float yaw = std::clamp(_yawError * kLookGain, -kMaxLookStep, kMaxLookStep);
    const float pitch = std::clamp(_elevationError * kLookGain, -kMaxLookStep, kMaxLookStep);
    const Vector2 step(yaw / degreesPerPixelX, pitch / degreesPerPixelY);
    if (glm::length(step) < 0.25f)
    {
        return;
    }
    const Vector2 next = lookAt + step;
    if (glm::length(next - lookOrigin) > kLookRoom)
    {
        LiftLook(); // out of room: lift and start again from the middle of the pad
        return;
    }
    lookAt = next;
    Feed(kLookFinger, TouchPhase::Moved, lookAt);
}

void Autoplayer::Walk(Vector2 _stick)
{
    LiftLook();
    BaseJoystick* stick = UIController::instance->joystick.get();
    if (!stick)
    {
        return;
    }
    if (!stickDown)
    {
        if (tap.isDown() || lookDown)
        {
            return;
        }
        engine::ui::RectTransform* background = stick->background.get();
        std::optional<Vector2> point;
        if (background && background->gameObject().activeInHierarchy())
        {
            point = background->screenRect().center();
        }
        else
        {
            point = TouchPointOn(stick->gameObject());
        }
        if (!point)
        {
            return;
        }
        stickOrigin = *point;
        Feed(kStickFinger, TouchPhase::Began, stickOrigin);
        stickDown = true;
        return;
    }
    engine::ui::RectTransform* background = stick->background.get();
    const float radius = background ? background->screenRect().width * 0.5f : 100.0f;
    const float length = glm::length(_stick);
    const Vector2 direction = length > 1e-4f ? _stick / length : Vector2(0.0f);
    Feed(kStickFinger, TouchPhase::Moved, stickOrigin + direction * radius * 0.8f);
}

ButtonCheck Autoplayer::BeginTap(const std::string& _name)
{
    const ButtonCheck check = tap.Begin(world, _name);
    if (check.pressable && recorder)
    {
        recorder->PressBegan(now, _name);
    }
    return check;
}

void Autoplayer::Feed(int _finger, engine::TouchPhase _phase, engine::Vector2 _position)
{
    Input::FeedTouch(_finger, _phase, _position);
    if (recorder)
    {
        recorder->Touch(now, _finger, _phase, _position);
    }
}

void Autoplayer::LiftLook()
{
    if (lookDown)
    {
        Feed(kLookFinger, TouchPhase::Ended, lookAt);
        lookDown = false;
    }
}

void Autoplayer::LiftStick()
{
    if (stickDown)
    {
        Feed(kStickFinger, TouchPhase::Ended, stickOrigin);
        stickDown = false;
    }
}

void Autoplayer::Reward()
{
    GameManager* manager = GameManager::instance.get();
    if (!claimed)
    {
        if (manager && CheckButton(world, "RewardClaimBtn").pressable)
        {
            coinsBeforeClaim = manager->GetCoins();
            BeginTap("RewardClaimBtn");
            claimed = true;
            phaseSince = now;
        }
    }
    else if (CheckButton(world, "HideDoubleRewardPanelBtn").pressable)
    {
        const int gained = manager ? manager->GetCoins() - coinsBeforeClaim : 0;
        out << "level " << levelName << " complete, +" << gained << " coins" << std::endl;
        BeginTap("HideDoubleRewardPanelBtn");
        ++levelsDone;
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
