/*
 * Builds the inventory's gun models out of primitive shapes and supplies the materials they wear.
 * A display name becomes a set of proportions, from a fixed table or from the name's hash, and a
 * prefab holds them until it is instantiated and creates the parts. Meshes and skin materials sit
 * in static maps for the rest of the run, so repeated instances of a gun share them. The body's
 * starting material comes from the same lookup that later dresses the gun in a skin, keyed here by
 * the gun's own name.
 */
#include "game/menu/GunDisplayModels.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/menu/GunSprites.h"

#include <functional>
#include <map>

namespace jetwash
{

using engine::Vector3;

namespace
{

// The table rows and ShapeOf fill this by position, so reordering or inserting a field shifts the
// values in all of them.
struct GunShape
{
    float bodyLength; // along X, metres
    float bodyHeight;
    float barrelLength;
    float barrelRadius;
    float nozzleRadius;
    bool tank; // a pressure tank along the top
    bool twinBarrel;
};

const std::map<std::string, GunShape>& Recipes()
{
    static const std::map<std::string, GunShape> recipes = {
        {"gun_garden", {0.30f, 0.10f, 0.22f, 0.018f, 0.030f, false, false}},
        {"gun_puddle", {0.32f, 0.12f, 0.28f, 0.020f, 0.036f, false, false}},
        {"gun_brick", {0.36f, 0.13f, 0.34f, 0.024f, 0.040f, true, false}},
        {"gun_turbo", {0.40f, 0.11f, 0.40f, 0.020f, 0.034f, false, true}},
        {"gun_reaper", {0.42f, 0.14f, 0.36f, 0.026f, 0.048f, true, false}},
        {"gun_deck", {0.38f, 0.12f, 0.48f, 0.022f, 0.060f, false, false}},
        {"gun_rust", {0.44f, 0.15f, 0.42f, 0.028f, 0.044f, true, true}},
        {"gun_cannon", {0.48f, 0.18f, 0.50f, 0.040f, 0.060f, true, false}},
        {"gun_geyser", {0.46f, 0.16f, 0.56f, 0.030f, 0.070f, true, true}},
    };
    return recipes;
}

GunShape ShapeOf(const std::string& _name)
{
    const auto found = Recipes().find(_name);
    if (found != Recipes().end())
    {
        return found->second;
    }
    // The hash drives the size and two flags. With h = 12350, t is 0.5, giving a body 0.375 long,
    // 0.13 high and a 0.37 barrel; 12350 / 100 = 123 is odd, so it has a tank, and 12350 / 200 =
    // 61 is odd, so it has twin barrels.
    const size_t h = std::hash<std::string>{}(_name);
    const float t = static_cast<float>(h % 100) / 100.0f;
    return {0.30f + 0.15f * t,  0.10f + 0.06f * t, 0.22f + 0.30f * t, 0.02f, 0.035f,
            (h / 100) % 2 == 1, (h / 200) % 2 == 1};
}

std::shared_ptr<engine::Material> Plain(const engine::Color& _color, float _gloss, const std::string& _name)
{
    auto material = std::make_shared<engine::Material>();
    material->name = _name;
    material->SetColor(_color);
    material->SetFloat("_Glossiness", _gloss);
    return material;
}

const std::shared_ptr<engine::Material>& Steel()
{
    static const auto steel = Plain({0.70f, 0.73f, 0.78f, 1.0f}, 0.7f, "gun_steel");
    return steel;
}

const std::shared_ptr<engine::Material>& Rubber()
{
    static const auto rubber = Plain({0.13f, 0.14f, 0.17f, 1.0f}, 0.15f, "gun_rubber");
    return rubber;
}

// Runs _make only when the key has no mesh yet, and before returning, which is why callers may
// pass lambdas that capture locals by reference. The key alone decides the result: a different
// shape under a used key would get the old mesh.
std::shared_ptr<engine::Mesh> CachedMesh(const std::string& _key,
                                         const std::function<engine::MeshData()>& _make)
{
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    auto& mesh = meshes[_key];
    if (!mesh)
    {
        mesh = std::make_shared<engine::Mesh>(_make(), _key);
    }
    return mesh;
}

engine::GameObject& Part(engine::GameObject& _root, const std::string& _name,
                         std::shared_ptr<engine::Mesh> _mesh, std::shared_ptr<engine::Material> _material,
                         const Vector3& _position, const Vector3& _euler = Vector3(0.0f))
{
    engine::GameObject& part = _root.CreateChild(_name);
    part.transform().SetLocalPosition(_position);
    part.transform().SetLocalEulerAngles(_euler);
    part.AddComponent<engine::MeshRenderer>(std::move(_mesh), std::move(_material));
    return part;
}

void BuildGun(engine::GameObject& _root, const std::string& _name, const GunShape& _s)
{
    const std::string k = _name + ":";
    // Parts are placed about the middle of the whole gun, so that it turns on the spot.
    const float cx = (_s.barrelLength + 0.06f) * 0.5f;
    // X of the body's front end. For gun_garden cx is 0.14 and front is 0.01: the body reaches
    // back to -0.29, the barrel runs from 0.01 to 0.23 and the nozzle ends at 0.29, so the gun is
    // centred on the root.
    const float front = _s.bodyLength * 0.5f - cx;
    // Body first: child "Body" takes the skin; it starts in the first skin's colour family.
    // A rounded body lying along X: a Y-axis capsule turned a quarter about Z.
    Part(_root, "Body",
         CachedMesh(k + "body",
                    [&] { return engine::Primitives::Capsule(_s.bodyHeight * 0.5f, _s.bodyLength, 28, 8); }),
         GunDisplayMaterial(_name), Vector3(-cx, 0.0f, 0.0f), {0.0f, 0.0f, 90.0f});
    // The barrel lies along +X: a Y-axis cylinder turned a quarter about Z.
    const float barrelY = _s.bodyHeight * 0.15f;
    auto barrel = CachedMesh(k + "barrel", [&]
                             { return engine::Primitives::Cylinder(_s.barrelRadius, _s.barrelLength, 20); });
    // Each twin barrel moves 1.3 radii off the middle line, which leaves 0.6 of a radius between
    // them; a single barrel stays on the line.
    const float spread = _s.twinBarrel ? _s.barrelRadius * 1.3f : 0.0f;
    Part(_root, "Barrel", barrel, Steel(), {front + _s.barrelLength * 0.5f, barrelY + spread, 0.0f},
         {0.0f, 0.0f, 90.0f});
    if (_s.twinBarrel)
    {
        Part(_root, "Barrel2", barrel, Steel(), {front + _s.barrelLength * 0.5f, barrelY - spread, 0.0f},
             {0.0f, 0.0f, 90.0f});
    }
    Part(_root, "Nozzle",
         CachedMesh(k + "nozzle", [&] { return engine::Primitives::Cylinder(_s.nozzleRadius, 0.06f, 20); }),
         Rubber(), {front + _s.barrelLength + 0.03f, barrelY, 0.0f}, {0.0f, 0.0f, 90.0f});
    // The grip leans back under the rear of the body.
    Part(_root, "Grip",
         CachedMesh(k + "grip",
                    [&] {
                        return engine::Primitives::Box({0.07f, 0.17f, 0.08f});
                    }),
         Rubber(), {-cx - _s.bodyLength * 0.22f, -_s.bodyHeight * 0.5f - 0.07f, 0.0f}, {0.0f, 0.0f, 16.0f});
    Part(_root, "Trigger",
         CachedMesh(k + "trigger",
                    [] {
                        return engine::Primitives::Box({0.018f, 0.05f, 0.03f});
                    }),
         Steel(), {-cx - _s.bodyLength * 0.05f, -_s.bodyHeight * 0.5f - 0.03f, 0.0f}, {0.0f, 0.0f, -12.0f});
    Part(_root, "Hose",
         CachedMesh(k + "hose", [] { return engine::Primitives::Cylinder(0.016f, 0.10f, 12); }), Rubber(),
         {-cx - _s.bodyLength * 0.30f, -_s.bodyHeight * 0.5f - 0.18f, 0.0f}, {0.0f, 0.0f, 16.0f});
    if (_s.tank)
    {
        // The tank's centre is 0.86 of the body height up and its radius 0.38, so its underside
        // lies at 0.48, just inside the body's top at 0.5, and no gap shows.
        Part(_root, "Tank",
             CachedMesh(
                 k + "tank", [&]
                 { return engine::Primitives::Capsule(_s.bodyHeight * 0.38f, _s.bodyLength * 0.8f, 20, 6); }),
             Steel(), {-cx - _s.bodyLength * 0.05f, _s.bodyHeight * 0.5f + _s.bodyHeight * 0.36f, 0.0f},
             {0.0f, 0.0f, 90.0f});
    }
}

} // namespace

engine::Prefab MakeGunDisplayPrefab(const std::string& _uiGunPrefab)
{
    const GunShape shape = ShapeOf(_uiGunPrefab);
    // Name and shape are captured by value because the prefab runs this later, when the argument
    // may be gone.
    return engine::Prefab(_uiGunPrefab, [name = _uiGunPrefab, shape](engine::GameObject& _root)
                          { BuildGun(_root, name, shape); });
}

std::shared_ptr<engine::Material> GunDisplayMaterial(const std::string& _skinMaterial)
{
    static std::map<std::string, std::shared_ptr<engine::Material>> materials;
    // The lookup inserts an empty entry for a new name, and the two steps below fill it: the
    // player's skin material first, a plain coloured one if there is none. Later calls return the
    // same object, so editing it would change each model that wears it.
    auto& material = materials[_skinMaterial];
    if (!material)
    {
        material = MakeGunSkinMaterial(_skinMaterial);
    }
    if (!material)
    {
        material = Plain(SkinColor(_skinMaterial), 0.55f, _skinMaterial);
    }
    return material;
}

} // namespace jetwash
