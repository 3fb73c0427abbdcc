#pragma once

// Runs one level from the moment its scene starts until the next scene loads: brings up the
// HUD, restores or creates the level state, spawns the player where the state says, plays the
// start cut-scene for a fresh level, equips the gun and checks it can shift the level's dirt,
// sits the player down and stands it up with a smooth change of size, counts down to
// interstitial adverts during play, and closes the level when the last object is clean
// (progress, end cut-scene, reward). One per level scene, reached through `instance`.
// Main thread only; per frame only the countdown test runs, plus a running sit/stand change.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameData.h"
#include "game/gameplay/AdvertCountdown.h"
#include "game/gameplay/LevelStateFile.h"
#include "game/gameplay/SitStandTransition.h"

#include <string>

namespace engine
{
class CapsuleCollider;
class CharacterController;
class GameObject;
class Transform;
} // namespace engine

namespace jetwash
{

class CutSceneManager;
class FirstPersonController;
class PlayerGuns;

class GameController : public engine::Behaviour
{
public:
    static engine::Handle<GameController> instance;

    // Designer values.
    engine::Handle<CutSceneManager> cutSceneManager;
    engine::Prefab playerPrefab;               // the player template (built hidden)
    engine::Handle<engine::GameObject> player; // the spawned player
    engine::Handle<engine::Transform> playerSpawnPoint;
    engine::Prefab uiPrefab; // the HUD
    int sceneStainLevel = 1;

    static constexpr float transitionDuration = SitStandTransition::transitionDuration;
    static constexpr float adShowTime = AdvertCountdown::adShowTime;
    static constexpr float sitScale = SitStandTransition::sitScale;
    static constexpr float sitRadius = SitStandTransition::sitRadius;

    bool isSitting = false;
    // The running sit/stand change: its targets, spring speed and progress.
    SitStandTransition sitStand;
    engine::Handle<engine::CharacterController> characterController;
    engine::Handle<engine::CapsuleCollider> capsuleCollider;
    engine::Handle<PlayerGuns> playerGuns;
    GameData gameData;
    bool isStoryMode = true;
    int currentLevel = 0;
    bool isDataNotSave = false;
    bool levelComplete = false;
    bool gameStarted = false;
    // The interstitial countdown and its timer (adTimer()).
    AdvertCountdown adCountdown;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override; // the sit/stand change, after every other update of the frame
    void OnDestroy() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

    void OnCompleteStartCutScene();
    void OnLevelComplete();
    void OnCompleteEndCutScene();
    void SetRewardTenPercent();
    void CheckNextSceneCanLoad();
    void LoadScene(int _sceneIndex);
    void ToggleSitStand();
    void ChangePlayerGun(int _gunIndex, bool _isWaterParticleEnable);
    void EnablePlayerGun();
    void CheckNozleCanRotate();
    void CheckCurrentGunCanRemoveDirt();

    // Level state (saved on pause, quit and home; deleted on completion, once the player
    // record with the completion is saved).
    void ObjectCleaned(int _objID);
    void SaveGameData();
    void DeleteLevelData();

    engine::GameObject* GetCurrentGunParticle() const;
    int GetSelectedGunStainLevel() const;
    int GetSelectedGunIndex() const;
    int GetSceneStainLevel() const { return sceneStainLevel; }
    void HidePreviousGun();
    void ShowPlayer(bool _res);
    void ShowInterstitialAd();

    // The level state is in memory (the start routine has loaded or created it).
    bool hasGameData() const { return gameDataReady; }

private:
    engine::Routine InitializeGame();
    GameData LoadGameData();
    void SpawnPlayer();
    void CheckCutSceneCanPlay();
    void GetNextLevelIndex();
    void CheckForAd();
    SitStandTransition::Body PlayerBody() const;
    void DeleteLevelDataOnceProgressIsSaved();
    void HoldTimeWhileAdvertShows();
    LevelStateFile StateFile() const { return {isStoryMode, currentLevel}; }
    // Where the gun inventory's update-gun hint starts for a gun too weak for the level.
    void StartUpdateGunHint(int _gunStainLevel);

    bool gameDataReady = false;
    bool timeHeldForAdvert = false;
    float timeScaleBeforeAdvert = 1.0f;
    engine::Handle<FirstPersonController> firstPersonController; // the spawned player's
};

} // namespace jetwash
