/*
 * Runs a level from loading to leaving it. Start launches a coroutine that creates the HUD, lets
 * the cleanable objects register, loads or creates the level state, spawns the player and leads
 * into the opening cut-scene or straight into play. Three flags steer the rest: gameDataReady
 * permits saving, gameStarted lets the advert countdown run, and levelComplete bars play from
 * starting again and turns a save into a deletion. Completion credits the progress first and
 * removes the level state after that, then hands over to the end cut-scene, the reward panel and
 * the next scene.
 */
#include "game/gameplay/GameController.h"

#include "game/gameplay/GunHintPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "engine/time/FramePacing.h"
#include "engine/time/Time.h"
#include "game/ads/AdsMediationManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingOverlay.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/gameplay/LevelHud.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/input/BaseJoystick.h"
#include "game/input/FirstPersonController.h"
#include "game/input/LookSensitivity.h"
#include "game/input/TouchPad.h"

#include <cmath>
#include <string>

namespace jetwash
{

engine::Handle<GameController> GameController::instance;

namespace
{
// How far below a place the ground may be, and how far above it the ray starts (a saved
// place may sit a little inside a slope).
constexpr float kGroundSearchBelow = 200.0f;
constexpr float kGroundSearchAbove = 1.0f;

// A place at height 10 is searched from 11 down to -190. The finite checks come first, so a
// damaged saved position does not reach the physics query.
bool HasGroundBelow(const engine::Vector3& _place)
{
    engine::RaycastHit hit;
    return std::isfinite(_place.x) && std::isfinite(_place.y) && std::isfinite(_place.z) &&
           engine::Physics::Raycast(_place + engine::Vector3(0.0f, kGroundSearchAbove, 0.0f),
                                    engine::Vector3(0.0f, -1.0f, 0.0f), hit,
                                    kGroundSearchAbove + kGroundSearchBelow);
}

constexpr float kUpdateGunHintSeconds = 5.0f;

LevelHud* Hud()
{
    return LevelHud::instance.get();
}

// Returns null for an index outside the catalogue or when there is no game manager. The pointer
// leads into the manager's own list, so use it at once and do not keep it.
const GunData* CatalogueGun(int _index)
{
    if (!GameManager::instance || _index < 0 ||
        _index >= static_cast<int>(GameManager::instance->guns.size()))
    {
        return nullptr;
    }
    return &GameManager::instance->guns[static_cast<size_t>(_index)];
}

} // namespace

void GameController::Awake()
{
    engine::ClaimSingleton(instance, *this, false);
}

void GameController::Start()
{
    // A controller that does not hold the singleton stops here, so it loads no state and spawns no
    // second player.
    if (instance.get() != this)
    {
        return;
    }
    if (LoadingOverlay::instance)
    {
        LoadingOverlay::instance->SetTimeScale(1);
    }
    else
    {
        engine::Time::SetTimeScale(1.0f);
    }
    if (GameManager::instance)
    {
        const LevelManager& levels = GameManager::instance->levelManager;
        // Any mode other than the challenge mode is treated as story mode.
        isStoryMode = levels.selectedModeType != ModeType::ChallengeMode;
        // Kept as a copy because completing the level may change the manager's selection, while
        // the completion event still has to name this level.
        currentLevel = levels.selectedCurrentLevel;
    }
    StartCoroutine(InitializeGame());
    if (GameManager::instance)
    {
        // For level 3 the event is "storySceneLoad_3" in story mode and "chalngSceneLoad_3"
        // otherwise.
        GameManager::instance->SendFirebaseEvent((isStoryMode ? "storySceneLoad_" : "chalngSceneLoad_") +
                                                 std::to_string(currentLevel));
    }
}

// Each step relies on the ones before it: the HUD must exist before the player is wired to its
// controls, and the objects must be registered before the state is loaded, because a fresh state
// takes its size from their number.
engine::Routine GameController::InitializeGame()
{
    if (uiPrefab.valid())
    {
        engine::Instantiate(uiPrefab);
    }
    co_await engine::NextFrame{};
    co_await engine::NextFrame{}; // every cleanable object has registered by now
    gameData = LoadGameData();
    // From here on a pause or quit may write the state; earlier it would have replaced a good save
    // with an empty one.
    gameDataReady = true;
    if (CleaningManager::instance)
    {
        // The cleaned flags go to the manager before the part-washed masks are restored on top of
        // them.
        CleaningManager::instance->SetCleaningObjects(gameData.cleanedObjects);
        // A fresh state has no masks to restore. The overall progress is worked out again if at
        // least one mask was restored, since restoring sets an object's share without telling the
        // manager.
        if (!isDataNotSave && StateFile().RestoreMasks(*CleaningManager::instance) > 0)
        {
            CleaningManager::instance->UpdateOverallProgress();
        }
    }
    SpawnPlayer();
    if (LevelHud* hud = Hud())
    {
        hud->InitializeUI();
    }
    co_await engine::NextFrame{};
    CheckCutSceneCanPlay();
}

// Needs gameData to be loaded. Places the player, then collects the components that guns, sitting
// and adverts use later; most of those uses allow for a component being absent.
void GameController::SpawnPlayer()
{
    engine::GameObject& spawned = engine::Instantiate(playerPrefab);
    spawned.transform().SetPosition(gameData.playerPos);
    // Yaw turns the whole body, and pitch turns the first child alone. SaveGameData reads the
    // angles back from the same two transforms, so both places must change together.
    spawned.transform().SetRotation(engine::Euler(0.0f, gameData.playerRot.y, 0.0f));
    if (engine::GameObject* head = spawned.child(0))
    {
        head->transform().SetLocalRotation(engine::Euler(gameData.playerRot.x, 0.0f, 0.0f));
    }
    isSitting = gameData.isSit;
    player = &spawned;

    firstPersonController = spawned.GetComponent<FirstPersonController>();
    if (firstPersonController)
    {
        LookSensitivity::ApplyTo(*firstPersonController);
    }
    if (firstPersonController && Hud())
    {
        firstPersonController->joystick = Hud()->Joystick();
        firstPersonController->touchPad = Hud()->LookPad();
    }
    playerGuns = spawned.GetComponent<PlayerGuns>();
    characterController = spawned.GetComponent<engine::CharacterController>();
    capsuleCollider = spawned.GetComponent<engine::CapsuleCollider>();

    // Puts the body straight into the saved pose, without the gradual change that ToggleSitStand
    // starts.
    SitStandTransition::Place(PlayerBody(), isSitting);
    if (LevelHud* hud = Hud(); hud && isSitting)
    {
        // Needed just for a sitting player, as the sprite is otherwise left in its initial state.
        hud->ChangeSitStandSprite(true);
    }
    if (capsuleCollider)
    {
        capsuleCollider->SetEnabled(true);
    }
}

// Chooses between the opening cut-scene for a fresh level and immediate play for a resumed one.
// The manager is initialised on each path, since the end cut-scene needs it even where the opening
// one is skipped.
void GameController::CheckCutSceneCanPlay()
{
    if (cutSceneManager)
    {
        cutSceneManager->InitializeCutScene();
    }
    if (levelComplete)
    {
        // Completed while it started (every restored object clean): the end cut-scene follows.
        if (LoadingOverlay::instance)
        {
            LoadingOverlay::instance->HideLoadingPanel();
        }
        return;
    }
    // isDataNotSave means that no saved state was found, so this is a first start and the opening
    // is shown.
    if (isDataNotSave)
    {
        if (LoadingOverlay::instance)
        {
            LoadingOverlay::instance->HideLoadingPanel();
        }
        if (cutSceneManager)
        {
            cutSceneManager->SetStartCutScene();
        }
        else
        {
            // Without a cut-scene nothing would ever start play.
            engine::Debug::LogWarning("GameController: no cut-scene manager, play starts at once");
            OnCompleteStartCutScene();
        }
        return;
    }
    // Play is set up before the loading panel goes, so the HUD, the gun and the player are in
    // place when the level becomes visible.
    OnCompleteStartCutScene();
    if (LoadingOverlay::instance)
    {
        LoadingOverlay::instance->HideLoadingPanel();
    }
}

// Called at the end of the opening cut-scene, or directly when there is none to show. gameStarted
// is set last, once the HUD, gun and player are ready, and it lets the advert countdown run.
void GameController::OnCompleteStartCutScene()
{
    if (levelComplete)
    {
        return; // once complete, play never starts
    }
    if (LevelHud* hud = Hud())
    {
        hud->ShowGamePlayUI(true);
    }
    EnablePlayerGun();
    ShowPlayer(true);
    gameStarted = true;
}

void GameController::Update()
{
    if (engine::Time::timeScale() > 0.0f)
    {
        engine::FramePacing::KeepRunning(); // a level in play runs every frame, looked at or not
    }
    // Comes before the countdown, so a frame in which an advert appears is already left out of it.
    HoldTimeWhileAdvertShows();
    if (gameStarted && !timeHeldForAdvert)
    {
        CheckForAd();
    }
}

// As on a phone, where a full-screen advert sends the game to the background, the level's time
// stands still under it, so the countdown to the next advert does not count this one.
void GameController::HoldTimeWhileAdvertShows()
{
    const bool shown = engine::Input::modalOverlayShown();
    // Acts on a change alone. Without this, the second frame of an advert would store the time
    // scale of 0 as the one to return to.
    if (shown == timeHeldForAdvert)
    {
        return;
    }
    timeHeldForAdvert = shown;
    if (shown)
    {
        // If the game stood at 0 already, as in a pause, 0 is remembered and it stays paused after
        // the advert.
        timeScaleBeforeAdvert = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
    }
    else if (engine::Time::timeScale() == 0.0f)
    {
        engine::Time::SetTimeScale(timeScaleBeforeAdvert); // unless the advert's outcome set it
    }
}

void GameController::LateUpdate()
{
    // Advances a change of pose begun by ToggleSitStand; the body is gathered anew each frame, so
    // missing parts show up as null.
    sitStand.Step(PlayerBody(), engine::Time::deltaTime());
}

void GameController::OnDestroy()
{
    if (AudioManager::instance)
    {
        AudioManager::instance->StopAudioOnWasherStop();
    }
}

// Saves on the way into the background whether or not play has begun. Coming back does nothing
// here.
void GameController::OnApplicationPause(bool _paused)
{
    if (_paused)
    {
        if (LevelHud* hud = Hud(); hud && gameStarted)
        {
            hud->PauseIfInPlay(); // as on a phone: back from the background into the pause panel
        }
        SaveGameData();
    }
}

void GameController::OnApplicationQuit()
{
    engine::Debug::Log("Called On Quit");
    SaveGameData();
}

// ---- Guns ----

void GameController::EnablePlayerGun()
{
    if (playerGuns && GameManager::instance)
    {
        // The gun in use comes from the game manager, so the choice made outside the level carries
        // into it.
        playerGuns->EnablePlayerGun(GameManager::instance->GetCurrentGunIndex());
    }
    if (CleaningManager::instance)
    {
        CleaningManager::instance->PlayerGunChange(false);
    }
    // Both checks ask for the selected gun, so they have to follow the switch.
    CheckNozleCanRotate();
    CheckCurrentGunCanRemoveDirt();
}

void GameController::ChangePlayerGun(int _gunIndex, bool _isWaterParticleEnable)
{
    // The limit here is the number of gun models on the player, which is a separate list from the
    // catalogue that the checks below look in.
    if (playerGuns && (_gunIndex < 0 || _gunIndex >= static_cast<int>(playerGuns->gunRef.size())))
    {
        // Keep the gun in hand rather than hide it for a model that is not there.
        engine::Debug::LogError("GameController: no gun " + std::to_string(_gunIndex) + " to change to");
        return;
    }
    if (instance && instance->playerGuns)
    {
        // The old gun is hidden first, while it is still the selected one.
        instance->playerGuns->HidePlayerGun();
    }
    if (playerGuns)
    {
        playerGuns->EnablePlayerGun(_gunIndex);
    }
    if (CleaningManager::instance)
    {
        // Told after the switch, so that whatever the manager asks about the current gun concerns
        // the new one.
        CleaningManager::instance->PlayerGunChange(_isWaterParticleEnable);
    }
    CheckNozleCanRotate();
    CheckCurrentGunCanRemoveDirt();
}

void GameController::CheckNozleCanRotate()
{
    const GunData* gun = CatalogueGun(GetSelectedGunIndex());
    LevelHud* hud = Hud();
    if (gun && hud)
    {
        hud->EnableNozleBtn(gun->canNozleRotate);
    }
}

void GameController::CheckCurrentGunCanRemoveDirt()
{
    const GunData* gun = CatalogueGun(GetSelectedGunIndex());
    // A gun of level 1 in a scene of level 2 brings up the hint; equal levels do not, matching the
    // rule by which DirtyObject lets a strike through.
    if (gun && gun->stainLevel < sceneStainLevel)
    {
        StartUpdateGunHint(gun->stainLevel);
    }
}

void GameController::StartUpdateGunHint(int _gunStainLevel)
{
    engine::Debug::Log("Update gun hint: gun stain level " + std::to_string(_gunStainLevel) +
                       " is below scene stain level " + std::to_string(sceneStainLevel));
    if (GunHintPanel::instance)
    {
        GunHintPanel::instance->StartShowUpdateGunHintPanel(static_cast<int>(kUpdateGunHintSeconds));
    }
}

engine::GameObject* GameController::GetCurrentGunParticle() const
{
    return playerGuns ? playerGuns->GetCurrentGunParticle() : nullptr;
}

int GameController::GetSelectedGunStainLevel() const
{
    return playerGuns ? playerGuns->GetSelectedGunStainLevel() : 0;
}

int GameController::GetSelectedGunIndex() const
{
    // Without guns the answer is 0, which is also a valid catalogue index, so callers cannot tell
    // the two cases apart.
    return playerGuns ? playerGuns->GetSelectedGunIndex() : 0;
}

void GameController::HidePreviousGun()
{
    if (playerGuns)
    {
        playerGuns->HidePlayerGun();
    }
}

void GameController::ShowPlayer(bool _res)
{
    if (player)
    {
        player->SetActive(_res);
    }
}

// ---- Sitting and standing ----

SitStandTransition::Body GameController::PlayerBody() const
{
    // Any of the three may be null, before the player is spawned or when the prefab lacks the
    // part.
    return {player ? &player->transform() : nullptr, characterController.get(), capsuleCollider.get()};
}

void GameController::ToggleSitStand()
{
    // Standing up needs room overhead, so it can be refused; sitting down is not checked. A
    // refusal leaves both the pose and the sprite as they were.
    if (isSitting && firstPersonController && !firstPersonController->CheckPlayerCanStand())
    {
        if (LevelHud* hud = Hud())
        {
            hud->ShowNotification("Player Can Not Stand Here", 2.0f);
        }
        return;
    }
    isSitting = !isSitting;
    // This starts the movement; LateUpdate carries it out over the following frames.
    sitStand.Begin(isSitting);
    if (LevelHud* hud = Hud())
    {
        hud->ChangeSitStandSprite(isSitting);
    }
}

// ---- Interstitial countdown ----

void GameController::CheckForAd()
{
    // Whether an advert is ready is passed as a function, which leaves it to the countdown when to
    // ask. The time step is scaled, so the countdown stands still while the level is paused.
    const AdvertCountdown::Tick tick = adCountdown.Step(
        engine::Time::deltaTime(),
        [] { return AdsMediationManager::instance && AdsMediationManager::instance->CanShowInterstitial(); });
    if (LevelHud* hud = Hud())
    {
        hud->UpdateAdsTimer(tick.notice);
    }
    if (!tick.showAdvert)
    {
        return;
    }
    // Prefers the registered controller and falls back to the one found on the spawned player.
    FirstPersonController* body =
        FirstPersonController::instance ? FirstPersonController::instance.get() : firstPersonController.get();
    if (body && body->joystick)
    {
        // Ends a drag or look in progress, so the player does not go on moving from a touch that
        // began before the advert.
        body->joystick->StopDrag();
    }
    if (body && body->touchPad)
    {
        body->touchPad->DisbaleTouch();
    }
    ShowInterstitialAd();
}

void GameController::ShowInterstitialAd()
{
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowInterstitial();
    }
    // Restarted even when there is no adverts manager; otherwise the countdown would stay run out.
    adCountdown.Restart();
}

// ---- Completion and leaving ----

void GameController::OnLevelComplete()
{
    if (levelComplete)
    {
        return; // FINISH, then the last object cleaning itself, would credit the next level too
    }
    // Cleared before the notice is hidden, so that CheckForAd does not run again and bring it
    // back.
    gameStarted = false;
    LevelHud* hud = Hud();
    if (hud)
    {
        hud->HideAdNotification();
    }
    levelComplete = true;
    if (hud)
    {
        hud->ShowGamePlayUI(false);
    }
    // The completion has to be credited before the next call, which saves the player's progress
    // and then deletes the level state.
    GetNextLevelIndex();
    DeleteLevelDataOnceProgressIsSaved();
    if (cutSceneManager)
    {
        // The one-second delay leaves the finished scene in view before the end cut-scene begins.
        cutSceneManager->Invoke(&CutSceneManager::SetEndCutScene, 1.0f);
    }
    if (GameManager::instance)
    {
        GameManager::instance->SendFirebaseEvent("levelCompleted_" + std::to_string(currentLevel));
    }
}

// Lets the level manager of the mode in play record the completion and move its selection on. The
// locked-panel text is prepared here, although the panel is shown by CheckNextSceneCanLoad if it
// turns out to be needed.
void GameController::GetNextLevelIndex()
{
    if (!GameManager::instance)
    {
        return;
    }
    LevelManager& levels = GameManager::instance->levelManager;
    LevelHud* hud = Hud();
    bool replayed = false;
    if (isStoryMode)
    {
        if (hud)
        {
            hud->SetTextInLevelLockedPanel("Next Level Is Locked\nFirst Complete It\nFrom Story Mode");
        }
        replayed = levels.OnStoryLevelCompleted();
    }
    else
    {
        if (hud)
        {
            hud->SetTextInLevelLockedPanel("Next Level Is Locked\nFirst Complete It\nFrom Challenge Mode");
        }
        replayed = levels.OnChallengeLevelCompleted();
    }
    // A level completed before earns the ten percent reward instead of the usual one.
    if (replayed)
    {
        SetRewardTenPercent();
    }
}

void GameController::SetRewardTenPercent()
{
    if (CleaningManager::instance)
    {
        CleaningManager::instance->SetTenPecentCoinsReward();
        CleaningManager::instance->SetTenPecentTicketsReward();
    }
}

void GameController::OnCompleteEndCutScene()
{
    if (LevelHud* hud = Hud())
    {
        hud->ShowGamePlayUI(true);
        hud->ShowRewardPanel();
    }
}

void GameController::CheckNextSceneCanLoad()
{
    if (!GameManager::instance)
    {
        LoadScene(0);
        return;
    }
    const LevelManager& levels = GameManager::instance->levelManager;
    // Read after completion, when it stands for what comes next: 0 leads to scene 0, -1 shows the
    // locked panel and stays in this scene, and any other value loads the scene the manager names.
    const int next = levels.selectedCurrentLevel;
    if (next == 0)
    {
        LoadScene(0);
    }
    else if (next == -1)
    {
        if (LevelHud* hud = Hud())
        {
            hud->ShowLevelLockedPanel();
        }
    }
    else
    {
        LoadScene(levels.GetSceneIndex());
    }
}

void GameController::LoadScene(int _sceneIndex)
{
    if (LoadingOverlay::instance)
    {
        // The overlay's routine fills the bar and loads the scene, so nothing more is to be done
        // here.
        StartCoroutine(LoadingOverlay::instance->FillSliderAndLoadScene(_sceneIndex));
        return;
    }
    engine::Debug::LogWarning("GameController: no overlay, loading scene " + std::to_string(_sceneIndex) +
                              " without the loading bar");
    engine::World::Current()->scenes().LoadScene(_sceneIndex);
}

// ---- Level state ----

GameData GameController::LoadGameData()
{
    if (std::optional<GameData> saved = StateFile().Load())
    {
        // A saved place with nothing under it (the level changed, or the file was edited) would
        // drop the player for ever: they start at the spawn point, the rest of the state stays.
        if (playerSpawnPoint && !HasGroundBelow(saved->playerPos))
        {
            engine::Debug::LogWarning("the saved place has no ground under it; starting at the spawn point");
            saved->playerPos = playerSpawnPoint->position();
        }
        // Moved out of the optional to spare a copy of the flags.
        return std::move(*saved);
    }
    engine::Debug::Log("Constructor called");
    // One flag for each object registered so far, which is why the start routine waits before it
    // calls this.
    GameData fresh(CleaningManager::instance ? CleaningManager::instance->totalObjects : 0);
    if (playerSpawnPoint)
    {
        fresh.playerPos = playerSpawnPoint->position();
        fresh.playerRot = playerSpawnPoint->eulerAngles();
    }
    // Marks the level as new: InitializeGame then restores no masks, and CheckCutSceneCanPlay
    // shows the opening.
    isDataNotSave = true;
    return fresh;
}

void GameController::SaveGameData()
{
    if (!gameDataReady)
    {
        return; // the start routine has not loaded or created the state yet
    }
    if (levelComplete)
    {
        engine::Debug::Log("Destroy Data");
        // Tries the deletion again, which matters when saving the progress failed at completion
        // and the level state was kept.
        DeleteLevelDataOnceProgressIsSaved();
        return;
    }
    engine::Debug::Log("Saving Game Data");
    if (player)
    {
        engine::Transform& body = player->transform();
        gameData.playerPos = body.position();
        // Stores the body's yaw and the head's pitch, the two angles that SpawnPlayer puts back.
        gameData.playerRot.y = body.eulerAngles().y;
        if (engine::GameObject* head = player->child(0))
        {
            gameData.playerRot.x = head->transform().localEulerAngles().x;
        }
    }
    gameData.isSit = isSitting;
    // The manager may be null here, so Save receives a pointer and not a reference.
    StateFile().Save(gameData, CleaningManager::instance.get());
}

void GameController::DeleteLevelData()
{
    StateFile().Delete();
}

// The test itself performs the save. A failed one keeps the level state for a later attempt;
// without a game manager there is no progress to save and the state is deleted at once.
void GameController::DeleteLevelDataOnceProgressIsSaved()
{
    // The record with the completion goes to disk first, so a crash in between loses neither.
    if (GameManager::instance && !GameManager::instance->SavePlayerData().ok)
    {
        engine::Debug::LogWarning("GameController: the progress is not saved, the level state is kept");
        return;
    }
    DeleteLevelData();
}

void GameController::ObjectCleaned(int _objID)
{
    // With 12 flags the valid IDs are 0 to 11. An object that has not registered still has the ID
    // -1 and is refused too.
    if (_objID < 0 || _objID >= static_cast<int>(gameData.cleanedObjects.size()))
    {
        // A state saved when the level had fewer objects: its flags never grow.
        engine::Debug::LogError("GameController: object " + std::to_string(_objID) +
                                " has no cleaned flag (" + std::to_string(gameData.cleanedObjects.size()) +
                                " flags)");
        return;
    }
    // Changes the state in memory; it reaches the disk with the next SaveGameData.
    gameData.cleanedObjects[static_cast<size_t>(_objID)] = true;
}

} // namespace jetwash
