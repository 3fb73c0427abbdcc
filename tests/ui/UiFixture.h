#pragma once

// The headless engine (input and the UI's event system in its frame), an empty scene to build
// canvases in, and a screen of a chosen size. Touches are fed as the platform would feed them.

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace ui_test
{

using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image; // not the PNG codec's picture

class UiFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        Input::Reset();
        Screen::SetSize(1920, 1080);
        harness.RegisterScene(0, "UiTest", [](Scene&) {});
        harness.LoadScene(0);
    }
    void TearDown() override
    {
        Screen::ResetToDefault();
        Input::Reset();
    }

    Scene& scene() { return harness.activeScene(); }
    Canvas& NewCanvas(int _sortingOrder = 0)
    {
        Canvas& canvas = UiFactory::CreateCanvas(scene(), "Canvas", _sortingOrder);
        return canvas;
    }
    // Lays out every canvas now (they also do it each frame).
    static void Layout() { Canvas::ForceUpdateCanvases(); }
    void Frame(int _count = 1) { harness.Step(_count); }

    // One finger's event, delivered at the next frame.
    static void Finger(int _id, TouchPhase _phase, Vector2 _at) { Input::FeedTouch(_id, _phase, _at); }
    // A tap: down in one frame, up in the next.
    void Tap(Vector2 _at, int _finger = 0)
    {
        Finger(_finger, TouchPhase::Began, _at);
        Frame();
        Finger(_finger, TouchPhase::Ended, _at);
        Frame();
    }

    testing_support::Harness harness;
};

// Places a rectangle by its anchors, pivot, position and size in one call.
inline void Place(RectTransform& _rect, Vector2 _anchorMin, Vector2 _anchorMax, Vector2 _pivot,
                  Vector2 _position, Vector2 _size)
{
    _rect.Set(_anchorMin, _anchorMax, _pivot, _position, _size);
}

// A rectangle's place on screen in pixels, rounded to 1/100 for comparisons.
inline UiRect Rounded(const UiRect& _r)
{
    const auto r = [](float _v)
    {
        return std::round(_v * 100.0f) / 100.0f;
    };
    return {r(_r.x), r(_r.y), r(_r.width), r(_r.height)};
}

} // namespace ui_test

namespace engine::ui
{
inline std::ostream& operator<<(std::ostream& _out, const UiRect& _r)
{
    return _out << "(" << _r.x << ", " << _r.y << ", " << _r.width << " x " << _r.height << ")";
}
} // namespace engine::ui
