// The level HUD on the real engine: the menu's managers (game manager, overlay, audio, ads over
// the stand-in networks) kept across loads, and a level scene that brings the HUD from its
// template. The level controller and the cleaning manager are not in the picture: what the HUD
// owns is read from the HUD, the managers and the engine.

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobController.h"
#include "game/ads/AdsMediationManager.h"
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/ads/MaxAdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/ui/hud/HudIcons.h"
#include "game/ui/hud/HudTemplate.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"

#include "CatalogueFixtures.h"
#include "Harness.h"
#include "SceneButtons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace jetwash;
namespace services = engine::services;

namespace
{

// Drives the HUD by pressing its buttons and stepping time, then checks panels, texts, coins,
// tickets, sound and analytics events. The fixture loads the menu first, so the managers exist and
// a rewarded video has had time to load, and then enters the level that creates the HUD. The same
// gun list goes to the game manager and to the HUD template, so a gun's index and its panel entry
// agree. Tests share the harness, the event record and the hud pointer, which EnterLevel renews
// whenever it brings in a new level.
std::vector<GunData> Guns()
{
    std::vector<GunData> guns(3);
    for (std::size_t i = 0; i < guns.size(); ++i)
    {
        guns[i].gunName = "gun " + std::to_string(i);
        guns[i].stainLevel = static_cast<int>(i) + 1;
        // The icon path carries both the gun and the skin: gun 2 with skin 1 gives guns/skin2_b,
        // which the change-gun test looks for.
        guns[i].gunSkins = {{0, 0, "guns/skin" + std::to_string(i) + "_a", ""},
                            {10, 0, "guns/skin" + std::to_string(i) + "_b", ""}};
    }
    return guns;
}

// Stands in for the analytics sender and keeps each event name in order of arrival. Sent searches
// the whole record, so a test that repeats an action has to clear the events first, or an old
// entry will satisfy it.
struct RecordingSender : AnalyticsSender
{
    std::vector<std::string> events;
    void CallFirebasEvent(const std::string& _eventName) override { events.push_back(_eventName); }
    bool Sent(const std::string& _name) const
    {
        return std::find(events.begin(), events.end(), _name) != events.end();
    }
};

class HudTest : public ::testing::Test
{
protected:
    // The settings are reread before Start brings up the managers, which take stored values such
    // as the audio switches from them. A fatal failure in here, for example no HUD after loading,
    // keeps the test body from running with a null hud.
    void SetUp() override
    {
        engine::SettingsStore::Reload();
        engine::Screen::SetSize(1920, 1080);
        harness.RegisterScene(0, "Menu", [](engine::Scene& _scene) { BuildMenu(_scene); });
        harness.RegisterScene(1, "Level",
                              [](engine::Scene& _scene)
                              {
                                  CleaningManager& cleaning =
                                      _scene.CreateObject("CleaningManager").AddComponent<CleaningManager>();
                                  // The instance is set by hand, so the reward tests can put their
                                  // coin and ticket totals on it.
                                  CleaningManager::instance = cleaning;
                                  // The empty options leave the developer buttons out, which the
                                  // first test relies on when it expects RemoveDustBtn and
                                  // CompleteLevelBtn not to show.
                                  MakeHudPrefab(Guns(), {}).Instantiate(_scene);
                              });
        Start();
    }
    void TearDown() override
    {
        // The scenes go first, while the services that their ads objects use still exist; the
        // services are released after that.
        harness.world().scenes().UnloadAll();
        stand.reset();
        // The time scale is global and some tests end while paused at 0. Left alone, it would
        // freeze game time for the next test.
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::ResetToDefault();
        engine::SettingsStore::Reload();
    }

    static void BuildMenu(engine::Scene& _scene)
    {
        GameManager& game = _scene.CreateObject("GameManager").AddComponent<GameManager>();
        game.guns = Guns();
        game.levelManager = SmallLevelCatalogue();
        BuildCommonUI(_scene);
        BuildAudioManager(_scene);
        // The ads object as the menu has it, without the analytics objects (events are recorded
        // here instead).
        engine::GameObject& ads = _scene.CreateObject("AdsMediationManager");
        ads.AddComponent<GoogleMobileAdsConsentController>();
        ads.AddComponent<AdMobController>().androidRewardedVideoId = "admob-rewarded-unit";
        ads.AddComponent<MaxAdsManager>();
        ads.AddComponent<AdsMediationManager>();
    }

    // Short, fixed delays that the step lengths in the tests are built on. Even one after another,
    // 0.1 for consent, 0.1 for start-up and 0.2 for loading come to 0.4 seconds, well inside the
    // second that Start waits. A change here means checking those steps again.
    static services::ServicesConfig Quick()
    {
        services::ServicesConfig config;
        config.consent.required = false;
        config.consent.updateDelay = 0.1;
        for (services::AdNetworkConfig* network : {&config.objectAds, &config.unitAds})
        {
            network->initDelay = 0.1;
            network->rewarded.loadDelay = 0.2;
            // Watch depends on this length: its 2.1 seconds run past the end of the video and its
            // 0.5 seconds stop short of it.
            network->rewardedLength = 2.0;
        }
        return config;
    }

    // The menu with its managers, a second to let the rewarded video load, then the level.
    void Start()
    {
        // The services are created before the menu loads, so that its ads objects find them when
        // they start.
        stand = std::make_unique<services::Services>(harness.world(), Quick());
        harness.LoadScene(0);
        harness.Step();
        // Done after the first step, when the game manager's instance is set. The manager gets a
        // plain pointer to a fixture member, so it must not outlive the fixture.
        GameManager::instance->analyticsSender = &analytics;
        AudioManager::instance->InitiailizeAudioManager();
        harness.StepSeconds(1.0);
        EnterLevel();
    }
    // Loads a fresh level and HUD over the managers already running, so it needs the menu to have
    // been loaded before. Tests also call it midway to get a new HUD. Its ASSERT returns from this
    // method alone, and a calling test body would carry on.
    void EnterLevel()
    {
        harness.LoadScene(1);
        harness.Step();
        ASSERT_TRUE(UIController::instance);
        // A plain pointer that dangles once this level is unloaded.
        hud = UIController::instance.get();
        // A new HUD keeps its play canvas off, so the tests initialise it and switch the play
        // controls on themselves.
        hud->InitializeUI();
        hud->ShowGamePlayUI(true);
    }

    engine::GameObject* Named(const std::string& _name)
    {
        return testing_support::FindNamed(harness.world(), _name);
    }
    bool Shows(const std::string& _name) { return testing_support::ShowsNamed(harness.world(), _name); }
    // Presses a button a player could press now (shown and interactable).
    bool Press(const std::string& _name) { return testing_support::PressNamed(harness.world(), _name); }
    bool Interactable(const std::string& _name)
    {
        // The lookup result is used unchecked, so the name must belong to a button that exists.
        engine::ui::Button* button = Named(_name)->GetComponent<engine::ui::Button>();
        return button->IsInteractable();
    }
    // Watches the rewarded video on the stand-in network to its end, or closes it half way,
    // and steps on until its outcome has reached the HUD (the event is sent).
    void Watch(bool _toTheEnd, const std::string& _outcomeEvent)
    {
        // One frame for the advert card to appear after the button press.
        harness.Step();
        ASSERT_TRUE(Shows("RewardedAdCard"));
        // The video lasts 2 seconds, so 2.1 counts as watched and 0.5 as closed early.
        harness.StepSeconds(_toTheEnd ? 2.1 : 0.5);
        ASSERT_TRUE(Press("AdCloseButton"));
        // Steps one frame at a time and stops as soon as the event arrives, so callers can time
        // notices from about that moment. Sixty frames is the limit. If the event was already on
        // record the loop ends at once, which is why repeated cases clear it.
        for (int frame = 0; frame < 60 && !analytics.Sent(_outcomeEvent); ++frame)
        {
            harness.Step();
        }
        ASSERT_TRUE(analytics.Sent(_outcomeEvent));
    }
    std::string TextOf(const engine::Handle<engine::ui::Text>& _text) const { return _text->text(); }

    testing_support::Harness harness;
    // Declared after the harness whose world it is built on, so it is destroyed before it.
    std::unique_ptr<services::Services> stand;
    RecordingSender analytics;
    UIController* hud = nullptr;
};

TEST_F(HudTest, TheHudStartsWithOnlyItsPlayControlsAndOneLivesPerLevel)
{
    EXPECT_EQ(harness.log().Count("ui instance created"), 1);
    EXPECT_TRUE(harness.log().Contains("UI is initializing"));
    EXPECT_TRUE(Shows("SprayOffBtn"));
    for (const char* hidden :
         {"SprayOnBtn", "NozleRotateBtn", "ChangeGunPanel", "GunEntry0", "PausePanel", "RewardPanel",
          "DoubleRewardPanel", "RvResponsePanel", "LevelLockedPanel", "Notification", "AdNotification",
          "AdBadge", "RemoveDustBtn", "CompleteLevelBtn"})
    {
        EXPECT_FALSE(Shows(hidden)) << hidden;
    }
    EXPECT_EQ(TextOf(hud->gamePlayTopCoinTxt), "100") << "a new player's coins";

    // A second HUD in the same level removes itself.
    MakeHudPrefab(Guns()).Instantiate(harness.activeScene());
    // The surplus HUD needs a frame to remove itself. The unchanged log count then shows that it
    // never registered as the instance.
    harness.Step();
    EXPECT_EQ(UIController::instance.get(), hud);
    EXPECT_EQ(harness.log().Count("ui instance created"), 1);

    // The next level brings its own.
    harness.LoadScene(1);
    harness.Step();
    ASSERT_TRUE(UIController::instance);
    EXPECT_EQ(harness.log().Count("ui instance created"), 2);
    // The level was loaded directly and not through EnterLevel, so nothing has switched the canvas
    // on yet. The hud member still points at the old level's HUD here.
    EXPECT_FALSE(UIController::instance->gamePlayCanvas->activeSelf()) << "off until play begins";
}

TEST_F(HudTest, ReadOutsShowWhatTheyAreGiven)
{
    // Whole values lose their decimals, so 57.0 reads 57%, while 57.5 keeps its half.
    const struct
    {
        float overall;
        const char* text;
    } percents[] = {{57.0f, "57%"}, {0.0f, "0%"}, {100.0f, "100%"}, {57.5f, "57.5%"}};
    for (const auto& c : percents)
    {
        hud->UpdateOverallCleaningTextUpdate(c.overall);
        EXPECT_EQ(TextOf(hud->overallCleaningProgressTxt), c.text);
    }
    // The bar takes a fraction and clamps it to 0 through 1: 1.3 and 100 both fill it, and -0.2
    // empties it.
    const struct
    {
        float given;
        float shown;
    } bars[] = {{0.4f, 0.4f}, {1.3f, 1.0f}, {100.0f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : bars)
    {
        hud->CurrentObjectDustRemoveTxtUpdate(c.given);
        EXPECT_FLOAT_EQ(hud->currentObjectCleaningSlider->fillAmount(), c.shown) << c.given;
    }
    hud->UpdateCurrentInteractingObject("Garden Gnome");
    EXPECT_EQ(TextOf(hud->currentObjectNameTxt), "Garden Gnome");

    hud->EnableNozleBtn(true);
    EXPECT_TRUE(Shows("NozleRotateBtn"));
    hud->EnableNozleBtn(false);
    EXPECT_FALSE(Shows("NozleRotateBtn"));
    hud->ChangeSitStandSprite(true);
    EXPECT_EQ(hud->sitStandImg->sprite(), hud->standSprite) << "sitting shows the stand-up picture";
    hud->ChangeSitStandSprite(false);
    EXPECT_EQ(hud->sitStandImg->sprite(), hud->sitSprite);

    GameManager::instance->SetCoins(25); // adds to the new player's 100
    hud->SetCoinTxtInTop();
    EXPECT_EQ(TextOf(hud->gamePlayTopCoinTxt), "125");

    // A story played through holds five digits and more: they stay on one line in the pill.
    GameManager::instance->SetCoins(1000000);
    hud->SetCoinTxtInTop();
    // The balance is now 100 + 25 + 1000000 = 1000125, seven digits that must fit without wrapping
    // or clipping.
    const auto coins = hud->gamePlayTopCoinTxt->Layout();
    EXPECT_EQ(coins.lines.size(), 1u) << TextOf(hud->gamePlayTopCoinTxt);
    EXPECT_FALSE(coins.clipped);
}

TEST_F(HudTest, TheFirstDustHighlightIsFreeTheNextOnesCostAVideo)
{
    ASSERT_TRUE(Press("HighlightDustBtn"));
    EXPECT_TRUE(analytics.Sent("seeDustBtnClick"));
    EXPECT_FALSE(Shows("RewardedAdCard")) << "no advert for the first one";
    EXPECT_FALSE(Interactable("HighlightDustBtn"));
    // The highlight holds the button for a little over 10 seconds: still locked at 10.3, free
    // again by 10.7.
    harness.StepSeconds(10.3);
    EXPECT_FALSE(Interactable("HighlightDustBtn"));
    harness.StepSeconds(0.4);
    EXPECT_TRUE(Interactable("HighlightDustBtn"));
    EXPECT_TRUE(Shows("AdBadge")) << "the next one is paid for with a video";

    // A video closed early: the notice, the button usable again, no highlight.
    ASSERT_TRUE(Press("HighlightDustBtn"));
    EXPECT_FALSE(Interactable("HighlightDustBtn"));
    // Closing early must leave things as they were before the press, so the button works again and
    // the next highlight still costs a video.
    Watch(false, "showDustRVFail");
    EXPECT_TRUE(Shows("Notification"));
    EXPECT_EQ(TextOf(hud->notificationMsgTxt), "AD FAILED TO LOAD");
    EXPECT_TRUE(Interactable("HighlightDustBtn"));
    EXPECT_TRUE(Shows("AdBadge"));
    // Watch returned right after the outcome, so 1.9 and then 0.2 more seconds fall on either side
    // of the notice's 2 seconds.
    harness.StepSeconds(1.9);
    EXPECT_TRUE(Shows("Notification"));
    harness.StepSeconds(0.2);
    EXPECT_FALSE(Shows("Notification"));

    // A video watched to its end highlights.
    harness.StepSeconds(1.0); // the network loads the next video
    ASSERT_TRUE(Press("HighlightDustBtn"));
    Watch(true, "showDustRVSuccess");
    // The badge goes away while the paid highlight runs, and the button is locked just as it was
    // for the free one.
    EXPECT_FALSE(Shows("AdBadge"));
    EXPECT_FALSE(Interactable("HighlightDustBtn"));
    harness.StepSeconds(10.6);
    EXPECT_TRUE(Interactable("HighlightDustBtn"));
}

TEST_F(HudTest, TheWasherButtonSwitchesItsLookTheWaterAndItsSound)
{
    AudioManager& audio = *AudioManager::instance;
    ASSERT_TRUE(Press("SprayOffBtn"));
    EXPECT_TRUE(hud->GetWasherOn());
    EXPECT_TRUE(Shows("SprayOnBtn"));
    EXPECT_FALSE(Shows("SprayOffBtn"));
    // The extra source plays the washer's loop, so its state tells whether the spray can be heard.
    EXPECT_TRUE(audio.extraAudioSource->isPlaying());
    EXPECT_TRUE(analytics.Sent("washerBtnClick"));

    // The audio manager asks the HUD: the loop comes back with the sound switch.
    audio.ToggleSoundInGamePlay();
    EXPECT_FALSE(audio.extraAudioSource->isPlaying());
    audio.ToggleSoundInGamePlay();
    EXPECT_TRUE(audio.extraAudioSource->isPlaying());

    // A gun picked in the panel keeps the washer on (the new gun sprays at once).
    ASSERT_TRUE(Press("ChangeGunBtn"));
    // Adding a gun also puts it in use, so gun 0 is made current again. Otherwise entry 1 would be
    // the gun in hand, and picking it would do nothing.
    GameManager::instance->AddPurchasedGunIndex(1);
    GameManager::instance->SetCurrentGunIndex(0);
    // Pressing again lists the owned guns anew, so the entry for gun 1 now shows and can be
    // pressed.
    ASSERT_TRUE(Press("ChangeGunBtn"));
    ASSERT_TRUE(Press("GunEntry1"));
    EXPECT_TRUE(hud->GetWasherOn());
    EXPECT_TRUE(Shows("SprayOnBtn"));
    ASSERT_TRUE(Press("SprayOnBtn"));
    EXPECT_FALSE(hud->GetWasherOn());
    EXPECT_TRUE(Shows("SprayOffBtn"));
    EXPECT_FALSE(audio.extraAudioSource->isPlaying());
    // Sound goes off and on again. Switching it back on must not start the loop while the washer
    // is off.
    audio.ToggleSoundInGamePlay();
    audio.ToggleSoundInGamePlay();
    EXPECT_FALSE(audio.extraAudioSource->isPlaying()) << "the washer is off: no loop";

    // Once the HUD is gone nothing reports the washer on.
    ASSERT_TRUE(Press("SprayOffBtn"));
    // The washer is left on deliberately when the level goes. The audio manager outlives the HUD
    // and must not keep asking it.
    harness.LoadScene(0);
    harness.Step();
    // An empty callback and one that answers false both pass, so it is tested before it is called.
    EXPECT_FALSE(audio.washerOn && audio.washerOn());
    EXPECT_FALSE(audio.washerSpray);
}

TEST_F(HudTest, TheChangeGunPanelShowsTheOwnedGunsAndTheOneInHand)
{
    GameManager& game = *GameManager::instance;
    game.AddPurchasedGunIndex(2); // now in use
    // Skin 1 is the second in the gun's list, so the panel should show the picture ending in _b
    // and not the first skin's.
    game.SetSelectedSkinIndexOfPurchasedGun(2, 1);
    ASSERT_TRUE(Press("ChangeGunBtn"));
    EXPECT_TRUE(Shows("ChangeGunPanel"));
    EXPECT_TRUE(Shows("GunEntry0"));
    EXPECT_FALSE(Shows("GunEntry1")) << "not owned";
    EXPECT_TRUE(Shows("GunEntry2"));
    // Reads the frame on the entry itself. The gun's picture is on the entry's first child, so the
    // helper below goes one level deeper. Both count on entries standing in gun order.
    const auto background = [this](int _i)
    {
        return hud->changeGunPanelContent->child(_i)->GetComponent<engine::ui::Image>()->sprite();
    };
    const auto picture = [this](int _i)
    {
        return hud->changeGunPanelContent->child(_i)->child(0)->GetComponent<engine::ui::Image>()->sprite();
    };
    EXPECT_EQ(background(2), hud->activeGunSpriteInChangePanel);
    EXPECT_EQ(background(0), hud->inActiveGunSpriteInChangePanel);
    EXPECT_EQ(picture(2), GunSkinIcon("guns/skin2_b")) << "the selected skin's picture";

    // Picking the gun in hand changes nothing.
    harness.log().Clear();
    // The log was cleared just before, so a gunIndex line could come from this press alone, and
    // its absence shows that no switch took place.
    ASSERT_TRUE(Press("GunEntry2"));
    EXPECT_TRUE(Shows("ChangeGunPanel"));
    EXPECT_FALSE(harness.log().Contains("gunIndex:"));

    // With a trial gun in hand every owned gun reads as not in hand, and the owned current one
    // can be taken back.
    ASSERT_TRUE(Press("CloseChangeGunPanelBtn"));
    EXPECT_FALSE(Shows("ChangeGunPanel"));
    // From here a trial gun is in hand, although gun 2 is still the owned current one. That is why
    // both entries lose the active frame and why pressing entry 2, ignored above, is now accepted.
    hud->SetTryGunIndex();
    ASSERT_TRUE(Press("ChangeGunBtn"));
    EXPECT_EQ(background(0), hud->inActiveGunSpriteInChangePanel);
    EXPECT_EQ(background(2), hud->inActiveGunSpriteInChangePanel);
    ASSERT_TRUE(Press("GunEntry2"));
    EXPECT_TRUE(harness.log().Contains("gunIndex: 2"));
    EXPECT_EQ(hud->tryGunIndex, 2);
    EXPECT_FALSE(Shows("ChangeGunPanel"));

    ASSERT_TRUE(Press("ChangeGunBtn"));
    ASSERT_TRUE(Press("GunEntry0"));
    EXPECT_EQ(game.GetCurrentGunIndex(), 0) << "a gun chosen in the panel is the one in use";
    EXPECT_TRUE(harness.log().Contains("gunIndex: 0"));
}

TEST_F(HudTest, TheRewardIsClaimedOnceAndAWatchedVideoAddsTwiceMore)
{
    // With 40 coins and 1 ticket earned, the claim pays 40 and 1, and a watched video adds 80 and
    // 2, making 120 and 3. Coins carry over between the cases: 100 + 120 = 220, then 220 + 40 =
    // 260, so the order of the rows matters.
    const struct
    {
        bool watched;
        int coins;
        int tickets;
        const char* heading;
        const char* message;
        const char* event;
        const char* coinsShown; // the new player's 100, then what each case earns
    } cases[] = {
        {true, 120, 3, "Reward Added!",
         "Congratulations!\nYou Have Successfully Watched The Ad And Earned Your Reward.", "rewardDblSucceed",
         "220"},
        {false, 40, 1, "Reward Not Earned",
         "Oops!\nIt Looks Like The Ad Was Not Completed So You Havent Earned The Reward.", "rewardDblFail",
         "260"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heading);
        // Each case needs a new level, because the previous HUD's reward has already been claimed.
        EnterLevel();
        CleaningManager::instance->totalCoinsReward = 40;
        CleaningManager::instance->totalTicketReward = 1;
        // Balances are taken before the claim, so the expected amounts in each row are gains over
        // this point.
        const int coins = GameManager::instance->GetCoins();
        const int tickets = GameManager::instance->GetTickets();

        hud->ShowGamePlayUI(false); // the level is over: the reward shows over the bare scene
        hud->ShowRewardPanel();
        EXPECT_TRUE(Shows("RewardPanel"));
        EXPECT_EQ(TextOf(hud->coinTxtInRewardPanel), "40");
        EXPECT_EQ(TextOf(hud->ticketTxtInRewardPanel), "1");
        ASSERT_TRUE(Press("RewardClaimBtn"));
        EXPECT_FALSE(Shows("RewardPanel"));
        EXPECT_TRUE(Shows("DoubleRewardPanel"));
        // The claim pays at once, before the offer is answered, so the base reward does not depend
        // on the video.
        EXPECT_EQ(GameManager::instance->GetCoins(), coins + 40);
        EXPECT_EQ(GameManager::instance->GetTickets(), tickets + 1);
        EXPECT_TRUE(analytics.Sent("claimBtnClick"));

        ASSERT_TRUE(Press("DoubleRewardRVBtn"));
        EXPECT_FALSE(Shows("DoubleRewardPanel"));
        EXPECT_TRUE(analytics.Sent("rewardDblBtnClick"));
        // Cleared so that Watch waits for this case's outcome and cannot be satisfied by an
        // earlier event.
        analytics.events.clear();
        Watch(c.watched, c.event);
        EXPECT_EQ(GameManager::instance->GetCoins(), coins + c.coins);
        EXPECT_EQ(GameManager::instance->GetTickets(), tickets + c.tickets);
        EXPECT_EQ(TextOf(hud->gamePlayTopCoinTxt), c.coinsShown);
        EXPECT_TRUE(Shows("RvResponsePanel"));
        EXPECT_EQ(TextOf(hud->rvResponsePanelHeadingTxt), c.heading);
        EXPECT_EQ(TextOf(hud->rvResponsePanelMsgTxt), c.message);
        // The response panel stays up for about 2 seconds: still there at 1.9, gone at 2.1.
        harness.StepSeconds(1.9);
        EXPECT_TRUE(Shows("RvResponsePanel"));
        harness.StepSeconds(0.2);
        EXPECT_FALSE(Shows("RvResponsePanel"));
        harness.StepSeconds(1.0); // the next video loads
    }
}

TEST_F(HudTest, DecliningTheOfferGoesOnWithoutAnAdvert)
{
    CleaningManager::instance->totalCoinsReward = 40;
    hud->ShowRewardPanel();
    ASSERT_TRUE(Press("RewardClaimBtn"));
    ASSERT_TRUE(Press("HideDoubleRewardPanelBtn"));
    // A frame in which an advert or a response would have come up, so their absence below means
    // something.
    harness.Step();
    EXPECT_FALSE(Shows("DoubleRewardPanel"));
    EXPECT_FALSE(Shows("RewardedAdCard"));
    EXPECT_FALSE(Shows("RvResponsePanel"));
    EXPECT_FALSE(analytics.Sent("rewardDblBtnClick"));

    hud->SetTextInLevelLockedPanel("Next Level Is Locked\nFirst Complete It\nFrom Story Mode");
    hud->ShowLevelLockedPanel();
    EXPECT_TRUE(Shows("LevelLockedPanel"));
    EXPECT_EQ(TextOf(hud->levelLockedPanelMsgTxt),
              "Next Level Is Locked\nFirst Complete It\nFrom Story Mode");
}

TEST_F(HudTest, TheAdvertCountdownShowsOnlyWhileSecondsAreLeft)
{
    // Shown and hidden values alternate, so each row has to change the notice's state and none
    // passes on what the row before left behind.
    const struct
    {
        int value;
        bool shown;
    } cases[] = {{3, true}, {0, false}, {1, true}, {-1, false}};
    for (const auto& c : cases)
    {
        hud->UpdateAdsTimer(c.value);
        EXPECT_EQ(hud->adRemainingTimer, c.value);
        EXPECT_EQ(Shows("AdNotification"), c.shown) << c.value;
        if (c.shown)
        {
            EXPECT_EQ(TextOf(hud->adNotificationTimerTxt), "Displaying Ad in: " + std::to_string(c.value));
        }
    }
    // Hiding is tried with 2 seconds still left, so it is the call and not the count that takes
    // the notice down.
    hud->UpdateAdsTimer(2);
    hud->HideAdNotification();
    EXPECT_FALSE(Shows("AdNotification"));
}

TEST_F(HudTest, ALaterNotificationGetsItsOwnFullTimeAndPauseHoldsIt)
{
    hud->ShowNotification("first", 2.0f);
    harness.StepSeconds(1.5);
    hud->ShowNotification("second", 2.0f);
    EXPECT_EQ(TextOf(hud->notificationMsgTxt), "second");
    // The first notice would have run out at 2.0 and must not take the second with it. The second
    // began at 1.5 and ends at 3.5, so it shows at 3.4 and is gone at 3.6.
    harness.StepSeconds(1.9); // 3.4 s after the first
    EXPECT_TRUE(Shows("Notification"));
    harness.StepSeconds(0.2);
    EXPECT_FALSE(Shows("Notification"));

    // Paused, game time stands still and the notice with it.
    hud->ShowNotification("Player Can Not Stand Here", 2.0f);
    ASSERT_TRUE(Press("PauseBtn"));
    EXPECT_TRUE(Shows("PausePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Five seconds is far longer than the notice's 2, so it could not still be showing if it ran
    // on real time.
    harness.StepSeconds(5.0);
    EXPECT_TRUE(Shows("Notification"));
    ASSERT_TRUE(Press("ResumeBtn"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shows("PausePanel"));
    EXPECT_TRUE(analytics.Sent("resumeBtnClick"));
    harness.StepSeconds(2.1);
    EXPECT_FALSE(Shows("Notification"));
}

TEST_F(HudTest, HomeFromThePauseLoadsTheMenuOnRealTime)
{
    ASSERT_TRUE(Press("PauseBtn"));
    ASSERT_TRUE(Press("HomeBtn"));
    EXPECT_TRUE(analytics.Sent("goHomeBtnClick"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the menu restores it";
    EXPECT_TRUE(CommonUI::instance->loadingPanel->activeSelf());
    // The time scale is 0, so game time cannot bring the menu up. The level is still active after
    // 0.4 real seconds, and the menu has replaced it by 0.6.
    harness.StepSeconds(0.4);
    EXPECT_EQ(harness.activeScene().buildIndex(), 1);
    harness.StepSeconds(0.2);
    EXPECT_EQ(harness.activeScene().buildIndex(), 0);
    // The menu has no HUD, so the instance must read as empty once the level is unloaded.
    EXPECT_FALSE(UIController::instance);
}

TEST_F(HudTest, TheAudioSwitchesShowTheirStateAndSurviveARestart)
{
    ASSERT_TRUE(Press("PauseBtn"));
    EXPECT_EQ(hud->musicImg->sprite(), hud->audioOnSprite);
    EXPECT_EQ(hud->soundImg->sprite(), hud->audioOnSprite);
    ASSERT_TRUE(Press("MusicBtn"));
    EXPECT_EQ(hud->musicImg->sprite(), hud->audioOffSprite);
    // The default of -1 tells a missing key from a stored 0, so this shows that the switch was
    // really written.
    EXPECT_EQ(engine::SettingsStore::GetInt(AudioManager::kMusicKey, -1), 0);
    ASSERT_TRUE(Press("SoundBtn"));
    EXPECT_EQ(hud->soundImg->sprite(), hud->audioOffSprite);
    EXPECT_EQ(engine::SettingsStore::GetInt(AudioManager::kSoundKey, -1), 0);

    // A restart: the stored switches come back and the new HUD shows them.
    engine::SettingsStore::Save();
    // Saving and then rereading leaves just what was stored, as a new start of the game would find
    // it.
    engine::SettingsStore::Reload();
    // Removes the kept managers as well, so the menu builds new ones that have to read the
    // switches from the store.
    harness.world().scenes().UnloadAll();
    // The test is still paused at this point, and the global scale would otherwise stay at 0 after
    // the reload.
    engine::Time::SetTimeScale(1.0f);
    harness.LoadScene(0);
    harness.Step();
    // Repeats the audio step of Start for the new manager. The event record is not connected
    // again, so no events can be checked from here on.
    AudioManager::instance->InitiailizeAudioManager();
    EnterLevel();
    EXPECT_EQ(hud->musicImg->sprite(), hud->audioOffSprite);
    EXPECT_EQ(hud->soundImg->sprite(), hud->audioOffSprite);
    ASSERT_TRUE(Press("PauseBtn"));
    ASSERT_TRUE(Press("SoundBtn"));
    EXPECT_EQ(hud->soundImg->sprite(), hud->audioOnSprite);
}

TEST_F(HudTest, AVideoThatEndsAfterTheLevelIsGoneTouchesNothing)
{
    ASSERT_TRUE(Press("HighlightDustBtn"));
    // Uses up the free highlight and waits until the button is usable, so that the next press
    // starts a video.
    harness.StepSeconds(10.6);
    ASSERT_TRUE(Press("HighlightDustBtn"));
    harness.Step();
    ASSERT_TRUE(Shows("RewardedAdCard"));
    harness.LoadScene(0); // the level goes while the video plays
    harness.Step();
    harness.StepSeconds(2.1);
    // The advert card outlives the level. Closing it after the full 2.1 seconds delivers a success
    // to a HUD that no longer exists.
    ASSERT_TRUE(Press("AdCloseButton"));
    // Gives the outcome time to arrive, so that the missing event is not just a late one.
    harness.StepSeconds(0.3);
    EXPECT_FALSE(analytics.Sent("showDustRVSuccess"));
}

} // namespace

TEST_F(HudTest, TheChosenSprayShapeIsMarkedOnItsButtonAlone)
{
    // Reads the three marks in the order horizontal, vertical, straight, which the expected rows
    // below follow.
    const auto marks = [this]
    {
        return std::vector<bool>{hud->horizontalSprayMark->activeInHierarchy(),
                                 hud->verticalSprayMark->activeInHierarchy(),
                                 hud->straightSprayMark->activeInHierarchy()};
    };
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false})) << "the objects' own brushes until a choice";
    // Every row states all three marks, so a mark left on from the row before fails. The last row
    // presses the chosen shape again, and its mark must stay on and not toggle off.
    const struct
    {
        const char* button;
        std::vector<bool> shown;
    } presses[] = {{"VerticalSprayBtn", {false, true, false}},
                   {"StraightSprayBtn", {false, false, true}},
                   {"HorizontalSprayBtn", {true, false, false}},
                   {"HorizontalSprayBtn", {true, false, false}}};
    for (const auto& press : presses)
    {
        SCOPED_TRACE(press.button);
        ASSERT_TRUE(Press(press.button));
        EXPECT_EQ(marks(), press.shown);
    }
}
