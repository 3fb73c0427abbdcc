#pragma once

// How big one canvas unit is on screen. Put it on a root canvas's object. With
// ScaleWithScreenSize the layout is made for referenceResolution (1920 x 1080 by default)
// and scaled to the drawable: matchWidthOrHeight 0 follows the width, 1 the height, and
// values between blend the two on a logarithmic scale (0.5 keeps a 16:9 layout whole on
// 4:3 and 21:9 screens alike). ConstantPixelSize uses scaleFactor as it is.

#include "engine/core/Behaviour.h"

namespace engine::ui
{

enum class ScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize
};

class CanvasScaler : public Behaviour
{
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f; // clamped to 0..1 when used
    float scaleFactor = 1.0f;        // ConstantPixelSize only

    // Canvas units to pixels for a drawable of the given size; never below a small positive
    // number, so bad settings cannot collapse the UI to nothing.
    float ComputeScale(int _screenWidth, int _screenHeight) const;
};

} // namespace engine::ui
