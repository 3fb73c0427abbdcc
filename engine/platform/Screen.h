#pragma once

// The drawable area, in pixels, and how many pixels make one point of the window (2 on a
// high-density display). The window keeps it current; without a window (headless, tests) it
// is 1280 x 720 at scale 1 unless set.

namespace engine
{

class Screen
{
public:
    static int width();
    static int height();
    static float dpiScale();
    // Sizes below 1 become 1; a scale that is not above 0 becomes 1.
    static void SetSize(int _width, int _height, float _dpiScale = 1.0f);
    static void ResetToDefault();

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
};

} // namespace engine
