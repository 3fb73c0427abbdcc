/*
 * Assembles a playable level inside an engine scene out of a level file. BuildLevelScene first
 * settles which version of the file to show, lets BuildLevelContent lay out scenery and cleanable
 * objects, and then adds the objects that run the level. Order matters: scenery colliders are
 * found by object name, so the environment has to exist first, and the game controller is given
 * the addresses of the spawn point and the cut-scene manager, so both are created before it. The
 * player and the HUD are not placed here; the controller only receives their templates.
 */
#include "game/scenes/LevelScene.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/LevelEnvironment.h"
#include "game/gameplay/CleanableShader.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneCamera.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/gameplay/CutSceneSkip.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LightingSwitch.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/scenes/LevelReloader.h"
#include "game/ui/hud/HudTemplate.h"

#include <memory>
#include <optional>

namespace jetwash
{

namespace
{
using engine::GameObject;

// Every texel holds the same colour, so the side length has no effect on what a shader samples.
constexpr int kBlackTextureSide = 4;

// Scenery stops the player and the water: each piece collides with its own mesh.
void AddSceneryColliders(engine::Scene& _scene, const LevelEnvironmentSpec& _environment)
{
    for (const EnvironmentPiece& piece : _environment.pieces)
    {
        // Pieces are looked up by name in the finished environment. One that isn't found, or has
        // no renderer or mesh, is skipped without a message and simply gets no collider.
        GameObject* object = _scene.Find(piece.sceneObjectName);
        const auto* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer && renderer->mesh())
        {
            // The collider is given mesh data of its own, built from the renderer's, rather than a
            // share in the renderer's mesh.
            object->AddComponent<engine::MeshCollider>(
                std::make_shared<engine::MeshData>(renderer->mesh()->data()));
        }
    }
}

void AddCleanableObject(engine::Scene& _scene, const CleanableObjectSpec& _spec)
{
    // The look is used twice: AddCleanableLook builds the visible mesh from it, and only then is
    // its mesh data moved into the collider. Swapping those two steps would leave the renderer
    // with moved-from data. The textures read further down are not touched by the move.
    CleanableLook look = MakeCleanableLook(_spec);
    GameObject& object = AddCleanableLook(_scene, _spec, look);
    // The strike rays read texture coordinates off the mesh itself.
    object.AddComponent<engine::MeshCollider>(std::make_shared<engine::MeshData>(std::move(look.mesh)));

    auto& dirty = object.AddComponent<DirtyObject>();
    dirty.dustRemovePrice = _spec.dustRemovePrice;
    dirty.stainLevel = _spec.stainLevel;
    dirty.ovalWidth = _spec.ovalWidth;
    dirty.ovalHeight = _spec.ovalHeight;
    dirty._mainTexture = look.mainTexture;
    // This is the same mask the material shows at first, so the dirt the gameplay starts from
    // matches the dirt on screen.
    dirty.dirtMaskBase = look.dirt.mask;
    dirty.requiredCleanPercentage = _spec.requiredCleanPercentage;
    dirty.objectName = _spec.objectName;
}

// Every texel clean (green 0), for finished objects.
std::shared_ptr<engine::Texture> MakeBlackTexture()
{
    auto black =
        std::make_shared<engine::Texture>(kBlackTextureSide, kBlackTextureSide, engine::TextureFormat::R8);
    black->Fill(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    black->SetWrapMode(engine::TextureWrapMode::Clamp);
    black->Apply();
    return black;
}

CleaningManager& AddCleaningManager(engine::Scene& _scene, const LevelFile& _level)
{
    auto& manager = _scene.CreateObject("CleaningManager").AddComponent<CleaningManager>();
    manager.rayDistance = _level.rayDistance;
    manager.brushUnit = _level.brushUnit;
    manager.totalCoinsReward = _level.totalCoinsReward;
    manager.totalTicketReward = _level.totalTicketReward;
    manager.blackTexture = MakeBlackTexture();
    return manager;
}

// Creates the cut-scene rig with its camera and listener switched off, so the level starts without
// drawing or listening through it. The manager is returned because the game controller needs it.
CutSceneManager& AddCutSceneCamera(engine::Scene& _scene, const LevelFile& _level)
{
    GameObject& rig = _scene.CreateObject("CutSceneCamera");
    // Without start keys the rig keeps the pose it was created with.
    if (!_level.startCutScene.keys.empty())
    {
        // Starting on the first key means the rig already stands where the start clip begins. The
        // view direction is target minus position: a key at (0, 2, -5) looking at (0, 1, 0) faces
        // along (0, -1, 5).
        const CameraKey& first = _level.startCutScene.keys.front();
        rig.transform().SetPositionAndRotation(first.position,
                                               engine::LookRotation(first.lookAt - first.position));
    }
    auto& camera = rig.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.05f;
    camera.depth = 1.0f; // over the player's view if both are ever on
    camera.SetEnabled(false);
    auto& listener = rig.AddComponent<engine::AudioListener>();
    listener.SetEnabled(false);
    rig.AddComponent<engine::Animator>(MakeCutSceneController(_level.startCutScene, _level.endCutScene));
    CutSceneManager& manager = rig.AddComponent<CutSceneManager>();
    rig.AddComponent<CutSceneSkip>();
    return manager;
}
} // namespace

// Takes the look as const and builds a separate mesh from it, so the caller may still use or move
// its mesh data afterwards. Each call makes its own material, which keeps one object's mask,
// colours and gloss from showing on another.
engine::GameObject& AddCleanableLook(engine::Scene& _scene, const CleanableObjectSpec& _spec,
                                     const CleanableLook& _look)
{
    auto material = std::make_shared<engine::Material>(CleanableShader::Get());
    material->SetMainTexture(_look.mainTexture);
    // Shown until a dirty object's own working copy takes over when it starts.
    material->SetTexture("_DirtMask", _look.dirt.mask);
    material->SetColor("_DirtColor", _look.dirt.color);
    material->SetColor("_DirtCoreColor", _look.dirt.coreColor);
    material->SetFloat("_Glossiness", _look.gloss);

    engine::GameObject& object = _scene.CreateObject(_spec.sceneObjectName);
    object.transform().SetLocalPosition(_spec.model.position);
    object.transform().SetLocalEulerAngles(_spec.model.rotation);
    object.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(_look.mesh, _spec.sceneObjectName), material);
    return object;
}

void BuildLevelContent(engine::Scene& _scene, const LevelFile& _level, const LevelSceneOptions& _options)
{
    // Colliders follow the environment because they search for its pieces. Cleanable objects come
    // last and bring their own colliders, so the search by scenery name cannot pick up one that
    // this call adds.
    BuildLevelEnvironment(_scene, _level.environment);
    AddSceneryColliders(_scene, _level.environment);
    if (_options.lightingSwitch)
    {
        AddLightingSwitch(_scene, _level.environment);
    }
    for (const CleanableObjectSpec& spec : _level.cleanableObjects)
    {
        AddCleanableObject(_scene, spec);
    }
}

void BuildLevelScene(engine::Scene& _scene, const LevelFile& _level, const std::vector<GunData>& _guns,
                     const LevelSceneOptions& _options)
{
    // With live reload the scene shows the file as it is now, edits of earlier visits included.
    const std::optional<LevelFile> latest =
        _options.liveReloadFile.empty() ? std::nullopt
                                        : std::optional(LatestLevelFile(_level, _options.liveReloadFile));
    // Everything below has to read level and not _level, or parts of the scene would come from
    // different edits of the file. When no reload file is set, this is the caller's own object and
    // nothing is copied.
    const LevelFile& level = latest ? *latest : _level;
    BuildLevelContent(_scene, level, _options);
    AddCleaningManager(_scene, level);

    GameObject& spawn = _scene.CreateObject("PlayerSpawnPoint");
    spawn.transform().SetLocalPosition(level.spawnPosition);
    // Pitch turns about x and yaw about y, with no roll: pitch 10 and yaw 90 become (10, 90, 0).
    spawn.transform().SetLocalEulerAngles({level.spawnPitch, level.spawnYaw, 0.0f});

    CutSceneManager& cutScenes = AddCutSceneCamera(_scene, level);

    auto& controller = _scene.CreateObject("GameController").AddComponent<GameController>();
    controller.cutSceneManager = &cutScenes;
    controller.playerSpawnPoint = &spawn.transform();
    // Player and HUD templates are built from the same gun list, so both work with the same guns.
    controller.playerPrefab = MakePlayerPrefab(_guns);
    controller.uiPrefab = MakeHudPrefab(_guns, HudOptions{_options.developerButtons});
    controller.sceneStainLevel = level.sceneStainLevel;

    if (!_options.liveReloadFile.empty())
    {
        // The reloader gets the level that was actually built, which with live reload may be newer
        // than _level.
        AddLevelReloader(_scene, level, _options);
    }
}

} // namespace jetwash
