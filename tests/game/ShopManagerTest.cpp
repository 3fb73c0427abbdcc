/*
 * Plays the shop as a player would: builds the menu scene with its managers and simulated ad
 * services, presses buttons by name, steps time through a rewarded video, and checks balances,
 * texts, events and the saved record. Start() assembles this world and TearDown() takes it apart,
 * and tests that loop over cases call both in each round to begin afresh. A press on a card leads
 * to the ad, and closing the ad leads back to the shop, which grants or refuses and fills the
 * shared response panel. Time moves only through the harness, so the waits are tied to the ad
 * delays set in Start().
 */
#include "game/ui/shop/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnalyticsSender.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"
#include "game/ui/shop/ShopScreenBuilder.h"

#include "Harness.h"
#include "SceneButtons.h"

#include <gtest/gtest.h>

#include <memory>

using namespace jetwash;
namespace services = engine::services;

namespace
{

const std::map<std::string, std::string> kAdSettings = {
    {"admob.android.interstitial", "admob-interstitial-unit"},
    {"admob.android.rewarded", "admob-rewarded-unit"},
    {"max.sdkKey", "max-key-0123456789"},
    {"max.android.interstitial", "max-interstitial-unit"},
    {"max.android.rewarded", "max-rewarded-unit"},
};

// Simulated seconds a rewarded video runs. Tests wait slightly longer to earn the reward, or half
// of it to close early.
constexpr double kRewardedLength = 1.0;

// Takes the place of the game's analytics sender and keeps event names in call order, so a test
// can compare the whole list and catch an extra event as well as a missing one.
struct EventLog : AnalyticsSender
{
    void CallFirebasEvent(const std::string& _eventName) override { events.push_back(_eventName); }
    std::vector<std::string> events;
};

// All: a free-coins package worth nothing, a ticket package and a hand-made bundle.
// Cash: one coin package. Gem: nothing yet.
std::vector<ShopCategories> Packages()
{
    // The numbers after the name are coins, then tickets. -1 coins marks a package that gives
    // none, which is how "TICKETS" differs from "NOTHING", whose 0 still counts as coins. The flag
    // marks the hand-made bundle.
    return {{ShopCategoryEnum::all,
             {{"NOTHING", 0, 0, false, {}}, {"TICKETS", -1, 5, false, {}}, {"BUNDLE", 50, 0, true, {}}}},
            {ShopCategoryEnum::cash, {{"COINS", 250, 0, false, {}}}},
            {ShopCategoryEnum::gem, {}}};
}

// The menu's shop with the overlay, the game manager, the audio and the ad objects over the
// ad stand-ins, whose rewarded videos fill at the given rate.
class ShopTest : public ::testing::Test
{
protected:
    // The order matters: the services need the harness's world, the scene needs its registration,
    // and the manager instances are used only after the scene has loaded and stepped. A rate of
    // 1.0 makes rewarded videos available, 0.0 leaves none to show.
    void Start(double _fillRate = 1.0)
    {
        harness = std::make_unique<testing_support::Harness>();
        // The log is a fixture member that outlives the harness, so events from an earlier round
        // would otherwise be counted again.
        analytics.events.clear();
        engine::SettingsStore::Reload();
        engine::Screen::SetSize(1920, 1080);
        harness->RegisterScene(0, "Menu",
                               [](engine::Scene& _scene)
                               {
                                   BuildCommonUI(_scene);
                                   _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                   BuildAudioManager(_scene);
                                   BuildAdsAndServices(_scene, kAdSettings);
                                   BuildShop(_scene, Packages());
                               });
        services::ServicesConfig config;
        config.consent.required = false;
        config.consent.updateDelay = 0.05;
        // Both networks get the same timing and fill rate, so the outcome does not depend on which
        // of them serves the video.
        for (services::AdNetworkConfig* network : {&config.objectAds, &config.unitAds})
        {
            network->initDelay = 0.05;
            network->rewarded.loadDelay = 0.1;
            network->rewarded.fillRate = _fillRate;
            network->rewardedLength = kRewardedLength;
        }
        config.analytics.remoteValues["mediation"] = std::int64_t{1};
        stand = std::make_unique<services::Services>(harness->world(), std::move(config));
        harness->LoadScene(0);
        harness->Step();
        // The game manager now points into the fixture. TearDown() unloads the scenes while this
        // object is still alive.
        GameManager::instance->analyticsSender = &analytics;
        ShopManager::instance->InitializedShopManager();
        // The consent, start-up and load delays set above add up to 0.05 + 0.05 + 0.1 = 0.2
        // seconds even if they run one after another, so one second leaves ample room.
        harness->StepSeconds(1.0); // the cards are built and the first rewarded video loads
        shop = ShopManager::instance.get();
        shop->OnEnableShopPanel(true);
    }
    // Looping tests call this themselves and the test framework calls it once more at the end, so
    // the check on the harness makes the second call skip what is already gone. Scenes go first,
    // while the services still exist, and the services go before the harness whose world they were
    // built on.
    void TearDown() override
    {
        if (harness)
        {
            harness->world().scenes().UnloadAll();
            stand.reset();
            harness.reset();
        }
        // Screen size and settings are global to the process and would carry over into later
        // tests.
        engine::Screen::ResetToDefault();
        engine::SettingsStore::Reload();
    }

    engine::GameObject* Named(const std::string& _name)
    {
        return testing_support::FindNamed(harness->world(), _name);
    }
    bool Shows(const std::string& _name) { return testing_support::ShowsNamed(harness->world(), _name); }
    // Presses a button a player could press now (shown and interactable).
    bool Press(const std::string& _name) { return testing_support::PressNamed(harness->world(), _name); }
    // Reads a label two levels down by position. Both children must exist and the second must
    // carry a text, so a change to the card's layout means changing the indices in the tests.
    std::string Text(engine::GameObject& _card, int _holder, int _child)
    {
        return _card.child(_holder)->child(_child)->GetComponent<engine::ui::Text>()->text();
    }
    std::string Heading() { return CommonUI::instance->inAppResponsePanelHeadingTxt->text(); }

    std::unique_ptr<testing_support::Harness> harness;
    std::unique_ptr<services::Services> stand;
    EventLog analytics;
    // Valid only between Start() and TearDown(). It does not own the shop, which goes away with
    // its scene.
    ShopManager* shop = nullptr;
};

// Card names end in category and package, both counted from 0, so "SelectedPackageBtn0_2" is the
// third card of the first category.
TEST_F(ShopTest, CardsTellWhatTheyGrantAndStripsFitTheirCards)
{
    Start();
    engine::GameObject* coins = Named("SelectedPackageBtn0_0");
    engine::GameObject* tickets = Named("SelectedPackageBtn0_1");
    engine::GameObject* bundle = Named("SelectedPackageBtn0_2");
    ASSERT_TRUE(coins && tickets && bundle && Named("SelectedPackageBtn1_0"));
    EXPECT_EQ(shop->shopCategories[0].shopPackages[1].iapUIBtnReference.get(), tickets);

    // A package of 0 coins is still a coin package.
    EXPECT_EQ(Text(*coins, 0, 0), "NOTHING");
    EXPECT_EQ(Text(*coins, 2, 0), "GET 0 COINS");
    EXPECT_TRUE(coins->child(4)->activeSelf());
    EXPECT_EQ(Text(*coins, 4, 1), "FREE COINS");
    EXPECT_EQ(coins->child(1)->GetComponent<engine::ui::Image>()->sprite(), shop->centerCoinSprite);
    EXPECT_EQ(Text(*tickets, 2, 0), "GET 5 TICKETS");
    EXPECT_EQ(Text(*tickets, 4, 1), "FREE TICKETS");
    EXPECT_EQ(tickets->child(1)->GetComponent<engine::ui::Image>()->sprite(), shop->centerTicketSprite);
    EXPECT_FALSE(coins->child(3)->activeSelf());
    // The hand-made bundle keeps the template's look.
    EXPECT_EQ(Text(*bundle, 0, 0), "MEGA BUNDLE");
    EXPECT_FALSE(bundle->child(4)->activeSelf());

    const auto width = [this](int _k)
    {
        return shop->shopCategoriesContent[static_cast<size_t>(_k)]
            ->GetComponent<engine::ui::RectTransform>()
            ->size()
            .x;
    };
    const float padding = 80.0f + 80.0f;
    // A strip counts one gap per card, the last one included, so three cards add three widths and
    // three gaps to the padding of 160.
    const float step = shop->shopContentHorizontalLayout[0]->spacing + shop->shopContentPrefabWidth;
    EXPECT_FLOAT_EQ(width(0), padding + step * 3);
    EXPECT_FLOAT_EQ(width(1), padding + step * 1);
    EXPECT_FLOAT_EQ(width(2), padding); // an empty category: only its padding
}

TEST_F(ShopTest, AWatchedAdvertGrantsTheCardOfTheCategoryOnShow)
{
    // The expected gains are kept apart from the package's own numbers because they differ:
    // "TICKETS" holds -1 coins but must change the coins by 0, not take one away.
    struct Case
    {
        int category;
        int package;
        int coins;   // gained
        int tickets; // gained
        const char* event;
    };
    // The package worth 0 coins still has to send its event, although the balance does not move.
    const Case cases[] = {
        {0, 1, 0, 5, "rvShopTicketsAdded"},
        {0, 0, 0, 0, "rvShopCoinsAdded"},
        {0, 2, 50, 0, "rvShopCoinsAdded"}, // a bundle still asks for its video
        {1, 0, 250, 0, "rvShopCoinsAdded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.category) + "_" + std::to_string(c.package));
        // A new world per case gives a loaded video, an empty event list and the first category on
        // show.
        Start();
        GameManager& game = *GameManager::instance;
        // The category comes first because only a card on show can be pressed.
        ASSERT_TRUE(Press("CategorySelectedBtn" + std::to_string(c.category)));
        const int coinsBefore = game.GetCoins();
        const int ticketsBefore = game.GetTickets();
        ASSERT_TRUE(
            Press("SelectedPackageBtn" + std::to_string(c.category) + "_" + std::to_string(c.package)));
        EXPECT_EQ(shop->selectedPackageIndex, c.package);
        EXPECT_TRUE(harness->log().Contains("User selected this package: " + std::to_string(c.package)));
        // The heading changes within the press itself, before any time has passed.
        EXPECT_EQ(Heading(), "AD LOADING");
        harness->Step();
        ASSERT_TRUE(Shows("RewardedAdCard"));
        // The extra 0.1 takes the clock past the video's end, so closing it counts as watched.
        harness->StepSeconds(kRewardedLength + 0.1);
        ASSERT_TRUE(Press("AdCloseButton"));
        harness->StepSeconds(0.3);
        EXPECT_EQ(Heading(), "AD WATCHED");
        EXPECT_TRUE(Shows("InAppResponsePanel"));
        EXPECT_EQ(game.GetCoins(), coinsBefore + c.coins);
        EXPECT_EQ(game.GetTickets(), ticketsBefore + c.tickets);
        // Read back from disk while the game is still running, so the grant itself must have saved
        // the record.
        const std::optional<PlayerDynamicData> saved =
            SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
        ASSERT_TRUE(saved) << "the grant is saved with no pause";
        EXPECT_EQ(saved->GetCoins(), coinsBefore + c.coins);
        EXPECT_EQ(saved->GetTickets(), ticketsBefore + c.tickets);
        EXPECT_EQ(shop->coinTxtInShopPanel->text(), std::to_string(game.GetCoins()));
        EXPECT_EQ(shop->ticketTxtInShopPanel->text(), std::to_string(game.GetTickets()));
        // Comparing whole lists demands exactly one event, so a grant reported twice would fail.
        EXPECT_EQ(analytics.events, std::vector<std::string>{c.event});
        TearDown();
    }
}

TEST_F(ShopTest, AnAdvertThatFailsOrIsCutShortGrantsNothing)
{
    // The two rounds fail at different points, one with no video to show and one half-way through
    // a video, yet must end in the same heading, message and event.
    for (const bool noFill : {true, false})
    {
        SCOPED_TRACE(noFill ? "no advert" : "closed early");
        Start(noFill ? 0.0 : 1.0);
        GameManager& game = *GameManager::instance;
        const int coinsBefore = game.GetCoins();
        ASSERT_TRUE(Press("SelectedPackageBtn0_0"));
        if (!noFill)
        {
            // Half a second into a one-second video, so the reward is not yet earned when it is
            // closed.
            harness->StepSeconds(kRewardedLength * 0.5);
            ASSERT_TRUE(Press("AdCloseButton"));
        }
        harness->StepSeconds(0.3);
        EXPECT_EQ(Heading(), "AD FAILED TO LOAD");
        EXPECT_EQ(CommonUI::instance->inAppResponsePanelMsgTxt->text(),
                  "It Seems The Ad Could Not Load Or Play Properly. This Might Be Due To A Network Issue.");
        EXPECT_EQ(game.GetCoins(), coinsBefore);
        EXPECT_EQ(analytics.events, std::vector<std::string>{"rvShopLoadFail"});
        // The card can be chosen again at once (and, with no advert to be had, fails again).
        EXPECT_TRUE(Press("SelectedPackageBtn0_0"));
        // With nothing to show, the failure is reported within the press. Otherwise a second video
        // can begin, so the heading is back to loading.
        EXPECT_EQ(Heading(), noFill ? "AD FAILED TO LOAD" : "AD LOADING");
        TearDown();
    }
}

TEST_F(ShopTest, CategoryButtonsShowOneStripFromItsStartAndClosingHidesTheResponse)
{
    Start();
    EXPECT_EQ(shop->categorySelected, 0);
    // The strip is moved 300 to the left before its button is pressed, so finding it at zero
    // afterwards proves that the press put it back.
    shop->shopCategoriesContent[1]->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
        {-300.0f, 0.0f});
    ASSERT_TRUE(Press("CategorySelectedBtn1"));
    EXPECT_EQ(shop->categorySelected, 1);
    EXPECT_EQ(shop->shopCategoriesContent[1]->GetComponent<engine::ui::RectTransform>()->anchoredPosition(),
              engine::Vector2(0.0f, 0.0f));
    // Checks the two unselected categories along with the chosen one, since the press also has to
    // hide their strips and reset their buttons.
    for (int k = 0; k < kShopCategoryCount; ++k)
    {
        SCOPED_TRACE(k);
        engine::GameObject& button = *shop->shopCategoiesBtn[static_cast<size_t>(k)];
        EXPECT_EQ(Shows("ShopCategoryPanel" + std::to_string(k)), k == 1);
        EXPECT_EQ(button.GetComponent<engine::ui::Image>()->sprite(),
                  k == 1 ? shop->selectionActiveBtnSprite : shop->selectionInActiveBtnSprite);
        EXPECT_EQ(button.child(0)->GetComponent<engine::ui::Text>()->color(),
                  k == 1 ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f) : engine::Color(0.79f, 0.8f, 0.8f, 1.0f));
    }

    EXPECT_TRUE(shop->shopCamera->activeSelf());
    EXPECT_TRUE(Shows("ShopTopBar"));
    // A new player's balance: 100 coins and 2 tickets.
    EXPECT_EQ(shop->coinTxtInShopPanel->text(), "100");
    EXPECT_EQ(shop->ticketTxtInShopPanel->text(), "2");
    ASSERT_TRUE(Press("SelectedPackageBtn1_0"));
    ASSERT_TRUE(Shows("InAppResponsePanel"));
    // The response panel belongs to the shared overlay, not to the shop's canvas, so closing the
    // shop has to hide it separately.
    shop->OnEnableShopPanel(false);
    EXPECT_FALSE(Shows("InAppResponsePanel"));
    EXPECT_FALSE(shop->shopCamera->activeSelf());
    EXPECT_FALSE(Shows("ShopTopBar"));
    EXPECT_FALSE(shop->shopCanvas->enabled());
    // Called while the shop is closed, this has to open it again.
    shop->OnPressRv();
    EXPECT_TRUE(shop->shopCanvas->enabled());
}

TEST_F(ShopTest, AReloadedMenuKeepsTheFirstShopAndItsCards)
{
    Start();
    // Loading the menu again runs its builder a second time, which makes another shop next to the
    // one that persisted.
    harness->LoadScene(0);
    harness->Step(2);
    EXPECT_EQ(ShopManager::instance.get(), shop);
    int canvases = 0;
    for (engine::GameObject* object : harness->world().scenes().persistentScene().AllObjects())
    {
        // A duplicate that is already being destroyed may still be listed, so it is left out of
        // the count.
        canvases += object->name() == "ShopCanvas" && !object->IsDestroying() ? 1 : 0;
    }
    EXPECT_EQ(canvases, 1);
    // Still three cards, not six: the reload must not add the packages to the surviving strip
    // again.
    EXPECT_EQ(shop->shopCategoriesContent[0]->childCount(), 3);
}

} // namespace
