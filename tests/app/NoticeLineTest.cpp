/*
 * Drives the notice bars frame by frame: a test puts a notice into the static Notices store, steps
 * the harness, and reads the bars' texts back through Shown(). The store outlives a single test,
 * so the fixture clears it on both sides. The bars live in the persistent scene, apart from the
 * two small scenes loaded beneath them. A step has to come between a change to the store and the
 * check, because the bars are read as the last frame left them.
 */
#include "NoticeLine.h"
#include "Screenshot.h"

#include "Harness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Notices.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;
using namespace jetwash;

namespace
{

class NoticeLineTest : public ::testing::Test
{
protected:
    NoticeLineTest()
    {
        Notices::Clear();
        for (int index : {0, 1})
        {
            harness.RegisterScene(index, "Scene" + std::to_string(index),
                                  [](Scene& _scene) { _scene.CreateObject("Floor"); });
        }
        BuildNoticeLine(harness.world().scenes().persistentScene());
        harness.LoadScene(0);
    }
    ~NoticeLineTest() override { Notices::Clear(); }

    // The texts of the bars that show, top first.
    std::vector<std::string> Shown()
    {
        // A hidden bar is skipped rather than listed as an empty string, so an empty result means
        // that no bar is active.
        std::vector<std::string> texts;
        for (size_t i = 0; i < NoticeLine::kBars; ++i)
        {
            GameObject* bar =
                harness.world().scenes().persistentScene().Find("NoticeCanvas/Notice" + std::to_string(i));
            if (bar && bar->activeInHierarchy())
            {
                texts.push_back(bar->Find("Text")->GetComponent<ui::Text>()->text());
            }
        }
        return texts;
    }

    testing_support::LogCapture log;
    testing_support::Harness harness;
};

TEST_F(NoticeLineTest, ShowsTheNewestNoticesOverEveryScene)
{
    harness.Step();
    EXPECT_TRUE(Shown().empty());

    Notices::ReportProblem("cannot save the progress: disk full");
    harness.Step();
    // The bar shows the message with its first letter raised; the store was given "cannot".
    EXPECT_EQ(Shown(), std::vector<std::string>{"Cannot save the progress: disk full"});

    harness.world().scenes().LoadScene(1);
    harness.Step();
    Notices::Inform("Screenshot saved to shot.png");
    harness.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Screenshot saved to shot.png",
                                                 "Cannot save the progress: disk full"}));

    // The newest notice has the most time left, so running 0.1 s past its full time outlasts both.
    harness.StepSeconds(NoticeLine::kSeconds + 0.1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(NoticeLineTest, APauseStaysOnScreenUntilReleased)
{
    Notices::Hold("paused", "Paused");
    // Three times the span that clears an ordinary notice, to show that a held one ignores it.
    harness.StepSeconds(NoticeLine::kSeconds * 3);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Paused"});
    Notices::Release("paused");
    harness.Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(NoticeLineTest, APictureThatCannotBeTakenIsAProblemOnScreenAndNothingOnStdout)
{
    Renderer headless(CreateHeadlessRenderBackend()); // draws no pixels to read back
    std::ostringstream out;
    EXPECT_EQ(TakeScreenshotInDataDir(headless, out), std::nullopt);
    EXPECT_EQ(out.str(), "");
    harness.Step();
    // Stops here on a wrong count, since the next line indexes the first entry.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].rfind("The screenshot could not be written to ", 0), 0u) << Shown()[0];
}

} // namespace
