// The shipped levels played through with every real piece in place: the level scenes built from
// their files, the HUD template, the player template, the persistent managers of the menu scene
// and the stand-in ad services, on the manual clock. What a player sees at each step is read off
// the HUD's own objects.

#include "Harness.h"
#include "QuickServices.h"
#include "SceneButtons.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/time/FramePacing.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelFileIndex.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/hud/DirtMarker.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace
{
using namespace engine;
using namespace jetwash;

// Brings the game up as far as the menu scene, with the shipped levels registered and ready to
// load. The tests then call Enter, wait with PlayUntilStarted, and reach the running level through
// the instance pointers of its managers.
class LevelPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings, input and screen size are reached through static calls and outlive a fixture,
        // so each test puts them back to a known start. One test leaves the screen 2400 pixels
        // wide.
        SettingsStore::Reload();
        Input::Reset();
        Screen::SetSize(1920, 1080);
        const std::filesystem::path contentDir = JETWASH_CONTENT_DIR;
        LoadedContent loaded = LoadGameContent(contentDir);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on content
        // that did not load.
        ASSERT_TRUE(loaded.content) << loaded.error;
        content = *loaded.content;
        const LevelFileIndex index = IndexLevelFiles(contentDir / "levels", &content.levelManager);
        ASSERT_TRUE(index.error.empty()) << index.error;
        for (const auto& [scene, file] : index.files)
        {
            LoadedLevelFile level = LoadLevelFile(file);
            ASSERT_TRUE(level.level) << level.error;
            // The levels keep the order of index.files. The tests depend on it: they take
            // levels[0] as story level 0 and levels[1] as the one that follows.
            levels.push_back(*level.level);
        }
        // The lambda runs when scene 0 is loaded, not here, and reads content through this. It
        // therefore runs again each time a test goes home to the menu.
        harness.RegisterScene(
            0, "Menu",
            [this](Scene& _scene)
            {
                auto& manager = _scene.CreateObject("GameManager").AddComponent<GameManager>();
                manager.guns = content.guns;
                manager.levelManager = content.levelManager;
                BuildCommonUI(_scene);
                BuildAudioManager(_scene);
                BuildAdsAndServices(_scene,
                                    {{"admob.android.interstitial", "admob-interstitial-unit"},
                                     {"admob.android.rewarded", "admob-rewarded-unit"}},
                                    10.0f);
            });
        for (const LevelFile& level : levels)
        {
            // The lambda keeps a reference to an element of levels. The vector is complete by now
            // and must not grow afterwards, as a reallocation would leave these references
            // dangling.
            harness.RegisterScene(level.sceneIndex, "Level",
                                  [this, &level](Scene& _scene)
                                  { BuildLevelScene(_scene, level, content.guns); });
        }
        services::ServicesConfig config = testing_support::QuickServices();
        for (services::AdNetworkConfig* network : {&config.objectAds, &config.unitAds})
        {
            // Set before the config is moved into Services below; a change made to this local
            // after the move would not reach them.
            network->rewardedLength = 1.0;
        }
        // The services are in place before the menu scene, which builds the ads objects, is
        // loaded. The tests begin once the log says that analytics are ready, plus half a second
        // to settle.
        stand = std::make_unique<services::Services>(harness.world(), std::move(config));
        harness.LoadScene(0);
        harness.StepUntilLogged("Analytics are ready to use");
        harness.StepSeconds(0.5);
    }

    // Starts a story level as a choice in the menu would. It needs the GameManager and CommonUI
    // that the menu scene made, so SetUp must have loaded scene 0. The mode and level are set
    // first because GetSceneIndex works from them.
    void Enter(int _storyLevel)
    {
        LevelManager& levelManager = GameManager::instance->levelManager;
        levelManager.selectedModeType = ModeType::StoryMode;
        levelManager.selectedCurrentLevel = _storyLevel;
        CommonUI::instance->ShowLoadingPanel();
        harness.LoadScene(levelManager.GetSceneIndex());
    }
    // Steps frame by frame until play begins, and returns false if _seconds of game time pass
    // first, so that callers can assert on it. The flag is tested before each step, so a level
    // already in play is not moved on by a frame. GameController::instance may still be null while
    // the scene loads.
    bool PlayUntilStarted(double _seconds = 20.0)
    {
        for (double t = 0.0; t < _seconds; t += testing_support::Harness::kFrameStep)
        {
            if (GameController::instance && GameController::instance->gameStarted)
            {
                return true;
            }
            harness.Step();
        }
        return false;
    }
    // Asks for activeInHierarchy rather than the object's own flag, so a panel that is on under a
    // hidden parent counts as not shown. A null handle also counts as not shown.
    static bool Shown(const Handle<GameObject>& _object) { return _object && _object->activeInHierarchy(); }
    // A left click with the mouse at a point (pixels, bottom-left), a frame down and a frame up.
    void Click(Vector2 _point)
    {
        // The pointer is moved before the press so that the press lands where it already is. Down
        // and up go into separate frames so that each is seen as its own change.
        Input::FeedMouseMove(_point);
        Input::FeedMouseButton(MouseButton::kLeft, true, _point);
        harness.Step();
        Input::FeedMouseButton(MouseButton::kLeft, false, _point);
        harness.Step();
    }
    // Takes two frames, like Click: one with the key down and one with it up. Code that acts on
    // the press has run by the time this returns.
    void KeyPress(KeyCode _key)
    {
        Input::FeedKey(_key, true);
        harness.Step();
        Input::FeedKey(_key, false);
        harness.Step();
    }
    // The object must have a RectTransform, as the result of GetComponent is used unchecked. A
    // rect at x 100 with width 40 gives 120, in the same bottom-left pixels that Click takes.
    static Vector2 CentreOf(const Handle<GameObject>& _object)
    {
        const ui::UiRect r = _object->GetComponent<ui::RectTransform>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    static std::string TextOf(const Handle<ui::Text>& _text) { return _text ? _text->text() : "<none>"; }
    // Level 0 is saved as st/0stdata under the harness's data directory, the same folder and name
    // that the restore test hands to SerializationManager::Save.
    bool StateFileOf(int _level) const
    {
        return std::filesystem::exists(harness.dataDir() / "st" / (std::to_string(_level) + "stdata"));
    }

    testing_support::Harness harness;
    GameContent content;
    std::vector<LevelFile> levels;
    // Declared last so that it is destroyed first: it was built on the harness's world, which must
    // still exist then. For the same reason harness stands first among the members.
    std::unique_ptr<services::Services> stand;
};

TEST_F(LevelPlayTest, AFreshLevelPlaysItsCutSceneThenCleaningEveryObjectEndsInTheRewardAndTheNextLevel)
{
    // Noted before play, because the claim is checked as a difference from the starting balance
    // and not as a fixed sum.
    const int coins = GameManager::instance->GetCoins();
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    EXPECT_TRUE(Shown(hud.gamePlayCanvas));
    EXPECT_FALSE(Shown(CommonUI::instance->loadingPanel));
    EXPECT_EQ(TextOf(hud.overallCleaningProgressTxt), "0%");

    CleaningManager& cleaning = *CleaningManager::instance;
    const int reward = cleaning.GetTotalCoinsReward();
    const int tickets = cleaning.GetTotalTicketsReward();
    EXPECT_GT(reward, 0);
    for (const Handle<DirtyObject>& object : cleaning.dirtyObjects)
    {
        // Completes an object in one call. The last of them completes the whole level within that
        // call, which is why the checks below need no step first.
        object->SetDirtMaskToBlack();
    }
    EXPECT_TRUE(GameController::instance->levelComplete);
    EXPECT_FALSE(Shown(hud.gamePlayCanvas));
    EXPECT_FALSE(StateFileOf(0));
    EXPECT_EQ(GameManager::instance->GetCompletedStoryLevel(), 1);

    // The end cut-scene starts a second later and ends in the reward panel.
    harness.StepSeconds(0.9);
    EXPECT_TRUE(GameController::instance->player->activeSelf());
    harness.StepSeconds(0.2);
    EXPECT_FALSE(GameController::instance->player->activeSelf());
    // The frame limit makes a panel that does not come fail the assertion below instead of hanging
    // the test.
    for (int frame = 0; frame < 60 * 30 && !Shown(hud.rewardPanel); ++frame)
    {
        harness.Step();
    }
    ASSERT_TRUE(Shown(hud.rewardPanel));
    EXPECT_EQ(TextOf(hud.coinTxtInRewardPanel), std::to_string(reward));

    hud.RewardClaimBtnClicked();
    EXPECT_EQ(GameManager::instance->GetCoins(), coins + reward);
    // A lower bound, since the tickets held beforehand are not noted; coins are compared exactly.
    EXPECT_EQ(GameManager::instance->GetTickets() >= tickets, true);
    ASSERT_TRUE(Shown(hud.doubleRewardPanel));
    // Turning down the double reward is what moves the game on, so the next level's scene should
    // be active within the second stepped here.
    hud.HideDoubleRewardPanelBtnClicked();
    harness.StepSeconds(1.0);
    EXPECT_EQ(harness.world().scenes().activeScene().buildIndex(), levels[1].sceneIndex)
        << "the next story level";
    EXPECT_FALSE(StateFileOf(0));
}

TEST_F(LevelPlayTest, GoingHomeWithThreeObjectsCleanResumesThereWithoutTheCutScene)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    CleaningManager& cleaning = *CleaningManager::instance;
    // At least one object must stay dirty. With just three, the loop would complete the level, and
    // a completed level keeps no state to resume.
    ASSERT_GT(cleaning.totalObjects, 3);
    for (int i = 0; i < 3; ++i)
    {
        // Washed past its share: the object completes the way a strike completes it.
        DirtyObject& object = *cleaning.dirtyObjects[static_cast<size_t>(i)];
        object.cleanedPixels = object.totalPixels;
        object.CheckCleanedPercentage();
    }
    // Read now because this CleaningManager goes away with the scene; the number is compared with
    // the HUD's text after the return.
    const int shown = cleaning.overallProgress();
    UIController::instance->PauseBtnClicked();
    UIController::instance->GoToHomeBtnClicked();
    // No frame has been stepped since the button, so the state must be written by the call itself
    // and not when the scene changes.
    EXPECT_TRUE(StateFileOf(0));
    harness.StepSeconds(0.6);
    EXPECT_EQ(harness.world().scenes().activeScene().buildIndex(), 0);

    Enter(0);
    // Five frames are far too few for the start cut-scene to run, so finding play already started
    // shows that it was left out.
    harness.Step(5);
    ASSERT_TRUE(GameController::instance->gameStarted) << "a resumed level plays at once";
    CleaningManager& again = *CleaningManager::instance;
    for (int i = 0; i < again.totalObjects; ++i)
    {
        // The first three objects must come back complete and the others not, which also catches a
        // state that is restored in the wrong order.
        EXPECT_EQ(again.dirtyObjects[static_cast<size_t>(i)]->isCompleted, i < 3) << i;
    }
    EXPECT_EQ(again.objectCleaned, 3);
    EXPECT_EQ(TextOf(UIController::instance->overallCleaningProgressTxt), std::to_string(shown) + "%");
}

// What the water took off an object stays off when the level is left and resumed, and the masks
// file goes with the state once the level is complete.
TEST_F(LevelPlayTest, APartWashedObjectResumesWithItsWashAndShare)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    // The same button turns the washer on and off, so the second call below stops the jet.
    UIController::instance->EnableWaterParticleBtnClicked();
    harness.StepSeconds(2.0); // the start view looks at the car
    UIController::instance->EnableWaterParticleBtnClicked();
    // The numbers are noted after the water has landed. A drop still in the air could clean more
    // texels between this snapshot and the save, and the comparison would fail.
    harness.StepSeconds(1.5); // the last drops land
    // Holds copies, because the objects themselves are gone once the level has been left.
    struct Seen
    {
        int cleanedPixels;
        float share;
        std::vector<std::uint8_t> clean;
    };
    std::vector<Seen> before;
    int washed = 0;
    for (const Handle<DirtyObject>& object : CleaningManager::instance->dirtyObjects)
    {
        // Each object must be unfinished, so that what is restored below is a partial wash and not
        // simply a completed flag.
        ASSERT_FALSE(object->isCompleted);
        before.push_back({object->cleanedPixels, object->cleanedPercentage, object->CleanTexels()});
        washed += object->cleanedPixels > 0 ? 1 : 0;
    }
    ASSERT_GT(washed, 0) << "the jet washed nothing";
    const int shown = CleaningManager::instance->overallProgress();
    ASSERT_GT(shown, 0);
    UIController::instance->PauseBtnClicked();
    UIController::instance->GoToHomeBtnClicked();
    // The masks lie beside the state file, under its name with .masks added.
    const std::filesystem::path masks = harness.dataDir() / "st" / "0stdata.masks";
    EXPECT_TRUE(StateFileOf(0));
    EXPECT_TRUE(std::filesystem::is_regular_file(masks));
    harness.StepSeconds(0.6);

    Enter(0);
    harness.Step(5);
    ASSERT_TRUE(GameController::instance->gameStarted);
    const std::vector<Handle<DirtyObject>>& again = CleaningManager::instance->dirtyObjects;
    ASSERT_EQ(again.size(), before.size());
    for (size_t i = 0; i < again.size(); ++i)
    {
        SCOPED_TRACE(again[i]->gameObject().name());
        EXPECT_EQ(again[i]->cleanedPixels, before[i].cleanedPixels);
        // Compared exactly, without a tolerance: the share must come back as the same float. The
        // texels below are compared byte for byte as well.
        EXPECT_EQ(again[i]->cleanedPercentage, before[i].share);
        EXPECT_TRUE(again[i]->CleanTexels() == before[i].clean);
    }
    EXPECT_EQ(CleaningManager::instance->overallProgress(), shown);
    EXPECT_EQ(TextOf(UIController::instance->overallCleaningProgressTxt), std::to_string(shown) + "%");

    // Completing the level must delete both files. Left behind, they would restore this wash the
    // next time the level is entered.
    CleaningManager::instance->RemoveAllDustPart();
    EXPECT_FALSE(StateFileOf(0));
    EXPECT_FALSE(std::filesystem::exists(masks));
}

// A saved state whose every object is clean (the level had more objects when it was saved, say)
// completes the level while it starts: play never begins, the end cut-scene leads to the reward
// and no advert comes over it.
TEST_F(LevelPlayTest, ALevelRestoredWithEveryObjectCleanGoesToTheRewardWithoutStartingPlay)
{
    const int completed = GameManager::instance->GetCompletedStoryLevel();
    // Two flags more than the level has objects, so restoring must cope with a longer list than it
    // needs. All flags are true, which leaves nothing to wash.
    GameData saved(static_cast<int>(levels[0].cleanableObjects.size()) + 2);
    std::fill(saved.cleanedObjects.begin(), saved.cleanedObjects.end(), true);
    saved.playerPos = levels[0].spawnPosition;
    // Must be written before Enter, since the level reads its saved state while it starts.
    ASSERT_TRUE(SerializationManager::Save("st", "0stdata", saved).ok);
    Enter(0);
    UIController* hud = nullptr;
    for (int frame = 0; frame < 60 * 30 && !(hud && Shown(hud->rewardPanel)); ++frame)
    {
        harness.Step();
        // Fetched again after each step, as the controller arrives with the level scene and is
        // null before that.
        hud = UIController::instance.get();
        ASSERT_FALSE(GameController::instance->gameStarted) << "frame " << frame;
        // The play canvas may be up only together with the reward panel. Seen alone, it would mean
        // that the level had gone into play.
        ASSERT_FALSE(hud && Shown(hud->gamePlayCanvas) && !Shown(hud->rewardPanel)) << "frame " << frame;
    }
    ASSERT_TRUE(hud && Shown(hud->rewardPanel));
    EXPECT_TRUE(GameController::instance->levelComplete);
    EXPECT_FALSE(Shown(CommonUI::instance->loadingPanel));
    EXPECT_EQ(GameManager::instance->GetCompletedStoryLevel(), completed + 1);

    // 130 rounds of 10 steps of 0.1 s make 130 s, past the roughly 120 s after which a level in
    // play asks for an advert. Looking once a second catches a card that comes and goes.
    for (int second = 0; second < 130; ++second)
    {
        harness.Step(10, 0.1);
        ASSERT_FALSE(testing_support::ShowsNamed(harness.world(), "InterstitialAdCard")) << second << " s";
    }
    EXPECT_FALSE(GameController::instance->gameStarted);
    EXPECT_TRUE(Shown(hud->rewardPanel));
}

TEST_F(LevelPlayTest, TheAdvertCountdownShowsOnTheHudInThePlaysLastFiveSeconds)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    // Stops shortly before the last five seconds of the count, when the notice must still be
    // hidden.
    harness.StepSeconds(114.5);
    EXPECT_FALSE(Shown(hud.adNotification));
    std::vector<std::string> seen;
    // The timer counts up and drops back when the advert is asked for, so a value of 1 or less
    // means that it has restarted. The frame limit ends the loop if that does not happen.
    for (int frame = 0; frame < 60 * 6 && GameController::instance->adCountdown.adTimer() > 1.0f; ++frame)
    {
        harness.Step();
        // A text is noted when it differs from the one before, so the many frames that show the
        // same second give one entry.
        if (Shown(hud.adNotification) && (seen.empty() || seen.back() != TextOf(hud.adNotificationTimerTxt)))
        {
            seen.push_back(TextOf(hud.adNotificationTimerTxt));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Displaying Ad in: 4", "Displaying Ad in: 3",
                                              "Displaying Ad in: 2", "Displaying Ad in: 1"}));
    EXPECT_LT(GameController::instance->adCountdown.adTimer(), 1.0f)
        << "the advert was asked for and the count starts again";
}

TEST_F(LevelPlayTest, TheCursorIsFreeUntilAClickOnTheViewAndEscapeOrAPauseFreesItAgain)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    harness.Step(5);
    EXPECT_FALSE(Input::cursorLocked()) << "play starts with the pointer free for the HUD";

    // A click on a HUD button presses it and leaves the cursor free.
    ASSERT_TRUE(Shown(hud.sprayOffBtn)); // the washer is off
    Click(CentreOf(hud.sprayOffBtn));
    EXPECT_TRUE(hud.isWaterParticleEnable);
    EXPECT_FALSE(Input::cursorLocked());

    // A click on the 3D view locks; Escape frees without pausing.
    const Vector2 view{static_cast<float>(Screen::width()) * 0.5f,
                       static_cast<float>(Screen::height()) * 0.5f};
    // Makes sure that the middle of the screen is not covered by a control, because a click there
    // would press the control instead of locking the cursor. The result may be null when no UI
    // lies under the point.
    const GameObject* underView = ui::EventSystem::RaycastTopmost(view);
    ASSERT_FALSE(underView && underView->GetComponentInParent<ui::Selectable>())
        << "the view point is on a control";
    Click(view);
    EXPECT_TRUE(Input::cursorLocked());
    KeyPress(KeyCode::Escape);
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_FALSE(Shown(hud.pausePanel));
    harness.Step(5);
    EXPECT_FALSE(Input::cursorLocked()) << "it stays free until the next click";

    // A drag on the view looks without locking.
    Input::FeedMouseButton(MouseButton::kLeft, true, view);
    harness.Step();
    Input::FeedMouseMove(view + Vector2{80.0f, 0.0f});
    harness.Step();
    Input::FeedMouseButton(MouseButton::kLeft, false, view + Vector2{80.0f, 0.0f});
    harness.Step(2);
    EXPECT_FALSE(Input::cursorLocked());

    // Pausing frees it, and after resuming it stays free.
    Click(view);
    ASSERT_TRUE(Input::cursorLocked());
    KeyPress(KeyCode::P);
    EXPECT_TRUE(Shown(hud.pausePanel));
    EXPECT_FALSE(Input::cursorLocked());
    KeyPress(KeyCode::P);
    ASSERT_FALSE(Shown(hud.pausePanel));
    harness.Step(5);
    EXPECT_FALSE(Input::cursorLocked());
}

TEST_F(LevelPlayTest, LosingFocusInPlayOpensThePausePanelAndStopsTime)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    hud.EnableWaterParticleBtnClicked();
    harness.StepSeconds(1.0);
    // Kept to be compared exactly later: while time is stopped the countdown must not move at all.
    const float adTimer = GameController::instance->adCountdown.adTimer();

    // The two calls follow each other with no frame between them, so the panel has to open in the
    // pause call itself.
    harness.world().Pause(true); // the window lost focus
    harness.world().Pause(false);
    EXPECT_TRUE(Shown(hud.pausePanel));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Frames go on for 3 s while the time scale is 0. An unchanged timer shows that the countdown
    // follows scaled time.
    harness.StepSeconds(3.0);
    EXPECT_EQ(GameController::instance->adCountdown.adTimer(), adTimer);
    EXPECT_TRUE(Shown(hud.pausePanel)) << "focus coming back does not resume by itself";

    hud.ResumeBtnClicked();
    harness.StepSeconds(0.5);
    EXPECT_GT(GameController::instance->adCountdown.adTimer(), adTimer);
}

// A paused level shows one still picture: nothing in it asks for the next frame, and a loop
// that draws only changes draws nothing until RESUME.
TEST_F(LevelPlayTest, APausedLevelAsksForNoFramesAndDrawsNothingNewUntilResumed)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    hud.EnableWaterParticleBtnClicked(); // water in the air, which the pause must hold still
    harness.StepSeconds(1.0);
    Renderer& renderer = harness.services().renderer;
    // With this on, the renderer may leave out a frame that equals the last one, and drewLastFrame
    // tells whether it did. The test turns it off again at its end.
    renderer.SetSkipRepeatedFrames(true);
    // Steps _frames frames and returns how many of them were really drawn: all of them while the
    // jet moves, none while the level is paused.
    const auto drawnOver = [&](int _frames)
    {
        int drawn = 0;
        for (int i = 0; i < _frames; ++i)
        {
            harness.Step();
            drawn += renderer.drewLastFrame() ? 1 : 0;
        }
        return drawn;
    };
    // Taking the request also clears it. The result is dropped here so that the check below sees
    // just what the next ten frames ask for; the same is done after pausing.
    FramePacing::TakeKeepRunning();
    EXPECT_EQ(drawnOver(10), 10) << "the jet moves";
    EXPECT_TRUE(FramePacing::TakeKeepRunning()) << "a level in play runs every frame";

    hud.PauseBtnClicked();
    // Waits until the panel has finished appearing, as its own movement would count as new frames
    // below.
    harness.StepSeconds(1.0); // the panel comes up
    FramePacing::TakeKeepRunning();
    EXPECT_EQ(drawnOver(120), 0);
    EXPECT_FALSE(FramePacing::TakeKeepRunning());

    hud.ResumeBtnClicked();
    EXPECT_EQ(drawnOver(1), 1) << "the panel goes at once";
    EXPECT_TRUE(FramePacing::TakeKeepRunning());
    renderer.SetSkipRepeatedFrames(false);
}

TEST_F(LevelPlayTest, NoGunInHandReachesUnderTheSitButton)
{
    // Two screen shapes, 16:9 and the wider 20:9, because the place of the button and the view of
    // the gun both depend on the width.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{2400, 1080}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        Enter(0);
        ASSERT_TRUE(PlayUntilStarted());
        harness.Step();
        UIController& hud = *UIController::instance;
        // sitStandImg is a child of the button, so the area to keep clear is the parent's rect, in
        // screen pixels.
        const ui::UiRect sit =
            hud.sitStandImg->gameObject().parent()->GetComponent<ui::RectTransform>()->screenRect();
        const Camera& camera = *Camera::main();
        const PlayerGuns& guns = *GameController::instance->player->GetComponent<PlayerGuns>();
        // The loop must cover every gun in the content, so the player's list is first checked to
        // be as long.
        ASSERT_EQ(guns.gunRef.size(), content.guns.size());
        for (std::size_t gun = 0; gun < guns.gunRef.size(); ++gun)
        {
            for (const MeshRenderer* part : guns.gunRef[gun].gun->GetComponentsInChildren<MeshRenderer>(true))
            {
                // The part's box on screen: the hull of its eight corners.
                const Bounds box = part->worldBounds();
                // Starts inside out, with low very large and high very small, so that the first
                // corner sets both.
                Vector2 low{1e9f, 1e9f};
                Vector2 high{-1e9f, -1e9f};
                for (int corner = 0; corner < 8; ++corner)
                {
                    // The three low bits of corner choose max or min on each axis. Corner 5 is
                    // binary 101 and gives max x, min y and max z; 0 to 7 give all eight corners.
                    const Vector3 world{corner & 1 ? box.max.x : box.min.x,
                                        corner & 2 ? box.max.y : box.min.y,
                                        corner & 4 ? box.max.z : box.min.z};
                    const Vector3 at = camera.WorldToScreenPoint(world);
                    low = glm::min(low, Vector2{at.x, at.y});
                    high = glm::max(high, Vector2{at.x, at.y});
                }
                // Two rectangles overlap when each starts before the other ends, on both axes. The
                // comparisons are strict, so touching edges do not count: a part from x 100 to 200
                // is clear of a button from 200 to 300, as 200 < 200 is false.
                const bool under =
                    low.x < sit.xMax() && sit.x < high.x && low.y < sit.yMax() && sit.y < high.y;
                EXPECT_FALSE(under) << "gun " << gun << " part " << part->gameObject().name();
            }
        }
        // Leaves through the menu so that the second size enters the level afresh, with its HUD
        // built for that screen.
        UIController::instance->PauseBtnClicked();
        UIController::instance->GoToHomeBtnClicked();
        harness.StepSeconds(0.6);
    }
}

TEST_F(LevelPlayTest, TheStruckObjectsNameShowsWhileTheJetHitsItAndGoesWhenItHitsNothing)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    hud.EnableWaterParticleBtnClicked();
    harness.StepSeconds(2.0); // the start view looks at the car
    const std::string struck = TextOf(hud.currentObjectNameTxt);
    // Checked so that the comparisons below mean something: two empty names would also be equal.
    EXPECT_FALSE(struck.empty());
    harness.StepSeconds(2.0);
    EXPECT_EQ(TextOf(hud.currentObjectNameTxt), struck) << "it stays while the jet keeps hitting";
    hud.EnableWaterParticleBtnClicked();
    harness.StepSeconds(2.0);
    EXPECT_EQ(TextOf(hud.currentObjectNameTxt), struck) << "and with the washer off";
    hud.EnableWaterParticleBtnClicked();

    // Child 0 of the player is the head that carries the view. A negative pitch looks up, so -85
    // degrees points the jet almost straight up, where it strikes nothing and the name must clear.
    GameController::instance->player->child(0)->transform().SetLocalEulerAngles({-85.0f, 0.0f, 0.0f});
    harness.StepSeconds(3.0); // the sky
    EXPECT_EQ(TextOf(hud.currentObjectNameTxt), "");
}

// Whatever skips it, a cut-scene jumps to its end at once and what its end brings happens
// once; the press that skipped does nothing more once play or the reward panel is up, even
// when it lands where the claim button comes.
TEST_F(LevelPlayTest, ATapSpaceOrEscapeSkipsEachCutSceneToItsEndOnce)
{
    // Where the claim button's area will be when the reward panel comes. At 1920x1080 this is
    // (960, 350), since 540 - 190 = 350.
    const Vector2 claimSpot{static_cast<float>(Screen::width()) * 0.5f,
                            static_cast<float>(Screen::height()) * 0.5f - 190.0f};
    // Each way to skip spends one frame on the press and one on the release. The release thus
    // arrives when play or the reward panel is already up, which is when a stray second action
    // would show.
    const struct
    {
        const char* name;
        std::function<void()> press; // two frames: down, then up
    } ways[] = {
        {"finger",
         [&]
         {
             Input::FeedTouch(3, TouchPhase::Began, claimSpot);
             harness.Step();
             Input::FeedTouch(3, TouchPhase::Ended, claimSpot);
             harness.Step();
         }},
        {"mouse",
         [&]
         {
             Click(claimSpot);
         }},
        {"Space",
         [&]
         {
             KeyPress(KeyCode::Space);
         }},
        {"Escape",
         [&]
         {
             KeyPress(KeyCode::Escape);
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        // The counts at the end of the pass must cover this pass alone.
        harness.log().Clear();
        // The pass before ended with the level complete and its state removed, so level 0 starts
        // with its cut-scene again.
        Enter(0);
        // Waits for the cut-scene to be running, and tests each pointer first because the
        // controller and its manager appear while the scene loads.
        for (int frame = 0;
             frame < 60 * 20 && !(GameController::instance && GameController::instance->cutSceneManager &&
                                  GameController::instance->cutSceneManager->IsPlaying());
             ++frame)
        {
            harness.Step();
        }
        CutSceneManager& cutScene = *GameController::instance->cutSceneManager;
        ASSERT_TRUE(cutScene.IsPlaying());
        harness.StepSeconds(0.5);
        ASSERT_FALSE(GameController::instance->gameStarted);
        way.press();
        UIController& hud = *UIController::instance;
        EXPECT_TRUE(GameController::instance->gameStarted);
        EXPECT_FALSE(cutScene.cameraOn());
        // Escape and a tap could also mean something to the HUD. The pause panel and the washer
        // must both be off, which shows that the press was used up by the skip.
        EXPECT_FALSE(Shown(hud.pausePanel));
        EXPECT_FALSE(hud.isWaterParticleEnable);

        const int coins = GameManager::instance->GetCoins();
        for (const Handle<DirtyObject>& object : CleaningManager::instance->dirtyObjects)
        {
            object->SetDirtMaskToBlack();
        }
        // The end cut-scene begins one second after the last object is clean, so 1.2 s lands
        // inside it.
        harness.StepSeconds(1.2);
        ASSERT_TRUE(cutScene.IsPlaying()) << "the end cut-scene";
        way.press();
        EXPECT_TRUE(Shown(hud.rewardPanel));
        EXPECT_TRUE(cutScene.cameraOn()) << "the view behind the reward panel";
        // Runs past the point where the clip would have ended by itself, so a second finish would
        // reach the log and break the counts of 1 below.
        harness.StepSeconds(8.0); // longer than either clip
        EXPECT_EQ(harness.log().Count("StartCutscene finished"), 1);
        EXPECT_EQ(harness.log().Count("EndCutscene finished"), 1);
        EXPECT_TRUE(Shown(hud.rewardPanel));
        EXPECT_EQ(GameManager::instance->GetCoins(), coins) << "the reward is not claimed by the skip";
        Handle<GameObject> claim(testing_support::FindNamed(harness.world(), "RewardClaimBtn"));
        ASSERT_TRUE(claim);
        // Confirms that claimSpot really lies on the button. Without this, unchanged coins would
        // prove nothing about the finger and the mouse.
        EXPECT_TRUE(ui::RectTransformUtility::RectangleContainsScreenPoint(
            *claim->GetComponent<ui::RectTransform>(), claimSpot))
            << "the finger and the mouse landed where the claim button came";
    }
}

// The dirt marker, as a player meets it: asked for with F it rings the nearest dirt in view and
// points the way with an arrow at the edge when the player turns from it; panels and a second F
// put it away; once the level is nearly clean it comes by itself, and it never shows once the
// level is done.
TEST_F(LevelPlayTest, TheDirtMarkerRingsOrPointsToTheNearestDirtWhenAskedOrNearlyClean)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    DirtMarker& marker = *hud.GetComponent<DirtMarker>();
    // Reads the ring's own active flag, as arrow does for the arrow, so the answers tell what the
    // marker itself has switched on.
    const auto ring = [&]
    {
        return marker.ring->gameObject().activeSelf();
    };
    const auto arrow = [&]
    {
        return marker.arrow->gameObject().activeSelf();
    };
    const auto centreOf = [](const ui::Image& _image)
    {
        const ui::UiRect r = _image.rectTransform()->screenRect();
        return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    };
    GameObject& body = *GameController::instance->player;
    Transform& head = body.child(0)->transform();
    // Turns the body and tilts the head so the eye looks at _point (or straight away from it).
    const auto look = [&](const Vector3& _point, bool _away)
    {
        Vector3 along = _point - head.position();
        along = _away ? Vector3{-along.x, 0.0f, -along.z} : along;
        const float yaw = glm::degrees(std::atan2(along.x, along.z));
        const float pitch = -glm::degrees(std::atan2(along.y, glm::length(Vector2{along.x, along.z})));
        body.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        head.SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        harness.Step();
    };

    harness.Step(5);
    EXPECT_FALSE(ring() || arrow()) << "a fresh level is far from clean";
    KeyPress(KeyCode::F);
    ASSERT_TRUE(marker.requested());
    ASSERT_TRUE(marker.target());
    // A copy, because the marker may choose another target as the view turns, and both looks below
    // must use the same point.
    const DirtSpot first = *marker.target();
    ASSERT_TRUE(first.object);
    EXPECT_FALSE(first.object->isCompleted);

    look(first.position, false);
    ASSERT_TRUE(ring());
    EXPECT_FALSE(arrow());
    // The target is read again after turning, since the ring is drawn around the current one,
    // which need not be the first.
    const Vector3 onScreen = Camera::main()->WorldToScreenPoint(marker.target()->position);
    EXPECT_LT(glm::distance(centreOf(*marker.ring), Vector2{onScreen.x, onScreen.y}), 2.0f);

    look(first.position, true);
    EXPECT_FALSE(ring());
    ASSERT_TRUE(arrow());
    const Vector2 edge = centreOf(*marker.arrow);
    // kEdgeMargin is meant for a screen 1080 pixels high and is scaled to the real height, so at
    // 1080 it is used as it stands and at 2160 it would double.
    const float margin = DirtMarker::kEdgeMargin * static_cast<float>(Screen::height()) / 1080.0f;
    EXPECT_TRUE(std::fabs(edge.x - margin) < 2.0f ||
                std::fabs(edge.x - (static_cast<float>(Screen::width()) - margin)) < 2.0f ||
                std::fabs(edge.y - margin) < 2.0f ||
                std::fabs(edge.y - (static_cast<float>(Screen::height()) - margin)) < 2.0f)
        << "at the edge: " << edge.x << ", " << edge.y;

    KeyPress(KeyCode::P);
    ASSERT_TRUE(Shown(hud.pausePanel));
    EXPECT_FALSE(ring() || arrow()) << "not over the pause panel";
    KeyPress(KeyCode::P);
    // The pause hides the marker without cancelling the request, so it returns on resuming without
    // a second F.
    EXPECT_TRUE(ring() || arrow());
    KeyPress(KeyCode::F);
    EXPECT_FALSE(marker.requested());
    EXPECT_FALSE(ring() || arrow());

    // Every object clean but one, which has done 85% of what it needs: the marker comes by
    // itself and points at that one.
    CleaningManager& cleaning = *CleaningManager::instance;
    DirtyObject& last = *cleaning.dirtyObjects.back();
    for (const Handle<DirtyObject>& object : cleaning.dirtyObjects)
    {
        if (object.get() != &last)
        {
            object->SetDirtMaskToBlack();
        }
    }
    harness.Step();
    // The others being clean is not enough: the marker waits until the last object has some
    // progress of its own.
    EXPECT_FALSE(ring() || arrow());
    const float r = last.requiredCleanPercentage;
    // Sets the pixels straight to the share wanted. With r = 0.9 and 1000 pixels this is 0.85 *
    // 0.81 * 1000 = 688.5, cut to 688. CheckCleanedPercentage then has to run for the object to
    // take the new count into account.
    last.cleanedPixels = static_cast<int>(0.85f * r * r * static_cast<float>(last.totalPixels));
    last.CheckCleanedPercentage();
    ASSERT_FALSE(last.isCompleted);
    harness.Step();
    EXPECT_TRUE(ring() || arrow());
    ASSERT_TRUE(marker.target());
    EXPECT_EQ(marker.target()->object.get(), &last);

    last.SetDirtMaskToBlack();
    harness.Step();
    EXPECT_FALSE(ring() || arrow());
    // The end cut-scene starts one second after completion, so this looks at the marker while it
    // plays.
    harness.StepSeconds(1.5); // the end cut-scene
    EXPECT_FALSE(ring() || arrow());
}

TEST_F(LevelPlayTest, TheWashersSoundHearsTheGunInHandAndTheShapeOfItsSpray)
{
    Enter(0);
    ASSERT_TRUE(PlayUntilStarted());
    UIController& hud = *UIController::instance;
    AudioManager& audio = *AudioManager::instance;
    // The sound is given pressure as a fraction of 5, so a gun whose pressure is 5 gives 1.0.
    const auto pressureOf = [this](int _gun)
    {
        return static_cast<float>(content.guns[static_cast<size_t>(_gun)].pressure) / 5.0f;
    };
    hud.EnableWaterParticleBtnClicked();
    // washerSpray is a callable that the sound asks for the current spray. It must be set before
    // it is called, and calling it again below gives the state at that moment.
    ASSERT_TRUE(audio.washerSpray);
    EXPECT_EQ(audio.washerSpray().pressure, pressureOf(GameManager::instance->GetCurrentGunIndex()));

    hud.StraightWaterSprayBtnClicked();
    // The step lets the audio sources take up volumes for the new shape. The straight spray counts
    // as fully narrow and favours the jet sound; the vertical one, with narrow 0, favours the fan.
    harness.Step();
    EXPECT_EQ(audio.washerSpray().narrow, 1.0f);
    EXPECT_GT(audio.washerJetAudioSource->volume(), audio.washerFanAudioSource->volume());
    hud.VerticalWaterSprayBtnClicked();
    harness.Step();
    EXPECT_EQ(audio.washerSpray().narrow, 0.0f);
    EXPECT_LT(audio.washerJetAudioSource->volume(), audio.washerFanAudioSource->volume());

    const int strongest = static_cast<int>(content.guns.size()) - 1;
    // The new gun must differ in pressure from the one in hand, or the last check would pass
    // without any change having reached the sound.
    ASSERT_NE(content.guns[static_cast<size_t>(strongest)].pressure,
              content.guns[static_cast<size_t>(GameManager::instance->GetCurrentGunIndex())].pressure);
    GameController::instance->ChangePlayerGun(strongest, true);
    harness.Step();
    EXPECT_EQ(audio.washerSpray().pressure, pressureOf(strongest));
}

} // namespace
