#pragma once

// The autoplayer's fingers, fed through engine::Input as a person's touches: clicks on buttons
// by name (one at a time, or queued to follow each other), one finger dragging the look pad and
// one pushing the movement stick. The look and the stick are never down together, so the pad
// reads its own finger; a click waits until both are lifted. With a recording asked for, every
// touch and click also goes to a ScriptRecorder.
//
// Owns the finger states, the queue of clicks to come and the recording's file and recorder.
// Needs the world (to find buttons) and the HUD's pad and stick while a finger is on them.
// Cost: a button check per click, a UI raycast grid when a finger first touches the pad.

#include "UiButtons.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <deque>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine
{
class World;
}

namespace jetwash
{

class ScriptRecorder;

class Fingers
{
public:
    // _recordTo: a file to write what the fingers play into as a script, or empty for none.
    Fingers(engine::World& _world, const std::string& _recordTo);
    ~Fingers();

    // The clock time of the frame about to run, for the recording and the click queue.
    void BeginFrame(double _now) { now = _now; }
    void StartRecording(double _now);
    void RecordQuit(double _now);

    // Lifts the finger of a click made in an earlier frame; true if there was one.
    bool LiftTap();
    // Checks the button and, when a person could press it, puts a finger down on it.
    ButtonCheck Tap(const std::string& _name);
    void QueueTap(const std::string& _name);
    // Clicks the next queued button (after lifting the look and the stick); false with none queued.
    bool RunTaps();
    bool TapsQueued() const { return !taps.empty(); }

    // Drags the look pad a step towards correcting the errors (degrees); the first frame only
    // puts the finger down.
    void Look(float _yawError, float _elevationError);
    // Pushes the stick along _stick (right, forward); the first frame only puts the finger down.
    void Walk(engine::Vector2 _stick);
    void LiftLook();
    void LiftStick();

private:
    void Feed(int _finger, engine::TouchPhase _phase, engine::Vector2 _position);

    engine::World& world;
    std::unique_ptr<std::ostream> recordFile;
    std::unique_ptr<ScriptRecorder> recorder;
    double now = 0.0;

    std::deque<std::string> taps;
    double tapQueuedAt = 0.0;
    ButtonTap tap{2};
    bool lookDown = false;
    engine::Vector2 lookOrigin{0.0f};
    engine::Vector2 lookAt{0.0f};
    bool stickDown = false;
    engine::Vector2 stickOrigin{0.0f};
};

} // namespace jetwash
