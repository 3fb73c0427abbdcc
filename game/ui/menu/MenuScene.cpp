/*
 * Puts the menu scene together by calling the builders in a fixed order and joining the results
 * with callbacks. Managers that outlive a scene load are linked to each other once, on the first
 * load, while the main menu is built and given its callbacks on each call. The callbacks hold no
 * object: they look up the static instance at the moment they run and do nothing, or fall back,
 * when it is empty. The start-up steps are stored on the game manager here, not run.
 */
#include "game/ui/menu/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"
#include "game/ui/inventory/GunInventoryBuilder.h"
#include "game/ui/inventory/GunInventoryController.h"
#include "game/ui/menu/MenuBuilder.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"
#include "game/ui/shop/ShopManager.h"
#include "game/ui/shop/ShopScreenBuilder.h"

namespace jetwash
{

namespace
{
// The links below go through the live instances when they run: the menu controller is
// replaced with every load, and the copies a reload brings are gone by then.
void LinkPersistentManagers(CommonUI& _overlay, GameManager& _gameManager, GunInventoryController& _inventory,
                            ShopManager& _shop)
{
    // Both screens are adopted together: without an inventory canvas the overlay's list stays
    // untouched, the shop included. The order of the two entries matters, since screens are told
    // apart by position.
    if (_inventory.inventoryCanvas)
    {
        _overlay.dontDestoryCanvases = {
            engine::Handle<engine::GameObject>(_inventory.inventoryCanvas->gameObject()),
            engine::Handle<engine::GameObject>(_shop.gameObject())};
    }
    // With a menu alive the request goes through it, so the bottom button follows the screen.
    // Without one the shop opens directly and _screen is ignored.
    _inventory.openShop = [](int _screen)
    {
        if (MenuController::instance)
        {
            MenuController::instance->SetSelectedCanvasAndBottomBtn(_screen);
        }
        else if (ShopManager::instance)
        {
            ShopManager::instance->OnEnableShopPanel(true);
        }
    };
    _gameManager.showLoadingPanel = []
    {
        if (CommonUI::instance)
        {
            CommonUI::instance->ShowLoadingPanel();
        }
    };
    // Each step checks its own instance, so an absent manager skips its step and the later ones
    // still run. The shop step just starts a coroutine, so the cards appear a frame later.
    _gameManager.menuInitialisers = {
        []
        {
            if (AudioManager::instance)
            {
                AudioManager::instance->InitiailizeAudioManager();
            }
        },
        []
        {
            if (MenuController::instance)
            {
                MenuController::instance->InitializeMenuUI();
            }
        },
        []
        {
            if (GunInventoryController::instance)
            {
                GunInventoryController::instance->InitializeGunInventoryUI();
            }
        },
        []
        {
            if (ShopManager::instance)
            {
                ShopManager::instance->InitializedShopManager();
            }
        },
    };
}
} // namespace

void BuildMenuScene(engine::Scene& _scene, const GameContent& _content,
                    const std::map<std::string, std::string>& _adSettings, bool _music)
{
    // Decided before anything is built: the managers claim their instances only once the
    // scene's objects are all made.
    const bool firstLoad = !GameManager::instance;
    // The overlay first: the game manager shows its loading panel when the scene starts.
    CommonUI& overlay = BuildCommonUI(_scene);
    // Filling the fields after AddComponent is enough, because instances are claimed after the
    // whole scene is made.
    GameManager& gameManager = _scene.CreateObject("GameManager").AddComponent<GameManager>();
    gameManager.guns = _content.guns;
    gameManager.levelManager = _content.levelManager;
    BuildAudioManager(_scene, _music);
    BuildAdsAndServices(_scene, _adSettings);
    GunInventoryController& inventory = BuildGunInventory(_scene, _content.guns);
    ShopManager& shop = BuildShop(_scene, _content.shop);
    // On a reload the objects built above are copies that go away, so links made on them would be
    // lost; the surviving managers still hold those from the first load.
    if (firstLoad)
    {
        LinkPersistentManagers(overlay, gameManager, inventory, shop);
    }
    MenuController& menu = BuildMainMenu(_scene, _content.levelManager);
    menu.enableGunInventory = [](bool _on)
    {
        if (GunInventoryController::instance)
        {
            GunInventoryController::instance->OnEnableGunInventory(_on);
        }
    };
    menu.closeGunInventoryPanel = []
    {
        // Gives false when there is no inventory, so the caller learns that no panel was closed.
        return GunInventoryController::instance && GunInventoryController::instance->HideTopPanel();
    };
}

} // namespace jetwash
