/*
 * Turns one SDL event into at most one engine event. TranslateSdlEvent switches on the event type
 * and either builds the result itself or hands SDL's nested struct to a helper for windows,
 * fingers and pad axes. Small lookups map SDL codes to engine codes, and their answer for an
 * unknown code (None, -1 or nullopt) ends as an empty result. Nothing is remembered between calls,
 * but positions depend on Screen's size and scale at the moment of translation, so Screen must
 * reflect a resize before later pointer events are translated.
 */
#include "engine/platform/SdlEventTranslator.h"

#include "engine/platform/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace engine
{

namespace
{

// Window points, origin top-left, to drawable pixels, origin bottom-left.
Vector2 PointsToPixels(float _x, float _y)
{
    const float scale = Screen::dpiScale();
    // The height is already in pixels, so y is scaled before it is subtracted. With scale 2 and a
    // height of 1440, the point (50, 100) becomes (100, 1240).
    return Vector2(_x * scale, static_cast<float>(Screen::height()) - _y * scale);
}

// A movement in points, +y down, to pixels, +y up.
Vector2 PointDeltaToPixels(float _dx, float _dy)
{
    const float scale = Screen::dpiScale();
    // A difference between two positions has no origin, so the height drops out and only the sign
    // of y changes.
    return Vector2(_dx * scale, -_dy * scale);
}

// Finger coordinates are fractions of the window, so the pixel size alone converts them and the
// scale is not needed. At 1280 x 720, (0.5, 0.25) becomes (640, 540).
Vector2 FingerToPixels(float _x, float _y)
{
    return Vector2(_x * static_cast<float>(Screen::width()),
                   (1.0f - _y) * static_cast<float>(Screen::height()));
}

// The two numberings differ in order as well as in start: SDL counts left, middle, right from 1,
// while the engine has left 0, right 1, middle 2. Subtracting 1 would therefore swap right and
// middle. Side buttons give -1, which the caller drops.
int ButtonNumber(Uint8 _sdlButton)
{
    switch (_sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::kLeft;
    case SDL_BUTTON_RIGHT:
        return MouseButton::kRight;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::kMiddle;
    default:
        return -1;
    }
}

// Works from SDL's keycode, which follows the active keyboard layout, and not from the scancode,
// which names the physical place of the key. A letter key is thus known by what it types.
KeyCode KeyOf(SDL_Keycode _sym)
{
    // The three range checks rely on both sides being consecutive: SDLK_c is SDLK_a + 2, so it
    // gives KeyCode::A + 2, which is C. Inserting or reordering values inside these runs of
    // KeyCode would silently shift the keys after them.
    if (_sym >= SDLK_a && _sym <= SDLK_z)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (_sym - SDLK_a));
    }
    if (_sym >= SDLK_0 && _sym <= SDLK_9)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (_sym - SDLK_0));
    }
    if (_sym >= SDLK_F1 && _sym <= SDLK_F12)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (_sym - SDLK_F1));
    }
    switch (_sym)
    {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    // Both enter keys give the same code, so listeners cannot tell them apart. The keypad's digits
    // are not in the range above and give None.
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the phone's back button
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

std::optional<PlatformEvent> Window(WindowChange _change)
{
    return PlatformEvent(WindowEvent{_change});
}

// Several SDL notices share one engine change, so listeners can receive the same change twice in a
// row and should tolerate that. Moves and the pointer entering or leaving the window fall to the
// default and are dropped.
std::optional<PlatformEvent> TranslateWindowEvent(const SDL_WindowEvent& _e)
{
    switch (_e.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        return Window(WindowChange::CloseAsked);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return Window(WindowChange::FocusLost);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return Window(WindowChange::FocusGained);
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return Window(WindowChange::Hidden);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return Window(WindowChange::Shown);
    case SDL_WINDOWEVENT_EXPOSED:
        return Window(WindowChange::Exposed);
    // SDL follows a size change with a separate resized notice when the user or the window system
    // caused it, so one such resize can produce two Resized events.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        return Window(WindowChange::Resized);
    default:
        return std::nullopt;
    }
}

std::optional<PlatformEvent> TranslateFinger(const SDL_TouchFingerEvent& _e)
{
    // The mouse's own event already reports this press.
    if (_e.touchId == SDL_MOUSE_TOUCHID)
    {
        return std::nullopt;
    }
    FingerEvent finger;
    // The caller passes only three finger types, so whatever is neither down nor up is a motion.
    finger.action = _e.type == SDL_FINGERDOWN ? FingerAction::Down
                    : _e.type == SDL_FINGERUP ? FingerAction::Up
                                              : FingerAction::Move;
    finger.device = _e.touchId;
    finger.finger = _e.fingerId;
    finger.position = FingerToPixels(_e.x, _e.y);
    return finger;
}

// Returns an optional because GamepadAxis has no value for "unknown", and its zero value is a real
// axis, LeftX.
std::optional<GamepadAxis> AxisOf(Uint8 _sdlAxis)
{
    switch (_sdlAxis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

std::optional<GamepadButton> PadButtonOf(Uint8 _sdlButton)
{
    switch (_sdlButton)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt; // paddles, touchpad clicks and the like
    }
}

std::optional<PlatformEvent> TranslatePadAxis(const SDL_ControllerAxisEvent& _e)
{
    const std::optional<GamepadAxis> axis = AxisOf(_e.axis);
    if (!axis)
    {
        return std::nullopt;
    }
    // SDL's range is -32768..32767 with +y down; the engine's is -1..1 with +y up.
    float value = std::clamp(static_cast<float>(_e.value) / 32767.0f, -1.0f, 1.0f);
    // Negating after the clamp keeps both ends exact: a stick pushed fully up reads -32768, which
    // divides to slightly below -1, is clamped to -1 and becomes 1.
    if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY)
    {
        value = -value;
    }
    else if (*axis == GamepadAxis::LeftTrigger || *axis == GamepadAxis::RightTrigger)
    {
        // Triggers rest at 0 and have no negative half, so a reading below zero counts as
        // released.
        value = std::max(value, 0.0f);
    }
    return GamepadAxisEvent{_e.which, *axis, value};
}

} // namespace

// The returned event holds its own values and keeps no reference to _event, so SDL's event can be
// reused as soon as this returns.
std::optional<PlatformEvent> TranslateSdlEvent(const SDL_Event& _event)
{
    switch (_event.type)
    {
    case SDL_QUIT:
        return QuitEvent{};
    case SDL_APP_WILLENTERBACKGROUND:
        return Window(WindowChange::Backgrounded);
    case SDL_APP_DIDENTERFOREGROUND:
        return Window(WindowChange::Foregrounded);
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(_event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const KeyCode key = KeyOf(_event.key.keysym.sym);
        // Dropping unknown keys here is what lets listeners rely on a KeyEvent never carrying
        // None.
        if (key == KeyCode::None)
        {
            return std::nullopt;
        }
        return KeyEvent{key, _event.type == SDL_KEYDOWN, _event.key.repeat != 0};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const int button = ButtonNumber(_event.button.button);
        // Skips mouse events made from touches, which arrive as finger events too, along with
        // buttons the engine has no number for.
        if (_event.button.which == SDL_TOUCH_MOUSEID || button < 0)
        {
            return std::nullopt;
        }
        return MouseButtonEvent{
            button, _event.type == SDL_MOUSEBUTTONDOWN,
            PointsToPixels(static_cast<float>(_event.button.x), static_cast<float>(_event.button.y))};
    }
    case SDL_MOUSEMOTION:
        if (_event.motion.which == SDL_TOUCH_MOUSEID)
        {
            return std::nullopt;
        }
        // The position and the movement are converted separately because in relative mode the
        // movement cannot be derived from successive positions.
        return MouseMotionEvent{
            PointsToPixels(static_cast<float>(_event.motion.x), static_cast<float>(_event.motion.y)),
            PointDeltaToPixels(static_cast<float>(_event.motion.xrel),
                               static_cast<float>(_event.motion.yrel))};
    case SDL_MOUSEWHEEL:
    {
        if (_event.wheel.which == SDL_TOUCH_MOUSEID)
        {
            return std::nullopt;
        }
        // With natural scrolling SDL reports the values reversed and marks them flipped.
        // Multiplying by -1 undoes that: a flipped y of -1.5 becomes 1.5. The precise fields keep
        // the fractions that smooth wheels and touchpads send.
        const float flip = _event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        return MouseWheelEvent{Vector2(_event.wheel.preciseX, _event.wheel.preciseY) * flip};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return TranslateFinger(_event.tfinger);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        // SDL's number is passed on as it is, and its meaning depends on the first field: a device
        // index on arrival, an instance id on removal. The two must not be compared with each
        // other.
        return GamepadDeviceEvent{_event.type == SDL_CONTROLLERDEVICEADDED, _event.cdevice.which};
    case SDL_CONTROLLERAXISMOTION:
        return TranslatePadAxis(_event.caxis);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const std::optional<GamepadButton> button = PadButtonOf(_event.cbutton.button);
        if (!button)
        {
            return std::nullopt;
        }
        return GamepadButtonEvent{_event.cbutton.which, *button, _event.type == SDL_CONTROLLERBUTTONDOWN};
    }
    // Types not listed above, text input among them, end here as an empty result.
    default:
        return std::nullopt;
    }
}

} // namespace engine
