/*
 * Drives the CommonUI overlay through its loading bar, its timed response panel and a menu reload,
 * one simulated frame at a time. The fixture loads the menu scene, whose builder makes the
 * overlay, and each test then starts coroutines on a Host component or calls the overlay directly.
 * Time moves only when the harness steps, so frame counts and panel times can be checked exactly.
 * The tests share the engine's time scale and notice list.
 */
#include "game/ui/overlay/CommonUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/overlay/CommonUIBuilder.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace jetwash;

namespace
{

// Scene 0 brings the overlay (as the menu does), scene 1 is a level without one.
class CommonUITest : public ::testing::Test
{
public:
    // Scenes are registered before the first load, and the overlay pointer is read after it,
    // because building scene 0 is what creates the overlay.
    void SetUp() override
    {
        harness.RegisterScene(0, "Menu", [](engine::Scene& _scene) { BuildCommonUI(_scene); });
        // Loading the level points host at a component in the new scene, replacing the one made in
        // the menu.
        harness.RegisterScene(1, "Level",
                              [this](engine::Scene& _scene)
                              { host = &_scene.CreateObject("Host").AddComponent<Host>(); });
        harness.LoadScene(0);
        overlay = CommonUI::instance.get();
        ASSERT_NE(overlay, nullptr);
        host = &harness.activeScene().CreateObject("Host").AddComponent<Host>();
    }

    class Host : public engine::Behaviour
    {
    };

    int ActiveScene() { return harness.world().scenes().activeScene().buildIndex(); }
    float Fill() const { return overlay->loadingFillImgSlider->fillAmount(); }
    bool LoadingShown() const { return overlay->loadingPanel->activeSelf(); }
    bool ResponseShown() const { return overlay->inAppResponsePanel->activeSelf(); }

    testing_support::Harness harness;
    // Not owned. It is read once and used across scene loads, which works because the overlay
    // lives in the persistent scene.
    CommonUI* overlay = nullptr;
    Host* host = nullptr;
};

TEST_F(CommonUITest, TheBarRisesToNinetyThreeHundredthsInHalfASecondThenTheSceneLoads)
{
    // Scale 0 is a paused game: the bar must take the same number of frames as at scale 1.
    for (const int timeScale : {1, 0})
    {
        SCOPED_TRACE(timeScale);
        harness.LoadScene(0);
        host = &harness.activeScene().CreateObject("Host").AddComponent<Host>();
        overlay->SetTimeScale(timeScale);
        host->StartCoroutine(overlay->FillSliderAndLoadScene(1));
        EXPECT_TRUE(LoadingShown());
        float previous = Fill();
        int frames = 0;
        // The cap of 120 frames ends the loop if the scene never loads; the check on ActiveScene
        // then fails.
        while (ActiveScene() == 0 && frames < 120)
        {
            harness.Step();
            ++frames;
            EXPECT_GE(Fill(), previous);
            EXPECT_LE(Fill(), 0.93f);
            previous = Fill();
        }
        EXPECT_EQ(ActiveScene(), 1);
        // Half a second of real time at 60 frames a second, then one frame to load.
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 31);
        EXPECT_FLOAT_EQ(Fill(), 0.93f);
        EXPECT_TRUE(LoadingShown()); // the new scene hides it when it is ready
        overlay->HideLoadingPanel();
        EXPECT_FALSE(LoadingShown());
        EXPECT_FLOAT_EQ(Fill(), 0.93f);
    }
    // The last pass set scale 0, and neither loading the scene nor hiding the panel may change it.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

// Asked for from the menu, a scene that is not in the build leaves the menu up with a notice and
// takes the loading panel down.
TEST_F(CommonUITest, AMissingSceneLeavesTheMenuWithANoticeAndNoLoadingPanel)
{
    // Notices are static and outlive a test, so they are cleared before counting and again
    // afterwards.
    engine::Notices::Clear();
    host->StartCoroutine(overlay->FillSliderAndLoadScene(9));
    harness.StepSeconds(0.6);
    EXPECT_EQ(ActiveScene(), 0);
    EXPECT_FALSE(LoadingShown());
    const std::vector<engine::Notice> notices = engine::Notices::Since(0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, engine::NoticeKind::Problem);
    engine::Notices::Clear();
}

TEST_F(CommonUITest, TheResponseShowsForTwoSecondsOfRealTime)
{
    overlay->SetTimeScale(0); // also while paused
    overlay->ShowInAppResponsePanel("PURCHASE SUCCESSFUL", "Enjoy your new gun.");
    EXPECT_TRUE(ResponseShown());
    EXPECT_EQ(overlay->inAppResponsePanelHeadingTxt->text(), "PURCHASE SUCCESSFUL");
    EXPECT_EQ(overlay->inAppResponsePanelMsgTxt->text(), "Enjoy your new gun.");
    harness.StepSeconds(1.9);
    EXPECT_TRUE(ResponseShown());
    harness.StepSeconds(0.2);
    EXPECT_FALSE(ResponseShown());
}

TEST_F(CommonUITest, HidingFirstGivesTheNextMessageItsFullTwoSeconds)
{
    overlay->ShowInAppResponsePanel("FIRST", "one");
    harness.StepSeconds(1.5);
    overlay->HideInAppResponsePanel();
    EXPECT_FALSE(ResponseShown());
    overlay->ShowInAppResponsePanel("SECOND", "two");
    // The first message's hide was due 2.0 s after it showed, only 0.5 s into the second one.
    // Still being visible at 1.9 s proves that it did not fire.
    harness.StepSeconds(1.9);
    EXPECT_TRUE(ResponseShown()); // the first show's hide was cancelled
    harness.StepSeconds(0.2);
    EXPECT_FALSE(ResponseShown());
}

TEST_F(CommonUITest, AReloadedMenuKeepsTheFirstOverlay)
{
    harness.LoadScene(1);
    harness.LoadScene(0);
    harness.Step();
    EXPECT_EQ(CommonUI::instance.get(), overlay);
    int overlays = 0;
    engine::Scene& kept = harness.world().scenes().persistentScene();
    for (int i = 0; i < kept.rootCount(); ++i)
    {
        overlays += kept.root(i)->GetComponent<CommonUI>() ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1);
}

} // namespace
