#include "ScriptRecorder.h"

#include "engine/platform/Screen.h"

#include <cstdio>
#include <ostream>

namespace jetwash
{

ScriptRecorder::ScriptRecorder(std::ostream& _out) : out(_out)
{
    out << "# Recorded by jetwash --autoplay; replay with --script (inputs on their recorded frames when headless).\n";
}

void ScriptRecorder::Start(double _now)
{
    if (!started)
    {
        started = true;
        lastFinish = _now;
    }
}

void ScriptRecorder::Line(double _now, const std::string& _command)
{
    if (!started)
    {
        started = true;
        lastFinish = _now;
    }
    char delay[32];
    std::snprintf(delay, sizeof(delay), "%.9g", _now - lastFinish > 0.0 ? _now - lastFinish : 0.0);
    out << delay << " " << _command << "\n";
    lastFinish = _now;
}

void ScriptRecorder::Touch(double _now, int _finger, engine::TouchPhase _phase, engine::Vector2 _position)
{
    char point[64];
    std::snprintf(point, sizeof(point), "%.9g %.9g", _position.x,
                  static_cast<float>(engine::Screen::height()) - _position.y);
    const std::string finger = std::to_string(_finger);
    switch (_phase)
    {
    case engine::TouchPhase::Began:
        Line(_now, "touch-down " + finger + " " + point);
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        Line(_now, "touch-drag " + finger + " " + point + " 0");
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        Line(_now, "touch-up " + finger);
        break;
    }
}

void ScriptRecorder::PressBegan(double _now, const std::string& _object)
{
    Line(_now, "press " + _object);
}

void ScriptRecorder::PressLifted(double _now)
{
    lastFinish = _now;
}

void ScriptRecorder::Quit(double _now)
{
    Line(_now, "quit");
    out.flush();
}

} // namespace jetwash
