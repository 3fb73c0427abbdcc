/*
 * Publishes pointer movement as a direction on up to two virtual axes and a length on a third, for
 * a reader that multiplies them together. Awake creates and registers the axes; after that the pad
 * writes through its own pointers, without name look-ups. A pointer press starts a drag that
 * Update follows frame by frame, and SetExternalLook feeds the same axes while there is no drag.
 * Lifting the pointer goes through DisbaleTouch, which zeroes them.
 */
#include "game/input/TouchPad.h"

#include "engine/input/Input.h"
#include "game/input/VirtualInput.h"

#include <cmath>

namespace jetwash
{

namespace
{
engine::Vector3 Normalised(engine::Vector3 _v)
{
    const float length = std::sqrt(_v.x * _v.x + _v.y * _v.y + _v.z * _v.z);
    // Near-zero vectors become zero, which avoids a division by zero when the finger hasn't moved.
    return length > 1e-5f ? _v / length : engine::Vector3{0.0f};
}
} // namespace

void TouchPad::Awake()
{
    CreateVirtualAxes();
}

void TouchPad::CreateVirtualAxes()
{
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    if (m_UseX)
    {
        m_HorizontalVirtualAxis = std::make_shared<VirtualAxis>(horizontalAxisName);
        VirtualInput::RegisterVirtualAxis(m_HorizontalVirtualAxis);
    }
    if (m_UseY)
    {
        m_VerticalVirtualAxis = std::make_shared<VirtualAxis>(verticalAxisName);
        VirtualInput::RegisterVirtualAxis(m_VerticalVirtualAxis);
    }
    // Created whatever axesToUse says, since the length is needed for either direction.
    m_MagnitudeAxis = std::make_shared<VirtualAxis>(swipeMagnitudeName);
    VirtualInput::RegisterVirtualAxis(m_MagnitudeAxis);
}

void TouchPad::OnDestroy()
{
    for (const std::string* name : {&horizontalAxisName, &verticalAxisName, &swipeMagnitudeName})
    {
        // An axis left out by axesToUse may never have been registered under its name.
        if (VirtualInput::AxisExists(*name))
        {
            VirtualInput::UnRegisterVirtualAxis(*name);
        }
    }
}

void TouchPad::UpdateVirtualAxes(engine::Vector3 _value)
{
    // Only the direction goes out here; callers write the length to the magnitude axis themselves.
    // A movement of (6, 8) gives (0.6, 0.8) before the sensitivities.
    const engine::Vector3 direction = Normalised(_value);
    if (m_UseX && m_HorizontalVirtualAxis)
    {
        m_HorizontalVirtualAxis->Update(direction.x * Xsensitivity);
    }
    if (m_UseY && m_VerticalVirtualAxis)
    {
        m_VerticalVirtualAxis->Update(direction.y * Ysensitivity);
    }
}

void TouchPad::OnPointerDown(engine::PointerEventData& _event)
{
    if (!m_Dragging)
    {
        m_StartPos = engine::Vector3(_event.position, 0.0f);
    }
    m_Dragging = true;
    m_Id = _event.pointerId;
}

void TouchPad::Update()
{
    if (!m_Dragging)
    {
        return;
    }
    const int touches = engine::Input::touchCount();
    if (m_Id >= 0 && m_Id < touches)
    {
        // The tracked id is used as an index into this frame's touches.
        const engine::Vector2 p = engine::Input::GetTouch(m_Id).position;
        m_PreviousTouchPos = p;
        // m_StartPos moves along with the finger at the end of this block, so delta is the
        // movement since the last tracked frame and not since the press.
        const engine::Vector3 delta{p.x - m_StartPos.x, p.y - m_StartPos.y, 0.0f};
        UpdateVirtualAxes(delta);
        // Half the length in pixels: a movement of (6, 8) is 10 long and publishes 5.
        m_MagnitudeAxis->Update(std::sqrt(delta.x * delta.x + delta.y * delta.y) * 0.5f);
        m_StartPos = engine::Vector3(p, 0.0f);
    }
    else if (m_Id >= 0 && touches > 0)
    {
        m_Id = touches - 1;
    }
}

void TouchPad::SetExternalLook(engine::Vector2 _pixels)
{
    if (m_Dragging)
    {
        externalLooking = false; // the finger writes the axes now
        return;
    }
    if (!std::isfinite(_pixels.x) || !std::isfinite(_pixels.y))
    {
        // NaN or infinity counts as no movement, so it can't reach the axes and from there the
        // player's rotation.
        _pixels = engine::Vector2{0.0f};
    }
    if (_pixels == engine::Vector2{0.0f})
    {
        // The flag limits the zeroing to the first zero after a movement; further zero calls leave
        // the axes alone.
        if (externalLooking)
        {
            DisbaleTouch();
            externalLooking = false;
        }
        return;
    }
    UpdateVirtualAxes(engine::Vector3(_pixels, 0.0f));
    if (m_MagnitudeAxis)
    {
        // Same scale as in Update, so equal pixel movements turn the view equally from either
        // source.
        m_MagnitudeAxis->Update(std::sqrt(_pixels.x * _pixels.x + _pixels.y * _pixels.y) * 0.5f);
    }
    externalLooking = true;
}

void TouchPad::OnPointerUp(engine::PointerEventData& /*_event*/)
{
    DisbaleTouch();
}

void TouchPad::DisbaleTouch()
{
    m_Id = -1;
    m_Dragging = false;
    // A zero vector stays zero through Normalised, so both directions drop to 0.
    UpdateVirtualAxes(engine::Vector3{0.0f});
    if (m_MagnitudeAxis)
    {
        m_MagnitudeAxis->Update(0.0f);
    }
}

} // namespace jetwash
