/*
 * Builds small scenes by hand and checks what a headless renderer makes of them: the passes and
 * draw lists in FrameData, the rows of texture data counted as sent, and whether a frame was drawn
 * at all. Most tests add cameras and boxes, then either call BuildFrame to look at the lists or
 * step the harness so that a whole frame runs. Render settings, screen size, registered overlays,
 * particle batches and shaders live outside the fixture, so a test has to put back or unregister
 * what it changes. Shader registration and overlay lists are also tested directly, without a
 * scene.
 */
#include "Harness.h"

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// What the renderer hands its backend, checked headless: the same frame the GL backend draws.
class RenderFrameTest : public ::testing::Test
{
protected:
    // Settings and screen size come first so that the scene loads into a known state. The builder
    // passed to RegisterScene only stores the scene's address, and LoadScene runs it, so scene is
    // usable once this returns. The viewport numbers in the tests rest on the 400 x 200 screen.
    void SetUp() override
    {
        RenderSettings::Reset();
        Screen::SetSize(400, 200);
        harness.RegisterScene(0, "Frame", [this](Scene& _scene) { scene = &_scene; });
        harness.LoadScene(0);
    }
    // Both are static state that outlives the fixture: without this, fog or a changed screen size
    // would reach the next test.
    void TearDown() override
    {
        RenderSettings::Reset();
        Screen::ResetToDefault();
    }

    // The camera keeps its default rotation and so looks along +z: boxes at positive z are in
    // front of one left at the origin.
    Camera& AddCamera(const std::string& _name, float _depth, const Vector3& _at = Vector3(0.0f))
    {
        GameObject& object = scene->CreateObject(_name);
        object.transform().SetLocalPosition(_at);
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = _depth;
        return camera;
    }

    // Each box gets a mesh and a material of its own, so a mesh pointer found in a pass identifies
    // one box, and changing one material leaves the others alone.
    MeshRenderer& AddBox(const std::string& _name, const Vector3& _at, bool _transparent = false)
    {
        GameObject& object = scene->CreateObject(_name);
        object.transform().SetLocalPosition(_at);
        auto material = std::make_shared<Material>();
        material->transparent = _transparent;
        return object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Box()), material);
    }

    testing_support::Harness harness;
    // Bound to a service inside harness while the fixture is constructed, so harness must stay
    // declared above it.
    Renderer& renderer = harness.services().renderer; // headless
    // Null until SetUp has loaded the scene.
    Scene* scene = nullptr;
};

// Four cameras are added out of depth order and two of them are switched off, one through its
// component and one through its object. The clear flags differ between the remaining two and show
// which pass is whose.
TEST_F(RenderFrameTest, EnabledCamerasDrawInDepthOrderWithTheirViewportsAndClears)
{
    Camera& shop = AddCamera("Shop", 5.0f);
    shop.clearFlags = CameraClearFlags::Depth;
    shop.rect = Vector4(0.5f, 0.0f, 0.5f, 1.0f);
    Camera& player = AddCamera("Player", -1.0f);
    player.clearFlags = CameraClearFlags::SolidColor;
    Camera& cutScene = AddCamera("CutScene", 2.0f);
    cutScene.SetEnabled(false);
    Camera& inventory = AddCamera("Inventory", 1.0f);
    inventory.gameObject().SetActive(false);

    FrameData frame = renderer.BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    // Player at depth -1 comes before Shop at 5, although Shop was added first.
    EXPECT_EQ(frame.cameras[0].clear, CameraClearFlags::SolidColor);
    EXPECT_EQ(frame.cameras[1].clear, CameraClearFlags::Depth);
    // The rect is in fractions of the screen and the viewport in pixels: 0.5 * 400 = 200 for both
    // left edge and width, 1.0 * 200 = 200 for the height.
    EXPECT_EQ(frame.cameras[1].viewport, Vector4(200.0f, 0.0f, 200.0f, 200.0f));
    EXPECT_EQ(frame.width, 400);

    // The game switches cameras at run time: the next frame follows.
    cutScene.SetEnabled(true);
    // Two passes again, now CutScene at depth 2 and then Shop at 5.
    player.SetEnabled(false);
    frame = renderer.BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].fieldOfView, cutScene.fieldOfView);
    EXPECT_EQ(frame.cameras[1].clear, CameraClearFlags::Depth);
}

// The camera is moved and turned as well as given a partial viewport, so a mistake in any of the
// three transforms shows up as a wrong pixel or ray.
TEST_F(RenderFrameTest, ScreenPointsAndRaysAgreeInsideTheCamerasViewport)
{
    Camera& camera = AddCamera("Eye", 0.0f, {1.0f, 2.0f, -3.0f});
    camera.transform().SetLocalEulerAngles({20.0f, -30.0f, 0.0f});
    camera.rect = Vector4(0.5f, 0.0f, 0.5f, 0.5f); // the lower right quarter: 200 x 100 pixels
    camera.fieldOfView = 50.0f;
    // The aspect follows the viewport, 200 / 100, which here equals that of the whole screen.
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);

    // A point straight ahead lands in the middle of the viewport: x = 200 + 200 / 2 = 300, y = 0 +
    // 100 / 2 = 50. The z that comes back is the distance ahead of the camera, 7.
    const Vector3 ahead = camera.transform().position() + camera.transform().forward() * 7.0f;
    const Vector3 centre = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
    // A negative z is how a caller tells that a point lies behind the camera, since x and y alone
    // do not show it.
    EXPECT_LT(camera.WorldToScreenPoint(camera.transform().position() - camera.transform().forward()).z,
              0.0f);

    // A round trip: project the point, cast a ray through its pixel, and walk along the ray as far
    // as the point is from the ray's origin. The walk must end at the point. Dropping z for the
    // ray loses the depth, which the known distance restores.
    for (const Vector3& point :
         {Vector3(0.0f, 0.0f, 5.0f), Vector3(4.0f, 1.0f, 2.0f), Vector3(-2.0f, 3.0f, 8.0f)})
    {
        const Vector3 pixel = camera.WorldToScreenPoint(point);
        const Ray ray = camera.ScreenPointToRay(Vector2(pixel));
        EXPECT_NEAR(glm::length(ray.GetPoint(glm::length(point - ray.origin)) - point), 0.0f, 1e-3f);
    }
    // The top edge of the view lies half the field of view above the forward direction.
    const Ray top = camera.ScreenPointToRay({300.0f, 100.0f});
    // Pixel (300, 100) is the middle of the viewport's top edge, and half of the 50 degree field
    // of view is 25. The arc cosine gives the angle because both directions have unit length.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, camera.transform().forward()))), 25.0f, 1e-2f);
}

// Near-first order lets the depth test reject hidden opaque pixels early, while blending needs
// whatever lies behind the glass drawn first. A box out of view is still listed if it casts
// shadows, because its shadow may fall into the view.
TEST_F(RenderFrameTest, OpaqueFrontToBackTransparentBackToFrontAndUnseenOnlyCastShadows)
{
    AddCamera("Eye", 0.0f);
    AddBox("Far", {0, 0, 20});
    AddBox("Near", {0, 0, 5});
    AddBox("GlassFar", {0, 0, 30}, true);
    AddBox("GlassNear", {0, 0, 8}, true);
    MeshRenderer& behind = AddBox("Behind", {0, 0, -10});
    AddBox("BehindNoShadow", {0, 0, -12}).castShadows = false;

    const FrameData frame = renderer.BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    const CameraPass& pass = frame.cameras[0];
    // Near, Behind and Far. BehindNoShadow is out of view and casts nothing, so it is left out.
    ASSERT_EQ(pass.opaque.size(), 3u);
    EXPECT_FLOAT_EQ(pass.opaque[0].distance, 5.0f);
    // Behind is 10 units away, which fits its place between the boxes at 5 and 20.
    EXPECT_EQ(pass.opaque[1].mesh, behind.mesh().get());
    EXPECT_EQ(pass.opaque[1].material, nullptr); // outside the view: shadow only
    EXPECT_FLOAT_EQ(pass.opaque[2].distance, 20.0f);
    ASSERT_EQ(pass.transparent.size(), 2u);
    // GlassFar at 30 goes before GlassNear at 8.
    EXPECT_GT(pass.transparent[0].distance, pass.transparent[1].distance);

    harness.Step();
    // Of the six boxes, four are in view, two opaque and two glass. One is culled outright, and
    // the one kept only for its shadow is in neither count.
    EXPECT_EQ(renderer.lastFrame().drawItems, 4);
    EXPECT_EQ(renderer.lastFrame().culled, 1);
}

TEST_F(RenderFrameTest, SunAmbientFogAndLightmapSlotsAreReadEachFrame)
{
    AddCamera("Eye", 0.0f);
    MeshRenderer& wall = AddBox("Wall", {0, 0, 5});
    wall.lightmapIndex = 1;
    GameObject& sunObject = scene->CreateObject("Sun");
    // A light shines along its forward axis: a quarter turn about x swings +z down to -y, hence
    // the direction.y of -1 checked below.
    sunObject.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    Light& sun = sunObject.AddComponent<Light>();
    sun.shadows = LightShadows::Hard;

    auto day = std::make_shared<Texture>(4, 4);
    auto night = std::make_shared<Texture>(4, 4);
    // A reference to the live settings, so later writes through it are seen by the next BuildFrame
    // without being handed over again.
    RenderSettingsData& settings = RenderSettings::current();
    // Slot 0 is empty and slot 1 holds the day map, the slot the wall's index points at.
    settings.lightmaps = {LightmapData{}, LightmapData{day, nullptr}};
    settings.fog = true;

    FrameData frame = renderer.BuildFrame();
    EXPECT_TRUE(frame.sun.present);
    EXPECT_TRUE(frame.sun.shadows);
    EXPECT_FALSE(frame.sun.softShadows);
    EXPECT_NEAR(frame.sun.direction.y, -1.0f, 1e-5f);
    EXPECT_TRUE(frame.settings->fog);
    EXPECT_EQ(frame.cameras[0].opaque[0].lightmap, day.get());

    // A lighting switch replaces the slot's maps; a slot past the list draws without one.
    settings.lightmaps[1].lightmapColor = night;
    EXPECT_EQ(renderer.BuildFrame().cameras[0].opaque[0].lightmap, night.get());
    wall.lightmapIndex = 7;
    EXPECT_EQ(renderer.BuildFrame().cameras[0].opaque[0].lightmap, nullptr);

    sun.SetEnabled(false);
    EXPECT_FALSE(renderer.BuildFrame().sun.present);
}

TEST_F(RenderFrameTest, CullingMasksSelectObjectsAndParticleBatchesByLayer)
{
    Camera& eye = AddCamera("Eye", 0.0f);
    // Each layer is one bit of the mask: all bits are set except bit 5, so this camera sees every
    // layer but that one.
    eye.cullingMask = ~(1 << 5);
    MeshRenderer& hidden = AddBox("OnLayer5", {0, 0, 5});
    hidden.gameObject().SetLayer(5);
    AddBox("Shown", {0, 0, 6});

    ParticleBatch spray;
    spray.particles.resize(3);
    ParticleBatch mist;
    mist.particles.resize(2);
    // A batch belongs to no object here and carries its own layer, which is tested against the
    // same mask.
    mist.layer = 5;
    // Has no particles, so it must not appear in the pass even though it is registered.
    ParticleBatch empty;
    RegisterParticleBatch(spray);
    RegisterParticleBatch(mist);
    RegisterParticleBatch(empty);
    const FrameData frame = renderer.BuildFrame();
    // Unregistered before the first ASSERT: a failing one returns from the test at once, and the
    // registry would go on pointing at locals that are gone. The frame's own pointers stay good,
    // as the batches live to the end of the test.
    UnregisterParticleBatch(spray);
    UnregisterParticleBatch(mist);
    UnregisterParticleBatch(empty);

    ASSERT_EQ(frame.cameras[0].opaque.size(), 1u);
    ASSERT_EQ(frame.cameras[0].particles.size(), 1u);
    EXPECT_EQ(frame.cameras[0].particles[0], &spray);
}

TEST_F(RenderFrameTest, OverlaysDrawBySortOrderThenRegistration)
{
    // Keeps the default sort order, which puts it below the two at 10 although popup is registered
    // before it. Popup and tooltip tie and so keep their order of registration.
    OverlayList hud;
    OverlayList popup;
    popup.sortOrder = 10;
    OverlayList tooltip;
    tooltip.sortOrder = 10;
    RegisterOverlay(popup);
    RegisterOverlay(hud);
    RegisterOverlay(tooltip);
    RegisterOverlay(hud); // twice: still once
    const auto order = RegisteredOverlays();
    UnregisterOverlay(popup);
    UnregisterOverlay(hud);
    UnregisterOverlay(tooltip);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &hud);
    EXPECT_EQ(order[1], &popup);
    EXPECT_EQ(order[2], &tooltip);
}

TEST_F(RenderFrameTest, ARefilledOverlayHoldsOnlyTheNewFrameAndLetsOldTexturesGo)
{
    auto icon = std::make_shared<Texture>(4, 4);
    auto font = std::make_shared<Texture>(4, 4);
    OverlayList list;
    list.AddRect({0, 0, 10, 10}, Color{1, 0, 0, 1}, icon);
    list.AddRect({10, 0, 10, 10}, Color{1, 0, 0, 1}, icon); // joins the first batch
    list.AddRect({0, 10, 10, 10}, Color{1, 1, 1, 1}, font);
    // The same texture as the first batch, but the font's batch lies between. Joining the earlier
    // batch would draw this rectangle under the font's, so a third batch is begun.
    list.AddRect({0, 20, 10, 10}, Color{1, 1, 1, 1}, icon);
    ASSERT_EQ(list.batches().size(), 3u);
    // Two rectangles of four corners each.
    EXPECT_EQ(list.batches()[0].vertices.size(), 8u);

    list.Clear();
    EXPECT_TRUE(list.empty());
    // A count of 1 means that only this test's own pointer is left.
    EXPECT_EQ(font.use_count(), 1) << "a cleared list keeps no texture alive";
    // Drawn without a texture, in the place where the icon's batch was: neither the icon nor the
    // eight old vertices may show through.
    list.AddRect({5, 5, 2, 2}, Color{0, 1, 0, 1});
    ASSERT_EQ(list.batches().size(), 1u);
    const OverlayBatch& only = list.batches()[0];
    EXPECT_EQ(only.texture, nullptr);
    ASSERT_EQ(only.vertices.size(), 4u);
    EXPECT_EQ(only.indices.size(), 6u);
    EXPECT_EQ(only.vertices[0].position, Vector2(5, 5));
}

// A lit variant with a mask of its own, as a game registers one.
const Shader& MaskedShader()
{
    // Registered on the first call only, since a name already taken is refused and more than one
    // test uses this shader.
    static const Shader* shader = []
    {
        ShaderDescription description;
        description.name = "Test/Masked";
        description.surfaceCode = "uniform sampler2D _Mask;\n"
                                  "void Surface(inout vec4 albedo, inout float gloss, inout vec3 emission)\n"
                                  "{ albedo.rgb *= texture(_Mask, vUv).g; }\n";
        // The mask takes unit 1 because the lit shader's main texture already holds unit 0.
        // _Glossiness is declared by the lit shader too, and the default given here replaces that
        // one for this variant.
        description.properties = {TextureProperty("_Mask", 1, Color{0, 0, 0, 1}),
                                  ColorProperty("_Tint", Color{0.5f, 0.25f, 0.0f, 1.0f}),
                                  FloatProperty("_Glossiness", 0.75f), FloatProperty("_Wear", 0.2f)};
        return Shader::Register(description);
    }();
    return *shader;
}

TEST_F(RenderFrameTest, DrawingSendsChangedRowsOfEveryDeclaredTextureAsTheGlBackendWould)
{
    AddCamera("Eye", 0.0f);
    MeshRenderer& crate = AddBox("Crate", {0, 0, 4});
    auto main = std::make_shared<Texture>(8, 8);
    auto mask = std::make_shared<Texture>(16, 16, TextureFormat::R8);
    auto unused = std::make_shared<Texture>(16, 16);
    Material masked(MaskedShader());
    masked.SetMainTexture(main);
    masked.SetTexture("_Mask", mask);
    masked.SetTexture("_Unused", unused); // the shader does not declare it: never sent
    crate.SetMaterial(masked);

    harness.Step();
    // The first frame sends each texture whole: 8 rows and 16 rows.
    EXPECT_EQ(main->uploadStats().rowsUploaded, 8);
    EXPECT_EQ(mask->uploadStats().rowsUploaded, 16);
    // Equal versions mark the mesh as sent; a later change to it would set them apart again.
    EXPECT_EQ(crate.mesh()->gpuVersion, crate.mesh()->version());
    mask->SetPixel(3, 9, Color{0, 0, 0, 1}); // changed, not applied by hand
    harness.Step();
    // Only row 9 was touched, so the count grows by one, from 16 to 17.
    EXPECT_EQ(mask->uploadStats().rowsUploaded, 17);
    harness.Step(); // nothing changed
    // One upload of the whole mask and one of the single row; the idle frame adds none.
    EXPECT_EQ(mask->uploadStats().uploads, 2);
    EXPECT_EQ(main->uploadStats().uploads, 1);
    EXPECT_EQ(unused->uploadStats().uploads, 0);

    // The sky's declared texture is sent the same way.
    auto sky = std::make_shared<Material>(Shader::Skybox());
    auto panorama = std::make_shared<Texture>(4, 2);
    sky->SetMainTexture(panorama);
    RenderSettings::current().skybox = sky;
    harness.Step();
    EXPECT_EQ(panorama->uploadStats().rowsUploaded, 2);
}

TEST_F(RenderFrameTest, MaterialsHoldPropertiesByNameWithTheirShadersDefaults)
{
    // Calling MaskedShader() also registers the shader if no earlier test has, and the Find below
    // relies on that.
    Material masked(MaskedShader());
    EXPECT_EQ(Shader::Find("Test/Masked"), &masked.shader());
    EXPECT_EQ(Shader::Find("Legacy/Diffuse"), nullptr);
    // Declared by the variant, by the lit shader it builds on, and overridden by the variant.
    EXPECT_EQ(masked.GetColor("_Tint"), (Color{0.5f, 0.25f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(masked.GetFloat("_Wear"), 0.2f);
    EXPECT_EQ(masked.GetVector("_MainTex_ST"), Vector4(1, 1, 0, 0));
    EXPECT_FLOAT_EQ(masked.GetFloat("_Glossiness"), 0.75f);
    // The plain lit material keeps its own default, untouched by the variant's 0.75.
    EXPECT_FLOAT_EQ(Material().GetFloat("_Glossiness"), 0.3f);
    EXPECT_TRUE(masked.HasProperty("_Mask"));
    // Declaring a texture and having one are separate: HasProperty is true while the lookup still
    // gives null.
    EXPECT_EQ(masked.GetTexture("_Mask"), nullptr);
    // Not declared, or declared with another type: the neutral values.
    EXPECT_FALSE(masked.HasProperty("_Other"));
    // _Tint is a colour, so asking for it as a float gives 0 and no part of the colour.
    EXPECT_FLOAT_EQ(masked.GetFloat("_Tint"), 0.0f);
    EXPECT_EQ(masked.GetColor("_Other"), (Color{1, 1, 1, 1}));

    auto mask = std::make_shared<Texture>(8, 8, TextureFormat::R8);
    masked.SetTexture("_Mask", mask);
    masked.SetFloat("_Wear", 0.5f);

    // A renderer's own instance starts as a copy and then changes alone.
    MeshRenderer& crate = AddBox("Crate", {0, 0, 3});
    crate.SetSharedMaterial(std::make_shared<Material>(masked));
    // Asking for material() gives the crate its own instance, so this write must not reach the
    // shared one, which stays at 0.75. The mask and the wear of 0.5 set before the copy come
    // along.
    crate.material().SetFloat("_Glossiness", 1.0f);
    EXPECT_FLOAT_EQ(crate.sharedMaterial()->GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(crate.activeMaterial()->GetTexture("_Mask"), mask);
    EXPECT_FLOAT_EQ(crate.activeMaterial()->GetFloat("_Wear"), 0.5f);
    EXPECT_FLOAT_EQ(crate.activeMaterial()->GetFloat("_Glossiness"), 1.0f);
}

TEST(ShaderTest, RegistrationRefusesWhatCouldNotBeBound)
{
    const auto description = [](std::string _name, std::vector<ShaderProperty> _properties)
    {
        ShaderDescription d;
        d.name = std::move(_name);
        d.properties = std::move(_properties);
        return d;
    };
    const Color black{0, 0, 0, 1};
    // Each entry breaks one rule: a name must be given and be unused, a property may be declared
    // once, and a texture unit must lie from 0 to kMaterialTextureUnits - 1 and belong to one
    // texture, counting those of the lit shader underneath. The constant itself is therefore the
    // first unit out of range.
    const struct
    {
        ShaderDescription description;
        const char* reason;
    } refused[] = {
        {description("", {}), "needs a name"},
        {description("Standard", {}), "already registered"},
        {description("Test/Twice", {FloatProperty("_A", 0), ColorProperty("_A", black)}), "declared twice"},
        {description("Test/Unit", {TextureProperty("_Far", Shader::kMaterialTextureUnits, black)}),
         "outside"},
        {description("Test/Negative", {TextureProperty("_Below", -1, black)}), "outside"},
        {description("Test/Shared", {TextureProperty("_A", 2, black), TextureProperty("_B", 2, black)}),
         "shares unit"},
        // The lit shader's main texture holds unit 0.
        {description("Test/OnMain", {TextureProperty("_Detail", 0, black)}), "shares unit"},
    };
    for (const auto& c : refused)
    {
        std::string error;
        EXPECT_EQ(Shader::Register(c.description, &error), nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // An empty name has nothing to look up, and "Standard" is rightly found, as the engine's
        // own shader. For the others a refusal must leave nothing in the registry.
        if (!c.description.name.empty() && c.description.name != "Standard")
        {
            EXPECT_EQ(Shader::Find(c.description.name), nullptr) << c.reason;
        }
    }

    // The engine's own are there under their names, with what they declare.
    EXPECT_EQ(Shader::Find("Standard"), &Shader::Standard());
    EXPECT_EQ(Shader::Find("Unlit"), &Shader::Unlit());
    EXPECT_EQ(Shader::Find("Particles"), &Shader::Particles());
    EXPECT_EQ(Shader::Find("Skybox"), &Shader::Skybox());
    ASSERT_NE(Shader::Skybox().FindProperty("_SunSize"), nullptr);
    EXPECT_FLOAT_EQ(Material(Shader::Skybox()).GetFloat("_SunSize"), 0.04f);
    EXPECT_FLOAT_EQ(Material(Shader::Skybox()).GetFloat("_Exposure"), 1.0f);
}

} // namespace

// A window that shows its last picture until something changes: each kind of change draws once.
TEST_F(RenderFrameTest, SkippingDrawsAFrameOnlyWhenItsPictureChangesOrARedrawIsAsked)
{
    AddCamera("Eye", 0.0f, {0.0f, 0.0f, -5.0f});
    MeshRenderer& box = AddBox("Box", {0.0f, 0.0f, 0.0f});
    // Set before the first step, which must draw all the same because there is no earlier picture
    // to keep.
    renderer.SetSkipRepeatedFrames(true);
    // Each call steps the harness by a frame, so two calls in a row ask about two different
    // frames.
    const auto drew = [this]
    {
        harness.Step();
        return renderer.drewLastFrame();
    };
    EXPECT_TRUE(drew()) << "the first frame";
    EXPECT_FALSE(drew());

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    // The changes are not undone and pile up; each is judged only against the frame just before
    // it.
    const Change changes[] = {
        {"the box moves",
         [&]
         {
             box.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
         }},
        {"its colour",
         [&]
         {
             box.material().SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
         }},
        {"the fog, changed in place",
         []
         {
             RenderSettings::current().fog = true;
         }},
        {"the ambient light",
         []
         {
             RenderSettings::current().SetAmbientLight(Color{0.1f, 0.2f, 0.3f, 1.0f});
         }},
        {"the screen size",
         []
         {
             Screen::SetSize(300, 200);
         }},
        {"a redraw asked for",
         [this]
         {
             // Nothing in the picture differs here. The request alone forces the frame, and it is
             // used up by it, as the second drew() in the loop shows.
             renderer.RedrawNextFrame();
         }},
    };
    for (const Change& change : changes)
    {
        change.make();
        EXPECT_TRUE(drew()) << change.what;
        EXPECT_FALSE(drew()) << "after " << change.what;
    }

    // The scene is the same as in the last skipped frame, so only the switch can account for this
    // one being drawn.
    renderer.SetSkipRepeatedFrames(false);
    EXPECT_TRUE(drew()) << "without skipping every frame draws";
}
