#include "game/gameplay/GunBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace jetwash
{

namespace
{
using engine::MeshData;
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Primitives stand along Y; the gun's parts lie along Z.
constexpr Vector3 kAlongZ{90.0f, 0.0f, 0.0f};

class PartMaker
{
public:
    PartMaker(engine::GameObject& _root, const GunLook& _look) : root(_root), look(_look) {}

    engine::GameObject& operator()(const std::string& _name, MeshData _mesh,
                                   const std::shared_ptr<engine::Material>& _material,
                                   const Vector3& _position, const Vector3& _euler = Vector3(0.0f),
                                   const Vector3& _stretch = Vector3(1.0f))
    {
        engine::GameObject& part = root.CreateChild(_name);
        part.transform().SetLocalPosition(_position);
        part.transform().SetLocalEulerAngles(_euler);
        part.transform().SetLocalScale(_stretch);
        auto& renderer = part.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(std::move(_mesh), _name), _material);
        renderer.castShadows = look.castShadows;
        return part;
    }

private:
    engine::GameObject& root;
    const GunLook& look;
};

// The tip at the end of the lance; returns how far it reaches past _at.
float AddTip(PartMaker& _part, const GunShape& _s, const GunLook& _look, float _at)
{
    const float r = _s.tipRadius;
    switch (_s.tip)
    {
    case GunTip::Round:
        _part("Tip", Primitives::Cylinder(r, 0.05f, 16), _look.rubber, {0.0f, 0.0f, _at + 0.025f}, kAlongZ);
        break;
    case GunTip::Flat:
        _part("Tip", Primitives::Box({r * 3.0f, r * 0.8f, 0.04f}), _look.rubber, {0.0f, 0.0f, _at + 0.02f});
        break;
    case GunTip::Ball:
        _part("Tip", Primitives::Sphere(r, 16, 10), _look.rubber, {0.0f, 0.0f, _at + r * 0.6f});
        break;
    case GunTip::Turbo:
        _part("Tip", Primitives::Cylinder(r, 0.10f, 18), _look.rubber, {0.0f, 0.0f, _at + 0.05f}, kAlongZ);
        _part("TipCap", Primitives::Sphere(r * 0.75f, 14, 8), _look.metal, {0.0f, 0.0f, _at + 0.10f});
        break;
    case GunTip::Bell:
        _part("Tip", Primitives::Sphere(r * 0.6f, 16, 10), _look.metal, {0.0f, 0.0f, _at + r * 0.5f});
        _part("TipRim", Primitives::Cylinder(r, 0.016f, 24), _look.metal, {0.0f, 0.0f, _at + r * 1.1f},
              kAlongZ);
        break;
    }
    return TipReach(_s);
}

// The pistol grip leaning back under the body, the trigger (or a sprayer's long lever) in front
// of it and the hose's end at its foot.
void AddHandle(PartMaker& _part, const GunShape& _s, const GunLook& _look, float _at, float _under,
               float _lean)
{
    const float grip = _s.gripLength;
    _part("Grip", Primitives::Capsule(0.024f, grip, 14, 4), _look.rubber,
          {0.0f, _under - grip * 0.42f, _at - grip * 0.42f * std::sin(_lean)}, {_s.gripTilt, 0.0f, 0.0f});
    if (_s.lever)
    {
        _part("Trigger", Primitives::Box({0.02f, grip * 0.75f, 0.022f}), _look.accent,
              {0.0f, _under - grip * 0.38f, _at + 0.05f}, {_s.gripTilt * 0.5f, 0.0f, 0.0f});
    }
    else
    {
        _part("Trigger", Primitives::Box({0.016f, 0.05f, 0.02f}), _look.accent,
              {0.0f, _under - 0.025f, _at + 0.05f}, {-10.0f, 0.0f, 0.0f});
    }
    const float foot = grip * 0.9f;
    _part("Hose", Primitives::Cylinder(0.016f, 0.07f, 12), _look.rubber,
          {0.0f, _under - foot - 0.025f, _at - foot * std::sin(_lean) - 0.01f}, {_s.gripTilt, 0.0f, 0.0f});
}

GunParts BuildInGunFrame(engine::GameObject& _root, const GunShape& _s, const GunLook& _look)
{
    PartMaker part(_root, _look);
    const bool box = _s.body == GunBody::Box;
    const float length = _s.bodySize.z;
    const float r = box ? _s.bodySize.x * 0.5f : _s.bodySize.x; // half the body's width
    const float height = box ? _s.bodySize.y : 2.0f * r;
    const float back = -length * 0.5f;
    const float front = length * 0.5f;
    const float under = -height * 0.5f;

    // 1. The body, which the skin dresses.
    GunParts parts;
    switch (_s.body)
    {
    case GunBody::Capsule:
        parts.body = &part("Body", Primitives::Capsule(r, length, 20, 6), _look.body, {}, kAlongZ);
        break;
    case GunBody::Cylinder:
        parts.body = &part("Body", Primitives::Cylinder(r, length, 20), _look.body, {}, kAlongZ);
        break;
    case GunBody::Box:
        parts.body = &part("Body", Primitives::Box(_s.bodySize), _look.body, {});
        break;
    }

    // 2. Grip, trigger and the hose's end under the back of the body.
    const float gripAt = back + std::min(0.05f, length * 0.3f);
    const float lean = _s.gripTilt * 3.14159265f / 180.0f;
    AddHandle(part, _s, _look, gripAt, under, lean);

    // 3. The extras along the body.
    for (int i = 0; i < std::min(_s.bands, 2); ++i)
    {
        const float z = length * (i == 0 ? -0.2f : 0.25f);
        part("Band" + std::to_string(i), Primitives::Cylinder(r * 1.1f, 0.018f, 20), _look.metal,
             {0.0f, 0.0f, z}, kAlongZ);
    }
    if (_s.tank)
    {
        part("Tank", Primitives::Capsule(r * 0.55f, length * 0.6f, 16, 4), _look.metal,
             {0.0f, height * 0.5f + r * 0.5f, -length * 0.1f}, kAlongZ);
    }
    if (_s.fin)
    {
        part("Fin", Primitives::Box({0.008f, 0.04f, length * 0.75f}), _look.metal,
             {0.0f, height * 0.5f + 0.016f, -length * 0.05f});
    }
    if (_s.knob)
    {
        part("Knob", Primitives::Sphere(r * 0.7f, 16, 10), _look.metal, {0.0f, 0.0f, back - r * 0.55f});
    }

    // 4. The lance from the front of the body, with what hangs on it, and the tip the water leaves.
    if (_s.lanceLength > 0.0f)
    {
        part("Lance", Primitives::Cylinder(_s.lanceRadius, _s.lanceLength, 12), _look.metal,
             {0.0f, 0.0f, front + _s.lanceLength * 0.5f}, kAlongZ);
    }
    if (_s.twinLance)
    {
        part("LanceTwin", Primitives::Cylinder(_s.lanceRadius * 0.8f, _s.lanceLength * 0.7f, 12), _look.metal,
             {0.0f, -_s.lanceRadius * 2.6f, front + _s.lanceLength * 0.35f}, kAlongZ);
    }
    for (int i = 2; i < _s.bands; ++i)
    {
        const float z = front + _s.lanceLength * (0.25f + 0.5f * static_cast<float>(i - 2) /
                                                              static_cast<float>(_s.bands - 2));
        part("Band" + std::to_string(i), Primitives::Cylinder(_s.lanceRadius * 1.9f, 0.012f, 16), _look.metal,
             {0.0f, 0.0f, z}, kAlongZ);
    }
    if (_s.frontGrip)
    {
        part("FrontGrip", Primitives::Capsule(0.02f, 0.11f, 12, 4), _look.rubber,
             {0.0f, -_s.lanceRadius - 0.05f, front + _s.lanceLength * 0.3f}, {-10.0f, 0.0f, 0.0f});
    }
    const float tipAt = front + _s.lanceLength;
    const float reach = AddTip(part, _s, _look, tipAt);
    parts.nozzle = {0.0f, 0.0f, tipAt + reach + 0.005f};
    return parts;
}

// The box round every part, in the root's frame.
engine::Bounds PartsBounds(engine::GameObject& _root)
{
    engine::Bounds all;
    bool first = true;
    const engine::Matrix4 toRoot = _root.transform().worldToLocalMatrix();
    for (int i = 0; i < _root.childCount(); ++i)
    {
        engine::GameObject& child = *_root.child(i);
        const auto* renderer = child.GetComponent<engine::MeshRenderer>();
        if (!renderer || !renderer->mesh())
        {
            continue;
        }
        const engine::Bounds b =
            renderer->mesh()->bounds().Transformed(toRoot * child.transform().localToWorldMatrix());
        all.min = first ? b.min : glm::min(all.min, b.min);
        all.max = first ? b.max : glm::max(all.max, b.max);
        first = false;
    }
    return all;
}

// Lays the gun along +X, larger than life: a small gun grown more than a big one, so that the
// smallest still reads and the biggest still fits, in the same order of size. The root sits on
// the body's axis halfway between the body's middle and the whole gun's, so the body is near the
// turntable's axis and near the middle of the view.
void LayOnPodium(engine::GameObject& _root, GunParts& _parts)
{
    const engine::Bounds box = PartsBounds(_root);
    const float length = std::max(box.size().z, 0.05f);
    const float scale = std::clamp((0.28f + 0.72f * length) / length, 1.0f, 2.5f);
    const engine::Quaternion turn = engine::Euler(0.0f, 90.0f, 0.0f);
    const Vector3 middle{0.0f, 0.0f, 0.5f * box.center().z};
    const auto place = [&](const Vector3& _p)
    {
        return turn * ((_p - middle) * scale);
    };
    for (int i = 0; i < _root.childCount(); ++i)
    {
        engine::Transform& t = _root.child(i)->transform();
        t.SetLocalPosition(place(t.localPosition()));
        t.SetLocalRotation(turn * t.localRotation());
        t.SetLocalScale(t.localScale() * scale);
    }
    _parts.nozzle = place(_parts.nozzle);
}
} // namespace

float TipReach(const GunShape& _s)
{
    const float r = _s.tipRadius;
    switch (_s.tip)
    {
    case GunTip::Round:
        return 0.05f;
    case GunTip::Flat:
        return 0.04f;
    case GunTip::Ball:
        return r * 1.6f;
    case GunTip::Turbo:
        return 0.10f + r * 0.75f;
    case GunTip::Bell:
        return r * 1.1f + 0.008f;
    }
    return 0.0f;
}

engine::Vector3 NozzleInGunFrame(const GunShape& _s)
{
    return {0.0f, 0.0f, _s.bodySize.z * 0.5f + _s.lanceLength + TipReach(_s) + 0.005f};
}

GunParts BuildGunParts(engine::GameObject& _root, const GunShape& _shape, const GunLook& _look, GunPose _pose)
{
    GunParts parts = BuildInGunFrame(_root, _shape, _look);
    if (_pose == GunPose::OnPodium)
    {
        LayOnPodium(_root, parts);
    }
    return parts;
}

} // namespace jetwash
