#pragma once

// Finding a UI button by its scene object's name, and whether a person could press it now:
// what scripts and the autoplayer check before they send a touch to its centre. Looks through
// the active scene and the objects kept across loads. Cost: a walk over the loaded objects,
// then one UI raycast at the button's centre.

#include "engine/core/Math.h"

#include <string>

namespace engine
{
class GameObject;
class World;
} // namespace engine

namespace jetwash
{

struct ButtonCheck
{
    engine::GameObject* object = nullptr; // the first live object of that name, active ones first
    bool pressable = false;
    engine::Vector2 centre{0.0f}; // screen pixels, origin bottom-left
    std::string problem;          // why it cannot be pressed, e.g. "is not interactable"
};

ButtonCheck CheckButton(engine::World& _world, const std::string& _name);

} // namespace jetwash

namespace jetwash
{

// Clicks buttons as a finger would: down at the centre in one frame, up in the next, through
// engine::Input like the platform's touches. One finger id, one click at a time.
class ButtonTap
{
public:
    explicit ButtonTap(int _finger) : finger(_finger) {}

    // Checks the button and, when a person could press it, puts the finger down on it.
    ButtonCheck Begin(engine::World& _world, const std::string& _name);
    // Lifts a finger put down in an earlier frame; true if it lifted one.
    bool Lift();
    bool isDown() const { return down; }

private:
    int finger;
    bool down = false;
    engine::Vector2 at{0.0f};
};

} // namespace jetwash
