/*
 * Turns the drawable's size into a canvas scale; Safe replaces a NaN, infinite or too small result
 * with kMinScale.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
constexpr float kMinScale = 1e-3f;

float Safe(float _scale)
{
    return std::isfinite(_scale) && _scale > kMinScale ? _scale : kMinScale;
}
} // namespace

float CanvasScaler::ComputeScale(int _screenWidth, int _screenHeight) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
    {
        return Safe(scaleFactor);
    }
    // Negated comparisons also catch NaN.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f))
    {
        return 1.0f;
    }
    const float logWidth = std::log2(static_cast<float>(std::max(1, _screenWidth)) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(std::max(1, _screenHeight)) / referenceResolution.y);
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    // Blending logarithms gives a weighted geometric mean: twice the reference width at the
    // reference height, with match 0.5, gives exp2(0.5), about 1.41.
    return Safe(std::exp2(logWidth + (logHeight - logWidth) * match));
}

} // namespace engine::ui
