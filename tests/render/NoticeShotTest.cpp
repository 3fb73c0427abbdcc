// The notice line as a person sees it, drawn offscreen over the first level's bright sky: white
// type on a dark bar at the top of the screen, and nothing there once the notice has had its
// time. And F12's picture, which says where it went.

#include "GlFixture.h"

#include "NoticeLine.h"
#include "Screenshot.h"

#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/GameController.h"
#include "game/scenes/LevelScene.h"

#include <sstream>

using namespace engine;
using render_testing::Luminance;
using render_testing::MaxLuminance;
using render_testing::MeanColor;

namespace
{

class NoticeShotTest : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(480, 270); }

    // The first level as its player sees it once the start cut-scene is over: a still view.
    void LoadLevel()
    {
        const std::filesystem::path content = JETWASH_CONTENT_DIR;
        const jetwash::LoadedContent game = jetwash::LoadGameContent(content);
        ASSERT_TRUE(game.content) << game.error;
        const jetwash::LevelFileIndex index = jetwash::IndexLevelFiles(content / "levels");
        ASSERT_FALSE(index.files.empty()) << index.error;
        jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(index.files.begin()->second);
        ASSERT_TRUE(loaded.level) << loaded.error;
        harness->RegisterScene(1, "Level",
                               [level = std::move(*loaded.level), guns = game.content->guns](Scene& _scene)
                               { jetwash::BuildLevelScene(_scene, level, guns); });
        harness->LoadScene(1);
        for (int i = 0; i < 100 && !(jetwash::GameController::instance &&
                                     jetwash::GameController::instance->gameStarted);
             ++i)
        {
            harness->Step(1, 0.1);
        }
        ASSERT_TRUE(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
        harness->Step(10);
    }
};

TEST_F(NoticeShotTest, ANoticeIsWhiteTypeOnADarkBarOverTheScene)
{
    Notices::Clear();
    jetwash::BuildNoticeLine(harness->world().scenes().persistentScene());
    LoadLevel();
    const Image before = Shoot();

    Notices::ReportProblem("cannot save the progress: No space left on device");
    const Image shown = Shoot();
    Keep(shown, "notice-line");
    GameObject* bar = harness->world().scenes().persistentScene().Find("NoticeCanvas/Notice0");
    ASSERT_NE(bar, nullptr);
    const ui::UiRect r = bar->GetComponent<ui::RectTransform>()->screenRect();
    ASSERT_FALSE(r.empty());
    const int x0 = static_cast<int>(r.x);
    const int x1 = static_cast<int>(r.xMax());
    const int y0 = static_cast<int>(r.y);
    const int y1 = static_cast<int>(r.yMax());
    ASSERT_GT(y1, y0);
    // Dark on the whole (most of a bar is background), with glyphs far brighter than it.
    const float barLuminance = Luminance(MeanColor(shown, x0, y0, x1, y1));
    EXPECT_LT(barLuminance, 0.25f);
    EXPECT_GT(MaxLuminance(shown, x0, y0, x1, y1), 0.85f);
    EXPECT_LT(barLuminance, Luminance(MeanColor(before, x0, y0, x1, y1)) - 0.1f)
        << "the bar covers the scene";

    harness->StepSeconds(jetwash::NoticeLine::kSeconds + 0.5);
    const Image after = Shoot();
    EXPECT_NEAR(Luminance(MeanColor(after, x0, y0, x1, y1)), Luminance(MeanColor(before, x0, y0, x1, y1)),
                0.03f);
    Notices::Clear();
}

TEST_F(NoticeShotTest, APictureTakenSaysWhereItWentOnStdoutAndOnScreen)
{
    Notices::Clear();
    LoadLevel();
    std::ostringstream out;
    Shoot();
    const std::optional<std::filesystem::path> path = jetwash::TakeScreenshotInDataDir(*renderer, out);
    ASSERT_TRUE(path);
    EXPECT_TRUE(DecodeImage(ReadFileBytes(*path).value_or(Bytes{})));
    EXPECT_EQ(out.str(), "screenshot: " + path->string() + "\n");
    const std::vector<Notice> notices = Notices::Since(0);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "Screenshot saved to " + path->string());
    EXPECT_EQ(notices.back().kind, NoticeKind::Info);
    Notices::Clear();
}

} // namespace
