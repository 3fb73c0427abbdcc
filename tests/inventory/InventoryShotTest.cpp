// The gun inventory and the update-gun hint as a person sees them, drawn offscreen with the
// shipped gun catalogue at 16:9 and at 20:9: the turning gun in the middle, the list and the
// details beside it, everything on screen and nothing on top of anything else. Set
// JETWASH_SHOT_DIR to keep the pictures (inventory-*.png, hint-*.png).

#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GunCatalogueLoader.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/inventory/GunInventoryBuilder.h"
#include "game/ui/inventory/GunInventoryController.h"

using namespace engine;
using namespace jetwash;
using render_testing::ColorDistance;
using render_testing::MeanColor;

namespace
{

// ASSERT_NE cannot be used in a function that returns a value, so a missing name is recorded as a
// failure and an empty rectangle is returned to keep the run going.
ui::UiRect ScreenRect(const GunInventoryController& _c, const char* _name)
{
    GameObject* object = _c.gameObject().FindDeep(_name);
    EXPECT_NE(object, nullptr) << _name;
    return object ? object->GetComponent<ui::RectTransform>()->screenRect() : ui::UiRect{};
}

bool Inside(const ui::UiRect& _r, int _width, int _height)
{
    return _r.x >= 0.0f && _r.y >= 0.0f && _r.xMax() <= static_cast<float>(_width) + 0.5f &&
           _r.yMax() <= static_cast<float>(_height) + 0.5f && !_r.empty();
}

bool Overlap(const ui::UiRect& _a, const ui::UiRect& _b)
{
    // Strict comparisons let neighbours touch: a box ending at x = 100 does not overlap one
    // starting at 100.
    return _a.x < _b.xMax() && _b.x < _a.xMax() && _a.y < _b.yMax() && _b.y < _a.yMax();
}

// The share of pixels in the box that differ clearly from the background colour.
float ShareUnlike(const Image& _image, int _x0, int _y0, int _x1, int _y1, const Color& _background)
{
    int unlike = 0;
    for (int y = _y0; y < _y1; ++y)
    {
        for (int x = _x0; x < _x1; ++x)
        {
            // The end coordinates are exclusive, so this box is a single pixel and its mean is
            // that pixel's own colour.
            unlike += ColorDistance(MeanColor(_image, x, y, x + 1, y + 1), _background) > 0.08f ? 1 : 0;
        }
    }
    // The box must hold at least one pixel, or this divides by zero.
    return static_cast<float>(unlike) / static_cast<float>((_x1 - _x0) * (_y1 - _y0));
}

class InventoryShot : public render_testing::GlFixture
{
protected:
    void ShootBoth(const std::string& _aspect, int _width, int _height)
    {
        const GunCatalogue catalogue =
            LoadGunCatalogue(std::filesystem::path(JETWASH_CONTENT_DIR) / "guns.json");
        ASSERT_TRUE(catalogue.error.empty()) << catalogue.error;
        harness->RegisterScene(0, "Menu",
                               [&](Scene& _scene)
                               {
                                   GameManager& manager =
                                       _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                   manager.guns = catalogue.guns;
                                   GameObject& sun = _scene.CreateObject("Sun");
                                   sun.transform().SetLocalEulerAngles({40.0f, 30.0f, 0.0f});
                                   sun.AddComponent<Light>().shadows = LightShadows::None;
                                   BuildGunInventory(_scene, manager.guns);
                               });
        harness->LoadScene(0);
        harness->Step();
        GunInventoryController& c = *GunInventoryController::instance;
        GameManager::instance->SetCompletedStoryLevel(3);
        c.InitializeGunInventoryUI();
        c.OnEnableGunInventory(true);
        c.GunBtnClicked(3); // a gun not owned, with four skins
        c.OnSelectSkinBtnClicked(2);
        harness->Step(30);
        const Image inventory = Shoot();
        Keep(inventory, "inventory-" + _aspect);
        const Color background = c.inventoryCamera->GetComponent<Camera>()->backgroundColor;

        // The gun turns in the middle, between the list and the details.
        const ui::UiRect list = ScreenRect(c, "GunList");
        const ui::UiRect details = ScreenRect(c, "GunDetails");
        EXPECT_TRUE(Inside(list, _width, _height));
        EXPECT_TRUE(Inside(details, _width, _height));
        EXPECT_TRUE(Inside(ScreenRect(c, "TopBar"), _width, _height));
        EXPECT_FALSE(Overlap(list, details));
        const int mx = _width / 2;
        const int my = _height / 2;
        // A gun of a body and a slim lance fills a sixth or so of the middle, turned any way.
        constexpr float kGunInTheMiddle = 0.1f;
        EXPECT_GT(ShareUnlike(inventory, mx - _width / 10, my - _height / 10, mx + _width / 10,
                              my + _height / 10, background),
                  kGunInTheMiddle)
            << "no gun in the middle";
        // Unowned: the select button reads "Unlock" on orange, beside the price.
        const ui::UiRect select = ScreenRect(c, "SelectBtn");
        EXPECT_TRUE(Inside(select, _width, _height));
        const Color button = MeanColor(inventory, int(select.x) + 2, int(select.y) + 2, int(select.x) + 10,
                                       int(select.y) + 10);
        EXPECT_GT(button.r, button.b + 0.3f);
        for (const char* name : {"SkinBtn0", "SkinBtn3", "BuySkinBtn", "SkinUnlockPrice", "GunPrice"})
        {
            EXPECT_TRUE(Inside(ScreenRect(c, name), _width, _height)) << name;
        }
        EXPECT_FALSE(Overlap(ScreenRect(c, "SkinUnlockPrice"), ScreenRect(c, "BuySkinBtn")));
        EXPECT_FALSE(Overlap(ScreenRect(c, "GunPrice"), select));

        // The hint over a level: a gun stronger than the one in hand, with try and buy.
        c.OnEnableGunInventory(false);
        GameController& level =
            harness->activeScene().CreateObject("GameController").AddComponent<GameController>();
        GameObject& player = harness->activeScene().CreateObject("Player");
        level.player = player;
        level.playerGuns = player.AddComponent<PlayerGuns>();
        level.sceneStainLevel = 2;
        GameController::instance = level;
        UIController::instance = harness->activeScene().CreateObject("HUD").AddComponent<UIController>();
        c.ShowUpdateGunHintPanel();
        harness->Step(20);
        const Image hint = Shoot();
        Keep(hint, "hint-" + _aspect);
        EXPECT_EQ(c.updateGunIndex, 2);
        for (const char* name :
             {"TryGunBtn", "BuyBtnInUpdatePanel", "HideUpdateGunHintPanelBtn", "GunCard", "Banner"})
        {
            EXPECT_TRUE(Inside(ScreenRect(c, name), _width, _height)) << name;
        }
        EXPECT_FALSE(Overlap(ScreenRect(c, "TryGunBtn"), ScreenRect(c, "BuyBtnInUpdatePanel")));
        EXPECT_FALSE(Overlap(ScreenRect(c, "GunCard"), ScreenRect(c, "TryGunBtn")));
        EXPECT_GT(ShareUnlike(hint, mx - _width / 10, my - _height / 10, mx + _width / 10, my + _height / 10,
                              background),
                  kGunInTheMiddle)
            << "no gun in the middle";
        GameController::instance = nullptr;
        UIController::instance = nullptr;
    }
};

class InventoryShot16x9 : public InventoryShot
{
protected:
    // Runs once before the suite's first test. Each window size therefore needs a fixture class of
    // its own.
    static void SetUpTestSuite() { OpenWindow(960, 540); }
};

class InventoryShot20x9 : public InventoryShot
{
protected:
    // Same height as the other window, so only the extra width changes: 1200 / 540 is 20:9, while
    // 960 / 540 is 16:9.
    static void SetUpTestSuite() { OpenWindow(1200, 540); }
};

TEST_F(InventoryShot16x9, TheInventoryAndTheHintFitAPhoneAt16By9)
{
    // The label only names the kept pictures, here inventory-16x9 and hint-16x9; the numbers drive
    // the checks.
    ShootBoth("16x9", 960, 540);
}

TEST_F(InventoryShot20x9, TheInventoryAndTheHintFitAPhoneAt20By9)
{
    ShootBoth("20x9", 1200, 540);
}

} // namespace
