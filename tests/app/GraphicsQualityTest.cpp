// The graphics setting turned into the backend's quality: where Auto starts, what pins it, and
// a fixed choice overriding the frame times at once.

#include "GraphicsQuality.h"
#include "Harness.h"

#include "engine/platform/Application.h"

#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using jetwash::GraphicsChoice;
using jetwash::GraphicsQuality;
using jetwash::GraphicsSetting;

// A backend that draws nothing and keeps what quality it was told.
class RecordingBackend final : public engine::RenderBackend
{
public:
    explicit RecordingBackend(std::string _device) : device(std::move(_device)) {}
    const char* name() const override { return "recording"; }
    std::string deviceName() const override { return device; }
    // Keeps the whole sequence, so a test can count how often the quality was told as well as see
    // its value.
    void SetQuality(const engine::RenderQuality& _quality) override { told.push_back(_quality); }
    bool lastFrameHadScene() const override { return scene; }
    void DrawFrame(const engine::FrameData&) override {}
    std::optional<engine::Image> ReadPixels() override { return std::nullopt; }
    std::unique_ptr<engine::RenderTarget> CreateRenderTarget(int, int) override { return nullptr; }
    void DrawToTarget(const engine::FrameData&, engine::RenderTarget&) override {}

    std::string device;
    bool scene = true; // the frames drawn have a 3D scene
    std::vector<engine::RenderQuality> told;
};

// GraphicsSetting's choice outlives any one GraphicsQuality, so the fixture gives each test its
// own settings directory and clears the store afterwards. Time is simulated: Feed passes made-up
// end times and durations, so minutes of frames run without waiting.
class GraphicsQualityTest : public ::testing::Test
{
protected:
    // The store reads the settings file of a data directory of the test's own.
    void SetUp() override
    {
        // The path has to be set before Reload, or the store would read the settings of the
        // directory used before.
        engine::Application::SetPersistentDataPath(dir.path().string());
        engine::SettingsStore::Reload();
    }
    // Without this a choice such as High would stay in the store and pin the next test. It runs
    // before dir is destroyed.
    void TearDown() override { engine::SettingsStore::DeleteAll(); }

    testing_support::TempDir dir;

    // Feeds _seconds of frames of _ms each, from _from.
    static double Feed(GraphicsQuality& _quality, double _from, double _seconds, double _ms)
    {
        // The clock moves on before each call, so AfterFrame gets the time a frame ended. The
        // limit is tested before a frame, so 0.1 s of 150 ms frames still feeds one, ending at
        // 0.15, and the time returned can pass the end asked for.
        double now = _from;
        while (now < _from + _seconds)
        {
            now += _ms / 1000.0;
            _quality.AfterFrame(now, _ms);
        }
        return now;
    }
};

TEST_F(GraphicsQualityTest, AutoStartsLowOnASoftwareRasteriserHighElsewhereAndHighWhenPinned)
{
    struct Case
    {
        const char* device;
        bool followsFrames;
        int start;
    };
    // The first and third rows share a device and differ only in following the frames: without
    // that, even a software rasteriser starts at High.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true, engine::kLowQualityStep},
                          Case{"AMD Radeon RX 6600", true, engine::kHighQualityStep},
                          Case{"llvmpipe (LLVM 15.0.6, 256 bits)", false, engine::kHighQualityStep}})
    {
        RecordingBackend backend(c.device);
        GraphicsQuality quality(backend, c.followsFrames);
        // No frame has been fed yet, so this one call came from the constructor.
        ASSERT_EQ(backend.told.size(), 1u) << c.device << " told before the first frame";
        EXPECT_EQ(backend.told[0], engine::QualitySteps()[static_cast<size_t>(c.start)]) << c.device;
        // Slow frames: only a run that follows them steps down.
        Feed(quality, 0.0, 3.0, 80.0);
        // A higher step is a lower quality, and Low is not the last one, so both followers go up
        // by one after 3 s of 80 ms frames.
        EXPECT_EQ(quality.step(), c.followsFrames ? c.start + 1 : c.start) << c.device;
    }
}

TEST_F(GraphicsQualityTest, AFixedChoiceHoldsWhateverTheFramesAndAutoResumesFromItsStart)
{
    RecordingBackend backend("llvmpipe");
    // Set before the object is built, so High is the first quality told and not a change from
    // Auto's start.
    GraphicsSetting::Set(GraphicsChoice::High);
    GraphicsQuality quality(backend, true);
    EXPECT_EQ(quality.step(), engine::kHighQualityStep);
    double now = Feed(quality, 0.0, 10.0, 150.0);
    EXPECT_EQ(quality.step(), engine::kHighQualityStep) << "High is kept however slow";

    GraphicsSetting::Set(GraphicsChoice::Medium);
    // Just one frame is fed here, so the new choice has to take hold without gathering frame
    // times.
    now = Feed(quality, now, 0.1, 150.0);
    EXPECT_EQ(quality.step(), engine::kMediumQualityStep) << "the next frame takes a new choice";
    GraphicsSetting::Set(GraphicsChoice::Low);
    now = Feed(quality, now, 10.0, 5.0);
    EXPECT_EQ(quality.step(), engine::kLowQualityStep) << "Low is kept however fast";

    // Auto on this device starts at Low, where the quality already is, so the backend hears
    // nothing new: the three calls counted below are High, Medium and Low.
    GraphicsSetting::Set(GraphicsChoice::Auto);
    Feed(quality, now, 0.1, 5.0);
    EXPECT_EQ(quality.step(), engine::kLowQualityStep) << "Auto starts afresh where the renderer says";
    // Each change was told once, and nothing else.
    EXPECT_EQ(backend.told.size(), 3u);
}

TEST_F(GraphicsQualityTest, MenuFramesWithoutASceneMoveNothing)
{
    RecordingBackend backend("llvmpipe");
    GraphicsQuality quality(backend, true);
    backend.scene = false;
    // Thirty seconds is five times what the scene frames below need to move a step, so staying put
    // is not for lack of time.
    double now = Feed(quality, 0.0, 30.0, 4.0);
    EXPECT_EQ(quality.step(), engine::kLowQualityStep) << "a quick menu says nothing of the scene";
    now = Feed(quality, now, 30.0, 200.0);
    EXPECT_EQ(quality.step(), engine::kLowQualityStep) << "nor does a slow one";
    backend.scene = true;
    // Six seconds of 4 ms frames raise the quality by exactly one step; had the quick menu frames
    // counted, it would have moved before this.
    Feed(quality, now, 6.0, 4.0);
    EXPECT_EQ(quality.step(), engine::kLowQualityStep - 1) << "scene frames do";
}

} // namespace
