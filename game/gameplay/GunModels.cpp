#include "game/gameplay/GunModels.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/gameplay/GunBuilder.h"

#include <algorithm>
#include <memory>

namespace jetwash
{

namespace
{
using engine::Color;
using engine::Vector3;

// Held low on the right; the back of the body this far ahead of the eyes.
constexpr Vector3 kHandAt{0.17f, -0.25f, 0.34f};
// The jet leaves a little up and to the left so that it arcs into the middle of the view.
constexpr Vector3 kAim{-5.0f, -1.4f, 0.0f};
// A gun without a lance is held out at arm's length, its nozzle this far ahead of the eyes, so
// that more than the nozzle shows at the bottom of the view.
constexpr float kArmsLength = 0.62f;

std::shared_ptr<engine::Material> Paint(const Color& _color, float _gloss)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Standard());
    material->SetColor(_color);
    material->SetFloat("_Glossiness", _gloss);
    return material;
}
} // namespace

namespace
{
// Where the gun's origin sits in the holder: in the hand, a gun without a lance held out further
// so more than its nozzle shows.
Vector3 GunInHolder(const GunShape& _shape, const Vector3& _nozzle)
{
    const float back = _shape.bodySize.z * 0.5f; // from the body's back to the gun's origin
    const float reach = back + _nozzle.z;        // from the body's back to the nozzle
    const float holdOut = _shape.lanceLength > 0.0f ? 0.0f : std::max(0.0f, kArmsLength - kHandAt.z - reach);
    return kHandAt + Vector3(0.0f, 0.0f, back + holdOut);
}

NozzlePose NozzleOf(const GunShape& _shape)
{
    const Vector3 nozzle = NozzleInGunFrame(_shape);
    const engine::Quaternion aim = engine::Euler(kAim);
    return {GunInHolder(_shape, nozzle) + aim * nozzle, aim * Vector3(0.0f, 0.0f, 1.0f)};
}
} // namespace

NozzlePose ShortestGunNozzle()
{
    NozzlePose shortest;
    float nearest = 1e30f;
    for (const GunShape* shape = GunShapesBegin(); shape != GunShapesEnd(); ++shape)
    {
        const NozzlePose pose = NozzleOf(*shape);
        if (glm::length(pose.position) < nearest)
        {
            nearest = glm::length(pose.position);
            shortest = pose;
        }
    }
    return shortest;
}

GunModel BuildGunModel(engine::GameObject& _holder, const std::string& _uiGunPrefab, const std::string& _name)
{
    const GunShape shape = GunShapeFor(_uiGunPrefab);
    GunLook look;
    look.body = Paint(Color{0.5f, 0.5f, 0.5f, 1.0f}, 0.3f); // plain grey until a skin is put on
    look.metal = Paint(Color{0.64f, 0.66f, 0.70f, 1.0f}, 0.85f);
    look.rubber = Paint(Color{0.11f, 0.11f, 0.12f, 1.0f}, 0.3f);
    look.accent = Paint(Color{0.85f, 0.22f, 0.10f, 1.0f}, 0.5f);
    look.castShadows = false; // in front of the sun's view of the player

    GunModel model;
    engine::GameObject& gun = _holder.CreateChild(_name);
    gun.transform().SetLocalEulerAngles(kAim);
    model.gun = &gun;
    const GunParts parts = BuildGunParts(gun, shape, look, GunPose::InHand);
    model.body = parts.body;
    gun.transform().SetLocalPosition(GunInHolder(shape, parts.nozzle));

    engine::GameObject& nozzle = gun.CreateChild("WaterParticle");
    nozzle.transform().SetLocalPosition(parts.nozzle);
    model.nozzle = &nozzle;
    gun.SetActive(false);
    return model;
}

} // namespace jetwash
