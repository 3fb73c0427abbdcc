#pragma once

// Turns its object about the vertical axis at 100 degrees a second of game time (still while
// the game is paused), keeping the start tilt; a spinner for podiums and props.

#include "engine/core/Behaviour.h"

namespace jetwash
{

class Rotate : public engine::Behaviour
{
public:
    engine::Vector3 angle{0.0f};

    void Start() override;
    void Update() override;
};

} // namespace jetwash
