/*
 * Assembles the whole sandbox yard from generated meshes, materials and textures, and wires the
 * washing parts to it. RegisterSandboxScene stores a builder that calls BuildSandboxScene; that
 * sets the global render settings, then adds the sun, yard, crate, props and player view. The
 * crate's cleaner and the gun's nozzle come back from their build steps and are passed to the
 * spray, the HUD and the playground, so those have to come last. Heights are worked out by hand
 * from the patio's top at 0.06, and moving the patio means moving what stands on it.
 */
#include "sandbox/SandboxScene.h"

#include "sandbox/SandboxCleaner.h"
#include "sandbox/SandboxHud.h"
#include "sandbox/SandboxPlayground.h"
#include "sandbox/SandboxSpray.h"
#include "sandbox/SandboxTextures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshMerge.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/CleanableShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace jetwash
{

namespace
{
using namespace engine;

// Makes a new material per call; objects share one when the caller passes the same pointer to
// several of them. The tiling fills the first two components of _MainTex_ST, and the offset in the
// last two stays zero.
std::shared_ptr<Material> Lit(const Color& _color, std::shared_ptr<Texture> _texture = nullptr,
                              float _gloss = 0.25f, Vector2 _tiling = Vector2(1.0f))
{
    auto material = std::make_shared<Material>(Shader::Standard());
    material->SetColor(_color);
    material->SetMainTexture(std::move(_texture));
    material->SetFloat("_Glossiness", _gloss);
    material->SetVector("_MainTex_ST", Vector4(_tiling, 0.0f, 0.0f));
    return material;
}

// Position and angles are local, so with a _parent they are relative to it and follow its scale
// and rotation. Without one the object is created directly in the scene. The returned reference
// lets callers change shadows or scale afterwards.
GameObject& Solid(Scene& _scene, const std::string& _name, MeshData _mesh,
                  const std::shared_ptr<Material>& _material, const Vector3& _position,
                  const Vector3& _euler = Vector3(0.0f), GameObject* _parent = nullptr)
{
    GameObject& object = _parent ? _parent->CreateChild(_name) : _scene.CreateObject(_name);
    object.transform().SetLocalPosition(_position);
    object.transform().SetLocalEulerAngles(_euler);
    object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(_mesh), _name), _material);
    return object;
}

void DressSky()
{
    RenderSettingsData& settings = RenderSettings::current();
    // Resets the shared settings to their defaults first, so nothing set earlier survives; the
    // assignments below must stay after it.
    settings = RenderSettingsData{};
    auto sky = std::make_shared<Material>(Shader::Skybox());
    sky->SetColor("_TopColor", Color{0.24f, 0.47f, 0.82f, 1.0f});
    sky->SetColor("_HorizonColor", Color{0.76f, 0.85f, 0.93f, 1.0f});
    sky->SetColor("_GroundColor", Color{0.45f, 0.50f, 0.45f, 1.0f});
    sky->SetFloat("_Clouds", 0.58f);
    sky->SetColor("_CloudColor", Color{0.98f, 0.98f, 1.0f, 1.0f});
    settings.skybox = sky;
    settings.fog = true;
    settings.fogMode = FogMode::ExponentialSquared;
    settings.fogDensity = 0.018f;
    // The same colour as the sky's horizon, so distant objects fade into the sky without a visible
    // edge. Change the two together.
    settings.fogColor = Color{0.76f, 0.85f, 0.93f, 1.0f};
    settings.ambientSkyColor = Color{0.50f, 0.58f, 0.70f, 1.0f};
    settings.ambientGroundColor = Color{0.34f, 0.31f, 0.26f, 1.0f};
}

void BuildTree(Scene& _scene, const Vector3& _at, float _scale, const std::shared_ptr<Material>& _bark,
               const std::shared_ptr<Material>& _leaves)
{
    // The root carries the place and the scale, and the parts are laid out around its foot. The
    // trunk, 2.2 high and centred at 1.1, starts at 0, so it stays on the ground at any scale; at
    // a scale of 2 the crown's centre rises from 2.6 to 5.2.
    GameObject& tree = _scene.CreateObject("Tree");
    tree.transform().SetLocalPosition(_at);
    tree.transform().SetLocalScale(Vector3(_scale));
    Solid(_scene, "Trunk", Primitives::Cylinder(0.14f, 2.2f, 16), _bark, {0.0f, 1.1f, 0.0f}, {}, &tree);
    Solid(_scene, "Crown", Primitives::Sphere(1.0f, 24, 14), _leaves, {0.0f, 2.6f, 0.0f}, {}, &tree);
    Solid(_scene, "CrownSide", Primitives::Sphere(0.7f, 20, 12), _leaves, {0.55f, 2.2f, 0.3f}, {}, &tree);
    Solid(_scene, "CrownTop", Primitives::Sphere(0.6f, 20, 12), _leaves, {-0.35f, 3.2f, -0.2f}, {}, &tree);
}

// A garden shed beyond the wall: painted walls, a pitched roof, a door and a window.
void BuildShed(Scene& _scene, const Vector3& _at)
{
    auto boards =
        Lit(Color{0.86f, 0.84f, 0.78f, 1.0f}, sandbox::MakeBarkTexture(), 0.1f, Vector2(12.0f, 2.0f));
    auto roofing = Lit(Color{0.55f, 0.20f, 0.16f, 1.0f}, nullptr, 0.2f);
    auto door = Lit(Color{0.22f, 0.36f, 0.30f, 1.0f}, nullptr, 0.35f);
    auto glass = Lit(Color{0.30f, 0.42f, 0.55f, 1.0f}, nullptr, 0.95f);
    auto trim = Lit(Color{0.95f, 0.95f, 0.92f, 1.0f}, nullptr, 0.3f);

    GameObject& shed = _scene.CreateObject("Shed");
    shed.transform().SetLocalPosition(_at);
    const Vector3 size(5.0f, 2.4f, 3.2f);
    Solid(_scene, "ShedWalls", Primitives::Box(size), boards, {0.0f, size.y * 0.5f, 0.0f}, {}, &shed);
    // Two roof slopes meeting over the middle, running along X.
    const float slope = 28.0f;
    // Works out one slope from the middle to 0.25 beyond the wall. With a depth of 3.2, half is
    // 1.85, run (the length along the slope) is about 2.10 and rise about 0.98.
    const float half = size.z * 0.5f + 0.25f;
    const float run = half / std::cos(glm::radians(slope));
    const float rise = half * std::tan(glm::radians(slope));
    GameObject& gable = shed.CreateChild("ShedGable");
    gable.transform().SetLocalPosition({0.0f, size.y, 0.0f});
    // The gable is a square beam turned by 45 degrees, so its cross-section is a diamond 3.2 wide
    // and 3.2 high. The squash by tan(28), about 0.53, gives its edges the roof's slope and a peak
    // about 0.85 above the walls; the lower half is hidden inside them. The scale sits on the
    // parent because it has to act after the child's rotation.
    gable.transform().SetLocalScale({1.0f, std::tan(glm::radians(slope)), 1.0f});
    const float diagonal = size.z / std::sqrt(2.0f);
    Solid(_scene, "ShedGableBoards", Primitives::Box({size.x, diagonal, diagonal}), boards, {},
          {45.0f, 0.0f, 0.0f}, &gable);
    // The sign sets both the side and the tilt, so the two slabs mirror each other and fall away
    // from the ridge.
    for (float side : {-1.0f, 1.0f})
    {
        Solid(_scene, "ShedRoof", Primitives::Box({size.x + 0.5f, 0.08f, run}), roofing,
              {0.0f, size.y + rise * 0.5f + 0.03f, side * half * 0.5f}, {side * slope, 0.0f, 0.0f}, &shed);
    }
    const float front = -size.z * 0.5f;
    Solid(_scene, "ShedDoor", Primitives::Box({0.95f, 1.9f, 0.06f}), door, {1.2f, 0.95f, front}, {}, &shed);
    Solid(_scene, "ShedWindowFrame", Primitives::Box({1.3f, 0.9f, 0.05f}), trim, {-1.0f, 1.4f, front}, {},
          &shed);
    // Centred on the wall's face like the frame but 0.02 deeper, so the glass stands 0.01 in front
    // of the frame and their surfaces do not flicker against each other.
    Solid(_scene, "ShedWindow", Primitives::Box({1.15f, 0.75f, 0.07f}), glass, {-1.0f, 1.4f, front}, {},
          &shed);
}

void AddSun(Scene& _scene)
{
    GameObject& sun = _scene.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({48.0f, -35.0f, 0.0f});
    Light& light = sun.AddComponent<Light>();
    light.intensity = 1.05f;
    light.shadowDistance = 22.0f;
}

// The box layout puts a face in a third of the texture's width and half its height, so a
// texture that should repeat every _metres over a face of _size needs this tiling.
Vector2 BoxTiling(const Vector2& _size, const Vector2& _metres)
{
    // A 10 by 9 face with a 2.4 repeat gives a tiling of 12.5 by 7.5. The face sees a third and a
    // half of that, about 4.17 by 3.75 repeats, which is 10 / 2.4 by 9 / 2.4.
    return Vector2(3.0f, 2.0f) * _size / _metres;
}

// Lawn, patio and the garden walls around it.
void BuildYard(Scene& _scene)
{
    auto grass = Lit(Color{1, 1, 1, 1}, sandbox::MakeGrassTexture(), 0.05f, Vector2(50.0f));
    auto paving =
        Lit(Color{1, 1, 1, 1}, sandbox::MakePavingTexture(), 0.15f, BoxTiling({10.0f, 9.0f}, {2.4f, 2.4f}));
    auto brick =
        Lit(Color{1, 1, 1, 1}, sandbox::MakeBrickTexture(), 0.1f, BoxTiling({10.4f, 1.1f}, {1.6f, 1.1f}));
    // Tiling belongs to the material, so the shorter wall needs its own: about 8.4 across against
    // 19.5 for the long wall keeps the bricks the same size.
    auto sideBrick =
        Lit(Color{1, 1, 1, 1}, sandbox::MakeBrickTexture(), 0.1f, BoxTiling({4.5f, 1.1f}, {1.6f, 1.1f}));
    auto coping = Lit(Color{0.80f, 0.78f, 0.74f, 1.0f}, nullptr, 0.2f);

    Solid(_scene, "Lawn", Primitives::Plane({240.0f, 240.0f}, 4), grass, {0.0f, 0.0f, 0.0f})
        .GetComponent<MeshRenderer>()
        ->castShadows = false;
    // Spans 0 to 0.06 in height. The crate's pallet, the barrels, the bollards, the ball and the
    // bucket rest on that upper value.
    Solid(_scene, "Patio", Primitives::Box({10.0f, 0.06f, 9.0f}), paving, {0.0f, 0.03f, 1.5f});
    Solid(_scene, "Wall", Primitives::Box({10.4f, 1.1f, 0.4f}), brick, {0.0f, 0.55f, 6.2f});
    Solid(_scene, "WallCoping", Primitives::Box({10.6f, 0.1f, 0.55f}), coping, {0.0f, 1.15f, 6.2f});
    // Reaches from z 1.75 to 6.25, into the long wall that begins at 6.0, so the corner closes
    // without a gap. The outer faces of both end at x = 5.2.
    Solid(_scene, "WallSide", Primitives::Box({0.4f, 1.1f, 4.5f}), sideBrick, {5.0f, 0.55f, 4.0f});
    Solid(_scene, "WallSideCoping", Primitives::Box({0.55f, 0.1f, 4.6f}), coping, {5.0f, 1.15f, 4.0f});
}

// The dirty crate on a pallet, with the routine that washes it.
sandbox::SandboxCleaner& BuildCrate(Scene& _scene)
{
    auto wood = Lit(Color{1, 1, 1, 1}, sandbox::MakeBarkTexture(), 0.05f, Vector2(2.0f, 1.0f));
    const Vector3 crateSize(1.3f, 1.1f, 1.1f);
    GameObject& pallet = Solid(_scene, "Pallet", Primitives::Box({1.6f, 0.14f, 1.4f}), wood,
                               {0.2f, 0.13f, 0.6f}, {0.0f, 22.0f, 0.0f});
    auto crateMaterial = std::make_shared<Material>(CleanableShader::Get());
    crateMaterial->SetMainTexture(sandbox::MakeCrateTexture());
    crateMaterial->SetFloat("_Glossiness", 0.55f);
    // A child of the pallet, so it shares the 22 degree turn. Its local height is half the pallet
    // (0.07) plus half the crate (0.55), which puts its underside on the pallet's top.
    GameObject& crate = Solid(_scene, "DirtyCrate", Primitives::Box(crateSize), crateMaterial,
                              {0.0f, 0.07f + crateSize.y * 0.5f, 0.0f}, {}, &pallet);
    auto& cleaner = crate.AddComponent<sandbox::SandboxCleaner>();
    cleaner.mask = sandbox::MakeDirtMask(256);
    // Must match the size the mesh was built with; both come from crateSize.
    cleaner.boxSize = crateSize;

    // The paving around the crate is wet from the washing: darker and glossy.
    auto wet = Lit(Color{0.16f, 0.17f, 0.19f, 0.55f}, sandbox::MakeWetPatchTexture(), 0.92f);
    wet->transparent = true;
    for (const Vector4& puddle : {Vector4(0.1f, 0.4f, 3.4f, 2.6f), Vector4(-1.0f, -0.7f, 1.8f, 1.4f),
                                  Vector4(1.3f, -0.6f, 1.6f, 1.2f)})
    {
        // A puddle holds x, z, width and depth, so its y goes into the Z position. The height of
        // 0.062 lifts the patch 0.002 above the paving, which avoids flicker between the two
        // surfaces.
        GameObject& patch = Solid(_scene, "WetPaving", Primitives::Plane({puddle.z, puddle.w}), wet,
                                  {puddle.x, 0.062f, puddle.y});
        patch.GetComponent<MeshRenderer>()->castShadows = false;
    }
    return cleaner;
}

// Barrels, bollards, a ball, a bucket and trees, so that the crate stands among things.
void BuildProps(Scene& _scene)
{
    auto redPaint = Lit(Color{0.78f, 0.16f, 0.12f, 1.0f}, nullptr, 0.55f);
    auto bluePaint = Lit(Color{0.15f, 0.35f, 0.70f, 1.0f}, nullptr, 0.55f);
    auto steel = Lit(Color{0.55f, 0.58f, 0.62f, 1.0f}, nullptr, 0.8f);
    auto bark = Lit(Color{1, 1, 1, 1}, sandbox::MakeBarkTexture(), 0.05f, Vector2(2.0f, 1.0f));
    auto leaves = Lit(Color{0.30f, 0.52f, 0.22f, 1.0f}, sandbox::MakeGrassTexture(), 0.1f, Vector2(2.0f));

    // Upright shapes are placed by their centre: 0.06 for the patio plus half of 0.95 gives 0.535.
    // The barrel's top is then at 1.01, where the lid, 0.04 thick and centred at 1.03, begins.
    Solid(_scene, "BarrelRed", Primitives::Cylinder(0.32f, 0.95f, 28), redPaint, {2.4f, 0.535f, 2.2f});
    Solid(_scene, "BarrelBlue", Primitives::Cylinder(0.32f, 0.95f, 28), bluePaint, {3.1f, 0.535f, 2.9f});
    Solid(_scene, "BarrelLid", Primitives::Cylinder(0.33f, 0.04f, 28), steel, {2.4f, 1.03f, 2.2f});
    Solid(_scene, "BollardLeft", Primitives::Capsule(0.12f, 0.9f, 20, 6), steel, {-2.2f, 0.51f, -1.2f});
    Solid(_scene, "BollardRight", Primitives::Capsule(0.12f, 0.9f, 20, 6), steel, {2.6f, 0.51f, -1.2f});
    Solid(_scene, "Ball", Primitives::Sphere(0.22f, 24, 14), redPaint, {-1.6f, 0.28f, 1.9f});

    // A bucket made of merged parts: a body and a rim in one mesh.
    MeshPart body{Primitives::Cylinder(0.2f, 0.34f, 24),
                  glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.17f, 0.0f))};
    MeshPart rim{Primitives::Cylinder(0.22f, 0.03f, 24),
                 glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.34f, 0.0f))};
    // The parts are shifted so that the bucket's origin lies at its base, which is why its height
    // is the patio's 0.06 with no half height added. One mesh also means one material for body and
    // rim.
    Solid(_scene, "Bucket", MergeMeshes({body, rim}).mesh, bluePaint, {-1.2f, 0.06f, 0.2f});

    BuildShed(_scene, {1.2f, 0.0f, 11.0f});
    BuildTree(_scene, {-3.6f, 0.0f, 4.2f}, 1.0f, bark, leaves);
    BuildTree(_scene, {7.5f, 0.0f, 9.0f}, 1.4f, bark, leaves);
    BuildTree(_scene, {-8.0f, 0.0f, 10.0f}, 1.2f, bark, leaves);
    BuildTree(_scene, {-14.0f, 0.0f, 22.0f}, 1.8f, bark, leaves);
    BuildTree(_scene, {12.0f, 0.0f, 24.0f}, 2.0f, bark, leaves);
    BuildTree(_scene, {4.5f, 0.0f, 30.0f}, 2.2f, bark, leaves);

    // A hedge along the lawn beyond the wall.
    auto hedge = Lit(Color{0.24f, 0.42f, 0.18f, 1.0f}, sandbox::MakeGrassTexture(), 0.08f, Vector2(3.0f));
    // Bushes 1.8 wide stand 1.5 apart from x = -11 to 1, so neighbours overlap and read as one
    // hedge; odd ones sit 0.3 further back to break the line.
    for (int i = 0; i < 9; ++i)
    {
        GameObject& bush = Solid(_scene, "Hedge", Primitives::Sphere(0.9f, 20, 12), hedge,
                                 {-11.0f + i * 1.5f, 0.55f, 15.5f + 0.3f * static_cast<float>(i % 2)});
        bush.transform().SetLocalScale({1.0f, 0.75f, 0.8f});
    }
}

// Carries references to objects that belong to the scene, so it is good for passing them on during
// the build and must not outlive them.
struct PlayerView
{
    GameObject& view;
    GameObject& nozzle;
};

// The player's camera with the washer gun in hand; the nozzle is where the water leaves.
PlayerView BuildPlayerView(Scene& _scene)
{
    auto gunBody = Lit(Color{0.95f, 0.78f, 0.10f, 1.0f}, nullptr, 0.6f);
    auto rubber = Lit(Color{0.12f, 0.12f, 0.13f, 1.0f}, nullptr, 0.3f);
    auto steel = Lit(Color{0.62f, 0.65f, 0.70f, 1.0f}, nullptr, 0.85f);
    auto triggerPaint = Lit(Color{0.85f, 0.22f, 0.10f, 1.0f}, nullptr, 0.5f);

    GameObject& view = _scene.CreateObject("PlayerCamera");
    view.SetTag("MainCamera");
    view.transform().SetLocalPosition({-0.9f, 1.75f, -4.3f});
    view.transform().SetLocalEulerAngles({16.0f, 10.0f, 0.0f});
    Camera& camera = view.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    // The gun hangs less than half a metre from the eye, and a near plane set further out would
    // cut into it.
    camera.nearClipPlane = 0.05f;

    // A washer gun held low on the right: body, grip with trigger, lance and nozzle tip, and
    // the hose leaving the grip.
    GameObject& gun = view.CreateChild("WasherGun");
    gun.transform().SetLocalPosition({0.11f, -0.17f, 0.40f});
    gun.transform().SetLocalEulerAngles({-2.0f, -9.0f, 0.0f});
    // Capsules and cylinders are built standing along Y; the 90 degree turn about X lays them
    // along the gun's forward Z.
    Solid(_scene, "GunBody", Primitives::Capsule(0.042f, 0.30f, 20, 6), gunBody, {0.0f, 0.0f, 0.0f},
          {90.0f, 0.0f, 0.0f}, &gun);
    Solid(_scene, "GunBand", Primitives::Cylinder(0.046f, 0.05f, 20), rubber, {0.0f, 0.0f, 0.09f},
          {90.0f, 0.0f, 0.0f}, &gun);
    Solid(_scene, "GunGrip", Primitives::Capsule(0.026f, 0.17f, 14, 4), rubber, {0.0f, -0.09f, -0.07f},
          {-18.0f, 0.0f, 0.0f}, &gun);
    Solid(_scene, "GunTrigger", Primitives::Box({0.016f, 0.06f, 0.022f}), triggerPaint,
          {0.0f, -0.06f, -0.02f}, {-10.0f, 0.0f, 0.0f}, &gun);
    Solid(_scene, "GunHose", Primitives::Cylinder(0.018f, 0.30f, 12), rubber, {0.0f, -0.28f, -0.11f},
          {-12.0f, 0.0f, 0.0f}, &gun);
    // The gun's parts overlap along Z so that no gap shows: the body ends at 0.15, the lance runs
    // from 0.14 to 0.60 and the tip from 0.575 to 0.625.
    Solid(_scene, "GunLance", Primitives::Cylinder(0.011f, 0.46f, 12), steel, {0.0f, 0.005f, 0.37f},
          {90.0f, 0.0f, 0.0f}, &gun);
    Solid(_scene, "GunTip", Primitives::Cylinder(0.019f, 0.05f, 14), rubber, {0.0f, 0.005f, 0.6f},
          {90.0f, 0.0f, 0.0f}, &gun);
    GameObject& nozzle = gun.CreateChild("Nozzle");
    // Lies 0.005 beyond the end of the tip, so the water starts outside the gun's mesh.
    nozzle.transform().SetLocalPosition({0.0f, 0.005f, 0.63f});
    // Runs after the gun's parts have been added; one added below this loop would keep its shadow.
    // The nozzle has no renderer, hence the check.
    for (int i = 0; i < gun.childCount(); ++i)
    {
        if (auto* renderer = gun.child(i)->GetComponent<MeshRenderer>())
        {
            renderer->castShadows = false; // the gun is in front of the sun's view of the player
        }
    }
    return {view, nozzle};
}
} // namespace

void BuildSandboxScene(Scene& _scene, const sandbox::PlaygroundOptions& _playground)
{
    DressSky();
    AddSun(_scene);
    BuildYard(_scene);
    sandbox::SandboxCleaner& cleaner = BuildCrate(_scene);
    BuildProps(_scene);
    const PlayerView player = BuildPlayerView(_scene);

    auto& spray = _scene.CreateObject("Spray").AddComponent<sandbox::SandboxSpray>();
    spray.cleaner = &cleaner;
    spray.nozzle = &player.nozzle;

    // What other parts of the sandbox add on top of the scene: the HUD and the playground.
    sandbox::BuildSandboxHud(_scene, cleaner);
    // The braces fill PlaygroundParts by position. The view and the nozzle have the same type, so
    // swapping them would still compile.
    sandbox::AddPlayground(_scene, {player.view, player.nozzle, cleaner}, _playground);
}

void RegisterSandboxScene(SceneManager& _scenes, const sandbox::PlaygroundOptions& _playground)
{
    // The options are captured by value because the builder can run after this call has returned,
    // when the caller's object may be gone.
    _scenes.Register(0, "Sandbox", [_playground](Scene& _scene) { BuildSandboxScene(_scene, _playground); });
}

} // namespace jetwash
