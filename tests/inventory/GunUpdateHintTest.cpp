// The update-gun hint over a level: when it comes and goes, which gun it offers, and using,
// buying or trying that gun. The level here is the level controller, the player with its guns
// and the HUD, as bare components: their own behaviour is not what is tested.

#include "InventoryFixture.h"

#include "engine/time/Time.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/ui/hud/UIController.h"

namespace inventory_test
{
namespace
{

class GunUpdateHintTest : public InventoryFixture
{
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        inventory().InitializeGunInventoryUI();
        harness.RegisterScene(1, "Level",
                              [this](engine::Scene& _scene)
                              {
                                  level =
                                      &_scene.CreateObject("GameController").AddComponent<GameController>();
                                  level->SetEnabled(false); // bare: no start routine, no HUD, no spawn
                                  engine::GameObject& player = _scene.CreateObject("Player");
                                  guns = &player.AddComponent<PlayerGuns>();
                                  level->player = player;
                                  level->playerGuns = *guns;
                                  hud = &_scene.CreateObject("HUD").AddComponent<UIController>();
                              });
        harness.LoadScene(1);
        GameController::instance = *level;
        UIController::instance = *hud;
        // Gun 0 is in hand; the level's dirt needs one stain level more than it has.
        level->sceneStainLevel = guns->GetSelectedGunStainLevel() + 1;
        ASSERT_EQ(guns->GetSelectedGunIndex(), 0);
    }

    bool HintShown() { return Shown(inventory().updateGunHintPanel); }

    GameController* level = nullptr;
    PlayerGuns* guns = nullptr;
    UIController* hud = nullptr;
};

TEST_F(GunUpdateHintTest, TheHintComesFiveGameSecondsAfterAWeakGunAndEveryFiveWhileItStaysWeak)
{
    GunInventoryController& c = inventory();
    c.StartShowUpdateGunHintPanel(5);
    harness.StepSeconds(4.9);
    EXPECT_FALSE(HintShown());
    harness.StepSeconds(0.2);
    ASSERT_TRUE(HintShown());
    EXPECT_FALSE(level->player->activeSelf());
    EXPECT_TRUE(c.inventoryCanvas->enabled());
    EXPECT_FALSE(Shown(c.gunInventoryPanel));
    EXPECT_FALSE(Shown(c.topBarPanel));
    EXPECT_TRUE(Shown(c.inventoryCamera));
    EXPECT_TRUE(Shown(c.gunInventoryPodiumObj));
    EXPECT_TRUE(Model(c.updateGunIndex)->activeSelf());
    EXPECT_TRUE(harness.log().Contains("_currentGunIndex: 0"));

    Press("HideUpdateGunHintPanelBtn");
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(level->player->activeSelf());
    EXPECT_FALSE(c.inventoryCanvas->enabled());
    EXPECT_FALSE(Shown(c.inventoryCamera));
    EXPECT_FALSE(Model(c.updateGunIndex)->activeSelf());

    // Paused, the check waits; running again, it comes back at the next five seconds.
    engine::Time::SetTimeScale(0.0f);
    harness.StepSeconds(10.0);
    EXPECT_FALSE(HintShown());
    engine::Time::SetTimeScale(1.0f);
    harness.StepSeconds(4.7); // 9.8 s of game time since the start
    EXPECT_FALSE(HintShown());
    harness.StepSeconds(0.3);
    EXPECT_TRUE(HintShown());
}

TEST_F(GunUpdateHintTest, AGunStrongEnoughStopsTheChecksWithoutAHint)
{
    GunInventoryController& c = inventory();
    c.StartShowUpdateGunHintPanel(5);
    c.StartShowUpdateGunHintPanel(5); // every call adds a check
    harness.StepSeconds(2.0);
    level->sceneStainLevel = guns->GetSelectedGunStainLevel(); // a gun whose stain level equals the level's
    harness.StepSeconds(3.1);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(c.IsInvoking(&GunInventoryController::ShowUpdateGunHintPanel));

    // The home button's stop ends every check at once.
    level->sceneStainLevel += 1;
    c.StartShowUpdateGunHintPanel(5);
    c.StartShowUpdateGunHintPanel(1);
    c.StopInvokeGunUpdateMethod();
    harness.StepSeconds(11.0);
    EXPECT_FALSE(HintShown());
}

TEST_F(GunUpdateHintTest, TheHintOffersTheNextStrongEnoughGunPreferringOneOwned)
{
    level->sceneStainLevel = 2; // guns 2 (stain 2) and 3 (stain 3) can clean it
    struct Case
    {
        std::vector<int> owned;
        int proposed;
        bool use;
    };
    for (const Case& k : {Case{{}, 2, false}, Case{{3}, 3, true}, Case{{2}, 2, true}})
    {
        SCOPED_TRACE(k.proposed);
        for (int gun : k.owned)
        {
            manager().AddPurchasedGunIndex(gun);
        }
        manager().SetCurrentGunIndex(0);
        GunInventoryController& c = inventory();
        c.ShowUpdateGunHintPanel();
        ASSERT_TRUE(HintShown());
        EXPECT_EQ(c.updateGunIndex, k.proposed);
        EXPECT_EQ(Shown(c.useGunBtnInUpdatePanel), k.use);
        EXPECT_EQ(Shown(c.tryGunBtn), !k.use);
        EXPECT_EQ(Shown(c.buyBtnInUpdatePanel), !k.use);
        EXPECT_EQ(Shown(c.priceObjInUpdateGunPanel), !k.use);
        EXPECT_EQ(TextOf(c.msgTxtInUpdateGunPanel),
                  k.use
                      ? "This Gun Is Required In This Level, So Use This Gun To Remove The Dirt"
                      : "This Gun Is Required In This Level, So Buy This Gun Or Watch Video To Get A Trail");
        EXPECT_EQ(TextOf(c.gunNameInUpdateGunPanel), "Gun" + std::to_string(k.proposed));
        EXPECT_EQ(TextOf(c.gunPriceTxtInUpdateGunPanel),
                  std::to_string(manager().guns[size_t(k.proposed)].gunPrice));
        EXPECT_EQ(TextOf(c.coinTxtInUpdateGunPanel), std::to_string(manager().GetCoins()));
        EXPECT_TRUE(Model(k.proposed)->activeSelf());
        c.ShowUpdateGunHintPanel(); // already shown: nothing changes
        EXPECT_EQ(c.updateGunIndex, k.proposed);
        Press("HideUpdateGunHintPanelBtn");
        EXPECT_FALSE(Model(k.proposed)->activeSelf());
        // Next case: a fresh set of owned guns (gun 0 only).
        manager().GetPurchasedGunsData().resize(1);
    }
}

TEST_F(GunUpdateHintTest, UsingAnOwnedGunMakesItCurrentAndEndsTheHint)
{
    manager().AddPurchasedGunIndex(2);
    manager().SetCurrentGunIndex(0);
    GunInventoryController& c = inventory();
    c.StartShowUpdateGunHintPanel(5);
    harness.StepSeconds(5.1);
    ASSERT_TRUE(HintShown());
    Press("UseGunBtnInUpdatePanel");
    EXPECT_EQ(manager().GetCurrentGunIndex(), 2);
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(level->player->activeSelf());
    EXPECT_FALSE(c.IsInvoking(&GunInventoryController::ShowUpdateGunHintPanel));

    // The inventory, seen next, shows the gun in use as the selected one.
    c.OnEnableGunInventory(true);
    EXPECT_EQ(c.currentGunIndex, 2);
    EXPECT_EQ(TextOf(c.selectBtnText), "Selected");
}

TEST_F(GunUpdateHintTest, BuyingWithExactlyEnoughCoinsOrTooFew)
{
    GunInventoryController& c = inventory();
    c.StartShowUpdateGunHintPanel(5);
    harness.StepSeconds(5.1);
    ASSERT_TRUE(HintShown());
    ASSERT_EQ(c.updateGunIndex, 2); // gun 2 (stain 2) is the first to reach the level

    SetCoins(299);
    Press("BuyBtnInUpdatePanel");
    EXPECT_EQ(TextOf(c.confirmationMsg), "Are You Sure You Want To Buy Gun2 For 300 Coins!");
    Press("ConfirmBuyBtn");
    EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "PURCHASE FAILED");
    EXPECT_EQ(TextOf(c.responseMsgTxt), "You Do Not Have Enough Money To Purchase This Gun2 Gun");
    EXPECT_EQ(manager().GetCoins(), 299);
    EXPECT_FALSE(manager().IsGunIndexPurchased(2));
    EXPECT_TRUE(HintShown());
    harness.StepSeconds(2.1);
    EXPECT_FALSE(Shown(c.responsePanel));
    EXPECT_TRUE(shopOpenings.empty()) << "the hint never moves to the shop";

    SetCoins(300);
    Press("BuyBtnInUpdatePanel");
    Press("ConfirmBuyBtn");
    EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "PURCHASE SUCCESSFUL");
    EXPECT_EQ(manager().GetCoins(), 0);
    EXPECT_TRUE(manager().IsGunIndexPurchased(2));
    EXPECT_EQ(manager().GetCurrentGunIndex(), 2);
    EXPECT_EQ(c.selectedGunIndex, 2);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(c.IsInvoking(&GunInventoryController::ShowUpdateGunHintPanel));
}

TEST_F(GunUpdateHintTest, ATrialNeedsAWatchedVideoAndLeavesTheSavedGunAlone)
{
    GunInventoryController& c = inventory();
    c.StartShowUpdateGunHintPanel(5);
    harness.StepSeconds(5.1);
    ASSERT_TRUE(HintShown());

    // No advert to be had here: the failure comes at once and the hint stays.
    Press("TryGunBtn");
    EXPECT_EQ(TextOf(c.responsePanelHeadingTxt), "Reward Not Earned");
    EXPECT_EQ(TextOf(c.responseMsgTxt),
              "Oops!\nIt Looks Like The Ad Was Not Completed So You Havent Earned The Reward.");
    EXPECT_TRUE(HintShown());
    EXPECT_TRUE(c.IsInvoking(&GunInventoryController::ShowUpdateGunHintPanel));

    c.OnSuccessTryGun("Reward Earned");
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(level->player->activeSelf());
    EXPECT_FALSE(c.IsInvoking(&GunInventoryController::ShowUpdateGunHintPanel));
    EXPECT_EQ(manager().GetCurrentGunIndex(), 0);
    EXPECT_FALSE(manager().IsGunIndexPurchased(1));
}

} // namespace
} // namespace inventory_test
