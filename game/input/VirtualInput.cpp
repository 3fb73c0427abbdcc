/*
 * Keeps the tables that map names to shared axes and buttons, and works out button edges from
 * frame numbers. Look-ups by name for reading or writing create a missing entry, while registering
 * never replaces one. A control that wants to supply its own object therefore has to register it
 * before anything reads or writes that name. The existence checks create nothing.
 */
#include "game/input/VirtualInput.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <unordered_map>

namespace jetwash
{

namespace
{
struct Registry
{
    std::unordered_map<std::string, std::shared_ptr<VirtualAxis>> axes;
    std::unordered_map<std::string, std::shared_ptr<VirtualButton>> buttons;
};

Registry& registry()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static Registry table;
    return table;
}

VirtualAxis& AxisNamed(const std::string& _name)
{
    auto& axes = registry().axes;
    auto it = axes.find(_name);
    if (it == axes.end())
    {
        // The new entry stays in the table, so later calls with this name share the same axis and
        // its value.
        it = axes.emplace(_name, std::make_shared<VirtualAxis>(_name)).first;
    }
    return *it->second;
}

VirtualButton& ButtonNamed(const std::string& _name)
{
    auto& buttons = registry().buttons;
    auto it = buttons.find(_name);
    if (it == buttons.end())
    {
        it = buttons.emplace(_name, std::make_shared<VirtualButton>(_name)).first;
    }
    return *it->second;
}
} // namespace

void VirtualButton::Pressed()
{
    // Repeated calls while the button is held keep the first downFrame. Without this check
    // GetButtonDown would stay true for as long as the caller repeats the press.
    if (pressed)
    {
        return;
    }
    pressed = true;
    downFrame = engine::Time::frameCount();
}

void VirtualButton::Released()
{
    pressed = false;
    upFrame = engine::Time::frameCount();
}

bool VirtualButton::GetButtonDown() const
{
    // Pressed in frame 100, this is true until frame 100 ends and false from 101 on. The test
    // against 0 rules out the initial -1, which means never pressed.
    return downFrame >= 0 && downFrame == engine::Time::frameCount();
}

bool VirtualButton::GetButtonUp() const
{
    return upFrame >= 0 && upFrame == engine::Time::frameCount();
}

void VirtualInput::RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& _axis)
{
    if (!_axis)
    {
        return;
    }
    // emplace leaves an existing entry untouched and reports false, which is how a taken name is
    // noticed.
    if (!registry().axes.emplace(_axis->name(), _axis).second)
    {
        engine::Debug::LogError("There is already a virtual axis named " + _axis->name() + " registered.");
    }
}

void VirtualInput::UnRegisterVirtualAxis(const std::string& _name)
{
    // Erasing an unknown name does nothing. The axis object lives on while someone holds a pointer
    // to it, but GetAxis no longer sees what is written there.
    registry().axes.erase(_name);
}

bool VirtualInput::AxisExists(const std::string& _name)
{
    return registry().axes.count(_name) != 0;
}

float VirtualInput::GetAxis(const std::string& _name)
{
    return AxisNamed(_name).GetValue();
}

void VirtualInput::SetAxis(const std::string& _name, float _value)
{
    AxisNamed(_name).Update(_value);
}

void VirtualInput::RegisterVirtualButton(const std::shared_ptr<VirtualButton>& _button)
{
    if (!_button)
    {
        return;
    }
    if (!registry().buttons.emplace(_button->name(), _button).second)
    {
        engine::Debug::LogError("There is already a virtual button named " + _button->name() +
                                " registered.");
    }
}

void VirtualInput::UnRegisterVirtualButton(const std::string& _name)
{
    registry().buttons.erase(_name);
}

bool VirtualInput::ButtonExists(const std::string& _name)
{
    return registry().buttons.count(_name) != 0;
}

bool VirtualInput::GetButtonDown(const std::string& _name)
{
    // Asking for an unknown button creates it unpressed, so the answer is false.
    return ButtonNamed(_name).GetButtonDown();
}

void VirtualInput::SetButtonDown(const std::string& _name)
{
    ButtonNamed(_name).Pressed();
}

void VirtualInput::SetButtonUp(const std::string& _name)
{
    ButtonNamed(_name).Released();
}

void VirtualInput::Clear()
{
    // Controls that are still alive keep their axis objects but have to register them again to be
    // read by name.
    registry().axes.clear();
    registry().buttons.clear();
}

} // namespace jetwash
