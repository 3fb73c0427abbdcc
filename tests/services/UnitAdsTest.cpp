// The ad SDK that works by ad unit id: the key check, global events per kind naming the unit,
// fills of 1 and 0, show failures, rewarded videos and banners.

#include "ServicesFixture.h"

namespace services_test
{
namespace
{

// Exercises the ads that are addressed by unit id, checking mainly which events arrive and in what
// order. A test starts the services with an expected key, initialises the SDK, and then loads,
// shows and closes ads while stepping the clock. Listeners on the interstitial and rewarded events
// turn each one into a short line in a shared list, which is compared whole, so an extra, missing
// or misplaced event fails the test. Banners are recorded separately in their own test.
const std::string kSdkKey = "Zq8_sdkkey_for_tests_only_0123456789";
const std::string kInter = "unit-inter-7f3a";
const std::string kReward = "unit-reward-9c1b";
const std::string kBanner = "unit-banner-2d4e";

class UnitAdsTest : public ServicesTest
{
protected:
    static ServicesConfig WithKey()
    {
        ServicesConfig config = Quick();
        config.unitAds.expectedSdkKey = kSdkKey;
        return config;
    }
    // Call this after Start, since the listeners belong to the current services. The completion
    // listener is attached before initialisation begins, and 0.2 seconds covers the initialisation
    // delay of 0.1. A failed assertion returns from this helper alone, leaving the event listeners
    // unattached.
    void Initialise()
    {
        UnitAds& ads = services->unitAds();
        bool done = false;
        ads.onSdkInitializedEvent.AddListener([&](const SdkConfiguration&) { done = true; });
        ads.SetSdkKey(kSdkKey);
        ads.InitializeSdk();
        StepSeconds(0.2);
        ASSERT_TRUE(done);
        Follow(ads.interstitial, "inter");
        Follow(ads.rewarded, "reward");
    }
    // Attaches a listener to each event of one ad kind, so that a loaded interstitial becomes
    // "inter loaded".
    void Follow(FullScreenEvents& _events, const std::string& _kind)
    {
        // This builds listeners for the events that share one signature. The kind is captured by
        // value because the listeners outlive this call, and the description may stay a pointer
        // since string literals live for the whole program.
        const auto record = [this, _kind](const char* _what)
        {
            return [this, _kind, _what](const std::string& _unit, const AdInfo& _info)
            {
                EXPECT_EQ(_unit, _info.adUnitIdentifier);
                events.push_back(_kind + " " + _what);
            };
        };
        _events.onAdLoadedEvent.AddListener(record("loaded"));
        _events.onAdDisplayedEvent.AddListener(record("displayed"));
        _events.onAdClickedEvent.AddListener(record("clicked"));
        _events.onAdHiddenEvent.AddListener(record("hidden"));
        _events.onAdRevenuePaidEvent.AddListener(record("paid"));
        // Failures carry an error instead of just the ad's info, so they need their own listeners,
        // which append the code's name.
        _events.onAdLoadFailedEvent.AddListener(
            [this, _kind](const std::string&, const ErrorInfo& _e)
            { events.push_back(_kind + " load failed " + ErrorCodeName(_e.code)); });
        _events.onAdDisplayFailedEvent.AddListener(
            [this, _kind](const std::string&, const ErrorInfo& _e, const AdInfo&)
            { events.push_back(_kind + " display failed " + ErrorCodeName(_e.code)); });
        _events.onAdReceivedRewardEvent.AddListener(
            [this, _kind](const std::string&, const UnitReward&, const AdInfo&)
            { events.push_back(_kind + " reward"); });
    }

    // Listeners write here through the fixture pointer. The base TearDown destroys the services
    // before this member goes, so that order must be kept.
    std::vector<std::string> events;
};

TEST_F(UnitAdsTest, AnEmptyOrWrongKeyFailsInitialisationWithoutPrintingIt)
{
    for (const std::string& key : {std::string(), std::string("not-the-key")})
    {
        Start(WithKey());
        bool initialised = false;
        services->unitAds().onSdkInitializedEvent.AddListener([&](const SdkConfiguration&)
                                                              { initialised = true; });
        // Clearing just before the attempt makes the count of exactly one refer to this key alone.
        harness.log().Clear();
        services->unitAds().SetSdkKey(key);
        services->unitAds().InitializeSdk();
        // One second is ten times the initialisation delay, so a late success would have shown
        // itself by now.
        StepSeconds(1.0);
        EXPECT_FALSE(initialised);
        EXPECT_FALSE(services->unitAds().IsInitialized());
        EXPECT_EQ(harness.log().Count("initialisation failed: the sdkKey setting"), 1);
        // Every captured line is searched, not just the failure message, because the rejected key
        // must not appear anywhere in the log.
        for (const LogLine& line : harness.log().lines())
        {
            EXPECT_EQ(line.text.find("not-the-key"), std::string::npos) << line.text;
        }
    }
}

TEST_F(UnitAdsTest, AnInterstitialLoadsShowsAndHides)
{
    Start(WithKey());
    Initialise();
    UnitAds& ads = services->unitAds();
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));
    ads.LoadInterstitial(kInter);
    StepSeconds(0.3);
    EXPECT_TRUE(ads.IsInterstitialReady(kInter));
    ads.ShowInterstitial(kInter);
    // Showing uses the ad up at once, before any frame runs, so another show needs another load.
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));
    EXPECT_TRUE(Shows("InterstitialAdCard"));
    // The countdown lasts 2 seconds, and Press returns false unless the close button is shown and
    // interactable.
    StepSeconds(2.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    Step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"inter loaded", "inter displayed", "inter paid", "inter hidden"}));
}

TEST_F(UnitAdsTest, FailuresComeAsEventsWithNamedCodes)
{
    ServicesConfig config = WithKey();
    // A fill rate of 0 makes every interstitial load fail, and a show failure rate of 1 makes
    // every rewarded show fail after a good load. The two paths therefore end in different codes:
    // not ready for the ad that never loaded, display failed for the one that did.
    config.unitAds.interstitial.fillRate = 0.0;
    config.unitAds.rewarded.showFailureRate = 1.0;
    Start(config);
    Initialise();
    UnitAds& ads = services->unitAds();
    ads.LoadInterstitial(kInter);
    ads.LoadRewardedAd(kReward);
    StepSeconds(0.3);
    ads.ShowInterstitial(kInter);
    ads.ShowRewardedAd(kReward);
    EXPECT_FALSE(Shows("RewardedAdCard"));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"inter load failed NoFill", "reward loaded",
                                                "inter display failed FullscreenAdNotReady",
                                                "reward display failed AdDisplayFailed"}));
}

TEST_F(UnitAdsTest, TheRewardIsReceivedOnlyAfterTheWholeVideo)
{
    Start(WithKey());
    Initialise();
    UnitAds& ads = services->unitAds();
    for (const bool watched : {true, false})
    {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // Both rounds use the same services, so the list is emptied between them.
        events.clear();
        ads.LoadRewardedAd(kReward);
        StepSeconds(0.3);
        ASSERT_TRUE(ads.IsRewardedAdReady(kReward));
        ads.ShowRewardedAd(kReward);
        // The video lasts 3 seconds. At 2.9 the reward must still be absent, and the further 0.3
        // takes the first round to about 3.2. The second round closes after 1 second.
        StepSeconds(watched ? 2.9 : 1.0);
        EXPECT_EQ(events, (std::vector<std::string>{"reward loaded", "reward displayed", "reward paid"}));
        if (watched)
        {
            StepSeconds(0.3);
        }
        ASSERT_TRUE(Press("AdCloseButton"));
        // Waiting longer than a whole video after closing would expose a reward that arrives late
        // from an abandoned one.
        StepSeconds(4.0);
        std::vector<std::string> expected{"reward loaded", "reward displayed", "reward paid"};
        if (watched)
        {
            expected.push_back("reward reward");
        }
        expected.push_back("reward hidden");
        EXPECT_EQ(events, expected);
    }
}

TEST_F(UnitAdsTest, ABannerShowsHidesAndPays)
{
    Start(WithKey());
    Initialise();
    UnitAds& ads = services->unitAds();
    std::vector<std::string> seen;
    ads.banner.onAdLoadedEvent.AddListener([&](const std::string&, const AdInfo&)
                                           { seen.push_back("loaded"); });
    ads.banner.onAdRevenuePaidEvent.AddListener([&](const std::string&, const AdInfo&)
                                                { seen.push_back("paid"); });
    ads.CreateBanner(kBanner, BannerPosition::TopCenter);
    ads.SetBannerBackgroundColor(kBanner, Color{0.0f, 0.0f, 0.0f, 1.0f});
    // Loading takes 0.2 seconds and must neither show the banner nor pay, since payment comes with
    // the first display.
    StepSeconds(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(Shows("BannerAdButton")) << "shown only when asked";
    ads.ShowBanner(kBanner);
    Step();
    EXPECT_TRUE(Shows("BannerAdButton"));
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "paid"}));
    ads.HideBanner(kBanner);
    // Hiding takes effect at once, without a frame in between.
    EXPECT_FALSE(Shows("BannerAdButton"));
}

} // namespace
} // namespace services_test
