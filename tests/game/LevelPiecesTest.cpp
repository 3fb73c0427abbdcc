// Named pieces: a level file's objects "like" a piece defined once beside the levels, with their
// own fields laid over it, and every problem named by the file it is in, the level's or the
// piece's.

#include "game/content/LevelPieces.h"
#include "game/content/LevelFile.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace jetwash;

namespace
{

// A level whose one object and one scenery piece are each like a piece; {OBJECT} is replaced
// by the cleanable object's own fields, so a case can change them.
const char* const kLevel = R"({
  "sceneIndex": 7,
  "environment": {
    "like": "sunnyDay",
    "pieces": [ { "like": "lawn", "sceneObject": "Lawn" } ]
  },
  "cleaningManager": { "rayDistance": 50, "totalCoinsReward": 100, "totalTicketReward": 2 },
  "levelController": { "spawnPoint": { "position": [0, 0, -5], "yaw": 0 }, "sceneStainLevel": 1 },
  "cleanableObjects": [
    {OBJECT}
  ],
  "cutScenes": { "start": { "like": "flyIn" }, "end": { "like": "flyIn", "endTime": 4 } }
})";

const char* const kPieces = R"({
  "sunnyDay": {
    "sky": { "top": [0.2, 0.4, 0.8], "horizon": [0.8, 0.8, 0.9], "ground": [0.4, 0.4, 0.4] },
    "sun": { "pitch": 45, "yaw": 10, "intensity": 1 },
    "ambient": { "sky": [0.5, 0.5, 0.6], "ground": [0.3, 0.3, 0.3] }
  },
  "lawn": {
    "model": { "recipe": "ground", "position": [0, 0, 0] },
    "texture": { "pattern": "grass", "color": [0.3, 0.5, 0.2], "tiling": [20, 20] }
  },
  "redCar": {
    "objectName": "Car",
    "model": { "recipe": "car", "parameters": { "length": 4.5, "width": 1.8 }, "position": [0, 0, 2] },
    "mainTexture": { "pattern": "paintedMetal", "color": [0.7, 0.1, 0.1] },
    "dirtMask": { "recipe": "dust", "size": 256, "seed": 3 },
    "dustRemovePrice": 40,
    "stainLevel": 1,
    "requiredCleanPercentage": 0.9,
    "ovalWidth": 8,
    "ovalHeight": 6
  },
  "flyIn": { "keys": [
      { "time": 0, "position": [5, 5, -10], "lookAt": [0, 1, 2] },
      { "time": 3, "position": [0, 1.7, -5], "lookAt": [0, 1, 2] }
    ], "endTime": 3 },
  "blueCar": {
    "like": "redCar",
    "mainTexture": { "color": [0.1, 0.2, 0.7] }
  }
})";

// Replaces the first match and leaves later ones alone. _from has to occur in the text: if find
// returns npos, replace throws std::out_of_range and the test fails there.
std::string With(std::string _text, const std::string& _from, const std::string& _to)
{
    return _text.replace(_text.find(_from), _from.size(), _to);
}

// The folders come first because an ofstream does not create them. The stream is a temporary, so
// it is flushed and closed at the end of its statement, before a loader opens the file.
void Write(const std::filesystem::path& _file, const std::string& _text)
{
    std::filesystem::create_directories(_file.parent_path());
    std::ofstream(_file) << _text;
}

class LevelPiecesTest : public testing::Test
{
protected:
    // Lays out the folders the loader expects, with pieces/ beside the level file, and returns the
    // level's path. A second call overwrites both files, which lets one test run many cases in the
    // same directory.
    std::filesystem::path Level(const std::string& _object, const std::string& _pieces = kPieces)
    {
        Write(dir.path() / "levels" / "pieces" / "common.json", _pieces);
        const std::filesystem::path level = dir.path() / "levels" / "level.json";
        Write(level, With(kLevel, "{OBJECT}", _object));
        return level;
    }

    // GoogleTest builds a new fixture for each test, so the more.json that one test adds is not
    // among the pieces of another.
    testing_support::TempDir dir;
};

TEST_F(LevelPiecesTest, AnObjectIsItsPieceWithItsOwnFieldsLaidOver)
{
    // The level's object gives just part of model, so this shows nested fields being merged one by
    // one: length becomes 3.6 while width keeps redCar's 1.8, two "like" steps away.
    const LoadedLevelFile loaded = LoadLevelFile(Level(
        R"({ "like": "blueCar", "sceneObject": "Car", "model": { "parameters": { "length": 3.6 }, "position": [1, 0, 3] } })"));
    ASSERT_TRUE(loaded.level) << loaded.error;
    const CleanableObjectSpec& car = loaded.level->cleanableObjects.at(0);
    // From the level: the name, one parameter and the place; from blueCar: the colour; the rest
    // from redCar, which blueCar is like.
    EXPECT_EQ(car.sceneObjectName, "Car");
    EXPECT_FLOAT_EQ(car.model.parameters.at("length"), 3.6f);
    EXPECT_FLOAT_EQ(car.model.parameters.at("width"), 1.8f);
    EXPECT_EQ(car.model.position, engine::Vector3(1, 0, 3));
    EXPECT_FLOAT_EQ(car.mainTexture.surface.color.b, 0.7f);
    EXPECT_EQ(car.mainTexture.surface.pattern, "paintedMetal");
    EXPECT_EQ(car.dustRemovePrice, 40);
    ASSERT_EQ(loaded.level->environment.pieces.size(), 1u);
    EXPECT_EQ(loaded.level->environment.pieces[0].sceneObjectName, "Lawn");
    EXPECT_FLOAT_EQ(loaded.level->environment.sunIntensity, 1.0f);
    EXPECT_EQ(loaded.level->startCutScene.keys.size(), 2u);
    // Both cut-scenes are like flyIn. The start takes it unchanged, with its two keys, and the end
    // lays endTime 4 over the piece's 3.
    EXPECT_DOUBLE_EQ(loaded.level->endCutScene.endTime, 4.0);
}

TEST_F(LevelPiecesTest, ProblemsNameTheFileAndLineTheyAreIn)
{
    // These are the paths that Level() will write to, worked out beforehand so that the table can
    // hold whole error prefixes.
    const std::string level = (dir.path() / "levels" / "level.json").string();
    const std::string pieces = (dir.path() / "levels" / "pieces" / "common.json").string();
    const std::string car = R"({ "like": "redCar", "sceneObject": "Car" })";
    struct Case
    {
        const char* what;
        std::string object;
        std::string pieces;
        std::string error;
    };
    // Each case breaks one thing, in the object or in the pieces text. A fault in a piece is
    // reported with the piece file's path and line but with the level's field path, such as
    // cleanableObjects[0].dirtMask.size. The circle case makes blueCar like itself.
    const Case cases[] = {
        {"unknown piece", R"({ "like": "greenCar", "sceneObject": "Car" })", kPieces,
         level + ":10: cleanableObjects[0].like: no piece named \"greenCar\""},
        {"like is no name", R"({ "like": 3, "sceneObject": "Car" })", kPieces,
         level + ":10: cleanableObjects[0].like: expected the name of a piece"},
        {"bad field inside the piece", car, With(kPieces, R"("size": 256)", R"("size": 7)"),
         pieces + ":15: cleanableObjects[0].dirtMask.size:"},
        {"unknown field inside the piece", car, With(kPieces, R"("dustRemovePrice")", R"("dustPrice")"),
         pieces + ":16: cleanableObjects[0].dustPrice: unknown field"},
        {"a circle", R"({ "like": "blueCar", "sceneObject": "Car" })",
         With(kPieces, R"("like": "redCar")", R"("like": "blueCar")"),
         "blueCar).like: pieces refer to each other in a circle or too deep"},
        {"pieces file not an object of objects", car, R"({ "redCar": [1, 2] })",
         pieces + ":1: redCar: expected an object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LoadedLevelFile loaded = LoadLevelFile(Level(c.object, c.pieces));
        EXPECT_FALSE(loaded.level);
        // The expected text may stand anywhere in the error, so a case can leave out the wording
        // before or after the part it checks.
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
    }
}

TEST_F(LevelPiecesTest, ANameDefinedInTwoFilesIsRefused)
{
    // This file is written before common.json, yet it is the one expected to be refused, so the
    // order of writing does not decide which definition counts as the duplicate.
    Write(dir.path() / "levels" / "pieces" / "more.json",
          R"({ "lawn": { "model": { "recipe": "ground" } } })");
    const LoadedLevelFile loaded = LoadLevelFile(Level(R"({ "like": "redCar", "sceneObject": "Car" })"));
    EXPECT_FALSE(loaded.level);
    EXPECT_NE(loaded.error.find("more.json:1: lawn: a piece of this name is already in common.json"),
              std::string::npos)
        << loaded.error;
}

} // namespace
