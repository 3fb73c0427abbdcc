// The title screen the game opens on, driven as a player would: it shows the loaded record,
// its play button starts the next story level behind the loading panel, and each way back
// comes to the title again, with one game manager throughout.

#include "TitleScreen.h"
#include "GameScenes.h"
#include "LevelChoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/core/GameManager.h"
#include "game/core/SerializationManager.h"
#include "game/ui/CommonUI.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace jetwash;

namespace
{

// Registers the real game scenes against a temporary data directory but loads none of them in
// SetUp. That leaves each test room to write a save or add an object before Boot() brings up scene
// 0.
class TitleScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        Screen::SetSize(1920, 1080);
        content = LoadGameContent(DefaultContentDirectory());
        ASSERT_TRUE(content.content) << content.error;
        LevelScenes levels = LoadLevelScenes(DefaultContentDirectory(), content.content->levelManager);
        // An ASSERT in SetUp keeps the test body from running, so the tests can dereference
        // content.content without checking it again.
        ASSERT_TRUE(levels.error.empty()) << levels.error;
        GameSceneSetup setup;
        setup.levels = std::move(levels.files);
        RegisterGameScenes(harness.world().scenes(), *content.content, std::move(setup));
        // Saves written by a test and those read by the game both go through this path, so it has
        // to be set before either happens.
        Application::SetPersistentDataPath(data.path().string());
    }
    // Call this after any Save: the title's texts are checked straight after these two frames,
    // with the record already read.
    void Boot()
    {
        harness.LoadScene(0);
        harness.Step(2);
    }
    // Screen size, input state and data path are process-wide, so they are put back for whichever
    // test runs next.
    void TearDown() override
    {
        Screen::ResetToDefault();
        Input::Reset();
        Application::SetPersistentDataPath("");
    }

    // A missing object comes back as a readable marker, so the comparison fails with the path in
    // its message instead of dereferencing null. An object that is found must carry a ui::Text.
    std::string TextOf(const char* _name)
    {
        GameObject* object = harness.activeScene().Find(_name);
        return object ? object->GetComponent<ui::Text>()->text() : "<no " + std::string(_name) + ">";
    }
    // Touches the centre of the object's screen rectangle, so the press goes through input and the
    // UI rather than calling a handler. A failed ASSERT here leaves only this helper; the calling
    // test carries on.
    void Tap(const char* _name)
    {
        GameObject* object = harness.activeScene().Find(_name);
        ASSERT_NE(object, nullptr) << _name;
        const Vector2 at = object->GetComponent<ui::RectTransform>()->screenRect().center();
        Input::FeedTouch(0, TouchPhase::Began, at);
        // The finger is down for one whole frame, so press and release are seen as separate
        // events.
        harness.Step();
        Input::FeedTouch(0, TouchPhase::Ended, at);
        harness.Step(2); // the click asks for the load; the next frame applies it
    }

    // Declared before the harness and so destroyed after it: the directory is still there while
    // the game objects go away.
    testing_support::TempDir data;
    testing_support::Harness harness;
    LoadedContent content;
};

TEST_F(TitleScreenTest, ShowsTheRecordAndKeepsOneGameManagerThroughALevelAndBack)
{
    Boot();
    // No save was written, so these are the amounts a new record starts with.
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/Wallet"), "Coins 100    Tickets 2");
    ASSERT_TRUE(AudioManager::instance);
    harness.Step(2);
    EXPECT_TRUE(AudioManager::instance->musicAudioSource->isPlaying()) << "the menu music plays";
    const StoryLevelData& first = content.content->levelManager.storyLevelsData.at(0);
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/NextLevel"),
              "Next up: " + first.levelNameTxt + ", " + first.levelLocationTxt);
    // Kept as a plain pointer purely to compare identity after each load; it doesn't keep the
    // manager alive.
    GameManager* const gameManager = GameManager::instance.get();
    ASSERT_NE(gameManager, nullptr);

    // Loads the level directly, without the play button, so only the scene change itself is under
    // test.
    harness.world().scenes().LoadScene(first.sceneIndex);
    harness.Step(3);
    EXPECT_EQ(harness.activeScene().buildIndex(), first.sceneIndex);
    EXPECT_EQ(GameManager::instance.get(), gameManager) << "the record's keeper survives the load";

    harness.world().scenes().LoadScene(0);
    harness.Step(3);
    EXPECT_EQ(harness.activeScene().name(), "Menu");
    EXPECT_EQ(GameManager::instance.get(), gameManager) << "the second manager destroyed itself";
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/Wallet"), "Coins 100    Tickets 2");
}

// A save can hold any integers; the screen shows what the game makes of them.
TEST_F(TitleScreenTest, ARecordBeyondTheCatalogueShowsSaneText)
{
    // The first two values are the coins and tickets: -75 shows as 0, while 3 is kept. The fourth
    // is the count of completed story levels, here the largest int, so even adding one to it would
    // overflow.
    ASSERT_TRUE(
        SerializationManager::Save("pl", "pldata", PlayerDynamicData(-75, 3, 99, 2147483647, -4, {})).ok);
    Boot();
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/Wallet"), "Coins 0    Tickets 3");
    // Every level is done: the newest one with a scene is offered again.
    const StoryLevelData& last = content.content->levelManager.storyLevelsData.at(3);
    // The label changes with the case: "Next up" for a level still to be done, "Play again" when
    // the record is past the last one.
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/NextLevel"),
              "Play again: " + last.levelNameTxt + ", " + last.levelLocationTxt);
}

TEST_F(TitleScreenTest, PlayStartsTheNextStoryLevelBehindTheLoadingPanelAndHomeComesBack)
{
    // Two completed levels make index 2 the next one, because levels count from zero: 0 and 1 are
    // done.
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PlayerDynamicData(50, 1, 0, 2, 0, {})).ok);
    Boot();
    ASSERT_TRUE(CommonUI::instance);
    EXPECT_FALSE(CommonUI::instance->loadingPanel->activeSelf()) << "down once the record is read";
    const StoryLevelData& next = content.content->levelManager.storyLevelsData.at(2);
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/NextLevel"),
              "Next up: " + next.levelNameTxt + ", " + next.levelLocationTxt);

    // Tap() runs three frames in all. That is enough for the click to raise the panel but not for
    // the level to replace the menu, which the next two checks rely on.
    Tap("TitleCanvas/TitleCard/PlayNextLevel");
    EXPECT_TRUE(CommonUI::instance->loadingPanel->activeSelf());
    EXPECT_EQ(harness.activeScene().name(), "Menu") << "the bar fills first";
    harness.StepSeconds(0.6);
    EXPECT_EQ(harness.activeScene().buildIndex(), next.sceneIndex);
    ASSERT_TRUE(GameManager::instance);
    // The choice reaches the level through the game manager, which survives the load; the index is
    // zero-based here as well.
    EXPECT_EQ(GameManager::instance->levelManager.selectedModeType, ModeType::StoryMode);
    EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 2);

    harness.world().scenes().LoadScene(0);
    harness.Step(3);
    EXPECT_EQ(harness.activeScene().name(), "Menu");
    EXPECT_NE(harness.activeScene().Find("TitleCanvas/TitleCard/PlayNextLevel"), nullptr);
}

// --level: the launcher waits for the record, writes the choice and loads the level once.
TEST_F(TitleScreenTest, TheLauncherStartsTheChosenLevelOnceTheRecordIsRead)
{
    // Placed in the persistent scene so that it is there before the menu loads and isn't tied to
    // the menu's lifetime. The choice must be set before Boot() starts the frames.
    auto& launcher = harness.world()
                         .scenes()
                         .persistentScene()
                         .CreateObject("LevelLauncher")
                         .AddComponent<LevelLauncher>();
    launcher.choice = {ModeType::HouseMode, 2};
    Boot();
    harness.StepSeconds(0.7);
    // A mode's level index is not a build index: level 2 of this mode is scene 3.
    EXPECT_EQ(harness.activeScene().buildIndex(), 3);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->levelManager.selectedModeType, ModeType::HouseMode);
    EXPECT_EQ(GameManager::instance->levelManager.selectedCurrentLevel, 2);

    harness.world().scenes().LoadScene(0);
    // Longer than the 0.7 s that sufficed for the first launch, so a second one would have shown
    // by now.
    harness.StepSeconds(1.0);
    EXPECT_EQ(harness.activeScene().name(), "Menu") << "the choice is played once";
}

// A level the record points at that has no scene yet is passed over for the next that has one.
TEST(PlayableStoryLevel, SkipsLevelsWithoutAScene)
{
    // Builds one line per character: 'x' has a scene, anything else has none. The texts stay blank
    // because the choice doesn't depend on them.
    const auto levels = [](std::string _scenes)
    {
        std::vector<StoryLevelLine> lines;
        for (char c : _scenes)
        {
            lines.push_back({"", "", c == 'x'});
        }
        return lines;
    };
    struct Case
    {
        const char* scenes;
        int completed;
        int expected;
    };
    // The search goes forward from the completed count, then falls back to the last level with a
    // scene. "x-xx" after 1 finds no scene at index 1 and takes 2; "xx--" after 2 finds nothing
    // ahead and returns to 1. A count past the end, 4 or 99, gives the last index, 3. With no
    // scene at all, or no levels, the result is -1.
    const Case cases[] = {
        {"xxxx", 0, 0}, {"xxxx", 2, 2},  {"x-xx", 1, 2},  {"xx--", 2, 1},
        {"xxxx", 4, 3}, {"xxxx", 99, 3}, {"----", 0, -1}, {"", 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.scenes) + " after " + std::to_string(c.completed));
        EXPECT_EQ(PlayableStoryLevel(levels(c.scenes), c.completed), c.expected);
    }
}

} // namespace
