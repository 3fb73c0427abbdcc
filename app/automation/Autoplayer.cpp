#include "Autoplayer.h"

#include "AimMath.h"
#include "ScriptRecorder.h"
#include "Sight.h"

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

constexpr int kVantageAngles = 16;       // places tried on each ring around an object
constexpr size_t kVantageSamples = 250;  // dirt points tested from each place
constexpr double kStalledFor = 40.0;     // game seconds on an object whose dirt does not shift
constexpr double kWaitForGunHint = 60.0; // game seconds into a level the update-gun hint may still come
constexpr double kBackOffFor = 0.6;      // game seconds walking back out of a stall
constexpr double kDetourFor = 1.5;       // game seconds sideways after the first stall, more after later ones
constexpr int kDetoursPerPlace = 3;      // stalls on the way to one place before it is written off
constexpr int kVantageMisses = 3;        // searches in a row, every point fresh, that find no place: given up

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
    : options(std::move(_options)), world(_world), content(_content), out(_out), err(_err),
      fingers(_world, options.recordTo)
{
}

Autoplayer::~Autoplayer() = default;

double Autoplayer::GameTime() const
{
    return world.time().time;
}

void Autoplayer::Fail(const std::string& _why)
{
    fingers.LiftLook();
    fingers.LiftStick();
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
    fingers.BeginFrame(now);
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
    if (HandleInterruptions() || fingers.RunTaps() || HandleGunHint())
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
            if (fingers.Tap(kTitleStartButton).pressable)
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
            fingers.LiftLook();
            fingers.LiftStick();
            fingers.Tap(name);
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
            fingers.QueueTap("ConfirmBuyBtn");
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
    fingers.LiftLook();
    fingers.LiftStick();
    fingers.Tap(choice);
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
    vantageMisses = 0;
    targetCleaned = -1;
    targetProgressAt = GameTime();
    sampledDirt.Clear();
    failed.Clear();
    aimer.Drop();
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
        fingers.QueueTap("ChangeGunBtn");
        fingers.QueueTap("GunEntry" + std::to_string(best));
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
         << ") target " << targetObject << " sample " << aimer.sample() << (vantage ? " walking" : "")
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
        aimer.Drop();
        vantage.reset();
        postureTried = false;
        vantageMisses = 0;
    }
    if (aimer.On(object))
    {
        aimer.AimAndSpray(GameTime());
        return;
    }
    if (aimer.SearchDue(GameTime()) && aimer.Choose(object, GameTime()))
    {
        vantage.reset();
        fingers.LiftStick();
        aimer.AimAndSpray(GameTime());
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
        if (giveUps.Exhausted(static_cast<int>(i)))
        {
            exhausted = true;
            continue;
        }
        const engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
        const Vector3 centre = renderer ? renderer->worldBounds().center() : object->transform().position();
        const float distance =
            glm::length(Flat(centre - body)) + (giveUps.SetAside(static_cast<int>(i), at) ? 1000.0f : 0.0f);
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

void Autoplayer::GiveUp(int _object, const std::string& _why)
{
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const int cleaned = object ? object->cleanedPixels : -1;
    giveUps.Record(_object, cleaned, _why, GameTime()); // the others first, then again
    failed.ForgetObject(_object);
    aimer.Drop();
    vantage.reset();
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

bool Autoplayer::ChooseVantage(int _object)
{
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
    ObjectSamples& entry = sampledDirt.Of(_object);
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
        if (object->IsDirtAt(sample.texelX, sample.texelY) &&
            !failed.Avoided(_object, static_cast<int>(i), at))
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
        fingers.Walk({glm::dot(_heading, Flat(bodyTransform.right())),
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
            failed.Clear();               // everything failed once: try it all again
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
        fingers.LiftStick();
        if (!postureTried && vantageSitting != controller->isSitting)
        {
            postureTried = true;
            fingers.QueueTap("SitStandBtn");
            aimer.HoldSearchUntil(at + 1.2); // the change of size takes a second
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
            failed.Mark(_object, sample, at); // promised from here, but not in sight after all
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
                failed.Mark(_object, sample, at); // stuck against something on the way there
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

void Autoplayer::Reward()
{
    GameManager* manager = GameManager::instance.get();
    if (!claimed)
    {
        if (manager && CheckButton(world, "RewardClaimBtn").pressable)
        {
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
