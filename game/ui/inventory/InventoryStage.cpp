/*
 * Builds a hidden set with a podium, a turning parent for the gun models and a camera of its own,
 * and keeps that camera's framing steady across screen shapes. BuildInventoryStage makes the three
 * objects under one root and hands back references, so its result must not outlive them. Podium,
 * parent and camera mask share one layer number, and models hung under the parent later need
 * SetStageLayer before this camera draws them.
 */
#include "game/ui/inventory/InventoryStage.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace jetwash
{

namespace
{
std::shared_ptr<engine::Material> StageMaterial(const engine::Color& _color, float _gloss)
{
    auto material = std::make_shared<engine::Material>();
    material->SetColor(_color);
    material->SetFloat("_Glossiness", _gloss);
    return material;
}
} // namespace

void GunTurntable::Update()
{
    transform().Rotate(engine::Vector3(0.0f, degreesPerSecond * engine::Time::unscaledDeltaTime(), 0.0f));
}

// The width in view follows the tangent of the half angle times the aspect, so the tangent is
// scaled, not the angle. For 40 degrees on a 4:3 screen, tan 20 = 0.364 grows by 4/3 to 0.485,
// which gives about 51.8 degrees.
float StageLens::FieldOfViewFor(float _fieldOfViewAt16By9, float _aspect)
{
    constexpr float kWide = 16.0f / 9.0f;
    // The negated test catches NaN as well as zero and negative aspects, none of which may reach
    // the division below.
    if (!(_aspect > 0.0f) || _aspect >= kWide)
    {
        return _fieldOfViewAt16By9;
    }
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
    const float halfTan = std::tan(_fieldOfViewAt16By9 * 0.5f * kRadiansPerDegree) * kWide / _aspect;
    return 2.0f * std::atan(halfTan) / kRadiansPerDegree;
}

void StageLens::Apply()
{
    if (engine::Camera* lens = GetComponent<engine::Camera>())
    {
        const float aspect = static_cast<float>(engine::Screen::width()) /
                             static_cast<float>(std::max(1, engine::Screen::height()));
        lens->fieldOfView = FieldOfViewFor(fieldOfViewAt16By9, aspect);
    }
}

void SetStageLayer(engine::GameObject& _object)
{
    _object.SetLayer(kInventoryStageLayer);
    for (int i = 0; i < _object.childCount(); ++i)
    {
        SetStageLayer(*_object.child(i));
    }
}

InventoryStage BuildInventoryStage(engine::GameObject& _root)
{
    engine::GameObject& podium = _root.CreateChild("GunInventoryPodium");
    podium.transform().SetLocalPosition(kInventoryStagePosition);
    engine::GameObject& plinth = podium.CreateChild("Plinth");
    plinth.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::Primitives::Cylinder(0.46f, 0.12f, 48), "Plinth"),
        StageMaterial({0.16f, 0.24f, 0.40f, 1.0f}, 0.6f));
    engine::GameObject& top = podium.CreateChild("PlinthTop");
    top.transform().SetLocalPosition({0.0f, 0.07f, 0.0f});
    top.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::Primitives::Cylinder(0.41f, 0.03f, 48), "PlinthTop"),
        StageMaterial({0.36f, 0.78f, 1.0f, 1.0f}, 0.9f));
    SetStageLayer(podium);
    podium.SetActive(false);

    engine::GameObject& spawn = _root.CreateChild("GunsSpawnParent");
    spawn.transform().SetLocalPosition(kInventoryStagePosition + engine::Vector3(0.0f, 0.34f, 0.0f));
    spawn.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    spawn.AddComponent<GunTurntable>();
    spawn.SetLayer(kInventoryStageLayer);
    spawn.SetActive(false);

    engine::GameObject& camera = _root.CreateChild("InventoryCamera");
    camera.transform().SetLocalPosition(kInventoryStagePosition + engine::Vector3(0.0f, 0.62f, -2.3f));
    // The tilt aims at the guns: over 2.3 units, 7 degrees drop the view by about 0.28, and 0.62 -
    // 0.28 = 0.34, the height of the spawn parent.
    camera.transform().SetLocalEulerAngles({7.0f, 0.0f, 0.0f});
    engine::Camera& lens = camera.AddComponent<engine::Camera>();
    lens.fieldOfView = 40.0f;
    // The 16:9 angle is kept apart from the lens because Apply overwrites lens.fieldOfView;
    // working from the lens itself would widen the view again on each call.
    camera.AddComponent<StageLens>().fieldOfViewAt16By9 = lens.fieldOfView;
    lens.nearClipPlane = 0.05f;
    lens.farClipPlane = 30.0f;
    lens.depth = 10.0f; // over the scene's own camera
    lens.clearFlags = engine::CameraClearFlags::SolidColor;
    lens.backgroundColor = {0.04f, 0.08f, 0.17f, 1.0f};
    lens.cullingMask = 1 << kInventoryStageLayer;
    camera.SetActive(false);
    return {camera, podium, spawn};
}

} // namespace jetwash
