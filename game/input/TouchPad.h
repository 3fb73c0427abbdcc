#pragma once

// The look pad: a large transparent UI area. While a finger that went down on it drags, it
// publishes the finger's movement of each frame through three virtual axes (direction x and y
// scaled by the sensitivities, and half the length in pixels as the swipe magnitude), which
// the player's look reads. The axes keep their last values while the finger rests and drop to
// 0 when it lifts or DisbaleTouch is called. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/ui/EventInterfaces.h"

#include <memory>
#include <string>

namespace jetwash
{

class VirtualAxis;

enum class AxisOption : int
{
    Both = 0,
    OnlyHorizontal = 1,
    OnlyVertical = 2
};

// Declared for the designers; the pad's output does not depend on it.
enum class ControlStyle : int
{
    Absolute,
    Relative,
    Swipe
};

class TouchPad : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler
{
public:
    AxisOption axesToUse = AxisOption::Both;
    ControlStyle controlStyle = ControlStyle::Absolute;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    std::string swipeMagnitudeName = "SwipeMagnitude";
    float Xsensitivity = 1.0f;
    float Ysensitivity = 1.0f;
    float touchSpeed = 10.0f;
    float verticalDragThreshold = 0.05f;
    float horizontalDragThreshold = 0.1f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& _event) override;
    void OnPointerUp(engine::PointerEventData& _event) override;

    // Stops tracking the finger and zeroes the axes; looking resumes with the next touch down.
    void DisbaleTouch();

    // Look from elsewhere (a held mouse, a pad's right stick), set every frame by whoever feeds
    // it: while no finger drags the pad, the axes read as if a finger had moved by _pixels in
    // this frame. The first zero after a movement zeroes the axes; a finger's drag wins and
    // ignores it.
    void SetExternalLook(engine::Vector2 _pixels);

    bool isDragging() const { return m_Dragging; }
    int trackedTouch() const { return m_Id; }

private:
    void CreateVirtualAxes();
    void UpdateVirtualAxes(engine::Vector3 _value);

    engine::Vector3 m_StartPos{0.0f};
    bool m_UseX = false;
    bool m_UseY = false;
    std::shared_ptr<VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<VirtualAxis> m_VerticalVirtualAxis;
    std::shared_ptr<VirtualAxis> m_MagnitudeAxis;
    bool m_Dragging = false;
    int m_Id = -1;
    engine::Vector2 m_PreviousTouchPos{0.0f};
    bool externalLooking = false; // the axes hold a value SetExternalLook wrote
};

} // namespace jetwash
