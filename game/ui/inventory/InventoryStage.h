#pragma once

// The stage the inventory shows its guns on: a podium far below any level's play area, the
// parent the gun models hang under, turning slowly, and the inventory camera that looks at
// them over a plain deep-blue background, drawing only the stage's own layer (so a level's
// scenery never shows behind the gun). All hidden until the inventory or the hint shows them.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine
{
class GameObject;
}

namespace jetwash
{

// The layer of the stage's objects; the inventory camera draws only this one.
inline constexpr int kInventoryStageLayer = 8;
// Where the stage stands in every scene.
inline const engine::Vector3 kInventoryStagePosition{0.0f, -200.0f, 0.0f};

// Turns its object about the up axis in real time, so the gun keeps turning in a paused level.
class GunTurntable : public engine::Behaviour
{
public:
    float degreesPerSecond = 35.0f;
    void Update() override;
};

// Keeps the stage camera's view as wide as it is on a 16:9 screen on narrower ones (4:3
// tablets), by opening the vertical field of view, so the podium stays between the inventory's
// side panels, which keep their 16:9 widths there too.
class StageLens : public engine::Behaviour
{
public:
    float fieldOfViewAt16By9 = 40.0f; // vertical, degrees
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    // The vertical field of view for a screen of that aspect (width / height).
    static float FieldOfViewFor(float _fieldOfViewAt16By9, float _aspect);

private:
    void Apply();
};

struct InventoryStage
{
    engine::GameObject& camera;
    engine::GameObject& podium;
    engine::GameObject& gunsSpawnParent; // with a GunTurntable
};

// Builds the stage under _root (hidden) with the camera drawing above the scene's cameras.
InventoryStage BuildInventoryStage(engine::GameObject& _root);

// Puts an instance tree on the stage's layer (the models are built after the stage).
void SetStageLayer(engine::GameObject& _object);

} // namespace jetwash
