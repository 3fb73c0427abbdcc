#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <string>

using engine::PlatformEvents;

namespace
{

TEST(PlatformEvents, ListenersHearEventsInOrderAndChangesDuringAnEventCountFromTheNext)
{
    std::string heard;
    int late = 0;
    int first = 0;
    int second = 0;
    first = PlatformEvents::AddListener(
        [&](const void*)
        {
            heard += 'a';
            if (late == 0)
            {
                late = PlatformEvents::AddListener([&](const void*) { heard += 'c'; });
                PlatformEvents::RemoveListener(second);
            }
        });
    second = PlatformEvents::AddListener([&](const void*) { heard += 'b'; });

    PlatformEvents::Dispatch(nullptr); // b still hears this one; c does not yet
    PlatformEvents::Dispatch(nullptr);
    EXPECT_EQ(heard, "abac");

    PlatformEvents::RemoveListener(first);
    PlatformEvents::RemoveListener(late);
    PlatformEvents::RemoveListener(12345); // unknown: nothing happens
    PlatformEvents::Dispatch(nullptr);
    EXPECT_EQ(heard, "abac");
}

TEST(Screen, SizesAndScaleAreKeptSane)
{
    engine::Screen::SetSize(0, -5, 0.0f);
    EXPECT_EQ(engine::Screen::width(), 1);
    EXPECT_EQ(engine::Screen::height(), 1);
    EXPECT_FLOAT_EQ(engine::Screen::dpiScale(), 1.0f);
    engine::Screen::SetSize(2560, 1440, 2.0f);
    EXPECT_FLOAT_EQ(engine::Screen::dpiScale(), 2.0f);
    engine::Screen::ResetToDefault();
    EXPECT_EQ(engine::Screen::width(), engine::Screen::kDefaultWidth);
}

} // namespace
