/*
 * Feeds touches and mouse events to a look pad and checks the axes it publishes through
 * VirtualInput. Tests feed input, let the harness step a frame and read "Mouse X", "Mouse Y" and
 * "SwipeMagnitude"; the pad's own calls, SetExternalLook and DisbaleTouch, are checked without a
 * step, as they must act at once. The first two axes carry the direction of the movement, the
 * third half its length in pixels. Input, screen size and axes are global state, so the fixture
 * resets them around each test.
 */
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/input/TouchPad.h"
#include "game/input/VirtualInput.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace jetwash;
using engine::TouchPhase;
using engine::Vector2;

namespace
{

// A look pad over the right half of a 1920 x 1080 screen, publishing the axes the look reads.
class LookPadTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The global state is put in order before LoadScene, because the pad registers its axes as
        // the scene comes up.
        VirtualInput::Clear();
        engine::Input::Reset();
        engine::Screen::SetSize(1920, 1080);
        harness.RegisterScene(0, "Hud",
                              [this](engine::Scene& _scene)
                              {
                                  engine::ui::Canvas& canvas =
                                      engine::ui::UiFactory::CreateCanvas(_scene, "Canvas");
                                  engine::ui::Image& area =
                                      engine::ui::UiFactory::CreateImage(canvas.gameObject(), "LookPad");
                                  area.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
                                  // Anchors from (0.5, 0) to (1, 1) with no offsets make the pad
                                  // cover x from 960 to 1920 over the full height, so the touches
                                  // below, at x 1400 to 1540, all land on it.
                                  area.rectTransform()->Set({0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                                            {0.0f, 0.0f}, {0.0f, 0.0f});
                                  TouchPad& created = area.gameObject().AddComponent<TouchPad>();
                                  created.horizontalAxisName = "Mouse X";
                                  created.verticalAxisName = "Mouse Y";
                                  // Borrowed: the scene owns the component, so the pointer is good
                                  // only until its object is destroyed.
                                  pad = &created;
                              });
        harness.LoadScene(0);
    }
    void TearDown() override
    {
        engine::Screen::ResetToDefault();
        engine::Input::Reset();
        VirtualInput::Clear();
    }

    // One event per frame: each call steps once, so the pad sees a single change of the finger at
    // a time.
    void Finger(int _id, TouchPhase _phase, Vector2 _at)
    {
        engine::Input::FeedTouch(_id, _phase, _at);
        harness.Step();
    }
    static float X() { return VirtualInput::GetAxis("Mouse X"); }
    static float Y() { return VirtualInput::GetAxis("Mouse Y"); }
    static float Swipe() { return VirtualInput::GetAxis("SwipeMagnitude"); }

    testing_support::Harness harness;
    TouchPad* pad = nullptr;
};

TEST_F(LookPadTest, AFingerDragPublishesDirectionAndHalfItsLength)
{
    Finger(0, TouchPhase::Began, {1400.0f, 500.0f});
    EXPECT_TRUE(pad->isDragging());
    // A first touch has no earlier place to measure from, so it publishes no swipe.
    EXPECT_FLOAT_EQ(Swipe(), 0.0f);
    Finger(0, TouchPhase::Moved, {1440.0f, 500.0f}); // 40 pixels right
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_FLOAT_EQ(Swipe(), 20.0f);
    // Movement counts from the last frame's place, not from where the touch began: (1440, 500) to
    // (1440, 470) is (0, -30), so x is 0, y is -1 and the swipe is 15.
    Finger(0, TouchPhase::Moved, {1440.0f, 470.0f}); // 30 down
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), -1.0f);
    EXPECT_FLOAT_EQ(Swipe(), 15.0f);
    harness.Step(); // the finger rests: no movement, no look
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_FLOAT_EQ(Swipe(), 0.0f);
    Finger(0, TouchPhase::Moved, {1480.0f, 470.0f});
    // The frame before published a 40 pixel swipe; lifting the finger must clear it.
    Finger(0, TouchPhase::Ended, {1480.0f, 470.0f});
    EXPECT_FALSE(pad->isDragging());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Swipe(), 0.0f);
}

TEST_F(LookPadTest, DisbaleTouchStopsTheLookUntilTheNextTouch)
{
    Finger(0, TouchPhase::Began, {1400.0f, 500.0f});
    Finger(0, TouchPhase::Moved, {1440.0f, 500.0f});
    ASSERT_FLOAT_EQ(X(), 1.0f);
    pad->DisbaleTouch();
    EXPECT_EQ(pad->trackedTouch(), -1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Swipe(), 0.0f);
    Finger(0, TouchPhase::Moved, {1480.0f, 500.0f}); // still down: nothing
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Finger(0, TouchPhase::Ended, {1480.0f, 500.0f});
    // The same finger id counts again once it has been lifted and put down anew.
    Finger(0, TouchPhase::Began, {1500.0f, 500.0f});
    Finger(0, TouchPhase::Moved, {1540.0f, 500.0f});
    EXPECT_FLOAT_EQ(X(), 1.0f);
}

TEST_F(LookPadTest, ASecondFingerTakesOverFromTheFirstFingersLastPlace)
{
    Finger(0, TouchPhase::Began, {1400.0f, 500.0f});
    Finger(0, TouchPhase::Moved, {1410.0f, 500.0f});
    Finger(1, TouchPhase::Began, {1410.0f, 700.0f}); // 200 pixels above the first
    // Unlike a first touch, the takeover publishes a movement in its very first frame, because the
    // pad keeps the last position across the change of finger.
    EXPECT_EQ(pad->trackedTouch(), 1);
    // Measured from where the first finger was: straight up, 200 pixels.
    EXPECT_FLOAT_EQ(Y(), 1.0f);
    EXPECT_FLOAT_EQ(Swipe(), 100.0f);
}

TEST_F(LookPadTest, ExternalLookReadsLikeAFingerUntilAFingerDrags)
{
    pad->SetExternalLook({40.0f, 0.0f}); // as a finger moving 40 pixels right
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_FLOAT_EQ(Swipe(), 20.0f);
    // A zero vector has no direction; it must read as 0 on the axes.
    pad->SetExternalLook({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Swipe(), 0.0f);

    // The mouse drags like a finger and wins over the stick.
    ASSERT_TRUE(engine::Input::mouseActsAsTouch());
    engine::Input::FeedMouseButton(engine::MouseButton::kLeft, true, {1400.0f, 500.0f});
    harness.Step();
    engine::Input::FeedMouseMove({1400.0f, 530.0f});
    harness.Step();
    // Ignored during the drag: taken up, it would give x 1 and a swipe of 20 instead of the
    // mouse's 30 pixels up.
    pad->SetExternalLook({40.0f, 0.0f});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), 1.0f);
    EXPECT_FLOAT_EQ(Swipe(), 15.0f);
    engine::Input::FeedMouseButton(engine::MouseButton::kLeft, false, {1400.0f, 530.0f});
    harness.Step();
    pad->SetExternalLook({0.0f, -10.0f});
    EXPECT_FLOAT_EQ(Y(), -1.0f);
    EXPECT_FLOAT_EQ(Swipe(), 5.0f);
}

TEST_F(LookPadTest, AxesComeAndGoWithThePad)
{
    EXPECT_TRUE(VirtualInput::AxisExists("Mouse X"));
    EXPECT_TRUE(VirtualInput::AxisExists("SwipeMagnitude"));
    EXPECT_FALSE(VirtualInput::AxisExists("Unknown"));
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Unknown"), 0.0f); // read once: registered at 0
    EXPECT_TRUE(VirtualInput::AxisExists("Unknown"));
    // The step lets the destruction run, after which pad must not be used. The checks ask
    // AxisExists, since reading with GetAxis would register the axes again.
    engine::Destroy(pad->gameObject());
    harness.Step();
    EXPECT_FALSE(VirtualInput::AxisExists("Mouse X"));
    EXPECT_FALSE(VirtualInput::AxisExists("Mouse Y"));
    EXPECT_FALSE(VirtualInput::AxisExists("SwipeMagnitude"));
}

} // namespace
