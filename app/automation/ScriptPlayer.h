#pragma once

// Replays an input script (InputScript.h) into the running game: each command at its time,
// touches and keys through engine::Input, button presses as touches at the button's centre
// (ButtonTap). A failing command writes "jetwash: FILE:LINE: command: why" to _err and ends the
// game with kExitScriptFailed; quit ends it with 0. Holds references to the world and the
// renderer, which must outlive it. Cost per frame: the due commands, plus one button check
// per frame while a wait-for runs.

#include "InputDriver.h"
#include "InputScript.h"
#include "UiButtons.h"

#include "engine/core/Math.h"

#include <array>
#include <iosfwd>

namespace engine
{
class Renderer;
class World;
} // namespace engine

namespace jetwash
{

class ScriptPlayer final : public InputDriver
{
public:
    ScriptPlayer(InputScript _script, engine::World& _world, engine::Renderer& _renderer, bool _headless,
                 std::ostream& _err);

    void BeforeFrame(double _now) override;

    bool reachedEnd() const { return next >= script.commands.size() && !running; }

private:
    enum class Step
    {
        Done,
        Running,
        Failed,
    };
    struct Finger
    {
        bool down = false;
        engine::Vector2 at{0.0f}; // engine pixels, origin bottom-left
    };

    Step Begin(const ScriptCommand& _command, double _now);
    Step Continue(const ScriptCommand& _command, double _now);
    Step Fail(const ScriptCommand& _command, const std::string& _why);
    engine::Vector2 ToScreen(const ScriptPoint& _point) const;

    InputScript script;
    engine::World& world;
    engine::Renderer& renderer;
    bool headless;
    std::ostream& err;

    size_t next = 0;      // the command to start next, or the running one
    bool running = false; // commands[next] has begun and not finished
    bool started = false;
    double lastFinish = 0.0;
    double runningSince = 0.0;
    engine::Vector2 dragFrom{0.0f};
    std::array<Finger, kScriptFingers> fingers{};
    ButtonTap tap{kScriptFingers}; // a finger of its own, beside the script's
};

} // namespace jetwash
