// What widgets put into their canvas's draw list: filled images, nine-sliced rounded panels,
// texts through the real font, and the shine effect.

#include "engine/ui/Font.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/SpriteFactory.h"

#include "UiFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ui_test
{
namespace
{

// The pixels covered by the quads of a draw list (their bounding box).
UiRect Covered(const OverlayList& _list, const std::shared_ptr<Texture>* _onlyTexture = nullptr)
{
    // The corners start inverted and far out, so the first vertex replaces both of them. If no
    // vertex is met, low.x stays greater than high.x.
    Vector2 low(1e30f);
    Vector2 high(-1e30f);
    for (const OverlayBatch& b : _list.batches())
    {
        // A null _onlyTexture means no filter. The filter is a pointer to a shared_ptr so that an
        // empty shared_ptr can still be asked for and select the untextured batches.
        if (_onlyTexture && b.texture != *_onlyTexture)
        {
            continue;
        }
        for (const OverlayVertex& v : b.vertices)
        {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
    }
    // An empty list gives the default rectangle here. Without this check its width would come out
    // as -2e30 rather than as nothing covered.
    return low.x > high.x ? UiRect{} : UiRect{low.x, low.y, high.x - low.x, high.y - low.y};
}

// Sums the vertices over all batches. The tests read the result as pieces drawn, at four vertices
// to a quad, so a nine-sliced panel counts 36.
std::size_t VertexCount(const OverlayList& _list)
{
    std::size_t n = 0;
    for (const OverlayBatch& b : _list.batches())
    {
        n += b.vertices.size();
    }
    return n;
}

class WidgetTest : public UiFixture
{
protected:
    // An image of 200 x 100 canvas units with its bottom-left corner at pixel (100, 100).
    Image& Picture(Canvas& _canvas, SpriteRef _sprite = nullptr)
    {
        // Both anchors and the pivot are at the bottom left, so the position is the corner itself
        // and the image spans x 100..300 and y 100..200. The expected rectangles in the tests
        // below are worked out from these numbers.
        Image& image = UiFactory::CreateImage(_canvas.gameObject(), "Picture", std::move(_sprite));
        Place(*image.rectTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        return image;
    }
    static void Draw(Canvas& _canvas)
    {
        // Layout goes first so that the rebuilt vertices come from current rectangles. No frame is
        // stepped here, so a test can change a widget and look at its drawing again without moving
        // time on.
        _canvas.UpdateLayout();
        _canvas.Rebuild();
    }
};

// One value handed to SetFillAmount and the value fillAmount must then report.
struct FillCase
{
    float given;
    float kept;
};

TEST_F(WidgetTest, FillAmountsAreKeptWithinZeroToOneAndDrawThatShare)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Not-a-number needs its own case: every ordered comparison with it is false, so a plain clamp
    // would let it through. Here it has to become 0, like a negative amount.
    const std::vector<FillCase> cases{{1.3f, 1.0f}, {100.0f, 1.0f}, {inf, 1.0f}, {0.25f, 0.25f},
                                      {0.0f, 0.0f}, {-0.5f, 0.0f},  {nan, 0.0f}};
    Canvas& canvas = NewCanvas();
    Image& bar = Picture(canvas);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    for (const FillCase& c : cases)
    {
        SCOPED_TRACE("fill " + std::to_string(c.given));
        bar.SetFillAmount(c.given);
        EXPECT_EQ(bar.fillAmount(), c.kept);
        Draw(canvas);
        // Checks the drawn geometry as well as the stored number: 0.25 must cover 50 of the 200
        // pixels, and 1.3 exactly 200. One bar serves all cases, so a 0.25 after a full bar also
        // shows that the old geometry is gone.
        EXPECT_EQ(Covered(canvas.overlay()).width, 200.0f * c.kept);
    }
}

// The origin is a plain int because its meaning depends on the method: a side for the straight
// fills, a starting direction for the radial one.
struct FillShapeCase
{
    std::string what;
    FillMethod method;
    int origin;
    float amount;
    UiRect covered;
};

TEST_F(WidgetTest, FilledImagesGrowFromTheirOrigin)
{
    // The picture spans 100..300 by 100..200, with y pointing up. A quarter from the right is 50
    // wide and starts at 300 - 50 = 250; half from the top starts at y 150. A quarter turn
    // clockwise from the top sweeps the upper right quadrant, from the centre (200, 150) to the
    // corner (300, 200).
    const std::vector<FillShapeCase> cases{
        {"from the right", FillMethod::Horizontal, FillOrigin::kRight, 0.25f, {250, 100, 50, 100}},
        {"from the top", FillMethod::Vertical, FillOrigin::kTop, 0.5f, {100, 150, 200, 50}},
        {"a quarter turn clockwise from the top",
         FillMethod::Radial360,
         FillOrigin::kRadialTop,
         0.25f,
         {200, 150, 100, 50}},
        {"full circle", FillMethod::Radial360, FillOrigin::kRadialBottom, 1.0f, {100, 100, 200, 100}},
    };
    Canvas& canvas = NewCanvas();
    Image& dial = Picture(canvas);
    dial.type = ImageType::Filled;
    for (const FillShapeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        dial.fillMethod = c.method;
        dial.fillOrigin = c.origin;
        dial.SetFillAmount(c.amount);
        Draw(canvas);
        EXPECT_EQ(Rounded(Covered(canvas.overlay())), c.covered);
    }
}

TEST_F(WidgetTest, RoundedPanelsKeepTheirCornersWhenStretched)
{
    RoundedRectStyle style;
    style.radius = 20.0f;
    style.pixelsPerUnit = 2.0f;
    const SpriteRef panel = MakeRoundedRectSprite(style);
    // An assertion that ends the test, because the lines below dereference the sprite and its
    // texture.
    ASSERT_TRUE(panel && panel->texture && panel->hasBorder());
    // Compares the references, not the contents: asking twice with an equal style must hand back
    // the same sprite.
    EXPECT_EQ(MakeRoundedRectSprite(style), panel) << "one texture per style";
    const Texture& t = *panel->texture;
    EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f) << "the corner is cut round";
    EXPECT_GT(t.GetPixel(t.width() / 2, t.height() / 2).a, 0.99f);
    EXPECT_GT(t.GetPixel(t.width() / 2, 0).a, 0.0f) << "the straight edge reaches the border, feathered";
    EXPECT_GT(t.GetPixel(t.width() / 2, 3).a, 0.99f);

    Canvas& canvas = NewCanvas();
    Image& image = Picture(canvas, panel);
    // Picture never sets a type, so this shows that creating an image from a sprite with a border
    // already makes it sliced.
    ASSERT_EQ(image.type, ImageType::Sliced);
    Draw(canvas);
    EXPECT_EQ(VertexCount(canvas.overlay()), 9u * 4u);
    // The bottom-left corner piece stays as large as the sprite's border in canvas units.
    const float corner = panel->border.x / panel->pixelsPerUnit;
    // Looks for the inner corner of the bottom-left piece, at 100 plus the border in canvas units
    // on both axes. If the corners were scaled along with the image, no vertex would lie there.
    bool foundCorner = false;
    for (const OverlayVertex& v : canvas.overlay().batches().front().vertices)
    {
        foundCorner |= std::fabs(v.position.x - (100.0f + corner)) < 1e-3f &&
                       std::fabs(v.position.y - (100.0f + corner)) < 1e-3f;
    }
    EXPECT_TRUE(foundCorner);
    EXPECT_EQ(Rounded(Covered(canvas.overlay())), (UiRect{100, 100, 200, 100}));

    // Half filled: cut straight through the middle, or the whole rounded shape at half length.
    image.type = ImageType::Filled;
    // The cut falls at x = 200, beyond the left corners and inside the stretched middle. The three
    // right-hand pieces vanish, leaving 6 of the 9 quads.
    image.SetFillAmount(0.5f);
    Draw(canvas);
    EXPECT_EQ(Rounded(Covered(canvas.overlay())), (UiRect{100, 100, 100, 100}));
    EXPECT_EQ(VertexCount(canvas.overlay()), 6u * 4u) << "the right-hand corners are cut away";
    // With the shape kept, all nine pieces are laid out again in the 100-wide part. The covered
    // rectangle is the same as for the straight cut, so the vertex count is what tells the two
    // apart.
    image.fillKeepsShape = true;
    Draw(canvas);
    EXPECT_EQ(Rounded(Covered(canvas.overlay())), (UiRect{100, 100, 100, 100}));
    EXPECT_EQ(VertexCount(canvas.overlay()), 9u * 4u) << "a round leading end";
}

TEST_F(WidgetTest, TextsRenderThroughTheInstalledFontWithoutADisplay)
{
    // Stops here if the font is missing, so the log names the package to install instead of
    // showing a row of unrelated failures further down.
    ASSERT_FALSE(Font::FindFile(FontWeight::Regular).empty())
        << "DejaVuSans.ttf was not found: install fonts-dejavu-core";
    Canvas& canvas = NewCanvas();
    Text& counter =
        UiFactory::CreateText(canvas.gameObject(), "Counter", "Cleaned\n57%", 40, TextAnchor::MiddleCenter);
    // The pivot is the middle of the rectangle, so (600, 400) is its centre, and the drawn quad is
    // expected around that point.
    Place(*counter.rectTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 400}, {400, 200});
    Draw(canvas);
    const TextLayoutResult layout = counter.Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].text, "57%");
    ASSERT_TRUE(counter.renderedTexture());
    float coverage = 0.0f;
    const Texture& pixels = *counter.renderedTexture();
    for (int y = 0; y < pixels.height(); ++y)
    {
        for (int x = 0; x < pixels.width(); ++x)
        {
            // Adds up the alpha of every pixel, so the limit of 100 below equals a hundred fully
            // opaque pixels. An allocated but blank texture would fail it.
            coverage += pixels.GetPixel(x, y).a;
        }
    }
    EXPECT_GT(coverage, 100.0f) << "glyphs were drawn";
    // Centred in its rectangle.
    const UiRect drawn = Covered(canvas.overlay());
    EXPECT_NEAR(drawn.center().x, 600.0f, 1.0f);
    EXPECT_NEAR(drawn.center().y, 400.0f, 1.5f);
    EXPECT_LT(drawn.width, 400.0f);

    // Drawing again renders nothing new; a changed text renders once.
    const int renders = counter.renderCount();
    Draw(canvas);
    EXPECT_EQ(counter.renderCount(), renders);
    // The new text has the same number of characters and lines, so the extra render has to come
    // from the change of content, not of shape.
    counter.SetText("Cleaned\n58%");
    Draw(canvas);
    EXPECT_EQ(counter.renderCount(), renders + 1);
}

TEST_F(WidgetTest, WithoutTheFontFileTextsDrawNothingAndOneErrorSaysWhatToInstall)
{
    // The folder list is set through a static call and the fixture's TearDown does not reset it.
    // The test must therefore restore it itself, or later tests would find no font.
    Font::SetSystemFolders({(harness.dataDir() / "no-fonts-here").string()});
    Canvas& canvas = NewCanvas();
    Text& label =
        UiFactory::CreateText(canvas.gameObject(), "Label", "PLAY", 211); // a size nothing opened yet
    Draw(canvas);
    // The second draw meets the same missing font again; the log count of 1 below shows that the
    // error is not repeated each time a text is drawn.
    Draw(canvas);
    Font::RestoreSystemFolders();
    EXPECT_TRUE(canvas.overlay().empty());
    EXPECT_EQ(label.renderedTexture(), nullptr);
    EXPECT_EQ(harness.log().Count("No UI font found"), 1);
    EXPECT_TRUE(harness.log().Contains("fonts-dejavu-core"));
}

TEST_F(WidgetTest, LongTextsWrapAtTheRectangleAndOutlinesGoAroundTheGlyphs)
{
    Canvas& canvas = NewCanvas();
    Text& message = UiFactory::CreateText(canvas.gameObject(), "Message",
                                          "Every owned gun shows its skin in the change-gun panel", 32,
                                          TextAnchor::UpperLeft);
    // The pivot is the top left corner, so the rectangle hangs down from y = 900 to 500, and lines
    // may be at most 300 wide.
    Place(*message.rectTransform(), {0, 0}, {0, 0}, {0, 1}, {100, 900}, {300, 400});
    message.outline = true;
    message.outlineWidth = 3.0f;
    Draw(canvas);
    const TextLayoutResult layout = message.Layout();
    EXPECT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines)
    {
        EXPECT_LE(line.width, 300) << line.text;
        EXPECT_NE(line.text.front(), ' ') << "spaces at a wrap are dropped";
    }
    // The outline quad is drawn first, under the glyphs, and matches their quad.
    const auto& batches = canvas.overlay().batches();
    // One batch for the outline and one for the glyphs. The size is asserted first because both
    // are indexed below.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].texture, message.renderedTexture());
    EXPECT_EQ(batches[0].vertices[0].position, batches[1].vertices[0].position);
    EXPECT_LE(Covered(canvas.overlay()).yMax(), 900.0f + 3.0f) << "starts at the top, outline included";
}

TEST_F(WidgetTest, TheShineSweepsOverTheImageOnlyWhileSwitchedOn)
{
    Canvas& canvas = NewCanvas();
    Image& badge = Picture(canvas, MakeRoundedRectSprite(RoundedRectStyle{}));
    Draw(canvas);
    // The vertex count without the effect. It later separates the image's own vertices from those
    // of the shine, and shows that switching off removes the shine completely.
    const std::size_t plain = VertexCount(canvas.overlay());

    ShineEffect& shine = badge.gameObject().AddComponent<ShineEffect>();
    shine.duration = 1.0f;
    shine.loopDelay = 1.0f;
    shine.Play();
    EXPECT_LT(shine.location(), 0.0f) << "a sweep starts outside the image";
    Time::SetTimeScale(0.0f); // the shine runs in a paused game too
    // Half of the one-second sweep passes while scaled time stands still, so the location can
    // reach 0.5 only if the shine runs on unscaled time. The scale is put back straight after,
    // before anything else is checked.
    harness.StepSeconds(0.5);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(shine.location(), 0.5f, 0.05f);

    Draw(canvas);
    ASSERT_GT(VertexCount(canvas.overlay()), plain);
    // Every shine corner lies on the image, and the band is brightest near its middle.
    float brightestX = 0.0f;
    float brightest = 0.0f;
    const auto& batches = canvas.overlay().batches();
    // Counts vertices across batches. The first `plain` ones belong to the image, which is drawn
    // before the shine, and are skipped.
    std::size_t seen = 0;
    for (const OverlayBatch& b : batches)
    {
        for (const OverlayVertex& v : b.vertices)
        {
            if (seen++ < plain)
            {
                continue;
            }
            // The image's rectangle widened by 0.01 on each side, so rounding at an edge does not
            // count as spilling over.
            EXPECT_TRUE((UiRect{99.99f, 99.99f, 200.02f, 100.02f}).Contains(v.position));
            if (v.color.a > brightest)
            {
                brightest = v.color.a;
                brightestX = v.position.x;
            }
        }
    }
    EXPECT_NEAR(brightest, shine.brightness, 1e-4f);
    // At location 0.5 the band should be centred on the image, at 100 + 200 / 2 = 200. The wide
    // tolerance allows for the brightest vertex lying a little off the middle.
    EXPECT_NEAR(brightestX, 200.0f, 30.0f);

    shine.SetEnabled(false);
    Draw(canvas);
    EXPECT_EQ(VertexCount(canvas.overlay()), plain);
    shine.SetEnabled(true);
    harness.Step();
    EXPECT_LT(shine.location(), 0.0f) << "switched on again, it waits outside the image for the beat";
}

// One way to spoil a freshly built image and text; spoil runs before their first layout or
// drawing. The cases are listed in BadValuesDrawNothingWrongAndNeverCrash.
struct HostileCase
{
    std::string what;
    std::function<void(Image&, Text&)> spoil;
};

// Shines switched on at different moments wait for one shared beat and then sweep together, so
// a screen of them leaves whole stretches without change.
TEST_F(WidgetTest, ShinesSwitchedOnApartSweepTogether)
{
    Canvas& canvas = NewCanvas();
    ShineEffect& first =
        Picture(canvas, MakeRoundedRectSprite(RoundedRectStyle{})).gameObject().AddComponent<ShineEffect>();
    harness.StepSeconds(0.37);
    ShineEffect& second =
        Picture(canvas, MakeRoundedRectSprite(RoundedRectStyle{})).gameObject().AddComponent<ShineEffect>();
    // Within one cycle (2.5 s) the second has caught the beat; from then on they move as one.
    auto expectTogether = [&](const char* _when)
    {
        // Slightly longer than one 2.5 s cycle, so the shine switched on last has had time to join
        // the beat before frames are compared.
        harness.StepSeconds(2.6);
        bool swept = false;
        for (int frame = 0; frame < 200; ++frame)
        {
            harness.Step();
            // A failed assertion inside a lambda leaves only the lambda, so the test goes on to
            // its next step. It also requires the lambda to return void.
            ASSERT_NEAR(first.location(), second.location(), 1e-4f) << _when << ", frame " << frame;
            // Two shines resting outside the image would agree as well, so at least one frame has
            // to fall within a sweep for the comparison to mean anything.
            swept = swept || (second.location() > 0.0f && second.location() < 1.0f);
        }
        EXPECT_TRUE(swept) << _when;
    };
    expectTogether("switched on 0.37 s apart");
    second.SetEnabled(false);
    // A pause that is no whole number of cycles, so a shine that simply restarted its own timer
    // would come back out of step.
    harness.StepSeconds(1.1);
    second.SetEnabled(true);
    expectTogether("switched off and on again");
}
TEST_F(WidgetTest, BadValuesDrawNothingWrongAndNeverCrash)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<HostileCase> cases{
        {"position not a number",
         [nan](Image& _i, Text&)
         {
             _i.rectTransform()->SetAnchoredPosition({nan, 0});
         }},
        {"infinite size",
         [inf](Image& _i, Text& _t)
         {
             _i.rectTransform()->SetSizeDelta({inf, 10});
             _t.rectTransform()->SetSizeDelta({inf, inf});
         }},
        {"negative size",
         [](Image& _i, Text& _t)
         {
             _i.rectTransform()->SetSizeDelta({-50, -50});
             _t.rectTransform()->SetSizeDelta({-50, -50});
         }},
        {"font sizes out of range",
         [](Image&, Text& _t)
         {
             _t.fontSize = -5;
         }},
        {"a huge font",
         [](Image&, Text& _t)
         {
             _t.fontSize = 100000;
         }},
        {"broken UTF-8",
         [](Image&, Text& _t)
         {
             _t.SetText("\xff\xfe\xc3 ok \xe2\x82");
         }},
        {"line spacing and outline not numbers",
         [nan](Image&, Text& _t)
         {
             _t.lineSpacing = nan;
             _t.outline = true;
             _t.outlineWidth = nan;
         }},
        {"an enormous outline",
         [](Image&, Text& _t)
         {
             _t.outline = true;
             _t.outlineWidth = 1e9f;
         }},
        {"best fit with nothing to fit into",
         [](Image&, Text& _t)
         {
             _t.resizeTextForBestFit = true;
             _t.resizeTextMinSize = -3;
             _t.rectTransform()->SetSizeDelta({0, 0});
         }},
        {"a radial fill from a corner that does not exist",
         [](Image& _i, Text&)
         {
             _i.type = ImageType::Filled;
             _i.fillMethod = FillMethod::Radial360;
             // The origin is a plain int, so nothing in its type stops a value that names no
             // direction.
             _i.fillOrigin = 17;
             _i.SetFillAmount(0.3f);
         }},
        {"a shine with no sensible settings",
         [nan](Image& _i, Text&)
         {
             ShineEffect& s = _i.gameObject().AddComponent<ShineEffect>();
             s.width = nan;
             s.duration = -1;
             s.angle = 1e9f;
         }},
    };
    for (const HostileCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new canvas for each case, so the damage done by one does not carry over into the next.
        Canvas& canvas = NewCanvas();
        Image& image = Picture(canvas, MakeRoundedRectSprite(RoundedRectStyle{}));
        Text& text = UiFactory::CreateText(canvas.gameObject(), "Text", "Washer on", 40);
        c.spoil(image, text);
        // Runs the bad values through real engine frames first, then through a direct draw whose
        // list is inspected.
        Frame(2);
        Draw(canvas);
        for (const OverlayBatch& b : canvas.overlay().batches())
        {
            if (b.texture)
            {
                // Bounds the texture size, which matters for the huge font and the enormous
                // outline: their requested sizes must not be turned into textures as they are.
                EXPECT_LE(b.texture->width(), 8192);
                EXPECT_LE(b.texture->height(), 8192);
            }
            for (const OverlayVertex& v : b.vertices)
            {
                if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y))
                {
                    continue; // a rectangle placed at no number is drawn nowhere
                }
                // A vertex with a finite position will be drawn, so its texture coordinates and
                // alpha must be finite too.
                EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y) && std::isfinite(v.color.a));
            }
        }
        // The middle of the unspoiled picture, which sends a touch through hit testing over the
        // bad rectangles. Nothing is expected of it beyond not crashing.
        Tap({200, 150});
        // Takes this canvas out of play, since it stays in the scene and would otherwise be laid
        // out and touched during the following cases.
        canvas.gameObject().SetActive(false);
    }
}

} // namespace
} // namespace ui_test
