// The spray shapes against the objects' own brushes on the shipped levels: the player faces the
// level's biggest object within the jet's reach and sweeps the jet across it (turning) and up
// and down it (tilting) for the same time with each choice, from fresh masks, and what the water
// cleaned is compared. Set JETWASH_SWEEP_REPORT=1 to print the figures.

#include "CleaningFixture.h"

#include "engine/render/Camera.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/input/FirstPersonController.h"
#include "game/scenes/LevelScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

using namespace engine;
using namespace jetwash;

namespace
{

const std::filesystem::path kContent = JETWASH_CONTENT_DIR;

enum class Sweep
{
    Across,
    UpAndDown
};

// What a sweep cleaned with each choice: the objects' own brushes, then the three shapes.
struct Figures
{
    int own = 0;
    std::map<SprayShape, int> shapes;
};

class SprayShapeSweepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const LoadedContent loaded = LoadGameContent(kContent);
        ASSERT_TRUE(loaded.content) << loaded.error;
        content = *loaded.content;
        const LevelFileIndex index = IndexLevelFiles(kContent / "levels");
        ASSERT_TRUE(index.error.empty()) << index.error;
        files = index.files;
        record = &harness.world()
                      .scenes()
                      .persistentScene()
                      .CreateObject("GameManager")
                      .AddComponent<GameManager>();
        record->guns = content.guns;
        record->levelManager = content.levelManager;
        harness.Step(2);
    }

    // Loads the level with a gun that cleans all of it and faces its main work.
    void Play(int _scene, const LevelFile& _level)
    {
        const auto gun =
            std::find_if(content.guns.begin(), content.guns.end(),
                         [&](const GunData& _gun) { return _gun.stainLevel >= _level.sceneStainLevel; });
        ASSERT_NE(gun, content.guns.end());
        record->AddPurchasedGunIndex(static_cast<int>(gun - content.guns.begin()));
        record->SetCurrentGunIndex(static_cast<int>(gun - content.guns.begin()));
        harness.RegisterScene(_scene, "Level",
                              [this, &_level](Scene& _s) { BuildLevelScene(_s, _level, content.guns); });
        harness.LoadScene(_scene);
        for (int i = 0; i < 100 && !(GameController::instance && GameController::instance->gameStarted); ++i)
        {
            harness.Step(1, 0.1);
        }
        ASSERT_TRUE(GameController::instance && GameController::instance->gameStarted);
        harness.StepSeconds(1.0); // the body settles on the ground
        const Vector3 eye = Camera::main()->transform().position();
        const DirtyObject* work = nullptr;
        for (const auto& object : CleaningManager::instance->dirtyObjects)
        {
            const float distance = glm::distance(Centre(*object), eye);
            const bool better = !work || object->totalPixels > work->totalPixels;
            if (distance < kReach && better)
            {
                work = object.get();
            }
        }
        if (!work) // the nearest, when nothing is within reach
        {
            for (const auto& object : CleaningManager::instance->dirtyObjects)
            {
                if (!work || glm::distance(Centre(*object), eye) < glm::distance(Centre(*work), eye))
                {
                    work = object.get();
                }
            }
        }
        ASSERT_NE(work, nullptr) << "nothing within reach of the spawn point";
        const Vector3 to = glm::normalize(Centre(*work) - eye);
        yaw = glm::degrees(std::atan2(to.x, to.z));
        pitch = -glm::degrees(std::asin(to.y));
        for (const auto& object : CleaningManager::instance->dirtyObjects)
        {
            ownBrush.push_back({object->ovalWidth, object->ovalHeight});
        }
    }

    static Vector3 Centre(const DirtyObject& _object)
    {
        return _object.GetComponent<MeshRenderer>()->worldBounds().center();
    }

    void Look(float _yaw, float _pitch)
    {
        GameObject& player = *GameController::instance->player;
        Transform& head = Camera::main()->transform();
        player.transform().SetRotation(Euler(0.0f, _yaw, 0.0f));
        head.SetLocalRotation(Euler(_pitch, 0.0f, 0.0f));
        player.GetComponent<FirstPersonController>()->m_MouseLook.Init(player.transform(), head);
    }

    // Texels the jet cleans in one sweep from fresh masks.
    int Wash(SprayShape _shape, Sweep _sweep)
    {
        CleaningManager& manager = *CleaningManager::instance;
        const auto& objects = manager.dirtyObjects;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            DirtyObjectTestAccess::Refill(*objects[i]);
        }
        Look(yaw, pitch);
        harness.Step();
        switch (_shape)
        {
        case SprayShape::None:
            manager.HorizontalWaterSpraySelect(); // the jet as it starts: flat fan, 5 degrees
            for (size_t i = 0; i < objects.size(); ++i)
            {
                objects[i]->UpdateOvalWidthAndHeight(ownBrush[i].first, ownBrush[i].second);
            }
            break;
        case SprayShape::Horizontal:
            manager.HorizontalWaterSpraySelect();
            break;
        case SprayShape::Vertical:
            manager.VerticalWaterSpraySelect();
            break;
        case SprayShape::Straight:
            manager.StraightWaterSpraySelect();
            break;
        }
        // Two passes there and back in two seconds: 12 degrees either way turning, 6 tilting.
        constexpr int kFrames = 120;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const float swing = std::sin(static_cast<float>(frame) / kFrames * 4.0f * 3.14159265f);
            Look(yaw + (_sweep == Sweep::Across ? 12.0f * swing : 0.0f),
                 pitch + (_sweep == Sweep::UpAndDown ? 6.0f * swing : 0.0f));
            harness.Step();
        }
        manager.EnableWaterParticleSystem(false);
        harness.StepSeconds(1.0); // the last drops land
        int cleaned = 0;
        for (const auto& object : objects)
        {
            cleaned += object->cleanedPixels;
        }
        return cleaned;
    }

    Figures Measure(Sweep _sweep)
    {
        Figures figures;
        figures.own = Wash(SprayShape::None, _sweep);
        for (SprayShape shape : {SprayShape::Horizontal, SprayShape::Vertical, SprayShape::Straight})
        {
            figures.shapes[shape] = Wash(shape, _sweep);
        }
        return figures;
    }

    static constexpr float kReach = 13.0f;
    testing_support::Harness harness;
    GameContent content;
    std::map<int, std::filesystem::path> files;
    GameManager* record = nullptr;
    float yaw = 0.0f;
    float pitch = 0.0f;
    std::vector<std::pair<int, int>> ownBrush;
};

// With each level's brush unit, every shape earns its button: the upright fan is the broadest
// when turning, the flat fan when tilting, and both clear about what the objects' own brushes
// do on that sweep; the tight straight jet still clears a good share. Read literally (unit 1)
// the shapes clear a small part of it.
TEST_F(SprayShapeSweepTest, EveryShapeCleansAUsefulShareOnEveryShippedLevel)
{
    const bool report = std::getenv("JETWASH_SWEEP_REPORT") != nullptr;
    for (const auto& [scene, file] : files)
    {
        SCOPED_TRACE(file.filename().string());
        LoadedLevelFile loaded = LoadLevelFile(file);
        ASSERT_TRUE(loaded.level) << loaded.error;
        ownBrush.clear();
        Play(scene, *loaded.level);
        const Figures across = Measure(Sweep::Across);
        const Figures upAndDown = Measure(Sweep::UpAndDown);
        const auto share = [](const Figures& _f, SprayShape _shape)
        {
            return static_cast<double>(_f.shapes.at(_shape)) / std::max(1, _f.own);
        };
        if (report)
        {
            for (const auto& [name, f] : {std::pair{"turning", across}, std::pair{"tilting", upAndDown}})
            {
                std::printf("%s unit %.1f %s: own %d, horizontal %.0f%%, vertical %.0f%%, straight %.0f%%\n",
                            file.filename().c_str(), CleaningManager::instance->brushUnit, name, f.own,
                            100.0 * share(f, SprayShape::Horizontal), 100.0 * share(f, SprayShape::Vertical),
                            100.0 * share(f, SprayShape::Straight));
            }
        }
        ASSERT_GT(across.own, 0) << "the jet missed the work";
        ASSERT_GT(upAndDown.own, 0) << "the jet missed the work";
        EXPECT_GT(share(across, SprayShape::Vertical), 1.0);
        EXPECT_GT(share(across, SprayShape::Vertical), share(across, SprayShape::Horizontal));
        EXPECT_GT(share(upAndDown, SprayShape::Horizontal), 0.9);
        EXPECT_GT(share(upAndDown, SprayShape::Horizontal), share(upAndDown, SprayShape::Vertical));
        EXPECT_GT(share(across, SprayShape::Straight), 0.4);
    }
}

// A level file that does not set the unit still gives every shape a useful brush.
TEST_F(SprayShapeSweepTest, TheDefaultUnitAlsoMakesTheShapesUseful)
{
    // The level whose objects have the broadest brushes of their own.
    const auto level =
        std::find_if(files.begin(), files.end(),
                     [](const auto& _entry) { return _entry.second.filename() == "garden_patio.json"; });
    ASSERT_NE(level, files.end());
    const auto& [scene, file] = *level;
    LoadedLevelFile loaded = LoadLevelFile(file);
    ASSERT_TRUE(loaded.level) << loaded.error;
    loaded.level->brushUnit = kDefaultBrushUnit;
    Play(scene, *loaded.level);
    const Figures across = Measure(Sweep::Across);
    const Figures upAndDown = Measure(Sweep::UpAndDown);
    EXPECT_GT(across.shapes.at(SprayShape::Vertical), across.own);
    EXPECT_GT(upAndDown.shapes.at(SprayShape::Horizontal), 0.85 * upAndDown.own);
    EXPECT_GT(across.shapes.at(SprayShape::Straight), 0.4 * across.own);
}

} // namespace
