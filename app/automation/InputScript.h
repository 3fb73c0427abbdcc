#pragma once

// Input scripts (--script FILE): timed input replayed into the game, for scenario tests and
// for bug reports. A text file, one command a line; '#' starts a comment, blank lines are
// skipped. Every command line is
//
//     <delay> <command> <arguments...>
//
// where <delay> is the seconds of real frame time (unaffected by pausing) to wait after the
// previous command has finished, 0 meaning in the same frame. Commands:
//
//     touch-down <finger> <x> <y>           a finger (0..9) goes down
//     touch-drag <finger> <x> <y> <seconds> the finger moves there in a straight line, a step
//                                           a frame; the command finishes when it arrives
//     touch-up <finger> [<x> <y>]           the finger lifts where it is, or at that point
//     key-down <key> / key-up <key>         a key (named as engine::KeyCode: W, Space, Alpha1,
//                                           LeftArrow, F5; any case) goes down / comes up
//     key-press <key>                       down in one frame, up in the next
//     press <object>                        clicks the UI button of that scene object: a touch
//                                           at its rectangle's centre, down one frame and up
//                                           the next; fails unless a person could press it
//                                           then (active, on screen, not covered, interactable)
//     wait-for <object> <seconds>           waits until that button could be pressed; fails
//                                           after the timeout
//     screenshot <file>                     writes the last drawn frame as PNG (relative paths
//                                           from the working directory); headless runs draw
//                                           nothing, so there it is skipped with a note
//     quit                                  ends the game (exit status 0)
//
// A point is x then y, measured from the window's top-left corner as in a screenshot: in
// pixels ("640"), or as a percentage of the window's width or height ("50%"), so that a
// script survives another window size. When the script ends without quit the game runs on.
// A command that fails ends the game with exit status 4 and names the file and line; a line
// that does not parse stops start-up with exit status 2.

#include "ExitStatus.h"
#include "engine/core/Math.h"
#include "engine/platform/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jetwash
{

inline constexpr int kScriptFingers = 10;

// One coordinate: pixels, or a fraction of the window's side.
struct ScriptLength
{
    double value = 0.0;
    bool fraction = false;
};

struct ScriptPoint
{
    ScriptLength x;
    ScriptLength y;
};

enum class ScriptOp
{
    TouchDown,
    TouchDrag,
    TouchUp,
    KeyDown,
    KeyUp,
    KeyPress,
    Press,
    WaitFor,
    Screenshot,
    Quit,
};

struct ScriptCommand
{
    int line = 0;       // in the file, from 1
    double delay = 0.0; // seconds after the previous command finished
    ScriptOp op = ScriptOp::Quit;
    int finger = 0;
    ScriptPoint point;
    bool hasPoint = false; // touch-up: lifts at point rather than where the finger is
    double seconds = 0.0;  // drag duration, wait-for timeout
    engine::KeyCode key = engine::KeyCode::None;
    std::string text; // object name, screenshot file
};

struct InputScript
{
    std::string file; // as named on the command line, for messages
    std::vector<ScriptCommand> commands;
};

struct ParsedScript
{
    std::optional<InputScript> script;
    std::string error; // "FILE:LINE: what is wrong", when script is empty
};

// Where a point of the script lies in a window of that size: engine pixels, origin bottom-left.
// Worked in doubles, so a recorded point reads back as the very floats it was recorded from.
engine::Vector2 ScriptPointOnScreen(const ScriptPoint& _point, int _width, int _height);

// Parses the text of a script named _file. Never throws.
ParsedScript ParseInputScript(std::string_view _text, const std::string& _file);

// Reads and parses the file; an unreadable file is an error naming it.
ParsedScript LoadInputScript(const std::string& _file);

} // namespace jetwash
