#include "game/gameplay/GunModels.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <cmath>
#include <memory>

namespace jetwash
{

namespace
{
using engine::Color;
using engine::MeshData;
using engine::Vector3;
namespace Primitives = engine::Primitives;

enum class Body
{
    Capsule,
    Cylinder,
    Box
};

enum class Tip
{
    Round, // a short cylinder
    Flat,  // a wide flat box: a fan nozzle
    Ball,  // a sphere
    Turbo  // a fat, long cylinder
};

struct GunShape
{
    Body body;
    Vector3 bodySize; // capsule and cylinder: radius, -, length; box: width, height, length
    float lanceLength;
    float lanceRadius;
    Tip tip;
    float tipRadius;
    bool tank = false; // a canister on top
    bool twinLance = false;
    bool fin = false;   // a blade along the top
    bool bands = false; // rings round the body
};

constexpr GunShape kShapes[] = {
    {Body::Capsule, {0.036f, 0.0f, 0.22f}, 0.28f, 0.010f, Tip::Round, 0.017f, true},
    {Body::Box, {0.085f, 0.10f, 0.22f}, 0.32f, 0.012f, Tip::Ball, 0.024f},
    {Body::Cylinder, {0.044f, 0.0f, 0.32f}, 0.46f, 0.012f, Tip::Flat, 0.022f, false, false, false, true},
    {Body::Capsule, {0.050f, 0.0f, 0.30f}, 0.42f, 0.011f, Tip::Turbo, 0.028f},
    {Body::Box, {0.065f, 0.085f, 0.34f}, 0.52f, 0.011f, Tip::Ball, 0.020f, false, false, true},
    {Body::Cylinder, {0.048f, 0.0f, 0.28f}, 0.48f, 0.013f, Tip::Flat, 0.026f, true},
    {Body::Capsule, {0.055f, 0.0f, 0.30f}, 0.50f, 0.010f, Tip::Round, 0.018f, false, true},
    {Body::Cylinder, {0.066f, 0.0f, 0.38f}, 0.38f, 0.020f, Tip::Turbo, 0.036f, false, false, false, true},
    {Body::Capsule, {0.060f, 0.0f, 0.24f}, 0.58f, 0.012f, Tip::Ball, 0.026f, false, false, true, true},
};

// Held low on the right; the back of the body this far ahead of the eyes.
constexpr Vector3 kHandAt{0.17f, -0.25f, 0.34f};
// The jet leaves a little up and to the left so that it arcs into the middle of the view.
constexpr Vector3 kAim{-5.0f, -1.4f, 0.0f};

std::shared_ptr<engine::Material> Paint(const Color& _color, float _gloss)
{
    auto material = std::make_shared<engine::Material>(engine::Shader::Standard());
    material->SetColor(_color);
    material->SetFloat("_Glossiness", _gloss);
    return material;
}

engine::GameObject& Part(engine::GameObject& _parent, const std::string& _name, MeshData _mesh,
                         const std::shared_ptr<engine::Material>& _material, const Vector3& _position,
                         const Vector3& _euler = Vector3(0.0f))
{
    engine::GameObject& part = _parent.CreateChild(_name);
    part.transform().SetLocalPosition(_position);
    part.transform().SetLocalEulerAngles(_euler);
    auto& renderer = part.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(std::move(_mesh), _name), _material);
    renderer.castShadows = false; // in front of the sun's view of the player
    return part;
}

// Primitives stand along Y; the gun's parts lie along Z.
constexpr Vector3 kAlongZ{90.0f, 0.0f, 0.0f};

const GunShape& ShapeOf(int _index)
{
    return kShapes[static_cast<size_t>(std::abs(_index) % static_cast<int>(std::size(kShapes)))];
}

float TipLength(const GunShape& _shape)
{
    switch (_shape.tip)
    {
    case Tip::Flat:
        return 0.04f;
    case Tip::Ball:
        return _shape.tipRadius * 1.6f;
    case Tip::Turbo:
        return 0.10f;
    case Tip::Round:
        break;
    }
    return 0.05f;
}

// Just past the tip, in the gun's own space.
Vector3 NozzleInGun(const GunShape& _shape)
{
    return {0.0f, 0.0f, _shape.bodySize.z * 0.5f + _shape.lanceLength + TipLength(_shape) + 0.005f};
}

Vector3 GunInHolder(const GunShape& _shape)
{
    return kHandAt + Vector3(0.0f, 0.0f, _shape.bodySize.z * 0.5f);
}
} // namespace

NozzlePose GunNozzle(int _index)
{
    const GunShape& shape = ShapeOf(_index);
    const engine::Quaternion aim = engine::Euler(kAim);
    return {GunInHolder(shape) + aim * NozzleInGun(shape), aim * Vector3(0.0f, 0.0f, 1.0f)};
}

int GunShapeCount()
{
    return static_cast<int>(std::size(kShapes));
}

GunModel BuildGunModel(engine::GameObject& _holder, int _index, const std::string& _name)
{
    const GunShape& shape = ShapeOf(_index);
    const auto rubber = Paint(Color{0.11f, 0.11f, 0.12f, 1.0f}, 0.3f);
    const auto steel = Paint(Color{0.64f, 0.66f, 0.70f, 1.0f}, 0.85f);
    const auto trigger = Paint(Color{0.85f, 0.22f, 0.10f, 1.0f}, 0.5f);

    const float length = shape.bodySize.z;
    const float r =
        shape.body == Body::Box ? shape.bodySize.x * 0.5f : shape.bodySize.x; // half-width of a box
    const float height = shape.body == Body::Box ? shape.bodySize.y : 2.0f * r;

    GunModel model;
    engine::GameObject& gun = _holder.CreateChild(_name);
    gun.transform().SetLocalPosition(GunInHolder(shape));
    gun.transform().SetLocalEulerAngles(kAim);
    model.gun = &gun;

    // The body takes the skin; until one is put on it wears plain grey.
    const auto grey = Paint(Color{0.5f, 0.5f, 0.5f, 1.0f}, 0.3f);
    switch (shape.body)
    {
    case Body::Capsule:
        model.body = &Part(gun, "Body", Primitives::Capsule(r, length, 20, 6), grey, {}, kAlongZ);
        break;
    case Body::Cylinder:
        model.body = &Part(gun, "Body", Primitives::Cylinder(r, length, 20), grey, {}, kAlongZ);
        break;
    case Body::Box:
        model.body = &Part(gun, "Body", Primitives::Box(shape.bodySize), grey, {});
        break;
    }

    // Grip, trigger and hose under the back of the body.
    const float back = -length * 0.5f;
    Part(gun, "Grip", Primitives::Capsule(0.025f, 0.16f, 14, 4), rubber,
         {0.0f, -height * 0.5f - 0.06f, back + 0.05f}, {-18.0f, 0.0f, 0.0f});
    Part(gun, "Trigger", Primitives::Box({0.016f, 0.055f, 0.02f}), trigger,
         {0.0f, -height * 0.5f - 0.025f, back + 0.10f}, {-10.0f, 0.0f, 0.0f});
    Part(gun, "Hose", Primitives::Cylinder(0.017f, 0.30f, 12), rubber,
         {0.0f, -height * 0.5f - 0.26f, back + 0.01f}, {-12.0f, 0.0f, 0.0f});

    if (shape.bands)
    {
        for (int i = 0; i < 2; ++i)
        {
            const float z = length * (i == 0 ? -0.2f : 0.25f);
            Part(gun, "Band" + std::to_string(i), Primitives::Cylinder(r * 1.08f, 0.02f, 20), rubber,
                 {0.0f, 0.0f, z}, kAlongZ);
        }
    }
    if (shape.tank)
    {
        Part(gun, "Tank", Primitives::Capsule(r * 0.55f, length * 0.55f, 16, 4), steel,
             {0.0f, height * 0.5f + r * 0.45f, -length * 0.1f}, kAlongZ);
    }
    if (shape.fin)
    {
        Part(gun, "Fin", Primitives::Box({0.008f, 0.035f, length * 0.7f}), steel,
             {0.0f, height * 0.5f + 0.015f, 0.0f});
    }

    // The lance from the front of the body, and the tip the water leaves.
    const float front = length * 0.5f;
    Part(gun, "Lance", Primitives::Cylinder(shape.lanceRadius, shape.lanceLength, 12), steel,
         {0.0f, 0.0f, front + shape.lanceLength * 0.5f}, kAlongZ);
    if (shape.twinLance)
    {
        Part(gun, "LanceTwin", Primitives::Cylinder(shape.lanceRadius * 0.8f, shape.lanceLength * 0.7f, 12),
             steel, {0.0f, -0.025f, front + shape.lanceLength * 0.35f}, kAlongZ);
    }
    const float tipAt = front + shape.lanceLength;
    const float tipLength = TipLength(shape);
    switch (shape.tip)
    {
    case Tip::Round:
        Part(gun, "Tip", Primitives::Cylinder(shape.tipRadius, tipLength, 14), rubber,
             {0.0f, 0.0f, tipAt + tipLength * 0.5f}, kAlongZ);
        break;
    case Tip::Flat:
        Part(gun, "Tip", Primitives::Box({shape.tipRadius * 3.0f, shape.tipRadius * 0.8f, tipLength}), rubber,
             {0.0f, 0.0f, tipAt + tipLength * 0.5f});
        break;
    case Tip::Ball:
        Part(gun, "Tip", Primitives::Sphere(shape.tipRadius, 16, 10), rubber,
             {0.0f, 0.0f, tipAt + shape.tipRadius * 0.6f});
        break;
    case Tip::Turbo:
        Part(gun, "Tip", Primitives::Cylinder(shape.tipRadius, tipLength, 16), rubber,
             {0.0f, 0.0f, tipAt + tipLength * 0.5f}, kAlongZ);
        break;
    }

    engine::GameObject& nozzle = gun.CreateChild("WaterParticle");
    nozzle.transform().SetLocalPosition(NozzleInGun(shape));
    model.nozzle = &nozzle;
    gun.SetActive(false);
    return model;
}

} // namespace jetwash
