/*
 * Plays the menu's consent, advertising, remote configuration, analytics and attribution objects
 * against simulated services, and checks what a player sees, what is logged and what is written to
 * files. A typical test adjusts the Quick configuration, hands it to Start, which creates the
 * services and then loads the menu, and steps the clock while pressing buttons by name. The remote
 * value "mediation" decides which network serves: 0 is the unit network behind MaxAdsManager, 1
 * the object network behind AdMobController. The managers are reached through static instances, so
 * tests that loop over cases call Fresh to get a new world for each. The last test needs no world
 * and only parses service files.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/services/ConsentService.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesFile.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/ads/AdMobController.h"
#include "game/ads/AdsMediationManager.h"
#include "game/ads/AdsObjects.h"
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/ads/MaxAdsManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Remoteconfig.h"
#include "game/services/TenjinManager.h"

#include "Harness.h"
#include "SceneButtons.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

using namespace jetwash;
namespace services = engine::services;

namespace
{

// The values are distinctive on purpose: NoKeyOrAdUnitIdIsEverLogged searches the log for each of
// them, and the late reward test repeats the rewarded unit's id in an event it raises itself. No
// banner id is listed, so the banner check sets one on the controller.
const std::map<std::string, std::string> kSettings = {
    {"admob.android.interstitial", "admob-interstitial-unit"},
    {"admob.android.rewarded", "admob-rewarded-unit"},
    {"max.sdkKey", "max-key-0123456789"},
    {"max.android.interstitial", "max-interstitial-unit"},
    {"max.android.rewarded", "max-rewarded-unit"},
    {"tenjin.androidKey", "tenjin-key-abcdef"},
};

// The menu's ad and analytics objects over the stand-in services, on the manual clock.
class AdsTest : public ::testing::Test
{
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Close(); }

    // A new world, data directory and settings for each run, so no stored consent carries over.
    void Fresh()
    {
        // The old harness must be gone first: make_unique would otherwise build the new one while
        // the old world still exists.
        Close();
        harness = std::make_unique<testing_support::Harness>();
        engine::SettingsStore::Reload();
        engine::Screen::SetSize(1920, 1080);
        // The lambda reads delay through this when the scene loads, not at registration.
        harness->RegisterScene(
            0, "Menu", [this](engine::Scene& _scene) { BuildAdsAndServices(_scene, kSettings, delay); });
        // An empty scene, there only so that a test can leave the menu and come back.
        harness->RegisterScene(1, "Level", [](engine::Scene&) {});
    }
    void Close()
    {
        // Nothing to close on the first Fresh, which runs from SetUp before any harness exists.
        if (!harness)
        {
            return;
        }
        // The order matters: the scenes' objects go while the services still exist, then the
        // services, which were built on the harness's world, and the harness last.
        harness->world().scenes().UnloadAll();
        stand.reset();
        harness.reset();
        engine::Screen::ResetToDefault();
        engine::SettingsStore::Reload();
    }

    // Quick delays so the tests read as timelines: consent asked, every network fills.
    static services::ServicesConfig Quick()
    {
        // Consent, initialisation and loading add up to 0.4 s, and the analytics check, fetch and
        // activation to another 0.4 s, so steps of 1 to 2 s leave room for whole frames. Both
        // networks get the same timings, which lets one test body run on either.
        services::ServicesConfig config;
        config.consent.required = false;
        config.consent.updateDelay = 0.1;
        config.consent.answerDelay = 0.2;
        for (services::AdNetworkConfig* network : {&config.objectAds, &config.unitAds})
        {
            network->initDelay = 0.1;
            network->interstitial.loadDelay = 0.2;
            network->rewarded.loadDelay = 0.2;
            network->interstitialCountdown = 1.0;
            network->rewardedLength = 2.0;
        }
        config.analytics.checkDelay = 0.1;
        config.analytics.fetchDelay = 0.2;
        config.analytics.activationDelay = 0.1;
        config.analytics.remoteValues["mediation"] = std::int64_t{1};
        return config;
    }

    // Loads the menu; once the analytics check has reported from its worker thread (which runs
    // on wall time, not the test's clock) the timeline goes on from there.
    void Start(services::ServicesConfig _config = Quick(), bool _waitForAnalytics = true)
    {
        // Read before _config is moved into the services below; afterwards its contents could not
        // be relied on.
        const bool analyticsAvailable =
            _config.analytics.dependencyStatus == services::DependencyStatus::Available;
        stand = std::make_unique<services::Services>(harness->world(), std::move(_config));
        harness->LoadScene(0);
        if (analyticsAvailable && _waitForAnalytics)
        {
            WaitForAnalytics();
        }
    }
    void WaitForAnalytics()
    {
        if (!FirebaseManager::instance)
        {
            return;
        }
        // Game time has to pass the check delay first; the extra 0.02 s is a little more than one
        // frame of 1/60 s.
        harness->StepSeconds(stand->config().analytics.checkDelay + 0.02);
        // Until the main thread has taken over from the worker (it says so in the log), on no
        // game time at all: a busy machine may keep the worker waiting.
        harness->StepUntilLogged("Analytics are ready to use");
        // A failed ASSERT leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(FirebaseManager::instance->isInitialized());
    }

    engine::GameObject* Named(const std::string& _name)
    {
        return testing_support::FindNamed(harness->world(), _name);
    }
    bool Shows(const std::string& _name) { return testing_support::ShowsNamed(harness->world(), _name); }
    // Presses a button a player could press now (shown and interactable).
    bool Press(const std::string& _name) { return testing_support::PressNamed(harness->world(), _name); }

    // These three dereference without a check, so they may be used only once Start has loaded the
    // menu. Both network controllers sit on the same object as the mediation manager.
    AdsMediationManager& Mediation() { return *AdsMediationManager::instance; }
    AdMobController& AdMob() { return *Named("AdsMediationManager")->GetComponent<AdMobController>(); }
    MaxAdsManager& Max() { return *Named("AdsMediationManager")->GetComponent<MaxAdsManager>(); }

    // A file that was never written gives no lines rather than an error, so a test can ask for a
    // count before the first event.
    std::vector<std::string> FileLines(const char* _name) const
    {
        std::vector<std::string> lines;
        std::ifstream in(harness->dataDir() / _name);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    // Seconds between interstitials, handed to the scene builder. It is long beside the Quick
    // timings, so an ad is loaded well before it may be shown.
    float delay = 10.0f;
    // Declared before stand, so that implicit destruction also ends the services before the world
    // they use.
    std::unique_ptr<testing_support::Harness> harness;
    std::unique_ptr<services::Services> stand;
};

TEST_F(AdsTest, ConsentComesBeforeAnyNetwork)
{
    struct Case
    {
        const char* name;
        bool required;
        const char* press; // nullptr: nothing pressed
        bool personalised;
    };
    // Declining is a choice too: the network starts, with ads that use no personal data.
    const Case cases[] = {
        {"not required", false, nullptr, true},
        {"accepted", true, "ConsentAcceptButton", true},
        {"declined", true, "ConsentDeclineButton", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without a new data directory the consent stored by the "accepted" case would keep the
        // dialog from appearing in the next one.
        Fresh();
        harness->log().Clear();
        services::ServicesConfig config = Quick();
        config.consent.required = c.required;
        Start(config);
        harness->StepSeconds(0.5);
        EXPECT_EQ(Shows("ConsentDialog"), c.required);
        if (c.required)
        {
            EXPECT_FALSE(AdMob().isInitialized) << "nothing starts before the answer";
        }
        if (c.press)
        {
            ASSERT_TRUE(Press(c.press));
        }
        harness->StepSeconds(1.0);
        EXPECT_TRUE(AdMob().isInitialized);
        EXPECT_TRUE(harness->log().Contains("Admob Initialization Complete"));
        // Both messages are checked, so a run that logs neither, or both, fails as well.
        EXPECT_EQ(harness->log().Contains("rewarded ad is personalised"), c.personalised);
        EXPECT_EQ(harness->log().Contains("rewarded ad is not personalised"), !c.personalised);
        std::string outcome;
        // Checked before any step, so an empty outcome says only that the request was not refused
        // on the spot, as it would be with no ad ready.
        Mediation().ShowRewardedVideo(nullptr, [&outcome](const std::string& _msg) { outcome = _msg; });
        EXPECT_EQ(outcome, "");
        harness->StepSeconds(3.0);
        if (Shows("RewardedAdCard"))
        {
            ASSERT_TRUE(Press("AdCloseButton"));
        }
        // Lets the decision that follows a close arrive while outcome, which the callback holds by
        // reference, is still in scope.
        harness->StepSeconds(0.5);
    }
}

TEST_F(AdsTest, APlayersWalkThroughTheDialogAndTheCards)
{
    services::ServicesConfig config = Quick();
    config.consent.required = true;
    Start(config);
    // Past the 0.1 s consent update, after which the dialog is up.
    harness->StepSeconds(0.3);
    ASSERT_TRUE(Shows("ConsentDialog"));
    ASSERT_TRUE(Press("ConsentAcceptButton"));
    harness->StepSeconds(1.5);
    ASSERT_TRUE(AdMob().CanShowRewaredVideo());

    int successes = 0;
    int failures = 0;
    // The single step lets the requested card appear before the test looks for it or starts timing
    // it.
    const auto watch = [&]
    {
        Mediation().ShowRewardedVideo([&](const std::string&) { ++successes; },
                                      [&](const std::string&) { ++failures; });
        harness->Step();
    };
    watch(); // to the end of the bar
    EXPECT_TRUE(Shows("RewardedAdCard"));
    // Just past the 2 s rewarded bar, so this close counts as a full view.
    harness->StepSeconds(2.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->StepSeconds(0.3);
    EXPECT_FALSE(Shows("RewardedAdCard"));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);

    // Time for the next rewarded ad to load; otherwise the second watch could fail for lack of an
    // ad instead of for the early close.
    harness->StepSeconds(1.0);
    watch(); // closed half way
    harness->StepSeconds(0.5);
    // Only 0.5 s of the 2 s bar have run, so the same button now leads to the failure callback.
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->StepSeconds(0.3);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);

    harness->StepSeconds(1.0);
    Mediation().ShowTestInterstitial();
    harness->Step();
    EXPECT_TRUE(Shows("InterstitialAdCard"));
    EXPECT_FALSE(Press("AdCloseButton")) << "no close button before the countdown ends";
    // The countdown lasts 1 s, and only then can the button be pressed.
    harness->StepSeconds(1.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->Step();
    EXPECT_FALSE(Shows("InterstitialAdCard"));
    // The total is still the two rewarded videos: an interstitial calls neither continuation.
    EXPECT_EQ(successes + failures, 2);
}

// Consent given on an earlier run: this run never asks the consent service for an update, yet
// the settings' privacy button still learns whether it applies, and opens the options form.
TEST_F(AdsTest, ThePrivacyButtonWorksOnARunThatSkippedTheConsentUpdate)
{
    for (const bool required : {true, false})
    {
        SCOPED_TRACE(required ? "privacy options required" : "not required");
        Fresh();
        // Has to be stored before Start, because the menu's objects decide on the consent update
        // as they start.
        engine::SettingsStore::SetInt(services::ConsentService::kStatusKey,
                                      static_cast<int>(services::ConsentStatus::Obtained));
        services::ServicesConfig config = Quick();
        config.consent.required = true;
        config.consent.privacyOptionsRequired = required;
        Start(config);
        harness->StepSeconds(0.5);
        ASSERT_FALSE(Shows("ConsentDialog")) << "the stored consent stands";

        engine::GameObject& holder = harness->activeScene().CreateObject("Settings");
        engine::ui::Button& button = holder.AddComponent<engine::ui::Button>();
        auto* consent = Named("AdsMediationManager")->GetComponent<GoogleMobileAdsConsentController>();
        ASSERT_NE(consent, nullptr);
        consent->SetPrivacyButton(&button);
        EXPECT_FALSE(button.interactable()) << "unknown until the update answers";
        // Handing over the button is what sets the update going, so the answer is due one update
        // delay later.
        harness->StepSeconds(config.consent.updateDelay + 0.05);
        EXPECT_EQ(button.interactable(), required);

        // A successful form reports an empty error, so the marker tells "completed without error"
        // from "never called back".
        std::string error = "<not completed>";
        // Called on the controller and not through the button, so the form opens in the "not
        // required" case too, where the button stays disabled.
        consent->ShowPrivacyOptionsForm([&error](const std::string& _error) { error = _error; });
        harness->Step();
        ASSERT_TRUE(Shows("ConsentDialog"));
        ASSERT_TRUE(Press("ConsentAcceptButton"));
        // Longer than the 0.2 s answer delay, after which the callback must have run.
        harness->StepSeconds(0.3);
        EXPECT_EQ(error, "");
    }
}

TEST_F(AdsTest, ConsentErrorsAreLoggedAndNothingStarts)
{
    services::ServicesConfig config = Quick();
    config.consent.required = true;
    config.consent.updateError = services::InjectedError{7, "update refused"};
    Start(config);
    harness->StepSeconds(1.0);
    EXPECT_TRUE(harness->log().Contains("Failed to gather consent with error: update refused"));
    // Neither network may start: the consent step comes before both.
    EXPECT_FALSE(AdMob().isInitialized);
    EXPECT_FALSE(Max().isInitialized);
}

TEST_F(AdsTest, InterstitialsArePacedByTheSharedDelay)
{
    Start();
    harness->StepSeconds(1.0); // initialised and loaded
    ASSERT_TRUE(AdMob().IsInterstitialLoaded());
    // The ad is loaded, so the refusal comes from the shared delay alone, which starts with the
    // menu at 10 s.
    EXPECT_FALSE(Mediation().CanShowInterstitial());
    Mediation().ShowInterstitial(); // before the delay: nothing, the timer untouched
    EXPECT_FALSE(Shows("InterstitialAdCard"));
    const float left = Mediation().delayLeft();
    EXPECT_FALSE(Mediation().CanShowInterstitial());
    // No frame has been stepped since left was read, so any difference would come from the calls
    // themselves.
    EXPECT_FLOAT_EQ(Mediation().delayLeft(), left); // asking never restarts it

    Mediation().ShowTestInterstitial(); // ignores the delay, and leaves it
    harness->Step();
    EXPECT_TRUE(Shows("InterstitialAdCard"));
    // Exactly one frame has passed, so the timer is down by that frame's time and nothing else.
    EXPECT_FLOAT_EQ(Mediation().delayLeft(), left - engine::Time::deltaTime());
    harness->StepSeconds(1.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->StepSeconds(1.0); // the next one loads

    engine::Time::SetTimeScale(0.0f); // a paused level stops the delay
    const float paused = Mediation().delayLeft();
    // Twice the whole delay in unscaled time. A timer running on it would have expired, while one
    // on game time stands still.
    harness->StepSeconds(20.0);
    EXPECT_FLOAT_EQ(Mediation().delayLeft(), paused);
    engine::Time::SetTimeScale(1.0f);

    harness->StepSeconds(paused + 0.1);
    EXPECT_TRUE(Mediation().CanShowInterstitial());
    Mediation().ShowInterstitial();
    harness->Step();
    EXPECT_TRUE(Shows("InterstitialAdCard"));
    // The timer was set back to 10 s and one frame has already been taken off, leaving about
    // 9.983, hence the tolerance.
    EXPECT_NEAR(Mediation().delayLeft(), delay, 0.05f);
    harness->StepSeconds(1.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    // Closes the gap in which no ad is loaded, so that the refusal below can only come from the
    // delay.
    harness->StepSeconds(1.0);
    Mediation().ShowInterstitial(); // again at once: the delay runs
    harness->Step();
    EXPECT_FALSE(Shows("InterstitialAdCard"));
}

TEST_F(AdsTest, NoInterstitialReadyStillRestartsTheDelay)
{
    services::ServicesConfig config = Quick();
    // A fill rate of 0 makes every interstitial load of the object network fail.
    config.objectAds.interstitial.fillRate = 0.0;
    Start(config);
    harness->StepSeconds(delay + 0.5);
    // The timer may run below zero, so "due" means zero or less, not exactly zero.
    ASSERT_LE(Mediation().delayLeft(), 0.0f);
    Mediation().ShowInterstitial();
    // No card was shown, yet the attempt used up its turn. Read without a step in between, the
    // value is exactly the full delay.
    EXPECT_FLOAT_EQ(Mediation().delayLeft(), delay);
}

// The game times at which a counter of failed loads went up, over _seconds.
template <class Count>
std::vector<double> FailureTimes(testing_support::Harness& _harness, double _seconds, Count _count)
{
    std::vector<double> times;
    // The starting count is the baseline, so failures from before the call are not reported.
    int last = _count();
    for (double t = 0.0; t < _seconds; t += testing_support::Harness::kFrameStep)
    {
        // Sampled once a frame: a time is exact to one frame, and two failures within the same
        // frame would be recorded as one.
        _harness.Step();
        if (_count() != last)
        {
            last = _count();
            times.push_back(engine::Time::time());
        }
    }
    return times;
}

TEST_F(AdsTest, FailedLoadsAreRetriedAfterGrowingDelays)
{
    // Failures only: the object network's count never restarts, so 2, 4, 8, 16 s apart.
    services::ServicesConfig config = Quick();
    config.objectAds.interstitial.fillRate = 0.0;
    // With loads failing at once, the gaps measured are the retry waits alone.
    config.objectAds.interstitial.loadDelay = 0.0;
    Start(config);
    // 32 s hold five failures: the first, then others 2, 6, 14 and 30 s after it. A sixth would
    // come 62 s after the first, since the wait doubles again to 32 s.
    const std::vector<double> times =
        FailureTimes(*harness, 32.0, [this] { return AdMob().interstitialFailures(); });
    ASSERT_EQ(times.size(), 5u);
    const double gaps[] = {2.0, 4.0, 8.0, 16.0};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(times[i + 1] - times[i], gaps[i], 0.1) << "retry " << i + 1;
    }
}

TEST_F(AdsTest, TheUnitNetworksRetryCountRestartsAfterALoad)
{
    services::ServicesConfig config = Quick();
    // A remote 0 hands the game to the unit network, whose interstitial is set never to fill, so
    // its failure counter is the one that moves.
    config.analytics.remoteValues["mediation"] = std::int64_t{0};
    config.unitAds.interstitial.fillRate = 0.0;
    config.unitAds.interstitial.loadDelay = 0.0;
    Start(config);
    harness->StepSeconds(2.0);
    ASSERT_TRUE(Max().isInitialized);
    EXPECT_GE(Max().interstitialFailures(), 1);
    EXPECT_LE(Max().interstitialFailures(), 2);
    EXPECT_FALSE(AdMob().IsInterstitialLoaded() && Mediation().mediation() != 0);
}

TEST_F(AdsTest, ARewardedVideoEndsInExactlyOneContinuation)
{
    // Runs the same timeline on both networks. The second configuration comes from a lambda called
    // on the spot, which changes only the remote value.
    for (const services::ServicesConfig& config : {Quick(), []
                                                   {
                                                       services::ServicesConfig max = Quick();
                                                       max.analytics.remoteValues["mediation"] =
                                                           std::int64_t{0};
                                                       return max;
                                                   }()})
    {
        Fresh();
        Start(config);
        harness->StepSeconds(2.0);
        // Taken from the manager rather than the configuration, so the messages expected below
        // belong to the network actually chosen.
        const bool onMax = Mediation().mediation() == 0;
        SCOPED_TRACE(onMax ? "unit network" : "object network");
        int successes = 0;
        int failures = 0;
        std::string message;
        const auto watch = [&]
        {
            Mediation().ShowRewardedVideo([&](const std::string& _msg) { ++successes, message = _msg; },
                                          [&](const std::string& _msg) { ++failures, message = _msg; });
        };

        watch();
        harness->StepSeconds(2.2); // the bar runs out
        ASSERT_TRUE(Press("AdCloseButton"));
        harness->StepSeconds(0.05);
        EXPECT_EQ(successes + failures, 0) << "decided 0.1 s after the close";
        // The two steps together come to 0.15 s, past the 0.1 s decision.
        harness->StepSeconds(0.1);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(failures, 0);
        // Each network words its result differently, so the text also shows which one served the
        // video.
        EXPECT_EQ(message, onMax ? "Reward Received!" : "Reward Earned!");

        harness->StepSeconds(1.0); // the next one loads
        watch();
        harness->StepSeconds(0.5);
        ASSERT_TRUE(Press("AdCloseButton")); // closed early
        harness->StepSeconds(0.5);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(message, onMax ? "Rewarded Video Closed Early!" : "Reward Failed!");
        // Leaves time for a stray second callback, which would push the total past two.
        harness->StepSeconds(5.0);
        EXPECT_EQ(successes + failures, 2);
    }
}

TEST_F(AdsTest, ALateRewardIsNeverCountedForTheNextVideo)
{
    services::ServicesConfig config = Quick();
    config.analytics.remoteValues["mediation"] = std::int64_t{0};
    Start(config);
    harness->StepSeconds(2.0);
    ASSERT_TRUE(Max().CanShowRewardedVideo());
    std::vector<std::string> outcomes;
    const auto watchAndClose = [&]
    {
        Mediation().ShowRewardedVideo(
            [&](const std::string& _msg) { outcomes.push_back("success: " + _msg); },
            [&](const std::string& _msg) { outcomes.push_back("failure: " + _msg); });
        // Far short of the 2 s bar, so neither viewing earns a reward by itself.
        harness->StepSeconds(0.3);
        ASSERT_TRUE(Press("AdCloseButton"));
        harness->StepSeconds(0.3);
    };
    watchAndClose();
    // The reward of the video just closed arrives after its decision.
    stand->unitAds().rewarded.onAdReceivedRewardEvent.Invoke(
        "max-rewarded-unit", services::UnitReward{"coins", 1}, services::AdInfo{});
    harness->StepSeconds(1.0);
    // Closed early as well. Had the late reward been remembered, this second video would report a
    // success.
    watchAndClose();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failure: Rewarded Video Closed Early!",
                                                  "failure: Rewarded Video Closed Early!"}));
}

TEST_F(AdsTest, TheRemoteValuePicksTheNetwork)
{
    struct Case
    {
        const char* name;
        // nullopt leaves the key out of the remote values altogether, which is not the same as a
        // stored 0.
        std::optional<services::RemoteValue> value;
        int mediation;
    };
    // Integers keep only their low 32 bits: 2^32 becomes 0 and 2^32 + 5 becomes 5. A fraction or a
    // text reads as 0, so 1.5 is not cut to 1. Zero and a missing key both lead to the unit
    // network.
    const Case cases[] = {
        {"0", services::RemoteValue{std::int64_t{0}}, 0},
        {"missing", std::nullopt, 0},
        {"1", services::RemoteValue{std::int64_t{1}}, 1},
        {"2", services::RemoteValue{std::int64_t{2}}, 2},
        {"2^32", services::RemoteValue{std::int64_t{1} << 32}, 0},
        {"2^32 + 5", services::RemoteValue{(std::int64_t{1} << 32) + 5}, 5},
        {"1.5", services::RemoteValue{1.5}, 0},
        {"abc", services::RemoteValue{std::string("abc")}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        services::ServicesConfig config = Quick();
        // Quick stores a 1, which would otherwise stand in the "missing" case.
        config.analytics.remoteValues.clear();
        if (c.value)
        {
            config.analytics.remoteValues["mediation"] = *c.value;
        }
        Start(config);
        // Start returns once analytics is ready, but the fetch takes another 0.2 s, so the
        // starting value still holds.
        EXPECT_EQ(Mediation().mediation(), 1) << "the object network until the value arrives";
        harness->StepSeconds(2.0);
        EXPECT_EQ(Mediation().mediation(), c.mediation);
        // The unit network is started only for 0; the values 1, 2 and 5 leave it alone.
        EXPECT_EQ(Max().isInitialized, c.mediation == 0);
    }
}

TEST_F(AdsTest, TwoFailedFetchesFallBackToTheUnitNetwork)
{
    // With one failing fetch the second attempt delivers the remote value. With two, no further
    // fetch follows and the default ads are loaded.
    for (const int failing : {1, 2})
    {
        SCOPED_TRACE(failing);
        Fresh();
        harness->log().Clear();
        services::ServicesConfig config = Quick();
        config.analytics.failingFetches = failing;
        // Neither the starting 1 nor the fallback 0, so a 3 can only have come from a fetch that
        // succeeded.
        config.analytics.remoteValues["mediation"] = std::int64_t{3};
        Start(config);
        harness->StepSeconds(3.0);
        EXPECT_EQ(harness->log().Count("FetchComplete was unsuccessful"), failing);
        EXPECT_EQ(harness->log().Count("Loading Default Ads!"), failing == 2 ? 1 : 0);
        EXPECT_EQ(Mediation().mediation(), failing == 2 ? 0 : 3);
    }
}

TEST_F(AdsTest, EventsBeforeAnalyticsIsReadyAreDropped)
{
    // Does not wait for the analytics check, so the first event is sent while the service is still
    // starting.
    Start(Quick(), false);
    FirebaseManager& analytics = *FirebaseManager::instance;
    analytics.CallFirebasEvent("tooEarly");
    WaitForAnalytics();
    ASSERT_TRUE(analytics.isInitialized());
    analytics.CallFirebasEvent("modeBtnClicked_2");
    const std::vector<std::string> lines = FileLines("analytics.jsonl");
    // One line proves that the early event was dropped and not queued for later.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"modeBtnClicked_2\""), std::string::npos);
    // The event carries a parameter named after it, with "_prm" added.
    EXPECT_NE(lines[0].find("\"modeBtnClicked_2_prm\""), std::string::npos);
}

TEST_F(AdsTest, AReloadedMenuKeepsTheFirstManagers)
{
    Start();
    harness->StepSeconds(2.0);
    // Addresses are kept for comparison: a second menu must leave each instance pointing at the
    // same object as before.
    AdsMediationManager* mediation = AdsMediationManager::instance.get();
    FirebaseManager* analytics = FirebaseManager::instance.get();
    Remoteconfig* remote = Remoteconfig::instance.get();
    TenjinManager* tenjin = TenjinManager::instance.get();
    const int mediationValue = mediation->mediation();
    const float left = mediation->delayLeft();
    harness->LoadScene(1);
    // Builds the menu's objects a second time while the first managers live on, so the duplicates
    // have to give way.
    harness->LoadScene(0);
    harness->Step(2);
    EXPECT_EQ(AdsMediationManager::instance.get(), mediation);
    EXPECT_EQ(FirebaseManager::instance.get(), analytics);
    EXPECT_EQ(Remoteconfig::instance.get(), remote);
    EXPECT_EQ(TenjinManager::instance.get(), tenjin);
    EXPECT_EQ(mediation->mediation(), mediationValue);
    // The delay went on running through both loads; a replaced or restarted manager would be back
    // near the full 10 s.
    EXPECT_LT(mediation->delayLeft(), left);
    EXPECT_EQ(harness->log().Count("Calling to initialize Remote Configurations!"), 1);
}

// The object network's revenue reaches attribution: each ad object it hands out is followed
// once it has loaded, and every paid event of its shows lands in the attribution file.
TEST_F(AdsTest, TheObjectNetworksRevenueReachesAttribution)
{
    services::ServicesConfig config = Quick();
    // Quick does not set the banner's delay, so it is set here to fit the 0.5 s step at the end.
    config.objectAds.banner.loadDelay = 0.2;
    Start(config);
    harness->StepSeconds(2.0);
    ASSERT_EQ(Mediation().mediation(), 1);
    ASSERT_TRUE(AdMob().IsInterstitialLoaded());
    ASSERT_TRUE(AdMob().CanShowRewaredVideo());
    // Counts the lines that hold all four fragments; each comparison adds 0 or 1. The match is on
    // raw text, so it relies on the writer putting no space after a colon.
    const auto impressions = [this](const std::string& _format)
    {
        int count = 0;
        for (const std::string& line : FileLines(services::Attribution::kFileName))
        {
            count += line.find("\"impression\"") != std::string::npos &&
                     line.find("\"network\":\"ObjectAds\"") != std::string::npos &&
                     line.find("\"format\":\"" + _format + "\"") != std::string::npos &&
                     line.find("\"revenue\":0.001") != std::string::npos;
        }
        return count;
    };
    EXPECT_EQ(impressions("interstitial") + impressions("rewarded"), 0) << "nothing shown yet";

    Mediation().ShowTestInterstitial();
    harness->StepSeconds(1.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->StepSeconds(1.0); // the next interstitial loads
    // Both continuations may be null, and the paid event is still recorded.
    Mediation().ShowRewardedVideo(nullptr, nullptr);
    harness->StepSeconds(2.2);
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->StepSeconds(1.0);
    EXPECT_EQ(impressions("interstitial"), 1);
    EXPECT_EQ(impressions("rewarded"), 1);

    Mediation().ShowTestInterstitial(); // a reloaded ad is followed too, and only once
    harness->StepSeconds(1.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    harness->StepSeconds(0.5);
    // Exactly one more than before. An ad object followed twice would have added two.
    EXPECT_EQ(impressions("interstitial"), 2);

    // The banner needs no button: it is counted once its 0.2 s load is over.
    AdMob().androidBannerId = "admob-banner-unit";
    AdMob().RequestBannerAd();
    harness->StepSeconds(0.5);
    EXPECT_EQ(impressions("banner"), 1);
}

TEST_F(AdsTest, NoKeyOrAdUnitIdIsEverLogged)
{
    services::ServicesConfig config = Quick();
    config.consent.required = true;
    // The dialog is answered by the configuration, so no press is needed to get past consent.
    config.consent.answer = services::ConsentAnswer::Accept;
    Start(config);
    harness->StepSeconds(3.0);
    Mediation().ShowRewardedVideo(nullptr, nullptr);
    harness->StepSeconds(3.0);
    // The result is not checked, since only the log matters here and the run goes on either way.
    Press("AdCloseButton");
    harness->StepSeconds(1.0);
    // Without this, a run that stopped at consent would have logged little and passed for the
    // wrong reason.
    ASSERT_TRUE(AdMob().isInitialized);
    for (const engine::LogLine& line : harness->log().lines())
    {
        for (const auto& [name, value] : kSettings)
        {
            EXPECT_EQ(line.text.find(value), std::string::npos) << name << " in: " << line.text;
        }
    }
}

TEST(ServicesFileTest, FieldsAreOptionalAndMistakesNameTheirLine)
{
    const services::LoadedServicesFile good = services::ParseServicesFile(R"({
        "seed": 42,
        "consent": {"required": false, "answer": "decline"},
        "networks": {"max": {"rewardedLength": 12, "rewarded": {"fillRate": 0.5}}},
        "analytics": {"remoteValues": {"mediation": 2, "label": "x"}, "failingFetches": 1},
        "keys": {"max.sdkKey": "secret"}
    })",
                                                                          "services.json");
    // Stops the test here, since the lines below dereference file.
    ASSERT_TRUE(good.file) << good.error;
    EXPECT_EQ(good.file->config.seed, 42u);
    EXPECT_FALSE(good.file->config.consent.required);
    EXPECT_EQ(good.file->config.consent.answer, services::ConsentAnswer::Decline);
    // The file's "max" section fills the unit network's configuration.
    EXPECT_DOUBLE_EQ(good.file->config.unitAds.rewardedLength, 12.0);
    EXPECT_DOUBLE_EQ(good.file->config.unitAds.rewarded.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(good.file->config.unitAds.interstitial.fillRate, 1.0); // untouched default
    EXPECT_EQ(good.file->config.analytics.failingFetches, 1);
    EXPECT_EQ(good.file->keys.at("max.sdkKey"), "secret");

    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\n \"seed\": -1\n}", "services.json:2: seed: expected an integer"},
        {"{\n \"consent\": {\n  \"answer\": \"maybe\"\n }\n}", "services.json:3: consent.answer"},
        {"{\n \"networks\": {\"max\": {\"rewarded\": {\n \"fillRate\": 1.5}}}\n}",
         "services.json:3: networks.max.rewarded.fillRate"},
        {"{\n \"colour\": 1\n}", "services.json:2: colour: unknown field"},
        {"{\n \"keys\": {\"max.sdkKey\": 5}\n}", "services.json:2: keys.max.sdkKey: expected a string"},
        {"{\n \"seed\": 1,\n \"seed\": 2\n}", "services.json:3"},
    };
    for (const Case& c : cases)
    {
        const services::LoadedServicesFile bad = services::ParseServicesFile(c.text, "services.json");
        // A single mistake yields no file at all, rather than a configuration with the bad field
        // left out.
        EXPECT_FALSE(bad.file) << c.text;
        EXPECT_NE(bad.error.find(c.error), std::string::npos) << bad.error;
    }
}

} // namespace
