/*
 * Draws small scenes in a real GL window and checks the pixels that come back, so shaders, camera
 * order, lighting, overlays and scaling are judged by what reaches the screen. A test builds its
 * scene with the Add helpers, calls Shoot() for an image, then averages patches of it with Ground,
 * Dirty, Clean or MeanColor. Ground projects through the main camera as it stands at the time of
 * the call, so that camera must not move between the shot and the measurement. Changes to
 * materials, lights and render settings carry over from one shot to the next within a test, which
 * makes the order of the steps matter.
 */
#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/CleanableShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;
using render_testing::ColorDistance;
using render_testing::Luminance;
using render_testing::MeanColor;

namespace
{

constexpr int W = render_testing::GlFixture::kWidth;
constexpr int H = render_testing::GlFixture::kHeight;

// Small scenes drawn for real. The camera looks straight down at a plane, so that screen
// right is +X (texture u) and screen up is +Z (texture v).
class GlRenderTest : public render_testing::GlFixture
{
protected:
    // Builds the window side first, then loads a scene whose callback hands its address to the
    // test.
    void SetUp() override
    {
        GlFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here; otherwise the harness would be used after a failed start.
        if (HasFatalFailure())
        {
            return;
        }
        // The callback fills the scene member when LoadScene runs, so registration has to come
        // first and no helper may be used before both calls are done.
        harness->RegisterScene(0, "Test", [this](Scene& _scene) { scene = &_scene; });
        harness->LoadScene(0);
    }

    // Pitching the camera by 90 degrees points it at the ground. At height 2 a 60 degree field
    // spans 2 * 2 * tan(30) = 2.31 units there, so the default 2 unit plane fits with a little
    // background around it; at height 4 the span is 4.62.
    Camera& AddTopCamera(float _height = 2.0f)
    {
        GameObject& object = scene->CreateObject("Camera");
        object.transform().SetLocalPosition({0.0f, _height, 0.0f});
        object.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        Camera& camera = object.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
        camera.fieldOfView = 60.0f;
        // Ground and the sampling lambda further down find their camera through Camera::main(), so
        // the camera that looks at the ground is the one that carries this tag.
        camera.gameObject().SetTag("MainCamera");
        return camera;
    }

    // The plane stays at the origin unless the caller moves it. Each call names its object
    // "Plane", and the shadow test later finds its ground by that name, so a second plane there
    // would make the lookup ambiguous.
    MeshRenderer& AddPlane(const std::shared_ptr<Material>& _material, const Vector2& _size = Vector2(2.0f))
    {
        GameObject& object = scene->CreateObject("Plane");
        return object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Plane(_size, 8)),
                                                 _material);
    }

    // By default the light travels straight down and meets flat ground head on. An intensity below
    // 1 leaves headroom, so tests that expect something to get brighter are not cut off at white.
    Light& AddSun(const Vector3& _euler = Vector3(90.0f, 0.0f, 0.0f))
    {
        GameObject& object = scene->CreateObject("Sun");
        object.transform().SetLocalEulerAngles(_euler);
        Light& light = object.AddComponent<Light>();
        light.intensity = 0.6f;
        return light;
    }

    // Left half of the mask dirty, right half clean.
    static std::shared_ptr<Texture> HalfDirtyMask(TextureFormat _format)
    {
        // Only columns 0 to 31 of 64 are written, so the dirt ends at u = 0.5, which is world x =
        // 0 on the default plane. The other texels keep what a new texture holds.
        auto mask = std::make_shared<Texture>(64, 64, _format);
        for (int y = 0; y < 64; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                // The full value sits in green with red at zero, and the same call is used for
                // RGBA32 and R8 masks, so callers can compare the two formats from one pattern.
                mask->SetPixel(x, y, Color{0.0f, 1.0f, 0.0f, 1.0f});
            }
        }
        return mask;
    }

    static std::shared_ptr<Material> Cleanable(std::shared_ptr<Texture> _mask)
    {
        auto material = std::make_shared<Material>(jetwash::CleanableShader::Get());
        material->SetColor(Color{0.45f, 0.45f, 0.5f, 1.0f}); // dark enough that the sheen does not saturate
        material->SetTexture("_DirtMask", std::move(_mask));
        return material;
    }

    // Mean colour of the screen area where the world rectangle x0..x1, z0..z1 on the ground shows.
    Color Ground(const Image& _image, float _x0, float _z0, float _x1, float _z1) const
    {
        // The result is used without a check, so a test needs a main camera, normally from
        // AddTopCamera, before it calls Ground, Dirty or Clean.
        const Camera* camera = Camera::main();
        const Vector3 a = camera->WorldToScreenPoint({_x0, 0.0f, _z0});
        const Vector3 b = camera->WorldToScreenPoint({_x1, 0.0f, _z1});
        // Taking the smaller and larger coordinate of both corners gives MeanColor an ordered
        // rectangle even if the camera's orientation swaps left and right or top and bottom.
        return MeanColor(_image, static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                         static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y)));
    }
    // The plane is 2 m square at the origin: its left half is dirty, its right half clean.
    Color Dirty(const Image& _image) const { return Ground(_image, -0.8f, -0.8f, -0.2f, 0.8f); }
    // Both patches stop 0.2 short of x = 0 and of the outer edges, so filtering along the dirt
    // border and the background around the plane stay out of the averages.
    Color Clean(const Image& _image) const { return Ground(_image, 0.2f, -0.8f, 0.8f, 0.8f); }

    // Not owned: it is the scene the harness loaded, and it is null until SetUp has run.
    Scene* scene = nullptr;
};

TEST_F(GlRenderTest, DirtyPartOfTheMaskIsDrawnAsGrimeAndTheCompactMaskLooksTheSame)
{
    AddTopCamera();
    AddSun();
    MeshRenderer& plane = AddPlane(Cleanable(HalfDirtyMask(TextureFormat::RGBA32)));
    const Image rgba = Shoot();
    Keep(rgba, "mask-rgba");
    EXPECT_GT(ColorDistance(Dirty(rgba), Clean(rgba)), 0.25f);
    // Distance alone would also accept dirt that is brighter than the clean half, so the direction
    // of the difference is checked separately.
    EXPECT_LT(Luminance(Dirty(rgba)), Luminance(Clean(rgba)) - 0.2f);
    // Grime is brown: more red than blue.
    EXPECT_GT(Dirty(rgba).r, Dirty(rgba).b);

    // Only the material changes; plane, light and camera are the same, so any difference between
    // the two shots comes from the mask format.
    plane.SetSharedMaterial(Cleanable(HalfDirtyMask(TextureFormat::R8)));
    const Image compact = Shoot();
    EXPECT_LT(ColorDistance(Dirty(rgba), Dirty(compact)), 0.02f);
    EXPECT_LT(ColorDistance(Clean(rgba), Clean(compact)), 0.02f);
}

TEST_F(GlRenderTest, RowsUploadedAfterCleaningShowOnScreen)
{
    AddTopCamera();
    AddSun();
    auto mask = HalfDirtyMask(TextureFormat::R8);
    // The material receives a copy of the shared pointer, so the texels edited below belong to the
    // very texture that is being drawn.
    AddPlane(Cleanable(mask));
    const Image before = Shoot();
    // The counter keeps running, so it is read after the first shot; rows uploaded up to then are
    // left out of the difference checked below.
    const auto rowsBefore = mask->uploadStats().rowsUploaded;

    // Clean the top quarter of the dirty half: the rows of texture v 0.75..1 = screen top.
    for (int y = 48; y < 64; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            // R8 has one byte per texel, so x is the byte offset within a row, while rowStride
            // gives the distance between rows. Writing through data() tells the texture nothing
            // about the change, hence the MarkRowsDirty call that follows.
            mask->data()[y * mask->rowStride() + x] = 0;
        }
    }
    // Both ends are included: 48 to 63 is 63 - 48 + 1 = 16 rows, the number expected after Apply.
    // The counter is read before the next shot, so Apply itself must do the upload.
    mask->MarkRowsDirty(48, 63);
    mask->Apply();
    EXPECT_EQ(mask->uploadStats().rowsUploaded - rowsBefore, 16);
    const Image after = Shoot();
    Keep(after, "mask-rows");

    // The cleaned band (v 0.75..1, world z 0.5..1) now looks clean; the rest of the dirty half
    // is as it was.
    EXPECT_GT(
        ColorDistance(Ground(before, -0.8f, 0.6f, -0.2f, 0.9f), Ground(after, -0.8f, 0.6f, -0.2f, 0.9f)),
        0.25f);
    // The cleaned band is compared with the clean half at the same z range, which shows that it
    // became truly clean and not merely different.
    EXPECT_LT(ColorDistance(Ground(after, -0.8f, 0.6f, -0.2f, 0.9f), Ground(after, 0.2f, 0.6f, 0.8f, 0.9f)),
              0.05f);
    EXPECT_LT(
        ColorDistance(Ground(before, -0.8f, -0.8f, -0.2f, 0.3f), Ground(after, -0.8f, -0.8f, -0.2f, 0.3f)),
        0.02f);
}

TEST_F(GlRenderTest, HighlightBrightensTheRemainingDirtAsItRisesAndSheenSweepsTheObject)
{
    AddTopCamera();
    AddSun();
    MeshRenderer& plane = AddPlane(Cleanable(HalfDirtyMask(TextureFormat::R8)));
    // One reference is kept for the whole test, so each SetFloat below adds to the state left by
    // the previous steps.
    Material& material = plane.material();
    const Image plain = Shoot();

    // The switch and the value are separate uniforms. The shots use the value at 0.3 and then 1.0
    // with the switch on, and later the switch goes off while the value stays at 1.0.
    material.SetFloat("_showDustRemains", 1.0f);
    material.SetFloat("_dustRemainTime", 0.3f);
    const Image rising = Shoot();
    material.SetFloat("_dustRemainTime", 1.0f);
    const Image full = Shoot();
    Keep(full, "highlight");
    EXPECT_GT(Luminance(Dirty(rising)), Luminance(Dirty(plain)) + 0.05f);
    EXPECT_GT(Luminance(Dirty(full)), Luminance(Dirty(rising)) + 0.1f);
    EXPECT_GT(ColorDistance(Dirty(full), Dirty(plain)), 0.3f);
    EXPECT_LT(ColorDistance(Clean(full), Clean(plain)), 0.02f); // only dirt is highlighted

    // Switched off, the value alone does nothing.
    material.SetFloat("_showDustRemains", 0.0f);
    // This also returns the picture to the plain state, which matters because the sheen below is
    // measured as a gain over the plain shot.
    EXPECT_LT(ColorDistance(Dirty(Shoot()), Dirty(plain)), 0.02f);

    // The sheen is a band that moves with its timer: two timers brighten different places.
    material.SetFloat("_onDustComplete", 1.0f);
    material.SetFloat("_onDustCompleteTimer", 0.3f);
    const Image early = Shoot();
    material.SetFloat("_onDustCompleteTimer", 0.7f);
    const Image late = Shoot();
    Keep(late, "sheen");
    float earlyGain = 0.0f;
    float lateGain = 0.0f;
    // The plane is cut into strips 0.3 wide, starting at x = -0.9, because a narrow band would be
    // diluted in an average over the whole plane.
    for (float x = -0.9f; x < 0.9f; x += 0.3f)
    {
        const float e = Luminance(Ground(early, x, -0.9f, x + 0.3f, 0.9f)) -
                        Luminance(Ground(plain, x, -0.9f, x + 0.3f, 0.9f));
        const float l = Luminance(Ground(late, x, -0.9f, x + 0.3f, 0.9f)) -
                        Luminance(Ground(plain, x, -0.9f, x + 0.3f, 0.9f));
        // The sheen may only add light. The margin of 0.01 allows for rounding in strips that the
        // band does not touch.
        EXPECT_GT(e, -0.01f);
        EXPECT_GT(l, -0.01f);
        // The largest gain over the strips is kept, so the test need not know where the band is at
        // a given timer value.
        earlyGain = std::max(earlyGain, e);
        lateGain = std::max(lateGain, l);
    }
    EXPECT_GT(earlyGain, 0.1f);
    EXPECT_GT(lateGain, 0.1f);
    // The clean half must differ between the two timers, which shows both that the band has moved
    // and that it is not limited to dirt.
    EXPECT_GT(ColorDistance(Clean(early), Clean(late)), 0.05f);
}

TEST_F(GlRenderTest, CamerasDrawInDepthOrderInTheirViewportsAndDisabledOnesDoNot)
{
    // Each camera clears to its own colour and the scene has no meshes, so the colour of a pixel
    // tells which camera cleared it last.
    Camera& back = AddTopCamera();
    back.backgroundColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    GameObject& shopObject = scene->CreateObject("Shop");
    Camera& shop = shopObject.AddComponent<Camera>();
    shop.depth = 3.0f;
    // The rectangle is x, y, width and height as fractions of the window: this one starts at the
    // middle and covers the right half at full height.
    shop.rect = Vector4(0.5f, 0.0f, 0.5f, 1.0f);
    shop.clearFlags = CameraClearFlags::SolidColor;
    shop.backgroundColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    GameObject& cutObject = scene->CreateObject("CutScene");
    Camera& cut = cutObject.AddComponent<Camera>();
    // With the highest depth and no rect of its own, this camera covers the whole window once
    // enabled, hiding both others; while disabled it must leave no trace.
    cut.depth = 5.0f;
    cut.clearFlags = CameraClearFlags::SolidColor;
    cut.backgroundColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    cut.SetEnabled(false);

    Image image = Shoot();
    // Both patches keep 2 pixels away from the seam at W / 2, so rounding of the viewport edge
    // cannot mix the two colours.
    EXPECT_LT(ColorDistance(MeanColor(image, 0, 0, W / 2 - 2, H), Color{0, 0, 1, 1}), 0.02f);
    EXPECT_LT(ColorDistance(MeanColor(image, W / 2 + 2, 0, W, H), Color{1, 0, 0, 1}), 0.02f);

    cut.SetEnabled(true);
    image = Shoot();
    EXPECT_LT(ColorDistance(MeanColor(image, 0, 0, W, H), Color{0, 1, 0, 1}), 0.02f);

    // A camera that clears depth only draws over what the earlier ones left.
    cut.clearFlags = CameraClearFlags::Depth;
    image = Shoot();
    EXPECT_LT(ColorDistance(MeanColor(image, 0, 0, W / 2 - 2, H), Color{0, 0, 1, 1}), 0.02f);
}

TEST_F(GlRenderTest, SkyboxClearShowsTheSkyNotTheBackground)
{
    GameObject& object = scene->CreateObject("Camera");
    object.transform().SetLocalEulerAngles({-30.0f, 0.0f, 0.0f}); // looking up a little
    Camera& camera = object.AddComponent<Camera>();
    // Magenta does not occur in the sky colours set below, so a fallback to the background cannot
    // be mistaken for sky.
    camera.backgroundColor = Color{1.0f, 0.0f, 1.0f, 1.0f};
    camera.clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>(Shader::Skybox());
    sky->SetColor("_TopColor", Color{0.1f, 0.3f, 0.9f, 1.0f});
    sky->SetColor("_HorizonColor", Color{0.9f, 0.9f, 0.9f, 1.0f});
    RenderSettings::current().skybox = sky;
    const Image image = Shoot();
    Keep(image, "skybox");
    // Image rows count from the bottom, so the last ten rows are the top of the screen.
    const Color top = MeanColor(image, 0, H - 10, W, H);
    const Color bottom = MeanColor(image, 0, 0, W, 10);
    EXPECT_GT(top.b, top.r + 0.2f);
    EXPECT_GT(Luminance(bottom), Luminance(top)); // brighter towards the horizon
    EXPECT_GT(ColorDistance(top, camera.backgroundColor), 0.3f);

    sky->SetFloat("_Clouds", 1.0f); // overcast: the high sky turns white
    const Color overcast = MeanColor(Shoot(), 0, H - 10, W, H);
    EXPECT_GT(Luminance(overcast), Luminance(top) + 0.2f);
    // Brightness alone could also come from a brighter blue; a small gap between blue and red
    // shows that the colour has really turned towards white.
    EXPECT_LT(overcast.b - overcast.r, 0.15f);

    // The camera still asks for a skybox here; only the material is missing, so this covers the
    // fallback inside the skybox clear.
    RenderSettings::current().skybox = nullptr; // no sky: the background colour
    EXPECT_LT(ColorDistance(MeanColor(Shoot(), 0, 0, W, H), camera.backgroundColor), 0.02f);
}

TEST_F(GlRenderTest, ASkyboxWithAPanoramaShowsItInsteadOfTheGradient)
{
    GameObject& object = scene->CreateObject("Camera");
    object.AddComponent<Camera>().clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>(Shader::Skybox());
    auto panorama = std::make_shared<Texture>(8, 4);
    // With a single colour in every texel, the expected result does not depend on how view
    // directions map to the panorama.
    panorama->Fill(Color{0.9f, 0.5f, 0.1f, 1.0f});
    sky->SetMainTexture(panorama);
    RenderSettings::current().skybox = sky;
    // Compares with the stored texel and not with the literal colour, so any rounding done when
    // the texture was filled is part of both sides.
    EXPECT_LT(ColorDistance(MeanColor(Shoot(), 0, 0, W, H), panorama->GetPixel(0, 0)), 0.02f);
    sky->SetMainTexture(nullptr); // the gradient again
    EXPECT_GT(ColorDistance(MeanColor(Shoot(), 0, 0, W, H), panorama->GetPixel(0, 0)), 0.2f);
}

TEST_F(GlRenderTest, SunCastsShadowsAndAmbientFogAndLightmapsChangeTheLight)
{
    AddTopCamera(4.0f);
    Light& sun = AddSun();
    sun.shadows = LightShadows::Hard;
    sun.shadowStrength = 1.0f;
    auto grey = std::make_shared<Material>();
    grey->SetColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
    grey->SetFloat("_Glossiness", 0.0f);
    AddPlane(grey, Vector2(8.0f));
    GameObject& blocker = scene->CreateObject("Blocker");
    blocker.transform().SetLocalPosition({-1.0f, 1.5f, 0.0f});
    blocker.transform().SetLocalScale({0.8f, 0.1f, 0.8f});
    blocker.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Box()), grey);

    // The blocker is seen from above: look at ground beside it, shadowed ground cannot be seen
    // straight down. Tilt the sun so that the shadow falls to the side.
    sun.transform().SetLocalEulerAngles({60.0f, 90.0f, 0.0f}); // travels down and towards +X
    Image image = Shoot();
    Keep(image, "shadow");
    // The shadow moves sideways by height / tan(pitch): 1.5 / tan(60) = 0.87, so its centre lies
    // at x = -1 + 0.87 = -0.13. Seen from height 4, the blocker's centre covers the ground at -1 *
    // 4 / 2.5 = -1.6, well clear of the patch measured here.
    const float shadowX = -1.0f + 1.5f / std::tan(glm::radians(60.0f));
    const Color shaded = Ground(image, shadowX - 0.15f, -0.15f, shadowX + 0.15f, 0.15f);
    const Color lit = Ground(image, 1.2f, -0.15f, 1.5f, 0.15f);
    EXPECT_LT(Luminance(shaded), Luminance(lit) * 0.7f);

    sun.shadows = LightShadows::None;
    image = Shoot();
    // With shadows off the same patch must match the lit one, which shows that the darkness came
    // from the shadow and not from the place on the ground.
    EXPECT_LT(ColorDistance(Ground(image, shadowX - 0.15f, -0.15f, shadowX + 0.15f, 0.15f), lit), 0.03f);

    // Ambient light alone, then fog over the distant ground, then a baked lightmap.
    sun.SetEnabled(false);
    RenderSettingsData& settings = RenderSettings::current();
    settings.SetAmbientLight(Color{0.2f, 0.2f, 0.2f, 1.0f});
    const Color dim = Ground(Shoot(), 1.2f, -0.15f, 1.5f, 0.15f);
    // Three times the ambient light has to give more than twice the brightness, which leaves room
    // for rounding and small fixed contributions.
    settings.SetAmbientLight(Color{0.6f, 0.6f, 0.6f, 1.0f});
    const Color bright = Ground(Shoot(), 1.2f, -0.15f, 1.5f, 0.15f);
    EXPECT_GT(Luminance(bright), Luminance(dim) * 2.0f);

    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    settings.fogStartDistance = 0.0f;
    // The camera is 4 above the ground, so even straight down the fog has reached 4 / 4.2 = 95
    // percent, and the ground must look almost purely red.
    settings.fogEndDistance = 4.2f;
    const Color fogged = Ground(Shoot(), 1.2f, -0.15f, 1.5f, 0.15f);
    EXPECT_GT(fogged.r, fogged.g + 0.3f);
    // Must be off again before the lightmap shots, or the fog would cover the difference between
    // the two maps.
    settings.fog = false;

    auto lightmap = std::make_shared<Texture>(4, 4);
    lightmap->Fill(Color{0.1f, 0.1f, 0.1f, 1.0f});
    settings.lightmaps = {LightmapData{lightmap, nullptr}};
    MeshRenderer& ground = *scene->Find("Plane")->GetComponent<MeshRenderer>();
    // The index picks an entry of settings.lightmaps, so the list has to hold that entry before
    // the next shot.
    ground.lightmapIndex = 0;
    const Color darkMap = Ground(Shoot(), 1.2f, -0.15f, 1.5f, 0.15f);
    // A lighting switch puts another map in the slot.
    auto daylight = std::make_shared<Texture>(4, 4);
    daylight->Fill(Color{0.5f, 0.5f, 0.5f, 1.0f});
    // Only the entry changes; the renderer keeps index 0 and must pick up the new map on the next
    // shot.
    settings.lightmaps[0].lightmapColor = daylight;
    const Color dayMap = Ground(Shoot(), 1.2f, -0.15f, 1.5f, 0.15f);
    // The maps differ by 0.5 / 0.1 = 5 times, so a factor of 3 is a cautious lower limit.
    EXPECT_GT(Luminance(dayMap), Luminance(darkMap) * 3.0f);
}

TEST_F(GlRenderTest, OverlaysLandOnTheirPixelsAndParticlesBlendOverTheScene)
{
    AddTopCamera();
    OverlayList hud;
    hud.AddRect(Vector4(10.0f, 20.0f, 40.0f, 30.0f), Color{0.0f, 1.0f, 0.0f, 1.0f});
    // Half of white over the black background gives 0.5 * 1 + 0.5 * 0 = 0.5 in each channel, the
    // value checked below.
    hud.AddRect(Vector4(100.0f, 20.0f, 40.0f, 30.0f), Color{1.0f, 1.0f, 1.0f, 0.5f});
    RegisterOverlay(hud);
    ParticleBatch drops;
    drops.particles.push_back({Vector3(0.0f, 1.0f, 0.0f), 0.6f, Color{1.0f, 0.0f, 0.0f, 1.0f}});
    RegisterParticleBatch(drops);
    const Image image = Shoot();
    // Both lists are locals of this test, so they are taken out again before they go out of scope.
    UnregisterParticleBatch(drops);
    UnregisterOverlay(hud);
    Keep(image, "overlay");

    // Origin bottom-left: the rectangle covers x 10..50, y 20..50 counted from the bottom.
    EXPECT_LT(ColorDistance(MeanColor(image, 12, 22, 48, 48), Color{0, 1, 0, 1}), 0.02f);
    // This is the same rectangle mirrored to the top of the window. It must stay black, or the
    // overlay's y axis would be upside down.
    EXPECT_LT(ColorDistance(MeanColor(image, 12, H - 48, 48, H - 22), Color{0, 0, 0, 1}), 0.02f);
    // Half-transparent white over black.
    EXPECT_NEAR(MeanColor(image, 102, 22, 138, 48).g, 0.5f, 0.05f);
    // The droplet in the middle of the screen, softer at its rim.
    const Color centre = MeanColor(image, W / 2 - 2, H / 2 - 2, W / 2 + 2, H / 2 + 2);
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, centre.r);
}

// A scaled-down scene still fills its cameras' viewports and is stretched smooth, the overlays
// stay sharp at the window's resolution, and going back to High draws exactly what it drew.
TEST_F(GlRenderTest, AScaledSceneFillsItsViewportsUnderSharpOverlaysAndHighComesBackExactly)
{
    Camera& left = AddTopCamera(4.0f);
    left.backgroundColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    left.rect = Vector4(0.0f, 0.0f, 0.5f, 1.0f);
    Camera& right = scene->CreateObject("Right").AddComponent<Camera>();
    right.depth = 2.0f;
    right.rect = Vector4(0.5f, 0.0f, 0.5f, 1.0f);
    right.clearFlags = CameraClearFlags::SolidColor;
    right.backgroundColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    Light& sun = AddSun(Vector3(60.0f, 30.0f, 0.0f));
    sun.shadows = LightShadows::Hard;
    auto grey = std::make_shared<Material>();
    grey->SetColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
    AddPlane(grey, Vector2(3.0f));
    GameObject& blocker = scene->CreateObject("Blocker");
    blocker.transform().SetLocalPosition({-0.5f, 1.0f, 0.0f});
    blocker.transform().SetLocalScale({0.5f, 0.1f, 0.5f});
    blocker.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Box()), grey);
    OverlayList hud;
    // The left edge at x = 11 is odd on purpose: on a half-size grid pixels 10 and 11 share cell
    // 5, so an overlay drawn at that size could not separate them.
    hud.AddRect(Vector4(11.0f, 21.0f, 40.0f, 30.0f), Color{0.0f, 1.0f, 0.0f, 1.0f});
    RegisterOverlay(hud);

    const Image high = Shoot();
    renderer->backend().SetQuality(RenderQuality{0, 512, 0.5f});
    const Image low = Shoot();
    // The default quality has to equal the one used for the first shot, since the last image is
    // compared with it byte by byte.
    renderer->backend().SetQuality(RenderQuality{});
    const Image again = Shoot();
    // Comes before the ASSERT lines, because a failing ASSERT leaves the function and would skip
    // the call while hud is destroyed.
    UnregisterOverlay(hud);
    Keep(low, "scaled");

    // The image must keep the window's size even though the scene was drawn coarser; the pixel
    // positions below rely on it.
    ASSERT_EQ(low.width, W);
    ASSERT_EQ(low.height, H);
    EXPECT_LT(ColorDistance(MeanColor(low, W / 2 + 4, H - 20, W - 4, H - 4), Color{1, 0, 0, 1}), 0.02f);
    EXPECT_LT(ColorDistance(MeanColor(low, 4, H - 20, 10, H - 4), Color{0, 0, 1, 1}), 0.02f);
    // The overlay's edge falls between two pixels, off the scaled scene's grid: still sharp.
    EXPECT_LT(ColorDistance(MeanColor(low, 11, 30, 12, 31), Color{0, 1, 0, 1}), 0.02f);
    EXPECT_GT(ColorDistance(MeanColor(low, 10, 30, 11, 31), Color{0, 1, 0, 1}), 0.5f);
    // Guards the test itself: if the quality setting had no effect, the other checks on the low
    // image would pass without proving anything.
    EXPECT_NE(low.rgba, high.rgba) << "the scene is drawn coarser";
    EXPECT_EQ(again.rgba, high.rgba);
}

TEST_F(GlRenderTest, UnlitSurfacesShowTheirColourWhateverTheLight)
{
    AddTopCamera();
    Light& sun = AddSun();
    auto sign = std::make_shared<Material>(Shader::Unlit());
    sign->SetColor(Color{0.2f, 0.6f, 0.4f, 1.0f});
    AddPlane(sign);
    const Color lit = Ground(Shoot(), -0.5f, -0.5f, 0.5f, 0.5f);
    EXPECT_LT(ColorDistance(lit, sign->color()), 0.02f);
    // With the sun off and the ambient light black, a lit surface would turn dark; this one has to
    // keep its colour.
    sun.SetEnabled(false);
    RenderSettings::current().SetAmbientLight(Color{0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_LT(ColorDistance(Ground(Shoot(), -0.5f, -0.5f, 0.5f, 0.5f), lit), 0.01f);
}

// Shaders registered the way a game does: a lit variant, a shader with its own sources, and
// one whose GLSL does not compile.
const Shader& RegisteredOnce(ShaderDescription _description)
{
    // Looks the name up first, so a repeated call gets the shader registered earlier. The new
    // description is then ignored, even if it differs.
    const Shader* shader = Shader::Find(_description.name);
    return shader ? *shader : *Shader::Register(std::move(_description));
}

const Shader& PaintVariant()
{
    ShaderDescription d;
    d.name = "Test/Paint";
    d.defines = "#define UNLIT 1\n";
    d.surfaceCode = "uniform vec4 _Paint;\nuniform sampler2D _Stripe;\n"
                    "void Surface(inout vec4 albedo, inout float gloss, inout vec3 emission)\n"
                    "{ albedo.rgb = _Paint.rgb * texture(_Stripe, vUv).rgb; }\n";
    d.properties = {ColorProperty("_Paint", Color{0.8f, 0.2f, 0.1f, 1.0f}),
                    TextureProperty("_Stripe", 3, Color{1.0f, 1.0f, 0.5f, 1.0f})};
    return RegisteredOnce(std::move(d));
}

// Brings both shader stages itself instead of a Surface function, so it has to do its own
// transform. It outputs _Fill times _Strength: at strength 0.5 the default fill becomes (0.05,
// 0.35, 0.15).
const Shader& FlatFill()
{
    ShaderDescription d;
    d.name = "Test/Flat";
    d.program = ShaderProgramKind::Custom;
    d.vertexSource =
        "layout(location = 0) in vec3 aPosition;\nuniform mat4 uModel;\nuniform mat4 uViewProjection;\n"
        "void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }\n";
    d.fragmentSource = "uniform vec4 _Fill;\nuniform float _Strength;\nout vec4 fragColor;\n"
                       "void main() { fragColor = vec4(_Fill.rgb * _Strength, 1.0); }\n";
    d.properties = {ColorProperty("_Fill", Color{0.1f, 0.7f, 0.3f, 1.0f}), FloatProperty("_Strength", 1.0f)};
    return RegisteredOnce(std::move(d));
}

TEST_F(GlRenderTest, RegisteredShadersDrawWithTheirDeclaredPropertiesAndABrokenOneIsLeftOut)
{
    AddTopCamera();
    AddSun();
    auto paint = std::make_shared<Material>(PaintVariant());
    MeshRenderer& plane = AddPlane(paint);
    // Defaults: the declared colour times the declared fallback of the texture.
    EXPECT_LT(ColorDistance(Ground(Shoot(), -0.5f, -0.5f, 0.5f, 0.5f), Color{0.8f, 0.2f, 0.05f, 1.0f}),
              0.02f);
    paint->SetColor("_Paint", Color{0.2f, 0.4f, 0.9f, 1.0f});
    paint->SetTexture("_Stripe", HalfDirtyMask(TextureFormat::RGBA32)); // left half green, right black
    const Image striped = Shoot();
    // Paint times green is (0.2 * 0, 0.4 * 1, 0.9 * 0) = (0, 0.4, 0) on the left; on the right the
    // black texels cancel the paint completely.
    EXPECT_LT(ColorDistance(Dirty(striped), Color{0.0f, 0.4f, 0.0f, 1.0f}), 0.02f);
    EXPECT_LT(ColorDistance(Clean(striped), Color{0.0f, 0.0f, 0.0f, 1.0f}), 0.02f);

    auto flat = std::make_shared<Material>(FlatFill());
    plane.SetSharedMaterial(flat);
    EXPECT_LT(ColorDistance(Ground(Shoot(), -0.5f, -0.5f, 0.5f, 0.5f), Color{0.1f, 0.7f, 0.3f, 1.0f}), 0.02f);
    flat->SetFloat("_Strength", 0.5f);
    EXPECT_LT(ColorDistance(Ground(Shoot(), -0.5f, -0.5f, 0.5f, 0.5f), Color{0.05f, 0.35f, 0.15f, 1.0f}),
              0.02f);

    // Capturing starts before the broken shader is first used, so its error message cannot slip
    // past the count.
    testing_support::LogCapture log;
    ShaderDescription broken;
    broken.name = "Test/Broken";
    broken.surfaceCode =
        "void Surface(inout vec4 albedo, inout float gloss, inout vec3 emission) { nonsense; }\n";
    plane.SetSharedMaterial(std::make_shared<Material>(RegisteredOnce(broken)));
    MeshRenderer& other = AddPlane(flat, Vector2(0.5f));
    // Raised by 0.01 so that the two planes never share a depth. It spans x 0.35 to 0.85, which
    // encloses the patch measured below.
    other.transform().SetLocalPosition({0.6f, 0.01f, 0.0f});
    const Image withBroken = Shoot();
    // The second draw is there only for the log count: it would add another message if the failed
    // compile were tried again.
    Shoot();
    EXPECT_EQ(log.Count("shader \"Test/Broken\""), 1) << "logged once, not every frame";
    // The large plane with the broken shader must leave the black background visible, while the
    // small plane in the same frame is still drawn.
    EXPECT_LT(ColorDistance(Ground(withBroken, -0.8f, -0.8f, -0.2f, 0.8f), Color{0, 0, 0, 1}), 0.02f);
    EXPECT_LT(
        ColorDistance(Ground(withBroken, 0.45f, -0.15f, 0.75f, 0.15f), Color{0.05f, 0.35f, 0.15f, 1.0f}),
        0.02f);
}

TEST_F(GlRenderTest, TransparentMaterialsBlendOverWhatIsBehindThem)
{
    AddTopCamera();
    auto blue = std::make_shared<Material>(Shader::Unlit());
    blue->SetColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    AddPlane(blue);
    auto glass = std::make_shared<Material>(Shader::Unlit());
    glass->SetColor(Color{1.0f, 0.0f, 0.0f, 0.5f});
    glass->transparent = true;
    GameObject& pane = scene->CreateObject("Pane");
    pane.transform().SetLocalPosition({0.5f, 0.5f, 0.0f}); // over the right half only
    // The pane spans x 0 to 1 at height 0.5. From height 2 it covers the ground up to 1 * 2 / 1.5
    // = 1.33, so the right patch lies wholly behind it and the left one wholly outside.
    pane.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Plane({1.0f, 2.0f})), glass);

    const Image image = Shoot();
    const Color mixed = Ground(image, 0.2f, -0.5f, 0.8f, 0.5f);
    // Red at alpha 0.5 over blue gives 0.5 red and 0.5 blue; without blending the result would be
    // one pure colour.
    EXPECT_NEAR(mixed.r, 0.5f, 0.05f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.05f);
    EXPECT_LT(ColorDistance(Ground(image, -0.8f, -0.5f, -0.2f, 0.5f), Color{0, 0, 1, 1}), 0.02f);
}

TEST_F(GlRenderTest, SurfacesUnderUnevenScaleAreLitByTheirTrueSlope)
{
    AddTopCamera(4.0f);
    AddSun().intensity = 1.0f;
    // No ambient light and a sun of strength 1 leave brightness = 0.8 * cos(slope), so the slope
    // can be read from the pixel.
    RenderSettings::current().SetAmbientLight(Color{0.0f, 0.0f, 0.0f, 1.0f});
    auto grey = std::make_shared<Material>();
    grey->SetColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
    grey->SetFloat("_Glossiness", 0.0f);

    // Turned 45 degrees, then squashed to half its depth: the surface now slopes at atan(2).
    GameObject& squashed = scene->CreateObject("Squashed");
    squashed.transform().SetLocalPosition({0.9f, 0.0f, 0.0f});
    // The scale sits on the parent, so the child is rotated first and squashed afterwards. That
    // order skews the surface; both on one object would only scale the plane before turning it.
    squashed.transform().SetLocalScale({1.0f, 1.0f, 0.5f});
    GameObject& tilted = squashed.CreateChild("Tilted");
    tilted.transform().SetLocalEulerAngles({45.0f, 0.0f, 0.0f});
    tilted.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Plane({1.2f, 2.4f})), grey);
    // The same slope without any scale.
    GameObject& reference = scene->CreateObject("Reference");
    reference.transform().SetLocalPosition({-0.9f, 0.0f, 0.0f});
    reference.transform().SetLocalEulerAngles({glm::degrees(std::atan(2.0f)), 0.0f, 0.0f});
    reference.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Plane({1.2f, 1.2f})), grey);

    const Image image = Shoot();
    // Averages 6 by 6 pixels around a projected world point. That suffices here because each plane
    // is flat and evenly lit, and it stays clear of their edges.
    const auto at = [&](const Vector3& _world)
    {
        const Vector3 p = Camera::main()->WorldToScreenPoint(_world);
        return MeanColor(image, static_cast<int>(p.x) - 3, static_cast<int>(p.y) - 3,
                         static_cast<int>(p.x) + 3, static_cast<int>(p.y) + 3);
    };
    const Color sloped = at({0.9f, 0.0f, 0.0f});
    EXPECT_NEAR(Luminance(sloped), Luminance(at({-0.9f, 0.0f, 0.0f})), 0.03f);
    // The true slope gives a cosine of 1 / sqrt(5) = 0.447 and a brightness of 0.36. Normals
    // scaled like positions would give 2 / sqrt(5) = 0.894 and 0.72, far outside the tolerance.
    EXPECT_NEAR(Luminance(sloped), 0.8f / std::sqrt(5.0f), 0.08f); // light along the true normal
}

// Phones have OpenGL ES 3.0: the same shaders, compiled as "300 es", draw the same picture.
class GlesRenderTest : public GlRenderTest
{
protected:
    // Hides the base suite's setup, and the last argument asks for OpenGL ES. The scene helpers
    // are inherited, but the tests of the base fixture do not run again for this class.
    static void SetUpTestSuite() { OpenWindow(kWidth, kHeight, true); }
};

TEST_F(GlesRenderTest, CleanableShaderDrawsDirtAndHighlightOnGles3)
{
    // Makes sure that the ES backend is really in use; a silent fall back to desktop GL would make
    // the rest meaningless.
    EXPECT_STREQ(renderer->backend().name(), "opengl es");
    AddTopCamera();
    AddSun();
    MeshRenderer& plane = AddPlane(Cleanable(HalfDirtyMask(TextureFormat::R8)));
    const Image plain = Shoot();
    Keep(plain, "gles-mask");
    EXPECT_LT(Luminance(Dirty(plain)), Luminance(Clean(plain)) - 0.1f);
    plane.material().SetFloat("_showDustRemains", 1.0f);
    plane.material().SetFloat("_dustRemainTime", 1.0f);
    const Image highlighted = Shoot();
    EXPECT_GT(Luminance(Dirty(highlighted)), Luminance(Dirty(plain)) + 0.2f);
    EXPECT_LT(ColorDistance(Clean(highlighted), Clean(plain)), 0.02f);
}

} // namespace
