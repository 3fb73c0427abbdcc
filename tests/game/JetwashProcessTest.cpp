// The jetwash executable as players and support staff use it: started headless and ended with
// SIGTERM, and the save inspector.

#include "game/core/SaveGraphs.h"

#include "ChildProcess.h"
#include "Harness.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>

using namespace jetwash;

namespace fs = std::filesystem;

namespace
{

using testing_support::ChildProcess;
using testing_support::Finished;

Finished RunJetwash(const std::vector<std::string>& _args, const std::string& _stdin = "")
{
    return testing_support::RunProcess(JETWASH_BINARY, _args, _stdin);
}

nlohmann::json NewPlayer()
{
    return nlohmann::json::parse(R"({"type": "PlayerDynamicData", "coins": 100, "tickets": 2,
        "currentGunIndex": 0, "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})");
}

// What `jetwash save show` prints for the file; null if it fails.
nlohmann::json Shown(const fs::path& _file)
{
    const Finished shown = RunJetwash({"save", "show", _file.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return shown.exitCode == 0 ? nlohmann::json::parse(shown.out, nullptr, false) : nlohmann::json();
}

TEST(JetwashProcess, SigtermSavesANewPlayerThatTheInspectorShows)
{
    testing_support::TempDir data;
    ChildProcess game(JETWASH_BINARY, {"--headless", "--verbose", "--data-dir", data.path().string()});
    ASSERT_TRUE(game.WaitForError("Data is loading in the gameManager", 60));
    EXPECT_FALSE(fs::exists(data.path() / "pl" / "pldata"));
    game.Signal(SIGTERM);
    const Finished finished = game.Wait();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_NE(finished.err.find("Called On Quit"), std::string::npos);
    ASSERT_TRUE(fs::exists(data.path() / "pl" / "pldata"));

    EXPECT_EQ(Shown(data.path() / "pl" / "pldata"), NewPlayer());
}

TEST(JetwashProcess, ADamagedOrHostilePlayerFileIsMovedAsideIntactForANewPlayer)
{
    PlayerDynamicData rich;
    rich.SetCoins(5000);
    const engine::Bytes valid = EncodeSaveFile(rich);
    // Header, then a primitive array that claims two billion Int32s and holds none.
    const engine::Bytes hugeArray = {0x00, 0x01, 0,    0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0,   0, 0, 0, 0, 0,
                                     0,    0x0f, 0x01, 0, 0, 0,    0xf0, 0xff, 0xff, 0x7f, 0x08};
    const std::vector<std::pair<std::string, engine::Bytes>> files = {
        {"text", engine::Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"cut in half",
         engine::Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2))},
        {"array larger than the file", hugeArray},
        {"a level state", EncodeSaveFile(GameData(4))},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        testing_support::TempDir data;
        const fs::path player = data.path() / "pl" / "pldata";
        ASSERT_TRUE(engine::WriteFileAtomically(player, bytes).ok);
        ChildProcess game(JETWASH_BINARY, {"--headless", "--verbose", "--data-dir", data.path().string()});
        ASSERT_TRUE(game.WaitForError("Failed to load Data", 60));
        ASSERT_TRUE(game.WaitForError("it was moved to " + player.string() + ".damaged", 60));
        EXPECT_EQ(engine::ReadFileBytes(player.string() + ".damaged").value(), bytes);
        game.Signal(SIGTERM);
        const Finished finished = game.Wait();
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        EXPECT_EQ(Shown(player), NewPlayer());
        EXPECT_EQ(engine::ReadFileBytes(player.string() + ".damaged").value(), bytes);
    }
}

TEST(JetwashProcess, PutWritesWhatShowPrints)
{
    testing_support::TempDir data;
    const std::string file = (data.path() / "4stdata").string();
    const std::string level = R"({"type": "GameData", "cleanedObjects": [true, false, false, true],
        "playerPos": {"x": 1.1, "y": -0.5, "z": 12.25}, "playerRot": {"x": -10.0, "y": 271.5, "z": 0.0},
        "isSit": true})";
    const Finished put = RunJetwash({"save", "put", file}, level);
    ASSERT_EQ(put.exitCode, 0) << put.err;
    const DecodedSave decoded = DecodeSaveFile(engine::ReadFileBytes(file).value());
    ASSERT_TRUE(decoded.record) << decoded.error;
    const GameData& state = std::get<GameData>(*decoded.record);
    EXPECT_EQ(state.cleanedObjects, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(state.playerPos, engine::Vector3(1.1f, -0.5f, 12.25f));
    EXPECT_TRUE(state.isSit);

    const Finished shown = RunJetwash({"save", "show", file});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out), nlohmann::json::parse(level));
    EXPECT_NE(shown.out.find("\"x\": 1.1,"), std::string::npos) << shown.out;

    const std::string player =
        R"({"type": "PlayerDynamicData", "coins": -5, "tickets": 9, "currentGunIndex": 3,
        "completedStoryLevel": 4, "completedChallengeLevel": 1, "purchasedGunData": [
        {"gunIndex": 0, "selectedSkinIndex": 1, "purchasedSkinIndexes": [0, 1]},
        {"gunIndex": 3, "selectedSkinIndex": 0, "purchasedSkinIndexes": []}]})";
    ASSERT_EQ(RunJetwash({"save", "put", file}, player).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunJetwash({"save", "show", file}).out), nlohmann::json::parse(player));
}

TEST(JetwashProcess, BadInputIsRefusedAndTheFileStaysAsItWas)
{
    testing_support::TempDir data;
    const std::string file = (data.path() / "pldata").string();
    ASSERT_EQ(RunJetwash({"save", "put", file}, R"({"type": "PlayerDynamicData", "coins": 1, "tickets": 2,
        "currentGunIndex": 0, "completedStoryLevel": 0, "completedChallengeLevel": 0, "purchasedGunData": []})")
                  .exitCode,
              0);
    const engine::Bytes before = engine::ReadFileBytes(file).value();

    const std::string good = R"({"type": "PlayerDynamicData", "coins": 1, "tickets": 2, "currentGunIndex": 0,
        "completedStoryLevel": 0, "completedChallengeLevel": 0,
        "purchasedGunData": [{"gunIndex": 0, "selectedSkinIndex": 0, "purchasedSkinIndexes": [0]}]})";
    struct Case
    {
        std::string input;
        std::string message;
    };
    auto with = [&good](const std::string& _from, const std::string& _to)
    {
        std::string text = good;
        text.replace(text.find(_from), _from.size(), _to);
        return text;
    };
    const std::vector<Case> bad = {
        {"not json", "the input is not JSON"},
        {R"({"type": "Sprite"})", "type: expected \"PlayerDynamicData\" or \"GameData\""},
        {with("\"tickets\": 2, ", ""), "tickets: missing"},
        {with("\"coins\": 1", "\"coins\": 1.5"), "coins: expected a 32-bit integer"},
        {with("\"coins\": 1", "\"coins\": 3000000000"), "coins: expected a 32-bit integer"},
        {with("\"coins\": 1", "\"coins\": 1, \"gems\": 4"), "gems: unknown field"},
        {with("[0]}]", "[0, 0]}]"), "purchasedGunData[0].purchasedSkinIndexes[1]: skin 0 is listed twice"},
        {with("[0]}]", "[0]}, {\"gunIndex\": 0, \"selectedSkinIndex\": 0, \"purchasedSkinIndexes\": []}]"),
         "purchasedGunData[1].gunIndex: gun 0 is listed twice"},
        {R"({"type": "GameData", "cleanedObjects": [1], "playerPos": {"x": 0, "y": 0, "z": 0},
             "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false})",
         "cleanedObjects[0]: expected true or false"},
        {R"({"type": "GameData", "cleanedObjects": [], "playerPos": {"x": 0, "y": 0},
             "playerRot": {"x": 0, "y": 0, "z": 0}, "isSit": false})",
         "playerPos.z: missing"},
    };
    // More guns than a save file may hold: refused, not written as a file the game cannot read.
    std::string tooManyGuns = good.substr(0, good.size() - 2);
    for (int gun = 1; gun <= 22000; ++gun)
    {
        tooManyGuns += ", {\"gunIndex\": " + std::to_string(gun) +
                       ", \"selectedSkinIndex\": 0, \"purchasedSkinIndexes\": [0]}";
    }
    tooManyGuns += "]}";
    const Finished tooLarge = RunJetwash({"save", "put", file}, tooManyGuns);
    EXPECT_EQ(tooLarge.exitCode, 1);
    EXPECT_EQ(tooLarge.err.rfind("cannot put " + file + ": the record is too large for a save file (", 0), 0u)
        << tooLarge.err;
    EXPECT_EQ(engine::ReadFileBytes(file).value(), before);

    for (const Case& c : bad)
    {
        const Finished put = RunJetwash({"save", "put", file}, c.input);
        EXPECT_EQ(put.exitCode, 1) << c.input;
        EXPECT_EQ(put.err, "cannot put " + file + ": " + c.message + "\n") << c.input;
        EXPECT_EQ(engine::ReadFileBytes(file).value(), before) << c.input;
    }
}

TEST(JetwashProcess, ShowTellsWhyAFileCannotBeRead)
{
    testing_support::TempDir data;
    const std::string missing = (data.path() / "none").string();
    const Finished absent = RunJetwash({"save", "show", missing});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.err, "cannot read " + missing + ": no such file\n");
    EXPECT_EQ(absent.out, "");

    const std::string junk = (data.path() / "junk").string();
    ASSERT_TRUE(engine::WriteFileAtomically(junk, std::string("\x00\x01\x02", 3)).ok);
    const Finished damaged = RunJetwash({"save", "show", junk});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err.rfind("cannot read " + junk + ": ", 0), 0u) << damaged.err;
    EXPECT_GT(damaged.err.size(), ("cannot read " + junk + ": \n").size());
}

TEST(JetwashProcess, BadContentStopsStartUpWithOneMessage)
{
    testing_support::TempDir content;
    testing_support::TempDir data;
    fs::copy_file(fs::path(JETWASH_CONTENT_DIR) / "levels.json", content.path() / "levels.json");
    ASSERT_TRUE(
        engine::WriteFileAtomically(content.path() / "guns.json", std::string("{\n  \"guns\": 3\n}\n")).ok);
    const Finished run = RunJetwash({"--headless", "--frames", "5", "--data-dir", data.path().string(),
                                     "--content-dir", content.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "jetwash: " + (content.path() / "guns.json").string() +
                           ":2: guns: expected an array of at least 1 entry\n");
    EXPECT_FALSE(fs::exists(data.path() / "pl"));
}

} // namespace
