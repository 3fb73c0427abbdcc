// What the player meets: the blocking canvas keeps touches from the game while a card shows,
// cards take the configured creatives, and the same seed replays the same outcomes.

#include "ServicesFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace services_test
{
namespace
{

// Adds touch input and UI event handling to the world, so that taps travel through hit testing as
// a player's would. Press, used in the other tests, names a button directly and could not show
// that something covers it.
class OverlayTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Input::Reset();
        harness.world().AddSystem(input);
        harness.world().AddSystem(events);
    }
    void TearDown() override
    {
        // The world outlives these members, since it belongs to the base fixture, so it must let
        // go of both systems before they are destroyed. Input is global and is reset on both sides
        // to keep touches from crossing between tests.
        harness.world().RemoveSystem(events);
        harness.world().RemoveSystem(input);
        Input::Reset();
        ServicesTest::TearDown();
    }
    // The touch begins and ends in separate frames, so the UI sees a press and then a release at
    // the same point.
    void Tap(Vector2 _at)
    {
        Input::FeedTouch(0, TouchPhase::Began, _at);
        Step();
        Input::FeedTouch(0, TouchPhase::Ended, _at);
        Step();
    }
    Vector2 Centre(const std::string& _name)
    {
        GameObject* object = Named(_name);
        EXPECT_NE(object, nullptr) << _name;
        // A missing object gives a point at -1, -1, outside the screen, so a following tap hits
        // nothing and the test goes on to report its failures.
        return object ? object->GetComponent<ui::RectTransform>()->screenRect().center() : Vector2(-1.0f);
    }
    std::shared_ptr<InterstitialAd> Interstitial()
    {
        std::shared_ptr<InterstitialAd> loaded;
        services->objectAds().LoadInterstitial(
            "unit", AdRequest{},
            [&](std::shared_ptr<InterstitialAd> _ad, const std::optional<AdError>&) { loaded = _ad; });
        StepSeconds(0.3);
        return loaded;
    }

    InputSystem input;
    ui::EventSystem events;
};

TEST_F(OverlayTest, TheGameGetsNoTouchWhileACardShows)
{
    Start();
    ui::Canvas& canvas = ui::UiFactory::CreateCanvas(harness.activeScene(), "GameCanvas", 100);
    ui::Button& gameButton = ui::UiFactory::CreateButton(canvas.gameObject(), "GameButton", nullptr, Color{});
    gameButton.GetComponent<ui::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                      {0.0f, 300.0f}, {400.0f, 200.0f});
    int presses = 0;
    gameButton.onClick.AddListener([&] { ++presses; });
    // The layout has to be computed before screenRect is read, or the position would not yet
    // reflect the values just set.
    ui::Canvas::ForceUpdateCanvases();
    const Vector2 at = gameButton.GetComponent<ui::RectTransform>()->screenRect().center();

    services->objectAds().Initialize(nullptr);
    StepSeconds(0.2);
    std::shared_ptr<InterstitialAd> ad = Interstitial();
    ASSERT_TRUE(ad);
    ad->Show();
    Step();
    Tap(at);
    // The tap lands on the middle of the game button, yet must not reach it.
    EXPECT_EQ(presses, 0) << "the blocker took it";
    StepSeconds(2.1);
    Tap(Centre("AdCloseButton"));
    EXPECT_FALSE(Shows("InterstitialAdCard")) << "a real tap closes the card";
    // The same tap at the same point now counts. This proves that the earlier zero was the
    // blocker's doing and not a badly aimed touch.
    Tap(at);
    EXPECT_EQ(presses, 1);
}

TEST_F(OverlayTest, CardsShowTheConfiguredCreativesInTurn)
{
    ServicesConfig config = Quick();
    config.creatives = {AdCreative{"Turbo Nozzle", "Twice the pressure", nullptr},
                        AdCreative{"Harbour Level", "The docks need you", nullptr}};
    // Without a countdown each card can be closed straight after it is shown.
    config.objectAds.interstitialCountdown = 0.0;
    Start(config);
    services->objectAds().Initialize(nullptr);
    StepSeconds(0.2);
    // Two creatives over three ads give the first, the second and then the first again, so the
    // choice wraps around at the end of the list.
    for (const char* title : {"Turbo Nozzle", "Harbour Level", "Turbo Nozzle"})
    {
        std::shared_ptr<InterstitialAd> ad = Interstitial();
        ASSERT_TRUE(ad);
        ad->Show();
        // Read before any Step, because Show builds the card at once.
        GameObject* shown = Named("AdTitle");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetComponent<ui::Text>()->text(), title);
        EXPECT_TRUE(Shows("AdBadge"));
        ASSERT_TRUE(Press("AdCloseButton"));
        Step();
    }
}

// Loads through both SDKs at half fill; the outcomes as a string of 1s and 0s.
std::string Outcomes(Services& _services, testing_support::Harness& _harness)
{
    std::string outcomes;
    _services.objectAds().Initialize(nullptr);
    _services.unitAds().SetSdkKey("key");
    _services.unitAds().InitializeSdk();
    _harness.StepSeconds(0.2);
    // This SDK reports loads through shared events, so one pair of listeners covers the whole
    // loop. The other SDK takes a callback per load and marks its results with R or r.
    _services.unitAds().interstitial.onAdLoadedEvent.AddListener([&](const std::string&, const AdInfo&)
                                                                 { outcomes += '1'; });
    _services.unitAds().interstitial.onAdLoadFailedEvent.AddListener([&](const std::string&, const ErrorInfo&)
                                                                     { outcomes += '0'; });
    for (int i = 0; i < 24; ++i)
    {
        _services.objectAds().LoadRewarded("unit", AdRequest{},
                                           [&](std::shared_ptr<RewardedAd> _ad, const std::optional<AdError>&)
                                           { outcomes += _ad ? 'R' : 'r'; });
        _services.unitAds().LoadInterstitial("unit-" + std::to_string(i));
        // Both loads finish before the next pair starts, so every round adds two characters and
        // the order of requests stays the same from run to run.
        _harness.StepSeconds(0.3);
    }
    return outcomes;
}

TEST_F(OverlayTest, TheSameSeedReplaysTheSameOutcomes)
{
    ServicesConfig config = Quick();
    config.objectAds.rewarded.fillRate = 0.5;
    config.unitAds.interstitial.fillRate = 0.5;
    config.seed = 12345;
    // Start sets up the services anew for each run, so the random sequence begins again from the
    // seed.
    const std::string first = Outcomes(Start(config), harness);
    const std::string again = Outcomes(Start(config), harness);
    config.seed = 54321;
    const std::string other = Outcomes(Start(config), harness);
    // 24 rounds with one result from each SDK make 48, so no load went unanswered.
    EXPECT_EQ(first.size(), 48u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // Both letters must occur. If every load had the same outcome, equal strings would say nothing
    // about the seed.
    EXPECT_NE(first.find('r'), std::string::npos);
    EXPECT_NE(first.find('R'), std::string::npos);
}

TEST_F(OverlayTest, ARefusedConfigurationFallsBackToTheDefaults)
{
    ServicesConfig config = Quick();
    // A fill rate is a share between 0 and 1, so 7.0 is refused. The services still start and
    // become the current instance, and the log names the field.
    config.objectAds.interstitial.fillRate = 7.0;
    Start(config);
    EXPECT_TRUE(harness.log().Contains("objectAds.interstitial.fillRate"));
    EXPECT_EQ(services->config().objectAds.interstitial.fillRate, 1.0);
    EXPECT_EQ(Services::Current(), services.get());
}

} // namespace
} // namespace services_test
