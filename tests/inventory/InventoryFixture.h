/*
 * Gives each gun inventory test a freshly loaded menu whose outside effects are recorded instead
 * of carried out. SetUp loads the scene, runs one frame and only then attaches the recorders, so
 * analytics events land in one list and shop openings in another. Tests act through Press or the
 * two singletons and read the outcome back through the small helpers. TearDown detaches the
 * analytics recorder while the scene still exists.
 */
#pragma once

// A menu scene with the real game manager (a small gun catalogue, a new player's record) and
// the gun inventory built as the menu builds it; buttons are pressed by object name.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/inventory/GunInventoryBuilder.h"
#include "game/ui/inventory/GunInventoryController.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inventory_test
{

using namespace jetwash;

// Stain levels 1, 1, 2, 3; gun i needs i - 1 completed story levels (gun 0 and 1 none).
inline std::vector<GunData> SmallGunCatalogue()
{
    std::vector<GunData> guns(4);
    // The four arrays run in parallel with the guns, so a fifth gun needs an entry in each of them
    // as well as a larger vector and loop limit.
    const int stain[] = {1, 1, 2, 3};
    const int price[] = {0, 100, 300, 500};
    const int required[] = {0, 0, 1, 2};
    const int skins[] = {2, 3, 1, 2};
    for (int i = 0; i < 4; ++i)
    {
        GunData& gun = guns[static_cast<size_t>(i)];
        gun.gunName = "Gun" + std::to_string(i);
        gun.stainLevel = stain[i];
        gun.gunPrice = price[i];
        gun.requiredLevel = required[i];
        gun.uiGunPrefab = "gun_" + std::to_string(i);
        for (int k = 0; k < skins[i]; ++k)
        {
            // The first value rises by 40 per skin from zero, so gun 1, with three skins, gets 0,
            // 40 and 80.
            gun.gunSkins.push_back({k * 40, 0, "guns/g" + std::to_string(i) + "_" + std::to_string(k),
                                    "guns/g" + std::to_string(i) + "_" + std::to_string(k)});
        }
    }
    guns[1].pressure = 3;
    guns[1].angle = 5;
    guns[1].oily = 0;
    guns[3].angle = 7; // above the scale
    guns[3].oily = -1; // below it
    return guns;
}

struct RecordingSender : AnalyticsSender
{
    std::vector<std::string> events;
    void CallFirebasEvent(const std::string& _eventName) override { events.push_back(_eventName); }
};

class InventoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.RegisterScene(0, "Menu",
                              [](engine::Scene& _scene)
                              {
                                  GameManager& manager =
                                      _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                  manager.guns = SmallGunCatalogue();
                                  BuildGunInventory(_scene, manager.guns);
                              });
        harness.LoadScene(0);
        harness.Step(); // the game manager has loaded the record
        ASSERT_TRUE(GameManager::instance);
        ASSERT_TRUE(GunInventoryController::instance);
        manager().analyticsSender = &analytics;
        inventory().openShop = [this](int _screen)
        {
            shopOpenings.push_back(_screen);
        };
    }
    void TearDown() override
    {
        // The recorder is declared after the harness and so is destroyed before it; a pointer left
        // in the manager could dangle while the harness goes down. The check is needed because
        // TearDown still runs when an assertion in SetUp fails.
        if (GameManager::instance)
        {
            GameManager::instance->analyticsSender = nullptr;
        }
    }

    GameManager& manager() { return *GameManager::instance; }
    GunInventoryController& inventory() { return *GunInventoryController::instance; }

    // Hands over the difference, not the total: with 120 coins held, asking for 300 passes 180 and
    // asking for 50 passes -70.
    void SetCoins(int _coins) { manager().SetCoins(_coins - manager().GetCoins()); }

    // Presses a button by its object name, as a script would.
    void Press(const std::string& _name)
    {
        engine::GameObject* found = inventory().gameObject().FindDeep(_name);
        // A failed assertion returns from Press alone; the calling test carries on.
        ASSERT_NE(found, nullptr) << _name;
        ASSERT_TRUE(found->activeInHierarchy()) << _name << " is not on screen";
        found->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    // Looks at the object's own flag, so a child of a hidden panel can still count as shown,
    // whereas Press asks about the whole hierarchy.
    bool Shown(const engine::Handle<engine::GameObject>& _object) const
    {
        return _object && _object->activeSelf();
    }
    std::string TextOf(const engine::Handle<engine::ui::Text>& _text) const
    {
        return _text ? _text->text() : "<none>";
    }
    engine::GameObject* Model(int _gun) { return inventory().gunsSpawnParent->child(_gun); }
    const engine::ui::Sprite* IconOf(engine::GameObject& _row, int _k)
    {
        return _row.child(_k)->GetComponent<engine::ui::Image>()->sprite().get();
    }

    testing_support::Harness harness;
    RecordingSender analytics;
    std::vector<int> shopOpenings;
};

} // namespace inventory_test
