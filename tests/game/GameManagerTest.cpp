/*
 * Drives GameManager through a small menu scene and checks the player's record on its way from
 * disk to play and back. The fixture points the persistent data path at a temporary directory,
 * builds a scene whose manager gets a five-gun catalogue, and then tests load it, step frames, and
 * pause or quit the world. Saving is observed from outside, by reading the record or its file
 * back. Application, SettingsStore, Debug and GameManager::instance are process-wide, so the path
 * has to be set before the scene loads and is put back when the fixture goes.
 */
#include "game/core/GameManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/SerializationManager.h"

#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"

#include "CatalogueFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace jetwash;

namespace fs = std::filesystem;

namespace
{

// Gun i needs story level i, so gun 3 opens at level 3 and gun 0 at once. With five guns the valid
// indexes are 0 to 4, and 5 is the first one outside the catalogue. Three skins each give skin
// indexes 0 to 2.
std::vector<GunData> Guns()
{
    std::vector<GunData> guns(5);
    for (size_t i = 0; i < guns.size(); ++i)
    {
        guns[i].gunName = "gun " + std::to_string(i);
        guns[i].requiredLevel = static_cast<int>(i);
        guns[i].gunSkins.resize(3);
    }
    return guns;
}

LevelManager Levels()
{
    return SmallLevelCatalogue();
}

// Stands in for the analytics manager.
struct RecordingSender : AnalyticsSender
{
    // Names in the order they were sent, so a test can compare the whole sequence and catch extra
    // or repeated events as well as lost ones.
    std::vector<std::string> events;
    void CallFirebasEvent(const std::string& _eventName) override { events.push_back(_eventName); }
};

// Holds what each scenario needs before the menu loads. Nothing is loaded in the constructor, so a
// test can first plant a save file, change a setting or fill in alsoBuild, and then start the
// game.
class GameManagerScenario : public testing::Test
{
protected:
    GameManagerScenario()
    {
        // The path goes first: Reload then takes the settings from the empty temporary directory
        // instead of keeping those of an earlier test.
        engine::Application::SetPersistentDataPath(dir.path().string());
        engine::SettingsStore::Reload();
        harness.RegisterScene(0, "Menu",
                              [this](engine::Scene& _scene)
                              {
                                  engine::GameObject& object = _scene.CreateObject("GameManager");
                                  GameManager& manager = object.AddComponent<GameManager>();
                                  manager.guns = Guns();
                                  manager.levelManager = Levels();
                                  // Runs at each load of scene 0, so after a reload it is called
                                  // again with the second manager. An empty function is skipped,
                                  // since calling one would throw.
                                  if (alsoBuild)
                                  {
                                      alsoBuild(_scene, manager);
                                  }
                              });
    }
    // Undoes the process-wide changes. Logging is switched on again because start-up leaves it
    // off, and the settings are reloaded after the path is reset so that the next test does not
    // see this one's values.
    ~GameManagerScenario() override
    {
        engine::Application::ResetUnsavedOnQuit();
        engine::Debug::SetLogEnabled(true);
        engine::Application::SetPersistentDataPath("");
        engine::SettingsStore::Reload();
    }

    // Loads the menu scene and runs the frame after it, in which start-up loading finishes.
    GameManager& StartGame()
    {
        harness.LoadScene(0);
        harness.Step();
        EXPECT_TRUE(GameManager::instance);
        // Attached after start-up has finished, so the events recorded are those sent from here
        // on.
        GameManager::instance->analyticsSender = &analytics;
        return *GameManager::instance;
    }

    // The directory and file name are the two keys that SavedPlayer passes to
    // SerializationManager; the two must stay in step.
    fs::path PlayerFile() const { return dir.path() / "pl" / "pldata"; }
    // Reads through the current persistent data path rather than through dir, which lets a test
    // that points the path elsewhere use it too. An empty result means that no record could be
    // loaded.
    std::optional<PlayerDynamicData> SavedPlayer() const
    {
        return SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    }

    std::function<void(engine::Scene&, GameManager&)> alsoBuild; // more of the menu scene

    // Members are destroyed in reverse order, so the directory object outlives the harness and
    // anything the scene does while being torn down.
    testing_support::TempDir dir;
    RecordingSender analytics; // outlives the harness and its game manager
    testing_support::Harness harness;
};

// Covers a start with no save file. The new player has 100 coins, 2 tickets and gun 0, and it
// exists in memory alone until the first pause.
TEST_F(GameManagerScenario, FirstLaunchStartsANewPlayerAndWritesNothingUntilPaused)
{
    GameManager& manager = StartGame();
    EXPECT_TRUE(manager.isDataLoaded);
    EXPECT_TRUE(harness.log().Contains("Data is loading in the gameManager"));
    EXPECT_FALSE(engine::Debug::IsLogEnabled());
    EXPECT_EQ(manager.GetCoins(), 100);
    EXPECT_EQ(manager.GetTickets(), 2);
    EXPECT_EQ(manager.GetCurrentGunIndex(), 0);
    EXPECT_TRUE(manager.IsGunIndexPurchased(0));
    // Thirty further frames show that merely running does not write the record either.
    harness.Step(30);
    EXPECT_FALSE(fs::exists(PlayerFile()));

    // Changes a setting in memory before the pause, to show that pausing writes the settings file
    // as well as the player's record.
    engine::SettingsStore::SetInt("canMusicPlay", 0);
    harness.world().Pause(true);
    // Comparing the optional with a plain record checks two things at once: an empty optional is
    // unequal to any record, so a missing file fails here too.
    EXPECT_EQ(SavedPlayer(), PlayerDynamicData());
    // A settings file that is missing reads as empty text, in which the key is not found, so the
    // check fails cleanly instead of throwing.
    EXPECT_EQ(engine::ReadFileText(engine::SettingsStore::FilePath()).value_or("").find("canMusicPlay") !=
                  std::string::npos,
              true);

    // Resuming writes nothing.
    fs::remove(PlayerFile());
    harness.world().Pause(false);
    harness.Step();
    EXPECT_FALSE(fs::exists(PlayerFile()));
}

// No pause happens here, so the quit alone must write the changes made since start-up.
TEST_F(GameManagerScenario, QuittingSavesTheRecordAsItIsNow)
{
    GameManager& manager = StartGame();
    // SetCoins adds its argument to the balance: 100 + (-40) leaves the 60 expected below.
    manager.SetCoins(-40);
    manager.AddPurchasedGunIndex(4);
    harness.world().Quit();
    EXPECT_TRUE(harness.log().Contains("Called On Quit"));
    const std::optional<PlayerDynamicData> saved = SavedPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetCoins(), 60);
    // Nothing selects gun 4 explicitly; adding it as purchased also made it the current gun.
    EXPECT_EQ(saved->GetCurrentGunIndex(), 4);
}

// The game starts with a new player even though the save location is unusable, and the loss is
// reported at the quit, through Application, where the exit status can take account of it.
TEST_F(GameManagerScenario, AQuitThatCannotSaveIsReportedForTheExitStatus)
{
    // A file where the player's directory belongs: the save cannot be read, nor written.
    ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "pl", std::string("mine")).ok);
    GameManager& manager = StartGame();
    EXPECT_EQ(manager.GetCoins(), 100);
    EXPECT_TRUE(engine::Application::unsavedOnQuit().empty()) << "nothing is lost before the quit";
    harness.world().Quit();
    EXPECT_NE(engine::Application::unsavedOnQuit().find("the progress was not saved"), std::string::npos)
        << engine::Application::unsavedOnQuit();
    // The obstructing file must survive unchanged: neither the failed load nor the failed save may
    // replace or remove it.
    EXPECT_EQ(engine::ReadFileText(dir.path() / "pl"), "mine");
}

// Uses a manager that was never put in a scene, so no start-up has loaded the record for it.
TEST_F(GameManagerScenario, GettersReadANewPlayerUntilTheRecordIsLoaded)
{
    PlayerDynamicData saved;
    saved.SetCoins(900);
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", saved).ok);
    GameManager unstarted;
    // Reading through a const reference shows that the getters need no change to the manager, and
    // so cannot be what loads the record.
    const GameManager& reader = unstarted;
    EXPECT_EQ(reader.GetCoins(), 100);
    EXPECT_TRUE(reader.IsGunIndexPurchased(0));
    // The saved balance is 100 + 900 = 1000. Loading it before adding 1 gives 1001; adding to the
    // unloaded new player would give 101 and lose the saved coins.
    unstarted.SetCoins(1); // a change loads the saved record first
    EXPECT_EQ(reader.GetCoins(), 1001);
}

// Each value differs from a new player's, so a load that silently fell back to defaults would be
// noticed. The coins are 100 + 455 = 555, and the added skin 1 of gun 2 reads back as the selected
// one.
TEST_F(GameManagerScenario, TheSavedRecordIsLoadedAtStart)
{
    PlayerDynamicData saved;
    saved.SetCoins(455);
    saved.SetCompletedStoryLevel(3);
    saved.AddPurchasedGunSkin(2, 1);
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", saved).ok);
    GameManager& manager = StartGame();
    EXPECT_EQ(manager.GetCoins(), 555);
    EXPECT_EQ(manager.GetCompletedStoryLevel(), 3);
    EXPECT_EQ(manager.GetSelectedSkinIndexOfPurchasedGun(2), 1);
}

// Two kinds of bad file take the same path: bytes that are no record, and a well-formed record of
// another type. Both must end as pldata.damaged beside a new player.
TEST_F(GameManagerScenario, DamagedOrForeignPlayerFilesAreMovedAsideForANewPlayer)
{
    for (const bool foreign : {false, true})
    {
        SCOPED_TRACE(foreign ? "level state in the player file" : "garbage");
        // Each round has a harness and a directory of its own, so the second round cannot find the
        // first one's moved file or manager.
        testing_support::Harness game;
        testing_support::TempDir run;
        engine::Application::SetPersistentDataPath(run.path().string());
        if (foreign)
        {
            // Saves a GameData under the player's own keys, so the file itself is written properly
            // and only its type is wrong.
            ASSERT_TRUE(SerializationManager::Save("pl", "pldata", GameData(3)).ok);
        }
        else
        {
            fs::create_directories(run.path() / "pl");
            // The hex escape ends at the g, which is not a hex digit, so the file holds one byte
            // of value 1 and then the word.
            std::ofstream(run.path() / "pl" / "pldata", std::ios::binary) << "\x01garbage";
        }
        // Kept so that the moved file can be compared byte for byte; moving it must not alter what
        // might still be recovered.
        const engine::Bytes before = engine::ReadFileBytes(run.path() / "pl" / "pldata").value();

        game.RegisterScene(0, "Menu",
                           [](engine::Scene& _scene)
                           { _scene.CreateObject("GameManager").AddComponent<GameManager>(); });
        game.LoadScene(0);
        game.Step(3);
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(*GameManager::instance->playerData.playerDynamicData, PlayerDynamicData());
        EXPECT_TRUE(game.log().Contains("Failed to load Data"));
        EXPECT_FALSE(fs::exists(run.path() / "pl" / "pldata"));
        EXPECT_EQ(engine::ReadFileBytes(run.path() / "pl" / "pldata.damaged").value(), before);

        // The next save writes a new pldata and must leave the damaged copy as it was.
        game.world().Pause(true);
        EXPECT_EQ(SavedPlayer(), PlayerDynamicData());
        EXPECT_EQ(engine::ReadFileBytes(run.path() / "pl" / "pldata.damaged").value(), before);
    }
}

// The first manager outlives a scene change, while the menu's builder makes another at each load.
// The copy must go without loading the record, replacing the instance or touching the timer.
TEST_F(GameManagerScenario, ASecondGameManagerFromAReloadedMenuDestroysItself)
{
    GameManager& first = StartGame();
    first.SetCoins(5);
    // Converts 240 seconds into frames. The cast drops any fraction of a frame, and the extra
    // frame makes sure the four-minute mark is passed.
    harness.Step(static_cast<int>(240 / testing_support::Harness::kFrameStep) + 1);
    ASSERT_EQ(first.fourMinuteCounter(), 4);

    harness.LoadScene(0);
    harness.Step(2);
    ASSERT_EQ(GameManager::instance.get(), &first);
    // Finding nothing means that the copy is gone and also that the surviving manager does not
    // belong to the reloaded scene.
    EXPECT_EQ(harness.activeScene().Find("GameManager"), nullptr);
    EXPECT_EQ(first.GetCoins(), 105);
    EXPECT_EQ(first.fourMinuteCounter(), 4);
    EXPECT_EQ(harness.log().Count("Data is loading in the gameManager"), 1);

    // The first timer runs on from where it was.
    harness.Step(static_cast<int>(240 / testing_support::Harness::kFrameStep) + 1);
    EXPECT_EQ(first.fourMinuteCounter(), 8);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"fourMntEvent_4", "fourMntEvent_8"}));
}

// The layers above come up once, in order, with the record loaded: the audio switches first,
// as the menu scene's builder lists them, so the menu sees them read.
TEST_F(GameManagerScenario, MenuInitialisersRunOnceInOrderOnceTheRecordIsLoaded)
{
    // Music is stored as off so that a read setting can be told from one not yet read: the steps
    // below count the audio as ready when GetCanMusicPlay returns false.
    engine::SettingsStore::SetInt(AudioManager::kMusicKey, 0);
    std::vector<std::string> calls;
    alsoBuild = [&calls](engine::Scene& _scene, GameManager& _manager)
    {
        BuildAudioManager(_scene);
        const auto step = [&calls, &_manager](std::string _name)
        {
            return [&calls, &_manager, _name]
            {
                // Evaluated when the step runs, not when the list is built. A step reached before
                // the record or the audio switches are ready adds a suffix to its name, so the
                // comparison below shows which step was early.
                const bool audioRead = AudioManager::instance && !AudioManager::instance->GetCanMusicPlay();
                calls.push_back(_name + (_manager.isDataLoaded && audioRead ? "" : " too early"));
            };
        };
        const auto readAudio = []
        {
            AudioManager::instance->InitiailizeAudioManager();
        };
        // The null entry in the middle must be passed over, with the steps after it still run.
        // readAudio stands first because each named step checks its effect.
        _manager.menuInitialisers = {readAudio, step("menu"), nullptr, step("inventory"), step("shop")};
    };
    harness.LoadScene(0);
    EXPECT_TRUE(calls.empty()) << "not before the record is loaded";
    harness.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"menu", "inventory", "shop"}));

    harness.LoadScene(0); // home from a level: the copy's list never runs
    harness.Step(3);
    EXPECT_EQ(calls.size(), 3u);
}

// With the time scale at 0 scaled time stands still, yet 480 frames of one second each make eight
// real minutes and therefore two events. The two seconds after them must not send another.
TEST_F(GameManagerScenario, FourMinuteEventsRunOnRealTimeWhileTheGameIsPaused)
{
    StartGame();
    engine::Time::SetTimeScale(0.0f);
    harness.Step(8 * 60, 1.0);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"fourMntEvent_4", "fourMntEvent_8"}));
    harness.Step(2, 1.0);
    EXPECT_EQ(analytics.events.size(), 2u);
}

TEST_F(GameManagerScenario, UnlockRulesFollowStoryProgress)
{
    GameManager& manager = StartGame();
    EXPECT_TRUE(manager.IsModeUnlocked(0));
    EXPECT_FALSE(manager.IsModeUnlocked(3));
    EXPECT_FALSE(manager.IsModeUnlocked(5));
    // Indexes outside the range, here -1 and 5, answer false rather than failing.
    EXPECT_FALSE(manager.IsModeUnlocked(-1));
    EXPECT_FALSE(manager.IsGunUnLocked(3));
    manager.SetCompletedStoryLevel(2);
    EXPECT_FALSE(manager.IsGunUnLocked(3));
    manager.SetCompletedChallengeLevel(5); // challenge progress unlocks nothing here
    EXPECT_FALSE(manager.IsGunUnLocked(3));
    EXPECT_FALSE(manager.IsModeUnlocked(1));
    // Story progress adds up as coins do: 2 + 1 = 3, which meets gun 3's required level and opens
    // mode 3.
    manager.SetCompletedStoryLevel(1);
    EXPECT_TRUE(manager.IsGunUnLocked(3));
    EXPECT_TRUE(manager.IsModeUnlocked(3));
    EXPECT_FALSE(manager.IsGunUnLocked(5));
    // An index past the catalogue is refused and also logged, which tells a wrong index from a gun
    // that is merely still locked.
    EXPECT_TRUE(harness.log().Contains("no gun 5 in the catalogue"));
}

// Recording a purchase leaves the coins at 100, so taking the price is up to the caller. The two
// guns counted are gun 0, owned from the start, and gun 4.
TEST_F(GameManagerScenario, BuyingAGunOwnsItWithTheDefaultSkinAndUsesIt)
{
    GameManager& manager = StartGame();
    manager.AddPurchasedGunIndex(4);
    ASSERT_NE(manager.GetPurchasedGunDataIndex(4), nullptr);
    EXPECT_EQ(manager.GetPurchasedGunDataIndex(4)->purchasedSkinIndexes, std::vector<int>{0});
    EXPECT_EQ(manager.GetSelectedSkinIndexOfPurchasedGun(4), 0);
    EXPECT_EQ(manager.GetCurrentGunIndex(), 4);
    EXPECT_EQ(manager.GetCoins(), 100);
    EXPECT_EQ(manager.GetPurchasedGunsData().size(), 2u);
    // Choosing a skin must not add an entry for a gun the player lacks.
    manager.SetSelectedSkinIndexOfPurchasedGun(3, 2); // not owned
    EXPECT_FALSE(manager.IsGunIndexPurchased(3));
}

// Completing a level through levelManager must change the same record that the manager's getters
// read, with story and challenge progress counted separately.
TEST_F(GameManagerScenario, LevelCompletionAdvancesTheLiveRecord)
{
    GameManager& manager = StartGame();
    manager.levelManager.selectedModeType = ModeType::StoryMode;
    manager.levelManager.selectedCurrentLevel = 0;
    EXPECT_FALSE(manager.levelManager.OnStoryLevelCompleted());
    EXPECT_EQ(manager.GetCompletedStoryLevel(), 1);
    manager.levelManager.selectedModeType = ModeType::ChallengeMode;
    manager.levelManager.selectedCurrentLevel = 0;
    manager.levelManager.OnChallengeLevelCompleted();
    EXPECT_EQ(manager.GetCompletedChallengeLevel(), 1);
}

TEST_F(GameManagerScenario, AFailedSaveKeepsTheRecordAndTheNextOneSucceeds)
{
    GameManager& manager = StartGame();
    manager.SetCoins(11);
    // Nothing has been saved yet, so no pl directory exists and a plain file can take its name.
    // The temporary stream closes at the end of the statement, before the save is tried.
    std::ofstream(dir.path() / "pl") << "in the way";
    EXPECT_FALSE(manager.SavePlayerData().ok);
    EXPECT_EQ(manager.GetCoins(), 111);

    // Once the obstacle is gone an ordinary pause writes the 100 + 11 coins, so a failed save
    // needs no special retry.
    fs::remove(dir.path() / "pl");
    harness.world().Pause(true);
    ASSERT_TRUE(SavedPlayer());
    EXPECT_EQ(SavedPlayer()->GetCoins(), 111);
}

} // namespace
