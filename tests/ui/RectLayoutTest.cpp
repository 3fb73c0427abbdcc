// Rectangles on screen from anchors, pivots, positions and sizes; canvas scaling; conversions
// between screen pixels and rectangle-local points.

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

#include "UiFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace ui_test
{
namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RectLayoutTest : public UiFixture
{
};

struct Placement
{
    std::string what;
    // The size is a difference from the span between the anchors: anchors 0 to 1 on a 400 wide
    // parent with -20 give 380, while anchors that coincide make sizeDelta the size itself. The
    // position is the offset of the pivot from its anchor point.
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect expected; // pixels at canvas scale 1; a 400 x 200 parent centred on 1920 x 1080
};

TEST_F(RectLayoutTest, AnchorsAndPivotsPlaceTheRectangleOnScreenAtScaleOneAndTwo)
{
    // The parent spans 760 to 1160 across and 440 to 640 up. With the off-centre pivot, the pivot
    // point lands on (960, 540), so the left edge is 960 - 0.25 x 100 = 935 and the bottom 540 -
    // 0.75 x 40 = 510.
    const std::vector<Placement> cases{
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {770, 460, 100, 50}},
        {"top-right corner, pivot top-right, moved in",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {1050, 570, 100, 50}},
        {"stretched, 10 in from every edge",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {770, 450, 380, 180}},
        {"stretched along the top, pivot at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {-40, 60},
         {780, 575, 360, 60}},
        {"off-centre pivot on the centre anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {100, 40},
         {935, 510, 100, 40}},
        {"anchors over the middle half",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 30},
         {860, 525, 200, 30}},
    };
    // The same table serves both scales: doubling the screen must double each pixel rectangle and
    // leave the sizes in canvas units untouched.
    for (const float scale : {1.0f, 2.0f})
    {
        // Set ahead of the canvas and its layout, since the scale factor follows from the screen
        // size.
        Screen::SetSize(static_cast<int>(1920 * scale), static_cast<int>(1080 * scale));
        Canvas& canvas = NewCanvas();
        RectTransform& parent = UiFactory::CreateRect(canvas.gameObject(), "Parent");
        Place(parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        for (const Placement& c : cases)
        {
            SCOPED_TRACE(c.what + " at scale " + std::to_string(scale));
            RectTransform& child = UiFactory::CreateRect(parent.gameObject(), c.what);
            Place(child, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
            Layout();
            EXPECT_FLOAT_EQ(canvas.scaleFactor(), scale);
            const UiRect& e = c.expected;
            EXPECT_EQ(Rounded(child.screenRect()),
                      (UiRect{e.x * scale, e.y * scale, e.width * scale, e.height * scale}));
            EXPECT_EQ(child.size(), e.size()) << "size stays in canvas units";
        }
    }
}

// Checks two ways a child gets moved: through its parent at once, and through a new screen size at
// the next layout.
TEST_F(RectLayoutTest, ChangingTheParentMovesAndResizesTheChildren)
{
    Canvas& canvas = NewCanvas();
    RectTransform& parent = UiFactory::CreateRect(canvas.gameObject(), "Parent");
    Place(parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform& child = UiFactory::CreateRect(parent.gameObject(), "Child");
    UiFactory::Stretch(child, RectOffset{10, 10, 10, 10});
    parent.SetSizeDelta({600, 300});
    parent.SetAnchoredPosition({100, 0});
    // No layout has been asked for here, so the setters alone must carry through to the child. The
    // parent is now 600 x 300 around (1060, 540), spanning 760 to 1360 by 390 to 690, and the
    // child lies 10 inside each edge.
    EXPECT_EQ(Rounded(child.screenRect()), (UiRect{770, 400, 580, 280}));

    // The screen changing size re-places everything at the next layout.
    Screen::SetSize(3840, 2160);
    Layout();
    EXPECT_EQ(Rounded(child.screenRect()), (UiRect{1540, 800, 1160, 560}));
}

struct ScaleCase
{
    int width, height;
    // Weighs the two ratios to the reference: 0 goes by width alone, 1 by height alone.
    float match;
    float expected;
};

// For 1440 x 1080 the width ratio is 0.75 and the height ratio 1. A match of 0.5 gives the square
// root of 0.75 x 1, about 0.866, and not the plain average of 0.875. The scaler takes the screen
// size as arguments, so no fixture is needed.
TEST(CanvasScalerTest, ScalesFromTheReferenceResolution)
{
    const std::vector<ScaleCase> cases{
        {1920, 1080, 0.5f, 1.0f},      {3840, 2160, 0.5f, 2.0f}, {960, 540, 0.5f, 0.5f},
        {1440, 1080, 0.0f, 0.75f},     {1440, 1080, 1.0f, 1.0f}, {1440, 1080, 0.5f, 0.8660254f},
        {1280, 720, 7.0f, 0.6666667f}, // a match beyond 1 reads as 1
    };
    CanvasScaler scaler;
    for (const ScaleCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScale(c.width, c.height), c.expected, 1e-5f);
    }
    // A zero reference width would otherwise put a division by zero into the width ratio.
    scaler.referenceResolution = {0.0f, 1080.0f};
    EXPECT_EQ(scaler.ComputeScale(1920, 1080), 1.0f) << "a broken reference falls back to 1";
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    // In this mode the scale comes from scaleFactor, so a negative one must be caught before it
    // turns the interface over.
    scaler.scaleFactor = -3.0f;
    EXPECT_GT(scaler.ComputeScale(1920, 1080), 0.0f) << "never collapses the UI";
}

struct LocalCase
{
    std::string what;
    Vector2 screen;
    // Measured from the rectangle's pivot in canvas units, so it can be negative and may lie
    // outside the rectangle.
    Vector2 local;
    bool inside;
};

// The conversion subtracts the pivot's pixel position and divides by the scale: a finger at x =
// 2320 is (2320 - 2120) / 2 = 100 units right of the pivot. That is exactly the right edge, and
// edges count as inside.
TEST_F(RectLayoutTest, ScreenPointsBecomeLocalPointsUnderScaleFactorTwo)
{
    Screen::SetSize(3840, 2160);
    Canvas& canvas = NewCanvas();
    RectTransform& rect = UiFactory::CreateRect(canvas.gameObject(), "Target");
    Place(rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100});
    Layout();
    ASSERT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    // The pivot sits at (1920 + 2 x 100, 1080 + 2 x 50) pixels.
    const std::vector<LocalCase> cases{
        {"on the pivot", {2120, 1180}, {0, 0}, true},
        {"on the right edge", {2320, 1180}, {100, 0}, true},
        {"on the bottom-left corner", {1920, 1080}, {-100, -50}, true},
        {"one unit past the right edge", {2322, 1180}, {101, 0}, false},
        {"the screen's corner", {0, 0}, {-1060, -590}, false},
    };
    for (const LocalCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from a value no case expects, so a call that returned true without writing the
        // point would be noticed. Points outside the rectangle must convert as well.
        Vector2 local(999.0f);
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.screen), c.inside);
    }

    // Press feedback scales the object; local points follow the drawn rectangle.
    rect.transform().SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {2220, 1180}, local));
    // At half size one canvas unit covers a single pixel, so the 100 pixels from the pivot read as
    // 100 units, where the full-size rectangle would give 50.
    EXPECT_NEAR(local.x, 100.0f, 1e-3f);

    rect.transform().SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {2120, 1180}, local))
        << "a collapsed rectangle has no local points";
    // Brings the scale back from zero first, so that the NaN coordinate is the only thing left
    // that can make the call fail.
    rect.transform().SetLocalScale(Vector3(1.0f));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {NAN, 0.0f}, local));
}

TEST_F(RectLayoutTest, AStickInTheCornerReadsAFingerAsTheGameExpects)
{
    // A 200 x 200 stick background at scale 2; a finger 100 pixels right of its centre is half
    // the radius away in canvas units.
    Screen::SetSize(3840, 2160);
    Canvas& canvas = NewCanvas();
    RectTransform& background = UiFactory::CreateRect(canvas.gameObject(), "Background");
    Place(background, {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 200});
    Layout();
    const Vector2 centre =
        RectTransformUtility::WorldToScreenPoint(nullptr, background.transform().position());
    // Without a matrix the position is taken as being in screen pixels already: 300 canvas units
    // at scale 2 are 600 pixels.
    EXPECT_EQ(centre, Vector2(600, 600));
    const Vector2 radius = background.size() * 0.5f;
    // The radius is 100 canvas units, or 200 pixels, so a 100 pixel offset reads as 0.5. Leaving
    // out the scale factor would report a full push of 1.
    const Vector2 input = (centre + Vector2(100, 0) - centre) / (radius * canvas.scaleFactor());
    EXPECT_EQ(input, Vector2(0.5f, 0.0f));
}

// The camera sits at the origin looking down the negative z axis, so a point straight ahead has to
// land in the middle of the 1280 x 720 screen, at (640, 360).
TEST_F(RectLayoutTest, WorldPositionsProjectOntoTheScreenThroughACamera)
{
    Screen::SetSize(1280, 720);
    const Matrix4 projection = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
    const Matrix4 view = glm::lookAt(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    // With glm's column vectors the right-hand matrix applies first, so the view must stand to the
    // right of the projection.
    const Matrix4 viewProjection = projection * view;
    const Vector2 ahead = RectTransformUtility::WorldToScreenPoint(&viewProjection, {0, 0, -5});
    EXPECT_NEAR(ahead.x, 640.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 360.0f, 1e-3f);
    // Half the vertical field of view up reaches the top edge.
    const float up = 5.0f * std::tan(glm::radians(30.0f));
    // The point is 5 x tan(30°), about 2.89, above the axis at a distance of 5. It maps to y = 720
    // and not 0, because screen y counts upwards from the bottom.
    EXPECT_NEAR(RectTransformUtility::WorldToScreenPoint(&viewProjection, {0, up, -5}).y, 720.0f, 1e-2f);
}

} // namespace
} // namespace ui_test
