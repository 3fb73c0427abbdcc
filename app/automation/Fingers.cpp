/*
 * Turns the autoplayer's wishes into touches, a small step per call. Look and Walk each lift the
 * other's finger first, put their own down on one call and move it on later ones, so a drag or a
 * push spans several frames. Both go through Feed, which hands the touch to the engine and, when
 * recording, to the recorder; clicks go through the ButtonTap instead and are recorded by button
 * name. BeginFrame has to come first in a frame, since the time it stores stamps the recording and
 * times the click queue.
 */
#include "Fingers.h"

#include "ScriptRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/platform/FileStream.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/input/BaseJoystick.h"
#include "game/input/FirstPersonController.h"
#include "game/input/TouchPad.h"
#include "game/ui/hud/UIController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

namespace jetwash
{

namespace
{
using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

constexpr int kLookFinger = 0; // the pad reads touch number m_Id: it must be the oldest touch
constexpr int kStickFinger = 1;

constexpr float kMaxLookStep = 6.0f;     // degrees a frame
constexpr float kLookGain = 0.5f;        // share of the error corrected a frame (the look lags a frame)
constexpr float kLookRoom = 260.0f;      // pixels the look finger travels before it starts over
constexpr double kTapGivenUpAfter = 5.0; // clock seconds a queued click waits for its button

// A point on the UI object where a touch would reach the object itself, nearest its centre.
std::optional<Vector2> TouchPointOn(GameObject& _object)
{
    const engine::ui::RectTransform* rect = _object.GetComponent<engine::ui::RectTransform>();
    if (!rect)
    {
        return std::nullopt;
    }
    const engine::ui::UiRect area = engine::ui::UiRect::Intersect(
        rect->screenRect(), {0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height())});
    std::optional<Vector2> best;
    float bestDistance = 0.0f;
    constexpr int kGrid = 9;
    // Starting at 1 keeps the points off the edges: eight a side, at 1/9 to 8/9 of the width and
    // height, so x runs from 100 to 800 on an area 900 wide that starts at 0.
    for (int i = 1; i < kGrid; ++i)
    {
        for (int j = 1; j < kGrid; ++j)
        {
            const Vector2 p(area.x + area.width * static_cast<float>(i) / kGrid,
                            area.y + area.height * static_cast<float>(j) / kGrid);
            GameObject* hit = engine::ui::EventSystem::RaycastTopmost(p);
            bool reaches = false;
            // A hit on a child counts as a hit on the object, hence the climb through the parents;
            // from something unrelated lying on top the climb never gets there.
            for (GameObject* o = hit; o && !reaches; o = o->parent())
            {
                reaches = o == &_object;
            }
            const float distance = glm::length(p - area.center());
            if (reaches && (!best || distance < bestDistance))
            {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
}
} // namespace

Fingers::Fingers(engine::World& _world, const std::string& _recordTo) : world(_world)
{
    if (!_recordTo.empty())
    {
        // Opened as PlanAutomation checked it: never blocking, never through a link.
        recordFile = engine::OpenFileStream(_recordTo).stream;
        if (recordFile)
        {
            recorder = std::make_unique<ScriptRecorder>(*recordFile);
        }
    }
}

// Defined here, where ScriptRecorder is a complete type, as unique_ptr needs to delete it. The
// recorder is declared after recordFile and so is destroyed first, while its stream still exists.
Fingers::~Fingers() = default;

void Fingers::StartRecording(double _now)
{
    if (recorder)
    {
        recorder->Start(_now);
    }
}

void Fingers::RecordQuit(double _now)
{
    if (recorder)
    {
        recorder->Quit(_now);
    }
}

bool Fingers::LiftTap()
{
    if (!tap.Lift())
    {
        return false;
    }
    if (recorder)
    {
        recorder->PressLifted(now);
    }
    return true;
}

ButtonCheck Fingers::Tap(const std::string& _name)
{
    const ButtonCheck check = tap.Begin(world, _name);
    if (check.pressable && recorder)
    {
        recorder->PressBegan(now, _name);
    }
    return check;
}

void Fingers::QueueTap(const std::string& _name)
{
    if (taps.empty())
    {
        // The wait is timed per button: it starts here for the first one and again at each pop.
        // With two queued at 10 s and the first clicked at 12 s, the second is dropped once the
        // time passes 17 s.
        tapQueuedAt = now;
    }
    taps.push_back(_name);
}

bool Fingers::RunTaps()
{
    if (taps.empty())
    {
        return false;
    }
    if (lookDown || stickDown)
    {
        LiftLook();
        LiftStick();
        return true;
    }
    // The click is tried before the time is checked, so a button gets a last try on the call that
    // drops it. The result says that the queue had something in it, not that a click was made.
    if (Tap(taps.front()).pressable || now - tapQueuedAt > kTapGivenUpAfter)
    {
        taps.pop_front();
        tapQueuedAt = now;
    }
    return true;
}

void Fingers::Look(float _yawError, float _elevationError)
{
    LiftStick();
    FirstPersonController* body = FirstPersonController::instance.get();
    TouchPad* pad = UIController::instance->touchPad.get();
    if (!pad || !body)
    {
        return;
    }
    if (lookDown && !pad->isDragging())
    {
        LiftLook(); // the pad let go (an advert came): touch again next frame
        return;
    }
    if (!lookDown)
    {
        if (tap.isDown())
        {
            return;
        }
        const std::optional<Vector2> point = TouchPointOn(pad->gameObject());
        if (!point)
        {
            return;
        }
        lookOrigin = lookAt = *point;
        Feed(kLookFinger, TouchPhase::Began, lookAt);
        lookDown = true;
        return;
    }
    // Degrees the view turns per pixel of drag; dividing by them turns the wanted degrees into
    // pixels. A sensitivity near zero would make that division blow up, hence the test that
    // follows.
    const float degreesPerPixelX = 0.0625f * pad->Xsensitivity * body->m_MouseLook.XSensitivity;
    const float degreesPerPixelY = 0.0625f * pad->Ysensitivity * body->m_MouseLook.YSensitivity;
    if (std::abs(degreesPerPixelX) < 1e-6f || std::abs(degreesPerPixelY) < 1e-6f)
    {
        return;
    }
    // An error of 8 degrees gives a step of 4, one of 20 is held to 6. At 0.0625 degrees a pixel
    // those are 64 and 96 pixels.
    const float yaw = std::clamp(_yawError * kLookGain, -kMaxLookStep, kMaxLookStep);
    const float pitch = std::clamp(_elevationError * kLookGain, -kMaxLookStep, kMaxLookStep);
    const Vector2 step(yaw / degreesPerPixelX, pitch / degreesPerPixelY);
    if (glm::length(step) < 0.25f)
    {
        return;
    }
    const Vector2 next = lookAt + step;
    // At 96 pixels a step in one direction, the third step would end 288 pixels out, past the 260
    // allowed. That step is not fed; the next call puts the finger down afresh.
    if (glm::length(next - lookOrigin) > kLookRoom)
    {
        LiftLook(); // out of room: lift and start again from the middle of the pad
        return;
    }
    lookAt = next;
    Feed(kLookFinger, TouchPhase::Moved, lookAt);
}

void Fingers::Walk(Vector2 _stick)
{
    LiftLook();
    BaseJoystick* stick = UIController::instance->joystick.get();
    if (!stick)
    {
        return;
    }
    if (!stickDown)
    {
        if (tap.isDown() || lookDown)
        {
            return;
        }
        engine::ui::RectTransform* background = stick->background.get();
        std::optional<Vector2> point;
        if (background && background->gameObject().activeInHierarchy())
        {
            point = background->screenRect().center();
        }
        else
        {
            point = TouchPointOn(stick->gameObject());
        }
        if (!point)
        {
            return;
        }
        stickOrigin = *point;
        Feed(kStickFinger, TouchPhase::Began, stickOrigin);
        stickDown = true;
        return;
    }
    engine::ui::RectTransform* background = stick->background.get();
    const float radius = background ? background->screenRect().width * 0.5f : 100.0f;
    const float length = glm::length(_stick);
    // Only the direction of _stick counts, not its length; near zero the finger goes back to the
    // origin instead of dividing by zero. A background 200 pixels wide gives a radius of 100 and a
    // push of 80.
    const Vector2 direction = length > 1e-4f ? _stick / length : Vector2(0.0f);
    Feed(kStickFinger, TouchPhase::Moved, stickOrigin + direction * radius * 0.8f);
}

void Fingers::Feed(int _finger, engine::TouchPhase _phase, engine::Vector2 _position)
{
    Input::FeedTouch(_finger, _phase, _position);
    if (recorder)
    {
        recorder->Touch(now, _finger, _phase, _position);
    }
}

void Fingers::LiftLook()
{
    if (lookDown)
    {
        // Ends at the last position fed, so lifting adds no movement to the drag.
        Feed(kLookFinger, TouchPhase::Ended, lookAt);
        lookDown = false;
    }
}

void Fingers::LiftStick()
{
    if (stickDown)
    {
        Feed(kStickFinger, TouchPhase::Ended, stickOrigin);
        stickDown = false;
    }
}

} // namespace jetwash
