#include "ScriptRecorder.h"

#include "InputScript.h"

#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace jetwash
{

ScriptRecorder::ScriptRecorder(std::ostream& _out) : out(_out)
{
    out << "# Recorded by jetwash --autoplay; replay with --script (inputs on their recorded frames when "
           "headless).\n";
}

void ScriptRecorder::Start(double _now)
{
    if (!started)
    {
        started = true;
        lastFinish = _now;
    }
}

namespace
{
// The shortest text (of up to 17 digits) whose value passes _same; numbers a person can read
// where that is enough, and exact where it is not.
template <class Same> std::string Shortest(double _value, Same _same)
{
    char text[40];
    for (int digits = 6; digits <= 17; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, _value);
        if (_same(std::strtod(text, nullptr)))
        {
            break;
        }
    }
    return text;
}
} // namespace

void ScriptRecorder::Line(double _now, const std::string& _command)
{
    if (!started)
    {
        started = true;
        lastFinish = _now;
    }
    // Well inside the player's slack, so the command lands on this very frame.
    const double delay = std::max(0.0, _now - lastFinish);
    out << Shortest(delay, [delay](double _read) { return std::abs(_read - delay) <= 1e-8; }) << " "
        << _command << "\n";
    lastFinish = _now;
}

std::string ScriptRecorder::Point(engine::Vector2 _position)
{
    // The text must give back these very floats where the player puts the point.
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const auto readBack = [width, height](double _x, double _fromTop)
    {
        return ScriptPointOnScreen({{_x, false}, {_fromTop, false}}, width, height);
    };
    const float x = _position.x;
    const float y = _position.y;
    return Shortest(x, [&](double _read) { return readBack(_read, 0.0).x == x; }) + " " +
           Shortest(static_cast<double>(height) - y,
                    [&](double _read) { return readBack(0.0, _read).y == y; });
}

void ScriptRecorder::Touch(double _now, int _finger, engine::TouchPhase _phase, engine::Vector2 _position)
{
    const std::string finger = std::to_string(_finger);
    const auto was = fingers.find(_finger);
    switch (_phase)
    {
    case engine::TouchPhase::Began:
        Line(_now, "touch-down " + finger + " " + Point(_position));
        fingers[_finger] = _position;
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        Line(_now, "touch-drag " + finger + " " + Point(_position) + " 0");
        fingers[_finger] = _position;
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        // A finger may lift somewhere else than it last moved to (the stick lets go at its centre).
        {
            std::string command = "touch-up " + finger;
            if (was == fingers.end() || was->second != _position)
            {
                command += " ";
                command += Point(_position);
            }
            Line(_now, command);
            if (was != fingers.end())
            {
                fingers.erase(was);
            }
            break;
        }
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
