#pragma once

// The level-wide coordinator of cleaning: the level's dirty objects in registration order (the
// order of the saved cleaned flags), the count of clean ones (the last one completes the
// level), the overall progress on the HUD, the level's coin and ticket rewards, and the water
// of the gun in hand: on and off, the nozzle's roll and the three spray shapes with the brush
// each gives to every object. One per level scene, reached through `instance` (claimed in Awake,
// given up in OnDestroy, never kept across loads). Calls into the level controller and the HUD
// are skipped while those are absent. Main thread only; every call is linear in the objects at
// most.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine
{
class GameObject;
class Texture;
} // namespace engine

namespace jetwash
{

class DirtyObject;

// The spray shape last chosen; None until a shape button is pressed (the objects' own brushes).
enum class SprayShape
{
    None,
    Horizontal,
    Vertical,
    Straight
};

class CleaningManager : public engine::Behaviour
{
public:
    static engine::Handle<CleaningManager> instance;

    engine::Handle<engine::GameObject> raycastPoint;        // the current gun's particle object
    engine::Handle<engine::GameObject> waterParticleSystem; // the same object
    std::shared_ptr<engine::Texture> blackTexture;          // every texel clean (green 0)
    int ovalWidth = 100;
    int ovalHeight = 120;
    int rayDistance = 50;
    // Mask texels per unit of the shapes' semi-axes (the level file's); 1 gives them as texels.
    float brushUnit = 1.0f;
    SprayShape selectedSprayShape = SprayShape::None;
    bool isNozleHorizontal = true;
    std::vector<engine::Handle<DirtyObject>> dirtyObjects; // position = objectID
    int totalObjects = 0;
    int objectCleaned = 0;
    int totalCoinsReward = 0;
    int totalTicketReward = 0;

    void Awake() override;
    void OnDestroy() override;

    void RegisterCleanMesh(DirtyObject& _dirtyObj);
    void SetCleaningObjects(const std::vector<bool>& _cleanedObjectsFlags);
    // An object washed past its share: the level state hears of it, and the player gets a short
    // notice with the count of clean objects ("Garden Bench washed: 3 of 5 clean"). Restored and
    // developer-cleaned objects complete without it.
    void SetObjectCleaned(int _objID);
    void ObjectCleaned();
    void UpdateOvalWidthAndHeight(int _ovalWidth, int _ovalHeight);
    void UpdateOverallProgress();
    void HighlightDustPart();
    void RemoveAllDustPart();
    void EnableWaterParticleSystem(bool _res);
    void PlayerGunChange(bool _playWaterParticle);
    void NozleChange();
    void HorizontalWaterSpraySelect();
    void VerticalWaterSpraySelect();
    void StraightWaterSpraySelect();
    int GetTotalCoinsReward() const { return totalCoinsReward; }
    int GetTotalTicketsReward() const { return totalTicketReward; }
    void SetTenPecentCoinsReward();
    void SetTenPecentTicketsReward();

    // The whole number the HUD shows for the overall progress (what UpdateOverallProgress
    // last passed on).
    int overallProgress() const { return lastOverallProgress; }

private:
    void AnnounceObjectCleaned(int _objID) const;
    void ApplyNozzleRoll(engine::GameObject& _particleObject) const;
    void ParticleSystemSetting(float _angle, bool _sizeOverLifeTimeEnable);
    // Water off, the shape's roll (nullptr keeps it), cone and size switch, the brush (semi-axes
    // in brush units) to every object, water on.
    void SelectSprayShape(SprayShape _shape, const engine::Vector3* _localEulerAngles, float _angle,
                          bool _sizeOverLifeTimeEnable, int _ovalWidth, int _ovalHeight);
    int InTexels(int _units) const;
    int lastOverallProgress = 0;
};

} // namespace jetwash
