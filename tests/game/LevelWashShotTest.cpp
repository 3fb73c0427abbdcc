// Every level washed as a player washes it, drawn offscreen: the level controller brings the
// player and the HUD, the player faces the work, the washer is switched on through the HUD and
// the gun's water strikes the object through its real dirty-object code. Where the jet landed the object now
// shows its clean paint, the dirt left keeps its look, the highlight lights up only that dirt, and the HUD's
// bar and texts show the wash where they are laid out. Set JETWASH_SHOT_DIR to keep the pictures
// (level-wash-<scene>-<stage>.png).

#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/input/FirstPersonController.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/hud/UIController.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using render_testing::ColorDistance;
using render_testing::Luminance;
using render_testing::MaxLuminance;
using render_testing::MeanColor;

namespace
{

const std::filesystem::path kContent = JETWASH_CONTENT_DIR;
constexpr int kCell = 4; // pictures are compared in cells of this many pixels a side

// The persistent game manager over the shipped catalogues, as the menu scene brings it.
jetwash::GameManager& AddGameManager(testing_support::Harness& _harness, const jetwash::GameContent& _content)
{
    jetwash::GameManager& record = _harness.world()
                                       .scenes()
                                       .persistentScene()
                                       .CreateObject("GameManager")
                                       .AddComponent<jetwash::GameManager>();
    record.guns = _content.guns;
    record.levelManager = _content.levelManager;
    return record;
}

struct Box
{
    int x0, y0, x1, y1;
};

// Where the object's bounds show on screen, clipped to the picture.
Box ScreenBox(const GameObject& _object, const Image& _image)
{
    const Bounds b = _object.GetComponent<MeshRenderer>()->worldBounds();
    Vector2 low(1e9f);
    Vector2 high(-1e9f);
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                             (i & 4) ? b.max.z : b.min.z);
        const Vector3 p = Camera::main()->WorldToScreenPoint(corner);
        low = glm::min(low, Vector2(p));
        high = glm::max(high, Vector2(p));
    }
    return {std::clamp(static_cast<int>(low.x), 0, _image.width),
            std::clamp(static_cast<int>(low.y), 0, _image.height),
            std::clamp(static_cast<int>(high.x), 0, _image.width),
            std::clamp(static_cast<int>(high.y), 0, _image.height)};
}

Box BoxOf(const GameObject& _object)
{
    const ui::UiRect r = _object.GetComponent<ui::RectTransform>()->screenRect();
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.xMax()),
            static_cast<int>(r.yMax())};
}

Color Mean(const Image& _image, const Box& _box)
{
    return MeanColor(_image, _box.x0, _box.y0, _box.x1, _box.y1);
}

// The middle of an object's bounds.
Vector3 CentreOf(const GameObject& _object)
{
    return _object.GetComponent<MeshRenderer>()->worldBounds().center();
}

// Turns the player to face the level's main work (its first cleanable object), or, when that is
// beyond the jet's reach, the nearest cleanable object, as a player would before spraying.
void FaceWork(Scene& _scene, const jetwash::LevelFile& _level, GameObject& _player)
{
    constexpr float kReach = 10.0f;                // metres; the jet carries a little further
    Transform& head = Camera::main()->transform(); // the camera holder, which pitches
    const Vector3 eye = head.position();
    jetwash::DirtyObject* work =
        _scene.Find(_level.cleanableObjects.front().sceneObjectName)->GetComponent<jetwash::DirtyObject>();
    if (glm::distance(CentreOf(work->gameObject()), eye) > kReach)
    {
        for (GameObject* object : _scene.AllObjects())
        {
            auto* dirty = object->GetComponent<jetwash::DirtyObject>();
            if (dirty &&
                glm::distance(CentreOf(*object), eye) < glm::distance(CentreOf(work->gameObject()), eye))
            {
                work = dirty;
            }
        }
    }
    const Vector3 to = glm::normalize(CentreOf(work->gameObject()) - eye);
    _player.transform().SetRotation(Euler(0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f));
    head.SetLocalRotation(Euler(-glm::degrees(std::asin(to.y)), 0.0f, 0.0f));
    _player.GetComponent<jetwash::FirstPersonController>()->m_MouseLook.Init(_player.transform(), head);
}

class LevelWashShotTest : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(640, 360); }

    // A picture of the scene alone, without the HUD over it.
    Image ShootScene()
    {
        jetwash::UIController::instance->gamePlayCanvas->SetActive(false);
        Image image = Shoot();
        jetwash::UIController::instance->gamePlayCanvas->SetActive(true);
        return image;
    }
};

struct ShippedLevel
{
    int sceneIndex;
    std::filesystem::path file;
};

// How the test's listing names a case's parameter.
void PrintTo(const ShippedLevel& _level, std::ostream* _out)
{
    *_out << _level.file.filename().string();
}

// The shipped level files by scene index; none when they cannot be indexed (the test of the
// index says why).
std::vector<ShippedLevel> ShippedLevels()
{
    std::vector<ShippedLevel> levels;
    for (const auto& [sceneIndex, file] : jetwash::IndexLevelFiles(kContent / "levels").files)
    {
        levels.push_back({sceneIndex, file});
    }
    return levels;
}

// The file's stem in the letters, digits and underscores that a test's name allows.
std::string TestName(const ShippedLevel& _level)
{
    std::string name = _level.file.stem().string();
    for (char& c : name)
    {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

class EveryLevelWashShotTest : public LevelWashShotTest, public ::testing::WithParamInterface<ShippedLevel>
{
};

TEST_P(EveryLevelWashShotTest, TheJetShowsTheCleanPaintWhereItLandsAndTheHighlightLightsUpTheDirtLeft)
{
    const int sceneIndex = GetParam().sceneIndex;
    const std::filesystem::path& file = GetParam().file;
    const jetwash::LoadedContent content = jetwash::LoadGameContent(kContent);
    ASSERT_TRUE(content.content) << content.error;
    // The player's record as the menu leaves it: a fresh player, given a gun that can clean the
    // level.
    jetwash::GameManager& record = AddGameManager(*harness, *content.content);
    harness->Step(2);
    ASSERT_TRUE(record.isDataLoaded);
    const std::string name = "level-wash-" + std::to_string(sceneIndex) + "-";
    const jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(file);
    ASSERT_TRUE(loaded.level) << loaded.error;
    // In hand, the first gun strong enough for every object of the level.
    const std::vector<jetwash::GunData>& guns = content.content->guns;
    const auto gun = std::find_if(guns.begin(), guns.end(),
                                  [&](const jetwash::GunData& _gun)
                                  { return _gun.stainLevel >= loaded.level->sceneStainLevel; });
    ASSERT_NE(gun, guns.end());
    record.AddPurchasedGunIndex(static_cast<int>(gun - guns.begin()));
    record.SetCurrentGunIndex(static_cast<int>(gun - guns.begin()));
    harness->RegisterScene(sceneIndex, file.stem().string(),
                           [&](Scene& _scene)
                           { jetwash::BuildLevelScene(_scene, *loaded.level, content.content->guns); });
    harness->LoadScene(sceneIndex);
    // The start cut-scene, then play from the spawn point.
    for (int i = 0;
         i < 100 && !(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
         ++i)
    {
        harness->Step(1, 0.1);
    }
    ASSERT_TRUE(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
    ASSERT_TRUE(jetwash::UIController::instance);
    jetwash::UIController& hud = *jetwash::UIController::instance;
    harness->StepSeconds(1.0); // the body settles on the ground
    ASSERT_TRUE(jetwash::GameController::instance->player);
    FaceWork(harness->activeScene(), *loaded.level, *jetwash::GameController::instance->player);
    harness->Step(2);
    const Vector3 eye = Camera::main()->transform().position();
    const Image start = ShootScene();
    const Image startHud = Shoot();
    Keep(startHud, name + "start");

    hud.EnableWaterParticleBtnClicked();
    harness->StepSeconds(3.0);
    hud.EnableWaterParticleBtnClicked();
    harness->StepSeconds(2.0); // the last drops land or fade

    // The object the jet cleaned most.
    jetwash::DirtyObject* struck = nullptr;
    for (GameObject* object : harness->activeScene().AllObjects())
    {
        auto* dirty = object->GetComponent<jetwash::DirtyObject>();
        if (dirty && dirty->cleanedPixels > 0 && (!struck || dirty->cleanedPixels > struck->cleanedPixels))
        {
            struck = dirty;
        }
    }
    ASSERT_NE(struck, nullptr) << "the jet cleaned nothing";
    EXPECT_FALSE(struck->isCompleted);
    const Image washed = ShootScene();
    const Image washedHud = Shoot();
    Keep(washedHud, name + "washed");

    jetwash::CleaningManager::instance->HighlightDustPart();
    harness->StepSeconds(0.5); // ramped up
    const Image highlighted = ShootScene();
    Keep(highlighted, name + "highlight");

    struck->SetDirtMaskToBlack(); // the object as it looks once done
    const Image clean = ShootScene();
    Keep(clean, name + "clean");

    // Cell by cell over the struck object: where a finished wash changes the look, the jet
    // either moved it towards the clean paint or left it as it was.
    const Box box = ScreenBox(struck->gameObject(), clean);
    EXPECT_LT(glm::distance(Camera::main()->transform().position(), eye), 1e-3f) << "the view stood still";
    int dirt = 0;
    int lifted = 0;
    int left = 0;
    int wrong = 0;
    float litLeft = 0.0f;
    float litLifted = 0.0f;
    int fullyLifted = 0;
    for (int y = box.y0; y + kCell <= box.y1; y += kCell)
    {
        for (int x = box.x0; x + kCell <= box.x1; x += kCell)
        {
            const Box cell{x, y, x + kCell, y + kCell};
            const Color s = Mean(start, cell);
            const Color w = Mean(washed, cell);
            const Color c = Mean(clean, cell);
            const Color h = Mean(highlighted, cell);
            const float toClean = ColorDistance(s, c);
            if (toClean < 0.08f)
            {
                continue;
            }
            ++dirt;
            if (ColorDistance(w, s) < 0.02f)
            {
                ++left;
                litLeft += Luminance(h) - Luminance(w);
            }
            else if (ColorDistance(w, c) < toClean)
            {
                ++lifted;
                if (ColorDistance(w, c) < 0.03f)
                {
                    ++fullyLifted;
                    litLifted += ColorDistance(h, w);
                }
            }
            else
            {
                ++wrong;
            }
        }
    }
    EXPECT_GE(lifted, 4) << "the jet's path shows clean paint";
    EXPECT_GE(left, 4) << "dirt the jet missed is still there";
    EXPECT_LE(wrong, (lifted + left) / 20) << "washing moves the look only towards clean";
    ASSERT_GT(left, 0);
    EXPECT_GT(litLeft / static_cast<float>(left), 0.1f) << "the highlight lights up the dirt left";
    if (fullyLifted > 0)
    {
        EXPECT_LT(litLifted / static_cast<float>(fullyLifted), 0.05f) << "and nothing that is clean";
    }

    // The HUD: the object's bar filled to its share from the left, the rest the empty track
    // it was at the start; the object's name and the overall figure drawn in their places.
    GameObject& fillObject = hud.currentObjectCleaningSlider->gameObject();
    const Box bar = BoxOf(fillObject);
    ASSERT_GT(bar.x1 - bar.x0, 20);
    const float fill = hud.currentObjectCleaningSlider->fillAmount();
    EXPECT_GT(fill, 0.0f);
    const int filled = bar.x0 + static_cast<int>(static_cast<float>(bar.x1 - bar.x0) * fill);
    const int by0 = bar.y0 + (bar.y1 - bar.y0) * 3 / 10;
    const int by1 = bar.y0 + (bar.y1 - bar.y0) * 7 / 10;
    if (filled - bar.x0 > 8)
    {
        const Box fillPart{bar.x0 + 3, by0, filled - 3, by1};
        EXPECT_GT(ColorDistance(Mean(washedHud, fillPart), Mean(startHud, fillPart)), 0.15f);
    }
    const Box rest{filled + 4, by0, bar.x1 - 3, by1};
    EXPECT_LT(ColorDistance(Mean(washedHud, rest), Mean(startHud, rest)), 0.05f);
    for (const Handle<ui::Text>* text : {&hud.currentObjectNameTxt, &hud.overallCleaningProgressTxt})
    {
        const Box r = BoxOf((*text)->gameObject());
        EXPECT_GT(MaxLuminance(washedHud, r.x0, r.y0, r.x1, r.y1), Luminance(Mean(washedHud, r)) + 0.3f)
            << (*text)->gameObject().name();
    }
}

// One test a level, so that each runs as a test of its own, beside the others.
INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevelWashShotTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& _info)
                         { return TestName(_info.param); });

// The cases above come from this index: were it to fail, there would be none.
TEST(LevelWashShotLevels, TheShippedLevelsAreIndexed)
{
    const jetwash::LevelFileIndex index = jetwash::IndexLevelFiles(kContent / "levels");
    ASSERT_TRUE(index.error.empty()) << index.error;
    EXPECT_FALSE(index.files.empty());
}

// A washed car seen from beside its front wheel: the clean tyre is dark rubber all over, with no
// specks of the body's red paint in it.
TEST_F(LevelWashShotTest, ACleanTyreIsPlainRubberWithoutSpecksOfPaint)
{
    const jetwash::LoadedContent content = jetwash::LoadGameContent(kContent);
    ASSERT_TRUE(content.content) << content.error;
    const jetwash::LoadedLevelFile loaded =
        jetwash::LoadLevelFile(kContent / "levels" / "mossy_driveway.json");
    ASSERT_TRUE(loaded.level) << loaded.error;
    AddGameManager(*harness, *content.content);
    harness->Step(2);
    harness->RegisterScene(loaded.level->sceneIndex, "Level",
                           [&](Scene& _scene)
                           { jetwash::BuildLevelScene(_scene, *loaded.level, content.content->guns); });
    harness->LoadScene(loaded.level->sceneIndex);
    for (int i = 0;
         i < 100 && !(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
         ++i)
    {
        harness->Step(1, 0.1);
    }
    ASSERT_TRUE(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
    GameObject* car = harness->activeScene().Find("FamilyCar");
    ASSERT_TRUE(car);
    car->GetComponent<jetwash::DirtyObject>()->SetDirtMaskToBlack();

    // The camera a metre and a half out from the right front wheel, looking at its hub; the
    // player's own look and gun out of the way.
    GameObject& player = *jetwash::GameController::instance->player;
    player.GetComponent<jetwash::FirstPersonController>()->SetEnabled(false);
    jetwash::GameController::instance->HidePreviousGun();
    constexpr float kRadius = 0.33f; // the car recipe's default wheel
    const Vector3 hub = car->transform().TransformPoint({0.79f + 0.1f, kRadius, 4.3f * 0.5f * 0.68f});
    const Vector3 eye = car->transform().TransformPoint({2.4f, kRadius + 0.2f, 4.3f * 0.5f * 0.68f});
    Transform& head = Camera::main()->transform();
    head.SetPosition(eye);
    const Vector3 to = glm::normalize(hub - eye);
    head.SetRotation(Euler(-glm::degrees(std::asin(to.y)), glm::degrees(std::atan2(to.x, to.z)), 0.0f));
    const Image picture = ShootScene();
    Keep(picture, "clean-tyre");

    // The tyre's side face on screen, inside its rim; reddish pixels there are paint specks.
    const Vector3 centre = Camera::main()->WorldToScreenPoint(hub);
    const Vector3 edge = Camera::main()->WorldToScreenPoint(hub + Vector3(0.0f, kRadius * 0.7f, 0.0f));
    const int half = static_cast<int>(std::fabs(edge.y - centre.y));
    ASSERT_GT(half, 10) << "the wheel fills part of the picture";
    int pixels = 0;
    int specks = 0;
    for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
    {
        for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x)
        {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            {
                continue;
            }
            const std::uint8_t* p =
                &picture
                     .rgba[(static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(picture.width) +
                            static_cast<size_t>(x)) *
                           4];
            ++pixels;
            specks += p[0] > std::max(p[1], p[2]) + 40 ? 1 : 0;
        }
    }
    ASSERT_GT(pixels, 0);
    EXPECT_EQ(specks, 0) << "of " << pixels << " pixels of the tyre";
}

} // namespace
