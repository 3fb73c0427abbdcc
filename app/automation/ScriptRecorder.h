#pragma once

// Writes the input the autoplayer plays as an input script (InputScript.h), so that a run can
// be replayed with --script: touches as touch-down / touch-drag (0 s) / touch-up in window
// pixels from the top-left corner, button clicks as press, the end as quit. Delays are the
// clock seconds between commands as the script player counts them, so each input of a headless
// recording (a fixed 1/60 s a frame) lands on the frame it was recorded on; the game itself does
// not yet play every frame alike, so a long recording drifts apart. Owns nothing but the stream
// it was given.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <iosfwd>
#include <string>

namespace jetwash
{

class ScriptRecorder
{
public:
    explicit ScriptRecorder(std::ostream& _out);

    // The clock of the first frame, from which the first command's delay counts (as the script
    // player counts it); without it the first command's own time is taken.
    void Start(double _now);
    void Touch(double _now, int _finger, engine::TouchPhase _phase, engine::Vector2 _position);
    // A click begins with the finger down; the command ends when it lifts, in a later frame.
    void PressBegan(double _now, const std::string& _object);
    void PressLifted(double _now);
    void Quit(double _now);

private:
    void Line(double _now, const std::string& _command);

    std::ostream& out;
    bool started = false;
    double lastFinish = 0.0;
};

} // namespace jetwash
