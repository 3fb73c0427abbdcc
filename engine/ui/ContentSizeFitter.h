#pragma once

// Resizes its own rectangle to its content's preferred size (a layout group or a text on the
// same object), per axis. Runs in the canvas's layout pass, children before parents.

#include "engine/core/Behaviour.h"

namespace engine::ui
{

enum class FitMode
{
    Unconstrained,
    PreferredSize
};

class ContentSizeFitter : public Behaviour
{
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

} // namespace engine::ui
