// Every level scene as the player first sees it, drawn offscreen: the level built from its file,
// the player template placed at the spawn point with gun 0 in hand, dressed in its first skin
// and spraying. Set JETWASH_SHOT_DIR to keep the pictures (level-scene-<scene>.png).

#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/scenes/LevelScene.h"

using namespace engine;
using render_testing::Luminance;
using render_testing::MeanColor;

namespace
{

const std::filesystem::path kContent = JETWASH_CONTENT_DIR;

class LevelSceneShotTest : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(480, 270); }
};

// The player as the level controller spawns it, with gun 0 shown and its water on.
GameObject& PlacePlayer(Scene& _scene, const jetwash::LevelFile& _level,
                        const std::vector<jetwash::GunData>& _guns)
{
    GameObject& player = jetwash::MakePlayerPrefab(_guns).Instantiate(_scene);
    player.transform().SetPositionAndRotation(_level.spawnPosition, Euler(0.0f, _level.spawnYaw, 0.0f));
    player.child(0)->transform().SetLocalEulerAngles({_level.spawnPitch, 0.0f, 0.0f});
    auto* guns = player.GetComponent<jetwash::PlayerGuns>();
    const jetwash::GunRef& gun = guns->gunRef[0];
    gun.gunMaterialObject->GetComponent<MeshRenderer>()->SetSharedMaterial(
        jetwash::MakeGunSkinMaterial(_guns[0].gunSkins[0].skinMaterial));
    gun.gun->SetActive(true);
    gun.particleSystem->SetActive(true);
    player.SetActive(true);
    return player;
}

// Spread of luminance over a grid of cells: a blank or washed-out frame has next to none.
float LuminanceSpread(const Image& _image)
{
    float low = 1.0f;
    float high = 0.0f;
    for (int y = 0; y + 10 <= _image.height; y += 10)
    {
        for (int x = 0; x + 10 <= _image.width; x += 10)
        {
            const float l = Luminance(MeanColor(_image, x, y, x + 10, y + 10));
            low = std::min(low, l);
            high = std::max(high, l);
        }
    }
    return high - low;
}

TEST_F(LevelSceneShotTest, EachLevelOpensOnItsMainObjectWithTheGunInHandAndWaterFlying)
{
    const jetwash::LoadedContent content = jetwash::LoadGameContent(kContent);
    ASSERT_TRUE(content.content) << content.error;
    const std::vector<jetwash::GunData>& guns = content.content->guns;
    const jetwash::LevelFileIndex index = jetwash::IndexLevelFiles(kContent / "levels");
    ASSERT_TRUE(index.error.empty()) << index.error;
    for (const auto& [sceneIndex, file] : index.files)
    {
        SCOPED_TRACE(file.filename().string());
        const jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(file);
        ASSERT_TRUE(loaded.level) << loaded.error;
        harness->RegisterScene(sceneIndex, file.stem().string(),
                               [&](Scene& _scene) { jetwash::BuildLevelScene(_scene, *loaded.level, guns); });
        harness->LoadScene(sceneIndex);
        PlacePlayer(harness->activeScene(), *loaded.level, guns);
        harness->Step(60); // the jet reaches its target
        const Image shot = Shoot();
        Keep(shot, "level-scene-" + std::to_string(sceneIndex));

        EXPECT_GT(LuminanceSpread(shot), 0.3f) << "not a blank frame";
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->gameObject().name(), "CameraHolder");
        // The first cleanable object is the level's main work: its middle is well inside the view.
        const jetwash::CleanableObjectSpec& main = loaded.level->cleanableObjects.front();
        const auto* workRenderer =
            harness->activeScene().Find(main.sceneObjectName)->GetComponent<MeshRenderer>();
        const Vector3 p = camera->WorldToScreenPoint(workRenderer->worldBounds().center());
        EXPECT_GT(p.z, 0.0f);
        EXPECT_TRUE(
            p.x > static_cast<float>(shot.width) * 0.15f && p.x < static_cast<float>(shot.width) * 0.85f &&
            p.y > static_cast<float>(shot.height) * 0.15f && p.y < static_cast<float>(shot.height) * 0.85f)
            << main.sceneObjectName << " at " << p.x << ", " << p.y;
    }
}

} // namespace
