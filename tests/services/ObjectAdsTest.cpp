// The ad SDK that hands out ad objects: load, show and the events that follow, fills of 1 and
// 0, show failures, and rewarded videos that pay only when watched to the end.

#include "ServicesFixture.h"

#include "engine/time/Time.h"
#include "game/ads/RewardedShowBook.h"

#include <vector>

namespace services_test
{
namespace
{

const std::string kInterUnit = "inter-unit-0001";
const std::string kRewardUnit = "reward-unit-0002";

// A test calls Start, then Initialise, then one of the loaders, since the SDK refuses loads before
// it is initialised. Follow turns an ad's callbacks into strings in one list, in the order they
// fire, so a test can compare a whole sequence and thereby also prove that nothing else happened.
class ObjectAdsTest : public ServicesTest
{
protected:
    // Quick() sets the SDK's start delay to 0.1 s, so 0.2 s is enough for the callback. The ASSERT
    // needs a void function and leaves just this helper when it fails; the test goes on.
    void Initialise()
    {
        bool done = false;
        services->objectAds().Initialize([&](const InitializationStatus&) { done = true; });
        StepSeconds(0.2);
        ASSERT_TRUE(done);
    }
    // A template because interstitial and rewarded ads share these event members but are separate
    // types. Call it before Show, or the opening events are missed.
    template <class Ad> void Follow(Ad& _ad)
    {
        _ad.onAdFullScreenContentOpened.AddListener([this] { events.push_back("opened"); });
        _ad.onAdImpressionRecorded.AddListener([this] { events.push_back("impression"); });
        _ad.onAdClicked.AddListener([this] { events.push_back("clicked"); });
        _ad.onAdFullScreenContentClosed.AddListener([this] { events.push_back("closed"); });
        _ad.onAdFullScreenContentFailed.AddListener([this](const AdError& _e)
                                                    { events.push_back("failed: " + _e.message); });
        // The expected text "paid USD 1500" relies on the value being an integer: std::to_string
        // of a floating-point 1500 would give "1500.000000".
        _ad.onAdPaid.AddListener(
            [this](const AdValue& _v)
            { events.push_back("paid " + _v.currencyCode + " " + std::to_string(_v.value)); });
    }
    // Returns null when the load fails, and checks that the callback came in either case. The
    // callback writes to locals of this function, so the 0.3 s wait must stay longer than the
    // configured load delay of 0.2 s.
    std::shared_ptr<InterstitialAd> LoadInterstitial(std::optional<AdError>* _error = nullptr)
    {
        std::shared_ptr<InterstitialAd> loaded;
        bool called = false;
        services->objectAds().LoadInterstitial(
            kInterUnit, AdRequest{},
            [&](std::shared_ptr<InterstitialAd> _ad, const std::optional<AdError>& _e)
            {
                called = true;
                loaded = std::move(_ad);
                // Overwrites what the caller's optional held before, also with an empty one, so
                // the same variable can serve several loads.
                if (_error)
                {
                    *_error = _e;
                }
            });
        StepSeconds(0.3);
        EXPECT_TRUE(called);
        return loaded;
    }
    // Unlike LoadInterstitial it does not check that the callback ran: null means a failed load or
    // no answer within 0.3 s, so callers assert on the result.
    std::shared_ptr<RewardedAd> LoadRewarded()
    {
        std::shared_ptr<RewardedAd> loaded;
        services->objectAds().LoadRewarded(kRewardUnit, AdRequest{},
                                           [&](std::shared_ptr<RewardedAd> _ad, const std::optional<AdError>&)
                                           { loaded = std::move(_ad); });
        StepSeconds(0.3);
        return loaded;
    }

    std::vector<std::string> events;
};

TEST_F(ObjectAdsTest, AnInterstitialLoadsShowsCountsDownAndCloses)
{
    Start();
    Initialise();
    std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    Follow(*ad);
    // Taken before Show, to compare with both the ducked volume and the restored one.
    const float volume = harness.services().audio.masterVolume();

    // The card, the blocker and the lower volume are checked before another frame runs, so Show
    // itself has to bring them about. The events are read one frame later.
    ad->Show();
    EXPECT_TRUE(Shows("InterstitialAdCard"));
    EXPECT_TRUE(Shows("ServicesBlocker"));
    EXPECT_LT(harness.services().audio.masterVolume(), volume) << "the game is ducked";
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD 1500"}));
    EXPECT_FALSE(Shows("AdCloseButton")) << "not before the countdown";
    EXPECT_FALSE(Press("AdCloseButton"));
    // A click on the ad is recorded but does not close it: the card's own close button is still
    // there to press afterwards.
    ASSERT_TRUE(Press("AdLearnMoreButton"));
    // The countdown is 2.0 s in Quick(), so 2.1 s gets past it.
    StepSeconds(2.1);
    ASSERT_TRUE(Press("AdCloseButton"));
    Step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"opened", "impression", "paid USD 1500", "clicked", "closed"}));
    EXPECT_FALSE(Shows("InterstitialAdCard"));
    EXPECT_EQ(harness.services().audio.masterVolume(), volume);
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    // A second Show reports its failure through the event. Looking at the last entry is enough
    // here, because the list still holds the five events of the first show.
    ad->Show();
    Step();
    EXPECT_EQ(events.back(), "failed: The ad has already been shown.");
}

TEST_F(ObjectAdsTest, NoFillGivesTheConfiguredLoadError)
{
    ServicesConfig config = Quick();
    // A fill rate of 0 makes the load fail whatever the draw, so the test does not depend on
    // chance.
    config.objectAds.interstitial.fillRate = 0.0;
    config.objectAds.interstitial.failureCode = 9;
    config.objectAds.interstitial.failureMessage = "Nothing to show";
    Start(config);
    Initialise();
    std::optional<AdError> error;
    EXPECT_FALSE(LoadInterstitial(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 9);
    EXPECT_EQ(error->message, "Nothing to show");
}

TEST_F(ObjectAdsTest, LoadsBeforeInitialisingOrForUnknownUnitsFail)
{
    ServicesConfig config = Quick();
    // The list leaves out kInterUnit, which makes the second load below an invalid request. The
    // first one, made before Initialise, has to fail with kInternal instead, so the order of the
    // two loads matters.
    config.objectAds.validUnitIds = {"some-other-unit"};
    Start(config);
    std::optional<AdError> error;
    EXPECT_FALSE(LoadInterstitial(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ObjectAdsError::kInternal);
    Initialise();
    EXPECT_FALSE(LoadInterstitial(&error));
    EXPECT_EQ(error->code, ObjectAdsError::kInvalidRequest);
}

TEST_F(ObjectAdsTest, AShowFailureReportsItsMessageAndShowsNothing)
{
    ServicesConfig config = Quick();
    // The ad still loads and is handed out; the failure comes at Show.
    config.objectAds.interstitial.showFailureRate = 1.0;
    Start(config);
    Initialise();
    std::shared_ptr<InterstitialAd> ad = LoadInterstitial();
    ASSERT_TRUE(ad);
    Follow(*ad);
    ad->Show();
    EXPECT_FALSE(Shows("InterstitialAdCard"));
    Step();
    // Comparing the whole list also proves that no opened, impression or paid event came with the
    // failure.
    EXPECT_EQ(events, (std::vector<std::string>{"failed: The ad failed to show."}));
}

TEST_F(ObjectAdsTest, TheRewardComesOnlyWhenTheVideoRanItsFullLength)
{
    Start();
    Initialise();
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    Follow(*ad);
    ad->Show([this](const Reward& _r) { events.push_back("reward " + _r.type); });
    ASSERT_TRUE(Shows("RewardedAdCard"));
    EXPECT_TRUE(Shows("AdCloseButton")) << "a rewarded video can always be closed";
    Step();
    // Drops the events of the opening, so that from here on the list holds just the reward and the
    // closing.
    events.clear();

    // The video lasts 3.0 s. The frame above and these 2.9 s stay short of that, and the next 0.2
    // s carry it past the end, so the reward has to fall between the two checks.
    StepSeconds(2.9);
    EXPECT_TRUE(events.empty());
    StepSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"reward reward"}));
    EXPECT_TRUE(Shows("RewardedAdCard")) << "the player closes it";
    ASSERT_TRUE(Press("AdCloseButton"));
    Step();
    // Closing after the reward adds one event and does not pay a second time.
    EXPECT_EQ(events, (std::vector<std::string>{"reward reward", "closed"}));
}

TEST_F(ObjectAdsTest, ARewardedVideoClosedEarlyPaysNothing)
{
    Start();
    Initialise();
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    Follow(*ad);
    bool rewarded = false;
    ad->Show([&](const Reward&) { rewarded = true; });
    // Half of the 3.0 s video.
    StepSeconds(1.5);
    ASSERT_TRUE(Press("AdCloseButton"));
    // Runs well past the moment the video would have ended, so a reward timer left running after
    // the close would show up here.
    StepSeconds(5.0);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(ObjectAdsTest, TheSdkKeepsRunningWhileTheGameIsPaused)
{
    Start();
    // Set before Initialise, so the start delay, the load delay and the video's length all have to
    // pass with the game's time standing still.
    Time::SetTimeScale(0.0f);
    Initialise();
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad);
    bool rewarded = false;
    ad->Show([&](const Reward&) { rewarded = true; });
    // Longer than the video's 3.0 s, though no scaled time passes.
    StepSeconds(3.2);
    EXPECT_TRUE(rewarded);
    // The scale is set through a static call and not on an object of this test, so it is put back
    // to normal at the end.
    Time::SetTimeScale(1.0f);
}

TEST_F(ObjectAdsTest, ABannerLoadsAtItsPlaceAndHides)
{
    Start();
    Initialise();
    std::shared_ptr<BannerView> banner =
        services->objectAds().CreateBanner("banner-unit-3", AdSize::Banner(), AdPosition::Top);
    bool loaded = false;
    int paid = 0;
    // Both listeners are added before LoadAd, so that neither the loaded event nor the payment can
    // be missed.
    banner->onBannerAdLoaded.AddListener([&] { loaded = true; });
    banner->onAdPaid.AddListener([&](const AdValue&) { ++paid; });
    banner->LoadAd(AdRequest{});
    StepSeconds(0.3);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(Shows("BannerAdButton"));
    EXPECT_FALSE(Shows("ServicesBlocker")) << "a banner does not block the game";
    // Hide takes the banner off the screen, while Destroy below removes its object. Shows is false
    // for an inactive object as well, so the last check uses Named, which does not look at whether
    // the object is active.
    banner->Hide();
    EXPECT_FALSE(Shows("BannerAdButton"));
    banner->Destroy();
    Step();
    EXPECT_EQ(Named("BannerAdButton"), nullptr);
}

} // namespace
} // namespace services_test

// Both networks keep their rewarded shows in one book: a request is answered once, a grant
// counts only for its own show, and a show that failed to display answers nothing more when
// it is later dismissed.
TEST(RewardedShowBook, AnswersEachRequestOnceAndOnlyForItsOwnShow)
{
    std::vector<std::string> answers;
    // Makes a callback that notes its tag and the message it is given. The inner lambda copies
    // _tag, because the parameter is gone by the time the book calls back, but refers to answers,
    // which outlives the book.
    const auto answer = [&answers](const std::string& _tag)
    {
        return [&answers, _tag](const std::string& _msg)
        {
            answers.push_back(_tag + ": " + _msg);
        };
    };
    jetwash::RewardedShowBook book;

    book.Request(answer("won"), answer("lost"));
    const int first = book.BeginShow();
    // The grant by itself answers nothing; Settle then chooses between the two callbacks and gives
    // the first message to "won" or the second to "lost".
    book.Grant(first);
    book.Settle(first, "earned", "closed early");
    book.Settle(first, "earned", "closed early"); // a second dismissal of the same show

    book.Request(answer("won"), answer("lost"));
    const int second = book.BeginShow();
    book.Grant(first); // late, for the show before
    // The late grant named the first show, so this one counts as not granted and answers "lost:
    // closed early".
    book.Settle(second, "earned", "closed early");

    book.Request(answer("won"), answer("lost"));
    const int third = book.BeginShow();
    // Answers the open request at once through its "lost" callback. The grant and the dismissal
    // that follow name the right show but find no request left to answer.
    book.Fail("failed to display");
    book.Grant(third);
    book.Settle(third, "earned", "closed early");

    // Four Settle calls and one Fail could each have answered; three requests give exactly three
    // entries, in the order they were made.
    EXPECT_EQ(answers,
              (std::vector<std::string>{"won: earned", "lost: closed early", "lost: failed to display"}));
}
