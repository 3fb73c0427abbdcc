#pragma once

namespace engine::ui
{

// Where content sits in its box.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 = left, 0.5 = centre, 1 = right.
inline float HorizontalFactor(TextAnchor _anchor)
{
    return static_cast<float>(static_cast<int>(_anchor) % 3) * 0.5f;
}
// 0 = top, 0.5 = middle, 1 = bottom (measured downwards from the top).
inline float VerticalFactorFromTop(TextAnchor _anchor)
{
    return static_cast<float>(static_cast<int>(_anchor) / 3) * 0.5f;
}

} // namespace engine::ui
