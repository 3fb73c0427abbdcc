/*
 * Checks how raw gamepad input turns into what the game reads in a frame. Values are fed to Input
 * directly or, in the last test, sent as platform events through PlatformInput; they are read
 * after BeginFrame has taken them into the frame. The state is static, so the fixture resets both
 * classes around each test.
 */
#include "engine/input/Input.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/PlatformEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{

// Resetting on both sides keeps buttons, axes and the connected state from leaking in from an
// earlier test or out to a later one.
class GamepadInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        PlatformInput::Reset();
    }
    void TearDown() override
    {
        Input::Reset();
        PlatformInput::Reset();
    }
};

TEST_F(GamepadInputTest, SticksAndTriggersHaveADeadZoneWithoutAJump)
{
    struct Case
    {
        std::string what;
        float x, y;         // raw stick
        float wantX, wantY; // after the dead zone
    };
    // Taken from the engine, so the cases at and halfway past the edge stay right if the dead zone
    // changes.
    const float dz = Input::kStickDeadZone;
    // The range past the dead zone is stretched to 0..1, so a reading starts at 0 and does not
    // jump. With a zone of 0.2, for example, a raw 0.6 would read 0.5. In the last case the raw
    // length is about 1.005 and is brought down to 1, so x becomes 0.1 / 1.005, about 0.0995.
    const std::vector<Case> cases = {
        {"rest noise", 0.05f, -0.1f, 0.0f, 0.0f},
        {"exactly at the dead zone", dz, 0.0f, 0.0f, 0.0f},
        {"halfway past it", dz + (1.0f - dz) / 2.0f, 0.0f, 0.5f, 0.0f},
        {"full left", -1.0f, 0.0f, -1.0f, 0.0f},
        {"full up", 0.0f, 1.0f, 0.0f, 1.0f},
        // A square gate's corner is longer than 1: the stick still reads length 1, in its direction.
        {"corner", 1.0f, 1.0f, 0.70710677f, 0.70710677f},
        // Radial, not per axis: a small x on a pushed stick is kept, not cut to 0.
        {"diagonal keeps a small x", 0.1f, 1.0f, 0.0995037f, 0.995037f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Input::FeedGamepadAxis(GamepadAxis::LeftX, c.x);
        Input::FeedGamepadAxis(GamepadAxis::LeftY, c.y);
        // Mirrored in x, so a mix-up of the two sticks shows as a wrong sign.
        Input::FeedGamepadAxis(GamepadAxis::RightX, -c.x); // the right stick is a stick of its own
        Input::FeedGamepadAxis(GamepadAxis::RightY, c.y);
        Input::BeginFrame();
        EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), c.wantX, 1e-5f);
        EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), c.wantY, 1e-5f);
        EXPECT_NEAR(Input::gamepadLeftStick().x, c.wantX, 1e-5f);
        EXPECT_NEAR(Input::gamepadRightStick().x, -c.wantX, 1e-5f);
        EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightY), c.wantY, 1e-5f);
    }

    const float tz = Input::kTriggerDeadZone;
    // Exactly at the edge still reads 0, as it does for the sticks.
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, tz);
    Input::FeedGamepadAxis(GamepadAxis::LeftTrigger, -1.0f); // below a trigger's range
    Input::BeginFrame();
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 0.2f);
    // It also lies above the range and must be cut to 1.
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 2.0f); // the last value of the frame wins
    Input::BeginFrame();
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
}

TEST_F(GamepadInputTest, ButtonsGoDownAndUpOncePerFrameLikeKeys)
{
    struct Step
    {
        std::string what;
        std::vector<bool> feed; // presses and releases of A before this frame
        bool held, down, up;
    };
    // The steps build on each other, so their order matters. A press and release between two
    // frames cannot both show at once: the press is shown first and the release waits for the next
    // frame, which has no events of its own.
    const std::vector<Step> steps = {
        {"press", {true}, true, true, false},
        {"held", {}, true, false, false},
        {"repeated press", {true}, true, false, false},
        {"release", {false}, false, false, true},
        {"tap within a frame", {true, false}, true, true, false},
        {"its release", {}, false, false, true},
        {"idle", {}, false, false, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        for (bool down : s.feed)
        {
            Input::FeedGamepadButton(GamepadButton::A, down);
        }
        Input::BeginFrame();
        EXPECT_EQ(Input::GetGamepadButton(GamepadButton::A), s.held);
        EXPECT_EQ(Input::GetGamepadButtonDown(GamepadButton::A), s.down);
        EXPECT_EQ(Input::GetGamepadButtonUp(GamepadButton::A), s.up);
        // A gamepad button counts as any key, and only in the frame it goes down.
        EXPECT_EQ(Input::anyKeyDown(), s.down);
        EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
    }
    // Count is one past the last real value; feeding it must change nothing and reading it gives
    // the idle value.
    Input::FeedGamepadButton(GamepadButton::Count, true);
    Input::FeedGamepadAxis(GamepadAxis::Count, 1.0f);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Count));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::Count), 0.0f);
}

TEST_F(GamepadInputTest, APadGoingAwayOrLostFocusLetsEverythingGo)
{
    // Through the platform's events, as the window hands them on.
    const int listener = PlatformEvents::AddListener(PlatformInput::HandleEvent);
    // The arrival carries 0 but the removal below carries 7, as the button events do. The pad must
    // still count as gone, so these two numbers are not to be matched with each other.
    PlatformEvents::Dispatch(GamepadDeviceEvent{true, 0});
    PlatformEvents::Dispatch(GamepadButtonEvent{7, GamepadButton::Start, true});
    PlatformEvents::Dispatch(GamepadAxisEvent{7, GamepadAxis::LeftX, 1.0f});
    Input::BeginFrame();
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    EXPECT_EQ(Input::gamepadLeftStick(), Vector2(1.0f, 0.0f));

    // No release or centring event was sent, so the removal itself has to lift Start and bring the
    // stick back to zero.
    PlatformEvents::Dispatch(GamepadDeviceEvent{false, 7});
    Input::BeginFrame();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_EQ(Input::gamepadLeftStick(), Vector2(0.0f, 0.0f));

    PlatformEvents::Dispatch(GamepadDeviceEvent{false, 7}); // a stray removal does not go below none
    // If the stray removal had counted, this arrival would only make up for it and the pad would
    // still read as absent.
    PlatformEvents::Dispatch(GamepadDeviceEvent{true, 0});
    Input::BeginFrame();
    EXPECT_TRUE(Input::gamepadConnected());

    // Releases happen elsewhere while another window has focus.
    PlatformEvents::Dispatch(GamepadButtonEvent{8, GamepadButton::A, true});
    PlatformEvents::Dispatch(GamepadAxisEvent{8, GamepadAxis::RightTrigger, 1.0f});
    Input::BeginFrame();
    // The button and trigger were taken into a frame first, so losing focus has something to let
    // go.
    PlatformEvents::Dispatch(WindowEvent{WindowChange::FocusLost});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
    EXPECT_TRUE(Input::gamepadConnected()); // the pad is still there
    // The listener is registered statically and would outlive the test. The checks above are all
    // EXPECT, since an ASSERT that returns early would skip this line.
    PlatformEvents::RemoveListener(listener);
}

} // namespace
