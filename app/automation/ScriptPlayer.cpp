/*
 * Plays a parsed script one command at a time, driven by a call before each frame. BeforeFrame()
 * waits out a command's delay, then Begin() starts it; a command that reports Running is resumed
 * by Continue() on later frames until it finishes. Commands that finish at once let the loop go on
 * to the next in the same frame. Failures and quit both go through Finish(), whose status stops
 * the loop.
 */
#include "ScriptPlayer.h"

#include "KeyNames.h"
#include "Screenshot.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace jetwash
{

namespace
{
using engine::Input;
using engine::TouchPhase;

// Gives the command's spelling in the script file, so that an error message matches the line it
// points to.
const char* OpName(ScriptOp _op)
{
    switch (_op)
    {
    case ScriptOp::TouchDown:
        return "touch-down";
    case ScriptOp::TouchDrag:
        return "touch-drag";
    case ScriptOp::TouchUp:
        return "touch-up";
    case ScriptOp::KeyDown:
        return "key-down";
    case ScriptOp::KeyUp:
        return "key-up";
    case ScriptOp::KeyPress:
        return "key-press";
    case ScriptOp::Press:
        return "press";
    case ScriptOp::WaitFor:
        return "wait-for";
    case ScriptOp::Screenshot:
        return "screenshot";
    case ScriptOp::Quit:
        return "quit";
    }
    return "?";
}

// A frame's clock reading may land a hair before a due time that sums the same steps.
constexpr double kTimeSlack = 1e-6;
} // namespace

// Once a status is held, later calls change nothing, so a later failure cannot replace the first
// outcome.
void InputDriver::Finish(int _status)
{
    if (!status)
    {
        status = _status;
        engine::Application::Quit();
    }
}

ScriptPlayer::ScriptPlayer(InputScript _script, engine::World& _world, engine::Renderer& _renderer,
                           bool _headless, std::ostream& _err)
    : script(std::move(_script)), world(_world), renderer(_renderer), headless(_headless), err(_err)
{
}

// Call once a frame with a clock that does not run backwards. Commands run strictly in order: one
// that is waiting or running holds back all that follow.
void ScriptPlayer::BeforeFrame(double _now)
{
    if (!started)
    {
        started = true;
        // The first command's delay counts from the first frame played, not from construction.
        lastFinish = _now;
    }
    while (!exitStatus() && next < script.commands.size())
    {
        const ScriptCommand& command = script.commands[next];
        if (!running)
        {
            // With the last finish at 2.0 and a delay of 0.5, a frame at 2.4999995 already starts
            // the command; without the slack it would slip a whole frame.
            if (_now + kTimeSlack < lastFinish + command.delay)
            {
                return;
            }
            running = true;
            // Set before Begin(), because drags and waits go straight on to Continue(), which
            // measures from it.
            runningSince = _now;
            const Step step = Begin(command, _now);
            if (step == Step::Running)
            {
                return;
            }
        }
        else if (Continue(command, _now) == Step::Running)
        {
            return;
        }
        // Done and Failed both arrive here. After a failure the loop condition sees the exit
        // status and starts nothing more.
        running = false;
        // The frame's time, not the due time, so a late frame pushes back everything after it.
        lastFinish = _now;
        ++next;
    }
}

ScriptPlayer::Step ScriptPlayer::Begin(const ScriptCommand& _command, double _now)
{
    // Commands without a finger leave the number at 0, so the lookup stays valid for them; it must
    // be below kScriptFingers.
    Finger& finger = fingers[static_cast<size_t>(_command.finger)];
    const std::string fingerName = "finger " + std::to_string(_command.finger);
    switch (_command.op)
    {
    case ScriptOp::TouchDown:
        if (finger.down)
        {
            return Fail(_command, fingerName + " is already down");
        }
        finger = {true, ToScreen(_command.point)};
        Input::FeedTouch(_command.finger, TouchPhase::Began, finger.at);
        return Step::Done;
    case ScriptOp::TouchDrag:
        if (!finger.down)
        {
            return Fail(_command, fingerName + " is not down");
        }
        // The start is kept fixed for the whole drag, because finger.at moves with each step.
        dragFrom = finger.at;
        // Takes the first step now, so a drag of 0 seconds arrives in this same frame.
        return Continue(_command, _now);
    case ScriptOp::TouchUp:
        if (!finger.down)
        {
            return Fail(_command, fingerName + " is not down");
        }
        finger.down = false;
        // The state is updated even though the finger is up, so the Ended event carries the
        // lifting point.
        finger.at = _command.hasPoint ? ToScreen(_command.point) : finger.at;
        Input::FeedTouch(_command.finger, TouchPhase::Ended, finger.at);
        return Step::Done;
    case ScriptOp::KeyDown:
    case ScriptOp::KeyPress:
        Input::FeedKey(_command.key, true);
        // A key press stays running so that its release falls in the next frame, leaving the key
        // down for one frame.
        return _command.op == ScriptOp::KeyDown ? Step::Done : Step::Running;
    case ScriptOp::KeyUp:
        Input::FeedKey(_command.key, false);
        return Step::Done;
    case ScriptOp::Press:
    {
        // The tap checks the button as it begins, and its problem text becomes the failure
        // message. The lift follows in Continue().
        const ButtonCheck check = tap.Begin(world, _command.text);
        return check.pressable ? Step::Running : Fail(_command, check.problem);
    }
    case ScriptOp::WaitFor:
        // Checks at once, so a button that is already pressable costs no frame.
        return Continue(_command, _now);
    case ScriptOp::Screenshot:
        if (headless)
        {
            err << "jetwash: " << script.file << ":" << _command.line
                << ": screenshot skipped: a headless run draws nothing\n";
            return Step::Done;
        }
        return SaveScreenshot(renderer, _command.text)
                   ? Step::Done
                   : Fail(_command, "the last frame could not be written to " + _command.text);
    case ScriptOp::Quit:
        Finish(0);
        return Step::Done;
    }
    return Step::Done;
}

// Advances a command that Begin() left running, and also takes the first step of drags and waits,
// when elapsed is 0.
ScriptPlayer::Step ScriptPlayer::Continue(const ScriptCommand& _command, double _now)
{
    const double elapsed = _now - runningSince;
    switch (_command.op)
    {
    case ScriptOp::TouchDrag:
    {
        Finger& finger = fingers[static_cast<size_t>(_command.finger)];
        // A duration of 0 counts as arrived and avoids dividing by zero. Otherwise a 2 s drag from
        // x 100 to x 300 has share 0.25 after 0.5 s and stands at x 150.
        const float share = _command.seconds > 0.0
                                ? static_cast<float>(std::clamp(elapsed / _command.seconds, 0.0, 1.0))
                                : 1.0f;
        // Arrived means exactly there: the sum of the steps may miss the point by a hair.
        finger.at = share >= 1.0f ? ToScreen(_command.point)
                                  : dragFrom + (ToScreen(_command.point) - dragFrom) * share;
        Input::FeedTouch(_command.finger, TouchPhase::Moved, finger.at);
        return share >= 1.0f ? Step::Done : Step::Running;
    }
    case ScriptOp::KeyPress:
        Input::FeedKey(_command.key, false);
        return Step::Done;
    case ScriptOp::Press:
        tap.Lift();
        return Step::Done;
    case ScriptOp::WaitFor:
    {
        // The button is tested before the timeout, so one that becomes pressable on the last frame
        // still passes, and a timeout of 0 gets one check.
        const ButtonCheck check = CheckButton(world, _command.text);
        if (check.pressable)
        {
            return Step::Done;
        }
        if (elapsed + kTimeSlack >= _command.seconds)
        {
            std::ostringstream why;
            why << "not pressable within " << _command.seconds << " s: " << check.problem;
            return Fail(_command, why.str());
        }
        return Step::Running;
    }
    // The remaining commands finish inside Begin() and are never resumed.
    default:
        return Step::Done;
    }
}

// Reports the failure and ends the game. The returned Failed lets callers pass the result straight
// on.
ScriptPlayer::Step ScriptPlayer::Fail(const ScriptCommand& _command, const std::string& _why)
{
    std::string subject = OpName(_command.op);
    if (!_command.text.empty())
    {
        subject += " " + _command.text;
    }
    err << "jetwash: " << script.file << ":" << _command.line << ": " << subject << ": " << _why << "\n";
    Finish(kExitScriptFailed);
    return Step::Failed;
}

// Reads the window size on each call, so percentages follow a resize, even during a drag.
engine::Vector2 ScriptPlayer::ToScreen(const ScriptPoint& _point) const
{
    return ScriptPointOnScreen(_point, engine::Screen::width(), engine::Screen::height());
}

} // namespace jetwash
