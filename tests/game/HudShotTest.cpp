// The HUD as a player sees it, drawn offscreen over the first level on a 16:9 and a 20:9
// phone: the controls stand out from the scene where the layout puts them, the aim mark sits at
// the centre, and a panel dims what is behind it. Set JETWASH_SHOT_DIR to keep the pictures
// (hud-<width>x<height>-<state>.png).

#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GunCatalogueLoader.h"
#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/CleanableShader.h"
#include "game/ui/hud/HudTemplate.h"
#include "game/ui/hud/UIController.h"

using namespace engine;
using render_testing::ColorDistance;
using render_testing::Luminance;
using render_testing::MeanColor;

namespace
{

// Builds one scene from the shipped content, the first indexed level's scenery with the HUD over
// it, and judges the HUD by comparing averages of the same pixels in different shots. The order in
// Run matters: the bare shot comes first as the reference for the buttons, and the play shot is in
// turn the reference for the pause dimming. The gun panel and reward shots are kept as pictures
// without a check. The two fixtures at the end open windows of different sizes, and each test
// passes its window's size on to Run.
const std::filesystem::path kContent(JETWASH_CONTENT_DIR);

// The first level's scenery and cleanable objects, seen from its spawn point.
void BuildBackdrop(Scene& _scene, const jetwash::LevelFile& _level)
{
    jetwash::BuildLevelEnvironment(_scene, _level.environment);
    for (const jetwash::CleanableObjectSpec& spec : _level.cleanableObjects)
    {
        // Each object gets its own look and its own material, because the dirt mask and dirt
        // colour belong to the single object.
        jetwash::CleanableLook look = jetwash::MakeCleanableLook(spec);
        auto material = std::make_shared<Material>(jetwash::CleanableShader::Get());
        material->SetMainTexture(look.mainTexture);
        material->SetTexture("_DirtMask", look.dirt.mask);
        material->SetColor("_DirtColor", look.dirt.color);
        GameObject& object = _scene.CreateObject(spec.sceneObjectName);
        object.transform().SetLocalPosition(spec.model.position);
        object.transform().SetLocalEulerAngles(spec.model.rotation);
        // The mesh is moved out of the look here, so the look's mesh must not be read after this
        // line.
        object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(look.mesh), spec.sceneObjectName),
                                          material);
    }
    GameObject& view = _scene.CreateObject("PlayerCamera");
    view.SetTag("MainCamera");
    // The camera stands 1.6 above the spawn point: a spawn at height 0 puts the eye at 1.6.
    view.transform().SetLocalPosition(_level.spawnPosition + Vector3(0.0f, 1.6f, 0.0f));
    view.transform().SetLocalEulerAngles({_level.spawnPitch, _level.spawnYaw, 0.0f});
    view.AddComponent<Camera>().fieldOfView = 60.0f;
}

class HudShot : public render_testing::GlFixture
{
protected:
    // A failed ASSERT leaves Run at once, so the content checks at the top stop the test before a
    // scene is built from an empty level.
    void Run(int _width, int _height)
    {
        const std::string size = std::to_string(_width) + "x" + std::to_string(_height);
        const jetwash::LevelFileIndex index = jetwash::IndexLevelFiles(kContent / "levels");
        ASSERT_FALSE(index.files.empty());
        // Taking begin() needs a non-empty index, which the assertion above makes sure of.
        const jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(index.files.begin()->second);
        ASSERT_TRUE(loaded.level) << loaded.error;
        const jetwash::GunCatalogue catalogue = jetwash::LoadGunCatalogue(kContent / "guns.json");
        ASSERT_TRUE(catalogue.error.empty()) << catalogue.error;

        // The builder captures the level and the catalogue by reference, so the scene has to be
        // loaded while Run's locals are alive.
        harness->RegisterScene(1, "Level",
                               [&](Scene& _scene)
                               {
                                   BuildBackdrop(_scene, *loaded.level);
                                   jetwash::MakeHudPrefab(catalogue.guns).Instantiate(_scene);
                               });
        harness->LoadScene(1);
        const Image bare = Shoot(); // the HUD is off until play begins

        jetwash::UIController& hud = *jetwash::UIController::instance;
        hud.ShowGamePlayUI(true);
        // The nozzle button starts hidden and is in the list checked below, so it has to be
        // switched on before the shot.
        hud.EnableNozleBtn(true);
        hud.gamePlayTopCoinTxt->SetText("1250");
        hud.UpdateCurrentInteractingObject("Garden Bench");
        hud.CurrentObjectDustRemoveTxtUpdate(0.62f);
        hud.UpdateOverallCleaningTextUpdate(57.0f);
        hud.UpdateAdsTimer(3);
        const Image play = Shoot();
        Keep(play, "hud-" + size + "-play");

        // Every button stands out from the scene behind it.
        for (const char* name : {"PauseBtn", "SprayOffBtn", "NozleRotateBtn", "HorizontalSprayBtn",
                                 "SitStandBtn", "HighlightDustBtn", "ChangeGunBtn"})
        {
            const GameObject* button =
                harness->activeScene().Find(std::string("GamePlayUI/GamePlayCanvas/") + name);
            ASSERT_NE(button, nullptr) << name;
            const ui::UiRect r = button->GetComponent<ui::RectTransform>()->screenRect();
            // Rectangle edges are cut down to whole pixels, so 100.7 becomes 100, and both shots
            // are sampled over the same area.
            const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
            const int x1 = static_cast<int>(r.xMax()), y1 = static_cast<int>(r.yMax());
            // The means cover the button's whole rectangle, so a few bright pixels in a large
            // button are not enough to pass.
            EXPECT_GT(ColorDistance(MeanColor(play, x0, y0, x1, y1), MeanColor(bare, x0, y0, x1, y1)), 0.06f)
                << name << " does not show";
        }
        // The aim mark's white ring around the centre.
        const int cx = _width / 2, cy = _height / 2;
        // Samples a strip left of the centre: at 1920x1080 that is x 920 to 940 and y 535 to 545.
        // One bright pixel in it is enough.
        EXPECT_GT(render_testing::MaxLuminance(play, cx - 40, cy - 5, cx - 20, cy + 5), 0.8f);

        // A panel dims the scene behind its card.
        hud.UpdateAdsTimer(-1);
        // The countdown was taken down just before, so it is not in the pause picture.
        hud.PauseBtnClicked();
        const Image paused = Shoot();
        Keep(paused, "hud-" + size + "-pause");
        // Compares a 120 pixel square in a corner, away from the centre. If it measures 0.30 in
        // play, it must be under 0.25 when paused.
        EXPECT_LT(Luminance(MeanColor(paused, 0, 0, 120, 120)),
                  Luminance(MeanColor(play, 0, 0, 120, 120)) - 0.05f);
        // Pausing stops game time, so play is resumed before the remaining shots.
        hud.ResumeBtnClicked();

        for (int gun : {0, 2, 4})
        {
            // Entries are switched on by hand to fill the panel for the picture. Child 4 means the
            // content needs at least five entries.
            hud.changeGunPanelContent->child(gun)->SetActive(true);
        }
        hud.ShowChangeGunPanel(true);
        Keep(Shoot(), "hud-" + size + "-guns");
        hud.ShowChangeGunPanel(false);

        hud.ShowGamePlayUI(false);
        // The figures are written straight into the texts, so the panel has something to show
        // without a level being cleaned.
        hud.coinTxtInRewardPanel->SetText("40");
        hud.ticketTxtInRewardPanel->SetText("1");
        hud.rewardPanel->SetActive(true);
        Keep(Shoot(), "hud-" + size + "-reward");
    }
};

class HudShot16x9 : public HudShot
{
protected:
    // Runs once before the suite's tests. 1920 by 1080 is 16:9 and must equal the size given to
    // Run, which works out the centre from it.
    static void SetUpTestSuite() { OpenWindow(1920, 1080); }
};

class HudShot20x9 : public HudShot
{
protected:
    // 2400 by 1080 is 20:9. The window is opened per suite, which is why each size has a fixture
    // class of its own.
    static void SetUpTestSuite() { OpenWindow(2400, 1080); }
};

TEST_F(HudShot16x9, TheControlsShowOverTheLevel)
{
    Run(1920, 1080);
}

TEST_F(HudShot20x9, TheControlsShowOverTheLevel)
{
    Run(2400, 1080);
}

} // namespace
