// The consent dialog and both advert cards drawn for real, offscreen, over a plain game scene:
// the shade covers the game, the panels and the "Ad" badge are where the layout put them, and
// the rewarded card's bar fills with the video.

#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::services;
using render_testing::ColorDistance;
using render_testing::Luminance;
using render_testing::MeanColor;

namespace
{

// Draws the services' overlay over a scene of one flat colour and checks the result by averaging
// pixels inside the rectangles that the layout reports. Setup builds the services with almost no
// delays, and the single test then takes the consent dialog, an interstitial and a rewarded video
// in turn, dismissing the first two before the next begins. Comparisons use brightness and colour
// margins instead of exact pixels, so small rendering differences do not matter. This colour is
// the reference for an uncovered game.
constexpr Color kGame{0.20f, 0.75f, 0.30f, 1.0f};

class ServicesShotTest : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(960, 540); }

    void SetUp() override
    {
        GlFixture::SetUp();
        // A fatal assertion in the base setup returns only from that function, so it has to be
        // checked here before the harness is used.
        if (HasFatalFailure())
        {
            return;
        }
        Application::SetPersistentDataPath(harness->dataDir().string());
        SettingsStore::Reload();
        harness->RegisterScene(0, "Game",
                               [](Scene& _scene)
                               {
                                   Camera& camera = _scene.CreateObject("Camera").AddComponent<Camera>();
                                   camera.clearFlags = CameraClearFlags::SolidColor;
                                   camera.backgroundColor = kGame;
                               });
        harness->LoadScene(0);
        ServicesConfig config;
        // With these delays at zero, two frames are enough for initialisation and loading. The
        // countdown of 1 second and the video of 4 seconds are kept because the test photographs
        // the cards at chosen moments within them.
        config.consent.updateDelay = 0.0;
        config.objectAds.interstitialCountdown = 1.0;
        config.objectAds.rewardedLength = 4.0;
        config.objectAds.initDelay = 0.0;
        config.objectAds.interstitial.loadDelay = 0.0;
        config.objectAds.rewarded.loadDelay = 0.0;
        // With a single creative, both cards have known text to draw.
        config.creatives = {AdCreative{"Turbo Nozzle", "Twice the pressure, half the time", nullptr}};
        services = std::make_unique<Services>(harness->world(), config);
        services->objectAds().Initialize(nullptr);
        harness->Step(2);
    }
    void TearDown() override
    {
        // The services were built on the harness's world, so they go before the base class tears
        // down.
        services.reset();
        SettingsStore::Reload();
        GlFixture::TearDown();
    }

    // Objects that exist but are inactive are passed over. When none is shown the failure is
    // recorded without stopping the test, and the caller goes on with an empty rectangle.
    ui::UiRect RectOf(const char* _name)
    {
        for (GameObject* object : harness->world().scenes().persistentScene().AllObjects())
        {
            if (object->name() == _name && object->activeInHierarchy())
            {
                return object->GetComponent<ui::RectTransform>()->screenRect();
            }
        }
        ADD_FAILURE() << _name << " is not shown";
        return {};
    }
    // The inset trims all four sides so that edges and corners stay out of the average. A
    // rectangle at x 100 with width 200 and an inset of 12 is sampled from 112 to 288. The inset
    // must be less than half the smaller side.
    static Color Inside(const Image& _image, const ui::UiRect& _r, float _inset = 4.0f)
    {
        return MeanColor(_image, static_cast<int>(_r.x + _inset), static_cast<int>(_r.y + _inset),
                         static_cast<int>(_r.x + _r.width - _inset),
                         static_cast<int>(_r.y + _r.height - _inset));
    }

    std::unique_ptr<Services> services;
};

TEST_F(ServicesShotTest, TheDialogAndTheCardsCoverTheGame)
{
    const Image game = Shoot();
    // Checking the bare scene first proves that the darkening measured later in the same corner
    // comes from the dialog.
    EXPECT_LT(ColorDistance(MeanColor(game, 0, 0, 40, 40), kGame), 0.03f) << "the game's own picture";

    // The consent dialog: shade over the game, a dark panel, a green accept button.
    services->consent().RequestConsentInfoUpdate({}, nullptr);
    harness->Step(2);
    services->consent().LoadAndShowConsentFormIfRequired(nullptr);
    harness->Step();
    const Image dialog = Shoot();
    Keep(dialog, "services_consent_dialog");
    const Color shaded = MeanColor(dialog, 0, 0, 40, 40);
    EXPECT_LT(Luminance(shaded), Luminance(kGame) * 0.6f) << "the blocker shades the game";
    // The larger insets here and for the panel keep the samples well inside their borders.
    const Color accept = Inside(dialog, RectOf("ConsentAcceptButton"), 12.0f);
    EXPECT_GT(accept.g, accept.r + 0.2f) << "the accept button is green";
    const Color panel = Inside(dialog, RectOf("ConsentDialog"), 30.0f);
    EXPECT_LT(Luminance(panel), 0.3f);
    services->overlay().AnswerDialog(true);

    // The interstitial: the badge in its corner, the close button after the countdown.
    std::shared_ptr<InterstitialAd> inter;
    // The callback hands over shared ownership of the ad, and the test keeps it in a local for as
    // long as the card is up.
    services->objectAds().LoadInterstitial(
        "unit", AdRequest{},
        [&](std::shared_ptr<InterstitialAd> _ad, const std::optional<AdError>&) { inter = _ad; });
    harness->Step(2);
    ASSERT_TRUE(inter);
    inter->Show();
    // The step of 1.2 seconds outlasts the 1 second countdown.
    harness->StepSeconds(1.2);
    const Image card = Shoot();
    Keep(card, "services_interstitial_card");
    const Color badge = Inside(card, RectOf("AdBadge"));
    EXPECT_GT(badge.r, 0.6f);
    EXPECT_GT(badge.g, 0.4f);
    EXPECT_LT(badge.b, 0.4f) << "a yellow badge";
    // The title's average includes the background between its letters, so it exceeds the card's
    // average only if bright text was really drawn.
    EXPECT_GT(Luminance(Inside(card, RectOf("AdTitle"), 0.0f)),
              Luminance(Inside(card, RectOf("InterstitialAdCard"), 80.0f)))
        << "the title is drawn";
    services->overlay().CloseCard();

    // The rewarded card halfway: the bar's left half is filled, its right half is not.
    std::shared_ptr<RewardedAd> rewarded;
    services->objectAds().LoadRewarded("unit", AdRequest{},
                                       [&](std::shared_ptr<RewardedAd> _ad, const std::optional<AdError>&)
                                       { rewarded = _ad; });
    harness->Step(2);
    ASSERT_TRUE(rewarded);
    rewarded->Show(nullptr);
    // Two of the video's four seconds put the fill at one half. The samples span 10 to 40 and 60
    // to 90 percent of the bar, leaving a tenth free on each side of the middle, while one frame
    // moves the fill by less than half a percent.
    harness->StepSeconds(2.0);
    const Image video = Shoot();
    Keep(video, "services_rewarded_card");
    const ui::UiRect bar = RectOf("AdProgressBar");
    const Color left =
        MeanColor(video, static_cast<int>(bar.x + bar.width * 0.1f), static_cast<int>(bar.y + 4),
                  static_cast<int>(bar.x + bar.width * 0.4f), static_cast<int>(bar.y + bar.height - 4));
    const Color right =
        MeanColor(video, static_cast<int>(bar.x + bar.width * 0.6f), static_cast<int>(bar.y + 4),
                  static_cast<int>(bar.x + bar.width * 0.9f), static_cast<int>(bar.y + bar.height - 4));
    EXPECT_GT(Luminance(left), Luminance(right) + 0.2f);
    // The video is still running here, so the close button must be present before the end.
    EXPECT_TRUE(RectOf("AdCloseButton").width > 0.0f);
}

} // namespace
