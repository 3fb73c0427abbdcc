#pragma once

// One event from the platform, already in the engine's terms: the window translates each
// SDL event once (SdlEventTranslator) and its listeners read only this. Positions are drawable
// pixels with the origin at the bottom-left, as everywhere in the engine; relative motion is
// pixels with +y up.

#include "engine/core/Math.h"
#include "engine/platform/GamepadCode.h"
#include "engine/platform/KeyCode.h"

#include <cstdint>
#include <variant>

namespace engine
{

// The platform asks the app to quit (its last window closed, the system shutting it down).
struct QuitEvent
{
    bool operator==(const QuitEvent&) const = default;
};

enum class WindowChange
{
    CloseAsked,
    FocusLost,
    FocusGained,
    Hidden,       // minimised or hidden
    Shown,        // restored or shown
    Resized,      // Screen is refreshed by the window as it handles this
    Backgrounded, // a phone is sending the app to the background
    Foregrounded, // and has brought it back
    Exposed,      // the window system lost the window's picture and needs it shown again
};

struct WindowEvent
{
    WindowChange change = WindowChange::Shown;

    bool operator==(const WindowEvent&) const = default;
};

struct KeyEvent
{
    KeyCode key = KeyCode::None; // never None: keys the engine does not know are dropped
    bool down = false;
    bool repeat = false; // the key is held and the system repeats it

    bool operator==(const KeyEvent&) const = default;
};

struct MouseButtonEvent
{
    int button = MouseButton::kLeft; // one of MouseButton's
    bool down = false;
    Vector2 position{0.0f, 0.0f};

    bool operator==(const MouseButtonEvent&) const = default;
};

// While the mouse is held in relative mode the position stays put and only delta tells the
// movement.
struct MouseMotionEvent
{
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};

    bool operator==(const MouseMotionEvent&) const = default;
};

struct MouseWheelEvent
{
    Vector2 steps{0.0f, 0.0f}; // +y away from the user, whichever way the system scrolls

    bool operator==(const MouseWheelEvent&) const = default;
};

enum class FingerAction
{
    Down,
    Move,
    Up
};

// A finger is named by its device and the device's own id for it; Input turns that pair into
// a small finger number.
struct FingerEvent
{
    FingerAction action = FingerAction::Down;
    std::int64_t device = 0;
    std::int64_t finger = 0;
    Vector2 position{0.0f, 0.0f};

    bool operator==(const FingerEvent&) const = default;
};

// A game controller came or went. Coming, `device` is the system's device index (what opening
// it takes); going, it is the controller's instance id, as in the axis and button events.
struct GamepadDeviceEvent
{
    bool added = true;
    std::int64_t device = 0;

    bool operator==(const GamepadDeviceEvent&) const = default;
};

// A stick or trigger moved. Sticks are -1..1 with +y up, triggers 0..1; no dead zone yet
// (Input applies it).
struct GamepadAxisEvent
{
    std::int64_t pad = 0; // instance id
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;

    bool operator==(const GamepadAxisEvent&) const = default;
};

struct GamepadButtonEvent
{
    std::int64_t pad = 0; // instance id
    GamepadButton button = GamepadButton::A;
    bool down = false;

    bool operator==(const GamepadButtonEvent&) const = default;
};

using PlatformEvent =
    std::variant<QuitEvent, WindowEvent, KeyEvent, MouseButtonEvent, MouseMotionEvent, MouseWheelEvent,
                 FingerEvent, GamepadDeviceEvent, GamepadAxisEvent, GamepadButtonEvent>;

} // namespace engine
