/*
 * Builds a playable level and a menu scene in code and drives them frame by frame for tests. The
 * constructor registers builder callbacks with the harness by scene index, and a builder runs when
 * its scene is loaded, so later changes to the fixture still reach it. BootMenu creates the
 * services and loads scene 0, which holds the persistent managers; EnterLevel then writes the
 * choice into the live GameManager and loads the matching level scene. The accessors rely on the
 * singletons those scenes set up, so BootMenu comes first, then EnterLevel, then PlayUntilStarted.
 * The catalogue, the scene numbers and the object names are shared between builders and accessors
 * and have to change together.
 */
#include "LevelFixture.h"

#include "QuickServices.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/CleanableShader.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/input/FirstPersonController.h"
#include "game/input/FixedJoystick.h"
#include "game/input/TouchPad.h"
#include "game/services/FirebaseManager.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace jetwash;
namespace services = engine::services;

namespace level_fixture
{

// The last string of each skin entry, such as "Steel0" or "Red", is in the form SkinMaterial
// accepts. A skin added here under any other name gets a null material until SkinMaterial knows it
// too.
std::vector<GunData> Guns()
{
    std::vector<GunData> guns(3);
    for (int i = 0; i < 3; ++i)
    {
        GunData& gun = guns[static_cast<size_t>(i)];
        gun.gunId = i;
        gun.gunName = "Gun " + std::to_string(i);
        gun.stainLevel = i + 1;
        gun.canNozleRotate = i == 1;
        gun.gunSkins.push_back({0, 0, "gun" + std::to_string(i), "Steel" + std::to_string(i)});
    }
    // These two come on top of the skin the loop gave every gun, so gun 1 ends with "Steel1",
    // "Red" and "Gold" at indices 0, 1 and 2.
    guns[1].gunSkins.push_back({100, 0, "red", "Red"});
    guns[1].gunSkins.push_back({200, 0, "gold", "Gold"});
    return guns;
}

// Takes scene indices from the same two helpers the constructor registers scenes with. The loop
// counts, six and three, have to match the constructor's loops, or a catalogue level would point
// at a scene index with no builder.
LevelManager Levels()
{
    LevelManager levels;
    levels.modesData.resize(5);
    for (int i = 0; i < 6; ++i)
    {
        StoryLevelData level;
        level.levelId = i;
        level.sceneIndex = StorySceneOf(i);
        level.modeType = (i == 1 || i == 3) ? ModeType::VehicleMode : ModeType::StoryMode;
        levels.storyLevelsData.push_back(level);
    }
    for (int i = 0; i < 3; ++i)
    {
        ChallengeLevelData level;
        level.levelId = i;
        level.sceneIndex = ChallengeSceneOf(i);
        levels.challengeLevelsData.push_back(level);
    }
    return levels;
}

// Index 0 is the menu, so story level 0 is scene 1 and level 5 is scene 6. Challenge scenes begin
// at 11, which leaves room for ten story levels; story level 10 would land on challenge level 0's
// index.
int StorySceneOf(int _level)
{
    return 1 + _level;
}
int ChallengeSceneOf(int _level)
{
    return 11 + _level;
}

// Hands out one shared material per accepted name, so two calls with "Red" return the same pointer
// and can be compared by identity. The map is static, so the materials outlive a single fixture.
// An unknown name gives null and leaves no entry behind.
std::shared_ptr<engine::Material> SkinMaterial(const std::string& _name)
{
    static std::map<std::string, std::shared_ptr<engine::Material>> made;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test: "Steel2" gives 0 and passes, "OldSteel" gives npos and does not. The comparison
    // is case-sensitive, so "red" is refused while "Red" is accepted.
    if (_name.rfind("Steel", 0) != 0 && _name != "Red" && _name != "Gold")
    {
        return nullptr;
    }
    // A reference to the map's slot, created empty on first use; assigning through it below is
    // what stores the new material for later calls.
    std::shared_ptr<engine::Material>& material = made[_name];
    if (!material)
    {
        material = std::make_shared<engine::Material>();
    }
    return material;
}

namespace
{

const std::map<std::string, std::string> kAdSettings = {
    {"admob.android.interstitial", "admob-interstitial-unit"},
    {"admob.android.rewarded", "admob-rewarded-unit"},
};
constexpr float kInterstitialDelay = 10.0f;

// Makes a square texture of a single colour. Apply comes once, after the last pixel is written, so
// it covers the whole image.
std::shared_ptr<engine::Texture> Filled(int _size, engine::TextureFormat _format, engine::Color _color)
{
    auto texture = std::make_shared<engine::Texture>(_size, _size, _format);
    for (int y = 0; y < _size; ++y)
    {
        for (int x = 0; x < _size; ++x)
        {
            texture->SetPixel(x, y, _color);
        }
    }
    texture->Apply();
    return texture;
}

// Until the dirty objects register themselves, the panels are registered here one frame after
// the level starts (before the controller reads the total); it does nothing once they do.
class PanelRegistration : public engine::Behaviour
{
public:
    std::vector<engine::Handle<DirtyObject>> panels;
    engine::Handle<CleaningManager> manager;

    void Start() override { StartCoroutine(RegisterLate()); }

private:
    // Waits one frame and then fills the manager's list from the panels in the order they were
    // built. With an empty list the four panels get objectID 0 to 3 and totalObjects becomes 4.
    engine::Routine RegisterLate()
    {
        co_await engine::NextFrame{};
        // Ends if the manager is gone or already counts objects; going on in the second case would
        // enter the panels twice and inflate the total.
        if (!manager || manager->totalObjects > 0)
        {
            co_return;
        }
        for (engine::Handle<DirtyObject>& panel : panels)
        {
            // The size is read before the push, so the id equals the index at which the panel is
            // stored.
            panel->objectID = static_cast<int>(manager->dirtyObjects.size());
            manager->dirtyObjects.push_back(panel);
        }
        manager->totalObjects = static_cast<int>(manager->dirtyObjects.size());
    }
};

// Creates the manager before the panels so that CleaningManager::instance is set by the time the
// DirtyObject components are added. The registration helper sits on the manager's own object and
// collects a handle to each panel.
void BuildPanels(engine::Scene& _scene)
{
    engine::GameObject& managerObject = _scene.CreateObject("CleaningManager");
    CleaningManager& manager = managerObject.AddComponent<CleaningManager>();
    if (!CleaningManager::instance)
    {
        CleaningManager::instance = &manager; // as its Awake would
    }
    manager.blackTexture = Filled(4, engine::TextureFormat::R8, {0.0f, 0.0f, 0.0f, 1.0f});
    PanelRegistration& registration = managerObject.AddComponent<PanelRegistration>();
    registration.manager = &manager;

    const engine::MeshData quad = engine::Primitives::Plane(engine::Vector2(1.0f));
    auto mesh = std::make_shared<engine::Mesh>(quad, "Panel");
    auto collision = std::make_shared<const engine::MeshData>(quad);
    // The render mesh and the collision data are shared by all panels, while each gets its own
    // material, main texture and mask, so a change to one panel's surface does not show on the
    // others.
    for (int i = 0; i < kPanels; ++i)
    {
        engine::GameObject& panel = _scene.CreateObject("Panel " + std::to_string(i));
        // Panels stand two units apart along x: -3, -1, 1 and 3 for i from 0 to 3, centred on the
        // origin.
        panel.transform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), 1.0f, 5.0f});
        panel.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f}); // faces the player
        auto material = std::make_shared<engine::Material>(CleanableShader::Get());
        panel.AddComponent<engine::MeshRenderer>(mesh, material);
        panel.AddComponent<engine::MeshCollider>(collision);
        DirtyObject& dirty = panel.AddComponent<DirtyObject>();
        dirty.objectName = "Panel " + std::to_string(i);
        dirty._mainTexture = Filled(16, engine::TextureFormat::RGBA32, {0.8f, 0.8f, 0.8f, 1.0f});
        dirty.dirtMaskBase = Filled(16, engine::TextureFormat::R8, {1.0f, 1.0f, 1.0f, 1.0f});
        registration.panels.push_back(&dirty);
    }
}

// Makes a camera move from (0, 3, -8) to (0, 2, -4) over the clip's length, so 1 down and 4
// forward in 2 seconds. The event sits on the last key, which means it marks the end of the move;
// the two clips differ only in name and event.
std::shared_ptr<const engine::AnimationClip> Clip(const char* _name, const char* _event)
{
    auto clip = std::make_shared<engine::AnimationClip>(_name);
    clip->SetLength(kCutSceneLength);
    clip->Target("").position.AddKey(0.0f, {0.0f, 3.0f, -8.0f});
    clip->Target("").position.AddKey(kCutSceneLength, {0.0f, 2.0f, -4.0f});
    clip->AddEvent(kCutSceneLength, _event);
    return clip;
}

CutSceneManager& BuildCutSceneCamera(engine::Scene& _scene)
{
    // LevelFixture::cutScene() finds this object by name, so a rename has to be made in both
    // places.
    engine::GameObject& object = _scene.CreateObject("CutSceneCamera");
    // Camera and listener both start disabled, and nothing in this builder switches them on.
    object.AddComponent<engine::Camera>().SetEnabled(false);
    object.AddComponent<engine::AudioListener>().SetEnabled(false);
    // The controller gets all its states and transitions before the Animator is given it. "Idle"
    // has no clip, while "Start" and "End" are entered through their triggers.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Start", Clip("StartCutScene", "OnCompleteStartCutScene"));
    controller->AddState("End", Clip("EndCutScene", "OnCompleteEndCutScene"));
    controller->AddTriggerTransition("", "Start", "startCutScene");
    controller->AddTriggerTransition("", "End", "endCutScene");
    object.AddComponent<engine::Animator>(controller);
    return object.AddComponent<CutSceneManager>();
}

// The callback captures nothing and builds the whole HUD under the root it is given, so each
// instance has its own stick and pad. The component pointers are handed to UIController here,
// since no scene file wires them.
engine::Prefab HudPrefab()
{
    return engine::Prefab(
        "Hud",
        [](engine::GameObject& _root)
        {
            _root.AddComponent<engine::ui::RectTransform>();
            _root.AddComponent<engine::ui::CanvasScaler>();
            _root.AddComponent<engine::ui::Canvas>();
            UIController& hud = _root.AddComponent<UIController>();
            if (!UIController::instance)
            {
                UIController::instance = &hud; // as its Awake would
            }
            engine::ui::Image& stickArea = engine::ui::UiFactory::CreateImage(_root, "Joystick");
            stickArea.rectTransform()->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {200.0f, 200.0f},
                                           {300.0f, 300.0f});
            FixedJoystick& stick = stickArea.gameObject().AddComponent<FixedJoystick>();
            stick.background = &engine::ui::UiFactory::CreateRect(stickArea.gameObject(), "Background");
            stick.handle = &engine::ui::UiFactory::CreateRect(stickArea.gameObject(), "Handle");
            hud.joystick = &stick;
            engine::ui::Image& padArea = engine::ui::UiFactory::CreateImage(_root, "LookPad");
            // Zero alpha makes the pad's image invisible while the object and its rectangle stay
            // in place for the TouchPad.
            padArea.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            padArea.rectTransform()->Set({0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                         {0.0f, 0.0f});
            TouchPad& pad = padArea.gameObject().AddComponent<TouchPad>();
            pad.horizontalAxisName = "Mouse X";
            pad.verticalAxisName = "Mouse Y";
            hud.touchPad = &pad;
        });
}

void BuildLevel(engine::Scene& _scene, int _sceneStainLevel)
{
    engine::GameObject& floor = _scene.CreateObject("Floor");
    // The collider is 1 high and centred at y -0.5, which puts the walking surface at y 0.
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>(engine::Vector3(0.0f), engine::Vector3(100.0f, 1.0f, 100.0f));
    BuildPanels(_scene);
    CutSceneManager& cutScene = BuildCutSceneCamera(_scene);

    engine::GameObject& spawn = _scene.CreateObject("PlayerSpawnPoint");
    spawn.transform().SetPosition(kSpawnPosition);
    spawn.transform().SetEulerAngles({0.0f, kSpawnYaw, 0.0f});

    // Comes last because it is given pointers to the cut-scene manager and the spawn transform,
    // which have to exist by then.
    GameController& controller = _scene.CreateObject("GameController").AddComponent<GameController>();
    controller.cutSceneManager = &cutScene;
    controller.playerSpawnPoint = &spawn.transform();
    // The count comes from the catalogue itself, so the player carries exactly one model per gun
    // in Guns().
    controller.playerPrefab = PlayerPrefab(Guns().size());
    controller.uiPrefab = HudPrefab();
    controller.sceneStainLevel = _sceneStainLevel;
}

} // namespace

// The gun count is captured by value because the callback runs later, when the prefab is
// instantiated and this parameter is gone.
engine::Prefab PlayerPrefab(size_t _guns)
{
    return engine::Prefab(
        "Player",
        [_guns](engine::GameObject& _root)
        {
            _root.SetActive(false); // the level controller shows the player
            engine::CharacterController& body = _root.AddComponent<engine::CharacterController>();
            body.SetRadius(0.2f);
            engine::CapsuleCollider& capsule = _root.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.2f);
            capsule.SetEnabled(false);
            _root.AddComponent<FirstPersonController>();
            PlayerGuns& guns = _root.AddComponent<PlayerGuns>();
            guns.skinMaterials = SkinMaterial;

            // The name is part of the path GunModel() looks up, as are the "Gun N" children and
            // their "Water" child.
            engine::GameObject& holder = _root.CreateChild("CameraHolder");
            holder.transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
            holder.SetTag("MainCamera");
            holder.AddComponent<engine::Camera>();
            auto box =
                std::make_shared<engine::Mesh>(engine::Primitives::Box(engine::Vector3(0.1f, 0.1f, 0.4f)));
            // Pushing in loop order keeps gunRef[i] in step with gunId i of the catalogue. Guns
            // and their water start inactive; the box mesh is shared, but each body has its own
            // material.
            for (size_t i = 0; i < _guns; ++i)
            {
                engine::GameObject& gun = holder.CreateChild("Gun " + std::to_string(i));
                gun.transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
                gun.SetActive(false);
                engine::GameObject& model = gun.CreateChild("Body");
                model.AddComponent<engine::MeshRenderer>(box, std::make_shared<engine::Material>());
                engine::GameObject& water = gun.CreateChild("Water");
                water.transform().SetLocalPosition({0.0f, 0.0f, 0.25f});
                water.AddComponent<engine::ParticleSystem>();
                water.SetActive(false);
                guns.gunRef.push_back({&gun, &model, &water});
            }
        });
}

// Settings, input and screen size are static engine state that a previous test may have changed,
// so they are brought to a known start before the harness is created.
LevelFixture::LevelFixture()
{
    engine::SettingsStore::Reload();
    engine::Input::Reset();
    engine::Screen::SetSize(1920, 1080);
    testHarness = std::make_unique<testing_support::Harness>();
    testHarness->RegisterScene(0, "Menu",
                               [](engine::Scene& _scene)
                               {
                                   GameManager& manager =
                                       _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                   manager.guns = Guns();
                                   manager.levelManager = Levels();
                                   BuildCommonUI(_scene);
                                   BuildAudioManager(_scene);
                                   BuildAdsAndServices(_scene, kAdSettings, kInterstitialDelay);
                               });
    // Captures the fixture, not the value, so sceneStainLevel is read when a level is built:
    // setting it to 3 before EnterLevel gives a level built with 3. The pointer stays valid
    // because the fixture owns the harness that keeps the callback.
    const auto level = [this](engine::Scene& _scene)
    {
        BuildLevel(_scene, sceneStainLevel);
    };
    for (int i = 0; i < 6; ++i)
    {
        testHarness->RegisterScene(StorySceneOf(i), "Story " + std::to_string(i), level);
    }
    for (int i = 0; i < 3; ++i)
    {
        testHarness->RegisterScene(ChallengeSceneOf(i), "Challenge " + std::to_string(i), level);
    }
}

// Order matters: scenes are unloaded while the services and the world still exist, then the
// services go, since they were built on the harness's world, then the harness. The static engine
// state is reset last, when no object of this fixture is left to alter it.
LevelFixture::~LevelFixture()
{
    testHarness->world().scenes().UnloadAll();
    stand.reset();
    testHarness.reset();
    engine::Screen::ResetToDefault();
    engine::Input::Reset();
    engine::SettingsStore::Reload();
}

services::ServicesConfig LevelFixture::QuickServices()
{
    // The namespace is needed: an unqualified call would find this member function and recurse.
    return testing_support::QuickServices();
}

void LevelFixture::BootMenu(services::ServicesConfig _config)
{
    // Read before _config is moved into the services below, after which its contents can no longer
    // be relied on.
    const double checkDelay = _config.analytics.checkDelay;
    // The services are created before scene 0 loads, because that scene's builder adds the ads and
    // services objects.
    stand = std::make_unique<services::Services>(testHarness->world(), std::move(_config));
    testHarness->LoadScene(0);
    // Goes 0.05 seconds past the configured delay so that the check has surely come due on the
    // stepped clock.
    testHarness->StepSeconds(checkDelay + 0.05);
    // The check finishes on a worker thread on wall time; wait for the main thread to take over.
    testHarness->StepUntilLogged("Analytics are ready to use");
    testHarness->StepSeconds(0.5); // consent, network start-up and the first loads
}

// Needs BootMenu first, since it uses the GameManager and CommonUI instances. The reference writes
// into the live manager, and both selections have to be made before GetSceneIndex is asked for the
// scene.
void LevelFixture::EnterLevel(ModeType _mode, int _level)
{
    LevelManager& levels = GameManager::instance->levelManager;
    levels.selectedModeType = _mode;
    levels.selectedCurrentLevel = _level;
    CommonUI::instance->ShowLoadingPanel();
    testHarness->LoadScene(levels.GetSceneIndex());
}

// Checks before each step, so a level already started returns true without running a frame, and
// zero seconds only checks. Time is counted in harness frame steps, not wall time.
bool LevelFixture::PlayUntilStarted(double _seconds)
{
    for (double t = 0.0; t < _seconds; t += testing_support::Harness::kFrameStep)
    {
        if (GameController::instance && GameController::instance->gameStarted)
        {
            return true;
        }
        testHarness->Step();
    }
    // The loop checks only before stepping, so this catches a start that happened in the very last
    // step.
    return GameController::instance && GameController::instance->gameStarted;
}

// Call only while a level scene with its controller is loaded; player() is the accessor that copes
// with its absence by returning null.
GameController& LevelFixture::controller()
{
    return *GameController::instance;
}

CutSceneManager& LevelFixture::cutScene()
{
    return *testHarness->activeScene().Find("CutSceneCamera")->GetComponent<CutSceneManager>();
}

engine::GameObject* LevelFixture::player()
{
    return GameController::instance ? GameController::instance->player.get() : nullptr;
}

// Returns the "Gun N" holder, the parent of "Body" and "Water", rather than the object with the
// mesh. Null while there is no player.
engine::GameObject* LevelFixture::GunModel(int _gun)
{
    return player() ? player()->Find("CameraHolder/Gun " + std::to_string(_gun)) : nullptr;
}

engine::GameObject* LevelFixture::GunWater(int _gun)
{
    engine::GameObject* gun = GunModel(_gun);
    return gun ? gun->Find("Water") : nullptr;
}

bool LevelFixture::LoadingPanelShown() const
{
    return CommonUI::instance && CommonUI::instance->loadingPanel &&
           CommonUI::instance->loadingPanel->activeSelf();
}

// Reads the file afresh on each call, one entry per line in file order. If the file cannot be
// opened the loop ends at once and the result is empty, so no events and no file look the same to
// the caller.
std::vector<std::string> LevelFixture::AnalyticsEvents() const
{
    std::vector<std::string> lines;
    std::ifstream in(testHarness->dataDir() / services::Analytics::kFileName);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

bool LevelFixture::HasStateFile(const std::string& _directory, const std::string& _item) const
{
    const std::optional<std::filesystem::path> path = SerializationManager::ItemPath(_directory, _item);
    // An item for which ItemPath yields no path counts as not stored, and the test on path also
    // guards the dereference after it.
    return path && std::filesystem::exists(*path);
}

} // namespace level_fixture
