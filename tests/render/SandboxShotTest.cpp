// The sandbox as a person sees it, drawn offscreen: the crate's dirty and cleared parts, the
// highlight over the dirt that is left, and the HUD's texts and progress bar where the layout
// put them.

#include "GlFixture.h"

#include "sandbox/SandboxCleaner.h"
#include "sandbox/SandboxHud.h"
#include "sandbox/SandboxScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using render_testing::ColorDistance;
using render_testing::Luminance;
using render_testing::MaxLuminance;
using render_testing::MeanColor;

namespace
{

class SandboxShotTest : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(480, 270); }

    // _sprayFrames: the playground's automatic washer sprays the crate this long.
    void LoadSandbox(int _sprayFrames = 0)
    {
        harness->RegisterScene(0, "Sandbox",
                               [_sprayFrames](Scene& _scene)
                               { jetwash::BuildSandboxScene(_scene, {_sprayFrames}); });
        harness->LoadScene(0);
        crate = Named("DirtyCrate");
        ASSERT_NE(crate, nullptr);
        cleaner = crate->GetComponent<jetwash::sandbox::SandboxCleaner>();
        ASSERT_NE(cleaner, nullptr);
        harness->Step(2);
        if (_sprayFrames == 0)
        {
            cleaner->StopAllCoroutines(); // the test cleans the mask by hand instead
        }
    }

    // A square of pixels around where a point on the crate's front face (-Z) shows;
    // _a, _b in -1..1 across and up the face.
    Color FrontFace(const Image& _image, float _a, float _b, int _half = 4) const
    {
        const Vector3 half = cleaner->boxSize * 0.5f;
        const Vector3 world = crate->transform().TransformPoint({-_a * half.x, _b * half.y, -half.z});
        const Vector3 at = Camera::main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        return MeanColor(_image, x - _half, y - _half, x + _half, y + _half);
    }

    // Sets the lower half of the front face's cell of the mask (column 2, row 0 of the box
    // layout) clean.
    void CleanLowerFront()
    {
        Texture& mask = *cleaner->mask;
        const int x0 = mask.width() * 2 / 3;
        for (int y = 0; y < mask.height() / 4; ++y)
        {
            for (int x = x0; x < mask.width(); ++x)
            {
                mask.data()[y * mask.rowStride() + x] = 0;
            }
        }
        mask.MarkRowsDirty(0, mask.height() / 4);
        mask.Apply();
    }

    ui::UiRect ScreenRectOf(const char* _name) const
    {
        GameObject* object = Named(_name);
        EXPECT_NE(object, nullptr) << _name;
        return object ? object->GetComponent<ui::RectTransform>()->screenRect() : ui::UiRect{};
    }

    GameObject* Named(std::string_view _name) const
    {
        for (GameObject* object : harness->activeScene().AllObjects())
        {
            if (object->name() == _name)
            {
                return object;
            }
        }
        return nullptr;
    }

    GameObject* crate = nullptr;
    jetwash::sandbox::SandboxCleaner* cleaner = nullptr;
};

TEST_F(SandboxShotTest, ClearedPartOfTheCrateLooksCleanAndTheHighlightLightsUpTheRest)
{
    LoadSandbox();
    const Image dirty = Shoot();
    CleanLowerFront();
    const Image cleaned = Shoot();
    Keep(cleaned, "sandbox-half-clean");

    // Low on the front face the paint shows now; high up, the grime is as it was.
    EXPECT_GT(ColorDistance(FrontFace(dirty, 0.0f, -0.6f), FrontFace(cleaned, 0.0f, -0.6f)), 0.15f);
    EXPECT_LT(ColorDistance(FrontFace(dirty, 0.0f, 0.6f), FrontFace(cleaned, 0.0f, 0.6f)), 0.03f);
    EXPECT_GT(ColorDistance(FrontFace(cleaned, 0.0f, -0.6f), FrontFace(cleaned, 0.0f, 0.6f)), 0.15f);

    cleaner->HighlightBtnClicked();
    harness->Step(30); // the highlight has ramped up
    const Image highlighted = Shoot();
    Keep(highlighted, "sandbox-highlight");
    EXPECT_GT(Luminance(FrontFace(highlighted, 0.0f, 0.6f)),
              Luminance(FrontFace(cleaned, 0.0f, 0.6f)) + 0.15f);
    EXPECT_LT(ColorDistance(FrontFace(highlighted, 0.0f, -0.6f), FrontFace(cleaned, 0.0f, -0.6f)), 0.05f);
}

TEST_F(SandboxShotTest, HudTextsAndProgressBarAreDrawnWhereLaidOut)
{
    LoadSandbox(90);
    const Image start = Shoot();
    harness->Step(100);
    ASSERT_GT(cleaner->progress(), 0.1f) << "the automatic washer should have cleaned part of the crate";
    const Image washed = Shoot();
    Keep(washed, "sandbox-hud");

    // The bar: filled up to the progress, the rest still the empty track of the first frame.
    const ui::UiRect bar = ScreenRectOf("ProgressFill");
    ASSERT_FALSE(bar.empty());
    const float filled = bar.x + bar.width * cleaner->progress();
    const int y0 = static_cast<int>(bar.y + bar.height * 0.3f);
    const int y1 = static_cast<int>(bar.y + bar.height * 0.7f);
    const Color fill = MeanColor(washed, static_cast<int>(bar.x + 2), y0, static_cast<int>(filled - 2), y1);
    const Color track =
        MeanColor(washed, static_cast<int>(filled + 3), y0, static_cast<int>(bar.xMax() - 2), y1);
    const Color emptyTrack =
        MeanColor(start, static_cast<int>(bar.x + 2), y0, static_cast<int>(filled - 2), y1);
    EXPECT_GT(ColorDistance(fill, track), 0.2f);
    EXPECT_GT(ColorDistance(fill, emptyTrack), 0.2f);
    EXPECT_LT(ColorDistance(track, emptyTrack), 0.05f);

    // The texts: bright glyphs inside their rectangles over the dark card, and the percentage
    // changed with the washing.
    for (const char* name : {"Percent", "Detail"})
    {
        const ui::UiRect r = ScreenRectOf(name);
        ASSERT_FALSE(r.empty()) << name;
        const int x0 = static_cast<int>(r.x);
        const int x1 = static_cast<int>(r.xMax());
        const int ry0 = static_cast<int>(r.y);
        const int ry1 = static_cast<int>(r.yMax());
        const float glyphs = MaxLuminance(washed, x0, ry0, x1, ry1);
        const float card = Luminance(MeanColor(washed, x0, ry0, x1, ry1));
        EXPECT_GT(glyphs, card + 0.3f) << name;
    }
    const ui::UiRect percent = ScreenRectOf("Percent");
    EXPECT_GT(ColorDistance(MeanColor(start, static_cast<int>(percent.x), static_cast<int>(percent.y),
                                      static_cast<int>(percent.xMax()), static_cast<int>(percent.yMax())),
                            MeanColor(washed, static_cast<int>(percent.x), static_cast<int>(percent.y),
                                      static_cast<int>(percent.xMax()), static_cast<int>(percent.yMax()))),
              0.005f);
}

} // namespace
