/*
 * Runs the gun, level and shop catalogue loaders on JSON written to temporary directories, then
 * checks the shipped content as a whole. Two well-formed sample files are the base: one test reads
 * them unchanged, and the others swap one piece of text and compare the complete error message,
 * with its path, line and field. Each sample's line layout is therefore part of the expected
 * results. The last test reads the real content directory and checks rules of balance and progress
 * that span several entries.
 */
#include "game/content/GameContent.h"
#include "game/content/GunCatalogueLoader.h"
#include "game/content/LevelCatalogueLoader.h"
#include "game/content/ShopCatalogueLoader.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

using namespace jetwash;

namespace
{

// One field per line in the second gun, so every problem there has a line of its own.
const char* const kGuns = R"({
  "guns": [
    { "gunId": 1, "gunName": "Starter", "requiredLevel": 0, "gunPrice": 0, "angle": 1, "pressure": 1, "embeded": 1, "accuracy": 1, "oily": 1, "stainLevel": 1, "canNozleRotate": false, "uiGunPrefab": "gun_a", "gunSkins": [ { "skinCoinsPrice": 0, "skinTicketsPrice": 0, "skinSprite": "s", "skinMaterial": "m" } ] },
    {
      "gunId": 2,
      "gunName": "Blaster",
      "requiredLevel": 3,
      "gunPrice": 900,
      "angle": 2,
      "pressure": 3,
      "embeded": 4,
      "accuracy": 5,
      "oily": 0,
      "stainLevel": 2,
      "canNozleRotate": true,
      "uiGunPrefab": "gun_b",
      "gunSkins": [
        { "skinCoinsPrice": 0, "skinTicketsPrice": 0, "skinSprite": "b0", "skinMaterial": "mb0" },
        { "skinCoinsPrice": 250, "skinTicketsPrice": 2, "skinSprite": "b1", "skinMaterial": "mb1" }
      ]
    }
  ]
}
)";

const char* const kLevels = R"({
  "modes": {
    "StoryMode": { "modeName": "STORY", "levelToUnlock": 0 },
    "ChallengeMode": { "modeName": "CHALLENGE", "levelToUnlock": 1 },
    "VehicleMode": { "modeName": "VEHICLES", "levelToUnlock": 1 },
    "HouseMode": { "modeName": "HOUSES", "levelToUnlock": 0 },
    "AirFlyingMode": { "modeName": "PLANES", "levelToUnlock": 2 }
  },
  "storyLevels": [
    { "modeType": "HouseMode", "levelId": 1, "sceneIndex": 1, "levelNameTxt": "Porch", "levelLocationTxt": "Home\nTown", "levelTaskDescriptionTxt": "Wash it", "leftLevelSprite": "l1", "rightLevelSprite": "r1" },
    {
      "modeType": "VehicleMode",
      "levelId": 2,
      "sceneIndex": 2,
      "levelNameTxt": "Car",
      "levelLocationTxt": "Garage",
      "levelTaskDescriptionTxt": "Wash the car",
      "leftLevelSprite": "l2",
      "rightLevelSprite": "r2"
    }
  ],
  "challengeLevels": [
    { "levelId": 9, "sceneIndex": 3, "levelNameTxt": "Rush", "levelLocationTxt": "Square", "levelTaskDescriptionTxt": "Fast", "leftLevelSprite": "l3", "rightLevelSprite": "r3", "totalTime": 120 }
  ]
}
)";

std::string Replace(std::string _text, const std::string& _from, const std::string& _to)
{
    const size_t at = _text.find(_from);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The check
    // below then keeps replace() from throwing on npos, and the text comes back unchanged.
    EXPECT_NE(at, std::string::npos) << _from;
    if (at != std::string::npos)
    {
        _text.replace(at, _from.size(), _to);
    }
    return _text;
}

std::filesystem::path Write(const testing_support::TempDir& _dir, const std::string& _name,
                            const std::string& _text)
{
    const std::filesystem::path path = _dir.path() / _name;
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before a loader opens it. Binary mode keeps the bytes as given, and an existing file of that
    // name is overwritten.
    std::ofstream(path, std::ios::binary) << _text;
    return path;
}

TEST(ContentLoader, ReadsEveryFieldOfTheCatalogues)
{
    testing_support::TempDir dir;
    const GunCatalogue guns = LoadGunCatalogue(Write(dir, "guns.json", kGuns));
    // Comparing with "" instead of testing for emptiness prints the loader's message when the load
    // fails. ASSERT stops the test before the entries are indexed.
    ASSERT_EQ(guns.error, "");
    ASSERT_EQ(guns.guns.size(), 2u);
    // The second gun is checked because its values mostly differ from one another, so two fields
    // read into each other's place would show up.
    const GunData& gun = guns.guns[1];
    EXPECT_EQ(gun.gunId, 2);
    EXPECT_EQ(gun.gunName, "Blaster");
    EXPECT_EQ(gun.requiredLevel, 3);
    EXPECT_EQ(gun.gunPrice, 900);
    EXPECT_EQ(std::vector<int>({gun.angle, gun.pressure, gun.embeded, gun.accuracy, gun.oily}),
              std::vector<int>({2, 3, 4, 5, 0}));
    EXPECT_EQ(gun.stainLevel, 2);
    EXPECT_TRUE(gun.canNozleRotate);
    EXPECT_EQ(gun.uiGunPrefab, "gun_b");
    ASSERT_EQ(gun.gunSkins.size(), 2u);
    EXPECT_EQ(gun.gunSkins[1].skinCoinsPrice, 250);
    EXPECT_EQ(gun.gunSkins[1].skinTicketsPrice, 2);
    EXPECT_EQ(gun.gunSkins[1].skinSprite, "b1");
    EXPECT_EQ(gun.gunSkins[1].skinMaterial, "mb1");

    const LevelCatalogue levels = LoadLevelCatalogue(Write(dir, "levels.json", kLevels));
    ASSERT_EQ(levels.error, "");
    // Refers into the optional held by levels, which must stay in scope for as long as manager is
    // used.
    const LevelManager& manager = *levels.levelManager;
    ASSERT_EQ(manager.modesData.size(), 5u);
    // Modes are indexed by the numeric value of ModeType, so reordering that enum changes which
    // entry is read here.
    EXPECT_EQ(manager.modesData[static_cast<int>(ModeType::AirFlyingMode)].modeName, "PLANES");
    EXPECT_EQ(manager.modesData[static_cast<int>(ModeType::AirFlyingMode)].levelToUnlock, 2);
    ASSERT_EQ(manager.storyLevelsData.size(), 2u);
    EXPECT_EQ(manager.storyLevelsData[1].modeType, ModeType::VehicleMode);
    EXPECT_EQ(manager.storyLevelsData[1].sceneIndex, 2);
    // The raw string holds a backslash and an n, which the JSON parser turns into one real line
    // break.
    EXPECT_EQ(manager.storyLevelsData[0].levelLocationTxt, "Home\nTown");
    EXPECT_EQ(manager.storyLevelsData[1].rightLevelSprite, "r2");
    ASSERT_EQ(manager.challengeLevelsData.size(), 1u);
    EXPECT_EQ(manager.challengeLevelsData[0].levelId, 9);
    EXPECT_EQ(manager.challengeLevelsData[0].totalTime, 120);
}

// One edit of a sample file and the error it must cause. Both the gun and the level suites use it,
// each with its own base text.
struct BadFile
{
    // Also becomes the last part of the test's name, so it must be unique within its suite and
    // hold only letters, digits and underscores.
    const char* name;
    // Must occur in the sample exactly as written, spaces included, or Replace fails the test.
    const char* from;
    const char* to;
    const char* message; // after "<path>:"
};

// A class of its own ties these cases to the gun loader; BadLevels has the same parameter type but
// other cases.
class BadGuns : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadGuns, StopWithOneMessageNamingLineAndField)
{
    testing_support::TempDir dir;
    const BadFile& c = GetParam();
    const std::filesystem::path path = Write(dir, "guns.json", Replace(kGuns, c.from, c.to));
    const GunCatalogue guns = LoadGunCatalogue(path);
    // Equality with the whole message also proves that loading stopped at one problem, as a second
    // one would lengthen the text.
    EXPECT_EQ(guns.error, path.string() + ":" + c.message);
    // A refused file yields no guns at all, not even the valid ones read before the problem.
    EXPECT_TRUE(guns.guns.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadGuns,
    testing::Values(
        BadFile{"StainLevelOutOfRange", "\"stainLevel\": 2", "\"stainLevel\": 7",
                "14: guns[1].stainLevel: expected an integer from 1 to 4"},
        // The lexer reads one character past a number; a number ending its line stays on it.
        BadFile{"RatingAtEndOfLine", "\"oily\": 0,", "\"oily\": 6\n,",
                "13: guns[1].oily: expected an integer from 0 to 5"},
        BadFile{"FractionalRating", "\"angle\": 2", "\"angle\": 2.5",
                "9: guns[1].angle: expected an integer from 0 to 5"},
        BadFile{
            "NoSkins",
            "\"uiGunPrefab\": \"gun_a\", \"gunSkins\": [ { \"skinCoinsPrice\": 0, \"skinTicketsPrice\": 0, "
            "\"skinSprite\": \"s\", \"skinMaterial\": \"m\" } ]",
            "\"uiGunPrefab\": \"gun_a\", \"gunSkins\": []",
            "3: guns[0].gunSkins: expected an array of 1 to 20 entries"},
        // Prices are summed and multiplied by the game; a billion-coin gun would overflow.
        BadFile{"PriceBeyondWhatSumsHold", "\"gunPrice\": 900", "\"gunPrice\": 2000000000",
                "8: guns[1].gunPrice: expected an integer from 0 to 1000000"},
        BadFile{"SkinPriceBeyondWhatSumsHold", "\"skinCoinsPrice\": 250", "\"skinCoinsPrice\": 1000001",
                "19: guns[1].gunSkins[1].skinCoinsPrice: expected an integer from 0 to 1000000"},
        BadFile{"UnreachableRequiredLevel", "\"requiredLevel\": 3", "\"requiredLevel\": 5000",
                "7: guns[1].requiredLevel: expected an integer from 0 to 1000"},
        // The first of two equal keys would win, and an edit of the second would do nothing.
        BadFile{"DuplicateKey", "\"oily\": 0,", "\"oily\": 0,\n      \"angle\": 4,",
                "14: guns[1].angle: duplicate key (first given on line 9)"},
        BadFile{"DuplicateKeyInASkin", "\"skinSprite\": \"b1\"",
                "\"skinSprite\": \"b1\", \"skinSprite\": \"b2\"",
                "19: guns[1].gunSkins[1].skinSprite: duplicate key (first given on line 19)"},
        BadFile{"MissingField", "\"gunName\": \"Blaster\",", "",
                "4: guns[1].gunName: missing (expected a non-empty string)"},
        BadFile{"UnknownField", "\"oily\": 0,", "\"oily\": 0, \"oilyness\": 3,",
                "13: guns[1].oilyness: unknown field"},
        BadFile{"SkinWithoutSprite", "\"skinSprite\": \"b1\"", "\"skinSprite\": \"\"",
                "19: guns[1].gunSkins[1].skinSprite: expected a non-empty string"},
        BadFile{"StartingGunNotFree", "\"gunPrice\": 0", "\"gunPrice\": 50",
                "3: guns[0].gunPrice: the starting gun must be free (expected 0)"},
        BadFile{"StartingGunLocked", "\"requiredLevel\": 0", "\"requiredLevel\": 2",
                "3: guns[0].requiredLevel: the starting gun must be unlocked from the start (expected 0)"}),
    [](const testing::TestParamInfo<BadFile>& _info) { return std::string(_info.param.name); });

class BadLevels : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadLevels, StopWithOneMessageNamingLineAndField)
{
    testing_support::TempDir dir;
    const BadFile& c = GetParam();
    const std::filesystem::path path = Write(dir, "levels.json", Replace(kLevels, c.from, c.to));
    const LevelCatalogue levels = LoadLevelCatalogue(path);
    EXPECT_EQ(levels.error, path.string() + ":" + c.message);
    // The level manager is an optional that stays empty on error, so a caller cannot pick up half
    // a catalogue.
    EXPECT_FALSE(levels.levelManager.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevels,
    testing::Values(
        BadFile{"MenuSceneForALevel", "\"sceneIndex\": 2", "\"sceneIndex\": 0",
                "14: storyLevels[1].sceneIndex: expected an integer from 1 to 999"},
        // Far past the bound, where a scene index plus one would overflow.
        BadFile{"SceneIndexAtTheIntLimit", "\"sceneIndex\": 2", "\"sceneIndex\": 2147483647",
                "14: storyLevels[1].sceneIndex: expected an integer from 1 to 999"},
        BadFile{"HugeLevelId", "\"levelId\": 9", "\"levelId\": 1000001",
                "23: challengeLevels[0].levelId: expected an integer from 0 to 1000000"},
        BadFile{"DuplicateMode", "\"AirFlyingMode\": { \"modeName\": \"PLANES\", \"levelToUnlock\": 2 }",
                "\"AirFlyingMode\": { \"modeName\": \"PLANES\", \"levelToUnlock\": 2 },\n"
                "    \"HouseMode\": { \"modeName\": \"HOUSES\", \"levelToUnlock\": 2 }",
                "8: modes.HouseMode: duplicate key (first given on line 6)"},
        BadFile{"SharedScene", "\"sceneIndex\": 3", "\"sceneIndex\": 2",
                "23: challengeLevels[0].sceneIndex: scene 2 is already the scene of storyLevels[1]"},
        BadFile{"StoryLevelOfNoTheme", "\"modeType\": \"VehicleMode\"", "\"modeType\": \"StoryMode\"",
                "12: storyLevels[1].modeType: expected VehicleMode, HouseMode or AirFlyingMode"},
        BadFile{"MissingMode", "\"HouseMode\": { \"modeName\": \"HOUSES\", \"levelToUnlock\": 0 },", "",
                "2: modes.HouseMode: missing (expected an object)"},
        BadFile{"LockedStoryMode", "\"modeName\": \"STORY\", \"levelToUnlock\": 0",
                "\"modeName\": \"STORY\", \"levelToUnlock\": 1",
                "3: modes.StoryMode.levelToUnlock: expected an integer from 0 to 0"},
        BadFile{"UnreachableMode", "\"levelToUnlock\": 2", "\"levelToUnlock\": 3",
                "7: modes.AirFlyingMode.levelToUnlock: expected an integer from 0 to 2"},
        BadFile{"NegativeTime", "\"totalTime\": 120", "\"totalTime\": -5",
                "23: challengeLevels[0].totalTime: expected an integer from 1 to 3600"},
        BadFile{"TrailingComma", "\"rightLevelSprite\": \"r2\"", "\"rightLevelSprite\": \"r2\",",
                "20: syntax error while parsing object key - unexpected '}'; expected string literal"}),
    [](const testing::TestParamInfo<BadFile>& _info) { return std::string(_info.param.name); });

TEST(ContentLoader, RefusesWhatIsNotADesignerFile)
{
    testing_support::TempDir dir;
    // With no file there is no line to name, so the message goes straight from the path to the
    // reason.
    EXPECT_EQ(LoadGunCatalogue(dir.path() / "none.json").error,
              (dir.path() / "none.json").string() + ": no such file");
    const std::filesystem::path empty = Write(dir, "empty.json", "");
    // rfind with position 0 matches only at the start of the string. The wording after the line
    // number is left open here and is printed on failure.
    EXPECT_EQ(LoadGunCatalogue(empty).error.rfind(empty.string() + ":1: ", 0), 0u)
        << LoadGunCatalogue(empty).error;
    const std::filesystem::path deep = Write(dir, "deep.json", std::string(100000, '['));
    EXPECT_EQ(LoadGunCatalogue(deep).error, deep.string() + ":1: nested deeper than 64 levels");
    // The upper limit of 100 is part of the message even though it is the lower one that fails.
    const std::filesystem::path noGuns = Write(dir, "noguns.json", "{\"guns\": []}");
    EXPECT_EQ(LoadGunCatalogue(noGuns).error,
              noGuns.string() + ":1: guns: expected an array of 1 to 100 entries");
    // Valid JSON of the wrong shape: the top level must be an object, so no field is named.
    const std::filesystem::path array = Write(dir, "array.json", "[1, 2]");
    EXPECT_EQ(LoadLevelCatalogue(array).error, array.string() + ":1: expected an object");

    // Not opened at all, so a FIFO cannot hang the start-up.
    const std::filesystem::path fifo = dir.path() / "fifo.json";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does so here. ASSERT makes sure the FIFO exists before the loader is given its path.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadGunCatalogue(fifo).error, fifo.string() + ": a FIFO, not a file");
    EXPECT_EQ(LoadGunCatalogue(dir.path()).error, dir.path().string() + ": a directory, not a file");
}

// A count of 0 gives an empty string. Size grows by the piece's length each time: "Turbo" 20 times
// is 100 bytes.
std::string Repeat(const std::string& _piece, size_t _count)
{
    std::string text;
    for (size_t i = 0; i < _count; ++i)
    {
        text += _piece;
    }
    return text;
}

// Texts the player reads are bounded in bytes and lines, so every one can be drawn.
TEST(ContentLoader, RefusesOverLongTextsNamingFileLineAndField)
{
    const char* const shop = "{\"categories\": [\n"
                             "{\"storeCategoryEnum\": \"all\", \"shopPackages\": [\n"
                             "{\"pkgHeadingName\": \"BUCKET OF COINS\", \"iapPkgCoinsQuantity\": 500}]},\n"
                             "{\"storeCategoryEnum\": \"cash\", \"shopPackages\": []},\n"
                             "{\"storeCategoryEnum\": \"gem\", \"shopPackages\": []}\n]}\n";
    using Load = std::function<std::string(const std::filesystem::path&)>;
    // The loaders return different catalogue types, so each is wrapped to return just its error
    // text, and one table can then hold cases for all three.
    const Load guns = [](const std::filesystem::path& _file)
    {
        return LoadGunCatalogue(_file).error;
    };
    const Load levels = [](const std::filesystem::path& _file)
    {
        return LoadLevelCatalogue(_file).error;
    };
    const Load shops = [](const std::filesystem::path& _file)
    {
        return LoadShopCatalogue(_file).error;
    };
    // Like BadFile, but each case also carries its own base text and loader, and it owns its
    // strings because some are built at run time.
    struct Case
    {
        const char* what;
        std::string file;
        Load load;
        std::string from;
        std::string to;      // JSON source, escapes included
        std::string message; // after "<path>:"; empty when the text is accepted
    };
    // Exactly at the limit: 5 bytes times 20 is 100. The next case adds "!" and is refused with
    // 101.
    const std::string oneHundred = Repeat("Turbo", 20);
    const std::vector<Case> cases{
        {"a gun name at the bound", kGuns, guns, "Blaster", oneHundred, ""},
        {"a gun name a byte past it", kGuns, guns, "Blaster", oneHundred + "!",
         "6: guns[1].gunName: expected a text of at most 100 bytes on 3 lines (this one has 101 bytes on 1 "
         "line)"},
        {"a task of a thousand lines", kLevels, levels, "Wash the car", Repeat("wash\\n", 1000),
         "17: storyLevels[1].levelTaskDescriptionTxt: expected a text of at most 600 bytes on 8 lines (this "
         "one "
         "has 5000 bytes on 1001 lines)"},
        {"a mode name of four short lines", kLevels, levels, "PLANES", "P\\nL\\nA\\nN",
         "7: modes.AirFlyingMode.modeName: expected a text of at most 100 bytes on 3 lines (this one has 7 "
         "bytes "
         "on 4 lines)"},
        {"a level name of 8,000 words", kLevels, levels, "Rush", Repeat("rush ", 8000),
         "23: challengeLevels[0].levelNameTxt: expected a text of at most 100 bytes on 3 lines (this one has "
         "40000 bytes on 1 line)"},
        {"a package heading of a mebibyte", shop, shops, "BUCKET OF COINS", std::string(1u << 20, 'C'),
         "3: categories[0].shopPackages[0].pkgHeadingName: expected a text of at most 100 bytes on 3 lines "
         "(this "
         "one has 1048576 bytes on 1 line)"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so it must be loaded before the next pass.
        const std::filesystem::path path = Write(dir, "content.json", Replace(c.file, c.from, c.to));
        const std::string error = c.load(path);
        // An empty message stands for an accepted text, where the error must be empty too, without
        // the path in front.
        EXPECT_EQ(error, c.message.empty() ? "" : path.string() + ":" + c.message);
    }
}

// The shipped designer content: it loads, and it makes a game worth playing.
TEST(ShippedContent, LoadsAndKeepsItsPromises)
{
    const LoadedContent loaded = LoadGameContent(JETWASH_CONTENT_DIR);
    // Printing the loader's error here tells a designer which file and field broke the shipped
    // content.
    ASSERT_TRUE(loaded.content) << loaded.error;
    const GameContent& content = *loaded.content;

    ASSERT_GE(content.guns.size(), 8u);
    // The first gun in file order is the starting gun, so this is checked before the sorted copy
    // is made.
    EXPECT_EQ(content.guns[0].gunPrice, 0);
    // Sorted as a copy, which leaves content.guns in file order.
    std::vector<GunData> byPrice = content.guns;
    // A stable sort keeps guns of equal price in file order, so the comparison of neighbours below
    // gives the same result on every run.
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [](const GunData& _a, const GunData& _b) { return _a.gunPrice < _b.gunPrice; });
    std::set<int> stainLevels;
    int rotating = 0;
    for (size_t i = 0; i < byPrice.size(); ++i)
    {
        EXPECT_GE(byPrice[i].gunSkins.size(), 3u) << byPrice[i].gunName;
        // The first skin of each gun must cost no coins; its ticket price is not looked at.
        EXPECT_EQ(byPrice[i].gunSkins[0].skinCoinsPrice, 0) << byPrice[i].gunName;
        if (i > 0)
        {
            // Paying more never buys a lower stain level. Equal levels pass, so prices may rise
            // within one level: 1, 1, 2 is fine, 1, 2, 1 is not.
            EXPECT_GE(byPrice[i].stainLevel, byPrice[i - 1].stainLevel) << byPrice[i].gunName;
        }
        stainLevels.insert(byPrice[i].stainLevel);
        rotating += byPrice[i].canNozleRotate ? 1 : 0;
    }
    // Comparing whole sets checks both ways: each level from 1 to 4 has a gun, and no gun has a
    // level outside them.
    EXPECT_EQ(stainLevels, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GE(rotating, 2);

    const LevelManager& levels = content.levelManager;
    EXPECT_GE(levels.storyLevelsData.size(), 12u);
    EXPECT_GE(levels.challengeLevelsData.size(), 6u);
    // Only the three themes that a story level may name are checked; StoryMode and ChallengeMode
    // are not themes.
    for (ModeType themed : {ModeType::VehicleMode, ModeType::HouseMode, ModeType::AirFlyingMode})
    {
        const std::vector<int> ofMode = levels.LevelsOfMode(themed);
        // ASSERT also guards the front() call below, which is undefined on an empty vector.
        ASSERT_GE(ofMode.size(), 3u) << ModeTypeName(themed);
        // A themed mode opens no earlier than the story progress that reaches its first level.

        EXPECT_GE(levels.modesData[static_cast<size_t>(themed)].levelToUnlock, ofMode.front())
            << ModeTypeName(themed);
    }
}

} // namespace
