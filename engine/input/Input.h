#pragma once

// Touches, mouse, keyboard and cursor lock, as the game reads them once per frame.
//
// Events arrive between frames through the Feed calls (PlatformInput, which hears the
// window's events, or tests); BeginFrame() turns what arrived into this frame's touches and
// key transitions.
// InputSystem (below) calls BeginFrame() from the world's ProcessInput hook; add it to the
// world before the UI's system so the UI sees this frame's touches.
//
// Rules:
// - Positions are pixels of the drawable, origin bottom-left.
// - Each finger changes phase at most once a frame: a touch that began and ended between two
//   frames shows Began in one frame and Ended in the next; a finger id reused at once begins
//   again the frame after it ended. Ended and Canceled touches are gone the frame after.
// - deltaPosition is the movement since the previous frame (zero in the Began frame).
// - Touches are listed in the order they began.
// - The mouse acts as touch 0 while mouseActsAsTouch() and the cursor is not locked: left
//   button down = Began, moves while down = Moved, up = Ended. It stays so until the first
//   real touch arrives (a touch device is in use from then on), unless SetMouseActsAsTouch
//   says otherwise. Locking the cursor cancels a mouse touch in progress: the pointer is
//   hidden and held then, and points at nothing.
// - mouseDelta() is the mouse's relative motion this frame; while the cursor is locked it is
//   the only thing that moves.
// - A key or button pressed and released between two frames reads as down in one frame and
//   up in the next.
// - Escape going down releases the cursor lock.
// - A game controller is one shared pad state, whichever pad spoke last (two pads at once
//   mix). Its buttons go down and up like keys, and count for anyKeyDown. Its sticks and
//   triggers read their last value of the frame, with a dead zone. A pad going away (or focus
//   being lost) lifts the shared buttons and lets the sticks and triggers go.
//
// Main thread only. Every call is constant time or linear in the few live touches.

#include "engine/core/Math.h"
#include "engine/platform/GamepadCode.h"
#include "engine/platform/KeyCode.h"

#include <functional>

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};      // pixels, origin bottom-left
    Vector2 deltaPosition{0.0f, 0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input
{
public:
    // This frame's touches; GetTouch with an index outside 0..touchCount()-1 returns a
    // default Touch (and logs nothing: callers check touchCount first).
    static int touchCount();
    static Touch GetTouch(int _index);

    // Buttons 0 left, 1 right, 2 middle; other numbers read false.
    static bool GetMouseButton(int _button);
    static bool GetMouseButtonDown(int _button);
    static bool GetMouseButtonUp(int _button);
    static Vector2 mousePosition();    // pixels, origin bottom-left
    static Vector2 mouseDelta();       // pixels moved this frame, +y up
    static Vector2 mouseScrollDelta(); // wheel steps this frame, +y away from the user

    static bool GetKey(KeyCode _key);
    static bool GetKeyDown(KeyCode _key);
    static bool GetKeyUp(KeyCode _key);
    static bool anyKeyDown();

    // Game controller. Sticks read -1..1 per axis (+y up) and triggers 0..1. A stick pushed
    // no further than kStickDeadZone reads (0, 0), and the rest of its travel spreads over
    // 0..1 so there is no jump at the edge; a stick's length never reads above 1. Triggers
    // likewise with kTriggerDeadZone.
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerDeadZone = 0.05f;
    static bool gamepadConnected();
    static float GetGamepadAxis(GamepadAxis _axis);
    static Vector2 gamepadLeftStick();
    static Vector2 gamepadRightStick();
    static bool GetGamepadButton(GamepadButton _button);
    static bool GetGamepadButtonDown(GamepadButton _button);
    static bool GetGamepadButtonUp(GamepadButton _button);

    // Locked: the pointer is hidden and held for mouse look (see mouseDelta). InputSystem
    // releases the lock when a scene load is asked for, so no scene starts with it hidden.
    static bool cursorLocked();
    static void SetCursorLocked(bool _locked);
    // The platform's side of the lock (PlatformInput installs one); called on every change.
    static void SetCursorLockHandler(std::function<void(bool)> _handler);
    // A modal overlay above the game (a consent dialog, an advert) takes the pointer and the
    // keys: while one is up the cursor is released and stays free (lock requests wait), and
    // game controls should ignore the keys and the pad.
    static bool modalOverlayShown();
    static void SetModalOverlayShown(bool _shown);
    // The game's own screen wants the pointer for its buttons (a pause or reward panel, a
    // cut-scene): the cursor is released and lock requests wait, as under a modal overlay.
    static bool pointerNeededByUi();
    static void SetPointerNeededByUi(bool _needed);

    static bool touchSupported();
    static void SetTouchSupported(bool _supported);
    static bool mouseActsAsTouch();
    static void SetMouseActsAsTouch(bool _acts);

    // Feeding. Positions are pixels, origin bottom-left.
    static void BeginFrame();
    static void FeedTouch(int _fingerId, TouchPhase _phase, Vector2 _position);
    static void FeedMouseButton(int _button, bool _down, Vector2 _position);
    static void FeedMouseMove(Vector2 _position, Vector2 _delta = Vector2(0.0f, 0.0f));
    static void FeedMouseWheel(Vector2 _steps);
    static void FeedKey(KeyCode _key, bool _down);
    // A pad came or went (counted: gamepadConnected while more came than went).
    static void FeedGamepadAdded();
    static void FeedGamepadRemoved();
    // Raw values as the pad reports them: sticks -1..1 with +y up, triggers 0..1 (clamped).
    static void FeedGamepadAxis(GamepadAxis _axis, float _value);
    static void FeedGamepadButton(GamepadButton _button, bool _down);
    // Lifts every touch, key and button (the pad's too) at once, e.g. when the app loses focus: live touches
    // show Canceled next frame, held keys and buttons show up.
    static void CancelAll();

    // Forgets everything (tests, and a fresh world).
    static void Reset();
};

} // namespace engine
