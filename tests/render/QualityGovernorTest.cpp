// The automatic quality choice, fed frame times as a machine whose frames cost so much at each
// step would produce them.

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace
{

using engine::QualityGovernor;

struct Change
{
    double at;
    int from;
    int to;
};

// Plays _seconds of frames, each taking what _cost says for the step in force (and its time),
// and returns every change of step.
std::vector<Change> Play(QualityGovernor& _governor, double _seconds,
                         const std::function<double(int, double)>& _cost, double _start = 0.0)
{
    std::vector<Change> changes;
    double now = _start;
    while (now < _start + _seconds)
    {
        const int before = _governor.step();
        const double ms = _cost(before, now);
        now += ms / 1000.0;
        _governor.AddFrame(now, ms);
        if (_governor.step() != before)
        {
            changes.push_back({now, before, _governor.step()});
        }
    }
    return changes;
}

// llvmpipe-like: each step cheaper than the one above; step 3 is the best that holds 30 fps.
constexpr std::array<double, 5> kSoftware = {130.0, 70.0, 45.0, 28.0, 18.0};

TEST(QualityGovernor, SettlesOnTheBestStepThatHoldsTheRateFromAboveAndBelow)
{
    const auto cost = [](int _step, double)
    {
        return kSoftware[static_cast<size_t>(_step)];
    };
    for (const int start : {0, 4})
    {
        QualityGovernor governor(start, 5);
        const std::vector<Change> changes = Play(governor, 120.0, cost);
        EXPECT_EQ(governor.step(), 3) << "from " << start;
        ASSERT_FALSE(changes.empty());
        EXPECT_LT(changes.back().at, 30.0) << "from " << start << ": still moving late";
    }
}

TEST(QualityGovernor, StepsDownOnlyAfterSlowFramesLastAndNeverPastTheEnds)
{
    // Slow from the start: the first step comes after 1.5 s, not before, one at a time.
    QualityGovernor slow(0, 5);
    const std::vector<Change> down = Play(slow, 60.0, [](int, double) { return 50.0; });
    ASSERT_EQ(down.size(), 4u);
    EXPECT_GE(down[0].at, 1.5);
    EXPECT_LT(down[0].at, 1.6);
    for (const Change& change : down)
    {
        EXPECT_EQ(change.to, change.from + 1);
    }
    EXPECT_EQ(slow.step(), 4);

    // Fast everywhere: up after five seconds of room, to the top and no further.
    QualityGovernor fast(4, 5);
    const std::vector<Change> up = Play(fast, 60.0, [](int, double) { return 10.0; });
    ASSERT_EQ(up.size(), 4u);
    EXPECT_GE(up[0].at, 5.0);
    EXPECT_EQ(fast.step(), 0);
}

TEST(QualityGovernor, HitchesAndNearMissesMoveNothing)
{
    // A first run's hitches: four frames of 200 ms and one of 450 ms among good ones.
    QualityGovernor loading(0, 5);
    const auto hitches = [](int, double _now)
    {
        return _now > 3.0 && _now < 3.8 ? 200.0 : _now >= 3.8 && _now < 4.0 ? 450.0 : 20.0;
    };
    EXPECT_TRUE(Play(loading, 10.0, hitches).empty());
    EXPECT_EQ(loading.step(), 0);

    // Just inside the rate but without clear room: the step holds.
    QualityGovernor snug(2, 5);
    EXPECT_TRUE(Play(snug, 60.0, [](int, double) { return 30.0; }).empty());
}

TEST(QualityGovernor, AStepLeftForBeingSlowIsNotTriedAgainSoonAndLessOftenEachTime)
{
    // Step 1 just misses the rate, step 2 has room: a naive choice would flick between them.
    const auto cost = [](int _step, double)
    {
        return _step <= 1 ? 36.0 : 18.0;
    };
    QualityGovernor governor(1, 5);
    const std::vector<Change> changes = Play(governor, 300.0, cost);
    std::vector<double> leftOne; // when step 1 was left
    for (size_t i = 0; i < changes.size(); ++i)
    {
        EXPECT_NE(changes[i].to, 0) << "at " << changes[i].at;
        if (changes[i].from == 1 && changes[i].to == 2)
        {
            leftOne.push_back(changes[i].at);
        }
        if (changes[i].to == 1 && !leftOne.empty())
        {
            EXPECT_GE(changes[i].at - leftOne.back(), 20.0) << "back to step 1 too soon";
        }
    }
    ASSERT_GE(leftOne.size(), 3u);
    // Each return is tried after a longer wait than the one before.
    for (size_t i = 2; i < leftOne.size(); ++i)
    {
        EXPECT_GT(leftOne[i] - leftOne[i - 1], leftOne[i - 1] - leftOne[i - 2]);
    }
    EXPECT_LE(changes.size(), 10u);
}

TEST(RenderQuality, SoftwareRasterisersAreToldByTheirRendererString)
{
    struct Case
    {
        const char* renderer;
        bool software;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa SWRAST", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false}, Case{"", false}})
    {
        EXPECT_EQ(engine::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

TEST(RenderQuality, TheLadderStartsAtTodaysLookAndOnlyGetsCheaper)
{
    const auto steps = engine::QualitySteps();
    ASSERT_GT(steps.size(), static_cast<size_t>(engine::kLowQualityStep));
    EXPECT_EQ(steps[engine::kHighQualityStep], (engine::RenderQuality{4, 2048, 1.0f}));
    for (size_t i = 1; i < steps.size(); ++i)
    {
        EXPECT_LE(steps[i].samples, steps[i - 1].samples);
        EXPECT_LE(steps[i].shadowMapSize, steps[i - 1].shadowMapSize);
        EXPECT_LE(steps[i].sceneScale, steps[i - 1].sceneScale);
        EXPECT_FALSE(steps[i] == steps[i - 1]);
    }
}

} // namespace
