// Level pictures for the menus: a small level drawn offscreen with real GL, cached in the data
// directory, read back while its file is unchanged, drawn anew when the file changes or the
// cached picture is damaged; and a headless renderer that draws nothing leaves the placeholders.
// On a first run the menu comes up at once and the pictures arrive over the frames after it, on
// the sprites the menu already shows, the mode cards' included. Set JETWASH_SHOT_DIR to keep the
// pictures (level-picture-*.png).

#include "GlFixture.h"
#include "MenuFixture.h"

#include "engine/platform/Files.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Image.h"
#include "game/gameplay/CleanableShader.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/LevelPictures.h"
#include "game/ui/MenuArt.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace engine;
using namespace jetwash;
using render_testing::MeanColor;

namespace
{

namespace fs = std::filesystem;

// A car on a lawn under a blue sky, seen from the start cut-scene's first key; CAR_COLOR is
// replaced to change the file.
const char* const kLevel = R"({
  "sceneIndex": SCENE,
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

void WriteLevel(const fs::path& _file, const std::string& _carColor, int _scene = 7)
{
    std::string text = kLevel;
    text.replace(text.find("CAR_COLOR"), 9, _carColor);
    text.replace(text.find("SCENE"), 5, std::to_string(_scene));
    std::ofstream(_file, std::ios::binary) << text;
}

bool IsLevelPicture(const ui::SpriteRef& _sprite)
{
    return _sprite && _sprite->texture && _sprite->texture->width() == kLevelPictureWidth;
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
    // A menu built before the picture existed holds this one.
    const ui::SpriteRef handedOut = LevelPicture("levels/test_porch_left");
    const std::shared_ptr<Texture> drawnArt = handedOut->texture;

    const LevelPicturesReport report = PrepareLevelPictures(*renderer, levels.path(), catalogue);
    EXPECT_EQ(report.rendered, 1);
    EXPECT_EQ(report.missing, 1);
    const ui::SpriteRef left = LevelPicture("levels/test_porch_left");
    const ui::SpriteRef right = LevelPicture("levels/test_porch_right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left, handedOut) << "the sprite handed out before shows the picture";
    EXPECT_TRUE(IsLevelPicture(handedOut));
    EXPECT_EQ(left->texture, right->texture) << "one picture, two crops";
    EXPECT_LT(right->rect.z, left->rect.z) << "the detail shows it closer";
    EXPECT_EQ(LevelPicture("levels/test_shed_left"), placeholder);

    EXPECT_EQ(PrepareLevelPictures(*renderer, levels.path(), catalogue).cached, 1);
    SetLevelPicture("levels/test_porch_left", nullptr);
    SetLevelPicture("levels/test_porch_right", nullptr);
    EXPECT_EQ(handedOut->texture, drawnArt) << "the placeholder comes back to the same sprite";
}

// The menu of MenuFixture's catalogue on a first run: files for story levels 0 (a house level
// on scene 1) and 2 (the first vehicle level, scene 3) and challenge 0 (scene 7), nothing cached.
class FirstRunPictureTest : public render_testing::GlFixture
{
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;
    static void SetUpTestSuite() { OpenWindow(kWidth, kHeight); }
    void SetUp() override
    {
        ASSERT_TRUE(window) << "no GL window: " << windowError;
        std::string error;
        auto backend = CreateGlRenderBackend(&error);
        ASSERT_TRUE(backend) << error;
        RenderSettings::Reset();
        CleanableShader::Get();
        game = std::make_unique<menu_testing::MenuFixture>(EngineOptions{.renderBackend = std::move(backend)},
                                                           kWidth, kHeight);
        WriteLevel(levels.path() / "story0.json", "[0.8, 0.1, 0.1]", 1);
        WriteLevel(levels.path() / "story2.json", "[0.1, 0.7, 0.2]", 3);
        WriteLevel(levels.path() / "challenge0.json", "[0.1, 0.2, 0.85]", 7);
    }
    void TearDown() override
    {
        // The sprites outlive the test: the next one starts from the drawn art again.
        for (const jetwash::StoryLevelData& level : menu_testing::MenuCatalogue().storyLevelsData)
        {
            SetLevelPicture(level.leftLevelSprite, nullptr);
            SetLevelPicture(level.rightLevelSprite, nullptr);
        }
        for (const jetwash::ChallengeLevelData& level : menu_testing::MenuCatalogue().challengeLevelsData)
        {
            SetLevelPicture(level.leftLevelSprite, nullptr);
            SetLevelPicture(level.rightLevelSprite, nullptr);
        }
        for (int mode = 0; mode < 5; ++mode)
        {
            SetModePicture(mode, nullptr);
        }
        game.reset();
        RenderSettings::Reset();
    }

    LevelPicturesReport Prepare()
    {
        return PrepareLevelPictures(game->harness->services().renderer, levels.path(),
                                    menu_testing::MenuCatalogue(),
                                    &game->harness->world().scenes().persistentScene());
    }
    int PicturesShown()
    {
        int shown = 0;
        for (const char* name : {"levels/story0_left", "levels/story2_left", "levels/challenge0_left"})
        {
            shown += IsLevelPicture(LevelPicture(name)) ? 1 : 0;
        }
        return shown;
    }
    ui::SpriteRef ShownBy(const std::string& _object, int _child = -1)
    {
        GameObject* object = game->Named(_object);
        if (object && _child >= 0)
        {
            object = object->child(_child);
        }
        const ui::Image* image = object ? object->GetComponent<ui::Image>() : nullptr;
        return image ? image->sprite() : nullptr;
    }

    testing_support::TempDir levels;
    std::unique_ptr<menu_testing::MenuFixture> game;
};

TEST_F(FirstRunPictureTest, TheMenuComesUpAtOnceAndEachPictureReachesTheSpritesItAlreadyShows)
{
    const ui::SpriteRef handedOut = LevelPicture("levels/story0_left");
    const ui::SpriteRef airArt = ModePicture(static_cast<int>(jetwash::ModeType::AirFlyingMode));
    const std::shared_ptr<Texture> airTexture = airArt->texture;

    const LevelPicturesReport report = Prepare();
    EXPECT_EQ(report.queued, 3);
    EXPECT_EQ(report.rendered + report.cached, 0);
    EXPECT_EQ(PicturesShown(), 0) << "nothing is drawn before the first frame";
    ASSERT_TRUE(game->Named("LevelPictureMaker"));

    game->Start(0, 0, false); // the menu's first two frames, behind its loading panel
    EXPECT_TRUE(game->Shows("LoadingPanel"));
    EXPECT_LE(PicturesShown(), 2) << "a frame drew more than one picture";

    // The worker takes real time; the frames go on meanwhile, one picture a frame at most. The
    // story mode is opened as soon as the start-up lets it, drawn yet or not.
    int shown = PicturesShown();
    bool opened = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while ((game->Named("LevelPictureMaker") || !opened) && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game->harness->Step();
        const int now = PicturesShown();
        EXPECT_LE(now - shown, 1) << "one frame drew more than one picture";
        shown = now;
        opened = opened || (!game->Shows("LoadingPanel") && game->Press("HomePanelBtn0"));
    }
    ASSERT_TRUE(opened);
    ASSERT_FALSE(game->Named("LevelPictureMaker")) << "the maker removes itself when done";
    EXPECT_EQ(PicturesShown(), 3);
    EXPECT_TRUE(IsLevelPicture(handedOut));
    EXPECT_EQ(ShownBy("ModeLevelSelectedBtn0", 0), LevelPicture("levels/story0_left"));
    const ui::SpriteRef details = game->menu().modeLevelRightSprite->sprite();
    EXPECT_TRUE(IsLevelPicture(details)) << "the details panel shows it";
    EXPECT_EQ(details->texture, handedOut->texture);

    // Each mode card shows its first level with a file, cropped to the card's shape, or its
    // drawn art when the mode has none.
    struct Card
    {
        int mode;
        const char* level; // whose picture it shows
    };
    for (const Card card : {Card{0, "levels/story0_left"}, Card{1, "levels/challenge0_left"},
                            Card{2, "levels/story2_left"}, Card{3, "levels/story0_left"}, Card{4, nullptr}})
    {
        SCOPED_TRACE(card.mode);
        const ui::SpriteRef picture = ShownBy("HomePanelBtn" + std::to_string(card.mode), 0);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture, ModePicture(card.mode));
        if (!card.level)
        {
            EXPECT_EQ(picture, airArt);
            EXPECT_EQ(picture->texture, airTexture);
            continue;
        }
        EXPECT_EQ(picture->texture, LevelPicture(card.level)->texture);
        EXPECT_NEAR(picture->rect.z / picture->rect.w, 1.6f, 0.01f);
    }
    game->harness->Step();
    if (const std::optional<Image> home = game->harness->services().renderer.ReadPixels())
    {
        Keep(*home, "level-picture-first-run-home");
    }

    // Every picture was cached: the next run reads them all before its menu is built.
    EXPECT_EQ(CachedPictures(game->harness->dataDir()).size(), 3u);
    const LevelPicturesReport again = Prepare();
    EXPECT_EQ(again.cached, 3);
    EXPECT_EQ(again.queued, 0);
    EXPECT_FALSE(game->Named("LevelPictureMaker"));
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

// Painted beside the frames: a name shows a coarse copy of its placeholder at once and the full
// one once the worker has painted it, on the sprite it already handed out; a real picture given
// meanwhile stays.
TEST(LevelPlaceholderTest, InTheBackgroundANameShowsACoarseCopyAtOnceThenItsFullPlaceholder)
{
    testing_support::Harness harness;
    PaintPlaceholdersInBackground(harness.world().scenes().persistentScene());
    const ui::SpriteRef shed = LevelPicture("levels/test_later_shed_right");
    const ui::SpriteRef porch = LevelPicture("levels/test_later_porch_left");
    ASSERT_TRUE(shed && porch);
    EXPECT_EQ(shed->texture->width(), 480 / 8);
    EXPECT_EQ(porch->texture->width(), 320 / 8);
    EXPECT_EQ(porch->texture->height(), 200 / 8);
    const ui::SpriteRef real = ui::Sprite::Create(std::make_shared<Texture>(64, 36));
    SetLevelPicture("levels/test_later_shed_right", real);

    // The worker paints in the order asked, so the shed's is in by the time the porch's is.
    while (porch->texture->width() != 320)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        harness.Step();
    }
    EXPECT_EQ(porch->texture->height(), 200);
    EXPECT_EQ(porch->rect.z, 320.0f);
    EXPECT_EQ(shed->texture, real->texture) << "the real picture stays";
    EXPECT_EQ(LevelPicture("levels/test_later_porch_left"), porch);
}

} // namespace
