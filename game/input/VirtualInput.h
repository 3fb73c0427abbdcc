#pragma once

// The process-wide table of named virtual axes and buttons through which on-screen controls
// talk to the player's controller: the look pad writes "Mouse X", "Mouse Y" and
// "SwipeMagnitude", the controller reads them (and the "Jump" button). Reading an axis that is
// not registered registers it at 0. Axes and buttons are shared: whoever registers one keeps a
// pointer to write it, the table keeps it alive until it is unregistered.
// Main thread only; lookups are by name in a hash map.

#include <memory>
#include <string>

namespace jetwash
{

class VirtualAxis
{
public:
    explicit VirtualAxis(std::string _name) : axisName(std::move(_name)) {}
    const std::string& name() const { return axisName; }
    float GetValue() const { return value; }
    void Update(float _value) { value = _value; }

private:
    std::string axisName;
    float value = 0.0f;
};

// Down and up are remembered by frame, so "went down this frame" reads true for the whole
// frame in which Pressed was called.
class VirtualButton
{
public:
    explicit VirtualButton(std::string _name) : buttonName(std::move(_name)) {}
    const std::string& name() const { return buttonName; }
    void Pressed();
    void Released();
    bool GetButton() const { return pressed; }
    bool GetButtonDown() const;
    bool GetButtonUp() const;

private:
    std::string buttonName;
    bool pressed = false;
    int downFrame = -1;
    int upFrame = -1;
};

class VirtualInput
{
public:
    // Replaces nothing: registering a name that is taken logs an error and keeps the first.
    static void RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& _axis);
    static void UnRegisterVirtualAxis(const std::string& _name);
    static bool AxisExists(const std::string& _name);
    static float GetAxis(const std::string& _name);
    static void SetAxis(const std::string& _name, float _value);

    static void RegisterVirtualButton(const std::shared_ptr<VirtualButton>& _button);
    static void UnRegisterVirtualButton(const std::string& _name);
    static bool ButtonExists(const std::string& _name);
    static bool GetButtonDown(const std::string& _name);
    static void SetButtonDown(const std::string& _name);
    static void SetButtonUp(const std::string& _name);

    // Forgets every axis and button (between tests, or a fresh start).
    static void Clear();
};

} // namespace jetwash
