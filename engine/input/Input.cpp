/*
 * Queues raw input events as they arrive and, once per frame, folds them into a snapshot that the
 * getters read. BeginFrame clears the previous frame's transitions, replays the queue in order
 * through ProcessEvent, then builds the touch list. An event whose finger, key or button cannot
 * change again this frame goes back into the queue for the next one, so quick taps are not lost.
 * Cursor lock, overlay and mouse-role settings bypass the queue and change at once. All of it
 * shares one static InputState without locking.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

constexpr int kMouseFinger = 0;
// The Count entries size the state arrays, and codes index those arrays directly, so a code must
// be range-checked before it is queued.
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kPadAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kPadButtonCount = static_cast<int>(GamepadButton::Count);

enum class EventKind
{
    Touch,
    MouseButton,
    MouseMove,
    MouseWheel,
    Key,
    PadAxis,
    PadButton,
    PadAdded,
    PadRemoved,
    CancelAll
};

struct Event
{
    EventKind kind = EventKind::Touch;
    int id = 0; // finger, button, key, pad axis or pad button number
    TouchPhase phase = TouchPhase::Began;
    // Pixels for touches and mouse events; for MouseWheel this field carries the wheel steps
    // instead.
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f}; // mouse moves
    bool down = false;
    float value = 0.0f; // pad axes
};

// A touch that is live or has just ended. An ended finger stays in the list until the next
// BeginFrame, so its last phase is shown for one frame.
struct Finger
{
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 frameStart{0.0f, 0.0f}; // where it was when this frame began
    bool beganThisFrame = false;
    bool ended = false;
    TouchPhase endPhase = TouchPhase::Ended;
};

// A key or button: held now, and which way it went this frame.
struct Switch
{
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
};

struct InputState
{
    // In arrival order, with events deferred by the last BeginFrame ahead of newer ones.
    std::vector<Event> pending;
    std::vector<Finger> fingers; // in the order they began
    std::vector<Touch> touches;  // this frame's view of the fingers
    std::array<Switch, MouseButton::kCount> buttons{};
    std::array<Switch, kKeyCount> keys{};
    std::array<Switch, kPadButtonCount> padButtons{};
    std::array<float, kPadAxisCount> padAxes{}; // raw, as last fed
    int padsConnected = 0;
    Vector2 mousePosition{0.0f, 0.0f};
    Vector2 mouseDelta{0.0f, 0.0f};
    Vector2 wheel{0.0f, 0.0f};
    bool anyKeyDown = false;
    bool mouseTouchFed = false; // the left button is down as far as the feed calls know
    bool mouseActsAsTouch = true;
    bool mouseRoleChosen = false; // SetMouseActsAsTouch was called: real touches no longer decide
    bool cursorLocked = false;
    bool modalOverlay = false;
    bool pointerNeededByUi = false;
    bool touchSupported = false;
    std::function<void(bool)> lockHandler;
};

// A function-local static is built on first use, so the state is ready even for a call made during
// another file's static initialization.
InputState& State()
{
    static InputState state;
    return state;
}

// The pointer leads into the vector, so it must not be kept across a push_back or erase.
Finger* FindFinger(std::vector<Finger>& _fingers, int _fingerId)
{
    for (Finger& f : _fingers)
    {
        if (f.fingerId == _fingerId)
        {
            return &f;
        }
    }
    return nullptr;
}

// Tracks which fingers, keys and buttons already had their one transition this frame, so that
// later events for them wait for the next frame and keep their order.
struct Deferral
{
    // An id stays listed until the pass ends. Take Down, Up, Down for one key in one frame: the Up
    // is deferred, and without the list the second Down would look like a repeat and be dropped,
    // leaving the key up after the next frame.
    std::vector<int> fingers;
    std::vector<int> keys;
    std::vector<int> buttons;
    std::vector<int> padButtons;

    static bool Has(const std::vector<int>& _list, int _id)
    {
        return std::find(_list.begin(), _list.end(), _id) != _list.end();
    }
    static void Add(std::vector<int>& _list, int _id)
    {
        if (!Has(_list, _id))
        {
            _list.push_back(_id);
        }
    }
};

// Applies one touch event; false when it has to wait for the next frame.
bool ApplyTouch(InputState& _state, const Event& _event)
{
    Finger* finger = FindFinger(_state.fingers, _event.id);
    switch (_event.phase)
    {
    case TouchPhase::Began:
        if (!finger)
        {
            Finger added;
            added.fingerId = _event.id;
            added.position = _event.position;
            added.frameStart = _event.position;
            added.beganThisFrame = true;
            _state.fingers.push_back(added);
            return true;
        }
        if (finger->ended)
        {
            return false; // the id is reused: it begins again once its end has been seen
        }
        finger->position = _event.position; // a repeated down on a live finger is a move
        return true;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // A finger that has ended keeps its final position, so a late move cannot change what its
        // last frame reports.
        if (finger && !finger->ended)
        {
            finger->position = _event.position;
        }
        return true; // a move for no live finger is stray and dropped
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!finger || finger->ended)
        {
            return true; // stray or repeated
        }
        if (finger->beganThisFrame)
        {
            return false; // show Began this frame, the end in the next
        }
        finger->position = _event.position;
        finger->ended = true;
        finger->endPhase = _event.phase;
        return true;
    }
    return true;
}

// Applies a press or release; false when the switch already went the other way this frame.
bool ApplySwitch(Switch& _switch, bool _down)
{
    if (_switch.held == _down)
    {
        return true; // repeat
    }
    // One transition per frame. If a held key gets Up then Down, the Up is applied now and the
    // Down waits, so GetKeyUp is true this frame and GetKeyDown the next.
    if (_switch.wentDown || _switch.wentUp)
    {
        return false;
    }
    _switch.held = _down;
    _switch.wentDown = _down;
    _switch.wentUp = !_down;
    return true;
}

// Declared ahead because LiftPad and ProcessEvent call each other. The recursion stops there:
// LiftPad sends only PadButton events, and that case calls neither.
void ProcessEvent(InputState& _state, const Event& _event, Deferral& _deferral, std::vector<Event>& _later);

// Releases of every pad button held, and every stick and trigger let go.
void LiftPad(InputState& _state, Deferral& _deferral, std::vector<Event>& _later)
{
    // Axes have no transitions to show, so they drop to zero at once. Buttons go through
    // ProcessEvent instead, so a button pressed this same frame still shows its press now and its
    // release in the next frame.
    _state.padAxes.fill(0.0f);
    for (int b = 0; b < kPadButtonCount; ++b)
    {
        if (_state.padButtons[static_cast<size_t>(b)].held)
        {
            Event e;
            e.kind = EventKind::PadButton;
            e.id = b;
            e.down = false;
            ProcessEvent(_state, e, _deferral, _later);
        }
    }
}

void ProcessEvent(InputState& _state, const Event& _event, Deferral& _deferral, std::vector<Event>& _later)
{
    switch (_event.kind)
    {
    case EventKind::Touch:
        // The list is tested before the event is applied, so once one event of a finger waits, its
        // later ones wait behind it. Began, Ended, Began for one id spreads over three frames: the
        // first Began, then the Ended while the second Began waits again, then that Began.
        if (Deferral::Has(_deferral.fingers, _event.id) || !ApplyTouch(_state, _event))
        {
            Deferral::Add(_deferral.fingers, _event.id);
            _later.push_back(_event);
        }
        return;
    case EventKind::MouseButton:
        _state.mousePosition = _event.position;
        if (Deferral::Has(_deferral.buttons, _event.id) ||
            !ApplySwitch(_state.buttons[static_cast<size_t>(_event.id)], _event.down))
        {
            Deferral::Add(_deferral.buttons, _event.id);
            _later.push_back(_event);
        }
        return;
    case EventKind::MouseMove:
        _state.mousePosition = _event.position;
        // Motion adds up over the frame: moves of (3, 0) and (2, 1) read as (5, 1). BeginFrame
        // zeroes the sum first, and the wheel works the same way.
        _state.mouseDelta += _event.delta;
        return;
    case EventKind::MouseWheel:
        _state.wheel += _event.position;
        return;
    case EventKind::Key:
    {
        Switch& key = _state.keys[static_cast<size_t>(_event.id)];
        if (Deferral::Has(_deferral.keys, _event.id) || !ApplySwitch(key, _event.down))
        {
            Deferral::Add(_deferral.keys, _event.id);
            _later.push_back(_event);
        }
        else if (key.wentDown)
        {
            // ApplySwitch also accepts repeats, so the branch tests wentDown rather than the
            // event: a repeat from a key held since an earlier frame does not count.
            _state.anyKeyDown = true;
        }
        return;
    }
    case EventKind::PadAxis:
        // Never deferred: the last value fed before the frame wins.
        _state.padAxes[static_cast<size_t>(_event.id)] = _event.value;
        return;
    case EventKind::PadButton:
    {
        Switch& button = _state.padButtons[static_cast<size_t>(_event.id)];
        if (Deferral::Has(_deferral.padButtons, _event.id) || !ApplySwitch(button, _event.down))
        {
            Deferral::Add(_deferral.padButtons, _event.id);
            _later.push_back(_event);
        }
        else if (button.wentDown)
        {
            _state.anyKeyDown = true;
        }
        return;
    }
    case EventKind::PadAdded:
        ++_state.padsConnected;
        return;
    case EventKind::PadRemoved:
        // Clamped so that a removal without a matching add cannot push the count below zero and
        // hide the next pad added.
        _state.padsConnected = std::max(0, _state.padsConnected - 1);
        // Runs even when other pads remain, because events do not say which pad they came from and
        // the state is shared.
        LiftPad(_state, _deferral, _later);
        return;
    case EventKind::CancelAll:
    {
        // Every finger and switch alive at this point lifts, through the same rules.
        std::vector<Event> lifts;
        for (const Finger& f : _state.fingers)
        {
            if (!f.ended)
            {
                Event e;
                e.kind = EventKind::Touch;
                e.id = f.fingerId;
                e.phase = TouchPhase::Canceled;
                e.position = f.position;
                lifts.push_back(e);
            }
        }
        for (int b = 0; b < MouseButton::kCount; ++b)
        {
            if (_state.buttons[static_cast<size_t>(b)].held)
            {
                Event e;
                e.kind = EventKind::MouseButton;
                e.id = b;
                // ProcessEvent copies the event's position into mousePosition, so the current one
                // is passed along; the default would move the pointer to (0, 0).
                e.position = _state.mousePosition;
                e.down = false;
                lifts.push_back(e);
            }
        }
        for (int k = 0; k < kKeyCount; ++k)
        {
            if (_state.keys[static_cast<size_t>(k)].held)
            {
                Event e;
                e.kind = EventKind::Key;
                e.id = k;
                e.down = false;
                lifts.push_back(e);
            }
        }
        // The normal deferral rules hold here too. A finger that began this frame shows Began now
        // and Canceled in the next. If its own Ended is already waiting, the Canceled queues
        // behind it and is then dropped as a repeat.
        for (const Event& e : lifts)
        {
            ProcessEvent(_state, e, _deferral, _later);
        }
        LiftPad(_state, _deferral, _later);
        return;
    }
    }
}

void Push(const Event& _event)
{
    State().pending.push_back(_event);
}

Event TouchEvent(int _fingerId, TouchPhase _phase, Vector2 _position)
{
    Event e;
    e.kind = EventKind::Touch;
    e.id = _fingerId;
    e.phase = _phase;
    e.position = _position;
    return e;
}

// Refuses None as well as codes outside the array, so feeding None does nothing and reading it
// gives false.
bool ValidKey(KeyCode _key)
{
    const int k = static_cast<int>(_key);
    return k > static_cast<int>(KeyCode::None) && k < kKeyCount;
}

bool ValidButton(int _button)
{
    return _button >= 0 && _button < MouseButton::kCount;
}

// Null for a code outside the array, which the getters turn into false. KeySwitch and ButtonSwitch
// follow the same pattern.
const Switch* PadSwitch(GamepadButton _button)
{
    const int b = static_cast<int>(_button);
    return b >= 0 && b < kPadButtonCount ? &State().padButtons[static_cast<size_t>(b)] : nullptr;
}

float RawPadAxis(GamepadAxis _axis)
{
    const int a = static_cast<int>(_axis);
    return a >= 0 && a < kPadAxisCount ? State().padAxes[static_cast<size_t>(a)] : 0.0f;
}

// A stick with its radial dead zone: no jump at the edge, never longer than 1.
Vector2 Stick(GamepadAxis _x, GamepadAxis _y)
{
    const Vector2 raw(RawPadAxis(_x), RawPadAxis(_y));
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // Returning here also keeps a centred stick, with length 0, away from the division below.
    if (length <= Input::kStickDeadZone)
    {
        return Vector2(0.0f, 0.0f);
    }
    // Rescales the length and keeps the direction. A raw (0.575, 0) gives (0.575 - 0.15) / 0.85 =
    // 0.5, so (0.5, 0). A raw (1, 1) has length 1.414, is capped at 1 and reads about (0.707,
    // 0.707).
    const float scaled = std::min(1.0f, (length - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return raw * (scaled / length);
}

const Switch* KeySwitch(KeyCode _key)
{
    return ValidKey(_key) ? &State().keys[static_cast<size_t>(_key)] : nullptr;
}

const Switch* ButtonSwitch(int _button)
{
    return ValidButton(_button) ? &State().buttons[static_cast<size_t>(_button)] : nullptr;
}

} // namespace

// Call it once per frame, before anything reads input. A second call would wipe the transitions
// and wheel steps of the first before the game saw them.
void Input::BeginFrame()
{
    InputState& s = State();

    // Has to come before the replay: a waiting Began that reuses an ended finger's id is accepted
    // only once the old entry is gone.
    std::erase_if(s.fingers, [](const Finger& _f) { return _f.ended; });
    for (Finger& f : s.fingers)
    {
        // Taken before any event is applied, so position minus frameStart is exactly this frame's
        // movement.
        f.frameStart = f.position;
        f.beganThisFrame = false;
    }
    // Only the transitions are cleared; held carries over until a release is applied.
    for (Switch& b : s.buttons)
    {
        b.wentDown = b.wentUp = false;
    }
    for (Switch& k : s.keys)
    {
        k.wentDown = k.wentUp = false;
    }
    for (Switch& b : s.padButtons)
    {
        b.wentDown = b.wentUp = false;
    }
    s.wheel = Vector2(0.0f, 0.0f);
    s.mouseDelta = Vector2(0.0f, 0.0f);
    s.anyKeyDown = false;

    std::vector<Event> events;
    // Swapping leaves pending empty, so the loop walks a list that nothing appends to while events
    // are being processed.
    events.swap(s.pending);
    std::vector<Event> later;
    Deferral deferral;
    for (const Event& e : events)
    {
        ProcessEvent(s, e, deferral, later);
    }
    // Events fed while processing (none today) stay behind the deferred ones.
    later.insert(later.end(), s.pending.begin(), s.pending.end());
    // Deferred events now lead the queue and replay before anything fed later. A key tapped twice
    // between two frames takes four frames to play out: down, up, down, up.
    s.pending.swap(later);

    s.touches.clear();
    for (const Finger& f : s.fingers)
    {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        if (f.ended)
        {
            t.phase = f.endPhase;
            t.deltaPosition = f.position - f.frameStart;
        }
        else if (f.beganThisFrame)
        {
            // The delta stays zero here, and the next BeginFrame resets frameStart to the current
            // position, so movement within the Began frame appears in no delta.
            t.phase = TouchPhase::Began;
        }
        else
        {
            t.deltaPosition = f.position - f.frameStart;
            // Compares only the start and end of the frame, so a finger that moved away and came
            // back to the same point reads Stationary.
            t.phase = t.deltaPosition == Vector2(0.0f, 0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(t);
    }

    // Checked after the replay so that an Escape press applied this frame counts. The lock handler
    // therefore runs from inside BeginFrame.
    if (s.cursorLocked && s.keys[static_cast<size_t>(KeyCode::Escape)].wentDown)
    {
        SetCursorLocked(false);
    }
}

int Input::touchCount()
{
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int _index)
{
    const auto& touches = State().touches;
    if (_index < 0 || _index >= static_cast<int>(touches.size()))
    {
        Touch none;
        // A default Touch would look like finger 0 beginning; -1 and Canceled keep a caller with a
        // bad index from reacting to it as a new touch.
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return touches[static_cast<size_t>(_index)];
}

// Reads the switch as the last BeginFrame left it; a press fed since then shows from the next
// frame.
bool Input::GetMouseButton(int _button)
{
    const Switch* b = ButtonSwitch(_button);
    return b && b->held;
}

bool Input::GetMouseButtonDown(int _button)
{
    const Switch* b = ButtonSwitch(_button);
    return b && b->wentDown;
}

bool Input::GetMouseButtonUp(int _button)
{
    const Switch* b = ButtonSwitch(_button);
    return b && b->wentUp;
}

Vector2 Input::mousePosition()
{
    return State().mousePosition;
}
Vector2 Input::mouseDelta()
{
    return State().mouseDelta;
}
Vector2 Input::mouseScrollDelta()
{
    return State().wheel;
}

bool Input::GetKey(KeyCode _key)
{
    const Switch* k = KeySwitch(_key);
    return k && k->held;
}

bool Input::GetKeyDown(KeyCode _key)
{
    const Switch* k = KeySwitch(_key);
    return k && k->wentDown;
}

bool Input::GetKeyUp(KeyCode _key)
{
    const Switch* k = KeySwitch(_key);
    return k && k->wentUp;
}

// Covers keyboard keys and pad buttons; mouse buttons do not set it.
bool Input::anyKeyDown()
{
    return State().anyKeyDown;
}

bool Input::gamepadConnected()
{
    return State().padsConnected > 0;
}

float Input::GetGamepadAxis(GamepadAxis _axis)
{
    // Stick axes are read through the whole stick, so the dead zone depends on both axes. With
    // LeftX at 0.1 and LeftY at 0.9, LeftX reads about 0.098, although 0.1 alone would read 0.
    switch (_axis)
    {
    case GamepadAxis::LeftX:
        return gamepadLeftStick().x;
    case GamepadAxis::LeftY:
        return gamepadLeftStick().y;
    case GamepadAxis::RightX:
        return gamepadRightStick().x;
    case GamepadAxis::RightY:
        return gamepadRightStick().y;
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger:
    {
        const float raw = RawPadAxis(_axis);
        // The travel past the dead zone is stretched over 0..1: a raw 0.525 gives 0.475 / 0.95 =
        // 0.5.
        return raw <= kTriggerDeadZone ? 0.0f
                                       : std::min(1.0f, (raw - kTriggerDeadZone) / (1.0f - kTriggerDeadZone));
    }
    case GamepadAxis::Count:
        break;
    }
    return 0.0f;
}

Vector2 Input::gamepadLeftStick()
{
    return Stick(GamepadAxis::LeftX, GamepadAxis::LeftY);
}

Vector2 Input::gamepadRightStick()
{
    return Stick(GamepadAxis::RightX, GamepadAxis::RightY);
}

bool Input::GetGamepadButton(GamepadButton _button)
{
    const Switch* b = PadSwitch(_button);
    return b && b->held;
}

bool Input::GetGamepadButtonDown(GamepadButton _button)
{
    const Switch* b = PadSwitch(_button);
    return b && b->wentDown;
}

bool Input::GetGamepadButtonUp(GamepadButton _button)
{
    const Switch* b = PadSwitch(_button);
    return b && b->wentUp;
}

bool Input::cursorLocked()
{
    return State().cursorLocked;
}

void Input::SetCursorLocked(bool _locked)
{
    InputState& s = State();
    // A refused request is not stored. Nothing here locks the cursor once the overlay or panel
    // closes, so the caller has to ask again. Unlocking is never refused.
    if (_locked && (s.modalOverlay || s.pointerNeededByUi))
    {
        return; // the overlay's buttons need the pointer
    }
    if (_locked && s.mouseTouchFed)
    {
        // While locked, FeedMouseButton feeds no touch events, so the finger would never get its
        // end. Clearing mouseTouchFed also keeps the later button release from feeding an Ended.
        Push(TouchEvent(kMouseFinger, TouchPhase::Canceled, s.mousePosition));
        s.mouseTouchFed = false;
    }
    s.cursorLocked = _locked;
    // Called even when the value did not change; PlatformInput relies on this to apply the lock
    // again when focus returns. The state is already updated, so a handler that reads
    // cursorLocked() sees the new value.
    if (s.lockHandler)
    {
        s.lockHandler(_locked);
    }
}

void Input::SetCursorLockHandler(std::function<void(bool)> _handler)
{
    State().lockHandler = std::move(_handler);
}

bool Input::modalOverlayShown()
{
    return State().modalOverlay;
}

bool Input::pointerNeededByUi()
{
    return State().pointerNeededByUi;
}

void Input::SetPointerNeededByUi(bool _needed)
{
    InputState& s = State();
    // Set before the unlock, so a lock request made from the lock handler is already refused.
    // Clearing the flag later does not bring the lock back.
    s.pointerNeededByUi = _needed;
    if (_needed && s.cursorLocked)
    {
        SetCursorLocked(false);
    }
}

void Input::SetModalOverlayShown(bool _shown)
{
    InputState& s = State();
    s.modalOverlay = _shown;
    if (_shown && s.cursorLocked)
    {
        SetCursorLocked(false);
    }
}

bool Input::touchSupported()
{
    return State().touchSupported;
}
void Input::SetTouchSupported(bool _supported)
{
    State().touchSupported = _supported;
}
namespace
{
// Changes what the mouse is without recording a choice, so a real touch can still decide.
void SetMouseRole(bool _acts)
{
    InputState& s = State();
    // Once the role is off, FeedMouseButton no longer feeds the release as a touch, so a touch in
    // progress has to be ended here or it would stay live.
    if (!_acts && s.mouseTouchFed)
    {
        Push(TouchEvent(kMouseFinger, TouchPhase::Canceled, s.mousePosition));
        s.mouseTouchFed = false;
    }
    s.mouseActsAsTouch = _acts;
}
} // namespace

bool Input::mouseActsAsTouch()
{
    return State().mouseActsAsTouch;
}

void Input::SetMouseActsAsTouch(bool _acts)
{
    // Stays set until Reset, so from here on a real touch no longer changes the role.
    State().mouseRoleChosen = true;
    SetMouseRole(_acts);
}

void Input::FeedTouch(int _fingerId, TouchPhase _phase, Vector2 _position)
{
    InputState& s = State();
    // A real touch proves support, whatever SetTouchSupported was told before.
    s.touchSupported = true;
    if (s.mouseActsAsTouch && !s.mouseRoleChosen)
    {
        // Runs before the push below, so the mouse touch's Canceled is queued ahead of the real
        // Began. Both may use id 0; the Began then waits until the frame after the cancel is
        // shown.
        SetMouseRole(false); // a touch device is in use from now on
    }
    Push(TouchEvent(_fingerId, _phase, _position));
}

void Input::FeedMouseButton(int _button, bool _down, Vector2 _position)
{
    if (!ValidButton(_button))
    {
        return;
    }
    InputState& s = State();
    Event e;
    e.kind = EventKind::MouseButton;
    e.id = _button;
    e.down = _down;
    e.position = _position;
    Push(e);
    // A left click is fed both as a button and as a touch. Comparing with mouseTouchFed drops
    // repeated presses, and also a release whose press fed no touch, such as one made while the
    // cursor was locked.
    if (_button == MouseButton::kLeft && s.mouseActsAsTouch && !s.cursorLocked && _down != s.mouseTouchFed)
    {
        s.mouseTouchFed = _down;
        Push(TouchEvent(kMouseFinger, _down ? TouchPhase::Began : TouchPhase::Ended, _position));
    }
}

void Input::FeedMouseMove(Vector2 _position, Vector2 _delta)
{
    InputState& s = State();
    Event e;
    e.kind = EventKind::MouseMove;
    e.position = _position;
    e.delta = _delta;
    Push(e);
    // Hovering makes no touch: moves are passed on only between a fed Began and its end.
    if (s.mouseTouchFed)
    {
        Push(TouchEvent(kMouseFinger, TouchPhase::Moved, _position));
    }
}

void Input::FeedMouseWheel(Vector2 _steps)
{
    Event e;
    e.kind = EventKind::MouseWheel;
    e.position = _steps;
    Push(e);
}

void Input::FeedKey(KeyCode _key, bool _down)
{
    if (!ValidKey(_key))
    {
        return;
    }
    Event e;
    e.kind = EventKind::Key;
    e.id = static_cast<int>(_key);
    e.down = _down;
    Push(e);
}

void Input::FeedGamepadAdded()
{
    Event e;
    e.kind = EventKind::PadAdded;
    Push(e);
}

void Input::FeedGamepadRemoved()
{
    Event e;
    e.kind = EventKind::PadRemoved;
    Push(e);
}

void Input::FeedGamepadAxis(GamepadAxis _axis, float _value)
{
    const int a = static_cast<int>(_axis);
    // NaN is refused because clamping cannot bring it into range, and it would spread through the
    // stick arithmetic.
    if (a < 0 || a >= kPadAxisCount || std::isnan(_value))
    {
        return;
    }
    const bool trigger = _axis == GamepadAxis::LeftTrigger || _axis == GamepadAxis::RightTrigger;
    Event e;
    e.kind = EventKind::PadAxis;
    e.id = a;
    // Triggers have no negative side: -0.2 becomes 0 for a trigger but stays -0.2 for a stick.
    e.value = std::clamp(_value, trigger ? 0.0f : -1.0f, 1.0f);
    Push(e);
}

void Input::FeedGamepadButton(GamepadButton _button, bool _down)
{
    const int b = static_cast<int>(_button);
    if (b < 0 || b >= kPadButtonCount)
    {
        return;
    }
    Event e;
    e.kind = EventKind::PadButton;
    e.id = b;
    e.down = _down;
    Push(e);
}

void Input::CancelAll()
{
    InputState& s = State();
    // Cleared now, while the lift itself waits in the queue. A later button release then feeds no
    // second end, and the next press can begin a new touch.
    s.mouseTouchFed = false;
    Event e;
    e.kind = EventKind::CancelAll;
    // Queued so that it acts at its place in the order: presses fed earlier are applied first and
    // then lifted, while input fed afterwards is unaffected.
    Push(e);
}

void Input::Reset()
{
    InputState& s = State();
    // The platform's hooks outlive a reset; the input itself does not.
    std::function<void(bool)> handler = std::move(s.lockHandler);
    const bool supported = s.touchSupported;
    // Drops the queue too, so nothing fed before the reset can appear after it, and returns the
    // mouse to acting as a touch.
    s = InputState{};
    s.lockHandler = std::move(handler);
    s.touchSupported = supported;
}

} // namespace engine
