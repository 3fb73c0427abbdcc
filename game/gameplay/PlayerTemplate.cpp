/*
 * Assembles the player's object tree inside a prefab callback: the body on the root, the camera
 * holder under it, then one gun per catalogue entry under the holder, so the guns pitch with the
 * view. Each gun's water sits on its nozzle and is handed to PlayerGuns with the model. The layer
 * pass and the hiding come last, once the whole tree exists.
 */
#include "game/gameplay/PlayerTemplate.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/gameplay/GunModels.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/gameplay/WaterJet.h"
#include "game/input/FirstPersonController.h"

namespace jetwash
{

namespace
{
constexpr float kStandingRadius = kPlayerStandingRadius;
constexpr float kBodyHeight = kPlayerBodyHeight;
constexpr float kEyeHeight = kPlayerEyeHeight;

// The water and the cleaning rays pass through the player's own capsule.
void OnIgnoreRaycastLayer(engine::GameObject& _object)
{
    _object.SetLayer(engine::Layers::IgnoreRaycast);
    // Recurses through the whole subtree, but reaches just the children that exist at the time of
    // the call.
    for (int i = 0; i < _object.childCount(); ++i)
    {
        OnIgnoreRaycastLayer(*_object.child(i));
    }
}

void BuildPlayer(engine::GameObject& _root, const std::vector<GunData>& _guns)
{
    // Half the height, 1.8 * 0.5 = 0.9, puts the capsule's bottom at the root's origin, so the
    // root stands at the feet and the eye height counts from there.
    const engine::Vector3 centre{0.0f, kBodyHeight * 0.5f, 0.0f};
    auto& body = _root.AddComponent<engine::CharacterController>();
    body.SetRadius(kStandingRadius);
    body.SetHeight(kBodyHeight);
    body.SetCenter(centre);
    // The level controller switches it on once the player is placed.
    auto& capsule = _root.AddComponent<engine::CapsuleCollider>(centre, kStandingRadius, kBodyHeight);
    capsule.SetEnabled(false);
    _root.AddComponent<FirstPersonController>();
    auto& guns = _root.AddComponent<PlayerGuns>();
    guns.skinMaterials = MakeGunSkinMaterial;

    // The first child: the head, which pitches, with the eyes and ears.
    engine::GameObject& holder = _root.CreateChild("CameraHolder");
    holder.transform().SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    holder.SetTag("MainCamera");
    auto& camera = holder.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    // Geometry nearer than 3 cm to the eye is cut away, which limits how close held gun parts can
    // come.
    camera.nearClipPlane = 0.03f;
    holder.AddComponent<engine::AudioListener>();

    // Entries are pushed in catalogue order: gunRef[i] must stay gun i, because PlayerGuns looks
    // guns up by that index.
    for (size_t i = 0; i < _guns.size(); ++i)
    {
        const GunModel model = BuildGunModel(holder, static_cast<int>(i), "Gun" + std::to_string(i));
        AddWaterJet(*model.nozzle);
        guns.gunRef.push_back({model.gun, model.body, model.nozzle});
    }
    OnIgnoreRaycastLayer(_root);
    _root.SetActive(false);
}
} // namespace

engine::Prefab MakePlayerPrefab(const std::vector<GunData>& _guns)
{
    // The catalogue is captured by value, so the prefab can outlive the caller's list.
    return engine::Prefab("Player", [_guns](engine::GameObject& _root) { BuildPlayer(_root, _guns); });
}

} // namespace jetwash
