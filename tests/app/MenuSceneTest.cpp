// The menu scene as the game registers it, with the shipped content, driven as a player would:
// the persistent managers come up linked to each other, PLAY starts the next story level, and
// coming home brings a fresh main menu over the first managers. Also --level's launcher.

#include "GameScenes.h"
#include "LevelChoice.h"

#include "engine/core/Notices.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/GameController.h"
#include "game/menu/GunInventoryController.h"
#include "game/menu/MenuController.h"
#include "game/menu/ShopManager.h"
#include "game/ui/CommonUI.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace jetwash;

namespace
{

class MenuSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        Screen::SetSize(1920, 1080);
        content = LoadGameContent(DefaultContentDirectory());
        ASSERT_TRUE(content.content) << content.error;
        LevelScenes levels = LoadLevelScenes(DefaultContentDirectory(), content.content->levelManager);
        ASSERT_TRUE(levels.error.empty()) << levels.error;
        GameSceneSetup setup;
        setup.levels = std::move(levels.files);
        RegisterGameScenes(harness.world().scenes(), *content.content, std::move(setup));
        Application::SetPersistentDataPath(data.path().string());
    }
    void TearDown() override
    {
        harness.world().scenes().UnloadAll();
        Screen::ResetToDefault();
        Input::Reset();
        Application::SetPersistentDataPath("");
    }
    // The record is read a frame after the scene starts; the menu takes four more.
    void Boot()
    {
        harness.LoadScene(0);
        harness.Step(6);
    }

    GameObject* Home(const char* _name)
    {
        return harness.activeScene().Find(std::string("HomeCanvas/") + _name);
    }
    std::string TextOf(const char* _name)
    {
        GameObject* object = Home(_name);
        return object ? object->GetComponent<ui::Text>()->text() : "<no " + std::string(_name) + ">";
    }
    void Tap(GameObject* _object)
    {
        ASSERT_NE(_object, nullptr);
        const Vector2 at = _object->GetComponent<ui::RectTransform>()->screenRect().center();
        Input::FeedTouch(0, TouchPhase::Began, at);
        harness.Step();
        Input::FeedTouch(0, TouchPhase::Ended, at);
        harness.Step();
    }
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
};

TEST_F(MenuSceneTest, TheFirstLoadLinksThePersistentManagersAndShowsHome)
{
    Boot();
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
    std::vector<int> packages;
    for (const ShopCategories& category : content.content->shop)
    {
        packages.push_back(static_cast<int>(category.shopPackages.size()));
    }
    EXPECT_EQ(ShopCards(), packages);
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
    menu.OnBottomBtnPressed(1);
    ASSERT_TRUE(inventory.openShop);
    inventory.openShop(2);
    EXPECT_TRUE(shop.shopCanvas->enabled());
    EXPECT_FALSE(inventory.inventoryCanvas->enabled());
    EXPECT_EQ(menu.prevBottomBtnIndex, 2);
}

TEST_F(MenuSceneTest, PlayStartsTheNextStoryLevelAndHomeBringsAFreshMenuOverTheFirstManagers)
{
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

    GameManager* const gameManager = GameManager::instance.get();
    GunInventoryController* const inventory = GunInventoryController::instance.get();
    ShopManager* const shop = ShopManager::instance.get();
    const int guns = inventory->gunUIContent->childCount();
    const std::vector<int> cards = ShopCards();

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
    inventory->openShop(2);
    EXPECT_TRUE(shop->shopCanvas->enabled());
    EXPECT_EQ(MenuController::instance->prevBottomBtnIndex, 2);
}

// The last story level with a scene, finished: the next one has no scene yet, so the game goes
// back to the menu and says so, and the loading panel comes down.
TEST_F(MenuSceneTest, GoingOnToALevelWithoutASceneReturnsToTheMenuWithANotice)
{
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 3, 0, {})).ok);
    Boot();
    Notices::Clear();
    Tap(Home("PlayNextLevel"));
    harness.StepSeconds(0.6);
    ASSERT_EQ(harness.activeScene().buildIndex(),
              content.content->levelManager.storyLevelsData.at(3).sceneIndex);
    harness.StepSeconds(0.5);
    ASSERT_TRUE(GameController::instance);
    GameController::instance->OnLevelComplete();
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
        harness.Step();
        if (harness.activeScene().buildIndex() == 0)
        {
            ASSERT_TRUE(CommonUI::instance && CommonUI::instance->loadingPanel);
            EXPECT_TRUE(CommonUI::instance->loadingPanel->activeSelf()) << "frame " << frame;
        }
    }
    EXPECT_EQ(harness.activeScene().buildIndex(), 3);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->levelManager.selectedModeType, ModeType::HouseMode);
    EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 2);

    harness.world().scenes().LoadScene(0);
    harness.StepSeconds(1.0);
    EXPECT_EQ(harness.activeScene().name(), "Menu") << "the choice is played once";
}

} // namespace
