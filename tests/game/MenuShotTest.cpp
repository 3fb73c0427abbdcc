// The menu screens as a player sees them, drawn with real GL offscreen on a 16:9 and a 20:9
// phone: the home screen, a mode's level list, the settings panel and the shop. Set
// JETWASH_SHOT_DIR to keep the pictures (menu-<screen>-<aspect>.png).

#include "GlFixture.h"
#include "MenuFixture.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ShopCatalogueLoader.h"

using namespace engine;
using render_testing::ColorDistance;
using render_testing::Luminance;
using render_testing::MeanColor;

namespace
{

// Mean colour of an object's rectangle on screen.
Color MeanOver(const Image& _shot, GameObject& _object)
{
    const ui::UiRect r = _object.GetComponent<ui::RectTransform>()->screenRect();
    return MeanColor(_shot, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.xMax()),
                     static_cast<int>(r.yMax()));
}

template <int Width, int Height> class MenuShots : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(Width, Height); }
    void SetUp() override
    {
        ASSERT_TRUE(window) << "no GL window: " << windowError;
        std::string error;
        auto backend = CreateGlRenderBackend(&error);
        ASSERT_TRUE(backend) << error;
        RenderSettings::Reset();
        game = std::make_unique<menu_testing::MenuFixture>(EngineOptions{.renderBackend = std::move(backend)},
                                                           Width, Height);
    }
    void TearDown() override
    {
        game.reset();
        RenderSettings::Reset();
    }
    Image Shot(const std::string& _name)
    {
        game->harness->Step();
        auto image = game->harness->services().renderer.ReadPixels();
        EXPECT_TRUE(image);
        const Image shot = image ? *image : Image{};
        Keep(shot, "menu-" + _name + "-" + std::to_string(Width) + "x" + std::to_string(Height));
        return shot;
    }

    // Every screen, with the checks a person would make looking at it.
    void LookAtEveryScreen()
    {
        const jetwash::ShopCatalogue shipped =
            jetwash::LoadShopCatalogue(std::filesystem::path(JETWASH_CONTENT_DIR) / "shop.json");
        ASSERT_TRUE(shipped.categories) << shipped.error;
        game->shopPackages = *shipped.categories;
        game->Start(3, 1);
        const Image home = Shot("home");
        // Unlocked story mode shows its bright card; locked air flying mode is dimmed by its lock.
        const float story = Luminance(MeanOver(home, *game->Named("HomePanelBtn0")));
        const float air = Luminance(MeanOver(home, *game->Named("HomePanelBtn4")));
        EXPECT_GT(story, air + 0.08f);
        // The bottom bar's marked home button is gold over a dark strip.
        const Color homeTab = MeanOver(home, *game->Named("BottomBtn0"));
        EXPECT_GT(homeTab.r, 0.6f);
        EXPECT_GT(homeTab.r, MeanOver(home, *game->Named("BottomBtn2")).r + 0.3f);

        ASSERT_TRUE(game->Press("HomePanelBtn0"));
        ASSERT_TRUE(game->Press("ModeLevelSelectedBtn2"));
        const Image levels = Shot("levels");
        // The start button is green; the highlighted level's picture fills its frame.
        const Color start = MeanOver(levels, *game->Named("ModeLevelStartBtn"));
        EXPECT_GT(start.g, start.r + 0.2f);
        EXPECT_GT(ColorDistance(MeanOver(levels, *game->Named("Picture")), Color{0.05f, 0.09f, 0.18f, 1}),
                  0.1f);

        ASSERT_TRUE(game->Press("BottomBtn0"));
        ASSERT_TRUE(game->Press("SettingBtn"));
        const Image settings = Shot("settings");
        // The panel dims what is behind it.
        EXPECT_LT(Luminance(MeanOver(settings, *game->Named("HomePanelBtn0"))), story - 0.1f);
        ASSERT_TRUE(game->Press("HideSettingPanelBtn"));

        jetwash::ShopManager::instance->InitializedShopManager();
        game->harness->Step();
        ASSERT_TRUE(game->Press("BottomBtn2"));
        const Image shop = Shot("shop");
        GameObject* card = game->Named("SelectedPackageBtn0_0");
        ASSERT_TRUE(card);
        EXPECT_GT(ColorDistance(MeanOver(shop, *card), MeanOver(home, *card)), 0.05f)
            << "the shop covers home";
        EXPECT_GT(MeanOver(shop, *card->child(2)).g, 0.5f); // the green "GET ... COINS" pill
    }

    std::unique_ptr<menu_testing::MenuFixture> game;
};

using WideShots = MenuShots<1200, 540>; // 20:9
using PhoneShots = MenuShots<960, 540>; // 16:9

TEST_F(PhoneShots, EveryMenuScreenLooksFinished)
{
    LookAtEveryScreen();
}

TEST_F(WideShots, EveryMenuScreenLooksFinished)
{
    LookAtEveryScreen();
}

} // namespace
