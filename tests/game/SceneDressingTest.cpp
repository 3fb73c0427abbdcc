/*
 * Drives EnvTesting with simulated key presses and Rotate with stepped time, then reads the result
 * from the render settings, the sun, a panel or a transform. A switches to the day set, S to the
 * night set and D moves the test panel. EnvTesting pairs its textures into lightmaps during the
 * first step, so the tests fill its fields before stepping and press keys afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/EnvTesting.h"
#include "game/audio/Rotate.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace jetwash;

namespace
{

// Input and render settings are shared by the whole process, so both are reset before and after
// each test; otherwise a held key or a fog setting would carry over into the next one.
class SceneDressingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        engine::Input::Reset();
        engine::RenderSettings::Reset();
        harness.RegisterScene(0, "Lighting", [](engine::Scene&) {});
        harness.LoadScene(0);
    }
    void TearDown() override
    {
        engine::RenderSettings::Reset();
        engine::Input::Reset();
    }
    // Each call makes a separate texture, so comparing pointers tells which slot a map came from.
    static std::shared_ptr<engine::Texture> Map() { return std::make_shared<engine::Texture>(4, 4); }
    // Feeds all keys before a single step, so they go down in the same frame. The second step lets
    // the release be seen, without which pressing the same key again would not count as a new
    // press.
    void Press(std::initializer_list<engine::KeyCode> _keys)
    {
        for (engine::KeyCode key : _keys)
        {
            engine::Input::FeedKey(key, true);
        }
        harness.Step();
        for (engine::KeyCode key : _keys)
        {
            engine::Input::FeedKey(key, false);
        }
        harness.Step();
    }

    testing_support::Harness harness;
};

TEST_F(SceneDressingTest, TheKeysSwitchBetweenTheDayAndNightSets)
{
    EnvTesting& tester = harness.activeScene().CreateObject("EnvTesting").AddComponent<EnvTesting>();
    tester.dayTimeDir = {Map(), Map(), Map()};
    tester.dayTimecolor = {Map(), Map(), Map()};
    tester.nightTimeDir = {Map(), Map()};
    tester.nightTimecolor = {Map()}; // one short: the second slot has no colour
    tester.daySkybox = std::make_shared<engine::Material>();
    tester.nightSkybox = std::make_shared<engine::Material>();
    harness.Step();

    ASSERT_EQ(tester.dayMaps().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tester.dayMaps()[i].lightmapDir, tester.dayTimeDir[i]);
        EXPECT_EQ(tester.dayMaps()[i].lightmapColor, tester.dayTimecolor[i]);
    }
    ASSERT_EQ(tester.nightMaps().size(), 2u);
    // The direction maps set the count here: two of them with one colour still give two entries,
    // the second without a colour.
    EXPECT_EQ(tester.nightMaps()[1].lightmapColor, nullptr);

    const engine::RenderSettingsData& scene = engine::RenderSettings::current();
    // scene is a reference and follows each switch, while before is a copy that keeps the values
    // from ahead of the first key press.
    const engine::RenderSettingsData before = scene;
    Press({engine::KeyCode::A});
    EXPECT_EQ(scene.skybox, tester.daySkybox);
    EXPECT_EQ(scene.lightmaps.size(), 3u);
    EXPECT_EQ(scene.fogColor, tester.dayFogColor);
    Press({engine::KeyCode::A, engine::KeyCode::S}); // both in one frame: night wins
    EXPECT_EQ(scene.skybox, tester.nightSkybox);
    EXPECT_EQ(scene.lightmaps.size(), 2u);
    EXPECT_EQ(scene.fogColor, tester.nightFogColor);
    // Without live lighting nothing else changes.
    EXPECT_EQ(scene.ambientSkyColor, before.ambientSkyColor);
    EXPECT_EQ(scene.fog, before.fog);
    EXPECT_FLOAT_EQ(scene.fogDensity, before.fogDensity);
}

TEST_F(SceneDressingTest, AMoodWithLiveLightingAlsoTurnsTheSunAndSetsTheAmbientAndFog)
{
    engine::Light& sun = harness.activeScene().CreateObject("Sun").AddComponent<engine::Light>();
    EnvTesting& tester = harness.activeScene().CreateObject("EnvTesting").AddComponent<EnvTesting>();
    tester.sun = sun;
    tester.daySkybox = std::make_shared<engine::Material>();
    tester.nightSkybox = std::make_shared<engine::Material>();
    LiveLighting night;
    night.sunEulerAngles = {30.0f, 120.0f, 0.0f};
    night.sunColor = {0.6f, 0.7f, 1.0f, 1.0f};
    night.sunIntensity = 0.2f;
    night.ambientSky = {0.1f, 0.12f, 0.2f, 1.0f};
    night.fogDensity = 0.02f;
    tester.nightLiveLighting = night;
    // The defaults serve as the day mood: pressing A later gives intensity 1, a sun pitch of 45
    // degrees and no fog.
    tester.dayLiveLighting = LiveLighting{}; // no fog by day
    harness.Step();

    const engine::RenderSettingsData& scene = engine::RenderSettings::current();
    Press({engine::KeyCode::S});
    EXPECT_EQ(scene.skybox, tester.nightSkybox);
    EXPECT_EQ(scene.ambientSkyColor, night.ambientSky);
    // Nothing in the mood switches fog on by itself; it follows from the density, on with 0.02 and
    // off with the default.
    EXPECT_TRUE(scene.fog);
    EXPECT_FLOAT_EQ(scene.fogDensity, 0.02f);
    EXPECT_FLOAT_EQ(sun.intensity, 0.2f);
    EXPECT_EQ(sun.color, night.sunColor);
    // Compared with a tolerance because angles read back from a rotation pick up rounding errors.
    EXPECT_NEAR(sun.transform().eulerAngles().y, 120.0f, 1e-3f);
    Press({engine::KeyCode::A});
    EXPECT_FALSE(scene.fog);
    EXPECT_FLOAT_EQ(sun.intensity, 1.0f);
    EXPECT_NEAR(sun.transform().eulerAngles().x, 45.0f, 1e-3f);
}

TEST_F(SceneDressingTest, TheTestPanelComesUnderTheTopEdge)
{
    engine::ui::Canvas& canvas = engine::ui::UiFactory::CreateCanvas(harness.activeScene(), "Canvas");
    engine::ui::RectTransform& panel = engine::ui::UiFactory::CreateRect(canvas.gameObject(), "TestPanel");
    // Stretched over the canvas with its pivot in the middle, the panel starts with a lower-left
    // offset of 30 + 50 = 80 and 20 + 30 = 50, and an upper-right one of 30 - 50 = -20 and 20 - 30
    // = -10.
    panel.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {30.0f, 20.0f}, {-100.0f, -60.0f});
    EnvTesting& tester = harness.activeScene().CreateObject("EnvTesting").AddComponent<EnvTesting>();
    tester.testPanel = panel;
    harness.Step();
    // Pressed twice to show that the position is set and not added to: a second press leaves the
    // same corners.
    for (int press = 0; press < 2; ++press)
    {
        Press({engine::KeyCode::D});
        // The lower-left corner stays, the upper-right one sits 80 units under the top.
        const engine::Vector2 offsetMin = panel.anchoredPosition() - panel.sizeDelta() * panel.pivot();
        const engine::Vector2 offsetMax =
            panel.anchoredPosition() + panel.sizeDelta() * (engine::Vector2{1.0f} - panel.pivot());
        // With the corners at (80, 50) and (0, -80), the size delta becomes (-80, -130) and the
        // anchored position (40, -15). Both have to change together for the lower-left corner to
        // stay.
        EXPECT_FLOAT_EQ(offsetMin.x, 80.0f);
        EXPECT_FLOAT_EQ(offsetMin.y, 50.0f);
        EXPECT_FLOAT_EQ(offsetMax.x, 0.0f);
        EXPECT_FLOAT_EQ(offsetMax.y, -80.0f);
    }
}

TEST_F(SceneDressingTest, ASpinnerTurnsAHundredDegreesASecondOfGameTime)
{
    engine::GameObject& podium = harness.activeScene().CreateObject("Podium");
    podium.transform().SetEulerAngles({10.0f, 30.0f, 0.0f});
    podium.AddComponent<Rotate>();
    harness.Step(); // Start, and the first turn
    // Measured after the first frame, so that frame's turn is not counted in the second that
    // follows. From about 30 degrees, another 100 stays below 360 and the difference needs no
    // wrapping.
    const float afterFirstFrame = podium.transform().eulerAngles().y;
    harness.StepSeconds(1.0);
    const engine::Vector3 angles = podium.transform().eulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y - afterFirstFrame, 100.0f, 1e-2f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);

    // With a time scale of 0 the frames still run but game time stands still, so the angle must
    // not move.
    engine::Time::SetTimeScale(0.0f);
    harness.StepSeconds(1.0);
    EXPECT_NEAR(podium.transform().eulerAngles().y, angles.y, 1e-3f);
}

} // namespace
