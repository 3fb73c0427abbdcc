// Level files: the shipped levels load and match the level catalogue; a small level shows what
// the loader refuses, each time with the file, the line and the field; and the index finds a
// level's file by its scene, refusing two files for one scene and scenes the catalogue lacks.

#include "game/content/LevelFile.h"
#include "game/content/LevelCatalogueLoader.h"
#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFileIndex.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace jetwash;

namespace
{

// Root of the shipped content, taken from a macro that must expand to a path when this is
// compiled. The shipped-level tests read levels.json and the levels folder beneath it; the other
// tests use the text below or a temporary folder.
const std::filesystem::path kContent = JETWASH_CONTENT_DIR;

// One value per line where the cases below change something, so each problem has its own line.
const char* const kLevel = R"({
  "sceneIndex": 7,
  "environment": {
    "sky": { "top": [0.2, 0.4, 0.8], "horizon": [0.8, 0.8, 0.9], "ground": [0.4, 0.4, 0.4] },
    "sun": { "pitch": 45, "yaw": 10, "intensity": 1 },
    "ambient": { "sky": [0.5, 0.5, 0.6], "ground": [0.3, 0.3, 0.3] },
    "pieces": [
      { "sceneObject": "Lawn", "model": { "recipe": "ground", "position": [0, 0, 0] },
        "texture": { "pattern": "grass", "color": [0.3, 0.5, 0.2], "tiling": [20, 20] } }
    ]
  },
  "cleaningManager": { "rayDistance": 50, "totalCoinsReward": 100, "totalTicketReward": 2 },
  "levelController": { "spawnPoint": { "position": [0, 0, -5], "yaw": 0 }, "sceneStainLevel": 2 },
  "cleanableObjects": [
    {
      "sceneObject": "Car",
      "objectName": "Car",
      "model": {
        "recipe": "car",
        "parameters": {
          "length": 4.5
        },
        "position": [0, 0, 2]
      },
      "mainTexture": {
        "pattern": "paintedMetal",
        "color": [0.7, 0.1, 0.1],
        "parts": {
          "wheels": { "pattern": "rubber", "color": [0.1, 0.1, 0.1] }
        }
      },
      "dirtMask": {
        "recipe": "dust",
        "size": 256,
        "seed": 3
      },
      "dustRemovePrice": 40,
      "stainLevel": 2,
      "ovalWidth": 8,
      "ovalHeight": 6,
      "requiredCleanPercentage": 0.9
    }
  ],
  "cutScenes": {
    "start": { "keys": [
      { "time": 0, "position": [5, 5, -10], "lookAt": [0, 1, 2] },
      { "time": 3, "position": [0, 1.7, -5], "lookAt": [0, 1, 2] }
    ], "endTime": 3 },
    "end": { "keys": [
      { "time": 0, "position": [0, 1.7, -5], "lookAt": [0, 1, 2] },
      { "time": 4, "position": [4, 2, 0], "lookAt": [0, 1, 2] }
    ], "endTime": 4.5 }
  }
}
)";

// Swaps the first occurrence of _from and leaves later ones alone, so a pattern must be long
// enough to reach the intended spot. For example, the lookAt case below includes the following
// "time": 4 line, because the same lookAt value occurs four times.
std::string Replace(std::string _text, const std::string& _from, const std::string& _to)
{
    const size_t at = _text.find(_from);
    // A pattern that no longer matches is reported here and the text comes back unchanged. Without
    // this check, a case could go on to test the unedited level after someone reworded the sample.
    EXPECT_NE(at, std::string::npos) << _from;
    return at == std::string::npos ? _text : _text.replace(at, _from.size(), _to);
}

// Runs text through the parser and the level reader without touching the disk. Whichever stage
// fails, the result has no level and carries that stage's error, so callers test level first and
// print error when it is empty.
LoadedLevelFile Read(const std::string& _text)
{
    // The name given here and to the reader below becomes the start of each message, which is why
    // the expected errors begin with "level.json:".
    const engine::ParsedJson parsed = engine::ParseJson(_text, "level.json");
    if (!parsed.root)
    {
        // Broken JSON has no root to hand to the reader, so the parser's own error is returned.
        return {std::nullopt, parsed.error};
    }
    engine::JsonReader reader("level.json");
    LevelFile level = ReadLevelFile(*parsed.root, reader);
    // ReadLevelFile returns a LevelFile even when a field was refused; the failure is kept in the
    // reader. The level is therefore passed on only after asking the reader, or a half-read level
    // would look valid.
    return reader.failed() ? LoadedLevelFile{std::nullopt, reader.error()} : LoadedLevelFile{level, {}};
}

TEST(LevelFileTest, ReadsEveryValueOfASmallLevel)
{
    const LoadedLevelFile loaded = Read(kLevel);
    // A fatal check, because the next line dereferences the level.
    ASSERT_TRUE(loaded.level) << loaded.error;
    const LevelFile& level = *loaded.level;
    EXPECT_EQ(level.sceneIndex, 7);
    EXPECT_EQ(level.rayDistance, 50);
    EXPECT_EQ(level.brushUnit, kDefaultBrushUnit) << "not set in the file";
    // The optional field is added beside rayDistance in a second copy of the level, leaving the
    // first one as the proof of the default. 2.5 has an exact float value, so plain equality is
    // enough.
    const LoadedLevelFile unit =
        Read(Replace(kLevel, "\"rayDistance\": 50", "\"rayDistance\": 50, \"brushUnit\": 2.5"));
    ASSERT_TRUE(unit.level) << unit.error;
    EXPECT_EQ(unit.level->brushUnit, 2.5f);
    EXPECT_EQ(level.totalCoinsReward, 100);
    EXPECT_EQ(level.totalTicketReward, 2);
    EXPECT_EQ(level.spawnPosition, engine::Vector3(0, 0, -5));
    EXPECT_EQ(level.sceneStainLevel, 2);
    EXPECT_FLOAT_EQ(level.environment.fogDensity, 0.0f); // no fog unless asked for
    // The size is asserted before indexing, so a lost piece ends the test instead of reading past
    // the end.
    ASSERT_EQ(level.environment.pieces.size(), 1u);
    EXPECT_EQ(level.environment.pieces[0].tiling, engine::Vector2(20, 20));
    ASSERT_EQ(level.cleanableObjects.size(), 1u);
    const CleanableObjectSpec& car = level.cleanableObjects[0];
    EXPECT_EQ(car.sceneObjectName, "Car");
    EXPECT_FLOAT_EQ(car.model.parameters.at("length"), 4.5f);
    EXPECT_EQ(car.model.parameters.count("width"), 0u); // left to the recipe's fallback
    EXPECT_EQ(car.mainTexture.parts.at("wheels").pattern, "rubber");
    EXPECT_EQ(car.dirtMask.recipe, "dust");
    EXPECT_EQ(car.dirtMask.size, 256);
    EXPECT_EQ(car.stainLevel, 2);
    EXPECT_EQ(car.ovalWidth, 8);
    EXPECT_FLOAT_EQ(car.requiredCleanPercentage, 0.9f);
    ASSERT_EQ(level.startCutScene.keys.size(), 2u);
    EXPECT_FLOAT_EQ(level.endCutScene.endTime, 4.5f);
    EXPECT_EQ(level.endCutScene.keys[1].position, engine::Vector3(4, 2, 0));
}

// Each case makes one edit to the valid sample, so the refusal can come only from that edit. The
// cases cover unknown names, ranges at and beyond their limits, and rules that tie two fields
// together.
TEST(LevelFileTest, RefusesWhatTheGameCannotUseNamingLineAndField)
{
    struct Case
    {
        // Text to find in the sample; its first match is replaced.
        const char* from;
        const char* to;
        // Expected start of the message. It may stop early, as for totalCoinsReward, where only
        // the place is pinned and not the wording after it.
        const char* error;
    };
    const Case cases[] = {
        {"\"sceneIndex\": 7", "\"sceneIndex\": 0",
         "level.json:2: sceneIndex: expected an integer from 1 to 999"},
        {"\"dustRemovePrice\": 40,", "\"dustRemovePrice\": 40, \"colour\": 1,",
         "level.json:37: cleanableObjects[0].colour: unknown field"},
        {"\"recipe\": \"car\"", "\"recipe\": \"rocket\"",
         "level.json:19: cleanableObjects[0].model.recipe: \"rocket\" is no model recipe"},
        {"\"length\": 4.5", "\"length\": 45",
         "level.json:21: cleanableObjects[0].model.parameters.length: expected a number from 3.2 to 5.6"},
        {"\"length\": 4.5", "\"wings\": 2",
         "level.json:21: cleanableObjects[0].model.parameters.wings: the recipe \"car\" has no such "
         "parameter"},
        {"\"wheels\": {", "\"rotor\": {",
         "level.json:29: cleanableObjects[0].mainTexture.parts.rotor: the model \"car\" has no such part"},
        {"\"pattern\": \"paintedMetal\"", "\"pattern\": \"velvet\"",
         "level.json:26: cleanableObjects[0].mainTexture.pattern: \"velvet\" is no surface pattern"},
        {"\"recipe\": \"dust\"", "\"recipe\": \"plasma\"",
         "level.json:33: cleanableObjects[0].dirtMask.recipe: \"plasma\" is no dirt mask recipe"},
        {"\"size\": 256", "\"size\": 300",
         "level.json:34: cleanableObjects[0].dirtMask.size: expected a power of two from 64 to 1024"},
        {"\"size\": 256", "\"size\": 2048",
         "level.json:34: cleanableObjects[0].dirtMask.size: expected an integer from 64 to 1024"},
        {"\"stainLevel\": 2", "\"stainLevel\": 5",
         "level.json:38: cleanableObjects[0].stainLevel: expected an integer from 1 to 4"},
        {"\"sceneStainLevel\": 2", "\"sceneStainLevel\": 1",
         "level.json:38: cleanableObjects[0].stainLevel: above the level's sceneStainLevel 1"},
        {"\"ovalWidth\": 8", "\"ovalWidth\": 0",
         "level.json:39: cleanableObjects[0].ovalWidth: expected an integer from 1 to 512"},
        {"\"requiredCleanPercentage\": 0.9", "\"requiredCleanPercentage\": 0",
         "level.json:41: cleanableObjects[0].requiredCleanPercentage: expected a fraction above 0"},
        {"\"requiredCleanPercentage\": 0.9", "\"requiredCleanPercentage\": 90",
         "level.json:41: cleanableObjects[0].requiredCleanPercentage: expected a number from 0 to 1"},
        {"\"sceneObject\": \"Car\"", "\"sceneObject\": \"Lawn\"",
         "level.json:16: cleanableObjects[0].sceneObject: \"Lawn\" is already the name of "
         "environment.pieces[0]"},
        {"\"color\": [0.7, 0.1, 0.1]", "\"color\": [0.7, 0.1, 1.1]",
         "level.json:27: cleanableObjects[0].mainTexture.color[2]: expected a number from 0 to 1"},
        {"\"position\": [0, 0, 2]", "\"position\": [0, 0]",
         "level.json:23: cleanableObjects[0].model.position: expected an array of 3"},
        {"\"rayDistance\": 50", "\"rayDistance\": 0",
         "level.json:12: cleaningManager.rayDistance: expected an integer from 1 to 1000"},
        {"\"rayDistance\": 50", "\"rayDistance\": 50, \"brushUnit\": 0.5",
         "level.json:12: cleaningManager.brushUnit: expected a number from 1 to 32"},
        {"\"totalCoinsReward\": 100", "\"totalCoinsReward\": -1",
         "level.json:12: cleaningManager.totalCoinsReward: "},
        {"\"time\": 3, \"position\": [0, 1.7, -5]", "\"time\": 0, \"position\": [0, 1.7, -5]",
         "level.json:47: cutScenes.start.keys[1].time: expected a number from 0.01 to 60"},
        {"\"time\": 0, \"position\": [5, 5, -10]", "\"time\": 1, \"position\": [5, 5, -10]",
         "level.json:46: cutScenes.start.keys[0].time: expected a number from 0 to 0"},
        {"], \"endTime\": 3 }", "], \"endTime\": 2 }",
         "level.json:48: cutScenes.start.endTime: expected a number from 3 to 60"},
        {"\"lookAt\": [0, 1, 2] },\n      { \"time\": 4", "\"lookAt\": [0, 1.7, -5] },\n      { \"time\": 4",
         "level.json:50: cutScenes.end.keys[0].lookAt: the camera cannot look at its own position"},
        {"\"pitch\": 45", "\"pitch\": 0",
         "level.json:5: environment.sun.pitch: expected a number from 5 to 90"},
        {"\"tiling\": [20, 20]", "\"tiling\": [20]", "level.json:9: environment.pieces[0].texture.tiling: "},
        {"\"recipe\": \"ground\"", "\"recipe\": \"tree\"",
         "level.json:9: environment.pieces[0].texture.tiling: the model \"tree\" shares one texture"},
    };
    for (const Case& c : cases)
    {
        // The cases share one loop, so the replacement text is attached to failures to show which
        // one broke.
        SCOPED_TRACE(c.to);
        const LoadedLevelFile loaded = Read(Replace(kLevel, c.from, c.to));
        EXPECT_FALSE(loaded.level);
        // rfind with position 0 can match only at the very start, so this is a prefix test: 0
        // means the message begins with the expected text.
        EXPECT_EQ(loaded.error.rfind(c.error, 0), 0u) << loaded.error;
    }

    // A level needs something to clean.
    const std::string empty =
        Read(std::string(kLevel).replace(std::string(kLevel).find("\"cleanableObjects\": ["),
                                         std::string(kLevel).find("\"cutScenes\"") -
                                             std::string(kLevel).find("\"cleanableObjects\": ["),
                                         "\"cleanableObjects\": [],\n  "))
            .error;
    // Cutting out the whole array spans many lines, so this looks for the field name anywhere in
    // the message and does not tie it to a line number.
    EXPECT_NE(empty.find("cleanableObjects: "), std::string::npos) << empty;
}

// The night set, one part a line after the day's ambient light (line 6).
std::string WithNight(const std::string& _night)
{
    const std::string ambient = "\"ambient\": { \"sky\": [0.5, 0.5, 0.6], \"ground\": [0.3, 0.3, 0.3] },";
    return Replace(kLevel, ambient, ambient + "\n    \"night\": {\n" + _night + "\n    },");
}

// The values differ from the day's, so a reader that mixed up the two sets would be noticed. There
// is no comma or newline after the last entry, because WithNight closes the block itself.
const char* const kNight =
    R"(      "sky": { "top": [0.02, 0.03, 0.1], "horizon": [0.2, 0.15, 0.3], "ground": [0.05, 0.05, 0.05] },
      "sun": { "pitch": 30, "yaw": -40, "intensity": 0.25, "color": [0.6, 0.7, 1.0] },
      "ambient": { "sky": [0.1, 0.12, 0.22], "ground": [0.04, 0.04, 0.06] },
      "fog": { "density": 0.015, "color": [0.06, 0.07, 0.12] })";

TEST(LevelFileTest, ANightSetIsOptionalAndCheckedLikeTheDay)
{
    EXPECT_FALSE(Read(kLevel).level->environment.night) << "no night set unless asked for";
    const LoadedLevelFile loaded = Read(WithNight(kNight));
    ASSERT_TRUE(loaded.level) << loaded.error;
    const LevelEnvironmentSpec& environment = loaded.level->environment;
    ASSERT_TRUE(environment.night);
    EXPECT_FLOAT_EQ(environment.night->sunIntensity, 0.25f);
    EXPECT_FLOAT_EQ(environment.night->sunYaw, -40.0f);
    EXPECT_EQ(environment.night->skyTop, (engine::Color{0.02f, 0.03f, 0.1f, 1.0f}));
    EXPECT_FLOAT_EQ(environment.night->fogDensity, 0.015f);
    EXPECT_FLOAT_EQ(environment.sunIntensity, 1.0f) << "the day set stays the level's own";
    EXPECT_FLOAT_EQ(environment.fogDensity, 0.0f);

    struct Case
    {
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"\"pitch\": 30", "\"pitch\": 2",
         "level.json:9: environment.night.sun.pitch: expected a number from 5 to 90"},
        {"\"horizon\": [0.2, 0.15, 0.3]", "\"horizon\": [0.2, 1.5, 0.3]",
         "level.json:8: environment.night.sky.horizon[1]: expected a number from 0 to 1"},
        {"\"density\": 0.015", "\"density\": 0.5",
         "level.json:11: environment.night.fog.density: expected a number from 0 to 0.2"},
        {"\"ambient\": { \"sky\": [0.1, 0.12, 0.22], \"ground\": [0.04, 0.04, 0.06] },", "",
         "level.json:7: environment.night.ambient: missing"},
        {"\"fog\": {", "\"lamps\": 2, \"fog\": {", "level.json:11: environment.night.lamps: unknown field"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        // The edit is made on the night text before it is inserted, so it cannot hit a field of
        // the same name in the day set.
        const LoadedLevelFile bad = Read(WithNight(Replace(kNight, c.from, c.to)));
        EXPECT_FALSE(bad.level);
        EXPECT_EQ(bad.error.rfind(c.error, 0), 0u) << bad.error;
    }
    // Without fog the night has none, whatever the day has.
    const LoadedLevelFile clear = Read(WithNight(
        Replace(kNight, ",\n      \"fog\": { \"density\": 0.015, \"color\": [0.06, 0.07, 0.12] }", "")));
    ASSERT_TRUE(clear.level) << clear.error;
    EXPECT_FLOAT_EQ(clear.level->environment.night->fogDensity, 0.0f);
}

TEST(LevelFileTest, ShippedLevelsLoadAndBelongToTheCataloguesLevels)
{
    const LevelCatalogue catalogue = LoadLevelCatalogue(kContent / "levels.json");
    ASSERT_TRUE(catalogue.levelManager) << catalogue.error;
    // Passing the catalogue makes the index refuse files whose scene it does not list. The content
    // is therefore checked as a whole before single files are opened.
    const LevelFileIndex index = IndexLevelFiles(kContent / "levels", &*catalogue.levelManager);
    ASSERT_TRUE(index.error.empty()) << index.error;
    // The first story levels have their files; every file is a story or challenge level's.
    for (int story = 0; story < 3; ++story)
    {
        const int scene = catalogue.levelManager->storyLevelsData[static_cast<size_t>(story)].sceneIndex;
        EXPECT_TRUE(index.Find(scene)) << "scene " << scene;
    }
    // Story and challenge scenes go into one set, since a level file may belong to either kind and
    // a scene used by both needs to count only once.
    std::set<int> levelScenes;
    for (const StoryLevelData& level : catalogue.levelManager->storyLevelsData)
    {
        levelScenes.insert(level.sceneIndex);
    }
    for (const ChallengeLevelData& level : catalogue.levelManager->challengeLevelsData)
    {
        levelScenes.insert(level.sceneIndex);
    }
    for (const auto& [scene, file] : index.files)
    {
        SCOPED_TRACE(file.filename().string());
        EXPECT_TRUE(levelScenes.count(scene));
        const LoadedLevelFile loaded = LoadLevelFile(file);
        ASSERT_TRUE(loaded.level) << loaded.error;
        // The index's key and the scene the full loader reads must agree, or looking up one scene
        // would open another scene's level.
        EXPECT_EQ(loaded.level->sceneIndex, scene);
        // Shipped levels are held to tighter limits than the loader sets: four to ten objects, at
        // least two keys in each cut scene, and a night set, which the loader treats as optional.
        EXPECT_GE(loaded.level->cleanableObjects.size(), 4u);
        EXPECT_LE(loaded.level->cleanableObjects.size(), 10u);
        EXPECT_GE(loaded.level->startCutScene.keys.size(), 2u);
        EXPECT_GE(loaded.level->endCutScene.keys.size(), 2u);
        ASSERT_TRUE(loaded.level->environment.night) << "every level can be tried by night";
        // Strictly lower, so a night set copied from the day with the same sun strength fails.
        EXPECT_LT(loaded.level->environment.night->sunIntensity, loaded.level->environment.sunIntensity);
    }
    // 999 is the highest scene number the loader accepts, and no shipped level may use it, so the
    // lookup must come back empty.
    EXPECT_FALSE(index.Find(999));
}

// An object's clean share counts washed mask texels against its opaque main-texture texels, so
// the two must be the same texels or the object could never be finished.
TEST(LevelFileTest, EveryShippedObjectHasDirtOnExactlyItsOpaqueTexels)
{
    // No catalogue is given, so scene membership is not checked here; this test needs only the
    // list of files.
    const LevelFileIndex index = IndexLevelFiles(kContent / "levels");
    ASSERT_TRUE(index.error.empty()) << index.error;
    for (const auto& [scene, file] : index.files)
    {
        const LoadedLevelFile loaded = LoadLevelFile(file);
        ASSERT_TRUE(loaded.level) << loaded.error;
        for (const CleanableObjectSpec& object : loaded.level->cleanableObjects)
        {
            SCOPED_TRACE(file.filename().string() + ": " + object.sceneObjectName);
            const CleanableLook look = MakeCleanableLook(object);
            // Both images are walked with one index below, so equal sizes are a precondition: a
            // smaller one would be read past its end, and a different width would pair unrelated
            // texels.
            ASSERT_EQ(look.mainTexture->width(), look.dirt.mask->width());
            ASSERT_EQ(look.mainTexture->height(), look.dirt.mask->height());
            long opaque = 0;
            long dirty = 0;
            long both = 0;
            // Each side is widened before multiplying, so the product is computed as size_t and
            // not as int.
            const size_t texels =
                static_cast<size_t>(look.dirt.mask->width()) * static_cast<size_t>(look.dirt.mask->height());
            for (size_t i = 0; i < texels; ++i)
            {
                // The main texture holds four bytes per texel with alpha last, so texel 2 has its
                // alpha at byte 11. The mask holds one byte per texel and uses the index directly.
                // Any non-zero value counts, so faint alpha is opaque and faint dirt is dirty.
                const bool isOpaque = look.mainTexture->data()[i * 4 + 3] != 0;
                const bool isDirty = look.dirt.mask->data()[i] != 0;
                opaque += isOpaque;
                dirty += isDirty;
                both += isOpaque && isDirty;
            }
            // At 256 by 256 there are 65536 texels, so at least 6554 must be opaque. This also
            // keeps the two equalities below from passing on an empty texture and an empty mask.
            EXPECT_GT(opaque, static_cast<long>(texels / 10)) << "the model uses little of its mask";
            EXPECT_EQ(dirty, opaque);
            // Equal totals alone do not prove equal texels: opaque texels 0 and 1 with dirty
            // texels 1 and 2 give 2 and 2, but only 1 in common. Requiring the overlap to match as
            // well makes the two sets identical.
            EXPECT_EQ(both, opaque);
        }
    }
}

TEST(LevelFileTest, IndexRefusesTwoFilesForOneSceneAndScenesTheCatalogueLacks)
{
    testing_support::TempDir dir;
    const auto write = [&](const char* _name, const std::string& _text)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is fully
        // written before the folder is indexed.
        std::ofstream(dir.path() / _name) << _text;
    };
    write("a.json", kLevel);
    // A file that is not JSON shares the folder; the index must pass over it, not report it as a
    // broken level.
    write("notes.txt", "not a level");
    LevelFileIndex index = IndexLevelFiles(dir.path());
    ASSERT_TRUE(index.error.empty()) << index.error;
    EXPECT_EQ(index.Find(7), dir.path() / "a.json");

    LevelManager catalogue;
    catalogue.storyLevelsData.push_back(StoryLevelData{});
    // The catalogue's one story level has scene 1, while a.json declares scene 7, so the same
    // folder that was accepted above is now refused.
    catalogue.storyLevelsData[0].sceneIndex = 1;
    index = IndexLevelFiles(dir.path(), &catalogue);
    EXPECT_EQ(index.error,
              (dir.path() / "a.json").string() + ":2: sceneIndex: scene 7 is no level of the catalogue");
    // A refused folder yields no files at all, so a caller cannot go on with a partial index.
    EXPECT_TRUE(index.files.empty());

    write("b.json", kLevel);
    // Indexed without the catalogue, which would refuse scene 7 before the duplicate could matter.
    // The expected message blames b.json and names a.json as the holder, so files must be taken in
    // name order; the order in which a directory lists them is not guaranteed.
    index = IndexLevelFiles(dir.path());
    EXPECT_EQ(index.error, (dir.path() / "b.json").string() + ":2: sceneIndex: scene 7 already has a.json");
}

} // namespace
