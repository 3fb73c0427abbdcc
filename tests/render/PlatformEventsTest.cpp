/*
 * Tests two halves of the input path separately: handing finished PlatformEvents to registered
 * listeners, and turning a raw SDL_Event into a PlatformEvent or into nothing. The small builders
 * ending in Of fill in just the SDL fields that a case needs, so no window or device has to exist.
 * Two tables pair such an event with its exact expected result, where nullopt means that the
 * translator drops it. Mouse and finger results depend on the size and scale held by Screen, so
 * the test sets these before it translates. Screen and the listener list outlive a test, which is
 * why the tests undo their changes at the end.
 */
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// The first Dispatch runs a, which adds c and removes b, yet the round still goes to the listeners
// it began with and gives "ab". The second round uses the changed list and gives "ac", so the
// whole string is "abac".
TEST(PlatformEvents, ListenersHearEventsInOrderAndChangesDuringAnEventCountFromTheNext)
{
    std::string heard;
    // Zero stands for "not registered yet": a tests it so that the list changes in the first round
    // alone. The ids are declared before the lambdas because a captures them by reference, and
    // second gets its value only after a is registered.
    int late = 0;
    int first = 0;
    int second = 0;
    first = PlatformEvents::AddListener(
        [&](const PlatformEvent&)
        {
            heard += 'a';
            if (late == 0)
            {
                late = PlatformEvents::AddListener([&](const PlatformEvent&) { heard += 'c'; });
                // Removes a listener that is still due in the round now running.
                PlatformEvents::RemoveListener(second);
            }
        });
    second = PlatformEvents::AddListener([&](const PlatformEvent&) { heard += 'b'; });

    PlatformEvents::Dispatch(QuitEvent{}); // b still hears this one; c does not yet
    PlatformEvents::Dispatch(QuitEvent{});
    EXPECT_EQ(heard, "abac");

    // The remaining lambdas refer to locals of this test, so they have to leave the list before it
    // returns. The listener b went during the first round.
    PlatformEvents::RemoveListener(first);
    PlatformEvents::RemoveListener(late);
    PlatformEvents::RemoveListener(12345); // unknown: nothing happens
    // With the list empty of these listeners the string must stay as it was.
    PlatformEvents::Dispatch(QuitEvent{});
    EXPECT_EQ(heard, "abac");
}

// SDL_Event is a union, and type is the tag that says which of its members is in use. The other
// builders start here and then fill in the member that belongs to their type.
SDL_Event Of(Uint32 _type)
{
    SDL_Event e{};
    e.type = _type;
    return e;
}

// Window changes share one SDL type; which change it was sits in the one-byte window.event field,
// hence the cast.
SDL_Event WindowOf(SDL_WindowEventID _what)
{
    SDL_Event e = Of(SDL_WINDOWEVENT);
    e.window.event = static_cast<Uint8>(_what);
    return e;
}

// Sets the key symbol but no scancode, so the cases hold only if translation goes by the symbol.
SDL_Event KeyOf(Uint32 _type, SDL_Keycode _sym, bool _repeat = false)
{
    SDL_Event e = Of(_type);
    e.key.keysym.sym = _sym;
    e.key.repeat = _repeat ? 1 : 0;
    return e;
}

// Positions are in window points counted from the top left, as SDL reports them. _which names the
// mouse; SDL_TOUCH_MOUSEID there marks an event that SDL derived from a touch.
SDL_Event ButtonOf(Uint32 _type, Uint8 _button, int _x, int _y, Uint32 _which = 0)
{
    SDL_Event e = Of(_type);
    e.button.button = _button;
    e.button.which = _which;
    e.button.x = _x;
    e.button.y = _y;
    return e;
}

// The deltas follow SDL too: a positive _dy is a movement down the window.
SDL_Event MotionOf(int _x, int _y, int _dx, int _dy, Uint32 _which = 0)
{
    SDL_Event e = Of(SDL_MOUSEMOTION);
    e.motion.which = _which;
    e.motion.x = _x;
    e.motion.y = _y;
    e.motion.xrel = _dx;
    e.motion.yrel = _dy;
    return e;
}

// Fills in the precise amounts and leaves the whole-step x and y alone, so half a step can be
// expressed.
SDL_Event WheelOf(float _x, float _y, Uint32 _direction, Uint32 _which = 0)
{
    SDL_Event e = Of(SDL_MOUSEWHEEL);
    e.wheel.preciseX = _x;
    e.wheel.preciseY = _y;
    e.wheel.direction = _direction;
    e.wheel.which = _which;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, counted from the top left, unlike the
// points used for the mouse.
SDL_Event FingerOf(Uint32 _type, SDL_TouchID _touch, SDL_FingerID _finger, float _x, float _y)
{
    SDL_Event e = Of(_type);
    e.tfinger.touchId = _touch;
    e.tfinger.fingerId = _finger;
    e.tfinger.x = _x;
    e.tfinger.y = _y;
    return e;
}

// The raw range is lopsided, -32768 to 32767, which is why both ends appear in the table.
SDL_Event PadAxisOf(SDL_JoystickID _pad, SDL_GameControllerAxis _axis, Sint16 _value)
{
    SDL_Event e = Of(SDL_CONTROLLERAXISMOTION);
    e.caxis.which = _pad;
    e.caxis.axis = static_cast<Uint8>(_axis);
    e.caxis.value = _value;
    return e;
}

SDL_Event PadButtonOf(Uint32 _type, SDL_JoystickID _pad, SDL_GameControllerButton _button)
{
    SDL_Event e = Of(_type);
    e.cbutton.which = _pad;
    e.cbutton.button = static_cast<Uint8>(_button);
    // Keeps state in agreement with the event type, as SDL does, so the result is the same
    // whichever of the two is read.
    e.cbutton.state = _type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// SDL gives _which two meanings: a device index when a controller is added, and an instance id
// when it is removed or remapped.
SDL_Event PadDeviceOf(Uint32 _type, Sint32 _which)
{
    SDL_Event e = Of(_type);
    e.cdevice.which = _which;
    return e;
}

// Sticks are scaled to -1..1 and triggers to 0..1. Dividing -32768 by 32767 gives slightly less
// than -1, so the value has to be clamped. SDL counts stick y downwards, so its sign turns: -32768
// on LEFTY becomes 1. A trigger reading of -5 becomes 0.
TEST(SdlEventTranslator, GameControllerEventsBecomePadEventsWithUpPositiveSticks)
{
    struct Case
    {
        const char* name;
        SDL_Event sdl;
        std::optional<PlatformEvent> expected;
    };
    const std::vector<Case> cases = {
        {"added", PadDeviceOf(SDL_CONTROLLERDEVICEADDED, 2), GamepadDeviceEvent{true, 2}},
        {"removed", PadDeviceOf(SDL_CONTROLLERDEVICEREMOVED, 11), GamepadDeviceEvent{false, 11}},
        {"remapped", PadDeviceOf(SDL_CONTROLLERDEVICEREMAPPED, 11), std::nullopt},
        {"left x full right", PadAxisOf(3, SDL_CONTROLLER_AXIS_LEFTX, 32767),
         GamepadAxisEvent{3, GamepadAxis::LeftX, 1.0f}},
        {"left x full left, clamped", PadAxisOf(3, SDL_CONTROLLER_AXIS_LEFTX, -32768),
         GamepadAxisEvent{3, GamepadAxis::LeftX, -1.0f}},
        {"left y pushed away is up", PadAxisOf(3, SDL_CONTROLLER_AXIS_LEFTY, -32768),
         GamepadAxisEvent{3, GamepadAxis::LeftY, 1.0f}},
        {"right y pulled back is down", PadAxisOf(3, SDL_CONTROLLER_AXIS_RIGHTY, 32767),
         GamepadAxisEvent{3, GamepadAxis::RightY, -1.0f}},
        {"right x", PadAxisOf(3, SDL_CONTROLLER_AXIS_RIGHTX, 0),
         GamepadAxisEvent{3, GamepadAxis::RightX, 0.0f}},
        {"right trigger", PadAxisOf(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
         GamepadAxisEvent{3, GamepadAxis::RightTrigger, 1.0f}},
        {"left trigger never below 0", PadAxisOf(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -5),
         GamepadAxisEvent{3, GamepadAxis::LeftTrigger, 0.0f}},
        {"unknown axis", PadAxisOf(3, SDL_CONTROLLER_AXIS_MAX, 100), std::nullopt},
        {"a down", PadButtonOf(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A),
         GamepadButtonEvent{4, GamepadButton::A, true}},
        {"start up", PadButtonOf(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_START),
         GamepadButtonEvent{4, GamepadButton::Start, false}},
        {"d-pad left", PadButtonOf(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         GamepadButtonEvent{4, GamepadButton::DpadLeft, true}},
        {"y", PadButtonOf(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_Y),
         GamepadButtonEvent{4, GamepadButton::Y, true}},
        {"paddle", PadButtonOf(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_PADDLE1), std::nullopt},
        {"raw joystick", Of(SDL_JOYAXISMOTION), std::nullopt}, // the controller events say it once
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::optional<PlatformEvent> got = TranslateSdlEvent(c.sdl);
        // Stops here on a mismatch, so that once got holds a value, expected can be dereferenced
        // below as well.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got)
        {
            EXPECT_TRUE(*got == *c.expected) << "kind " << got->index() << " for " << c.expected->index();
        }
    }
}

// Points are multiplied by the scale and y is turned over: a click at (100, 60) gives x 200 and y
// 720 - 60 * 2 = 600. A movement has no origin, so (5, -3) becomes (10, 6) by scale and sign
// alone. Fingers are multiplied by the pixel size instead: (0.5, 0.75) gives 640 and 0.25 * 720 =
// 180.
TEST(SdlEventTranslator, EveryKindBecomesTheEngineEventInDrawablePixelsFromTheBottomLeft)
{
    // A high-density screen: 640x360 points drawn at 1280x720 pixels.
    Screen::SetSize(1280, 720, 2.0f);
    struct Case
    {
        const char* name;
        SDL_Event sdl;
        std::optional<PlatformEvent> expected;
    };
    // Several SDL kinds share one engine event, such as minimised and hidden. Events that SDL made
    // up from the other pointing device are dropped, since the real one is reported too and the
    // press would count twice. A flipped wheel has its sign turned back; the zero in x may become
    // -0, which still compares equal.
    const std::vector<Case> cases = {
        {"quit", Of(SDL_QUIT), QuitEvent{}},
        {"background", Of(SDL_APP_WILLENTERBACKGROUND), WindowEvent{WindowChange::Backgrounded}},
        {"foreground", Of(SDL_APP_DIDENTERFOREGROUND), WindowEvent{WindowChange::Foregrounded}},
        {"close", WindowOf(SDL_WINDOWEVENT_CLOSE), WindowEvent{WindowChange::CloseAsked}},
        {"focus lost", WindowOf(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent{WindowChange::FocusLost}},
        {"focus gained", WindowOf(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent{WindowChange::FocusGained}},
        {"minimised", WindowOf(SDL_WINDOWEVENT_MINIMIZED), WindowEvent{WindowChange::Hidden}},
        {"hidden", WindowOf(SDL_WINDOWEVENT_HIDDEN), WindowEvent{WindowChange::Hidden}},
        {"restored", WindowOf(SDL_WINDOWEVENT_RESTORED), WindowEvent{WindowChange::Shown}},
        {"shown", WindowOf(SDL_WINDOWEVENT_SHOWN), WindowEvent{WindowChange::Shown}},
        {"resized", WindowOf(SDL_WINDOWEVENT_RESIZED), WindowEvent{WindowChange::Resized}},
        {"size changed", WindowOf(SDL_WINDOWEVENT_SIZE_CHANGED), WindowEvent{WindowChange::Resized}},
        {"moved", WindowOf(SDL_WINDOWEVENT_MOVED), std::nullopt},
        {"key down", KeyOf(SDL_KEYDOWN, SDLK_w), KeyEvent{KeyCode::W, true, false}},
        {"key repeat", KeyOf(SDL_KEYDOWN, SDLK_F12, true), KeyEvent{KeyCode::F12, true, true}},
        {"key up", KeyOf(SDL_KEYUP, SDLK_ESCAPE), KeyEvent{KeyCode::Escape, false, false}},
        {"phone back", KeyOf(SDL_KEYDOWN, SDLK_AC_BACK), KeyEvent{KeyCode::Escape, true, false}},
        {"keypad enter", KeyOf(SDL_KEYDOWN, SDLK_KP_ENTER), KeyEvent{KeyCode::Return, true, false}},
        {"digit", KeyOf(SDL_KEYDOWN, SDLK_9), KeyEvent{KeyCode::Alpha9, true, false}},
        {"unknown key", KeyOf(SDL_KEYDOWN, SDLK_CAPSLOCK), std::nullopt},
        {"left down", ButtonOf(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60),
         MouseButtonEvent{MouseButton::kLeft, true, Vector2(200, 600)}},
        {"right up", ButtonOf(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 360),
         MouseButtonEvent{MouseButton::kRight, false, Vector2(0, 0)}},
        {"fourth button", ButtonOf(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), std::nullopt},
        {"button made up from a touch",
         ButtonOf(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), std::nullopt},
        {"motion", MotionOf(110, 50, 5, -3), MouseMotionEvent{Vector2(220, 620), Vector2(10, 6)}},
        {"motion made up from a touch", MotionOf(1, 1, 1, 1, SDL_TOUCH_MOUSEID), std::nullopt},
        {"wheel", WheelOf(0.5f, 1.0f, SDL_MOUSEWHEEL_NORMAL), MouseWheelEvent{Vector2(0.5f, 1.0f)}},
        {"flipped wheel", WheelOf(0.0f, 1.0f, SDL_MOUSEWHEEL_FLIPPED), MouseWheelEvent{Vector2(0.0f, -1.0f)}},
        {"finger down", FingerOf(SDL_FINGERDOWN, 7, 9001, 0.25f, 0.0f),
         FingerEvent{FingerAction::Down, 7, 9001, Vector2(320, 720)}},
        {"finger motion", FingerOf(SDL_FINGERMOTION, 7, 9001, 0.5f, 0.75f),
         FingerEvent{FingerAction::Move, 7, 9001, Vector2(640, 180)}},
        {"finger up", FingerOf(SDL_FINGERUP, 7, 9001, 1.0f, 1.0f),
         FingerEvent{FingerAction::Up, 7, 9001, Vector2(1280, 0)}},
        {"finger made up from the mouse", FingerOf(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f),
         std::nullopt},
        {"text", Of(SDL_TEXTINPUT), std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::optional<PlatformEvent> got = TranslateSdlEvent(c.sdl);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got)
        {
            // On a failure the indices tell which alternative each variant holds, which separates
            // a wrong kind of event from wrong contents.
            EXPECT_TRUE(*got == *c.expected) << "kind " << got->index() << " for " << c.expected->index();
        }
    }
    // Without this, later tests in the same process would go on with 1280x720 and a scale of 2.
    Screen::ResetToDefault();
}

// Sizes below 1 become 1 and a scale of 0 becomes 1, so dividing by any of them stays defined.
TEST(Screen, SizesAndScaleAreKeptSane)
{
    engine::Screen::SetSize(0, -5, 0.0f);
    EXPECT_EQ(engine::Screen::width(), 1);
    EXPECT_EQ(engine::Screen::height(), 1);
    EXPECT_FLOAT_EQ(engine::Screen::dpiScale(), 1.0f);
    // Values that are already valid pass through unchanged.
    engine::Screen::SetSize(2560, 1440, 2.0f);
    EXPECT_FLOAT_EQ(engine::Screen::dpiScale(), 2.0f);
    engine::Screen::ResetToDefault();
    EXPECT_EQ(engine::Screen::width(), engine::Screen::kDefaultWidth);
}

} // namespace
