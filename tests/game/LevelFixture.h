#pragma once

// A small level built in code for the level controller's scenarios: a floor, four dirty panels,
// the cleaning manager, the cut-scene camera with its two clips, the level controller with its
// spawn point, a minimal player (body, camera holder, one gun model per catalogue gun with its
// water) and a minimal HUD (joystick and look pad). Behind it the persistent managers of the
// menu scene: the game manager with a small catalogue, the overlay, the audio manager and the
// ads and analytics objects over the stand-in services, on the manual clock.

#include "engine/core/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/services/Services.h"
#include "game/core/GunData.h"
#include "game/levels/LevelManager.h"

#include "Harness.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Material;
} // namespace engine

namespace jetwash
{
class CutSceneManager;
class GameController;
} // namespace jetwash

namespace level_fixture
{

inline constexpr int kPanels = 4;
inline constexpr float kCutSceneLength = 2.0f; // both clips
inline const engine::Vector3 kSpawnPosition{2.0f, 1.0f, -3.0f};
inline constexpr float kSpawnYaw = 30.0f;

// Three guns: stain levels 1, 2, 3; gun 1 rotates its nozzle and has three skins.
std::vector<jetwash::GunData> Guns();
// Six story levels (scenes 1..6; levels 1 and 3 belong to the vehicle mode) and three
// challenge levels (scenes 11..13).
jetwash::LevelManager Levels();
int StorySceneOf(int _level);
int ChallengeSceneOf(int _level);

// The skin materials the player's guns are dressed in, by catalogue name.
std::shared_ptr<engine::Material> SkinMaterial(const std::string& _name);

// Builds the player template: hidden root with the first-person controller, PlayerGuns,
// character controller (radius 0.2) and a disabled capsule collider; camera holder first.
engine::Prefab PlayerPrefab(size_t _guns);

class LevelFixture
{
public:
    LevelFixture();
    ~LevelFixture();

    // Quick stand-ins: no consent asked, adverts fill at once, analytics ready at once.
    static engine::services::ServicesConfig QuickServices();

    // Loads the menu scene with the persistent managers and waits for analytics to be ready.
    void BootMenu(engine::services::ServicesConfig _config = QuickServices());
    // Selects the level and loads its scene behind the loading panel, as the menu's start
    // button does; runs the frame in which it loads.
    void EnterLevel(jetwash::ModeType _mode, int _level);
    // Steps until the controller has started play (at most _seconds).
    bool PlayUntilStarted(double _seconds = 5.0);

    testing_support::Harness& harness() { return *testHarness; }
    engine::services::Services& services() { return *stand; }
    jetwash::GameController& controller();
    jetwash::CutSceneManager& cutScene();
    engine::GameObject* player();
    engine::GameObject* GunModel(int _gun);
    engine::GameObject* GunWater(int _gun);
    bool LoadingPanelShown() const;
    std::vector<std::string> AnalyticsEvents() const;
    bool HasStateFile(const std::string& _directory, const std::string& _item) const;

    int sceneStainLevel = 1; // for the level scenes built from now on

private:
    std::unique_ptr<testing_support::Harness> testHarness;
    std::unique_ptr<engine::services::Services> stand;
};

} // namespace level_fixture
