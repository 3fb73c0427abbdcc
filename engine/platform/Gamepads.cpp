/*
 * Keeps the opened SDL controllers in one process-wide list that the methods share through
 * State(). Pads enter it in Open, by device index, and leave it in Close, by instance id, or all
 * together in Stop. Device events have no effect until Start has succeeded, and Stop puts the
 * state back so that Start can run again.
 */
#include "engine/platform/Gamepads.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine
{

namespace
{
struct PadState
{
    bool started = false;
    std::vector<SDL_GameController*> open;
};

PadState& State()
{
    static PadState state;
    return state;
}

void Open(int _deviceIndex)
{
    PadState& s = State();
    if (!SDL_IsGameController(_deviceIndex))
    {
        return;
    }
    // SDL announces the pads present at start-up as added too: open each only once.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(_deviceIndex);
    // SDL counts repeated opens of one device, so a second open would leave a duplicate entry and
    // a reference that one Close does not release. A negative id names no device, so there is
    // nothing to look up.
    if (id >= 0 && SDL_GameControllerFromInstanceID(id) != nullptr)
    {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(_deviceIndex);
    if (!pad)
    {
        Debug::LogWarning(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    // SDL may have no name for a pad, and appending a null pointer to a string is undefined.
    Debug::Log(std::string("game controller connected: ") + (name ? name : "unnamed"));
    s.open.push_back(pad);
}

void Close(SDL_JoystickID _instance)
{
    auto& open = State().open;
    // An instance id cannot index the list, so each handle is asked for its own. An id that
    // matches none, such as that of a pad that failed to open, is ignored.
    const auto it =
        std::find_if(open.begin(), open.end(),
                     [&](SDL_GameController* _pad)
                     { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad)) == _instance; });
    if (it != open.end())
    {
        SDL_GameControllerClose(*it);
        open.erase(it);
        Debug::Log("game controller disconnected");
    }
}
} // namespace

bool Gamepads::Start()
{
    PadState& s = State();
    if (s.started)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        // `started` stays false here, so a later Start tries again.
        Debug::LogWarning(std::string("cannot start the game controllers: ") + SDL_GetError());
        return false;
    }
    s.started = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        Open(i);
    }
    return true;
}

void Gamepads::Stop()
{
    PadState& s = State();
    if (!s.started)
    {
        return;
    }
    // The handles must be closed while the subsystem still runs; they are not valid after it
    // quits.
    for (SDL_GameController* pad : s.open)
    {
        SDL_GameControllerClose(pad);
    }
    s.open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.started = false;
}

void Gamepads::HandleDeviceEvent(const GamepadDeviceEvent& _event)
{
    if (!State().started)
    {
        return;
    }
    if (_event.added)
    {
        Open(static_cast<int>(_event.device));
    }
    else
    {
        Close(static_cast<SDL_JoystickID>(_event.device));
    }
}

int Gamepads::openCount()
{
    return static_cast<int>(State().open.size());
}

} // namespace engine
