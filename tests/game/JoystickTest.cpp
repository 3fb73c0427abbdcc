/*
 * Checks how on-screen joysticks turn finger positions, fed input and routed touches into a
 * direction and a handle position. MakeStick builds a canvas, a touch area, a background and a
 * handle, then runs one frame so that the stick has started before a test uses it. Tests hand
 * pointer events straight to the stick, at pixel positions worked out from Centre, except for one
 * that goes through engine::Input and the harness frames. Directions are in radii and handle
 * positions in canvas units: one radius is 200 pixels but 100 units.
 */
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/input/DynamicJoystick.h"
#include "game/input/FixedJoystick.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/VariableJoystick.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace jetwash;
using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::UiFactory;

namespace
{

// A 200 x 200 stick background in the lower left of a 3840 x 2160 screen, where the canvas
// draws one unit as two pixels.
class JoystickTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        engine::Input::Reset();
        // The size has to be in place before MakeStick lays out a canvas, because the pixel sums
        // in the tests count on two pixels to a unit.
        engine::Screen::SetSize(3840, 2160);
        harness.RegisterScene(0, "Hud", [](engine::Scene&) {});
        harness.LoadScene(0);
    }
    void TearDown() override
    {
        // Screen and Input are global state, so a size or a touch left behind would reach the next
        // test in the same process.
        engine::Screen::ResetToDefault();
        engine::Input::Reset();
    }

    template <class Stick> Stick& MakeStick()
    {
        engine::ui::Canvas& canvas = UiFactory::CreateCanvas(harness.activeScene(), "Canvas");
        RectTransform& area = UiFactory::CreateRect(canvas.gameObject(), "JoystickArea");
        // The area covers the left half of the screen, 1920 x 2160 pixels, so the touches at (600,
        // 500) and (900, 700) in the tests fall inside it.
        area.Set({0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        UiFactory::AddImage(area.gameObject(), nullptr, {1.0f, 1.0f, 1.0f, 0.0f}); // takes the touches
        Stick& stick = area.gameObject().AddComponent<Stick>();
        RectTransform& back =
            *UiFactory::AddImage(area.gameObject().CreateChild("Background")).rectTransform();
        // Anchored to the area's lower left corner: 300 units right and up puts the centre at
        // pixel (600, 600), and the width of 200 units gives a radius of 100.
        back.Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {300.0f, 300.0f}, {200.0f, 200.0f});
        RectTransform& knob = *UiFactory::AddImage(back.gameObject().CreateChild("Handle")).rectTransform();
        knob.SetSizeDelta({80.0f, 80.0f});
        // Both parts are set before the step below, because Start runs there. The floating stick,
        // for one, has hidden its background by the time this function returns.
        stick.background = back;
        stick.handle = knob;
        harness.Step(); // Start
        return stick;
    }

    // The background's centre in screen pixels.
    static Vector2 Centre(const BaseJoystick& _stick)
    {
        // The transform sits at the pivot, which is the centre only because MakeStick sets the
        // pivot to (0.5, 0.5).
        const engine::Vector3 p = _stick.background->gameObject().transform().position();
        return {p.x, p.y};
    }
    static engine::PointerEventData At(Vector2 _position)
    {
        engine::PointerEventData event;
        event.position = _position;
        return event;
    }

    testing_support::Harness harness;
};

// Compares by component with an absolute tolerance, for values that went through pixel sums and a
// square root. A failure is reported at these lines, not at the caller's.
void ExpectNear(Vector2 _actual, Vector2 _expected)
{
    EXPECT_NEAR(_actual.x, _expected.x, 1e-4f);
    EXPECT_NEAR(_actual.y, _expected.y, 1e-4f);
}

TEST_F(JoystickTest, DragBecomesInputWithDeadZoneRimAndScale)
{
    FixedJoystick& stick = MakeStick<FixedJoystick>();
    stick.DeadZone(-0.2f); // a negative designer value acts as its absolute value
    EXPECT_FLOAT_EQ(stick.deadZone, 0.2f);
    const Vector2 centre = Centre(stick);
    const float radiusPixels = 100.0f * 2.0f; // 100 units at two pixels a unit

    struct Case
    {
        Vector2 finger; // in radii from the centre
        Vector2 input;
        Vector2 handle; // canvas units
    };
    // Past the dead zone the input is not rescaled: 0.5 stays 0.5 with a dead zone of 0.2. A
    // finger at (3, 3) is 4.24 radii away, so both parts are divided by that length and give
    // 0.7071. The handle follows the limited input, times 100 units.
    const Case cases[] = {
        {{0.2f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},     // on the dead zone: nothing
        {{0.5f, 0.0f}, {0.5f, 0.0f}, {50.0f, 0.0f}},    // 100 pixels right: half way
        {{0.0f, -0.5f}, {0.0f, -0.5f}, {0.0f, -50.0f}}, // down
        {{3.0f, 0.0f}, {1.0f, 0.0f}, {100.0f, 0.0f}},   // past the rim: a unit vector
        {{3.0f, 3.0f}, {0.70710677f, 0.70710677f}, {70.710677f, 70.710677f}},
    };
    for (const Case& c : cases)
    {
        engine::PointerEventData event = At(centre + c.finger * radiusPixels);
        stick.OnDrag(event);
        ExpectNear(stick.Direction(), c.input);
        ExpectNear(stick.handle->anchoredPosition(), c.handle);
    }

    // The sign is dropped here too: a full input of 1 times 100 units times 1.5 gives 150. Only
    // the handle's travel grows, not the input.
    stick.HandleRange(-1.5f);
    engine::PointerEventData far = At(centre + Vector2{0.0f, 3.0f * radiusPixels});
    stick.OnDrag(far);
    ExpectNear(stick.handle->anchoredPosition(), {0.0f, 150.0f}); // at handleRange radii

    // The event still lies three radii away, so the zeros below come from the release itself and
    // not from the position.
    stick.OnPointerUp(far);
    ExpectNear(stick.Direction(), {0.0f, 0.0f});
    ExpectNear(stick.handle->anchoredPosition(), {0.0f, 0.0f});
}

TEST_F(JoystickTest, AxisOptionsAndSnapping)
{
    FixedJoystick& stick = MakeStick<FixedJoystick>();
    const Vector2 centre = Centre(stick);
    struct Case
    {
        AxisOptions axes;
        bool snap;
        Vector2 finger; // radii
        Vector2 reads;  // (Horizontal, Vertical)
    };
    // With both axes on, snapping drops the axis the finger is nearly at right angles to and makes
    // the other a full 1 or -1. With a single axis only the sign counts, so -0.1 reads as -1
    // although the finger is mostly up. Zero stays zero.
    const Case cases[] = {
        {AxisOptions::Horizontal, false, {0.4f, 0.6f}, {0.4f, 0.0f}},
        {AxisOptions::Vertical, false, {0.4f, 0.6f}, {0.0f, 0.6f}},
        {AxisOptions::Both, true, {0.3f, 0.9f}, {0.0f, 1.0f}},     // about 18.4 degrees from up
        {AxisOptions::Both, true, {0.9f, 0.3f}, {1.0f, 0.0f}},     // about 71.6 degrees
        {AxisOptions::Both, true, {-0.5f, -0.5f}, {-1.0f, -1.0f}}, // the diagonal keeps both
        {AxisOptions::Horizontal, true, {-0.1f, 0.9f}, {-1.0f, 0.0f}},
        {AxisOptions::Both, true, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // One stick serves all the cases, so each sets every option again before its drag.
        stick.axisOptions = c.axes;
        stick.snapX = stick.snapY = c.snap;
        engine::PointerEventData event = At(centre + c.finger * 200.0f);
        stick.OnDrag(event);
        EXPECT_FLOAT_EQ(stick.Horizontal(), c.reads.x) << c.finger.x << ", " << c.finger.y;
        EXPECT_FLOAT_EQ(stick.Vertical(), c.reads.y) << c.finger.x << ", " << c.finger.y;
    }
}

TEST_F(JoystickTest, StopDragClearsTheInputAndSaysSo)
{
    FixedJoystick& stick = MakeStick<FixedJoystick>();
    stick.StopDrag(); // idle: only the line
    // Counted before the second StopDrag below, so exactly one line is expected from the idle
    // call.
    EXPECT_EQ(harness.log().Count("JoyStick Draging Stop"), 1);
    engine::PointerEventData event = At(Centre(stick) + Vector2{100.0f, 0.0f});
    stick.OnDrag(event);
    ASSERT_GT(stick.Horizontal(), 0.0f);
    stick.StopDrag();
    ExpectNear(stick.Direction(), {0.0f, 0.0f});
    ExpectNear(stick.handle->anchoredPosition(), {0.0f, 0.0f});
    // The same event works without a new press: StopDrag clears the input but does not lock the
    // stick.
    stick.OnDrag(event); // the finger that keeps dragging moves it again
    EXPECT_GT(stick.Horizontal(), 0.0f);
}

TEST_F(JoystickTest, FloatingAndDynamicSticksComeToTheFinger)
{
    FloatingJoystick& floating = MakeStick<FloatingJoystick>();
    EXPECT_FALSE(floating.background->gameObject().activeSelf());
    const Vector2 touch{600.0f, 500.0f};
    engine::PointerEventData down = At(touch);
    floating.OnPointerDown(down);
    EXPECT_TRUE(floating.background->gameObject().activeSelf());
    ExpectNear(Centre(floating), touch); // the background sits under the finger
    ExpectNear(floating.Direction(), {0.0f, 0.0f});
    floating.OnPointerUp(down);
    EXPECT_FALSE(floating.background->gameObject().activeSelf());

    DynamicJoystick& dynamic = MakeStick<DynamicJoystick>();
    dynamic.OnPointerDown(down);
    // The press centred the background on the touch. The finger is now 600 pixels away, the
    // background follows by (3 - 1) * 200 = 400, and the finger ends up exactly on the rim.
    engine::PointerEventData drag = At(touch + Vector2{3.0f * 200.0f, 0.0f}); // three radii right
    dynamic.OnDrag(drag);
    // Two radii past the threshold of one: the background moved 200 units after the finger.
    ExpectNear(Centre(dynamic), touch + Vector2{400.0f, 0.0f});
    ExpectNear(dynamic.Direction(), {1.0f, 0.0f});
}

TEST_F(JoystickTest, VariableStickReturnsToItsRestingPlace)
{
    VariableJoystick& stick = MakeStick<VariableJoystick>();
    // The place is (300, 300) in canvas units, pixel (600, 600), well away from the touch, so a
    // background that failed to move or to return would show.
    const Vector2 resting = stick.background->anchoredPosition();
    const Vector2 touch{900.0f, 700.0f};
    engine::PointerEventData down = At(touch);

    stick.OnPointerDown(down); // fixed: stays
    ExpectNear(stick.background->anchoredPosition(), resting);
    stick.OnPointerUp(down);

    stick.SetMode(JoystickType::Floating);
    stick.OnPointerDown(down);
    ExpectNear(Centre(stick), touch);
    stick.OnPointerUp(down);
    // Unlike the floating stick above, this one stays visible after the finger lifts.
    EXPECT_TRUE(stick.background->gameObject().activeSelf());
    ExpectNear(stick.background->anchoredPosition(), resting);
}

TEST_F(JoystickTest, TouchesOnTheControlDriveIt)
{
    FixedJoystick& stick = MakeStick<FixedJoystick>();
    const Vector2 centre = Centre(stick);
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, centre);
    harness.Step();
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, centre + Vector2{100.0f, 0.0f});
    harness.Step();
    // Input is measured from the centre and not added up from move to move: the earlier 100 pixels
    // to the right leave no trace, and 100 of 200 pixels up read as 0.5.
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, centre + Vector2{0.0f, 100.0f});
    harness.Step();
    ExpectNear(stick.Direction(), {0.0f, 0.5f});
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, centre + Vector2{0.0f, 100.0f});
    harness.Step();
    ExpectNear(stick.Direction(), {0.0f, 0.0f});
}

TEST_F(JoystickTest, ExternalInputDrivesTheStickUntilAFingerDrags)
{
    FixedJoystick& stick = MakeStick<FixedJoystick>();
    stick.DeadZone(0.2f);
    const Vector2 centre = Centre(stick);

    struct Case
    {
        const char* what;
        Vector2 fed;
        Vector2 input;
        Vector2 handle; // canvas units: a radius is 100
    };
    // Fed values are in radii and pass the same limit and dead zone as a drag: (0.1, -0.1) has
    // length 0.14, below 0.2. One part that is not a number voids both, even the valid 1.
    const Case cases[] = {
        {"half right", {0.5f, 0.0f}, {0.5f, 0.0f}, {50.0f, 0.0f}},
        {"keys held diagonally are limited to length 1",
         {1.0f, 1.0f},
         {0.70710677f, 0.70710677f},
         {70.710677f, 70.710677f}},
        {"inside the dead zone", {0.1f, -0.1f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"not a number", {NAN, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        stick.SetExternalInput(c.fed);
        ExpectNear({stick.Horizontal(), stick.Vertical()}, c.input);
        ExpectNear(stick.handle->anchoredPosition(), c.handle);
    }

    // A finger wins while it drags, and the keys count again once it lifts.
    stick.SetExternalInput({-1.0f, 0.0f});
    engine::PointerEventData event = At(centre + Vector2{0.0f, 100.0f});
    stick.OnPointerDown(event);
    // Fed again during the drag, as held keys would be each frame; the finger's 100 pixels up must
    // still be what is read.
    stick.SetExternalInput({-1.0f, 0.0f});
    ExpectNear(stick.Direction(), {0.0f, 0.5f});
    EXPECT_TRUE(stick.isDragging());
    stick.OnPointerUp(event);
    ExpectNear(stick.Direction(), {0.0f, 0.0f});
    stick.SetExternalInput({-1.0f, 0.0f});
    ExpectNear(stick.Direction(), {-1.0f, 0.0f});

    // Restricted to one axis as a drag is.
    stick.axisOptions = AxisOptions::Vertical;
    // The axis is picked before the length is limited. The other way round, (0.9, 0.5) with length
    // 1.03 would first shrink and y would read about 0.486.
    stick.SetExternalInput({0.9f, 0.5f});
    ExpectNear(stick.Direction(), {0.0f, 0.5f});
}

TEST_F(JoystickTest, AStickOutsideACanvasSaysSo)
{
    engine::GameObject& loose = harness.activeScene().CreateObject("LooseStick");
    loose.AddComponent<RectTransform>();
    loose.AddComponent<FixedJoystick>();
    // The message comes with the first frame, when Start looks for the canvas; this stick has no
    // background or handle assigned either.
    harness.Step();
    EXPECT_EQ(harness.log().Count("The Joystick is not placed inside a canvas"), 1);
}

} // namespace
