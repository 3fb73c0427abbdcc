// The gun inventory as the player uses it: the list, the shown gun and its ratings, skins,
// buying and selecting, and the move to the shop when coins are short.

#include "InventoryFixture.h"
#include "game/core/SerializationManager.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/inventory/GunDisplayModels.h"

namespace inventory_test
{
namespace
{

// Adds to the shared fixture the opening of the inventory and three readers for what the tests
// compare: the select button's label, a model's material and the number of times an analytics
// event was sent.
class GunInventoryTest : public InventoryFixture
{
protected:
    // The list has to be built before the screen is shown. Tests that need progress or owned guns
    // in place on the first showing set them before calling this.
    void Open()
    {
        inventory().InitializeGunInventoryUI();
        inventory().OnEnableGunInventory(true);
    }
    std::string SelectLabel() { return TextOf(inventory().selectBtnText); }
    // Returns the bare pointer, so tests compare identity: a different material object with equal
    // contents would not pass.
    const engine::Material* ModelMaterial(int _gun)
    {
        return Model(_gun)->Find("Body")->GetComponent<engine::MeshRenderer>()->activeMaterial();
    }
    // Counts whole-string matches over all events sent so far in the test, so a second press that
    // should do nothing is seen as an unchanged count.
    int Sent(const std::string& _event)
    {
        return static_cast<int>(std::count(analytics.events.begin(), analytics.events.end(), _event));
    }
};

TEST_F(GunInventoryTest, TheListIsBuiltOnceWithLocksIconsModelsAndItsHeight)
{
    manager().SetCompletedStoryLevel(1); // guns 0 to 2 unlocked, gun 3 locked
    inventory().InitializeGunInventoryUI();
    inventory().InitializeGunInventoryUI(); // a second start-up call adds nothing
    GunInventoryController& c = inventory();
    ASSERT_EQ(c.gunUIContent->childCount(), 4);
    ASSERT_EQ(c.gunsSpawnParent->childCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        engine::GameObject& button = *c.gunUIContent->child(i);
        EXPECT_EQ(button.name(), "GunBtn" + std::to_string(i));
        // A button's first child is its icon, taken from the gun's skin 0 whatever skin is
        // selected; its second child is the lock overlay.
        EXPECT_EQ(button.child(0)->GetComponent<engine::ui::Image>()->sprite(),
                  c.skinSprites(manager().guns[static_cast<size_t>(i)].gunSkins[0].skinSprite));
        EXPECT_EQ(button.child(1)->activeSelf(), i == 3) << "lock overlay";
        EXPECT_FALSE(Model(i)->activeSelf());
        // All models stand at the same spot under their parent, so they would overlap if more than
        // one were active. They start hidden for that reason.
        EXPECT_EQ(Model(i)->transform().localPosition(), engine::Vector3(0.0f));
    }
    const auto& layout = *c.gunUIVerticalLayout;
    // The expected height counts one spacing per button, so four buttons bring four spacings
    // although there are only three gaps between them.
    const float buttonHeight = c.gunUIContent->child(0)->GetComponent<engine::ui::RectTransform>()->size().y;
    EXPECT_FLOAT_EQ(c.gunUIContent->GetComponent<engine::ui::RectTransform>()->size().y,
                    layout.padding.top + layout.padding.bottom + (layout.spacing + buttonHeight) * 4.0f);

    // Locks are refreshed each time the screen opens.
    manager().SetCompletedStoryLevel(1);
    // The second call with the same argument has to move progress on, from one completed level to
    // the two that gun 3 needs. The overlay is checked after reopening, without building the list
    // again.
    c.OnEnableGunInventory(true);
    EXPECT_FALSE(c.gunUIContent->child(3)->child(1)->activeSelf());
}

TEST_F(GunInventoryTest, OpeningShowsTheSelectedGunWithItsStoredSkin)
{
    // The saved record: gun 1 owned and in use, with skin 2 selected.
    manager().AddPurchasedGunIndex(1);
    // Adding a gun also makes it the current one, and adding a skin also selects it, so no
    // separate selecting calls are needed here. Tests that want an owned gun that is not in use
    // set the current gun back to 0 afterwards.
    manager().AddPurchasedGunSkin(1, 2);
    Open();
    GunInventoryController& c = inventory();
    EXPECT_EQ(c.currentGunIndex, 1);
    EXPECT_EQ(c.currentSkinIndex, 2);
    EXPECT_EQ(TextOf(c.gunNameTxt), "Gun1");
    EXPECT_EQ(SelectLabel(), "Selected");
    EXPECT_FALSE(Shown(c.gunPrice));
    EXPECT_FALSE(Shown(c.skinUnlockBtn));
    EXPECT_TRUE(c.inventoryCanvas->enabled());
    EXPECT_TRUE(Shown(c.inventoryCamera));
    EXPECT_TRUE(Shown(c.gunInventoryPodiumObj));
    EXPECT_TRUE(Model(1)->activeSelf());
    EXPECT_FALSE(Model(0)->activeSelf());
    // The path holds the gun and then the skin: g1_2 is gun 1 in skin 2.
    EXPECT_EQ(ModelMaterial(1), GunDisplayMaterial("guns/g1_2").get());
    EXPECT_EQ(c.gunUIContent->child(1)->GetComponent<engine::ui::Image>()->sprite(), c.activeGunSprite);
    EXPECT_EQ(c.skinParentBtns->child(2)->GetComponent<engine::ui::Image>()->sprite(), c.activeSkinBtnSprite);
    EXPECT_EQ(c.skinParentBtns->child(0)->GetComponent<engine::ui::Image>()->sprite(),
              c.defaultSkinBtnSprite);
    EXPECT_EQ(TextOf(c.inventoryTopCoinTxt), std::to_string(manager().GetCoins()));
    EXPECT_EQ(TextOf(c.inventoryTopTicketTxt), std::to_string(manager().GetTickets()));

    // Closing hides the stage and keeps the shown gun for next time.
    c.OnEnableGunInventory(false);
    EXPECT_FALSE(c.inventoryCanvas->enabled());
    EXPECT_FALSE(Model(1)->activeSelf());
    EXPECT_FALSE(Shown(c.inventoryCamera));
    EXPECT_EQ(c.currentGunIndex, 1);
}

// Each case names a gun, one of its rating rows and how many of the five icons must be lit. The
// cases with 5 and 0 cover the two ends of a row.
TEST_F(GunInventoryTest, RatingsLightTheFirstIconsUpToTheValueAndClampAtTheEnds)
{
    // Enough progress to unlock gun 3; otherwise its button would open the locked panel and the
    // rows would still show the previous gun.
    manager().SetCompletedStoryLevel(5);
    Open();
    GunInventoryController& c = inventory();
    struct Case
    {
        int gun;
        engine::Handle<engine::GameObject> row;
        int lit;
    };
    for (const Case& k : {Case{1, c.pressurePropertyParent, 3}, Case{1, c.anglePropertyParent, 5},
                          Case{1, c.oilyPropertyParent, 0}, Case{3, c.anglePropertyParent, 5},
                          Case{3, c.oilyPropertyParent, 0}})
    {
        SCOPED_TRACE(k.gun);
        // For the repeated cases the gun is already shown, so the press does nothing and the next
        // row of the same gun is read.
        Press("GunBtn" + std::to_string(k.gun));
        for (int icon = 0; icon < 5; ++icon)
        {
            // With lit = 3, icons 0, 1 and 2 must have the active sprite and icons 3 and 4 the
            // inactive one.
            EXPECT_EQ(IconOf(*k.row, icon),
                      (icon < k.lit ? c.activePropertySprite : c.inActivePropertySprite).get())
                << "icon " << icon;
        }
    }
}

TEST_F(GunInventoryTest, GunButtonsSwitchTheShownGunButALockedOneOnlyTellsWhen)
{
    Open();
    GunInventoryController& c = inventory();
    Press("GunBtn0"); // the shown gun: nothing at all
    EXPECT_EQ(Sent("gunClicked_0"), 0);

    Press("GunBtn3"); // needs 2 completed story levels
    EXPECT_TRUE(Shown(c.gunLockedPanel));
    EXPECT_EQ(TextOf(c.gunLockedPanelMsgTxt), "Gun Will Be Unlocked After Completing Level 2 In Story Mode.");
    EXPECT_EQ(c.currentGunIndex, 0);
    EXPECT_TRUE(Model(0)->activeSelf());
    // The press on a locked gun is still reported to analytics, unlike the press on the gun
    // already shown.
    EXPECT_EQ(Sent("gunClicked_3"), 1);
    Press("HideGunLockedPanelBtn");
    EXPECT_FALSE(Shown(c.gunLockedPanel));

    Press("GunBtn1"); // unlocked, not owned
    EXPECT_EQ(c.currentGunIndex, 1);
    EXPECT_EQ(Sent("gunClicked_1"), 1);
    EXPECT_FALSE(Model(0)->activeSelf());
    EXPECT_TRUE(Model(1)->activeSelf());
    EXPECT_EQ(c.gunUIContent->child(0)->GetComponent<engine::ui::Image>()->sprite(), c.defaultGunSprite);
    EXPECT_EQ(SelectLabel(), "Unlock");
    EXPECT_TRUE(Shown(c.gunPrice));
    EXPECT_EQ(TextOf(c.gunPriceText), "100");
    // A gun that is not owned has no stored skin choice and opens on skin 0.
    EXPECT_EQ(c.currentSkinIndex, 0);
    EXPECT_EQ(c.skinParentBtns->child(2)->activeSelf(), true); // gun 1 has three skins
    EXPECT_EQ(c.skinParentBtns->child(0)->activeSelf(), true);

    // One completed level unlocks gun 2, so the press below shows it instead of the locked panel.
    manager().SetCompletedStoryLevel(1);
    Press("GunBtn2"); // one skin: the other skin buttons step aside
    EXPECT_FALSE(c.skinParentBtns->child(1)->activeSelf());
}

TEST_F(GunInventoryTest, BuyingAGunWithExactlyEnoughCoinsOrOneShort)
{
    Open();
    GunInventoryController& c = inventory();
    Press("GunBtn1");
    // The failing round has to come first: once the gun is owned, SelectBtn no longer offers to
    // buy it. The rounds run with 99 and then 100 coins against a price of 100.
    for (const int shortBy : {1, 0}) // a failed purchase changes nothing, so the second starts afresh
    {
        SCOPED_TRACE(shortBy);
        SetCoins(100 - shortBy);
        Press("SelectBtn");
        // The confirmation opens in both rounds, since for a gun the coins are checked only when
        // the purchase is confirmed. Skins are checked earlier, before any confirmation.
        EXPECT_TRUE(Shown(c.confirmationPanel));
        EXPECT_EQ(TextOf(c.confirmationMsg), "Are You Sure You Want To Buy Gun1 For 100 Coins!");
        EXPECT_EQ(c.buyGunConfirmPanelImg->sprite(), c.skinSprites("guns/g1_0"));
        EXPECT_TRUE(c.buyGunConfirmPanelImg->gameObject().parent()->activeSelf());
        Press("ConfirmBuyBtn");
        EXPECT_FALSE(Shown(c.confirmationPanel));
        EXPECT_TRUE(Shown(c.responsePanel));
        if (shortBy == 0)
        {
            EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "PURCHASE SUCCESSFUL");
            EXPECT_EQ(TextOf(c.responseMsgTxt), "You Have Successfully Purchased The Gun1");
            EXPECT_EQ(manager().GetCoins(), 0);
            EXPECT_TRUE(manager().IsGunIndexPurchased(1));
            // Buying a gun also puts it in use, so the label goes straight from "Unlock" to
            // "Selected".
            EXPECT_EQ(manager().GetCurrentGunIndex(), 1);
            EXPECT_EQ(SelectLabel(), "Selected");
            EXPECT_FALSE(Shown(c.gunPrice));
            EXPECT_EQ(c.selectedGunIndex, 1);
            EXPECT_EQ(TextOf(c.inventoryTopCoinTxt), "0");
        }
        else
        {
            EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "PURCHASE FAILED");
            EXPECT_EQ(TextOf(c.responseMsgTxt), "You Do Not Have Enough Money To Purchase This Gun1 Gun");
            EXPECT_EQ(manager().GetCoins(), 99);
            EXPECT_FALSE(manager().IsGunIndexPurchased(1));
            EXPECT_EQ(manager().GetCurrentGunIndex(), 0);
            EXPECT_EQ(SelectLabel(), "Unlock");
        }
        // The response stays for about two seconds: it is still there at 1.9 and gone at 2.1. The
        // shop must not open before the message has gone.
        harness.StepSeconds(1.9);
        EXPECT_TRUE(Shown(c.responsePanel));
        EXPECT_TRUE(shopOpenings.empty());
        harness.StepSeconds(0.2);
        EXPECT_FALSE(Shown(c.responsePanel));
        // Only the failed purchase leads to the shop, exactly once and with the argument 2.
        EXPECT_EQ(shopOpenings, shortBy ? std::vector<int>{2} : std::vector<int>{});
        // Emptied so that the next round's check for no openings does not see this round's entry.
        shopOpenings.clear();
    }
}

TEST_F(GunInventoryTest, SelectingAnOwnedGunMakesItTheCurrentOne)
{
    manager().AddPurchasedGunIndex(1);
    // Undoes the selection that came with adding gun 1, leaving it owned but not in use. Without
    // this the label would read "Selected" from the start.
    manager().SetCurrentGunIndex(0);
    inventory().InitializeGunInventoryUI();
    inventory().OnEnableGunInventory(true);
    Press("GunBtn1");
    EXPECT_EQ(SelectLabel(), "Select");
    // Kept to show that selecting an owned gun costs nothing and needs no confirmation.
    const int coins = manager().GetCoins();
    Press("SelectBtn");
    EXPECT_FALSE(Shown(inventory().confirmationPanel));
    EXPECT_EQ(SelectLabel(), "Selected");
    EXPECT_EQ(manager().GetCurrentGunIndex(), 1);
    EXPECT_EQ(inventory().selectedGunIndex, 1);
    EXPECT_EQ(manager().GetCoins(), coins);
    // Reopening starts from the selected gun.
    inventory().OnEnableGunInventory(false);
    inventory().OnEnableGunInventory(true);
    EXPECT_EQ(inventory().currentGunIndex, 1);
}

// Walks through the three answers to a skin purchase in turn: gun not owned, coins one short, and
// exactly enough. Each stage relies on the skin and coins left by the one before.
TEST_F(GunInventoryTest, SkinsShowTheirPriceAndAreBoughtOnlyForAnOwnedGun)
{
    Open();
    GunInventoryController& c = inventory();
    // Gun 1, not owned: skin 1 is for sale but the gun comes first.
    Press("GunBtn1");
    Press("SkinBtn1");
    EXPECT_EQ(Sent("skinClicked1"), 1);
    EXPECT_TRUE(Shown(c.skinUnlockPrice));
    EXPECT_TRUE(Shown(c.skinUnlockBtn));
    EXPECT_EQ(TextOf(c.skinUnlockPriceTxt), "40");
    // The skin is put on the model as a preview before it is paid for, even on a gun that is not
    // owned.
    EXPECT_EQ(ModelMaterial(1), GunDisplayMaterial("guns/g1_1").get()) << "previewed";
    Press("SkinBtn1"); // the shown skin: nothing
    EXPECT_EQ(Sent("skinClicked1"), 1);
    Press("BuySkinBtn");
    EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "LOCKED");
    EXPECT_EQ(TextOf(c.responseMsgTxt), "You Need To Purchase The Gun Before Buying This Skin.");
    Press("SkinBtn0"); // the default skin never has a price
    EXPECT_FALSE(Shown(c.skinUnlockPrice));
    EXPECT_FALSE(Shown(c.skinUnlockBtn));
    // Long enough for the response to run out. This refusal is about ownership and not coins, so
    // no move to the shop may follow.
    harness.StepSeconds(2.1);
    EXPECT_TRUE(shopOpenings.empty());

    // Gun 0, owned: skin 1 costs 40.
    Press("GunBtn0");
    Press("SkinBtn1");
    // One coin short of the skin's price of 40.
    SetCoins(39);
    Press("BuySkinBtn");
    // For a skin the coins are checked when BuySkinBtn is pressed, so a player who is short gets
    // the response without being asked to confirm.
    EXPECT_FALSE(Shown(c.confirmationPanel));
    EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "NOT ENOUGH COINS");
    EXPECT_EQ(TextOf(c.responseMsgTxt), "Unfortunately,\nYou Do Not Have Enough Coins To Buy The Skin 1");
    // Closing the inventory hides the message at once and drops the move to the shop with it:
    // the player has gone somewhere else.
    c.OnEnableGunInventory(false);
    EXPECT_FALSE(Shown(c.responsePanel));
    // Runs past the two-second delay, when a move to the shop that was still pending would have
    // happened.
    harness.StepSeconds(2.1);
    EXPECT_TRUE(shopOpenings.empty());
    EXPECT_EQ(manager().GetCoins(), 39);

    c.OnEnableGunInventory(true);
    EXPECT_EQ(c.currentSkinIndex, 0) << "a previewed skin is not stored";
    Press("SkinBtn1");
    // Exactly the price, so the purchase must succeed and leave 0 coins.
    SetCoins(40);
    Press("BuySkinBtn");
    EXPECT_EQ(TextOf(c.confirmationMsg), "Are You Sure You Want To Purchase This Skin For 40 Coins!");
    EXPECT_EQ(c.buyGunConfirmPanelImg->sprite(), c.skinSprites("guns/g0_1"));
    Press("ConfirmBuyBtn");
    EXPECT_FALSE(Shown(c.confirmationPanel));
    EXPECT_FALSE(Shown(c.skinUnlockBtn));
    EXPECT_EQ(manager().GetCoins(), 0);
    // Buying the skin also stores it as the gun's selected one, which previewing it did not do.
    EXPECT_EQ(manager().GetSelectedSkinIndexOfPurchasedGun(0), 1);
    // Owned skins are stored as the gun's choice when pressed.
    Press("SkinBtn0");
    // Pressing an owned skin is enough to store it; there is no separate select step as there is
    // for guns.
    EXPECT_EQ(manager().GetSelectedSkinIndexOfPurchasedGun(0), 0);
    c.OnEnableGunInventory(false);
    c.OnEnableGunInventory(true);
    EXPECT_EQ(c.currentSkinIndex, 0);
}

// A bought gun or skin is on disk by the end of the frame it was bought in, with no pause.
TEST_F(GunInventoryTest, PurchasesAreSavedAtOnce)
{
    Open();
    // Pays for both purchases exactly: 140 - 100 for the gun leaves 40, and 40 - 40 for the skin
    // leaves 0.
    SetCoins(140);
    Press("GunBtn1");
    Press("SelectBtn");
    Press("ConfirmBuyBtn");
    // A single frame is all the save is given. The record is then read back from storage and not
    // from the manager, whose values in memory would be right even if nothing had been written.
    harness.Step();
    std::optional<PlayerDynamicData> saved =
        SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetCoins(), 40);
    EXPECT_TRUE(saved->IsGunIndexPresent(1));
    EXPECT_EQ(saved->GetCurrentGunIndex(), 1);

    harness.StepSeconds(2.1); // the response goes
    Press("SkinBtn1");
    Press("BuySkinBtn");
    Press("ConfirmBuyBtn");
    harness.Step();
    saved = SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetCoins(), 0);
    // The saved choice must name skin 1, so the purchase stored both the coins spent and the
    // selection.
    EXPECT_EQ(saved->GetSelectedSkinIndex(1), 1);
}

TEST_F(GunInventoryTest, AReloadedMenuKeepsTheFirstInventoryAndItsList)
{
    inventory().InitializeGunInventoryUI();
    // Taken before the reload, so that the instance afterwards can be compared with this very
    // object.
    GunInventoryController* first = &inventory();
    harness.LoadScene(0);
    harness.Step();
    EXPECT_EQ(GunInventoryController::instance.get(), first);
    // Still four buttons: the reload has neither emptied the list nor added a second set to it.
    EXPECT_EQ(first->gunUIContent->childCount(), 4);
}

} // namespace
} // namespace inventory_test
