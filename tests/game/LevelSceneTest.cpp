// Each shipped level file turned into its level scene as the game builds it, checked for what
// the level's components rely on: cleanable objects that the water's rays can reach from the
// spawn point and read texture coordinates off, the cleaning manager's and level controller's
// values, the cut-scene camera whose clips call back at their ends, and the player template.

#include "Harness.h"

#include "engine/animation/AnimationReceivers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/CleanableShader.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneCamera.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/scenes/LevelScene.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using namespace jetwash;

namespace
{

const std::filesystem::path kContent = JETWASH_CONTENT_DIR;
// Added to the spawn position's y to get the point where the test's rays start.
constexpr float kEyeHeight = 1.6f;

struct ShippedLevel
{
    std::string name;
    LevelFile file;
};

// Loads the levels afresh for each test. One that fails to load is reported and left out, so the
// others are still checked, and the size comparison then fails too. The lower bound of four keeps
// a test that loops over the result from passing on an empty directory. EXPECT is used because
// gtest's ASSERT macros need a function that returns void.
std::vector<ShippedLevel> ShippedLevels()
{
    std::vector<ShippedLevel> levels;
    const LevelFileIndex index = IndexLevelFiles(kContent / "levels");
    EXPECT_TRUE(index.error.empty()) << index.error;
    for (const auto& [scene, path] : index.files)
    {
        LoadedLevelFile loaded = LoadLevelFile(path);
        EXPECT_TRUE(loaded.level) << loaded.error;
        if (loaded.level)
        {
            levels.push_back({path.stem().string(), std::move(*loaded.level)});
        }
    }
    EXPECT_EQ(levels.size(), index.files.size()) << "every shipped level loads";
    EXPECT_GE(levels.size(), 4u);
    return levels;
}

// Hears the cut-scene events on the camera object, with the clip time they came at.
class EventLog : public Behaviour, public AnimationEventReceiver
{
public:
    std::vector<std::pair<std::string, float>> heard;
    void OnAnimationEvent(const std::string& _name) override
    {
        // Asks the Animator on its own object for the time, so the log has to be added to the
        // object that plays the clips.
        heard.emplace_back(_name, GetComponent<Animator>()->stateTime());
    }
};

class LevelSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const LoadedContent content = LoadGameContent(kContent);
        ASSERT_TRUE(content.content) << content.error;
        guns = content.content->guns;
    }
    void Load(const LevelFile& _level, const LevelSceneOptions& _options = {})
    {
        // The options are copied into the lambda because a caller's temporary or the default
        // argument ends with the call. The level is captured by reference, so it must outlive any
        // build of this scene. Each call registers under index 1 again, which lets one test go
        // through several levels.
        harness.RegisterScene(
            1, "Level", [&, _options](Scene& _scene) { BuildLevelScene(_scene, _level, guns, _options); });
        harness.LoadScene(1);
    }

    testing_support::Harness harness;
    std::vector<GunData> guns;
};

// A ray from the player's eyes at the spawn point to a point of the object's surface: the object
// is reached with a texture coordinate the brush can use.
bool ReachableFromSpawn(const LevelFile& _level, GameObject& _object, const MeshData& _mesh)
{
    const Vector3 eye = _level.spawnPosition + Vector3(0.0f, kEyeHeight, 0.0f);
    const int count = _mesh.vertexCount();
    // Samples the vertices to bound the number of rays: 1000 vertices give a stride of 5 and at
    // most 200 rays. With 150 the division gives 0, and max raises it to 1 so that the loop moves
    // on and tries each vertex.
    const int stride = std::max(1, count / 200);
    for (int i = 0; i < count; i += stride)
    {
        const Vector3 normal = _object.transform().TransformDirection(_mesh.normals[static_cast<size_t>(i)]);
        const Vector3 point = _object.transform().TransformPoint(_mesh.positions[static_cast<size_t>(i)]);
        // Just inside the surface, on the side that faces the eye.
        if (glm::dot(normal, eye - point) <= 0.0f)
        {
            continue;
        }
        // A point on the surface itself could be missed by rounding, above all at an edge; aiming
        // 0.02 behind it makes the ray cross the surface.
        const Vector3 target = point - normal * 0.02f;
        RaycastHit hit;
        // The ray may run the level's full rayDistance, and what it hits must be this object, so
        // something standing in front rules the vertex out. A texture coordinate of (0, 0) counts
        // as none: (0.5, 0.5) gives 0.5 and passes, while a length under 0.001 does not. One
        // vertex that passes is enough.
        if (Physics::Raycast(eye, glm::normalize(target - eye), hit,
                             static_cast<float>(_level.rayDistance)) &&
            hit.gameObject() == &_object && glm::dot(hit.textureCoord, hit.textureCoord) > 1e-6f)
        {
            return true;
        }
    }
    // Also the answer for a mesh without vertices, where the loop does not run.
    return false;
}

TEST_F(LevelSceneTest, EveryCleanableObjectIsActiveUniquelyNamedAndWashableFromTheSpawnPoint)
{
    for (const ShippedLevel& level : ShippedLevels())
    {
        SCOPED_TRACE(level.name);
        Load(level.file);
        harness.Step();
        // Made anew for each level: a name may come back in another level, but not twice in the
        // same one.
        std::set<std::string> names;
        int found = 0;
        for (GameObject* object : harness.activeScene().AllObjects())
        {
            auto* dirty = object->GetComponent<DirtyObject>();
            if (!dirty)
            {
                continue;
            }
            ++found;
            SCOPED_TRACE(object->name());
            EXPECT_TRUE(names.insert(object->name()).second) << "the rays tell objects apart by name";
            EXPECT_TRUE(object->activeInHierarchy()) << "registers when the scene starts";
            const auto* renderer = object->GetComponent<MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(renderer->sharedMaterial(), nullptr);
            // Compares addresses, so the material has to use the one shared shader object and not
            // an equal copy.
            EXPECT_EQ(&renderer->sharedMaterial()->shader(), &CleanableShader::Get());
            EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), dirty->_mainTexture);
            ASSERT_TRUE(dirty->_mainTexture && dirty->dirtMaskBase);
            EXPECT_EQ(dirty->dirtMaskBase->format(), TextureFormat::R8);
            EXPECT_FALSE(dirty->objectName.empty());
            const auto* collider = object->GetComponent<MeshCollider>();
            ASSERT_NE(collider, nullptr);
            // The vertices are taken from the collider's mesh because that is what the rays hit;
            // the drawn mesh is not consulted.
            EXPECT_TRUE(ReachableFromSpawn(level.file, *object, *collider->sharedMesh()));
        }
        // The loop checks the objects it meets; this count catches one that the file lists but the
        // scene lacks.
        EXPECT_EQ(found, static_cast<int>(level.file.cleanableObjects.size()));

        // The designer values of the first object, as the file gives them.
        const CleanableObjectSpec& first = level.file.cleanableObjects.front();
        const auto* dirty = harness.activeScene().Find(first.sceneObjectName)->GetComponent<DirtyObject>();
        EXPECT_EQ(dirty->dustRemovePrice, first.dustRemovePrice);
        EXPECT_EQ(dirty->stainLevel, first.stainLevel);
        EXPECT_EQ(dirty->ovalWidth, first.ovalWidth);
        EXPECT_EQ(dirty->ovalHeight, first.ovalHeight);
        EXPECT_FLOAT_EQ(dirty->requiredCleanPercentage, first.requiredCleanPercentage);
        EXPECT_EQ(dirty->objectName, first.objectName);
    }
}

TEST_F(LevelSceneTest, TheManagersCarryTheLevelsValues)
{
    for (const ShippedLevel& level : ShippedLevels())
    {
        SCOPED_TRACE(level.name);
        Load(level.file);
        GameObject* managerObject = harness.activeScene().Find("CleaningManager");
        ASSERT_NE(managerObject, nullptr);
        const auto* manager = managerObject->GetComponent<CleaningManager>();
        EXPECT_EQ(manager->rayDistance, level.file.rayDistance);
        ASSERT_NE(manager->blackTexture, nullptr);
        const Texture& black = *manager->blackTexture;
        EXPECT_EQ(black.format(), TextureFormat::R8);
        EXPECT_EQ(black.wrapMode(), TextureWrapMode::Clamp);
        // Reads one byte per texel, which fits the R8 format checked above; a wider format would
        // leave part of the data unread.
        for (int i = 0; i < black.width() * black.height(); ++i)
        {
            EXPECT_EQ(black.data()[i], 0) << "texel " << i;
        }

        GameObject* controllerObject = harness.activeScene().Find("GameController");
        ASSERT_NE(controllerObject, nullptr);
        const auto* controller = controllerObject->GetComponent<GameController>();
        EXPECT_EQ(controller->sceneStainLevel, level.file.sceneStainLevel);
        EXPECT_TRUE(controller->playerPrefab.valid());
        ASSERT_TRUE(controller->playerSpawnPoint);
        const Vector3 at = controller->playerSpawnPoint->position();
        EXPECT_NEAR(glm::distance(at, level.file.spawnPosition), 0.0f, 1e-4f);
        const Vector3 angles = ToEuler(controller->playerSpawnPoint->rotation());
        // Angles read back from a rotation may come in another turn than the file's: 350 against
        // -10 differs by 360, which remainder folds to 0. The pitch below needs the same
        // treatment.
        EXPECT_NEAR(std::remainder(angles.y - level.file.spawnYaw, 360.0f), 0.0f, 0.01f);
        EXPECT_NEAR(std::remainder(angles.x - level.file.spawnPitch, 360.0f), 0.0f, 0.01f);
        ASSERT_TRUE(controller->cutSceneManager);
        EXPECT_EQ(controller->cutSceneManager->gameObject().name(), "CutSceneCamera");
    }
}

TEST_F(LevelSceneTest, EachCutSceneClipEndsWithItsCompletionEventAtItsEndTime)
{
    for (const ShippedLevel& level : ShippedLevels())
    {
        SCOPED_TRACE(level.name);
        Load(level.file);
        // The clips alone: the level controller would start the start cut-scene itself.
        harness.activeScene().Find("GameController")->GetComponent<GameController>()->StopAllCoroutines();
        GameObject& rig = *harness.activeScene().Find("CutSceneCamera");
        EXPECT_FALSE(rig.GetComponent<Camera>()->isActiveAndEnabled()) << "off while the player plays";
        EXPECT_FALSE(rig.GetComponent<AudioListener>()->isActiveAndEnabled());
        // Added before the first step, so an event that came without a trigger would be heard and
        // fail the check on the idle state.
        auto& events = rig.AddComponent<EventLog>();
        auto* animator = rig.GetComponent<Animator>();
        harness.Step(3);
        EXPECT_EQ(animator->currentStateName(), "Idle");
        EXPECT_TRUE(events.heard.empty());

        // Paired by index with the expected events below. The start clip runs first, so the end
        // trigger is also tested from the state in which the start clip leaves the animator.
        const std::pair<const char*, const CameraClip*> clips[] = {
            {kStartCutSceneTrigger, &level.file.startCutScene},
            {kEndCutSceneTrigger, &level.file.endCutScene}};
        const char* expected[] = {kStartCutSceneEvent, kEndCutSceneEvent};
        for (int c = 0; c < 2; ++c)
        {
            const CameraClip& clip = *clips[c].second;
            // Drops the event of the clip before, so that the counts below belong to this clip
            // alone.
            events.heard.clear();
            animator->SetTrigger(clips[c].first);
            // Stops 0.1 s short of the end. For a clip of 4 s this is 3.9 s, and an event fired
            // early would already be in the log.
            harness.StepSeconds(clip.endTime - 0.1);
            EXPECT_TRUE(events.heard.empty()) << "nothing before the end";
            // Runs well past the end: a clip of 4 s gets 2.2 s more and stands at 6.1 s. A clip
            // that looped would be about halfway through a second pass by then, away from the last
            // pose checked below.
            harness.StepSeconds(0.2 + clip.endTime * 0.5);
            ASSERT_EQ(events.heard.size(), 1u) << "one call, once";
            EXPECT_EQ(events.heard[0].first, expected[c]);
            const CameraKey& last = clip.keys.back();
            EXPECT_LT(glm::distance(rig.transform().position(), last.position), 0.05f)
                << "holds the last pose";
            const Vector3 looking = rig.transform().forward();
            // A dot product of 0.999 between unit vectors allows about 2.5 degrees of error.
            EXPECT_GT(glm::dot(looking, glm::normalize(last.lookAt - last.position)), 0.999f);
        }
    }
}

} // namespace

namespace
{
// Holds the key down for one step and up for the next, so the press is seen by a frame and the key
// is released again before the caller looks at the result or presses another.
void PressKey(testing_support::Harness& _harness, KeyCode _key)
{
    Input::FeedKey(_key, true);
    _harness.Step();
    Input::FeedKey(_key, false);
    _harness.Step();
}

TEST_F(LevelSceneTest, DevelopersGetALightingSwitchBetweenTheLevelsDayAndNightSets)
{
    const std::vector<ShippedLevel> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    const LevelFile& level = levels.front().file;
    // The test needs a level with a night set; the first shipped level has to provide it, as the
    // values below are read from it without another check.
    ASSERT_TRUE(level.environment.night);
    Load(level);
    EXPECT_FALSE(harness.activeScene().Find("EnvTesting")) << "walking keys switch nothing in play";

    Input::Reset();
    Load(level, LevelSceneOptions{.lightingSwitch = true});
    ASSERT_TRUE(harness.activeScene().Find("EnvTesting"));
    // Looked up after the second Load, because the sun of the first scene went with that scene.
    const Light* sun = harness.activeScene().Find("Sun")->GetComponent<Light>();
    const RenderSettingsData& settings = RenderSettings::current();
    // A copy of the handle, not a reference to the settings' field. A reference would follow the
    // switch, and the last comparison would then hold the skybox against itself.
    const auto day = settings.skybox;
    PressKey(harness, KeyCode::S);
    EXPECT_FLOAT_EQ(sun->intensity, level.environment.night->sunIntensity);
    EXPECT_EQ(settings.ambientSkyColor, level.environment.night->ambientSky);
    EXPECT_EQ(settings.fogColor, level.environment.night->fogColor);
    EXPECT_EQ(settings.skybox->GetColor("_TopColor"), level.environment.night->skyTop);
    PressKey(harness, KeyCode::A);
    EXPECT_FLOAT_EQ(sun->intensity, level.environment.sunIntensity);
    EXPECT_EQ(settings.skybox->GetColor("_TopColor"), day->GetColor("_TopColor"));
    // Input is static state, so it is reset to keep these key presses from reaching the next test.
    Input::Reset();
}
} // namespace
