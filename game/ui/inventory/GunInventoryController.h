#pragma once

// The gun inventory, screen 1 of the main menu, and the update-gun hint it shows over a level
// whose dirt is too strong for the gun in hand. Lists every catalogue gun as a button, shows
// the chosen gun's name, ratings, price and skins, turns its 3D model on a podium in front of
// its own camera, and buys or selects guns and skins with a confirmation and a response panel.
// Created with the menu scene at app start and kept across loads (a copy brought by a reload
// destroys its own object); reached through `instance`. The gun list and the models are built
// once. The fields are references into the inventory's own tree (not owned), set by
// BuildGunInventory. Main thread only; nothing here runs per frame but the podium's turn.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Sprite.h"
#include "game/gameplay/GunHintPanel.h"

#include <functional>
#include <memory>
#include <string>

namespace engine
{
class GameObject;
class Material;
} // namespace engine

namespace engine::ui
{
class Button;
class Canvas;
class Image;
class Text;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace jetwash
{

struct GunData;

class GunInventoryController : public GunHintPanel
{
public:
    static engine::Handle<GunInventoryController> instance;

    static constexpr float kHintRepeatSeconds = 5.0f;
    static constexpr float kResponseSeconds = 2.0f;

    // Inventory screen.
    engine::Handle<engine::GameObject> inventoryCamera;
    engine::Handle<engine::ui::Canvas> inventoryCanvas; // enabled and disabled, never deactivated
    engine::Handle<engine::GameObject> topBarPanel;
    engine::Handle<engine::GameObject> gunInventoryPanel;
    engine::Handle<engine::GameObject> gunInventoryPodiumObj;
    engine::Handle<engine::ui::Text> inventoryTopCoinTxt;
    engine::Handle<engine::ui::Text> inventoryTopTicketTxt;
    // Root: background image and button; child 0 the gun's icon; child 1 the lock overlay.
    engine::Prefab gunUIBoxPrefab;
    engine::ui::SpriteRef activeGunSprite;
    engine::ui::SpriteRef defaultGunSprite;
    engine::Handle<engine::GameObject> gunUIContent; // child i: gun i's button
    engine::Handle<engine::ui::VerticalLayoutGroup> gunUIVerticalLayout;
    engine::Handle<engine::ui::Text> gunNameTxt;
    engine::ui::SpriteRef activePropertySprite;
    engine::ui::SpriteRef inActivePropertySprite;
    // Rows of five icon images, children 0 to 4.
    engine::Handle<engine::GameObject> anglePropertyParent;
    engine::Handle<engine::GameObject> pressurePropertyParent;
    engine::Handle<engine::GameObject> embeddedPropertyParent;
    engine::Handle<engine::GameObject> accuracyPropertyParent;
    engine::Handle<engine::GameObject> oilyPropertyParent;
    // Child k: the button of skin k; its child 0 carries the label.
    engine::Handle<engine::GameObject> skinParentBtns;
    engine::Handle<engine::GameObject> skinUnlockBtn;
    engine::Handle<engine::GameObject> skinUnlockPrice;
    engine::Handle<engine::ui::Text> skinUnlockPriceTxt;
    engine::ui::SpriteRef activeSkinBtnSprite;
    engine::ui::SpriteRef defaultSkinBtnSprite;
    engine::Color defaultColorSkinBtn{0.72f, 0.80f, 0.93f, 1.0f};
    engine::Handle<engine::GameObject> gunsSpawnParent; // child i: gun i's model
    engine::Handle<engine::GameObject> selectBtn;
    engine::ui::SpriteRef unlockBtnSprite;
    engine::ui::SpriteRef selectBtnSprite;
    engine::Handle<engine::ui::Text> selectBtnText;
    engine::Color selectBtnTextColor{0.05f, 0.18f, 0.10f, 1.0f};
    engine::Handle<engine::GameObject> gunPrice;
    engine::Handle<engine::ui::Text> gunPriceText;
    engine::Handle<engine::GameObject> gunLockedPanel;
    engine::Handle<engine::ui::Text> gunLockedPanelMsgTxt;
    engine::Handle<engine::GameObject> confirmationPanel;
    engine::Handle<engine::ui::Text> confirmationMsg;
    engine::Handle<engine::ui::Image> buyGunConfirmPanelImg;
    engine::Handle<engine::ui::Button> confirmBuyBtn;
    engine::Handle<engine::GameObject> responsePanel;
    engine::Handle<engine::ui::Text> responsePanelHeadingTxt;
    engine::Handle<engine::ui::Text> responseMsgTxt;

    // The display model of a gun by its catalogue name (GunData::uiGunPrefab). Set by the
    // builder; an empty template makes a bare placeholder so child i stays gun i's model.
    std::function<engine::Prefab(const std::string&)> gunModels;
    // A skin's material by its catalogue name (GunSkin::skinMaterial); set by the builder.
    std::function<std::shared_ptr<engine::Material>(const std::string&)> skinMaterials;
    // A sprite by its catalogue name (GunSkin::skinSprite); set by the builder.
    std::function<engine::ui::SpriteRef(const std::string&)> skinSprites;
    // The move to the shop after a purchase failed for want of coins, called with screen 2.
    // Set by the menu wiring: the main menu's SetSelectedCanvasAndBottomBtn while the menu
    // controller exists, else the shop's OnEnableShopPanel(true). Empty: no move.
    std::function<void(int)> openShop;
    // Drops a scheduled move to the shop; closing the inventory does it too, and so does the
    // main menu going, so a move never lands on another screen or over a level.
    void CancelShopMove();
    // Escape in the inventory: hides the top panel of response, confirmation and locked gun
    // (a hidden response takes its move to the shop with it); false when none was open.
    bool HideTopPanel();

    int selectedGunIndex = 0;
    int currentGunIndex = -1;
    int currentSkinIndex = -1;

    // Update-gun hint.
    engine::Handle<engine::GameObject> updateGunHintPanel;
    engine::Handle<engine::ui::Text> gunNameInUpdateGunPanel;
    engine::Handle<engine::ui::Text> coinTxtInUpdateGunPanel;
    engine::Handle<engine::GameObject> anglePropertyParentInUpdatePanel;
    engine::Handle<engine::GameObject> pressurePropertyParentInUpdatePanel;
    engine::Handle<engine::GameObject> embeddedPropertyParentInUpdatePanel;
    engine::Handle<engine::GameObject> accuracyPropertyParentInUpdatePanel;
    engine::Handle<engine::GameObject> oilyPropertyParentInUpdatePanel;
    engine::Handle<engine::ui::Text> msgTxtInUpdateGunPanel;
    engine::Handle<engine::GameObject> priceObjInUpdateGunPanel;
    engine::Handle<engine::ui::Text> gunPriceTxtInUpdateGunPanel;
    engine::Handle<engine::GameObject> tryGunBtn;
    engine::Handle<engine::GameObject> buyBtnInUpdatePanel;
    engine::Handle<engine::GameObject> useGunBtnInUpdatePanel;
    int updateGunIndex = -1;

    void Awake() override;

    // Called once by the game manager after the player record is loaded.
    void InitializeGunInventoryUI();
    // The main menu's bottom bar switching screen 1 on or off.
    void OnEnableGunInventory(bool _enable);
    void SetCoinTxtInTopBtn();
    void SetTicketTextInInTopBtn();
    // _displayImage may be null: the picture's frame is then hidden.
    void DisplayConfirmationPanel(const std::string& _confirmationMsg, engine::ui::SpriteRef _displayImage);
    void DisplayResponsePanel(const std::string& _heading, const std::string& _response, bool _canShowShop);

    // Buttons of the inventory.
    void GunBtnClicked(int _gunIndex);
    void OnSelectSkinBtnClicked(int _index);
    void OnBuySkinBtnClicked();
    void SelectBtnClicked();
    void HideGunLockedPanel();
    void HideGunBuyConfirmPanelBtnClicked();
    void ConfirmBuyGun();
    void ConfirmBuySkin();

    // Update-gun hint: a repeated check, first after _showTime seconds of game time and then
    // every 5; every call adds one more, and StopInvokeGunUpdateMethod ends them all.
    void StartShowUpdateGunHintPanel(int _showTime) override;
    void StopInvokeGunUpdateMethod() override;
    void ShowUpdateGunHintPanel();
    void OnTryGunBtnClicked();
    void BuyBtnClickedInUpdatePanel();
    void UseGunBtnClicked();
    void HideUpdateGunHintPanelBtnClicked();
    void ConfirmBuyGunInUpdatePanel();
    void OnSuccessTryGun(const std::string& _msg);
    void OnFailTryGun(const std::string& _msg);

private:
    void SpawnGunUI();
    void UpdateContentOfGunBtnsContainer(int _count);
    void UpdateGunLockedStatus();
    void UpdateCurrentGunFields();
    void UpdateCurrentGunSkins();
    void SetGunSkin();
    void ShowGunLockedPanel(const std::string& _msg);
    void SetConfirmAction(void (GunInventoryController::*_action)());
    void SettingForUpdateGunPanel();
    void HideUpdateGunPanel();
    engine::Routine HideRespnsePanel(bool _canShowShop);

    const GunData* Gun(int _gunIndex) const;
    int GunCount() const;
    engine::GameObject* GunButton(int _gunIndex) const;
    engine::GameObject* GunModel(int _gunIndex) const;
    void ShowGunModel(int _gunIndex, bool _show) const;
    void ShowInventoryStage(bool _show) const;
    void SetGunButtonSprite(int _gunIndex, const engine::ui::SpriteRef& _sprite) const;
    void SetSkinButtonLook(int _skinIndex, bool _active) const;
    void ShowPropertyRow(engine::GameObject* _row, int _value) const;
    void ShowProperties(const GunData& _gun, bool _inUpdatePanel) const;

    bool builtList = false;
    RoutineId shopMove = 0; // the response routine that ends in the move to the shop; 0: none
};

} // namespace jetwash
