/*
 * Turns the sandbox scene into a yard to walk and wash in. The one entry point gives the solids
 * colliders, makes the crate answer to rays, hangs the existing view on a new player body, and
 * equips the nozzle with water and a washer. A second camera gets its own animated flight. The
 * crate and the body are set up before the washer because it refers to components created there.
 */
#include "sandbox/SandboxPlayground.h"

#include "sandbox/SandboxCleaner.h"
#include "sandbox/SandboxPlaygroundFlyThrough.h"
#include "sandbox/SandboxPlaygroundWalker.h"
#include "sandbox/SandboxPlaygroundWater.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string_view>

namespace jetwash::sandbox
{

using namespace engine;

namespace
{
// The solids of the yard that the body walks on and bumps into, and that the water stops at.
constexpr std::string_view kSolids[] = {"Lawn",         "Patio",     "Wall",       "WallSide",
                                        "Pallet",       "BarrelRed", "BarrelBlue", "BollardLeft",
                                        "BollardRight", "Trunk",     "Bucket",     "Ball"};
constexpr float kFloorThickness = 1.0f;

constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.8f;
// Used twice in MakeBody, to put the feet below the view and to raise the view above the feet, so
// the view stays where it was: an eye at y = 1.69 gives feet at 0.
constexpr float kEyeHeight = 1.69f;
constexpr float kFlyThroughSeconds = 6.0f;

// A box collider around each solid's mesh; a flat one (the lawn) gets a floor below it.
void AddSolidColliders(Scene& _scene)
{
    for (GameObject* object : _scene.AllObjects())
    {
        const auto* renderer = object->GetComponent<MeshRenderer>();
        // Names must match the list exactly, and an object without a mesh has no bounds to build a
        // box from.
        if (!renderer || !renderer->mesh() ||
            std::find(std::begin(kSolids), std::end(kSolids), object->name()) == std::end(kSolids))
        {
            continue;
        }
        const Bounds& bounds = renderer->mesh()->bounds();
        Vector3 center = bounds.center();
        Vector3 size = bounds.size();
        // A flat mesh would give a box without thickness. The slab is lowered by half its height
        // so that its top stays at the surface: a lawn at y = 0 gets a box from -1 to 0.
        if (size.y < 1e-3f)
        {
            center.y -= kFloorThickness * 0.5f;
            size.y = kFloorThickness;
        }
        object->AddComponent<BoxCollider>(center, size);
    }
}

// The crate's collider is its own mesh, so that a ray hit yields its texture coordinate.
PlaygroundStrikes& MakeCrateCleanable(SandboxCleaner& _cleaner)
{
    GameObject& crate = _cleaner.gameObject();
    if (const auto* renderer = crate.GetComponent<MeshRenderer>(); renderer && renderer->mesh())
    {
        // The collider receives its own copy of the mesh data.
        crate.AddComponent<MeshCollider>(std::make_shared<MeshData>(renderer->mesh()->data()));
    }
    auto& strikes = crate.AddComponent<PlaygroundStrikes>();
    // The mask is taken over at this moment, so the cleaner must have its mask before the
    // playground is added.
    strikes.mask = _cleaner.mask;
    strikes.cleaner = &_cleaner;
    return strikes;
}

// The body stands where the view was, on the ground below it, and carries the view.
PlaygroundWalker& MakeBody(Scene& _scene, GameObject& _view)
{
    // Position and angles are read before the view is reparented below, which changes them.
    const Vector3 eye = _view.transform().position();
    const Vector3 look = _view.transform().eulerAngles();
    GameObject& player = _scene.CreateObject("Player");
    player.SetLayer(Layers::IgnoreRaycast); // the water and the strike rays pass it
    player.transform().SetPosition(eye - Vector3(0.0f, kEyeHeight, 0.0f));
    auto& body = player.AddComponent<CharacterController>();
    body.SetRadius(kBodyRadius);
    body.SetHeight(kBodyHeight);
    // Half the height, 0.9, puts the bottom of the body at the object's origin, where the feet
    // are.
    body.SetCenter({0.0f, kBodyHeight * 0.5f, 0.0f});
    _view.SetParent(&player, false);
    _view.transform().SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    auto& walker = player.AddComponent<PlaygroundWalker>();
    walker.view = &_view.transform();
    walker.yaw = look.y;
    // Folds angles above 180 into negative ones, so that a small tilt stays a small number: 350
    // becomes -10, while 20 stays 20.
    walker.pitch = look.x > 180.0f ? look.x - 360.0f : look.x;
    return walker;
}

// A flat fan of droplets, wide across the nozzle's X, that widens and fades as it flies.
ParticleSystem& MakeWater(GameObject& _nozzle)
{
    auto& water = _nozzle.AddComponent<ParticleSystem>();
    // No water flows until something starts the system.
    water.main.playOnAwake = false;
    water.main.startSpeed = 12.0f;
    water.main.startLifetime = 1.2f;
    water.main.startSize = 0.05f;
    water.main.startColor = Color{0.80f, 0.90f, 1.0f, 0.7f};
    // At 900 droplets a second, each living 1.2 s, about 1080 are in flight, so the cap leaves
    // room.
    water.main.maxParticles = 1500;
    water.main.gravityModifier = 0.3f;
    water.emission.rateOverTime = 900.0f;
    water.shape.angle = 7.0f;
    water.shape.radius = 0.01f;
    // The full spread in X and about a third of it in Y flatten the cone into a fan.
    water.shape.spread = {1.0f, 0.35f};
    water.sizeOverLifetime.enabled = true;
    water.sizeOverLifetime.endMultiplier = 2.5f;
    water.fadeOverLifetime.enabled = true;
    water.fadeOverLifetime.endAlpha = 0.2f;
    water.collision.enabled = true;
    // Droplets stop at the yard's colliders but pass the player, whose layer ignores raycasts.
    water.collision.collidesWith = kDefaultRaycastLayers;
    return water;
}

void MakeFlyThrough(Scene& _scene, GameObject& _view, const Vector3& _focus)
{
    GameObject& rig = _scene.CreateObject("FlyThroughCamera");
    auto& camera = rig.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.05f;
    camera.depth = 1.0f;
    rig.AddComponent<Animator>(MakeFlyThroughController(_focus, kFlyThroughSeconds));
    auto& flight = rig.AddComponent<PlaygroundFlyThrough>();
    flight.playerCamera = _view.GetComponent<Camera>();
}
} // namespace

void AddPlayground(Scene& _scene, const PlaygroundParts& _parts, const PlaygroundOptions& _options)
{
    AddSolidColliders(_scene);
    PlaygroundStrikes& strikes = MakeCrateCleanable(_parts.cleaner);
    PlaygroundWalker& walker = MakeBody(_scene, _parts.view);
    MakeWater(_parts.nozzle);
    auto& washer = _parts.nozzle.AddComponent<PlaygroundWasher>();
    washer.cleaner = &_parts.cleaner;
    washer.walker = &walker;
    washer.strikes = &strikes;
    // A negative count means no automatic spraying: -5 becomes 0.
    washer.autoSprayFrames = std::max(_options.sprayFrames, 0);
    // The flight is built around the crate's position as it is at set-up.
    MakeFlyThrough(_scene, _parts.view, _parts.cleaner.transform().position());
}

} // namespace jetwash::sandbox
