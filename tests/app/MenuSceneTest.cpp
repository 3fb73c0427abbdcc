// The menu scene as the game registers it, with the shipped content, driven as a player would:
// the persistent managers come up linked to each other, PLAY starts the next story level, and
// coming home brings a fresh main menu over the first managers. Also --level's launcher.

#include "GameScenes.h"
#include "LevelChoice.h"

#include "engine/core/Notices.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/content/LevelScenes.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/GameController.h"
#include "game/ui/inventory/GunInventoryController.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/shop/ShopManager.h"

#include "Harness.h"
#include "SceneButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace engine;
using namespace jetwash;

namespace
{

// Registers the game's scenes with the shipped content in a headless world with its own data
// directory, but loads none. A test first saves the player's record or sets the screen size it
// needs, then calls Boot, and from there drives the menu by touches, keys or direct calls on the
// managers. Screen, input and the data path are process-wide, so they are set up and put back
// around each test.
class MenuSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        Screen::SetSize(1920, 1080);
        content = LoadGameContent(JETWASH_CONTENT_DIR);
        ASSERT_TRUE(content.content) << content.error;
        LevelScenes levels = LoadLevelScenes(JETWASH_CONTENT_DIR, content.content->levelManager);
        ASSERT_TRUE(levels.error.empty()) << levels.error;
        GameSceneSetup setup;
        // Files are dropped before the scenes are registered, because a scene without its level
        // file must stay unregistered for the tests that go on to it.
        for (const int scene : withoutFiles)
        {
            levels.files.erase(scene);
        }
        setup.levels = std::move(levels.files);
        RegisterGameScenes(harness.world().scenes(), *content.content, std::move(setup));
        Application::SetPersistentDataPath(data.path().string());
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so the content would go before the harness.
        // Unloading here ends the scenes while the content, the harness and the data directory all
        // still exist.
        harness.world().scenes().UnloadAll();
        Screen::ResetToDefault();
        Input::Reset();
        Application::SetPersistentDataPath("");
    }
    // The record is read a frame after the scene starts; the menu takes four more.
    void Boot()
    {
        harness.LoadScene(0);
        // One frame for the record and four for the menu make five; the sixth is to spare.
        harness.Step(6);
    }

    // Looks in the active scene only, so after a reload it finds the new menu's object. The result
    // is null when there is no such object, for example while a level is on.
    GameObject* Home(const char* _name)
    {
        return harness.activeScene().Find(std::string("HomeCanvas/") + _name);
    }
    // A missing object gives a text such as "<no PlayNextLevelTxt>", so the comparison fails with
    // a readable message instead of ending the run on a null pointer.
    std::string TextOf(const char* _name)
    {
        GameObject* object = Home(_name);
        return object ? object->GetComponent<ui::Text>()->text() : "<no " + std::string(_name) + ">";
    }
    // Presses and releases at the centre of the object, one frame each, so a tap takes two frames.
    // The point is worked out before the press and used for both, even if the press moves
    // something. The assertion leaves only this helper, not the test that called it.
    void Tap(GameObject* _object)
    {
        ASSERT_NE(_object, nullptr);
        const Vector2 at = _object->GetComponent<ui::RectTransform>()->screenRect().center();
        Input::FeedTouch(0, TouchPhase::Began, at);
        harness.Step();
        Input::FeedTouch(0, TouchPhase::Ended, at);
        harness.Step();
    }
    // Counts the cards in each category's strip. A strip that is gone counts as -1, which no
    // number of packages can equal.
    std::vector<int> ShopCards()
    {
        std::vector<int> counts;
        for (const Handle<GameObject>& strip : ShopManager::instance->shopCategoriesContent)
        {
            counts.push_back(strip ? strip->childCount() : -1);
        }
        return counts;
    }

    testing_support::TempDir data;
    testing_support::Harness harness;
    LoadedContent content;
    // Read once, in SetUp; filling it later changes nothing, since the scenes are registered by
    // then.
    std::set<int> withoutFiles; // scenes whose level files are left out
};

// The menu with the fifth story level's file missing (scene 5), set before the scenes register.
class MenuSceneWithoutALevelTest : public MenuSceneTest
{
protected:
    // The set must be filled before the base SetUp runs, which reads it while registering the
    // scenes.
    void SetUp() override
    {
        withoutFiles = {5};
        MenuSceneTest::SetUp();
    }
};

TEST_F(MenuSceneTest, TheFirstLoadLinksThePersistentManagersAndShowsHome)
{
    Boot();
    // All five are dereferenced below, so the test stops here if one is missing.
    ASSERT_TRUE(CommonUI::instance && GameManager::instance && MenuController::instance &&
                GunInventoryController::instance && ShopManager::instance);
    EXPECT_FALSE(CommonUI::instance->loadingPanel->activeSelf()) << "the menu is laid out";
    GunInventoryController& inventory = *GunInventoryController::instance;
    ShopManager& shop = *ShopManager::instance;
    const auto& canvases = CommonUI::instance->dontDestoryCanvases;
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases[0].get(), &inventory.inventoryCanvas->gameObject());
    EXPECT_EQ(canvases[1].get(), &shop.gameObject());

    // Each manager's start-up ran once: the gun list and the shop's cards are there.
    EXPECT_EQ(inventory.gunUIContent->childCount(), static_cast<int>(content.content->guns.size()));
    // The expected count per category comes from the content. A start-up that ran twice would add
    // its cards again and no longer match.
    std::vector<int> packages;
    for (const ShopCategories& category : content.content->shop)
    {
        packages.push_back(static_cast<int>(category.shopPackages.size()));
    }
    EXPECT_EQ(ShopCards(), packages);
    // No record was saved in this test, so the next level is the first of the story list.
    EXPECT_EQ(TextOf("PlayNextLevelTxt"),
              "Next up: " + content.content->levelManager.storyLevelsData[0].levelNameTxt);

    // The bottom bar reaches the inventory and the shop; a purchase short of coins moves on to
    // the shop through the menu, which marks its button.
    MenuController& menu = *MenuController::instance;
    menu.OnBottomBtnPressed(1);
    EXPECT_TRUE(inventory.inventoryCanvas->enabled());
    menu.OnBottomBtnPressed(2);
    EXPECT_FALSE(inventory.inventoryCanvas->enabled());
    EXPECT_TRUE(shop.shopCanvas->enabled());
    // Goes back to the inventory first, so that the shop seen after the callback was opened by the
    // callback and not by the press before.
    menu.OnBottomBtnPressed(1);
    ASSERT_TRUE(inventory.openShop);
    inventory.openShop(2);
    EXPECT_TRUE(shop.shopCanvas->enabled());
    EXPECT_FALSE(inventory.inventoryCanvas->enabled());
    // The marked index shows that the move went through the menu; opening the shop's canvas
    // directly would have left it at 1.
    EXPECT_EQ(menu.prevBottomBtnIndex, 2);
}

TEST_F(MenuSceneTest, PlayStartsTheNextStoryLevelAndHomeBringsAFreshMenuOverTheFirstManagers)
{
    // Saved before Boot, which reads it. The fourth value, 2, is what makes story level 2 the next
    // one, as the text and the scene loaded below show.
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 2, 0, {})).ok);
    Boot();
    const StoryLevelData& next = content.content->levelManager.storyLevelsData.at(2);
    EXPECT_EQ(TextOf("PlayNextLevelTxt"), "Next up: " + next.levelNameTxt);

    Tap(Home("PlayNextLevel"));
    EXPECT_TRUE(CommonUI::instance->loadingPanel->activeSelf());
    EXPECT_EQ(harness.activeScene().name(), "Menu") << "the bar fills first";
    harness.StepSeconds(0.6);
    EXPECT_EQ(harness.activeScene().buildIndex(), next.sceneIndex);
    EXPECT_EQ(GameManager::instance->levelManager.selectedModeType, ModeType::StoryMode);
    EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 2);

    // Plain pointers to the first managers, kept to compare with the instances after the menu has
    // loaded again: the same addresses mean that the first ones stayed.
    GameManager* const gameManager = GameManager::instance.get();
    GunInventoryController* const inventory = GunInventoryController::instance.get();
    ShopManager* const shop = ShopManager::instance.get();
    const int guns = inventory->gunUIContent->childCount();
    const std::vector<int> cards = ShopCards();

    // The panel is up before the menu loads, so finding it down afterwards proves that the new
    // menu took it down.
    CommonUI::instance->ShowLoadingPanel(); // as the way home leaves it
    harness.world().scenes().LoadScene(0);
    harness.Step(5);
    EXPECT_EQ(harness.activeScene().name(), "Menu");
    EXPECT_EQ(GameManager::instance.get(), gameManager);
    EXPECT_EQ(GunInventoryController::instance.get(), inventory);
    EXPECT_EQ(ShopManager::instance.get(), shop);
    EXPECT_EQ(inventory->gunUIContent->childCount(), guns) << "built once a run";
    EXPECT_EQ(ShopCards(), cards);
    ASSERT_EQ(CommonUI::instance->dontDestoryCanvases.size(), 2u);
    EXPECT_EQ(CommonUI::instance->dontDestoryCanvases[1].get(), &shop->gameObject());

    // The new main menu initialised itself: the panel is down, its links work.
    ASSERT_TRUE(MenuController::instance);
    EXPECT_FALSE(CommonUI::instance->loadingPanel->activeSelf());
    EXPECT_EQ(harness.activeScene().Find("GameManager"), nullptr) << "the copy removed itself";
    MenuController::instance->OnBottomBtnPressed(1);
    EXPECT_TRUE(inventory->inventoryCanvas->enabled());
    // The callback must now lead to the new menu. Were it still bound to the first one, the new
    // menu's marked index would stay at 1 from the press above.
    inventory->openShop(2);
    EXPECT_TRUE(shop->shopCanvas->enabled());
    EXPECT_EQ(MenuController::instance->prevBottomBtnIndex, 2);
}

// Coins short for a gun schedule the move to the shop; leaving the inventory for HOME and PLAY
// before it comes drops it: no shop over the level, and none over the home screen after it.
TEST_F(MenuSceneTest, AShopMoveAfterAFailedPurchaseDiesWhenThePlayerLeavesTheInventory)
{
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 2, 0, {})).ok);
    Boot();
    MenuController& menu = *MenuController::instance;
    GunInventoryController& inventory = *GunInventoryController::instance;
    ShopManager& shop = *ShopManager::instance;
    menu.OnBottomBtnPressed(1);
    inventory.GunBtnClicked(1); // unlocked, not owned, dearer than 50 coins
    inventory.SelectBtnClicked();
    inventory.ConfirmBuyGun();
    // The move is scheduled by a failed purchase; without this message the checks below would pass
    // with nothing to drop.
    ASSERT_EQ(inventory.responsePanelHeadingTxt->text(), "PURCHASE FAILED");

    // Half a second into the two-second wait, so the move is still pending when the player leaves.
    harness.StepSeconds(0.5);
    Tap(harness.activeScene().Find("BottomBar/Strip/BottomBtn0"));
    Tap(Home("PlayNextLevel"));
    // With the half second above this makes three seconds since the message, a full second after
    // the move would have come.
    harness.StepSeconds(2.5); // past the move's two seconds, the level is on
    ASSERT_NE(harness.activeScene().buildIndex(), 0);
    EXPECT_FALSE(shop.shopCanvas->enabled()) << "the shop opened over the level";
    EXPECT_FALSE(shop.shopCamera->activeSelf());

    // Back to the menu once more: a move that was merely held back during the level would show
    // here as an open shop or a marked index of 2.
    CommonUI::instance->ShowLoadingPanel();
    harness.world().scenes().LoadScene(0);
    harness.Step(5);
    ASSERT_TRUE(MenuController::instance);
    EXPECT_FALSE(shop.shopCanvas->enabled()) << "the shop covers the home screen";
    EXPECT_EQ(MenuController::instance->prevBottomBtnIndex, 0);
    EXPECT_TRUE(MenuController::instance->gameObject().activeInHierarchy());

    // In the menu, the move still comes two seconds after the message while the inventory is open.
    MenuController::instance->OnBottomBtnPressed(1);
    inventory.GunBtnClicked(1);
    inventory.SelectBtnClicked();
    inventory.ConfirmBuyGun();
    // Just past the two seconds. This is the counter-check: the move does happen when the player
    // stays, so its absence above comes from leaving.
    harness.StepSeconds(2.1);
    EXPECT_TRUE(shop.shopCanvas->enabled());
    EXPECT_EQ(MenuController::instance->prevBottomBtnIndex, 2);
}

// One row of the Escape table: how to reach a screen from home, and what must be true after a
// single press.
struct BackCase
{
    const char* where;
    // The managers are passed in instead of captured, because the table is built before Boot, when
    // they do not exist yet.
    std::function<void(MenuController&, GunInventoryController&)> open;
    // What the press must leave: the marked screen (0 home, 1 guns, 2 shop) and what still shows.
    int marked;
    std::function<bool(MenuController&, GunInventoryController&)> left;
};

// Escape, which is also what the phone's back button arrives as: one step back on each screen.
TEST_F(MenuSceneTest, EscapeGoesOneStepBackOnEveryScreen)
{
    using Menu = MenuController;
    using Guns = GunInventoryController;
    const auto shows = [](const Handle<GameObject>& _object)
    {
        return _object && _object->activeInHierarchy();
    };
    // Home means more than a visible menu: both level lists, the settings and the locked panel
    // must be closed, and the bottom bar's first button must carry the active picture.
    const auto home = [shows](Menu& _m, Guns&)
    {
        return shows(Handle<GameObject>(&_m.gameObject())) && !shows(_m.modeLevelPanel) &&
               !shows(_m.challengeModeLevelPanel) && !shows(_m.settingPanel) && !shows(_m.levelLockedPanel) &&
               _m.gameMenuScreens[0].bottomBtnRef->sprite() == _m.bottomBtnActiveImg;
    };
    // The expected mark tells how far one step goes. From the gun list it leads home, so 0; from a
    // panel over the gun list it closes only that panel, so the mark stays 1 and the inventory
    // stays open.
    const BackCase cases[] = {
        {"home", [](Menu&, Guns&) {}, 0, home},
        {"settings", [](Menu& _m, Guns&) { _m.SettingBtnClicked(); }, 0, home},
        {"locked mode", [](Menu& _m, Guns&) { _m.levelLockedPanel->SetActive(true); }, 0, home},
        {"story list", [](Menu& _m, Guns&) { _m.OnHomePanelBtnsPressed(0); }, 0, home},
        {"house list", [](Menu& _m, Guns&) { _m.OnHomePanelBtnsPressed(3); }, 0, home},
        {"challenge list", [](Menu& _m, Guns&) { _m.OnHomePanelBtnsPressed(1); }, 0, home},
        {"guns", [](Menu& _m, Guns&) { _m.OnBottomBtnPressed(1); }, 0,
         [](Menu&, Guns& _g)
         {
             return !_g.inventoryCanvas->enabled();
         }},
        {"gun confirmation",
         [](Menu& _m, Guns& _g) { _m.OnBottomBtnPressed(1), _g.GunBtnClicked(1), _g.SelectBtnClicked(); }, 1,
         [shows](Menu&, Guns& _g)
         {
             return _g.inventoryCanvas->enabled() && !shows(_g.confirmationPanel);
         }},
        {"locked gun", [](Menu& _m, Guns& _g) { _m.OnBottomBtnPressed(1), _g.GunBtnClicked(4); }, 1,
         [shows](Menu&, Guns& _g)
         {
             return _g.inventoryCanvas->enabled() && !shows(_g.gunLockedPanel);
         }},
        {"shop", [](Menu& _m, Guns&) { _m.OnBottomBtnPressed(2); }, 0,
         [](Menu&, Guns&)
         {
             return !ShopManager::instance->shopCanvas->enabled();
         }},
    };
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 4, 0, {})).ok);
    Boot();
    for (const BackCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        // All rows share one booted menu, so each starts by going home from wherever the row
        // before it ended.
        MenuController::instance->OnBottomBtnPressed(0);
        c.open(*MenuController::instance, *GunInventoryController::instance);
        harness.Step();
        // The key is held for one frame and then released. Without the release the next row would
        // have no new press to react to.
        Input::FeedKey(KeyCode::Escape, true);
        harness.Step();
        Input::FeedKey(KeyCode::Escape, false);
        harness.Step();
        EXPECT_EQ(MenuController::instance->prevBottomBtnIndex, c.marked);
        EXPECT_TRUE(c.left(*MenuController::instance, *GunInventoryController::instance));
    }
}

TEST_F(MenuSceneTest, LevelListsHaveABackButtonToTheModes)
{
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 4, 0, {})).ok);
    Boot();
    MenuController& menu = *MenuController::instance;
    // Each mode opens its own list with its own back button, yet both panels must be closed after
    // the tap, whichever was open.
    for (const auto& [mode, button] :
         {std::pair{0, "ModeLevelListBackBtn"}, std::pair{1, "ChallengeModeLevelListBackBtn"}})
    {
        SCOPED_TRACE(button);
        menu.OnHomePanelBtnsPressed(mode);
        harness.Step();
        // Searches the whole world by name, since Home finds only what lies under the home canvas.
        GameObject* back = testing_support::FindNamed(harness.world(), button);
        ASSERT_TRUE(back && back->activeInHierarchy());
        Tap(back);
        EXPECT_FALSE(menu.modeLevelPanel->activeSelf());
        EXPECT_FALSE(menu.challengeModeLevelPanel->activeSelf());
        EXPECT_EQ(menu.prevBottomBtnIndex, 0);
    }
}

// Every button a player can see lies on the screen, or inside a scroll view that is on the
// screen and whose content holds it (scrolling along the view's axis brings it in).
void ExpectEveryShownButtonReachable(World& _world, int _width, int _height)
{
    // Brings the layouts up to date first, so that the rectangles read below belong to what was
    // just opened and to the current screen size.
    ui::Canvas::ForceUpdateCanvases();
    const ui::UiRect screen{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    // The two flags choose the axes to compare; an axis not asked for passes. One pixel of slack
    // absorbs rounding: a left edge at -0.5 still counts as on a screen that starts at 0, one at
    // -2 does not.
    const auto inside = [](const ui::UiRect& _in, const ui::UiRect& _out, bool _x, bool _y)
    {
        const float slack = 1.0f;
        return (!_x || (_in.x >= _out.x - slack && _in.xMax() <= _out.xMax() + slack)) &&
               (!_y || (_in.y >= _out.y - slack && _in.yMax() <= _out.yMax() + slack));
    };
    int checked = 0;
    // The persistent scene is searched as well, because the inventory and the shop outlive the
    // menu scene and are not among its objects.
    for (Scene* scene : {&_world.scenes().activeScene(), &_world.scenes().persistentScene()})
    {
        for (GameObject* object : scene->AllObjects())
        {
            ui::Button* button = object->GetComponent<ui::Button>();
            if (!button || !object->activeInHierarchy() || object->IsDestroying())
            {
                continue;
            }
            ui::ScrollRect* scroll = nullptr;
            // A disabled canvas hides its buttons while their objects stay active, so the active
            // check above is not enough and the parents must be looked at too.
            bool drawn = true;
            // Climbs to the root without stopping early: a disabled canvas at any height hides the
            // button, while only the nearest scroll view is kept.
            for (GameObject* up = object->parent(); up; up = up->parent())
            {
                if (ui::Canvas* canvas = up->GetComponent<ui::Canvas>(); canvas && !canvas->enabled())
                {
                    drawn = false;
                }
                if (!scroll)
                {
                    scroll = up->GetComponent<ui::ScrollRect>();
                }
            }
            if (!drawn)
            {
                continue;
            }
            ++checked;
            const ui::UiRect rect = object->GetComponent<ui::RectTransform>()->screenRect();
            if (!scroll)
            {
                EXPECT_TRUE(inside(rect, screen, true, true)) << object->name() << " is off the screen";
                continue;
            }
            // A scroll view without a viewport of its own is measured by its own rectangle.
            const ui::UiRect view = scroll->viewport
                                        ? scroll->viewport->screenRect()
                                        : scroll->GetComponent<ui::RectTransform>()->screenRect();
            EXPECT_TRUE(inside(view, screen, true, true))
                << object->name() << "'s scroll view is off the screen";
            EXPECT_TRUE(inside(rect, scroll->content->screenRect(), true, true))
                << object->name() << " is outside its scroll content";
            // Only the axis that does not scroll is compared with the view. In a vertical list a
            // card far below the view passes, since scrolling brings it in, but one sticking out
            // to the side fails.
            EXPECT_TRUE(inside(rect, view, !scroll->horizontal, !scroll->vertical))
                << object->name() << " is out of its scroll view across the way it scrolls";
        }
    }
    // Guards against an empty success: with no buttons found, none of the checks above would have
    // run.
    EXPECT_GT(checked, 2);
}

class MenuLayoutTest : public MenuSceneTest, public testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(MenuLayoutTest, EveryScreenFitsOrScrolls)
{
    const auto [width, height] = GetParam();
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 4, 0, {})).ok);
    // Replaces the size set by SetUp before the menu is first laid out, so Boot already runs at
    // the tested shape.
    Screen::SetSize(width, height);
    Boot();
    MenuController& menu = *MenuController::instance;
    GunInventoryController& guns = *GunInventoryController::instance;
    // These openers capture the managers by reference, so the table has to come after Boot.
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"home",
         [] {
         }},
        {"settings",
         [&]
         {
             menu.SettingBtnClicked();
         }},
        {"locked mode",
         [&]
         {
             menu.levelLockedPanel->SetActive(true);
         }},
        {"story list",
         [&]
         {
             menu.OnHomePanelBtnsPressed(0);
         }},
        {"challenge list",
         [&]
         {
             menu.OnHomePanelBtnsPressed(1);
         }},
        {"guns",
         [&]
         {
             menu.OnBottomBtnPressed(1);
         }},
        {"gun confirmation",
         [&]
         {
             menu.OnBottomBtnPressed(1), guns.GunBtnClicked(1), guns.SelectBtnClicked();
         }},
        {"shop",
         [&]
         {
             menu.OnBottomBtnPressed(2);
         }},
    };
    for (const auto& [name, open] : screens)
    {
        SCOPED_TRACE(name);
        // Clears what the previous entry left open, so each screen is measured alone. The
        // settings, the locked panel and the inventory's top panel are closed by hand as well as
        // going home.
        menu.OnBottomBtnPressed(0);
        menu.settingPanel->SetActive(false);
        menu.levelLockedPanel->SetActive(false);
        guns.HideTopPanel();
        open();
        harness.Step(2);
        ExpectEveryShownButtonReachable(harness.world(), width, height);
    }
}

// From 4:3 (1024 by 768) to 21:9 (2520 by 1080). The last entry has that same wide shape at half
// the pixels, so shape and size are tried apart.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, MenuLayoutTest,
                         testing::Values(std::pair{1024, 768}, std::pair{900, 600}, std::pair{1920, 1080},
                                         std::pair{2400, 1080}, std::pair{2520, 1080}, std::pair{1260, 540}),
                         [](const auto& _info) {
                             // Gives names such as 1024x768; test names may hold only letters,
                             // digits and underscores.
                             return std::to_string(_info.param.first) + "x" +
                                    std::to_string(_info.param.second);
                         });

// The last story level with a scene, finished: the next one has no scene yet, so the game goes
// back to the menu and says so, and the loading panel comes down.
TEST_F(MenuSceneWithoutALevelTest, GoingOnToALevelWithoutASceneReturnsToTheMenuWithANotice)
{
    // The fourth value, 3, makes story level 3 the next to play. Finishing it leads to level 4,
    // which is scene 5, the one this fixture leaves out.
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 3, 0, {})).ok);
    Boot();
    // Starts from an empty list, so the single notice counted at the end can only come from the
    // steps below.
    Notices::Clear();
    Tap(Home("PlayNextLevel"));
    harness.StepSeconds(0.6);
    ASSERT_EQ(harness.activeScene().buildIndex(),
              content.content->levelManager.storyLevelsData.at(3).sceneIndex);
    harness.StepSeconds(0.5);
    ASSERT_TRUE(GameController::instance);
    GameController::instance->OnLevelComplete();
    // Completing the level moves the selection from 3 to 4. This and the next check make sure that
    // the game really is about to go on to an unregistered scene.
    ASSERT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 4);
    ASSERT_FALSE(harness.world().scenes().IsRegistered(GameManager::instance->levelManager.GetSceneIndex()));

    GameController::instance->CheckNextSceneCanLoad(); // as the reward's last panel does
    harness.StepSeconds(1.0);
    EXPECT_EQ(harness.activeScene().name(), "Menu");
    EXPECT_TRUE(MenuController::instance);
    EXPECT_FALSE(CommonUI::instance->loadingPanel->activeSelf());
    const std::vector<Notice> notices = Notices::Since(0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, NoticeKind::Problem);
    Notices::Clear();
}

// --level: the launcher waits for the record, writes the choice and loads the level once.
TEST_F(MenuSceneTest, TheLauncherStartsTheChosenLevelOnceTheRecordIsRead)
{
    // Created in the persistent scene before the menu is loaded, so it is there from the first
    // frame and is not unloaded with the menu when the level starts.
    auto& launcher = harness.world()
                         .scenes()
                         .persistentScene()
                         .CreateObject("LevelLauncher")
                         .AddComponent<LevelLauncher>();
    launcher.choice = {ModeType::HouseMode, 2};
    harness.LoadScene(0);
    // The home screen is never uncovered on the way: the loading panel stays up until the level.
    for (int frame = 0; frame < 40 && harness.activeScene().buildIndex() == 0; ++frame)
    {
        // The loop gives up after 40 frames, so a launcher that never starts the level fails the
        // check after it instead of hanging.
        harness.Step();
        // Asked again after the step, because the level may have become active in it, and from
        // then on the panel no longer has to be up.
        if (harness.activeScene().buildIndex() == 0)
        {
            ASSERT_TRUE(CommonUI::instance && CommonUI::instance->loadingPanel);
            EXPECT_TRUE(CommonUI::instance->loadingPanel->activeSelf()) << "frame " << frame;
        }
    }
    // Scene 0 is the menu, so the index is one more than the story index here: level 2 is scene 3.
    EXPECT_EQ(harness.activeScene().buildIndex(), 3);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->levelManager.selectedModeType, ModeType::HouseMode);
    EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 2);

    // Back in the menu, a launcher that acted again would load the level a second time; a second
    // later the menu must still be there.
    harness.world().scenes().LoadScene(0);
    harness.StepSeconds(1.0);
    EXPECT_EQ(harness.activeScene().name(), "Menu") << "the choice is played once";
}

} // namespace
