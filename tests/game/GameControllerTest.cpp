/*
 * Drives washing levels frame by frame through a LevelFixture and checks the outcome: spawning,
 * cut-scenes, sitting, the advert countdown, completion, save files and guns. The fixture boots to
 * the menu, a test may then store a setting or a saved state, EnterLevel starts the level, and
 * stepping the harness moves time on. That order matters: a saved state is picked up on entry and
 * lets play start at once, while a level without one runs its start cut-scene first. Managers are
 * reached through shared instance pointers, so loops that enter a level call Fresh for each case.
 * Two tests at the end check the spring step and the countdown without a level.
 */
#include "game/gameplay/GameController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/AdvertCountdown.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/input/FirstPersonController.h"
#include "game/input/LookSensitivity.h"
#include "game/input/TouchPad.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/overlay/CommonUI.h"

#include "LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace jetwash;
using engine::Vector3;
using level_fixture::LevelFixture;

namespace
{

// Angles compared as rotations, so 340 and -20 agree.
float AngleGap(float _a, float _b)
{
    // DeltaAngle gives the signed shortest turn, so dropping the sign makes the order of the
    // arguments irrelevant: 340 and -20 give 0, 350 and 10 give 20.
    return std::fabs(engine::Mathf::DeltaAngle(_a, _b));
}

// Looks for the event name with its quotes on, so that a longer name does not count: asking for
// levelCompleted_1 does not match a line holding "levelCompleted_10".
bool SentEvent(LevelFixture& _level, const std::string& _event)
{
    const std::vector<std::string> lines = _level.AnalyticsEvents();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& _line)
                       { return _line.find("\"" + _event + "\"") != std::string::npos; });
}

// A mid-level state that differs from a new one in each field the tests compare: one panel
// cleaned, a place away from the spawn point, a pitch and a yaw, and sitting. Saved as "4stdata"
// in "st" before story level 4 is entered, it also gets a test past the start cut-scene.
GameData SittingState()
{
    GameData state(level_fixture::kPanels);
    state.cleanedObjects[1] = true;
    state.playerPos = {1.0f, 1.5f, 2.0f};
    // The two angles end up on different objects: x (20) is the pitch of the player's first child,
    // y (75) is the yaw of the body.
    state.playerRot = {20.0f, 75.0f, 0.0f};
    state.isSit = true;
    return state;
}

// Holds one running app per test. The helpers below read the current player at the time of the
// call and dereference it unchecked, so they can be used only once the player has spawned, two
// frames after entry.
class GameControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { Fresh(); }

    // A new run of the app: world, data directory, persistent managers.
    void Fresh(engine::services::ServicesConfig _config = LevelFixture::QuickServices())
    {
        // The old app has to be gone before the next is built. Assigning straight away would
        // construct the new fixture while the old one was still alive, and its destructor would
        // then run after the new one's setup. References taken from level() or harness() earlier
        // dangle from here on.
        app.reset();
        app = std::make_unique<LevelFixture>();
        // The configuration is handed over at boot, so a test that needs other services must call
        // Fresh with it before entering a level.
        app->BootMenu(std::move(_config));
    }
    // Long stretches of play in coarse frames.
    void Play(double _seconds, double _frame = 0.1)
    {
        // Rounded, not truncated, because the quotient can fall just short of a whole number: 0.6
        // / 0.1 is 5.999... in doubles and would lose a frame, where lround gives 6.
        const int frames = static_cast<int>(std::lround(_seconds / _frame));
        harness().Step(frames, _frame);
    }

    float Radius() { return level().player()->GetComponent<engine::CharacterController>()->radius(); }
    float CapsuleRadius() { return level().player()->GetComponent<engine::CapsuleCollider>()->radius(); }
    float Scale() { return level().player()->transform().localScale().x; }
    // The first child carries the pitch as a local rotation, while the yaw is on the player
    // itself.
    engine::Transform& Head() { return level().player()->child(0)->transform(); }
    LevelFixture& level() { return *app; }
    testing_support::Harness& harness() { return app->harness(); }

    std::unique_ptr<LevelFixture> app;
};

TEST_F(GameControllerTest, AFreshLevelSpawnsAtThePointAndPlaysTheStartCutSceneBeforePlay)
{
    CommonUI::instance->SetTimeScale(0); // left paused, as the pause panel's home button does
    // There is no saved state here, so a new one is made (the "Constructor called" line) and the
    // start cut-scene has to play.
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(GameController::instance);
    EXPECT_TRUE(SentEvent(level(), "storySceneLoad_4"));
    // Entering must undo the pause left over from the menu. With the scale still at 0 the
    // cut-scene and the countdown would have no time to run on.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    harness().Step();
    EXPECT_EQ(level().player(), nullptr) << "spawned two frames after the HUD";
    harness().Step();
    ASSERT_NE(level().player(), nullptr);
    EXPECT_TRUE(harness().log().Contains("Constructor called"));
    EXPECT_TRUE(harness().log().Contains("Total objects are: 4"));
    EXPECT_EQ(level().controller().gameData.cleanedObjects, std::vector<bool>(4, false));
    const Vector3 at = level().player()->transform().position();
    EXPECT_NEAR(glm::distance(at, level_fixture::kSpawnPosition), 0.0f, 1e-5f);
    EXPECT_LT(AngleGap(level().player()->transform().eulerAngles().y, level_fixture::kSpawnYaw), 1e-3f);
    // The body exists but stays switched off until the cut-scene is over. The next frame swaps the
    // loading panel for the cut-scene camera.
    EXPECT_FALSE(level().player()->activeSelf());
    EXPECT_TRUE(level().LoadingPanelShown());
    EXPECT_FALSE(level().cutScene().cameraOn());

    harness().Step();
    EXPECT_FALSE(level().LoadingPanelShown());
    EXPECT_TRUE(level().cutScene().cameraOn());
    EXPECT_FALSE(level().controller().gameStarted);
    EXPECT_FALSE(level().player()->activeSelf());

    // Stops short of the clip's end. The step of 0.4 s after it carries time past the end, so the
    // two together bracket the moment at which play starts.
    harness().StepSeconds(level_fixture::kCutSceneLength - 0.2);
    EXPECT_FALSE(level().controller().gameStarted);
    EXPECT_FLOAT_EQ(level().controller().adCountdown.adTimer(), 0.0f) << "no countdown during the cut-scene";
    EXPECT_FALSE(level().GunModel(0)->activeSelf());

    harness().StepSeconds(0.4);
    EXPECT_TRUE(harness().log().Contains("StartCutscene finished"));
    EXPECT_FALSE(level().cutScene().cameraOn());
    EXPECT_TRUE(level().controller().gameStarted);
    EXPECT_TRUE(level().player()->activeSelf());
    EXPECT_TRUE(level().GunModel(0)->activeSelf());
    EXPECT_FALSE(level().GunWater(0)->activeSelf());
    EXPECT_FALSE(level().GunModel(1)->activeSelf());
    // The timer read 0 up to the end of the clip, so any value above 0 now comes from play time.
    EXPECT_GT(level().controller().adCountdown.adTimer(), 0.0f);
    EXPECT_FALSE(level().HasStateFile("st", "4stdata")) << "nothing is written until a save";
}

// The stored look sensitivity reaches the spawned body once its own values are recorded,
// and a change during play applies at once.
TEST_F(GameControllerTest, TheSpawnedPlayerLooksWithTheStoredSensitivity)
{
    // Stored before the level is entered, because the value is to be picked up by the player that
    // spawns there.
    engine::SettingsStore::SetInt(LookSensitivity::kKey, 9);
    level().EnterLevel(ModeType::StoryMode, 4);
    harness().Step(3);
    harness().StepSeconds(level_fixture::kCutSceneLength + 0.5);
    ASSERT_TRUE(level().controller().gameStarted);
    FirstPersonController& body = *level().player()->GetComponent<FirstPersonController>();
    ASSERT_TRUE(body.gameStarted());
    const MouseLook& look = body.m_MouseLook;
    // Level 9 gives four steps above the recorded start value and level 1, further down, four
    // steps below it. Both fit a default level of 5, which adds nothing: 9 - 5 = 4 and 1 - 5 = -4.
    EXPECT_FLOAT_EQ(look.XSensitivity, look.startHorSensitvity + 4 * LookSensitivity::kStep);
    EXPECT_FLOAT_EQ(look.YSensitivity, look.startVerSensitivity + 4 * LookSensitivity::kStep);
    // The checks above compare against the start values, so they would also pass if those had been
    // left at 0. This one rules that out.
    EXPECT_GT(look.startHorSensitvity, 0.0f) << "recorded from the template, not from an offset";

    // look is a reference into the live body, so the new values show without a frame in between.
    LookSensitivity::SetLevel(LookSensitivity::kDefaultLevel);
    EXPECT_FLOAT_EQ(look.XSensitivity, look.startHorSensitvity);
    LookSensitivity::SetLevel(1);
    EXPECT_FLOAT_EQ(look.YSensitivity, look.startVerSensitivity - 4 * LookSensitivity::kStep);
}

// A saved place with nothing under it (the level changed, or the file was edited) would drop
// the player for ever: the level starts them at its spawn point and keeps the rest of the state.
TEST_F(GameControllerTest, ASavedPlaceWithNoGroundUnderItStartsThePlayerAtTheSpawnPoint)
{
    // The first place is far below the level, the second far off to the side at a normal height.
    // Both lack ground, but a test of height alone would let the second through.
    for (const engine::Vector3 place :
         {engine::Vector3(1.0f, -40.0f, 2.0f), engine::Vector3(900.0f, 1.5f, 0.0f)})
    {
        SCOPED_TRACE(place.x);
        Fresh();
        GameData state = SittingState();
        state.playerPos = place;
        ASSERT_TRUE(SerializationManager::Save("st", "4stdata", state).ok);
        level().EnterLevel(ModeType::StoryMode, 4);
        // Two frames are just enough for the spawn. The player is still inactive then, so the
        // position read is the one chosen for it and not one changed by falling.
        harness().Step(2);
        ASSERT_NE(level().player(), nullptr);
        EXPECT_NEAR(glm::distance(level().player()->transform().position(), level_fixture::kSpawnPosition),
                    0.0f, 1e-4f);
        // Only the place is replaced: the panel cleaned before stays cleaned.
        EXPECT_EQ(level().controller().gameData.cleanedObjects, state.cleanedObjects);
    }
}

TEST_F(GameControllerTest, AResumedSittingPlayerIsRestoredAndPlaysAtOnce)
{
    ASSERT_TRUE(SerializationManager::Save("st", "4stdata", SittingState()).ok);
    level().EnterLevel(ModeType::StoryMode, 4);
    harness().Step(2);
    ASSERT_NE(level().player(), nullptr);
    // That line marks a newly made state, so its absence shows that the saved one was used.
    EXPECT_FALSE(harness().log().Contains("Constructor called"));
    EXPECT_EQ(level().controller().gameData, SittingState());
    EXPECT_NEAR(glm::distance(level().player()->transform().position(), SittingState().playerPos), 0.0f,
                1e-5f);
    EXPECT_LT(AngleGap(level().player()->transform().eulerAngles().y, 75.0f), 1e-3f);
    EXPECT_LT(AngleGap(Head().localEulerAngles().x, 20.0f), 1e-3f);
    EXPECT_TRUE(level().controller().isSitting);
    // Sitting means a scale of 0.4 with a radius of 0.4, standing a scale of 1 with a radius of
    // 0.2. The radius therefore grows while the body shrinks, and the controller and the capsule
    // have to agree on it.
    EXPECT_FLOAT_EQ(Scale(), 0.4f);
    EXPECT_FLOAT_EQ(Radius(), 0.4f);
    EXPECT_FLOAT_EQ(CapsuleRadius(), 0.4f);
    EXPECT_TRUE(level().player()->GetComponent<engine::CapsuleCollider>()->enabled());

    harness().Step();
    EXPECT_TRUE(level().controller().gameStarted) << "no cut-scene for a resumed level";
    EXPECT_TRUE(level().player()->activeSelf());
    EXPECT_FALSE(level().cutScene().cameraOn());
    EXPECT_FALSE(level().LoadingPanelShown());
    // Runs past the length of the clip, so that a cut-scene starting late would be noticed too.
    harness().StepSeconds(level_fixture::kCutSceneLength + 0.5);
    EXPECT_FALSE(harness().log().Contains("StartCutscene finished"));
}

TEST_F(GameControllerTest, APlayerUnderALowCeilingStaysSeated)
{
    ASSERT_TRUE(SerializationManager::Save("st", "4stdata", SittingState()).ok);
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    harness().StepSeconds(0.5); // settles on the floor
    engine::GameObject& ceiling = harness().activeScene().CreateObject("Ceiling");
    // Placed relative to where the player came to rest, hence the settling time before it. At 1.2
    // above the player's origin it leaves room for the seated body but blocks the standing one.
    ceiling.transform().SetPosition(level().player()->transform().position() + Vector3(0.0f, 1.2f, 0.0f));
    ceiling.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(4.0f, 0.2f, 4.0f));
    harness().Step();

    level().controller().ToggleSitStand();
    EXPECT_TRUE(harness().log().Contains("Can't stand up, obstacle detected: Ceiling"));
    EXPECT_TRUE(level().controller().isSitting);
    // A refused toggle must start nothing. The 1.5 s that follow are longer than a full change, so
    // a transition begun by mistake would show in the sizes.
    EXPECT_FALSE(level().controller().sitStand.isTransitioning());
    harness().StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Scale(), 0.4f);
    EXPECT_FLOAT_EQ(Radius(), 0.4f);
    EXPECT_FLOAT_EQ(CapsuleRadius(), 0.4f);

    engine::Destroy(ceiling);
    // The same toggle works once the obstacle is gone, so the refusal has not left the player
    // stuck in the seat.
    harness().Step(2);
    level().controller().ToggleSitStand();
    EXPECT_FALSE(level().controller().isSitting);
    harness().StepSeconds(1.2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Radius(), 0.2f);
}

TEST_F(GameControllerTest, SittingDownTakesASecondAndASecondToggleStartsFromTheValuesReached)
{
    level().EnterLevel(ModeType::StoryMode, 0);
    ASSERT_TRUE(level().PlayUntilStarted());
    GameController& controller = level().controller();

    controller.ToggleSitStand();
    // The flag flips at the toggle, while the sizes follow over the coming frames. Code reading
    // isSitting sees the goal, not the pose reached.
    EXPECT_TRUE(controller.isSitting);
    EXPECT_TRUE(controller.sitStand.isTransitioning());
    harness().Step();
    // The radius's smoothing time grows with the progress, so it gets there well before the scale.
    EXPECT_GT(Radius(), 0.2f);
    EXPECT_LT(Radius(), 0.4f);
    EXPECT_FLOAT_EQ(CapsuleRadius(), Radius());
    // Together with the single step before it this makes 30 frames, in the middle of the change.
    // The 31 after it bring the total to 61, by which time it must be over.
    harness().Step(29);
    EXPECT_GT(Scale(), 0.4f);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_TRUE(controller.sitStand.isTransitioning());
    harness().Step(31);
    EXPECT_FALSE(controller.sitStand.isTransitioning());
    // Exact equality on purpose: smoothing alone would leave the value close to the target, so the
    // end of the change has to set it to 0.4 itself.
    EXPECT_EQ(Radius(), 0.4f);
    EXPECT_EQ(CapsuleRadius(), 0.4f);
    EXPECT_EQ(level().player()->transform().localScale(), Vector3(0.4f));

    // Up, then down again before the first change has finished.
    controller.ToggleSitStand();
    harness().Step(10);
    const float radiusReached = Radius();
    const float scaleReached = Scale();
    // Makes sure the interrupted change had really moved both sizes. Otherwise the second toggle
    // would start from the seated values and the checks below would prove nothing.
    ASSERT_LT(radiusReached, 0.4f);
    ASSERT_GT(scaleReached, 0.4f);
    controller.ToggleSitStand();
    EXPECT_TRUE(controller.isSitting);
    // Progress and spring velocity start afresh. A velocity kept from standing up would go on
    // pushing the radius the wrong way.
    EXPECT_FLOAT_EQ(controller.sitStand.transitionProgress(), 0.0f);
    EXPECT_FLOAT_EQ(controller.sitStand.velocity(), 0.0f);
    harness().Step();
    const float progress = controller.sitStand.transitionProgress();
    // The scale runs in a straight line from the value reached, not from 1. From a scale of 0.5
    // with progress 0.1 it would be 0.5 + (0.4 - 0.5) * 0.1 = 0.49. Starting from 1 would make the
    // body jump up first.
    EXPECT_NEAR(Scale(), scaleReached + (0.4f - scaleReached) * progress, 1e-6f);
    EXPECT_GT(Radius(), radiusReached);
    harness().StepSeconds(1.1);
    EXPECT_EQ(Radius(), 0.4f);
    EXPECT_EQ(Scale(), 0.4f);
}

TEST_F(GameControllerTest, TheInterstitialCountdownRunsOnPlayTimeOnly)
{
    // A resumed level has no start cut-scene, so the countdown begins almost as soon as the level
    // does.
    ASSERT_TRUE(SerializationManager::Save("st", "4stdata", SittingState()).ok);
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    GameController& controller = level().controller();

    Play(60.0);
    CommonUI::instance->SetTimeScale(0); // the pause panel
    // Read after the pause is set and compared after 30 s of paused frames. The later waits are
    // worked out from this value and not from a round 60, since starting the level may have used
    // some play time already.
    const float pausedAt = controller.adCountdown.adTimer();
    Play(30.0);
    EXPECT_FLOAT_EQ(controller.adCountdown.adTimer(), pausedAt);
    CommonUI::instance->SetTimeScale(1);

    // Brings the timer to about 114.5, just before the 115 mark. The 4.3 s after it lead to about
    // 118.8, which the two bounds below confirm.
    Play(114.5 - pausedAt);
    EXPECT_FALSE(level().services().overlay().isShowing());
    Play(4.3); // into the last second: the notice would read 1
    EXPECT_GT(controller.adCountdown.adTimer(), 118.5f);
    EXPECT_LT(controller.adCountdown.adTimer(), 119.0f);
    EXPECT_FALSE(level().services().overlay().isShowing());
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {1400.0f, 500.0f}); // looking around
    // A short frame, so that the touch is taken in without reaching the advert: about 118.85 now,
    // and about 119.45 after the 0.6 s that follow. With frames this fine the advert comes once
    // the timer is past 119, when less than one whole second is left.
    harness().Step(1, 0.05);
    const TouchPad& pad = *FirstPersonController::instance->touchPad;
    ASSERT_TRUE(pad.isDragging());
    Play(0.6);
    EXPECT_TRUE(level().services().overlay().isShowing());
    EXPECT_FALSE(pad.isDragging()) << "the advert ends the look";
    EXPECT_LT(controller.adCountdown.adTimer(), 0.5f) << "the next cycle starts from 0";
}

TEST_F(GameControllerTest, WhileAnAdvertIsUpTheLevelsTimeStandsStill)
{
    ASSERT_TRUE(SerializationManager::Save("st", "4stdata", SittingState()).ok);
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    GameController& controller = level().controller();
    // Ends with the advert, or after 1300 frames of 0.1 s. That is 130 s, more than a whole 120 s
    // cycle, so a missing advert fails the next assertion instead of looping for ever.
    for (int frame = 0; frame < 1300 && !level().services().overlay().isShowing(); ++frame)
    {
        harness().Step(1, 0.1);
    }
    ASSERT_TRUE(level().services().overlay().isShowing());
    // One more frame, so the values below are taken with the advert already up and the clock
    // stopped.
    harness().Step(1, 0.1);
    const float shownAt = controller.adCountdown.adTimer();
    const double gameTime = engine::Time::time();

    Play(20.0); // a long look at the advert
    // Compared exactly, as even one small frame getting through in these 20 s would be a failure.
    EXPECT_EQ(controller.adCountdown.adTimer(), shownAt);
    EXPECT_EQ(engine::Time::time(), gameTime);
    level().services().overlay().CloseCard();
    Play(1.0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "play goes on after it";
    // The tolerance of 0.15 leaves room for one 0.1 s frame lost while the card closes.
    EXPECT_NEAR(controller.adCountdown.adTimer(), shownAt + 1.0f, 0.15f);
}

TEST_F(GameControllerTest, WithNoInterstitialTheCountdownWaitsAtItsLastFiveSeconds)
{
    engine::services::ServicesConfig config = LevelFixture::QuickServices();
    // Both sources of interstitials have to come up empty. With one of them still filling, the
    // countdown would find an advert and run on.
    config.objectAds.interstitial.fillRate = 0.0;
    config.unitAds.interstitial.fillRate = 0.0;
    Fresh(config);
    ASSERT_TRUE(SerializationManager::Save("st", "4stdata", SittingState()).ok);
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    Play(130.0);
    // 130 s would be enough to pass 120, yet the timer is held at 120 - 5 = 115. The 0.11 allows
    // for one frame of 0.1 s.
    EXPECT_NEAR(GameController::instance->adCountdown.adTimer(), 115.0f, 0.11f);
    EXPECT_FALSE(level().services().overlay().isShowing());
}

TEST_F(GameControllerTest, CompletingALevelDecidesProgressAndPlaysTheEndCutScene)
{
    // One row per outcome. A completed count goes up when the level played equals it (4 with 4
    // stored gives 5), and a replay leaves it alone (2 with 5 stored stays 5). Past the last story
    // level the next scene is 0, the menu.
    struct Case
    {
        const char* name;
        ModeType mode;
        int level;
        int completedStory;
        int completedChallenge;
        int storyAfter;
        int challengeAfter;
        int nextScene; // -1: none (the locked panel)
    };
    const Case cases[] = {
        {"newest story level", ModeType::StoryMode, 4, 4, 0, 5, 0, level_fixture::StorySceneOf(5)},
        {"last story level", ModeType::StoryMode, 5, 5, 0, 6, 0, 0},
        {"replayed story level", ModeType::StoryMode, 2, 5, 0, 5, 0, level_fixture::StorySceneOf(3)},
        {"newest challenge level", ModeType::ChallengeMode, 1, 0, 1, 0, 2,
         level_fixture::ChallengeSceneOf(2)},
        {"themed level, next one locked", ModeType::VehicleMode, 1, 2, 0, 2, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Progress and save files from the row before would change the result, so each row gets
        // its own app.
        Fresh();
        GameManager::instance->SetCompletedStoryLevel(c.completedStory);
        GameManager::instance->SetCompletedChallengeLevel(c.completedChallenge);
        // Vehicle levels share the story directory and suffix; challenge levels alone use "ch".
        // Story level 4 is stored as "4stdata", challenge level 1 as "1chdata".
        const bool story = c.mode != ModeType::ChallengeMode;
        const std::string directory = story ? "st" : "ch";
        const std::string item = std::to_string(c.level) + (story ? "stdata" : "chdata");
        GameData saved(level_fixture::kPanels);
        saved.playerPos = level_fixture::kSpawnPosition;
        // Does two jobs: the level resumes without its start cut-scene, and there is a file whose
        // removal at completion can be checked.
        ASSERT_TRUE(SerializationManager::Save(directory, item, saved).ok);
        level().EnterLevel(c.mode, c.level);
        ASSERT_TRUE(level().PlayUntilStarted());
        // Started by hand so that the later check of the stopped loop has something to stop.
        AudioManager::instance->PlayAudioOnWasherStart();

        GameController::instance->OnLevelComplete();
        EXPECT_FALSE(GameController::instance->gameStarted);
        EXPECT_TRUE(GameController::instance->levelComplete);
        EXPECT_FALSE(level().HasStateFile(directory, item));
        EXPECT_EQ(GameManager::instance->GetCompletedStoryLevel(), c.storyAfter);
        EXPECT_EQ(GameManager::instance->GetCompletedChallengeLevel(), c.challengeAfter);
        EXPECT_TRUE(SentEvent(level(), "levelCompleted_" + std::to_string(c.level)));

        // The end cut-scene comes about a second after completion. At 0.9 s the player is still
        // there, at 1.1 s the camera has taken over.
        level().harness().StepSeconds(0.9);
        EXPECT_TRUE(level().player()->activeSelf());
        EXPECT_FALSE(level().cutScene().cameraOn());
        level().harness().StepSeconds(0.2);
        EXPECT_FALSE(level().player()->activeSelf());
        EXPECT_TRUE(level().cutScene().cameraOn());
        EXPECT_FALSE(AudioManager::instance->extraAudioSource->isPlaying());
        // The clip began up to 0.2 s ago, so its full length plus 0.1 s is enough to get past its
        // end.
        level().harness().StepSeconds(level_fixture::kCutSceneLength + 0.1);
        EXPECT_TRUE(level().harness().log().Contains("EndCutscene finished"));
        EXPECT_TRUE(level().cutScene().cameraOn()) << "the view behind the reward panel";

        // What the HUD does once the reward is settled.
        const engine::Scene* levelScene = &level().harness().activeScene();
        GameController::instance->CheckNextSceneCanLoad();
        level().harness().StepSeconds(0.6);
        if (c.nextScene < 0)
        {
            // Compared by address, because the build index would also match if the same scene had
            // been loaded again.
            EXPECT_EQ(&level().harness().activeScene(), levelScene);
            EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, -1);
        }
        else
        {
            EXPECT_EQ(level().harness().activeScene().buildIndex(), c.nextScene);
        }
    }
}

// Skipping is the clip played out at once: asked for before the animator has even taken the
// trigger, or twice, the end event comes once, and the clip does not bring it again later.
TEST_F(GameControllerTest, ASkippedCutSceneEndsOnceWhenItsTriggerIsStillPendingOrItIsSkippedTwice)
{
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    CutSceneManager& cutScene = level().cutScene();
    EXPECT_FALSE(cutScene.IsPlaying());
    EXPECT_FALSE(cutScene.SkipCutScene()) << "nothing to skip in play";

    // No frame is stepped before the skip, so the animator has not seen the trigger yet; the
    // cut-scene must count as playing all the same.
    cutScene.SetEndCutScene();
    ASSERT_TRUE(cutScene.IsPlaying());
    EXPECT_TRUE(cutScene.SkipCutScene());
    EXPECT_FALSE(cutScene.SkipCutScene());
    EXPECT_FALSE(cutScene.IsPlaying());
    // Counted, not merely looked for, since a second end event would go unnoticed otherwise. The
    // count is taken again after the clip's whole length, when its own end event would have come.
    EXPECT_EQ(harness().log().Count("EndCutscene finished"), 1);
    EXPECT_TRUE(cutScene.cameraOn());
    harness().StepSeconds(level_fixture::kCutSceneLength + 0.5);
    EXPECT_EQ(harness().log().Count("EndCutscene finished"), 1);
}

// FINISH, then the last object cleaning itself a moment later: the level is credited once, and
// the level after it is not.
TEST_F(GameControllerTest, ALevelCompletesOnce)
{
    GameManager::instance->SetCompletedStoryLevel(4);
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    level().controller().OnLevelComplete();
    // Still inside the delay before the end cut-scene, so the second completion arrives while the
    // first is being carried out.
    harness().StepSeconds(0.3);
    CleaningManager& cleaning = *CleaningManager::instance;
    // One short of the total, so that the next call is the one that finishes the level.
    cleaning.objectCleaned = cleaning.totalObjects - 1;
    cleaning.ObjectCleaned();

    // The first completion moves both the stored count and the selected level to 5. A second one
    // would then find them equal again and credit level 5 too, giving 6.
    EXPECT_EQ(GameManager::instance->GetCompletedStoryLevel(), 5);
    EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 5);
    const std::vector<std::string> lines = level().AnalyticsEvents();
    // The name is left open at the end, so an event for any level counts, including a wrong
    // levelCompleted_5.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& _line)
                            { return _line.find("\"levelCompleted_") != std::string::npos; }),
              1);
}

// Completion and the claimed reward reach the save file with no pause; the record with the
// completion is written before the level's state goes, and while it cannot be written the state
// stays, so a crash at any moment loses neither.
TEST_F(GameControllerTest, ProgressIsSavedAtCompletionAndClaimBeforeTheLevelStateGoes)
{
    // Reads the record back from disk and not from the manager in memory, as what survives a crash
    // is the file.
    const auto savedRecord = []
    {
        return SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    };
    for (const bool recordWritable : {true, false})
    {
        SCOPED_TRACE(recordWritable ? "record writable" : "record blocked");
        Fresh();
        GameManager::instance->SetCompletedStoryLevel(4);
        GameData state(level_fixture::kPanels);
        state.playerPos = level_fixture::kSpawnPosition;
        ASSERT_TRUE(SerializationManager::Save("st", "4stdata", state).ok);
        level().EnterLevel(ModeType::StoryMode, 4);
        ASSERT_TRUE(level().PlayUntilStarted());
        const std::filesystem::path record = *SerializationManager::ItemPath("pl", "pldata");
        if (!recordWritable)
        {
            // Puts a non-empty directory where the file belongs, so that writing the record fails.
            // Removing the file first is needed because a directory cannot be made under its name.
            std::filesystem::remove(record);
            std::filesystem::create_directories(record / "in-the-way");
        }

        level().controller().OnLevelComplete();
        // The state goes only once the record is written: gone in the writable case, still there
        // in the blocked one.
        EXPECT_EQ(level().HasStateFile("st", "4stdata"), !recordWritable);
        if (!recordWritable)
        {
            // With the way clear again the pause has to make up for both steps that completion
            // could not finish.
            std::filesystem::remove_all(record);
            harness().world().Pause(true); // the next pause saves the record, then deletes
            harness().world().Pause(false);
            EXPECT_FALSE(level().HasStateFile("st", "4stdata"));
        }
        std::optional<PlayerDynamicData> saved = savedRecord();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->GetCompletedStoryLevel(), 5);

        // Taken from the saved record as a baseline, so the claim is measured as a difference and
        // does not depend on the coins a new player starts with.
        const int coins = saved->GetCoins();
        const int tickets = saved->GetTickets();
        // Set by hand to fixed amounts, so the reward does not depend on how the level was played.
        CleaningManager::instance->totalCoinsReward = 40;
        CleaningManager::instance->totalTicketReward = 1;
        UIController::instance->RewardClaimBtnClicked();
        harness().Step();
        saved = savedRecord();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->GetCoins(), coins + 40);
        EXPECT_EQ(saved->GetTickets(), tickets + 1);
    }
}

TEST_F(GameControllerTest, TheLevelStateIsSavedOnPauseAndQuitAndRestoredOnReentry)
{
    struct Case
    {
        ModeType mode;
        int level;
        const char* directory;
        const char* item;
        const char* otherDirectory;
    };
    const Case cases[] = {
        {ModeType::StoryMode, 4, "st", "4stdata", "ch"},
        {ModeType::ChallengeMode, 2, "ch", "2chdata", "st"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Fresh();
        level().EnterLevel(c.mode, c.level);
        // The player and the state come two frames after entry, so a pause this early must not
        // write an empty state over a good one.
        level().harness().world().Pause(true); // before the state exists: nothing to save
        level().harness().world().Pause(false);
        EXPECT_FALSE(level().harness().log().Contains("Saving Game Data"));
        ASSERT_TRUE(level().PlayUntilStarted());

        // Belongs to the level entered above. After the return to the menu and the second entry
        // the code goes through GameController::instance again, as this reference is then out of
        // date.
        GameController& controller = *GameController::instance;
        controller.ObjectCleaned(0);
        controller.ObjectCleaned(3);
        // The level has four flags, 0 to 3, so index 7 may only be logged. The saved flags below
        // must still be four long, with just the first and the last set.
        controller.ObjectCleaned(7); // beyond the flags: ignored
        EXPECT_TRUE(level().harness().log().Contains("object 7 has no cleaned flag"));
        controller.ToggleSitStand();
        // Long enough for the player to finish sitting down before being moved.
        level().harness().StepSeconds(1.2);
        level().player()->transform().SetPosition({-1.0f, 0.6f, 1.5f});
        level().player()->transform().SetEulerAngles({0.0f, 40.0f, 0.0f});
        level().player()->child(0)->transform().SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
        // Read back after the move and with no frame before the pause, so nothing can shift the
        // player and the saved place can be compared exactly.
        const Vector3 position = level().player()->transform().position();

        level().harness().world().Pause(true);
        level().harness().world().Pause(false);
        EXPECT_TRUE(level().harness().log().Contains("Saving Game Data"));
        EXPECT_FALSE(level().HasStateFile(c.otherDirectory, c.item));
        std::optional<GameData> saved = SerializationManager::LoadRecord<GameData>(c.directory, c.item);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->cleanedObjects, (std::vector<bool>{true, false, false, true}));
        EXPECT_EQ(saved->playerPos, position);
        EXPECT_LT(AngleGap(saved->playerRot.y, 40.0f), 1e-3f);
        // The pitch may come back as 345 as well as -15; the gap is 0 for both.
        EXPECT_LT(AngleGap(saved->playerRot.x, -15.0f), 1e-3f);
        EXPECT_TRUE(saved->isSit);

        // Quitting saves as well, after the line that says so.
        level().harness().log().Clear();
        level().harness().world().Quit();
        EXPECT_TRUE(level().harness().log().Contains("Called On Quit"));
        EXPECT_TRUE(level().harness().log().Contains("Saving Game Data"));

        // Back in the menu (the washer loop ends with the level) and into the level again.
        AudioManager::instance->PlayAudioOnWasherStart();
        level().harness().LoadScene(0);
        EXPECT_FALSE(AudioManager::instance->extraAudioSource->isPlaying());
        level().harness().log().Clear();
        level().EnterLevel(c.mode, c.level);
        // Stops at the spawn, while the player is still inactive, so that the restored place can
        // be checked exactly before play moves it.
        level().harness().Step(2);
        ASSERT_NE(level().player(), nullptr);
        EXPECT_FALSE(level().harness().log().Contains("Constructor called"));
        EXPECT_EQ(level().player()->transform().position(), saved->playerPos);
        EXPECT_LT(AngleGap(level().player()->transform().eulerAngles().y, 40.0f), 1e-3f);
        EXPECT_LT(AngleGap(level().player()->child(0)->transform().localEulerAngles().x, -15.0f), 1e-3f);
        EXPECT_EQ(level().player()->transform().localScale(), Vector3(0.4f));
        EXPECT_EQ(GameController::instance->gameData.cleanedObjects, saved->cleanedObjects);
        level().harness().Step();
        EXPECT_TRUE(GameController::instance->gameStarted);
    }
}

TEST_F(GameControllerTest, AfterCompletionAPauseDeletesInsteadOfSaving)
{
    level().EnterLevel(ModeType::StoryMode, 4);
    ASSERT_TRUE(level().PlayUntilStarted());
    level().controller().OnLevelComplete();
    harness().log().Clear();
    // Completion has already dealt with the state, so this pause finds no file. It must take the
    // delete path again and cope with that: saving here would bring a finished level back as one
    // in progress.
    harness().world().Pause(true);
    EXPECT_TRUE(harness().log().Contains("Destroy Data"));
    EXPECT_TRUE(harness().log().Contains("File '4stdata' does not exist in directory 'st'."));
    EXPECT_FALSE(harness().log().Contains("Saving Game Data"));
    EXPECT_FALSE(level().HasStateFile("st", "4stdata"));
}

TEST_F(GameControllerTest, ChangingGunsSwapsTheModelsAndChecksTheLevelsStain)
{
    // Set before entry, because the starting gun is checked against it as the level begins. Gun 0
    // has stain level 1, below 3, hence the hint.
    level().sceneStainLevel = 3;
    level().EnterLevel(ModeType::StoryMode, 0);
    ASSERT_TRUE(level().PlayUntilStarted());
    GameController& controller = level().controller();
    EXPECT_TRUE(harness().log().Contains("Update gun hint: gun stain level 1 is below scene stain level 3"));

    struct Case
    {
        int gun;
        bool hint;
    };
    // A gun's stain level is its index plus one. Gun 2 reaches 3 and needs no hint; gun 1 reaches
    // 2, below 3, and brings it back. The second case also starts from gun 2, so stepping down is
    // covered.
    for (const Case c : {Case{2, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.gun);
        const int before = controller.GetSelectedGunIndex();
        // The old gun's water is on during the change. It has to be switched off along with the
        // model, or it would be on again when that gun is next taken up.
        level().GunWater(before)->SetActive(true); // spraying
        harness().log().Clear();
        controller.ChangePlayerGun(c.gun, false);
        EXPECT_FALSE(level().GunModel(before)->activeSelf());
        EXPECT_FALSE(level().GunWater(before)->activeSelf());
        EXPECT_TRUE(level().GunModel(c.gun)->activeSelf());
        EXPECT_EQ(controller.GetSelectedGunIndex(), c.gun);
        EXPECT_EQ(controller.GetSelectedGunStainLevel(), c.gun + 1);
        EXPECT_EQ(controller.GetCurrentGunParticle(), level().GunWater(c.gun));
        EXPECT_EQ(harness().log().Contains("Update gun hint"), c.hint);
    }
    EXPECT_EQ(GameManager::instance->GetCurrentGunIndex(), 0) << "the record is the caller's to change";

    // The index is checked before the old model is hidden; otherwise the player would be left with
    // no gun at all.
    controller.ChangePlayerGun(9, false); // no such model: the gun in hand stays
    EXPECT_TRUE(level().GunModel(1)->activeSelf());
    EXPECT_EQ(controller.GetSelectedGunIndex(), 1);
}

// The sit/stand change runs on the engine's spring step.
TEST(GameControllerSmoothDamp, MatchesHandComputedSteps)
{
    struct Case
    {
        float current, target, velocity, smoothTime, deltaTime;
        float result, velocityAfter;
    };
    // Worked through by hand from the spring step (omega = 2 / s, x = omega dt, ...).
    const Case cases[] = {
        {0.2f, 0.4f, 0.0f, 1.0f, 0.1f, 0.2034527f, 0.0655158f},          // rising
        {1.0f, 0.0f, 0.0f, 0.5f, 0.02f, 0.9970525f, -0.2954231f},        // falling
        {0.2f, 0.4f, 10.0f, 1.0f, 0.1f, 0.4f, 0.0f},                     // would overshoot: lands on target
        {0.4f, 0.2f, 0.0f, 0.0f, 1.0f / 60.0f, 0.2000076f, -0.1522527f}, // smoothing time 0 reads as 0.0001
    };
    for (const Case& c : cases)
    {
        // A copy, because SmoothDamp both reads the velocity and writes the new one back through
        // this argument.
        float velocity = c.velocity;
        // First row: omega = 2 / 1 = 2, x = 0.2, and the decay is 1 / (1 + x + 0.48x² + 0.235x³) =
        // 0.81895. The change is 0.2 - 0.4 = -0.2 and the step term (0 + 2 * -0.2) * 0.1 = -0.04.
        // The result is 0.4 - 0.24 * 0.81895 = 0.20345, the velocity 0.08 * 0.81895 = 0.06552. In
        // the third row the same sum gives about 1.02, beyond 0.4, so it ends on the target with
        // velocity 0.
        const float result =
            engine::Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.deltaTime);
        EXPECT_NEAR(result, c.result, 2e-6f) << c.current << " -> " << c.target;
        EXPECT_NEAR(velocity, c.velocityAfter, 2e-4f) << c.current << " -> " << c.target;
    }
}

} // namespace

// The countdown on its own, in one-second frames: silent to 115, the notice's seconds, the
// advert at 120; without an interstitial it waits at the mark, asking only from there on.
TEST(AdvertCountdownTest, CountsToTheAdvertAndWaitsWhileNoneCanBeShown)
{
    // One step of the countdown: whether an interstitial can be had, and what the tick should then
    // say. A notice of -1 means that none is shown.
    struct Frame
    {
        bool canShow;
        int notice;
        bool showAdvert;
    };
    AdvertCountdown countdown;
    int asked = 0;
    const auto step = [&](bool _canShow)
    {
        // Availability is passed as a callable and not as a value, so the countdown decides when
        // to ask; asked counts how often it does.
        return countdown.Step(1.0f,
                              [&]
                              {
                                  ++asked;
                                  return _canShow;
                              });
    };
    // Takes the timer from 0 to exactly 115, the mark itself included, without a notice or a
    // question.
    for (int second = 0; second < 115; ++second)
    {
        const AdvertCountdown::Tick tick = step(true);
        ASSERT_EQ(tick.notice, -1) << second;
        ASSERT_FALSE(tick.showAdvert) << second;
    }
    EXPECT_EQ(asked, 0) << "no interstitial is asked for before the notice's seconds";
    const Frame frames[] = {
        {false, -1, false}, {false, -1, false}, // none available: waits at 115
        {true, 4, false},   {true, 3, false},   {true, 2, false}, {true, 1, false}, {true, 0, true},
    };
    // The two frames without an interstitial leave the timer at 115. The five after them read 116
    // to 120, and the notice is what is left of 120: 4, 3, 2, 1, 0. The advert is due with the 0.
    for (const Frame& f : frames)
    {
        const AdvertCountdown::Tick tick = step(f.canShow);
        EXPECT_EQ(tick.notice, f.notice) << countdown.adTimer();
        EXPECT_EQ(tick.showAdvert, f.showAdvert) << countdown.adTimer();
    }
    // Seven frames have passed since 115 but five counted. The timer also stays at 120 after
    // asking for the advert: starting the next cycle is up to the caller, through Restart.
    EXPECT_FLOAT_EQ(countdown.adTimer(), 120.0f);
    countdown.Restart();
    EXPECT_EQ(step(true).notice, -1);
    EXPECT_FLOAT_EQ(countdown.adTimer(), 1.0f);
}
