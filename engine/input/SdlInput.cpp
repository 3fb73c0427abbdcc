/*
 * Sorts SDL events by type and passes them on to Input: fingers through a table that gives them
 * small numbers, mouse events through a conversion to pixels, keys through a mapping from keycode
 * to KeyCode. The finger table and the fallback sizes live in one static state that
 * HandleSdlEvent, SetScreenSize and Reset change. A finger's number is taken on its down event and
 * given back on its up event, or for all fingers at once when the window loses focus. Events with
 * no counterpart in Input, such as unmapped keys and extra mouse buttons, are dropped.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/Input.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine
{

namespace
{

// The window sizes serve as divisors in MouseToPixels, so they must stay above zero; SizeOf and
// SetScreenSize both see to that.
struct ScreenSize
{
    int windowWidth = 1280;
    int windowHeight = 720;
    int drawableWidth = 1280;
    int drawableHeight = 720;
};

// One live finger. SDL's finger id is matched together with its device, so equal ids on two
// devices stay two fingers.
struct FingerSlot
{
    SDL_TouchID touchId;
    SDL_FingerID sdlFinger;
    int fingerId;
};

struct SdlInputState
{
    ScreenSize fallback;
    std::vector<FingerSlot> fingers;
};

// Built on first use and returned by reference, so changes made through it are seen by the later
// callers.
SdlInputState& State()
{
    static SdlInputState state;
    return state;
}

// Starts from the fallback and replaces it only when the window is found and reports a usable
// size. Window id 0 means that the event belongs to no window.
ScreenSize SizeOf(Uint32 _windowId)
{
    ScreenSize size = State().fallback;
    SDL_Window* window = _windowId != 0 ? SDL_GetWindowFromID(_windowId) : nullptr;
    if (!window)
    {
        return size;
    }
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // Also catches a size query that left the zeros in place; going on would make MouseToPixels
    // divide by zero.
    if (w <= 0 || h <= 0)
    {
        return size;
    }
    size.windowWidth = w;
    size.windowHeight = h;
    // Without a drawable size the window size stands in, which gives a scale of 1.
    size.drawableWidth = dw > 0 ? dw : w;
    size.drawableHeight = dh > 0 ? dh : h;
    return size;
}

// Window points, origin top-left, to drawable pixels, origin bottom-left.
Vector2 MouseToPixels(Uint32 _windowId, int _x, int _y)
{
    // With a 1280x720 window and a 2560x1440 drawable both scales are 2, so a click at (100, 50)
    // becomes (200, 1440 - 100) = (200, 1340).
    const ScreenSize s = SizeOf(_windowId);
    const float sx = static_cast<float>(s.drawableWidth) / static_cast<float>(s.windowWidth);
    const float sy = static_cast<float>(s.drawableHeight) / static_cast<float>(s.windowHeight);
    return Vector2(static_cast<float>(_x) * sx,
                   static_cast<float>(s.drawableHeight) - static_cast<float>(_y) * sy);
}

// SDL gives finger positions as fractions of the window from its top-left, so the window size is
// not needed. On a 1280x720 drawable (0.25, 0.25) becomes (320, 540).
Vector2 FingerToPixels(Uint32 _windowId, float _x, float _y)
{
    const ScreenSize s = SizeOf(_windowId);
    return Vector2(_x * static_cast<float>(s.drawableWidth),
                   (1.0f - _y) * static_cast<float>(s.drawableHeight));
}

// Returns -1 for a finger without a slot, which HandleFinger reads as "not down as far as we
// know".
int FindSlot(SDL_TouchID _touch, SDL_FingerID _finger)
{
    for (const FingerSlot& slot : State().fingers)
    {
        if (slot.touchId == _touch && slot.sdlFinger == _finger)
        {
            return slot.fingerId;
        }
    }
    return -1;
}

// Tries 0 first and, whenever a slot already holds the number, moves to the next one and scans the
// table again, since slots are in no numeric order. With 2 and 0 taken, 0 is found in use, 1 is
// not, and 1 is returned. The caller must have checked that the finger has no slot yet.
int ClaimSlot(SDL_TouchID _touch, SDL_FingerID _finger)
{
    auto& fingers = State().fingers;
    int id = 0;
    for (bool taken = true; taken;)
    {
        taken = false;
        for (const FingerSlot& slot : fingers)
        {
            if (slot.fingerId == id)
            {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers.push_back(FingerSlot{_touch, _finger, id});
    return id;
}

void ReleaseSlot(int _fingerId)
{
    std::erase_if(State().fingers, [_fingerId](const FingerSlot& _s) { return _s.fingerId == _fingerId; });
}

void HandleFinger(const SDL_TouchFingerEvent& _e)
{
    if (_e.touchId == SDL_MOUSE_TOUCHID)
    {
        return; // made up by SDL from the mouse, which Input already turns into touch 0
    }
    const Vector2 position = FingerToPixels(_e.windowID, _e.x, _e.y);
    int id = FindSlot(_e.touchId, _e.fingerId);
    switch (_e.type)
    {
    case SDL_FINGERDOWN:
        // A second down event for a finger that still has a slot keeps its number instead of
        // taking another.
        if (id < 0)
        {
            id = ClaimSlot(_e.touchId, _e.fingerId);
        }
        Input::FeedTouch(id, TouchPhase::Began, position);
        break;
    case SDL_FINGERMOTION:
        // A move without a slot belongs to a finger whose down event was not seen or whose slot
        // was cleared on focus loss; feeding it would move a touch that never began.
        if (id >= 0)
        {
            Input::FeedTouch(id, TouchPhase::Moved, position);
        }
        break;
    case SDL_FINGERUP:
        if (id >= 0)
        {
            Input::FeedTouch(id, TouchPhase::Ended, position);
            // Released after the Ended call, so the number can go to the next finger that touches
            // down.
            ReleaseSlot(id);
        }
        break;
    default:
        break;
    }
}

// Other buttons give -1, and HandleSdlEvent then ignores the event.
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

// Letters, digits and F1 to F12 are mapped by their distance from the first of the range, so
// KeyCode must keep each of these ranges unbroken and in SDL's order: SDLK_c is 2 past SDLK_a and
// becomes KeyCode::A plus 2. The remaining keys are listed singly, and None marks a key to ignore.
KeyCode KeyOf(SDL_Keycode _sym)
{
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

} // namespace

void SdlInput::HandleSdlEvent(const void* _sdlEvent)
{
    if (!_sdlEvent)
    {
        return;
    }
    const SDL_Event& e = *static_cast<const SDL_Event*>(_sdlEvent);
    switch (e.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(e.tfinger);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const int button = ButtonNumber(e.button.button);
        // SDL also makes mouse events out of touches. Those fingers already arrive as finger
        // events, so letting these through would count them twice; the motion and wheel cases do
        // the same.
        if (e.button.which != SDL_TOUCH_MOUSEID && button >= 0)
        {
            Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                   MouseToPixels(e.button.windowID, e.button.x, e.button.y));
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
        {
            Input::FeedMouseMove(MouseToPixels(e.motion.windowID, e.motion.x, e.motion.y));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
        {
            // With flipped ("natural") scrolling SDL reports the opposite sign, and multiplying by
            // -1 undoes it.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::FeedMouseWheel(Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const KeyCode key = KeyOf(e.key.keysym.sym);
        if (key != KeyCode::None)
        {
            // SDL repeats SDL_KEYDOWN while a key is held, and the repeats are passed on as well.
            Input::FeedKey(key, e.type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // Releases made while away never reach us; lift everything so nothing sticks.
            Input::CancelAll();
            // Goes together with CancelAll: a slot left here would let a later move feed a touch
            // that was just cancelled. A finger still resting on the screen is ignored until its
            // next down event.
            State().fingers.clear();
        }
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && Input::cursorLocked())
        {
            // A lock asked for while no window had focus could not grab one: grab it now.
            Input::SetCursorLocked(true);
        }
        break;
    default:
        break;
    }
}

void SdlInput::SetScreenSize(int _windowWidth, int _windowHeight, int _drawableWidth, int _drawableHeight)
{
    // One bad value rejects all four, so the previous fallback stays whole.
    if (_windowWidth <= 0 || _windowHeight <= 0 || _drawableWidth <= 0 || _drawableHeight <= 0)
    {
        return;
    }
    State().fallback = ScreenSize{_windowWidth, _windowHeight, _drawableWidth, _drawableHeight};
}

void SdlInput::InstallPlatformHooks()
{
    // The devices are counted at this call, so one that shows up later does not change the answer.
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    Input::SetCursorLockHandler(
        [](bool _locked)
        {
            // Confined and hidden rather than relative mode: the mouse keeps its position, so
            // it can still drive the on-screen controls as touch 0.
            if (SDL_Window* window = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus())
            {
                SDL_SetWindowGrab(window, _locked ? SDL_TRUE : SDL_FALSE);
            }
            // Runs even when no window has focus, so the cursor is hidden although nothing could
            // be grabbed.
            SDL_ShowCursor(_locked ? SDL_DISABLE : SDL_ENABLE);
        });
}

void SdlInput::Reset()
{
    // Goes back to 1280x720 and an empty finger table; the handler given to Input stays installed.
    State() = SdlInputState{};
}

} // namespace engine
