#pragma once

// The menu scene as the game builds it, on the real engine headless: the overlay, the game
// manager with a small catalogue, the audio manager, the shop and the main menu, with the
// overlay's canvases for screens 1 (a stand-in gun inventory canvas) and 2 (the shop). Level
// scenes 1, 2, 3, 7 and 8 exist; the others are not in this build. Analytics events are
// recorded; buttons are pressed by name as scripts do.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnalyticsSender.h"
#include "game/core/GameManager.h"
#include "game/ui/menu/MenuBuilder.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"
#include "game/ui/shop/ShopManager.h"
#include "game/ui/shop/ShopScreenBuilder.h"

#include "Harness.h"
#include "SceneButtons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menu_testing
{

struct EventLog : jetwash::AnalyticsSender
{
    void CallFirebasEvent(const std::string& _eventName) override { events.push_back(_eventName); }
    std::vector<std::string> events;
};

// Six story levels (house, house, vehicle, air, vehicle, house) on scenes 1 to 6, and three
// challenge levels on scenes 7 to 9.
inline jetwash::LevelManager MenuCatalogue()
{
    using jetwash::ModeType;
    jetwash::LevelManager levels;
    levels.modesData = {{"STORY", 0}, {"CHALLENGE", 3}, {"VEHICLE", 2}, {"HOUSE", 1}, {"AIR", 4}};
    const ModeType themes[] = {ModeType::HouseMode,     ModeType::HouseMode,   ModeType::VehicleMode,
                               ModeType::AirFlyingMode, ModeType::VehicleMode, ModeType::HouseMode};
    for (int i = 0; i < 6; ++i)
    {
        jetwash::StoryLevelData level;
        level.modeType = themes[i];
        level.levelId = i + 1;
        level.sceneIndex = i + 1;
        level.levelNameTxt = "Story " + std::to_string(i);
        level.levelLocationTxt = "Street " + std::to_string(i);
        level.levelTaskDescriptionTxt = "Wash thing " + std::to_string(i);
        level.leftLevelSprite = "levels/story" + std::to_string(i) + "_left";
        level.rightLevelSprite = "levels/story" + std::to_string(i) + "_right";
        levels.storyLevelsData.push_back(level);
    }
    for (int i = 0; i < 3; ++i)
    {
        jetwash::ChallengeLevelData level;
        level.levelId = 100 + i;
        level.sceneIndex = 7 + i;
        level.levelNameTxt = "Challenge " + std::to_string(i);
        level.levelLocationTxt = "Track " + std::to_string(i);
        level.levelTaskDescriptionTxt = "Be quick " + std::to_string(i);
        level.leftLevelSprite = "levels/challenge" + std::to_string(i) + "_left";
        level.rightLevelSprite = "levels/challenge" + std::to_string(i) + "_right";
        level.totalTime = 60;
        levels.challengeLevelsData.push_back(level);
    }
    return levels;
}

inline std::vector<jetwash::ShopCategories> MenuShop()
{
    return {{jetwash::ShopCategoryEnum::all, {{"COINS", 100, 0, false, {}}}},
            {jetwash::ShopCategoryEnum::cash, {}},
            {jetwash::ShopCategoryEnum::gem, {}}};
}

class MenuFixture
{
public:
    // The screen's size in pixels: a phone held in landscape.
    explicit MenuFixture(engine::EngineOptions _options = {}, int _width = 1920, int _height = 1080)
        : harness(std::make_unique<testing_support::Harness>(std::move(_options)))
    {
        engine::SettingsStore::Reload();
        engine::Screen::SetSize(_width, _height);
        harness->RegisterScene(0, "Menu", [this](engine::Scene& _scene) { BuildMenuScene(_scene); });
        for (const int level : {1, 2, 3, 7, 8})
        {
            harness->RegisterScene(level, "Level" + std::to_string(level), [](engine::Scene&) {});
        }
    }
    ~MenuFixture()
    {
        harness->world().scenes().UnloadAll();
        harness.reset();
        engine::Screen::ResetToDefault();
        engine::SettingsStore::Reload();
    }

    // Loads the menu, lets the game manager load the record, sets the progress and has the
    // menu initialise as the game manager will; _settle runs the start-up frames too.
    void Start(int _completedStory = 0, int _completedChallenge = 0, bool _settle = true)
    {
        harness->LoadScene(0);
        harness->Step(); // the record is loaded one frame after the scene starts
        jetwash::GameManager& game = *jetwash::GameManager::instance;
        game.analyticsSender = &analytics;
        game.SetCompletedStoryLevel(_completedStory);
        game.SetCompletedChallengeLevel(_completedChallenge);
        jetwash::MenuController::instance->InitializeMenuUI();
        if (_settle)
        {
            harness->Step(3);
        }
    }

    jetwash::MenuController& menu() { return *jetwash::MenuController::instance; }
    jetwash::LevelManager& levels() { return jetwash::GameManager::instance->levelManager; }
    int ActiveScene() { return harness->world().scenes().activeScene().buildIndex(); }

    engine::GameObject* Named(const std::string& _name)
    {
        return testing_support::FindNamed(harness->world(), _name);
    }
    bool Shows(const std::string& _name) { return testing_support::ShowsNamed(harness->world(), _name); }
    // Presses a button a player could press now (shown and interactable).
    bool Press(const std::string& _name) { return testing_support::PressNamed(harness->world(), _name); }
    std::vector<std::string> TakeEvents() { return std::exchange(analytics.events, {}); }

    std::unique_ptr<testing_support::Harness> harness;
    EventLog analytics;
    std::vector<bool> gunInventorySwitches; // what the menu asked of the gun inventory
    std::vector<jetwash::ShopCategories> shopPackages = MenuShop(); // set before Start

private:
    void BuildMenuScene(engine::Scene& _scene)
    {
        const bool firstLoad = !jetwash::CommonUI::instance;
        jetwash::CommonUI& overlay = jetwash::BuildCommonUI(_scene);
        jetwash::GameManager& game = _scene.CreateObject("GameManager").AddComponent<jetwash::GameManager>();
        game.levelManager = MenuCatalogue();
        // As the game's menu scene hands them in: the loading panel, then the audio switches.
        game.showLoadingPanel = []
        {
            jetwash::CommonUI::instance->ShowLoadingPanel();
        };
        game.menuInitialisers = {[]
                                 {
                                     jetwash::AudioManager::instance->InitiailizeAudioManager();
                                 }};
        jetwash::BuildAudioManager(_scene);
        jetwash::ShopManager& shop = jetwash::BuildShop(_scene, shopPackages);
        if (firstLoad)
        {
            // The overlay (and its list) and the screens it lists survive every load.
            engine::GameObject& inventory = _scene.CreateObject("GunInventoryCanvas");
            harness->world().scenes().DontDestroyOnLoad(inventory);
            overlay.dontDestoryCanvases = {&inventory, &shop.gameObject()};
        }
        jetwash::MenuController& controller = jetwash::BuildMainMenu(_scene, game.levelManager);
        controller.enableGunInventory = [this](bool _on)
        {
            gunInventorySwitches.push_back(_on);
        };
    }
};

} // namespace menu_testing
