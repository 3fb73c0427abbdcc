/*
 * Turns a finger's drag, or a value fed in from elsewhere, into one stored input vector that the
 * axis getters read. A touch down counts as the first drag: OnDrag measures the finger's offset
 * from the background's centre in radii, drops a disabled axis, lets the virtual HandleInput apply
 * the dead zone and length limit, and draws the handle from the result. The dragging flag decides
 * between the two sources, and lifting the finger or StopDrag clears it and zeroes the input.
 * Start centres the background's pivot, which lets its position serve as the centre that drags are
 * measured from.
 */
#include "game/input/BaseJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::RectTransformUtility;

namespace
{
constexpr float kRadToDeg = 57.29578f;

Vector2 Normalised(Vector2 _v)
{
    const float length = std::sqrt(_v.x * _v.x + _v.y * _v.y);
    return length > 1e-5f ? _v / length : Vector2{0.0f, 0.0f};
}

// Degrees between _v and the up vector; 0 for a zero vector.
float AngleFromUp(Vector2 _v)
{
    const float denominator = std::sqrt(_v.x * _v.x + _v.y * _v.y); // |up| is 1
    if (denominator < 1e-15f)
    {
        return 0.0f;
    }
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    return std::acos(std::clamp(_v.y / denominator, -1.0f, 1.0f)) * kRadToDeg;
}
} // namespace

void BaseJoystick::HandleRange(float _value)
{
    handleRange = std::fabs(_value);
}

void BaseJoystick::DeadZone(float _value)
{
    deadZone = std::fabs(_value);
}

void BaseJoystick::Start()
{
    // The fields are public and can be set without the setters, so both are passed through them
    // once to drop a negative sign.
    HandleRange(handleRange);
    DeadZone(deadZone);
    baseRect = GetComponent<RectTransform>();
    canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    if (!canvas)
    {
        engine::Debug::LogError("The Joystick is not placed inside a canvas");
    }
    const Vector2 centre{0.5f, 0.5f};
    if (background)
    {
        background->SetPivot(centre);
    }
    if (handle)
    {
        // With anchors and pivot in the middle, anchored position (0, 0) is the handle's rest
        // position, as OnDrag and ResetInput assume.
        handle->SetAnchors(centre, centre);
        handle->SetPivot(centre);
        handle->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void BaseJoystick::OnPointerDown(engine::PointerEventData& _event)
{
    OnDrag(_event);
}

void BaseJoystick::OnDrag(engine::PointerEventData& _event)
{
    if (!background || !handle)
    {
        return;
    }
    dragging = true;
    cam.Reset();
    if (canvas && canvas->renderMode == engine::ui::RenderMode::ScreenSpaceCamera)
    {
        cam = canvas->worldCamera;
    }
    // Every canvas is drawn over the screen, so a UI object's world position is already in pixels.
    const Vector2 centre =
        RectTransformUtility::WorldToScreenPoint(nullptr, background->gameObject().transform().position());
    const Vector2 radius = background->size() / 2.0f;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The radius is in canvas units and the finger in pixels, hence the scale. A background 200
    // wide at scale 2 has a radius of 200 pixels, so a finger 100 pixels to the right gives x =
    // 0.5.
    input = (_event.position - centre) / (radius * scale);
    if (axisOptions == AxisOptions::Horizontal)
    {
        input.y = 0.0f;
    }
    else if (axisOptions == AxisOptions::Vertical)
    {
        input.x = 0.0f;
    }
    HandleInput(std::sqrt(input.x * input.x + input.y * input.y), Normalised(input), radius, cam.get());
    // Drawn after HandleInput, which may have shortened or zeroed the input: a finger three radii
    // out leaves the handle one radius out at handleRange 1.
    handle->SetAnchoredPosition(input * radius * handleRange);
}

void BaseJoystick::OnPointerUp(engine::PointerEventData& /*_event*/)
{
    dragging = false;
    ResetInput();
}

void BaseJoystick::StopDrag()
{
    engine::Debug::Log("JoyStick Draging Stop");
    dragging = false;
    ResetInput();
}

void BaseJoystick::SetExternalInput(Vector2 _value)
{
    if (dragging)
    {
        return;
    }
    // NaN fails both magnitude comparisons below and would be stored as the input.
    if (!std::isfinite(_value.x) || !std::isfinite(_value.y))
    {
        _value = {0.0f, 0.0f};
    }
    if (axisOptions == AxisOptions::Horizontal)
    {
        _value.y = 0.0f;
    }
    else if (axisOptions == AxisOptions::Vertical)
    {
        _value.x = 0.0f;
    }
    const float magnitude = std::sqrt(_value.x * _value.x + _value.y * _value.y);
    if (magnitude <= deadZone)
    {
        _value = {0.0f, 0.0f};
    }
    else if (magnitude > 1.0f)
    {
        _value = _value / magnitude;
    }
    input = _value;
    if (handle && background)
    {
        handle->SetAnchoredPosition(input * (background->size() / 2.0f) * handleRange);
    }
}

void BaseJoystick::HandleInput(float _magnitude, Vector2 _normalised, Vector2 /*_radius*/,
                               engine::GameObject* /*_cam*/)
{
    // Lengths between the dead zone and 1 pass through without rescaling: with a dead zone of 0.2,
    // a drag of 0.2 reads 0 and one of 0.25 reads 0.25.
    if (_magnitude > deadZone)
    {
        if (_magnitude > 1.0f)
        {
            input = _normalised;
        }
    }
    else
    {
        input = {0.0f, 0.0f};
    }
}

Vector2 BaseJoystick::ScreenPointToAnchoredPosition(Vector2 _screenPosition) const
{
    Vector2 local{0.0f, 0.0f};
    if (!baseRect || !background ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, _screenPosition, local))
    {
        return {0.0f, 0.0f};
    }
    const Vector2 size = baseRect->size();
    // Adding pivot * size measures the point from the rectangle's lower-left corner, and
    // subtracting anchorMax * size measures it from the anchor. For a width of 400, pivot 0.5 and
    // anchor 0, a local x of -100 becomes 100.
    return local - background->anchorMax() * size + baseRect->pivot() * size;
}

void BaseJoystick::SetBackgroundShown(bool _shown)
{
    if (background)
    {
        background->gameObject().SetActive(_shown);
    }
}

float BaseJoystick::SnapFloat(float _value, AxisOptions _snapAxis) const
{
    if (_value == 0.0f)
    {
        return 0.0f;
    }
    const float sign = _value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both)
    {
        return sign;
    }
    // The angle comes from the whole input, so the two axes together snap to eight directions: 10
    // degrees from up gives x = 0 and y = 1, while 45 degrees gives 1 on both.
    const float angle = AngleFromUp(input);
    if (_snapAxis == AxisOptions::Horizontal)
    {
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    }
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

void BaseJoystick::ResetInput()
{
    input = {0.0f, 0.0f};
    if (handle)
    {
        handle->SetAnchoredPosition({0.0f, 0.0f});
    }
}

} // namespace jetwash
