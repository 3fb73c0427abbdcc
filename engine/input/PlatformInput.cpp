/*
 * Translates platform events into Input's Feed calls, choosing the branch by the type the event
 * variant holds. Fingers first pass through a slot table that maps the platform's device and
 * finger pair to a small id: Down claims a slot, Move looks it up, and Up or a loss of focus frees
 * it. InstallPlatformHooks must run before a cursor lock can reach the window.
 */
#include "engine/input/PlatformInput.h"

#include "engine/input/Input.h"
#include "engine/platform/Window.h"

#include <cstdint>
#include <vector>

namespace engine
{

namespace
{

struct FingerSlot
{
    std::int64_t device;
    std::int64_t platformFinger;
    int fingerId;
};

std::vector<FingerSlot>& Slots()
{
    static std::vector<FingerSlot> slots;
    return slots;
}

int FindSlot(const FingerEvent& _e)
{
    for (const FingerSlot& slot : Slots())
    {
        if (slot.device == _e.device && slot.platformFinger == _e.finger)
        {
            return slot.fingerId;
        }
    }
    return -1;
}

int ClaimSlot(const FingerEvent& _e)
{
    auto& slots = Slots();
    int id = 0;
    // Finds the lowest free id, starting the scan again after each clash because slots are not
    // sorted by id. With 0 and 2 taken, 0 clashes and 1 is returned.
    for (bool taken = true; taken;)
    {
        taken = false;
        for (const FingerSlot& slot : slots)
        {
            if (slot.fingerId == id)
            {
                taken = true;
                ++id;
                break;
            }
        }
    }
    slots.push_back(FingerSlot{_e.device, _e.finger, id});
    return id;
}

void HandleFinger(const FingerEvent& _e)
{
    int id = FindSlot(_e);
    switch (_e.action)
    {
    case FingerAction::Down:
        // A repeated Down for a known finger keeps its id instead of claiming a second slot.
        if (id < 0)
        {
            id = ClaimSlot(_e);
        }
        Input::FeedTouch(id, TouchPhase::Began, _e.position);
        break;
    case FingerAction::Move:
        // No slot means no Down was seen or focus loss cleared it; the finger is ignored until it
        // goes down again.
        if (id >= 0)
        {
            Input::FeedTouch(id, TouchPhase::Moved, _e.position);
        }
        break;
    case FingerAction::Up:
        if (id >= 0)
        {
            Input::FeedTouch(id, TouchPhase::Ended, _e.position);
            // The id is free at once, perhaps before Input has shown the end; ApplyTouch makes a
            // new Began with the same id wait.
            std::erase_if(Slots(), [id](const FingerSlot& _s) { return _s.fingerId == id; });
        }
        break;
    }
}

void HandleWindow(const WindowEvent& _e)
{
    if (_e.change == WindowChange::FocusLost)
    {
        Input::CancelAll();
        // CancelAll already ends these touches, so later Move and Up events from fingers still on
        // the screen must find no slot.
        Slots().clear();
    }
    else if (_e.change == WindowChange::FocusGained && Input::cursorLocked())
    {
        // A lock asked for while no window had focus could not hold the pointer: hold it now.
        Input::SetCursorLocked(true);
    }
}

} // namespace

void PlatformInput::HandleEvent(const PlatformEvent& _event)
{
    if (const auto* finger = std::get_if<FingerEvent>(&_event))
    {
        HandleFinger(*finger);
    }
    else if (const auto* button = std::get_if<MouseButtonEvent>(&_event))
    {
        Input::FeedMouseButton(button->button, button->down, button->position);
    }
    else if (const auto* motion = std::get_if<MouseMotionEvent>(&_event))
    {
        Input::FeedMouseMove(motion->position, motion->delta);
    }
    else if (const auto* wheel = std::get_if<MouseWheelEvent>(&_event))
    {
        Input::FeedMouseWheel(wheel->steps);
    }
    else if (const auto* key = std::get_if<KeyEvent>(&_event))
    {
        Input::FeedKey(key->key, key->down);
    }
    else if (const auto* window = std::get_if<WindowEvent>(&_event))
    {
        HandleWindow(*window);
    }
    else if (const auto* device = std::get_if<GamepadDeviceEvent>(&_event))
    {
        if (device->added)
        {
            Input::FeedGamepadAdded();
        }
        else
        {
            Input::FeedGamepadRemoved();
        }
    }
    else if (const auto* axis = std::get_if<GamepadAxisEvent>(&_event))
    {
        Input::FeedGamepadAxis(axis->axis, axis->value);
    }
    else if (const auto* padButton = std::get_if<GamepadButtonEvent>(&_event))
    {
        Input::FeedGamepadButton(padButton->button, padButton->down);
    }
}

void PlatformInput::InstallPlatformHooks()
{
    Input::SetTouchSupported(Window::hasTouchDevice());
    Input::SetCursorLockHandler([](bool _locked) { Window::SetRelativeMouse(_locked); });
}

void PlatformInput::Reset()
{
    Slots().clear();
}

} // namespace engine
