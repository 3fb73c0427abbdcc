// The update-gun hint of GunInventoryController: over a level whose dirt is too strong for the
// gun in hand, the inventory's podium, camera and panels offer a gun that can shift it.

#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMediationManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/gameplay/ScreenCalls.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/inventory/GunInventoryController.h"

namespace jetwash
{

namespace
{
void ShowGamePlayUI(bool _shown)
{
    if (UIController::instance)
    {
        UIController::instance->ShowGamePlayUI(_shown);
    }
}

// Changes only the gun being held. Callers that want the choice kept also call SetCurrentGunIndex
// and set selectedGunIndex.
void PutGunInHands(int _gunIndex)
{
    if (UIController::instance)
    {
        UIController::instance->SelectedUpdatePlayerGun(_gunIndex);
    }
}

// Null without a game controller or while it has no guns, so a non-null result also tells the
// caller that GameController::instance exists.
PlayerGuns* GunsInHand()
{
    return GameController::instance ? GameController::instance->playerGuns.get() : nullptr;
}
} // namespace

void GunInventoryController::StartShowUpdateGunHintPanel(int _showTime)
{
    InvokeRepeating(&GunInventoryController::ShowUpdateGunHintPanel, static_cast<float>(_showTime),
                    kHintRepeatSeconds);
}

void GunInventoryController::StopInvokeGunUpdateMethod()
{
    CancelInvoke(&GunInventoryController::ShowUpdateGunHintPanel);
}

void GunInventoryController::ShowUpdateGunHintPanel()
{
    // Between two levels (a restart) there is no level to check yet; the next call will.
    PlayerGuns* guns = GunsInHand();
    if (!guns || !GameManager::instance)
    {
        return;
    }
    // An equal level is enough: a gun of level 3 ends the check in a level of stain 3, while one
    // of level 2 brings up the panel.
    if (guns->GetSelectedGunStainLevel() >= GameController::instance->sceneStainLevel)
    {
        StopInvokeGunUpdateMethod();
        return;
    }
    // The repeat goes on while the panel is open. Without this return each tick would choose the
    // proposal again under the player's hands.
    if (updateGunHintPanel && updateGunHintPanel->activeSelf())
    {
        return;
    }
    // Comes before anything is shown, so the panel opens with its texts filled in and
    // updateGunIndex set for the buttons.
    SettingForUpdateGunPanel();

    ShowGamePlayUI(false);
    SetShown(GameController::instance->player, false);
    if (inventoryCanvas)
    {
        inventoryCanvas->SetEnabled(true);
    }
    // The hint borrows the inventory's canvas, so the inventory's own panel and top bar have to be
    // hidden on it.
    SetShown(gunInventoryPanel, false);
    SetShown(topBarPanel, false);
    SetShown(updateGunHintPanel, true);
    SetShown(gunInventoryPodiumObj, true);
    SetShown(gunsSpawnParent, true);
    SetShown(inventoryCamera, true);
}

// Needs the game manager, the game controller and the guns in hand, which ShowUpdateGunHintPanel
// has checked. Leaves the chosen gun in updateGunIndex, which the panel's buttons and
// HideUpdateGunPanel then work on.
void GunInventoryController::SettingForUpdateGunPanel()
{
    GameManager& manager = *GameManager::instance;
    updateGunIndex = -1;
    SetText(coinTxtInUpdateGunPanel, std::to_string(manager.GetCoins()));

    const int sceneStain = GameController::instance->sceneStainLevel;
    const int inHand = GunsInHand()->GetSelectedGunIndex();
    engine::Debug::Log("_currentGunIndex: " + std::to_string(inHand));
    // An owned gun that is strong enough wins over one to buy, even if it comes later. With gun 1
    // in hand, stain 3, gun 2 of level 2, gun 3 of level 3 not owned and gun 4 of level 4 owned,
    // gun 2 is skipped, gun 3 is noted as an offer, and gun 4 replaces it and ends the loop.
    for (int i = inHand + 1; i < GunCount(); ++i)
    {
        if (Gun(i)->stainLevel < sceneStain)
        {
            continue;
        }
        if (manager.IsGunIndexPurchased(i))
        {
            SetShown(tryGunBtn, false);
            SetShown(buyBtnInUpdatePanel, false);
            SetShown(priceObjInUpdateGunPanel, false);
            SetShown(useGunBtnInUpdatePanel, true);
            SetText(msgTxtInUpdateGunPanel,
                    "This Gun Is Required In This Level, So Use This Gun To Remove The Dirt");
            updateGunIndex = i;
            break;
        }
        // Only the first unowned match becomes the offer. The loop still runs on in search of an
        // owned gun.
        if (updateGunIndex == -1)
        {
            updateGunIndex = i;
            SetShown(tryGunBtn, true);
            SetShown(buyBtnInUpdatePanel, true);
            SetShown(priceObjInUpdateGunPanel, true);
            SetShown(useGunBtnInUpdatePanel, false);
            SetText(msgTxtInUpdateGunPanel,
                    "This Gun Is Required In This Level, So Buy This Gun Or Watch Video To Get A Trail");
        }
    }
    // The catalogue always has a stronger gun after the one in hand; without one the panel
    // keeps its last proposal's texts and shows no model.
    if (const GunData* gun = Gun(updateGunIndex))
    {
        SetText(gunNameInUpdateGunPanel, gun->gunName);
        SetText(gunPriceTxtInUpdateGunPanel, std::to_string(gun->gunPrice));
        ShowProperties(*gun, true);
        ShowGunModel(updateGunIndex, true);
    }
    // The confirmation panel also serves the inventory's purchases, so its confirm action is
    // pointed at the hint's purchase each time the hint is prepared.
    SetConfirmAction(&GunInventoryController::ConfirmBuyGunInUpdatePanel);
}

// Leaves the repeated check running; callers that settle the matter stop it themselves.
// updateGunIndex must still name the gun shown, or its model would stay visible.
void GunInventoryController::HideUpdateGunPanel()
{
    ShowGamePlayUI(true);
    SetShown(inventoryCamera, false);
    if (inventoryCanvas)
    {
        inventoryCanvas->SetEnabled(false);
    }
    ShowGunModel(updateGunIndex, false);
    SetShown(gunInventoryPodiumObj, false);
    SetShown(gunsSpawnParent, false);
    if (GameController::instance)
    {
        SetShown(GameController::instance->player, true);
    }
    SetShown(updateGunHintPanel, false);
}

void GunInventoryController::UseGunBtnClicked()
{
    ButtonSound();
    PutGunInHands(updateGunIndex);
    if (GameManager::instance)
    {
        GameManager::instance->SetCurrentGunIndex(updateGunIndex);
    }
    // The inventory marks this gun "Selected" from now on, as if chosen there.
    selectedGunIndex = updateGunIndex;
    // Ends the repeat at once instead of leaving it to the next check.
    StopInvokeGunUpdateMethod();
    HideUpdateGunPanel();
}

void GunInventoryController::BuyBtnClickedInUpdatePanel()
{
    ButtonSound();
    const GunData* gun = Gun(updateGunIndex);
    if (!gun)
    {
        return;
    }
    // The picture is that of the gun's first skin. skinSprites is tested first because calling an
    // empty std::function throws.
    DisplayConfirmationPanel(
        "Are You Sure You Want To Buy " + gun->gunName + " For " + std::to_string(gun->gunPrice) + " Coins!",
        skinSprites && !gun->gunSkins.empty() ? skinSprites(gun->gunSkins[0].skinSprite) : nullptr);
}

void GunInventoryController::ConfirmBuyGunInUpdatePanel()
{
    ButtonSound();
    // Closed before the checks, so a failed purchase does not leave it open either.
    SetShown(confirmationPanel, false);
    const GunData* gun = Gun(updateGunIndex);
    if (!gun)
    {
        return;
    }
    GameManager& manager = *GameManager::instance;
    // Coins equal to the price are enough. On failure the hint stays open and nothing is charged.
    if (manager.GetCoins() < gun->gunPrice)
    {
        // The last argument rules out the move to the shop, because a level is being played behind
        // the hint.
        DisplayResponsePanel("PURCHASE FAILED",
                             "You Do Not Have Enough Money To Purchase This " + gun->gunName + " Gun", false);
        return;
    }
    // SetCoins takes a change, not a new total: 700 coins and a price of 500 leave 200. The labels
    // are refreshed after it for that reason.
    manager.SetCoins(-gun->gunPrice);
    SetText(coinTxtInUpdateGunPanel, std::to_string(manager.GetCoins()));
    if (UIController::instance)
    {
        UIController::instance->SetCoinTxtInTop();
    }
    manager.AddPurchasedGunIndex(updateGunIndex);
    DisplayResponsePanel("PURCHASE SUCCESSFUL", "You Have Successfully Purchased The " + gun->gunName, false);
    selectedGunIndex = updateGunIndex;
    PutGunInHands(updateGunIndex);
    manager.SetCurrentGunIndex(updateGunIndex);
    StopInvokeGunUpdateMethod();
    HideUpdateGunPanel();
}

void GunInventoryController::OnTryGunBtnClicked()
{
    // The video answers later, when this object may be gone, so the callbacks hold a handle and
    // test it before each call.
    const engine::Handle<GunInventoryController> self(this);
    auto success = [self](const std::string& _msg)
    {
        self ? self->OnSuccessTryGun(_msg) : void();
    };
    auto failure = [self](const std::string& _msg)
    {
        self ? self->OnFailTryGun(_msg) : void();
    };
    if (!AdsMediationManager::instance)
    {
        // Without an ads manager the failure path runs directly, so the player still gets an
        // answer.
        failure("no rewarded video");
        return;
    }
    AdsMediationManager::instance->ShowRewardedVideo(success, failure);
}

void GunInventoryController::OnSuccessTryGun(const std::string& /*_msg*/)
{
    // A trial only puts the gun in the player's hands. It is neither added to the purchased guns
    // nor stored as the current one.
    PutGunInHands(updateGunIndex);
    StopInvokeGunUpdateMethod();
    HideUpdateGunPanel();
    if (UIController::instance)
    {
        UIController::instance->SetTryGunIndex();
    }
}

void GunInventoryController::OnFailTryGun(const std::string& /*_msg*/)
{
    // The hint stays open behind the response, so the player can try again, buy or close it.
    DisplayResponsePanel("Reward Not Earned",
                         "Oops!\nIt Looks Like The Ad Was Not Completed So You Havent Earned The Reward.",
                         false);
}

void GunInventoryController::HideUpdateGunHintPanelBtnClicked()
{
    ButtonSound();
    // Closing is not a refusal for good: the repeat is still running, so a later check opens the
    // panel again while the gun in hand is too weak.
    HideUpdateGunPanel();
}

} // namespace jetwash
