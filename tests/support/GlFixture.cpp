/*
 * Renders frames of the engine into a hidden GL window and measures the pixels that come back. One
 * window serves a whole suite, while each test gets its own backend, harness and default render
 * settings. OpenWindow has to run before SetUp. Shoot then yields an image that Keep can store as
 * a PNG and that the free functions reduce to a colour or a brightness for a test to compare.
 */
#include "GlFixture.h"

#include "engine/platform/Files.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace render_testing
{

std::unique_ptr<engine::Window> GlFixture::window;
std::string GlFixture::windowError;

// Does not fail by itself: a missing window and the reason in windowError are reported by the
// SetUp of each test.
void GlFixture::OpenWindow(int _width, int _height, bool _openGlEsOnly)
{
    engine::WindowOptions options;
    options.openGlEsOnly = _openGlEsOnly;
    options.width = _width;
    options.height = _height;
    options.hidden = true;
    options.vsync = false;
    window = engine::Window::Create(options, &windowError);
}

void GlFixture::TearDownTestSuite()
{
    window.reset();
}

void GlFixture::SetUp()
{
    // No skipping: CI has no display, and these tests are why the offscreen driver and Mesa
    // are on the install list.
    ASSERT_TRUE(window) << "no GL window: " << windowError;
    std::string error;
    auto backend = engine::CreateGlRenderBackend(&error);
    ASSERT_TRUE(backend) << error;
    // The settings are static, so they are reset before the harness is built and again in
    // TearDown; neither a test nor its successor sees the other's changes.
    engine::RenderSettings::Reset();
    harness = std::make_unique<testing_support::Harness>(
        engine::EngineOptions{.renderBackend = std::move(backend)});
    renderer = &harness->services().renderer;
}

void GlFixture::TearDown()
{
    // Points into the harness, so it is cleared before the harness goes.
    renderer = nullptr;
    harness.reset(); // its world's meshes and textures go before its renderer's GL device
    engine::RenderSettings::Reset();
}

engine::Image GlFixture::Shoot()
{
    // One frame has to be drawn first, so that the pixels show the scene as the test has just left
    // it.
    harness->Step();
    auto image = renderer->ReadPixels();
    EXPECT_TRUE(image);
    return image ? *image : engine::Image{};
}

void GlFixture::Keep(const engine::Image& _image, const std::string& _name)
{
    const char* dir = std::getenv("JETWASH_SHOT_DIR");
    // Without the variable, or with an empty one, no file is written, so ordinary runs leave
    // nothing behind.
    if (!dir || !*dir)
    {
        return;
    }
    std::filesystem::create_directories(dir);
    engine::WriteFileAtomically(std::filesystem::path(dir) / (_name + ".png"), engine::EncodePng(_image));
}

// Averages red, green and blue over a rectangle whose upper bounds are exclusive and which is cut
// to the image. Alpha is not averaged: a measured result has alpha 1, and a rectangle without
// pixels gives alpha 0, which tells it from real black.
engine::Color MeanColor(const engine::Image& _image, int _x0, int _y0, int _x1, int _y1)
{
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = std::max(0, _y0); y < std::min(_image.height, _y1); ++y)
    {
        // y counts from the opposite edge to the stored rows: in an image 100 high, y = 0 reads
        // row 99.
        const int row = _image.height - 1 - y;
        for (int x = std::max(0, _x0); x < std::min(_image.width, _x1); ++x)
        {
            // Four bytes per pixel: with a width of 10, row 2 and x = 3 start at byte 92. Casting
            // before multiplying keeps the sum out of int range limits.
            const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(_image.width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            for (int c = 0; c < 3; ++c)
            {
                sum[c] += _image.rgba[at + static_cast<std::size_t>(c)];
            }
            ++count;
        }
    }
    if (count == 0)
    {
        return {0, 0, 0, 0};
    }
    const auto mean = [&](int _c)
    {
        // Four pixels that add up to 510 average 127.5, which gives 0.5.
        return static_cast<float>(sum[_c] / count / 255.0);
    };
    return {mean(0), mean(1), mean(2), 1.0f};
}

// Takes the same rectangle as MeanColor, but a single bright pixel is enough to raise the result.
// A rectangle without pixels gives 0.
float MaxLuminance(const engine::Image& _image, int _x0, int _y0, int _x1, int _y1)
{
    float brightest = 0.0f;
    for (int y = std::max(0, _y0); y < std::min(_image.height, _y1); ++y)
    {
        const int row = _image.height - 1 - y;
        for (int x = std::max(0, _x0); x < std::min(_image.width, _x1); ++x)
        {
            const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(_image.width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            const engine::Color c{_image.rgba[at] / 255.0f, _image.rgba[at + 1] / 255.0f,
                                  _image.rgba[at + 2] / 255.0f, 1.0f};
            brightest = std::max(brightest, Luminance(c));
        }
    }
    return brightest;
}

// The largest difference in one channel, leaving alpha out: (0.2, 0.5, 0.1) and (0.3, 0.1, 0.1)
// are 0.4 apart.
float ColorDistance(const engine::Color& _a, const engine::Color& _b)
{
    return std::max({std::fabs(_a.r - _b.r), std::fabs(_a.g - _b.g), std::fabs(_a.b - _b.b)});
}

float Luminance(const engine::Color& _c)
{
    // The Rec. 709 weights add up to 1, so white gives 1. They are applied to the values as they
    // come, with no gamma conversion.
    return 0.2126f * _c.r + 0.7152f * _c.g + 0.0722f * _c.b;
}

} // namespace render_testing
