#pragma once

// Writes the input the autoplayer plays as an input script (InputScript.h), so that a run can
// be replayed with --script: touches as touch-down / touch-drag (0 s) / touch-up in window
// pixels from the top-left corner, button clicks as press, the end as quit. Points are written
// with as few digits as give back the very floats the autoplayer fed (a finger that lifts away
// from where it last moved says where), and delays to well within the player's slack, so each
// input of a headless recording (a fixed 1/60 s a frame) lands on the frame it was recorded on,
// exactly as it was, and the replay plays the same frames to the same end. Owns nothing but the
// stream it was given.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <iosfwd>
#include <map>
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
    static std::string Point(engine::Vector2 _position);

    std::ostream& out;
    bool started = false;
    double lastFinish = 0.0;
    std::map<int, engine::Vector2> fingers; // where each finger that is down was last recorded
};

} // namespace jetwash
