// Level pictures for the menus: a small level drawn offscreen with real GL, cached in the data
// directory, read back while its file is unchanged, drawn anew when the file changes or the
// cached picture is damaged; and a headless renderer that draws nothing leaves the placeholders.
// Set JETWASH_SHOT_DIR to keep the pictures (level-picture-*.png).

#include "GlFixture.h"

#include "engine/platform/Files.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/CleanableShader.h"
#include "game/levels/LevelManager.h"
#include "game/menu/LevelPictures.h"
#include "game/menu/MenuArt.h"

#include <fstream>

using namespace engine;
using namespace jetwash;
using render_testing::MeanColor;

namespace
{

namespace fs = std::filesystem;

// A car on a lawn under a blue sky, seen from the start cut-scene's first key; CAR_COLOR is
// replaced to change the file.
const char* const kLevel = R"({
  "sceneIndex": 7,
  "environment": {
    "sky": { "top": [0.1, 0.3, 0.9], "horizon": [0.5, 0.7, 0.95], "ground": [0.4, 0.4, 0.4] },
    "sun": { "pitch": 50, "yaw": 20, "intensity": 1 },
    "ambient": { "sky": [0.5, 0.5, 0.6], "ground": [0.3, 0.3, 0.3] },
    "pieces": [
      { "sceneObject": "Lawn", "model": { "recipe": "ground", "position": [0, 0, 0] },
        "texture": { "pattern": "grass", "color": [0.3, 0.5, 0.2], "size": 64, "tiling": [20, 20] } }
    ]
  },
  "cleaningManager": { "rayDistance": 50, "totalCoinsReward": 100, "totalTicketReward": 2 },
  "levelController": { "spawnPoint": { "position": [0, 0, -5], "yaw": 0 }, "sceneStainLevel": 2 },
  "cleanableObjects": [
    { "sceneObject": "Car", "objectName": "Car",
      "model": { "recipe": "car", "position": [0, 0, 2] },
      "mainTexture": { "pattern": "paintedMetal", "color": CAR_COLOR },
      "dirtMask": { "recipe": "dust", "size": 64, "seed": 3 },
      "dustRemovePrice": 40, "stainLevel": 1, "ovalWidth": 8, "ovalHeight": 6, "requiredCleanPercentage": 0.9 }
  ],
  "cutScenes": {
    "start": { "keys": [
      { "time": 0, "position": [0, 2.5, -6], "lookAt": [0, 0.8, 2] },
      { "time": 3, "position": [0, 1.7, -5], "lookAt": [0, 1, 2] }
    ], "endTime": 3 },
    "end": { "keys": [
      { "time": 0, "position": [0, 1.7, -5], "lookAt": [0, 1, 2] },
      { "time": 4, "position": [4, 2, 0], "lookAt": [0, 1, 2] }
    ], "endTime": 4.5 }
  }
}
)";

void WriteLevel(const fs::path& _file, const std::string& _carColor)
{
    std::string text = kLevel;
    text.replace(text.find("CAR_COLOR"), 9, _carColor);
    std::ofstream(_file, std::ios::binary) << text;
}

// The cached pictures of the data directory, by file name.
std::vector<std::string> CachedPictures(const fs::path& _dataDir)
{
    std::vector<std::string> names;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(_dataDir / kLevelPictureDirectory, failure))
    {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The car fills the middle of the picture; the sky the top.
Color Middle(const Image& _image)
{
    return MeanColor(_image, _image.width * 44 / 100, _image.height * 38 / 100, _image.width * 56 / 100,
                     _image.height * 55 / 100);
}
Color Top(const Image& _image)
{
    return MeanColor(_image, 0, _image.height * 9 / 10, _image.width, _image.height);
}

class LevelPictureTest : public render_testing::GlFixture
{
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        CleanableShader::Get();
        file = levels.path() / "porch.json";
    }

    testing_support::TempDir levels;
    fs::path file;
};

TEST_F(LevelPictureTest, DrawsTheLevelCachesItAndDrawsAgainOnlyWhenTheFileChanges)
{
    WriteLevel(file, "[0.8, 0.1, 0.1]");
    const LevelPictureResult red = LevelPictureOf(*renderer, file);
    ASSERT_EQ(red.source, LevelPictureSource::Rendered);
    ASSERT_TRUE(red.image);
    Keep(*red.image, "level-picture-red");
    EXPECT_EQ(red.image->width, kLevelPictureWidth);
    EXPECT_EQ(red.image->height, kLevelPictureHeight);
    const Color sky = Top(*red.image);
    EXPECT_GT(sky.b, sky.r + 0.2f) << "the sky is blue at the top";
    const Color car = Middle(*red.image);
    EXPECT_GT(car.r, car.b + 0.1f) << "the red car in the middle";
    // The picture scene is gone and the render settings are as they were.
    EXPECT_EQ(RenderSettings::current().skybox, nullptr);
    const std::vector<std::string> firstCache = CachedPictures(harness->dataDir());
    ASSERT_EQ(firstCache.size(), 1u);
    EXPECT_EQ(firstCache[0].rfind("porch-", 0), 0u);

    const LevelPictureResult again = LevelPictureOf(*renderer, file);
    EXPECT_EQ(again.source, LevelPictureSource::Cache);
    ASSERT_TRUE(again.image);
    EXPECT_EQ(again.image->rgba, red.image->rgba);

    WriteLevel(file, "[0.1, 0.2, 0.85]");
    const LevelPictureResult blue = LevelPictureOf(*renderer, file);
    ASSERT_EQ(blue.source, LevelPictureSource::Rendered);
    Keep(*blue.image, "level-picture-blue");
    const Color repainted = Middle(*blue.image);
    EXPECT_GT(repainted.b - repainted.r, car.b - car.r + 0.2f) << "the car drawn anew in its new colour";
    const std::vector<std::string> secondCache = CachedPictures(harness->dataDir());
    ASSERT_EQ(secondCache.size(), 1u) << "the old file's picture is replaced";
    EXPECT_NE(secondCache[0], firstCache[0]);

    // A damaged cache file is drawn again and replaced.
    const fs::path cached = harness->dataDir() / kLevelPictureDirectory / secondCache[0];
    std::ofstream(cached, std::ios::binary | std::ios::trunc) << "\x89PNG not really";
    const LevelPictureResult redrawn = LevelPictureOf(*renderer, file);
    EXPECT_EQ(redrawn.source, LevelPictureSource::Rendered);
    EXPECT_EQ(LevelPictureOf(*renderer, file).source, LevelPictureSource::Cache);
}

TEST_F(LevelPictureTest, BothSpritesOfALevelWithAFileShowItsPicture)
{
    WriteLevel(file, "[0.8, 0.1, 0.1]");
    LevelManager catalogue;
    StoryLevelData withFile;
    withFile.sceneIndex = 7;
    withFile.leftLevelSprite = "levels/test_porch_left";
    withFile.rightLevelSprite = "levels/test_porch_right";
    StoryLevelData withoutFile = withFile;
    withoutFile.sceneIndex = 8;
    withoutFile.leftLevelSprite = "levels/test_shed_left";
    withoutFile.rightLevelSprite = "levels/test_shed_right";
    catalogue.storyLevelsData = {withFile, withoutFile};
    const ui::SpriteRef placeholder = LevelPicture("levels/test_shed_left");

    const LevelPicturesReport report = PrepareLevelPictures(*renderer, levels.path(), catalogue);
    EXPECT_EQ(report.rendered, 1);
    EXPECT_EQ(report.missing, 1);
    const ui::SpriteRef left = LevelPicture("levels/test_porch_left");
    const ui::SpriteRef right = LevelPicture("levels/test_porch_right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->texture, right->texture) << "one picture, two crops";
    EXPECT_EQ(left->texture->width(), kLevelPictureWidth);
    EXPECT_LT(right->rect.z, left->rect.z) << "the detail shows it closer";
    EXPECT_EQ(LevelPicture("levels/test_shed_left"), placeholder);

    EXPECT_EQ(PrepareLevelPictures(*renderer, levels.path(), catalogue).cached, 1);
    SetLevelPicture("levels/test_porch_left", nullptr);
    SetLevelPicture("levels/test_porch_right", nullptr);
}

TEST(LevelPictureHeadlessTest, ARendererWithoutPixelsDrawsNothingAndCachesNothing)
{
    testing_support::Harness harness;
    testing_support::TempDir levels;
    CleanableShader::Get();
    WriteLevel(levels.path() / "porch.json", "[0.8, 0.1, 0.1]");
    const LevelPictureResult picture =
        LevelPictureOf(harness.services().renderer, levels.path() / "porch.json");
    EXPECT_EQ(picture.source, LevelPictureSource::None);
    EXPECT_FALSE(picture.image);
    EXPECT_TRUE(CachedPictures(harness.dataDir()).empty());
}

} // namespace
