/*
 * Checks how PlayerGuns shows, dresses and hides the player's gun models. The fixture loads a
 * scene whose GameManager holds the gun catalogue, then creates one player from a template with
 * three guns. The tests change the purchase record through GameManager::instance, call PlayerGuns,
 * and read the result from the active flags and materials of the objects it controls. The manager
 * has to exist before a test touches the record, so the scene is loaded and stepped first.
 */
#include "game/gameplay/PlayerGuns.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameManager.h"

#include "LevelFixture.h"

#include <gtest/gtest.h>

using namespace jetwash;

namespace
{

// The game manager with the fixture's three guns, and the player template instanced once.
class PlayerGunsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.RegisterScene(0, "Level",
                              [](engine::Scene& _scene)
                              {
                                  GameManager& manager =
                                      _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                  // The catalogue is filled in while the scene is being built,
                                  // before SetUp steps the harness.
                                  manager.guns = level_fixture::Guns();
                              });
        harness.LoadScene(0);
        harness.Step();
        player = &engine::Instantiate(level_fixture::PlayerPrefab(3));
        player->SetActive(true);
        guns = player->GetComponent<PlayerGuns>();
    }

    engine::GameObject& Gun(int _index) { return *guns->gunRef[static_cast<size_t>(_index)].gun; }
    engine::GameObject& Water(int _index)
    {
        return *guns->gunRef[static_cast<size_t>(_index)].particleSystem;
    }
    const engine::Material* Skin(int _index)
    {
        return guns->gunRef[static_cast<size_t>(_index)]
            .gunMaterialObject->GetComponent<engine::MeshRenderer>()
            ->sharedMaterial()
            .get();
    }

    // Keeps the scene alive for the whole test. The two pointers below only refer to objects
    // created during SetUp, and the fixture never deletes them.
    testing_support::Harness harness;
    engine::GameObject* player = nullptr;
    PlayerGuns* guns = nullptr;
};

TEST_F(PlayerGunsTest, AnOwnedGunWearsItsSelectedSkinAndATrialGunSkinZero)
{
    GameManager::instance->AddPurchasedGunIndex(1);
    GameManager::instance->AddPurchasedGunSkin(1, 2);
    GameManager::instance->SetSelectedSkinIndexOfPurchasedGun(1, 2);
    // Turned on before the gun is enabled, so the later check shows that EnablePlayerGun leaves
    // the water as it was. The water of gun 2 is not touched, and is expected to stay off.
    Water(1).SetActive(true);

    guns->EnablePlayerGun(1);
    EXPECT_TRUE(Gun(1).activeSelf());
    EXPECT_EQ(Skin(1), level_fixture::SkinMaterial("Gold").get());
    EXPECT_EQ(guns->GetSelectedSkinIndex(), 2);
    EXPECT_TRUE(Water(1).activeSelf()) << "the water keeps its visibility";
    EXPECT_EQ(guns->GetSelectedGunStainLevel(), 2);
    EXPECT_EQ(guns->GetCurrentGunParticle(), &Water(1));

    guns->EnablePlayerGun(2); // not owned: on trial
    EXPECT_TRUE(Gun(2).activeSelf());
    EXPECT_EQ(guns->GetSelectedSkinIndex(), 0);
    EXPECT_EQ(Skin(2), level_fixture::SkinMaterial("Steel2").get());
    EXPECT_FALSE(Water(2).activeSelf());
}

TEST_F(PlayerGunsTest, HidingBeforeAnyGunWasEnabledHidesGunZero)
{
    // No gun has been enabled yet, so the selected index is still 0 and HidePlayerGun acts on that
    // gun and its water.
    Gun(0).SetActive(true);
    Water(0).SetActive(true);
    guns->HidePlayerGun();
    EXPECT_FALSE(Gun(0).activeSelf());
    EXPECT_FALSE(Water(0).activeSelf());
    EXPECT_EQ(guns->GetSelectedGunIndex(), 0);
}

TEST_F(PlayerGunsTest, IndexesWithoutAModelAndUnknownSkinsChangeNothing)
{
    guns->EnablePlayerGun(1);
    const engine::Material* dressed = Skin(1);
    // The three models have indexes 0 to 2. The values tried are one below the range, the first
    // one past it and one far past it; after each, gun 1 must still be selected.
    for (int bad : {-1, 3, 40})
    {
        guns->EnablePlayerGun(bad);
        EXPECT_EQ(guns->GetSelectedGunIndex(), 1) << bad;
    }
    EXPECT_TRUE(harness.log().Contains("PlayerGuns: no gun model for gun 3"));

    // A skin whose material the builder does not know keeps the model's material.
    GameManager::instance->guns[1].gunSkins[0].skinMaterial = "Unknown";
    // Gun 1 was not bought in this test, so it wears skin 0, which is the entry that now names an
    // unknown material.
    guns->EnablePlayerGun(1);
    EXPECT_EQ(Skin(1), dressed);

    // The gun in use of the record is shown by ChangePlayerGun, and nothing else changes.
    GameManager::instance->SetCurrentGunIndex(2);
    // The record names gun 2 while gun 1 is selected. The model of gun 2 comes on, but the
    // selected index stays 1.
    guns->ChangePlayerGun();
    EXPECT_TRUE(Gun(2).activeSelf());
    EXPECT_EQ(guns->GetSelectedGunIndex(), 1);
}

} // namespace
