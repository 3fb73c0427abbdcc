/*
 * Runs the menu's gun shop: browsing guns and their skins, choosing one, and paying for guns and
 * skins with coins. Two indices carry the state: the gun on show and the gun chosen for play, with
 * the skin on show beside them; GameManager holds the catalogue, the coins and what is owned.
 * InitializeGunInventoryUI must run before the first opening, because it reads the chosen gun and
 * builds the list. A click then moves the shown index, and the field, skin and model updates
 * follow from it in turn. Purchases pass through one shared confirmation panel and report in a
 * timed response panel.
 */
#include "game/ui/inventory/GunInventoryController.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

#include <algorithm>

namespace jetwash
{

engine::Handle<GunInventoryController> GunInventoryController::instance;

namespace
{
// Shared by the label of the active skin button and by the select button's text while the gun is
// not owned.
constexpr engine::Color kWhiteLabel{1.0f, 1.0f, 1.0f, 1.0f};

// The renderer a skin dresses: the model root's own, else its direct child "Body"'s.
engine::MeshRenderer* SkinRenderer(engine::GameObject& _model)
{
    // The root's own renderer wins, so "Body" is looked up only when the root has none. Null means
    // the model has nothing to dress, and SetGunSkin then leaves it as it is.
    if (engine::MeshRenderer* own = _model.GetComponent<engine::MeshRenderer>())
    {
        return own;
    }
    engine::GameObject* body = _model.Find("Body");
    return body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
}

// Models join their parent's layer, so the camera that shows the parent shows them too.
void SetLayerDeep(engine::GameObject& _object, int _layer)
{
    _object.SetLayer(_layer);
    for (int i = 0; i < _object.childCount(); ++i)
    {
        SetLayerDeep(*_object.child(i), _layer);
    }
}
} // namespace

void GunInventoryController::Awake()
{
    // The hint pointer is set only when the claim succeeds, so an instance that fails to become
    // the singleton does not take over the hint either.
    if (engine::ClaimSingleton(instance, *this))
    {
        GunHintPanel::instance = this; // how the level's controller and HUD reach the hint
    }
}

// ---- catalogue look-ups -------------------------------------------------------------------

const GunData* GunInventoryController::Gun(int _gunIndex) const
{
    // Null stands for both a missing GameManager and an index outside the catalogue, -1 included.
    // A non-null result therefore also proves that GameManager::instance is set, which is why
    // callers dereference it without another test. The pointer leads into the guns vector, so it
    // must not be kept across a change to that vector.
    if (!GameManager::instance || _gunIndex < 0 || _gunIndex >= GunCount())
    {
        return nullptr;
    }
    return &GameManager::instance->guns[static_cast<size_t>(_gunIndex)];
}

int GunInventoryController::GunCount() const
{
    return GameManager::instance ? static_cast<int>(GameManager::instance->guns.size()) : 0;
}

engine::GameObject* GunInventoryController::GunButton(int _gunIndex) const
{
    // The child's position is the gun's index. Adding, removing or reordering children of the list
    // would make clicks, locks and highlights land on the wrong gun.
    if (!gunUIContent || _gunIndex < 0 || _gunIndex >= gunUIContent->childCount())
    {
        return nullptr;
    }
    return gunUIContent->child(_gunIndex);
}

engine::GameObject* GunInventoryController::GunModel(int _gunIndex) const
{
    // Uses the same rule as the buttons: child i of the spawn parent is gun i, so nothing else may
    // be parented there.
    if (!gunsSpawnParent || _gunIndex < 0 || _gunIndex >= gunsSpawnParent->childCount())
    {
        return nullptr;
    }
    return gunsSpawnParent->child(_gunIndex);
}

void GunInventoryController::ShowGunModel(int _gunIndex, bool _show) const
{
    if (engine::GameObject* model = GunModel(_gunIndex))
    {
        model->SetActive(_show);
    }
}

// ---- building the list --------------------------------------------------------------------

void GunInventoryController::InitializeGunInventoryUI()
{
    if (!GameManager::instance)
    {
        return;
    }
    // Read on each call, even when the list already exists, so a repeated call refreshes the
    // chosen gun while SpawnGunUI returns early.
    selectedGunIndex = GameManager::instance->GetCurrentGunIndex();
    SpawnGunUI();
}

void GunInventoryController::SpawnGunUI()
{
    // Once per run: a second call would put a second copy of every button and model after the
    // first, and child i would no longer be gun i.
    if (builtList || !gunUIContent || !gunsSpawnParent)
    {
        return;
    }
    // Set only once both containers are known to exist, so a call that came too early does not
    // block a later one.
    builtList = true;
    const int count = GunCount();
    for (int i = 0; i < count; ++i)
    {
        // Dereferenced without a test because i stays below GunCount, which is 0 when there is no
        // GameManager.
        const GunData& gun = *Gun(i);
        engine::GameObject& button =
            gunUIBoxPrefab.Instantiate(gunUIContent->scene(), &gunUIContent->transform());
        button.SetName("GunBtn" + std::to_string(i));
        // Child 0 of the button is the picture, taken from the gun's first skin. A gun without
        // skins keeps the prefab's picture.
        if (button.childCount() > 0 && skinSprites && !gun.gunSkins.empty())
        {
            if (auto* icon = button.child(0)->GetComponent<engine::ui::Image>())
            {
                icon->SetSprite(skinSprites(gun.gunSkins.front().skinSprite));
            }
        }
        // Child 1 is the mark shown while the gun is still locked. UpdateGunLockedStatus relies on
        // the same position.
        if (button.childCount() > 1)
        {
            button.child(1)->SetActive(!GameManager::instance->IsGunUnLocked(i));
        }
        if (auto* press = button.GetComponent<engine::ui::Button>())
        {
            // The listener holds a handle and its own copy of i, so each button reports its own
            // gun and a press after the controller is gone does nothing. The void() gives both
            // branches of the conditional the same type.
            press->onClick.AddListener([self = engine::Handle<GunInventoryController>(this), i]
                                       { self ? self->GunBtnClicked(i) : void(); });
        }
        if (auto* image = button.GetComponent<engine::ui::Image>())
        {
            image->SetSprite(defaultGunSprite);
        }

        const engine::Prefab model = gunModels ? gunModels(gun.uiGunPrefab) : engine::Prefab{};
        // With no valid prefab an empty object takes the model's place. Skipping it would shift
        // the later models down by one, and gun 4's button would show gun 5's model.
        engine::GameObject& shown =
            model.valid() ? model.Instantiate(gunsSpawnParent->scene(), &gunsSpawnParent->transform())
                          : gunsSpawnParent->CreateChild(gun.uiGunPrefab);
        // The pose set here replaces whatever the prefab carried, so the models all stand at the
        // parent's origin and swapping guns does not move the display.
        shown.transform().SetLocalPosition(engine::Vector3(0.0f));
        shown.transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        shown.transform().SetLocalScale(engine::Vector3(1.0f));
        SetLayerDeep(shown, gunsSpawnParent->layer());
        // Models start hidden; SetGunSkin turns on the one for the current gun.
        shown.SetActive(false);
    }
    // Comes after the loop because the height is measured from the first spawned button.
    UpdateContentOfGunBtnsContainer(count);
}

void GunInventoryController::UpdateContentOfGunBtnsContainer(int _count)
{
    auto* content = gunUIContent ? gunUIContent->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!content || !gunUIVerticalLayout)
    {
        return;
    }
    // Gun 0's button stands for the rest, so they are taken to be equally tall. With no button the
    // height stays 0.
    float templateHeight = 0.0f;
    if (engine::GameObject* first = GunButton(0))
    {
        if (auto* rect = first->GetComponent<engine::ui::RectTransform>())
        {
            templateHeight = rect->size().y;
        }
    }
    const engine::ui::VerticalLayoutGroup& layout = *gunUIVerticalLayout;
    // Each button brings one spacing, the last one included. With padding 10 and 10, spacing 20,
    // buttons 180 high and 5 guns, this gives 20 + 200 * 5 = 1020. No guns leaves just the
    // padding.
    const float height = static_cast<float>(layout.padding.top + layout.padding.bottom) +
                         (layout.spacing + templateHeight) * static_cast<float>(_count);
    content->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, height);
}

void GunInventoryController::UpdateGunLockedStatus()
{
    if (!GameManager::instance)
    {
        return;
    }
    // The marks were set when the list was built, so they are brought up to date on each opening
    // in case a gun has been unlocked since.
    for (int i = 0; i < GunCount(); ++i)
    {
        engine::GameObject* button = GunButton(i);
        if (button && button->childCount() > 1)
        {
            button->child(1)->SetActive(!GameManager::instance->IsGunUnLocked(i));
        }
    }
}

// ---- opening and closing ------------------------------------------------------------------

void GunInventoryController::ShowInventoryStage(bool _show) const
{
    // The three switch together. A model is visible only while its parent is active too, so a
    // model's own flag can be set before the stage is shown.
    SetShown(gunInventoryPodiumObj, _show);
    SetShown(gunsSpawnParent, _show);
    SetShown(inventoryCamera, _show);
}

void GunInventoryController::OnEnableGunInventory(bool _enable)
{
    if (_enable)
    {
        if (inventoryCanvas)
        {
            inventoryCanvas->SetEnabled(true);
        }
        SetCoinTxtInTopBtn();
        SetTicketTextInInTopBtn();
        SetShown(gunInventoryPanel, true);
        SetShown(topBarPanel, true);
        UpdateGunLockedStatus();
        // Opening starts from the chosen gun, so a gun that was merely looked at last time is
        // forgotten. This has to precede UpdateCurrentGunFields, which reads the index.
        currentGunIndex = selectedGunIndex;
        UpdateCurrentGunFields();
        ShowInventoryStage(true);
        return;
    }
    if (inventoryCanvas)
    {
        inventoryCanvas->SetEnabled(false);
    }
    // Done ahead of the early return, so a pending move to the shop cannot fire after the
    // inventory has been closed.
    CancelShopMove();
    // An index of -1 means no gun is on show, so there is no model or highlight to undo.
    if (currentGunIndex == -1)
    {
        return;
    }
    // The next opening may start on a different gun, and nothing there hides the old one. Without
    // this step two models could stand on the podium at once.
    ShowGunModel(currentGunIndex, false);
    SetGunButtonSprite(currentGunIndex, defaultGunSprite);
    SetShown(gunLockedPanel, false);
    SetShown(confirmationPanel, false);
    SetShown(responsePanel, false);
    SetShown(updateGunHintPanel, false);
    ShowInventoryStage(false);
}

// The label does not follow the balance by itself. It is rewritten on opening and after each
// purchase made here, so new code that changes coins must call this as well.
void GunInventoryController::SetCoinTxtInTopBtn()
{
    if (GameManager::instance)
    {
        SetText(inventoryTopCoinTxt, std::to_string(GameManager::instance->GetCoins()));
    }
}

void GunInventoryController::SetTicketTextInInTopBtn()
{
    if (GameManager::instance)
    {
        SetText(inventoryTopTicketTxt, std::to_string(GameManager::instance->GetTickets()));
    }
}

// ---- showing a gun ------------------------------------------------------------------------

void GunInventoryController::SetGunButtonSprite(int _gunIndex, const engine::ui::SpriteRef& _sprite) const
{
    if (engine::GameObject* button = GunButton(_gunIndex))
    {
        if (auto* image = button->GetComponent<engine::ui::Image>())
        {
            image->SetSprite(_sprite);
        }
    }
}

void GunInventoryController::ShowPropertyRow(engine::GameObject* _row, int _value) const
{
    if (!_row)
    {
        return;
    }
    for (int k = 0; k < 5 && k < _row->childCount(); ++k)
    {
        if (auto* icon = _row->child(k)->GetComponent<engine::ui::Image>())
        {
            // The first _value icons are lit: 3 lights icons 0 to 2 and dims 3 and 4. Zero or less
            // dims the whole row, and 5 or more lights all of it.
            icon->SetSprite(k < _value ? activePropertySprite : inActivePropertySprite);
        }
    }
}

// The details panel and the update panel have the same five rows, so one gun's values feed either
// set, depending on the flag.
void GunInventoryController::ShowProperties(const GunData& _gun, bool _inUpdatePanel) const
{
    ShowPropertyRow(_inUpdatePanel ? anglePropertyParentInUpdatePanel.get() : anglePropertyParent.get(),
                    _gun.angle);
    ShowPropertyRow(_inUpdatePanel ? pressurePropertyParentInUpdatePanel.get() : pressurePropertyParent.get(),
                    _gun.pressure);
    ShowPropertyRow(_inUpdatePanel ? embeddedPropertyParentInUpdatePanel.get() : embeddedPropertyParent.get(),
                    _gun.embeded);
    ShowPropertyRow(_inUpdatePanel ? accuracyPropertyParentInUpdatePanel.get() : accuracyPropertyParent.get(),
                    _gun.accuracy);
    ShowPropertyRow(_inUpdatePanel ? oilyPropertyParentInUpdatePanel.get() : oilyPropertyParent.get(),
                    _gun.oily);
}

// Expects currentGunIndex to be set already and the previous gun's button and model to be reset by
// the caller, since the old index is no longer known here.
void GunInventoryController::UpdateCurrentGunFields()
{
    const GunData* gun = Gun(currentGunIndex);
    if (!gun)
    {
        return;
    }
    SetGunButtonSprite(currentGunIndex, activeGunSprite);
    SetText(gunNameTxt, gun->gunName);
    ShowProperties(*gun, false);
    UpdateCurrentGunSkins();
}

void GunInventoryController::SetSkinButtonLook(int _skinIndex, bool _active) const
{
    if (!skinParentBtns || _skinIndex < 0 || _skinIndex >= skinParentBtns->childCount())
    {
        return;
    }
    engine::GameObject& button = *skinParentBtns->child(_skinIndex);
    if (auto* image = button.GetComponent<engine::ui::Image>())
    {
        image->SetSprite(_active ? activeSkinBtnSprite : defaultSkinBtnSprite);
    }
    if (button.childCount() > 0)
    {
        if (auto* label = button.child(0)->GetComponent<engine::ui::Text>())
        {
            label->SetColor(_active ? kWhiteLabel : defaultColorSkinBtn);
        }
    }
}

void GunInventoryController::UpdateCurrentGunSkins()
{
    const GunData* gun = Gun(currentGunIndex);
    if (!gun)
    {
        return;
    }
    GameManager& manager = *GameManager::instance;
    // Ownership decides the button's sprite, its text and colour, the price and the starting skin
    // below. Being unlocked is a separate matter: an unlocked gun may still have to be bought.
    const bool owned = manager.IsGunIndexPurchased(currentGunIndex);
    if (selectBtn)
    {
        if (auto* image = selectBtn->GetComponent<engine::ui::Image>())
        {
            image->SetSprite(owned ? selectBtnSprite : unlockBtnSprite);
        }
    }
    if (selectBtnText)
    {
        selectBtnText->SetColor(owned ? selectBtnTextColor : kWhiteLabel);
        selectBtnText->SetText(!owned                                ? "Unlock"
                               : selectedGunIndex == currentGunIndex ? "Selected"
                                                                     : "Select");
    }
    SetShown(gunPrice, !owned);
    SetText(gunPriceText, std::to_string(gun->gunPrice));

    // An owned gun opens on its saved skin. One not yet bought has no saved choice, so it is shown
    // in skin 0.
    currentSkinIndex = owned ? manager.GetSelectedSkinIndexOfPurchasedGun(currentGunIndex) : 0;
    const int skinCount = static_cast<int>(gun->gunSkins.size());
    const int buttons = skinParentBtns ? skinParentBtns->childCount() : 0;
    for (int k = 0; k < buttons; ++k)
    {
        // A gun with fewer skins than there are buttons shows only its own.
        skinParentBtns->child(k)->SetActive(k < skinCount);
        if (k < skinCount)
        {
            SetSkinButtonLook(k, k == currentSkinIndex);
        }
    }
    // The skin shown at this point is a saved one or skin 0, so no price is offered.
    // OnSelectSkinBtnClicked brings the price and button back when a skin for sale is picked.
    SetShown(skinUnlockPrice, false);
    SetShown(skinUnlockBtn, false);
    SetGunSkin();
}

void GunInventoryController::SetGunSkin()
{
    const GunData* gun = Gun(currentGunIndex);
    engine::GameObject* model = GunModel(currentGunIndex);
    if (!gun || !model)
    {
        return;
    }
    // Turned on before the skin checks, so a gun with no skins or no material source still
    // appears, wearing what its model came with.
    model->SetActive(true);
    if (currentSkinIndex < 0 || currentSkinIndex >= static_cast<int>(gun->gunSkins.size()) || !skinMaterials)
    {
        return;
    }
    if (engine::MeshRenderer* renderer = SkinRenderer(*model))
    {
        // If no material is found, the renderer keeps the one it has.
        if (auto material = skinMaterials(gun->gunSkins[static_cast<size_t>(currentSkinIndex)].skinMaterial))
        {
            renderer->SetSharedMaterial(std::move(material));
        }
    }
}

// ---- gun and skin buttons -----------------------------------------------------------------

void GunInventoryController::GunBtnClicked(int _gunIndex)
{
    // Pressing the gun already on show does nothing, with no sound and no event.
    if (_gunIndex == currentGunIndex || !GameManager::instance)
    {
        return;
    }
    ButtonSound();
    if (GameManager::instance->IsGunUnLocked(_gunIndex))
    {
        // The old gun must be put away before the index is overwritten, as the index is the sole
        // record of what is on show. Going from gun 2 to gun 4 hides model 2, resets button 2,
        // sets the index to 4 and then lights up gun 4.
        if (currentGunIndex != -1)
        {
            ShowGunModel(currentGunIndex, false);
            SetGunButtonSprite(currentGunIndex, defaultGunSprite);
        }
        currentGunIndex = _gunIndex;
        UpdateCurrentGunFields();
    }
    else if (const GunData* gun = Gun(_gunIndex))
    {
        ShowGunLockedPanel("Gun Will Be Unlocked After Completing Level " +
                           std::to_string(gun->requiredLevel) + " In Story Mode.");
    }
    // Reached for locked guns as well, so presses on them are also reported.
    GameManager::instance->SendFirebaseEvent("gunClicked_" + std::to_string(_gunIndex));
}

void GunInventoryController::ShowGunLockedPanel(const std::string& _msg)
{
    SetText(gunLockedPanelMsgTxt, _msg);
    SetShown(gunLockedPanel, true);
}

void GunInventoryController::HideGunLockedPanel()
{
    ButtonSound();
    SetShown(gunLockedPanel, false);
}

void GunInventoryController::OnSelectSkinBtnClicked(int _index)
{
    const GunData* gun = Gun(currentGunIndex);
    // Also ignores the skin already worn and an index past this gun's skins, since the row may
    // have more buttons than the gun has skins.
    if (currentSkinIndex == -1 || currentSkinIndex == _index || !gun || _index < 0 ||
        _index >= static_cast<int>(gun->gunSkins.size()))
    {
        return;
    }
    ButtonSound();
    // The old button is reset while currentSkinIndex still names it; after the assignment it could
    // not be found.
    SetSkinButtonLook(currentSkinIndex, false);
    currentSkinIndex = _index;
    SetSkinButtonLook(currentSkinIndex, true);

    GameManager& manager = *GameManager::instance;
    const PurchasedGunData* owned = manager.GetPurchasedGunDataIndex(currentGunIndex);
    // A gun that is not owned yields no purchase data, so none of its skins count as owned.
    const bool ownedSkin =
        owned && std::find(owned->purchasedSkinIndexes.begin(), owned->purchasedSkinIndexes.end(), _index) !=
                     owned->purchasedSkinIndexes.end();
    SetText(skinUnlockPriceTxt, std::to_string(gun->gunSkins[static_cast<size_t>(_index)].skinCoinsPrice));
    // Skin 0 is not offered for sale. If the owned list is {0, 2}, picking 2 shows no price and
    // saves the choice, while picking 1 shows its price and saves nothing.
    const bool forSale = _index != 0 && !ownedSkin;
    SetShown(skinUnlockPrice, forSale);
    SetShown(skinUnlockBtn, forSale);
    // A skin that is not owned is just tried on: the model wears it, but returning to this gun
    // later goes back to the saved one.
    if (ownedSkin)
    {
        manager.SetSelectedSkinIndexOfPurchasedGun(currentGunIndex, _index);
    }
    SetGunSkin();
    manager.SendFirebaseEvent("skinClicked" + std::to_string(_index));
}

void GunInventoryController::OnBuySkinBtnClicked()
{
    const GunData* gun = Gun(currentGunIndex);
    if (currentSkinIndex == -1 || !gun || currentSkinIndex >= static_cast<int>(gun->gunSkins.size()))
    {
        return;
    }
    ButtonSound();
    GameManager& manager = *GameManager::instance;
    // Skins are sold only for guns already bought, and this is checked before the price so the
    // player learns the real obstacle.
    if (!manager.IsGunIndexPurchased(currentGunIndex))
    {
        DisplayResponsePanel("LOCKED", "You Need To Purchase The Gun Before Buying This Skin.", false);
        return;
    }
    const GunSkin& skin = gun->gunSkins[static_cast<size_t>(currentSkinIndex)];
    // Having exactly the price is enough: at a price of 500, 500 coins go on to the confirmation
    // and 499 get the refusal, which then leads to the shop.
    if (manager.GetCoins() < skin.skinCoinsPrice)
    {
        DisplayResponsePanel("NOT ENOUGH COINS",
                             "Unfortunately,\nYou Do Not Have Enough Coins To Buy The Skin " +
                                 std::to_string(currentSkinIndex),
                             true);
        return;
    }
    // Guns and skins share one confirm button, so its action is set before the panel appears.
    SetConfirmAction(&GunInventoryController::ConfirmBuySkin);
    DisplayConfirmationPanel("Are You Sure You Want To Purchase This Skin For " +
                                 std::to_string(skin.skinCoinsPrice) + " Coins!",
                             skinSprites ? skinSprites(skin.skinSprite) : nullptr);
}

void GunInventoryController::ConfirmBuySkin()
{
    ButtonSound();
    // SetConfirmAction passes no index, so the purchase applies to the gun and skin current at the
    // moment of the press.
    const GunData* gun = Gun(currentGunIndex);
    if (!gun || currentSkinIndex < 0 || currentSkinIndex >= static_cast<int>(gun->gunSkins.size()))
    {
        return;
    }
    GameManager& manager = *GameManager::instance;
    // The price goes in negated: SetCoins is given a change in the balance, not a new total. The
    // label is refreshed afterwards because it reads the balance back.
    manager.SetCoins(-gun->gunSkins[static_cast<size_t>(currentSkinIndex)].skinCoinsPrice);
    SetCoinTxtInTopBtn();
    manager.AddPurchasedGunSkin(currentGunIndex, currentSkinIndex);
    SetShown(confirmationPanel, false);
    SetShown(skinUnlockPrice, false);
    SetShown(skinUnlockBtn, false);
}

// ---- select and buy -----------------------------------------------------------------------

void GunInventoryController::SelectBtnClicked()
{
    const GunData* gun = Gun(currentGunIndex);
    if (!gun)
    {
        return;
    }
    ButtonSound();
    GameManager& manager = *GameManager::instance;
    // One button serves two purposes: for a gun not yet owned it asks about buying, otherwise it
    // makes the gun the chosen one.
    if (!manager.IsGunIndexPurchased(currentGunIndex))
    {
        SetConfirmAction(&GunInventoryController::ConfirmBuyGun);
        DisplayConfirmationPanel(
            "Are You Sure You Want To Buy " + gun->gunName + " For " + std::to_string(gun->gunPrice) +
                " Coins!",
            skinSprites && !gun->gunSkins.empty() ? skinSprites(gun->gunSkins[0].skinSprite) : nullptr);
        return;
    }
    manager.SetCurrentGunIndex(currentGunIndex);
    SetText(selectBtnText, "Selected");
    // Keeps the local copy in step with GameManager. The label on each gun compares against it,
    // and the next opening starts from it.
    selectedGunIndex = currentGunIndex;
}

void GunInventoryController::ConfirmBuyGun()
{
    ButtonSound();
    // Closed before either outcome, so the response panel does not appear together with the
    // question.
    SetShown(confirmationPanel, false);
    const GunData* gun = Gun(currentGunIndex);
    if (!gun)
    {
        return;
    }
    GameManager& manager = *GameManager::instance;
    // The balance is tested here because SelectBtnClicked asks without looking at it. A refusal
    // takes nothing and sends the player on to the shop.
    if (manager.GetCoins() < gun->gunPrice)
    {
        DisplayResponsePanel("PURCHASE FAILED",
                             "You Do Not Have Enough Money To Purchase This " + gun->gunName + " Gun", true);
        return;
    }
    manager.SetCoins(-gun->gunPrice);
    SetCoinTxtInTopBtn();
    manager.AddPurchasedGunIndex(currentGunIndex);
    DisplayResponsePanel("PURCHASE SUCCESSFUL", "You Have Successfully Purchased The " + gun->gunName, false);
    // The button is switched over directly, without UpdateCurrentGunSkins, which would also reset
    // the skin the player is trying on.
    if (selectBtnText)
    {
        selectBtnText->SetText("Selected");
        selectBtnText->SetColor(selectBtnTextColor);
    }
    if (selectBtn)
    {
        if (auto* image = selectBtn->GetComponent<engine::ui::Image>())
        {
            image->SetSprite(selectBtnSprite);
        }
    }
    SetShown(gunPrice, false);
    selectedGunIndex = currentGunIndex;
}

void GunInventoryController::HideGunBuyConfirmPanelBtnClicked()
{
    ButtonSound();
    // Nothing has been charged yet, so closing the panel is all that cancelling takes. The
    // button's action stays until SetConfirmAction replaces it.
    SetShown(confirmationPanel, false);
}

void GunInventoryController::SetConfirmAction(void (GunInventoryController::*_action)())
{
    if (!confirmBuyBtn)
    {
        return;
    }
    // Without this, listeners would pile up: confirming a gun after an earlier skin question would
    // run both purchases.
    confirmBuyBtn->onClick.RemoveAllListeners();
    // The handle is tested when the button is pressed, so the member function is not called on a
    // controller that no longer exists.
    confirmBuyBtn->onClick.AddListener([self = engine::Handle<GunInventoryController>(this), _action]
                                       { self ? (self.get()->*_action)() : void(); });
}

// ---- shared panels ------------------------------------------------------------------------

void GunInventoryController::DisplayConfirmationPanel(const std::string& _confirmationMsg,
                                                      engine::ui::SpriteRef _displayImage)
{
    SetText(confirmationMsg, _confirmationMsg);
    if (buyGunConfirmPanelImg)
    {
        // The picture's parent is what gets hidden when there is no image, so the border goes with
        // it and no earlier purchase's picture is left showing. The reference is tested here
        // before it is moved from below.
        if (engine::GameObject* frame = buyGunConfirmPanelImg->gameObject().parent())
        {
            frame->SetActive(_displayImage != nullptr);
        }
        if (_displayImage)
        {
            buyGunConfirmPanelImg->SetSprite(std::move(_displayImage));
        }
    }
    SetShown(confirmationPanel, true);
}

void GunInventoryController::DisplayResponsePanel(const std::string& _heading, const std::string& _response,
                                                  bool _canShowShop)
{
    SetText(responsePanelHeadingTxt, _heading);
    SetText(responseMsgTxt, _response);
    SetShown(responsePanel, true);
    const RoutineId routine = StartCoroutine(HideRespnsePanel(_canShowShop));
    if (_canShowShop)
    {
        // The earlier move must be stopped before the new id is stored; the other way round, this
        // would stop the routine just started.
        CancelShopMove(); // one move at most, the latest
        shopMove = routine;
    }
}

bool GunInventoryController::HideTopPanel()
{
    // Closes at most one panel per call, trying the response first, then the confirmation, then
    // the locked message. The result tells the caller whether anything was closed.
    for (const engine::Handle<engine::GameObject>* panel :
         {&responsePanel, &confirmationPanel, &gunLockedPanel})
    {
        if (*panel && (*panel)->activeSelf())
        {
            SetShown(*panel, false);
            // The loop walks over the members' addresses, not copies, which is what lets this
            // comparison recognise the response panel. Dismissing it by hand also calls off the
            // trip to the shop that it announced.
            if (panel == &responsePanel)
            {
                CancelShopMove();
            }
            return true;
        }
    }
    return false;
}

void GunInventoryController::CancelShopMove()
{
    // Zero means no move is pending. Clearing the id makes repeated calls harmless and keeps a
    // finished routine's id from being stopped later.
    if (shopMove != 0)
    {
        StopCoroutine(shopMove);
        shopMove = 0;
    }
}

engine::Routine GunInventoryController::HideRespnsePanel(bool _canShowShop)
{
    co_await engine::Seconds{kResponseSeconds};
    SetShown(responsePanel, false);
    if (_canShowShop)
    {
        // Cleared before openShop runs, so if opening the shop closes this inventory,
        // CancelShopMove finds nothing pending and does not stop the very routine that is
        // executing.
        shopMove = 0;
        if (openShop)
        {
            openShop(2);
        }
    }
}

} // namespace jetwash
