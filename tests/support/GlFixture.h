#pragma once

// Real OpenGL drawing without a display: a hidden window (SDL's offscreen driver on Mesa
// where there is no display) shared by a test suite, a GL renderer and a headless world per
// test, and helpers that read what a person would see in the picture.

#include "Harness.h"

#include "engine/platform/Png.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace render_testing
{

class GlFixture : public ::testing::Test
{
public:
    static constexpr int kWidth = 192;
    static constexpr int kHeight = 128;

protected:
    // Suites with another screen size call OpenWindow from their own SetUpTestSuite.
    static void SetUpTestSuite() { OpenWindow(kWidth, kHeight); }
    static void OpenWindow(int _width, int _height, bool _openGlEsOnly = false);
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Steps one frame (the renderer draws it) and reads it back.
    engine::Image Shoot();
    // Keeps the picture beside the test's output for a person to look at.
    static void Keep(const engine::Image& _image, const std::string& _name);

    static std::unique_ptr<engine::Window> window;
    static std::string windowError;
    std::unique_ptr<testing_support::Harness> harness; // its renderer draws through GL
    engine::Renderer* renderer = nullptr;              // the harness's
};

// Mean colour of the pixels x0 <= x < x1, y0 <= y < y1, with y counted from the bottom row as
// the renderer's screen coordinates are.
engine::Color MeanColor(const engine::Image& _image, int _x0, int _y0, int _x1, int _y1);
// The brightest pixel of the same area, as luminance 0..1.
float MaxLuminance(const engine::Image& _image, int _x0, int _y0, int _x1, int _y1);
// The largest difference of a channel, 0..1.
float ColorDistance(const engine::Color& _a, const engine::Color& _b);
float Luminance(const engine::Color& _c);

} // namespace render_testing
