// The title screen the game opens on, driven as a player would: it shows the loaded record,
// its button opens the yard, and Backspace comes back, with one game manager throughout.

#include "TitleScreen.h"
#include "GameScenes.h"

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

#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace jetwash;

namespace
{

class TitleScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        Screen::SetSize(1920, 1080);
        content = LoadGameContent(DefaultContentDirectory());
        ASSERT_TRUE(content.content) << content.error;
        RegisterGameScenes(harness.world().scenes(), *content.content);
        Application::SetPersistentDataPath(data.path().string());
    }
    void Boot()
    {
        harness.LoadScene(0);
        harness.Step(2);
    }
    void TearDown() override
    {
        Screen::ResetToDefault();
        Input::Reset();
        Application::SetPersistentDataPath("");
    }

    std::string TextOf(const char* _name)
    {
        GameObject* object = harness.activeScene().Find(_name);
        return object ? object->GetComponent<ui::Text>()->text() : "<no " + std::string(_name) + ">";
    }
    void Tap(const char* _name)
    {
        GameObject* object = harness.activeScene().Find(_name);
        ASSERT_NE(object, nullptr) << _name;
        const Vector2 at = object->GetComponent<ui::RectTransform>()->screenRect().center();
        Input::FeedTouch(0, TouchPhase::Began, at);
        harness.Step();
        Input::FeedTouch(0, TouchPhase::Ended, at);
        harness.Step(2); // the click asks for the load; the next frame applies it
    }

    testing_support::TempDir data;
    testing_support::Harness harness;
    LoadedContent content;
};

TEST_F(TitleScreenTest, ShowsTheRecordAndGoesToTheYardAndBack)
{
    Boot();
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/Wallet"), "Coins 100    Tickets 2");
    ASSERT_TRUE(AudioManager::instance);
    harness.Step(2);
    EXPECT_TRUE(AudioManager::instance->musicAudioSource->isPlaying()) << "the menu music plays";
    const StoryLevelData& first = content.content->levelManager.storyLevelsData.at(0);
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/NextLevel"),
              "Next up: " + first.levelNameTxt + ", " + first.levelLocationTxt);
    GameManager* const gameManager = GameManager::instance.get();
    ASSERT_NE(gameManager, nullptr);

    Tap("TitleCanvas/TitleCard/WashTheYard");
    EXPECT_EQ(harness.activeScene().name(), "Yard");
    EXPECT_EQ(GameManager::instance.get(), gameManager) << "the record's keeper survives the load";

    Input::FeedKey(KeyCode::Backspace, true);
    harness.Step(2);
    Input::FeedKey(KeyCode::Backspace, false);
    harness.Step();
    EXPECT_EQ(harness.activeScene().name(), "Menu");
    EXPECT_EQ(GameManager::instance.get(), gameManager) << "the second manager destroyed itself";
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/Wallet"), "Coins 100    Tickets 2");
}

// A save can hold any integers; the screen shows what the game makes of them.
TEST_F(TitleScreenTest, ARecordBeyondTheCatalogueShowsSaneText)
{
    ASSERT_TRUE(
        SerializationManager::Save("pl", "pldata", PlayerDynamicData(-75, 3, 99, 2147483647, -4, {})).ok);
    Boot();
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/Wallet"), "Coins 0    Tickets 3");
    EXPECT_EQ(TextOf("TitleCanvas/TitleCard/NextLevel"), "Every story level is done: replay any of them");
}

} // namespace
