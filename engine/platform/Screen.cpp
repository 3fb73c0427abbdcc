/*
 * Holds the current drawable size and scale in file-level variables. They change only through
 * SetSize, so readers can divide by any of them without meeting zero.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine
{

namespace
{
int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;
float screenScale = 1.0f;
} // namespace

int Screen::width()
{
    return screenWidth;
}
int Screen::height()
{
    return screenHeight;
}
float Screen::dpiScale()
{
    return screenScale;
}

void Screen::SetSize(int _width, int _height, float _dpiScale)
{
    screenWidth = std::max(1, _width);
    screenHeight = std::max(1, _height);
    // NaN also fails this comparison and becomes 1.
    screenScale = _dpiScale > 0.0f ? _dpiScale : 1.0f;
}

void Screen::ResetToDefault()
{
    SetSize(kDefaultWidth, kDefaultHeight, 1.0f);
}

} // namespace engine
