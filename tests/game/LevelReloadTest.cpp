// The designer's loop: a level played from a temporary copy of a shipped level file, with live
// reload on, while the file is edited under it. Everything runs on the manual clock; the file's
// change time is pushed forward on every edit so that no file system's coarse clock hides one.

#include "Harness.h"
#include "QuickServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Texture.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsObjects.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/overlay/CommonUIBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
using namespace engine;
using namespace jetwash;

constexpr const char* kLevelFile = "crop_duster.json"; // story level 3, four pieces, five objects

// Reads in binary so that line ends come back byte for byte: the searches in the tests contain
// "\n", and Save writes the same bytes back. A file that can't be opened gives an empty string,
// which the next Replaced then reports as a pattern not found.
std::string ReadText(const std::filesystem::path& _file)
{
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the one occurrence of _from (the edit must find it, or the test says which).
std::string Replaced(std::string _text, const std::string& _from, const std::string& _to)
{
    // Takes the first occurrence and does not look for a second, so a pattern must carry enough
    // context to be unique in the file. A miss is a non-fatal failure and hands the text back
    // unchanged.
    const size_t at = _text.find(_from);
    EXPECT_NE(at, std::string::npos) << _from;
    return at == std::string::npos ? _text : _text.replace(at, _from.size(), _to);
}

class LevelReloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsStore::Reload();
        Input::Reset();
        Notices::Clear();
        Screen::SetSize(1280, 720);
        const std::filesystem::path contentDir = JETWASH_CONTENT_DIR;
        LoadedContent loaded = LoadGameContent(contentDir);
        ASSERT_TRUE(loaded.content) << loaded.error;
        content = *loaded.content;
        file = files.path() / kLevelFile;
        // The tests write to this copy; the shipped file is read and left as it is.
        std::filesystem::copy_file(contentDir / "levels" / kLevelFile, file);
        LoadedLevelFile level = LoadLevelFile(file);
        ASSERT_TRUE(level.level) << level.error;
        original = *level.level;

        harness.RegisterScene(0, "Menu",
                              [this](Scene& _scene)
                              {
                                  auto& manager =
                                      _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                  manager.guns = content.guns;
                                  manager.levelManager = content.levelManager;
                                  BuildCommonUI(_scene);
                                  BuildAudioManager(_scene);
                                  BuildAdsAndServices(_scene, {}, 10.0f);
                              });
        // The lambda passes the level as parsed before any edit each time the scene is built,
        // together with the file to watch. After a save the two disagree, and the first test
        // relies on the file winning when the level is loaded again.
        harness.RegisterScene(original.sceneIndex, "Level",
                              [this](Scene& _scene)
                              {
                                  LevelSceneOptions options;
                                  options.liveReloadFile = file;
                                  BuildLevelScene(_scene, original, content.guns, options);
                              });
        stand = std::make_unique<services::Services>(harness.world(), testing_support::QuickServices());
        harness.LoadScene(0);
        harness.StepUntilLogged("Analytics are ready to use");
        harness.StepSeconds(0.5);

        LevelManager& levels = GameManager::instance->levelManager;
        levels.selectedModeType = ModeType::StoryMode;
        levels.selectedCurrentLevel = 3;
        ASSERT_EQ(levels.GetSceneIndex(), original.sceneIndex);
        CommonUI::instance->ShowLoadingPanel();
        harness.LoadScene(original.sceneIndex);
        // Steps until play begins, for at most 60 * 30 = 1800 frames, so a level that never starts
        // fails the assertion below instead of hanging the run.
        for (int frame = 0; frame < 60 * 30 && !GameController::instance->gameStarted; ++frame)
        {
            harness.Step();
        }
        ASSERT_TRUE(GameController::instance->gameStarted);
    }

    // Writes the edit with a change time well after the last one.
    void Save(const std::string& _text)
    {
        {
            // The inner block closes the stream before the change time is set. Were it still open,
            // buffered text could be written afterwards and the file system would replace the
            // pushed time with its own.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << _text;
        }
        // Advances from the last stamp and not from the clock: the first save is 5 s after the
        // fixture was made, the second 10 s. Saves that follow each other within milliseconds
        // still get distinct, rising times.
        stamp += std::chrono::seconds(5);
        std::filesystem::last_write_time(file, stamp);
    }

    // Looks the object up on every call because a reload replaces the level's objects: fetch it
    // again after a save instead of holding the reference. The name must be in the scene, as the
    // result is dereferenced at once.
    static DirtyObject& Dirty(const std::string& _name)
    {
        GameObject* object = GameController::instance->gameObject().scene().Find(_name);
        EXPECT_TRUE(object) << _name;
        return *object->GetComponent<DirtyObject>();
    }

    // Clears the mask's top _rows rows, as water would, and counts them as a strike does.
    static void WashTopRows(DirtyObject& _object, int _rows)
    {
        Texture& mask = *_object.templateDirtMask;
        std::uint8_t* texels = mask.data();
        for (int i = 0; i < _rows * mask.width(); ++i)
        {
            // Counts a texel only while it still holds dirt, so texels that were clean from the
            // start or washed by an earlier call add nothing.
            _object.cleanedPixels += texels[i] != 0 ? 1 : 0;
            texels[i] = 0;
        }
        // The object's own percentage is refreshed first, because the overall figure is the mean
        // of the objects' percentages.
        _object.CheckCleanedPercentage();
        CleaningManager::instance->UpdateOverallProgress();
    }

    testing_support::Harness harness;
    testing_support::TempDir files;
    std::filesystem::path file;
    std::filesystem::file_time_type stamp = std::filesystem::file_time_type::clock::now();
    GameContent content;
    LevelFile original;
    // Declared after the harness so that it is destroyed first, while the world it was built on
    // still exists.
    std::unique_ptr<services::Services> stand;
};

TEST_F(LevelReloadTest, SavingTheFileRebuildsTheLevelInPlaceAndKeepsWhatThePlayerHasDone)
{
    // Part of the truck washed, the fence finished, the plane started on.
    WashTopRows(Dirty("FuelTruck"), 40);
    // Finished by setting the count, without clearing the mask; CheckCleanedPercentage turns the
    // full count into isCompleted. The overall figure takes this in with the next WashTopRows
    // call.
    DirtyObject& fence = Dirty("AirfieldFence");
    fence.cleanedPixels = fence.totalPixels;
    fence.CheckCleanedPercentage();
    WashTopRows(Dirty("CropDuster"), 40);
    const int truckCleaned = Dirty("FuelTruck").cleanedPixels;
    ASSERT_GT(truckCleaned, 0);
    ASSERT_TRUE(fence.isCompleted);
    GameObject& player = *GameController::instance->player;
    player.transform().SetPosition({-3.0f, 0.0f, -5.0f});
    harness.StepSeconds(0.5); // settled on the ground
    // Read after the settling steps, otherwise the drop to the ground would count as movement
    // caused by the reload.
    const Vector3 placed = player.transform().position();
    GameObject* oldHangar = GameController::instance->gameObject().scene().Find("Hangar");

    // The hangar moves, the sun drops, the plane's mask doubles and a second fence joins.
    std::string text = ReadText(file);
    const size_t fenceAt = text.find("    {\n      \"sceneObject\": \"AirfieldFence\"");
    // The closing brace is found by its indent: a nested brace has more spaces after the line
    // break, so the first match ends the fence's own block. This depends on the exact layout of
    // the level file.
    const size_t fenceEnd = text.find("\n    }", fenceAt);
    const size_t listEnd = text.find("\n  ],\n  \"cutScenes\"");
    ASSERT_NE(fenceAt, std::string::npos);
    ASSERT_NE(fenceEnd, std::string::npos);
    ASSERT_NE(listEnd, std::string::npos);
    // fenceEnd is the line break before the closing brace, so the pattern's 6 characters are added
    // to take the brace along.
    std::string secondFence = text.substr(fenceAt, fenceEnd + std::strlen("\n    }") - fenceAt);
    secondFence = Replaced(secondFence, "\"AirfieldFence\"", "\"SecondFence\"");
    secondFence = Replaced(secondFence, "\"Airfield Fence\"", "\"Second Fence\"");
    // listEnd is right behind the last object's brace, so the comma lands there and the array
    // stays valid JSON. The insert comes before the other edits because its offset was measured on
    // the unedited text, and an edit that changes the length, such as 1024 to 512, could shift it.
    text.insert(listEnd, ",\n" + secondFence);
    text = Replaced(text, "\"position\": [-14, 0, 22]", "\"position\": [-14, 0, 30]");
    text = Replaced(text, "\"pitch\": 55,", "\"pitch\": 30,");
    text = Replaced(text, "\"size\": 1024,\n        \"seed\": 14", "\"size\": 512,\n        \"seed\": 14");
    Save(text);
    harness.StepSeconds(0.5);
    EXPECT_EQ(GameController::instance->gameObject().scene().Find("Hangar"), oldHangar)
        << "checked once a second";
    // With the 0.5 s above this makes 1.1 s since the save, longer than the one-second interval,
    // so a check has fallen due whatever its phase.
    harness.StepSeconds(0.6);
    harness.Step(2);

    Scene& scene = GameController::instance->gameObject().scene();
    GameObject* hangar = scene.Find("Hangar");
    ASSERT_TRUE(hangar);
    EXPECT_NE(hangar, oldHangar);
    EXPECT_FLOAT_EQ(hangar->transform().position().z, 30.0f);
    LightingSet lowSun;
    lowSun.sunPitch = 30.0f;
    lowSun.sunYaw = -60.0f;
    const Vector3 sunAngles = scene.Find("Sun")->transform().eulerAngles();
    const Vector3 wanted = SunEulerAngles(lowSun);
    EXPECT_NEAR(sunAngles.x, wanted.x, 0.01f);
    // One direction can be written as 300 or as -60 degrees; remainder folds that difference of
    // 360 to 0 and leaves a real error visible.
    EXPECT_NEAR(std::remainder(sunAngles.y - wanted.y, 360.0f), 0.0f, 0.01f);

    EXPECT_LT(glm::length(player.transform().position() - placed), 1e-3f);
    EXPECT_TRUE(GameController::instance->gameStarted) << "play goes on, no cut-scene";

    // The truck keeps its washed rows, the plane (a new mask size) starts over, the fence stays done.
    DirtyObject& truck = Dirty("FuelTruck");
    EXPECT_EQ(truck.cleanedPixels, truckCleaned);
    // Row 5 is among the 40 washed rows, so this shows that the mask's texels came across and not
    // just the count.
    EXPECT_FALSE(truck.IsDirtAt(10, 5));
    EXPECT_EQ(Dirty("CropDuster").cleanedPixels, 0);
    EXPECT_EQ(Dirty("CropDuster").templateDirtMask->width(), 512);
    EXPECT_TRUE(Dirty("AirfieldFence").isCompleted);
    EXPECT_FALSE(Dirty("SecondFence").isCompleted);

    // The manager has exactly the new objects, in the file's order, and the HUD's figure is theirs.
    CleaningManager& cleaning = *CleaningManager::instance;
    constexpr int kObjects = 6;
    ASSERT_EQ(cleaning.totalObjects, kObjects);
    ASSERT_EQ(cleaning.dirtyObjects.size(), static_cast<size_t>(kObjects));
    // The copied fence was appended to the file's list, so the five older objects keep ids 0 to 4
    // and it gets 5. The flags checked below go by these ids, with the finished fence at index 2.
    const char* order[] = {"CropDuster",  "FuelTruck", "AirfieldFence",
                           "PilotsBench", "ToolHut",   "SecondFence"};
    float sum = 0.0f;
    for (int i = 0; i < kObjects; ++i)
    {
        const DirtyObject& object = *cleaning.dirtyObjects[static_cast<size_t>(i)];
        EXPECT_EQ(object.gameObject().name(), order[i]);
        EXPECT_EQ(object.objectID, i);
        sum += object.cleanedPercentage;
    }
    EXPECT_EQ(cleaning.objectCleaned, 1);
    EXPECT_EQ(cleaning.totalCoinsReward, 300 + 120 + 60 + 30 + 20 + 40 + 30);
    EXPECT_EQ(GameController::instance->gameData.cleanedObjects,
              (std::vector<bool>{false, false, true, false, false, false}));
    // The mean of the six percentages as a whole number: one object at 1 and five at 0 would give
    // 1 / 6 * 100 = 16.67, shown as 17%.
    EXPECT_EQ(cleaning.overallProgress(), static_cast<int>(std::nearbyint(sum / kObjects * 100.0f)));
    EXPECT_EQ(UIController::instance->overallCleaningProgressTxt->text(),
              std::to_string(cleaning.overallProgress()) + "%");

    // Home and back: the level is built from the edited file, and its saved state fits it.
    UIController::instance->PauseBtnClicked();
    UIController::instance->GoToHomeBtnClicked();
    harness.StepSeconds(0.6);
    ASSERT_EQ(harness.world().scenes().activeScene().buildIndex(), 0);
    CommonUI::instance->ShowLoadingPanel();
    harness.LoadScene(original.sceneIndex);
    harness.StepSeconds(0.5);
    ASSERT_TRUE(GameController::instance->gameStarted) << "a resumed level plays at once";
    // The scene's builder still passes the unedited level, with the hangar at 22, so 30 has to
    // come from the edited file.
    EXPECT_FLOAT_EQ(GameController::instance->gameObject().scene().Find("Hangar")->transform().position().z,
                    30.0f);
    EXPECT_EQ(CleaningManager::instance->totalObjects, kObjects);
    EXPECT_TRUE(Dirty("AirfieldFence").isCompleted);
    EXPECT_FALSE(Dirty("SecondFence").isCompleted);
}

TEST_F(LevelReloadTest, AFileWithAnErrorLeavesTheLevelAsItWasAndSaysWhere)
{
    WashTopRows(Dirty("FuelTruck"), 40);
    const int truckCleaned = Dirty("FuelTruck").cleanedPixels;
    Scene& scene = GameController::instance->gameObject().scene();
    const int shown = CleaningManager::instance->overallProgress();

    struct Case
    {
        const char* what;
        const char* from;
        const char* to;
    };
    // The first edit breaks the JSON itself; the second stays well-formed but adds a field the
    // loader does not know. The replacement text must be unique in the file as well, since it is
    // searched for to undo the edit.
    const Case cases[] = {
        {"syntax", "\"sceneIndex\": 4,", "\"sceneIndex\": 4,,"},
        {"unknown field", "\"dustRemovePrice\": 60,", "\"dustRemovePrice\": 60, \"shine\": 1,"},
    };
    for (const Case& edit : cases)
    {
        SCOPED_TRACE(edit.what);
        // Fetched in each round, because the restoring save of the round before is a valid change
        // and may have rebuilt the level with a new hangar.
        GameObject* hangar = scene.Find("Hangar");
        Notices::Clear();
        Save(Replaced(ReadText(file), edit.from, edit.to));
        harness.StepSeconds(1.1);
        harness.Step(2);

        const std::vector<std::string> problems = Notices::Problems();
        ASSERT_EQ(problems.size(), 1u);
        const std::string prefix = file.string() + ":";
        // rfind from position 0 can match at the very start alone, so this tests that the message
        // begins with the path and a colon.
        ASSERT_EQ(problems[0].rfind(prefix, 0), 0u) << problems[0];
        // The line number must follow. Should the message end at the prefix, the index equals the
        // string's size and reads a null character, which is no digit. The cast keeps negative
        // values away from isdigit.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(problems[0][prefix.size()]))) << problems[0];

        EXPECT_EQ(scene.Find("Hangar"), hangar);
        // An unchanged pointer would not reveal a rebuild that is already under way, with the old
        // hangar marked for removal.
        EXPECT_FALSE(hangar->IsDestroying());
        EXPECT_EQ(Dirty("FuelTruck").cleanedPixels, truckCleaned);
        EXPECT_EQ(CleaningManager::instance->totalObjects, 5);
        EXPECT_EQ(CleaningManager::instance->overallProgress(), shown);
        // Put right again for the next case.
        Save(Replaced(ReadText(file), edit.to, edit.from));
        // Lets the repaired file be picked up before the next round clears the notices and saves
        // its own bad edit.
        harness.StepSeconds(1.1);
        harness.Step(2);
    }

    // The named pieces beside the level are watched too: a broken one is named by its own file.
    const std::filesystem::path pieces = files.path() / "pieces" / "broken.json";
    std::filesystem::create_directories(pieces.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written before the
    // next check. It breaks off after the colon, which leaves the JSON incomplete. The level file
    // is not saved here, so the new file alone has to set off the reload.
    std::ofstream(pieces) << "{ \"bench\": ";
    Notices::Clear();
    harness.StepSeconds(1.1);
    harness.Step(2);
    const std::vector<std::string> problems = Notices::Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind(pieces.string() + ":1: ", 0), 0u) << problems[0];
    EXPECT_EQ(Dirty("FuelTruck").cleanedPixels, truckCleaned);
}

} // namespace
