/*
 * Keeps the level's list of dirty objects and passes commands and totals between them, the level
 * controller, the HUD and the water of the gun in hand. Objects register first, and their position
 * in the list is the ID used by the saved flags and the notices. Progress and completion flow from
 * the objects through here to the HUD and controller; spray choices flow the other way, to the
 * particle object and every registered brush. PlayerGunChange must have adopted a gun before
 * nozzle and shape calls can affect any water.
 */
#include "game/gameplay/CleaningManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Notices.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Singleton.h"
#include "game/core/GameManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LevelHud.h"
#include "game/gameplay/PlayerGuns.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

engine::Handle<CleaningManager> CleaningManager::instance;

void CleaningManager::Awake()
{
    // The previous level's manager is on its way out with its scene: it does not count.
    if (instance && instance->IsDestroying())
    {
        // Emptied first, so that the claim below finds no holder and this manager can take the
        // place.
        instance.Reset();
    }
    engine::ClaimSingleton(instance, *this, false);
}

void CleaningManager::OnDestroy()
{
    // Only the current holder clears the handle; by the time an old manager is destroyed, the next
    // level's may already have claimed it.
    if (instance.get() == this)
    {
        instance.Reset();
    }
}

void CleaningManager::RegisterCleanMesh(DirtyObject& _dirtyObj)
{
    // Appending fixes the object's ID, so registration order must be the same on each load for
    // saved flags to match. The reward grows by the object's price at this moment; later price
    // changes are not picked up.
    dirtyObjects.emplace_back(&_dirtyObj);
    ++totalObjects;
    totalCoinsReward += _dirtyObj.dustRemovePrice;
}

void CleaningManager::SetCleaningObjects(const std::vector<bool>& _cleanedObjectsFlags)
{
    for (size_t i = 0; i < dirtyObjects.size(); ++i)
    {
        // Too few flags stop the restore here, with the objects before this one already handled.
        // Surplus flags are ignored.
        if (i >= _cleanedObjectsFlags.size())
        {
            engine::Debug::LogError("Data Not Loaded Right");
            return;
        }
        DirtyObject* object = dirtyObjects[i].get();
        if (_cleanedObjectsFlags[i] && object)
        {
            object->SetDirtMaskToBlack();
        }
    }
}

// The notice comes first and only reads state. An ID outside the list gives no notice but is still
// passed to the controller.
void CleaningManager::SetObjectCleaned(int _objID)
{
    AnnounceObjectCleaned(_objID);
    if (GameController* controller = GameController::instance.get())
    {
        controller->ObjectCleaned(_objID);
    }
}

void CleaningManager::AnnounceObjectCleaned(int _objID) const
{
    const DirtyObject* washed = _objID >= 0 && static_cast<size_t>(_objID) < dirtyObjects.size()
                                    ? dirtyObjects[static_cast<size_t>(_objID)].get()
                                    : nullptr;
    if (!washed)
    {
        return;
    }
    // The washed object counts already: it is marked complete before it reports here.
    const auto clean = std::count_if(dirtyObjects.begin(), dirtyObjects.end(),
                                     [](const engine::Handle<DirtyObject>& _object)
                                     { return _object && _object->isCompleted; });
    engine::Notices::Inform(washed->objectName + " washed: " + std::to_string(clean) + " of " +
                            std::to_string(totalObjects) + " clean");
}

// Counts one object per call without knowing which, so each object must report once. All objects
// have to be registered before the first report: with one of five registered, a single report
// would already complete the level.
void CleaningManager::ObjectCleaned()
{
    ++objectCleaned;
    if (objectCleaned >= totalObjects)
    {
        if (GameController* controller = GameController::instance.get())
        {
            controller->OnLevelComplete();
        }
    }
}

// Takes texels, not brush units. Only objects registered by now get the new size.
void CleaningManager::UpdateOvalWidthAndHeight(int _ovalWidth, int _ovalHeight)
{
    ovalWidth = _ovalWidth;
    ovalHeight = _ovalHeight;
    for (const auto& handle : dirtyObjects)
    {
        if (DirtyObject* object = handle.get())
        {
            object->UpdateOvalWidthAndHeight(ovalWidth, ovalHeight);
        }
    }
}

void CleaningManager::UpdateOverallProgress()
{
    float value = 0.0f;
    if (totalObjects > 0)
    {
        float sum = 0.0f;
        // Both counts are public and could differ, so the smaller one bounds the index.
        const size_t count = std::min(dirtyObjects.size(), static_cast<size_t>(totalObjects));
        for (size_t i = 0; i < count; ++i)
        {
            if (const DirtyObject* object = dirtyObjects[i].get())
            {
                sum += object->cleanedPercentage;
            }
        }
        // Not a number (an object with nothing to count) shows as nothing done.
        const float average = sum / static_cast<float>(totalObjects);
        // The test for not-a-number comes before the clamp because clamping would let it through
        // to the integer rounding. The divisor is totalObjects, so a destroyed object counts as 0:
        // shares of 1.0, 0.5 and a lost one average 0.5 and show as 50.
        value = std::isnan(average) ? 0.0f : std::clamp(average, 0.0f, 1.0f) * 100.0f;
    }
    // Stored even when there is no HUD, so overallProgress() stays current.
    lastOverallProgress = engine::Mathf::RoundToInt(value);
    if (LevelHud* ui = LevelHud::instance.get())
    {
        ui->UpdateOverallCleaningTextUpdate(static_cast<float>(lastOverallProgress));
    }
}

void CleaningManager::HighlightDustPart()
{
    for (const auto& handle : dirtyObjects)
    {
        if (DirtyObject* object = handle.get())
        {
            object->HighlightTheDustPart();
        }
    }
}

void CleaningManager::RemoveAllDustPart()
{
    for (size_t i = 0; i < dirtyObjects.size(); ++i)
    {
        DirtyObject* object = dirtyObjects[i].get();
        // Finished objects are left out, so they are not blackened a second time.
        if (object && !object->isCompleted)
        {
            object->SetDirtMaskToBlack();
        }
    }
}

void CleaningManager::EnableWaterParticleSystem(bool _res)
{
    if (engine::GameObject* water = waterParticleSystem.get())
    {
        water->SetActive(_res);
    }
}

void CleaningManager::PlayerGunChange(bool _playWaterParticle)
{
    const GameController* controller = GameController::instance.get();
    const PlayerGuns* guns = controller ? controller->playerGuns.get() : nullptr;
    engine::GameObject* particle = guns ? guns->GetCurrentGunParticle() : nullptr;
    if (!particle)
    {
        return; // no gun in hand to adopt
    }
    // Both handles move together. With no gun in hand the earlier ones are kept.
    waterParticleSystem = engine::Handle<engine::GameObject>(particle);
    raycastPoint = engine::Handle<engine::GameObject>(particle);
    if (_playWaterParticle)
    {
        // Rolled before it is switched on, so the first particles already leave at the right
        // angle.
        ApplyNozzleRoll(*particle);
        particle->SetActive(true);
    }
}

void CleaningManager::ApplyNozzleRoll(engine::GameObject& _particleObject) const
{
    engine::Vector3 angles = _particleObject.transform().localEulerAngles();
    // Only the roll is replaced; the other two angles keep the values the gun gave them.
    angles.z = isNozleHorizontal ? 0.0f : 90.0f;
    _particleObject.transform().SetLocalEulerAngles(angles);
}

// Flips the roll in each case, but treats the water by its state: with none, only the flag changes
// and waits for the next gun; switched off, it is turned and stays off; running, it is stopped,
// turned and restarted.
void CleaningManager::NozleChange()
{
    engine::GameObject* water = waterParticleSystem.get();
    if (!water)
    {
        isNozleHorizontal = !isNozleHorizontal;
        return;
    }
    if (!water->activeInHierarchy())
    {
        isNozleHorizontal = !isNozleHorizontal;
        ApplyNozzleRoll(*water);
        return;
    }
    water->SetActive(false);
    isNozleHorizontal = !isNozleHorizontal;
    ApplyNozzleRoll(*water);
    water->SetActive(true);
    if (auto* system = water->GetComponent<engine::ParticleSystem>())
    {
        system->Play();
    }
}

void CleaningManager::ParticleSystemSetting(float _angle, bool _sizeOverLifeTimeEnable)
{
    engine::GameObject* water = waterParticleSystem.get();
    auto* system = water ? water->GetComponent<engine::ParticleSystem>() : nullptr;
    if (system)
    {
        system->shape.angle = _angle;
        system->sizeOverLifetime.enabled = _sizeOverLifeTimeEnable;
    }
}

int CleaningManager::InTexels(int _units) const
{
    // At least a texel, so a shape never stops cleaning; unit bounds keep the product small.
    const float unit = std::isfinite(brushUnit) ? std::clamp(brushUnit, 0.0f, 1024.0f) : 1.0f;
    // Rounds to the nearest texel: 2 units at 3.4 texels each make 7, and 1 unit at 0.2 rounds to
    // 0 and is raised to 1. A unit that is not finite counts as 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(_units) * unit)));
}

void CleaningManager::SelectSprayShape(SprayShape _shape, const engine::Vector3* _localEulerAngles,
                                       float _angle, bool _sizeOverLifeTimeEnable, int _ovalWidth,
                                       int _ovalHeight)
{
    selectedSprayShape = _shape;
    engine::GameObject* water = waterParticleSystem.get();
    if (water)
    {
        // The water is off while roll, cone and brush change, so no particles mix two shapes. It
        // ends switched on even if it was off before.
        water->SetActive(false);
        if (_localEulerAngles)
        {
            water->transform().SetLocalEulerAngles(*_localEulerAngles);
        }
    }
    ParticleSystemSetting(_angle, _sizeOverLifeTimeEnable);
    UpdateOvalWidthAndHeight(InTexels(_ovalWidth), InTexels(_ovalHeight));
    if (water)
    {
        water->SetActive(true);
    }
}

void CleaningManager::HorizontalWaterSpraySelect()
{
    const engine::Vector3 flat(0.0f, 0.0f, 0.0f);
    // Semi-axes of 2 by 1 units: with brushUnit 10 the brush is 20 by 10 texels.
    SelectSprayShape(SprayShape::Horizontal, &flat, kFanConeAngle, true, 2, 1);
}

void CleaningManager::VerticalWaterSpraySelect()
{
    const engine::Vector3 upright(0.0f, 0.0f, 90.0f);
    // The fan again, rolled by 90 degrees with the semi-axes swapped, so that the brush matches
    // the upright spray.
    SelectSprayShape(SprayShape::Vertical, &upright, kFanConeAngle, true, 1, 2);
}

void CleaningManager::StraightWaterSpraySelect()
{
    // Equal semi-axes make the brush round, so the roll does not matter and is kept.
    SelectSprayShape(SprayShape::Straight, nullptr, kStraightConeAngle, false, 1, 1);
}

WasherSpray CleaningManager::CurrentSpray() const
{
    WasherSpray spray;
    const engine::GameObject* water = waterParticleSystem.get();
    if (const auto* system = water ? water->GetComponent<engine::ParticleSystem>() : nullptr)
    {
        // Maps the cone linearly: the fan's angle gives 0 and the straight jet's gives 1. Without
        // a particle system the default stays.
        spray.narrow = (kFanConeAngle - system->shape.angle) / (kFanConeAngle - kStraightConeAngle);
    }
    const GameController* controller = GameController::instance.get();
    const PlayerGuns* guns = controller ? controller->playerGuns.get() : nullptr;
    const GameManager* game = GameManager::instance.get();
    if (guns && game)
    {
        // A negative index turns into a huge unsigned value, so the single bounds test below
        // rejects it too.
        const auto index = static_cast<size_t>(guns->GetSelectedGunIndex());
        if (index < game->guns.size())
        {
            spray.pressure = static_cast<float>(game->guns[index].pressure) / 5.0f; // ratings run 0..5
        }
    }
    return spray;
}

void CleaningManager::SetTenPecentCoinsReward()
{
    // Overwrites the total, so each call takes a tenth of what is left: 200 becomes 20, then 2.
    totalCoinsReward = engine::Mathf::RoundToInt(static_cast<float>(totalCoinsReward) / 10.0f);
}

void CleaningManager::SetTenPecentTicketsReward()
{
    // At least one ticket remains: 4 gives 0.4, which rounds to 0 and is raised to 1.
    totalTicketReward = std::max(1, engine::Mathf::RoundToInt(static_cast<float>(totalTicketReward) / 10.0f));
}

} // namespace jetwash
