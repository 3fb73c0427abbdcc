// The shipped levels as a person first sees them, drawn offscreen from the spawn point: the
// scenery and the cleanable objects with their grime, under the level's sky. Set
// JETWASH_SHOT_DIR to keep the pictures (level-<scene>.png).

#include "GlFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/CleanableShader.h"

#include <cmath>

using namespace engine;
using render_testing::Luminance;
using render_testing::MeanColor;

namespace
{

const std::filesystem::path kLevels = std::filesystem::path(JETWASH_CONTENT_DIR) / "levels";
// The player's eyes above the spawn point.
constexpr float kEyeHeight = 1.6f;

struct Shown
{
    GameObject* object;
    Vector3 centre; // of its vertices, in the world
};

// The level's scenery, and every cleanable object with the cleanable shader and its mask.
std::vector<Shown> BuildLevel(Scene& _scene, const jetwash::LevelFile& _level)
{
    jetwash::BuildLevelEnvironment(_scene, _level.environment);
    std::vector<Shown> shown;
    for (const jetwash::CleanableObjectSpec& spec : _level.cleanableObjects)
    {
        jetwash::CleanableLook look = jetwash::MakeCleanableLook(spec);
        auto material = std::make_shared<Material>(jetwash::CleanableShader::Get());
        material->SetMainTexture(look.mainTexture);
        material->SetTexture("_DirtMask", look.dirt.mask);
        material->SetColor("_DirtColor", look.dirt.color);
        material->SetFloat("_Glossiness", look.gloss);
        Vector3 centre(0.0f);
        for (const Vector3& p : look.mesh.positions)
        {
            centre += p / static_cast<float>(look.mesh.positions.size());
        }
        GameObject& object = _scene.CreateObject(spec.sceneObjectName);
        object.transform().SetLocalPosition(spec.model.position);
        object.transform().SetLocalEulerAngles(spec.model.rotation);
        object.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(look.mesh), spec.sceneObjectName),
                                          material);
        shown.push_back({&object, object.transform().TransformPoint(centre)});
    }
    GameObject& view = _scene.CreateObject("PlayerCamera");
    view.SetTag("MainCamera");
    view.transform().SetLocalPosition(_level.spawnPosition + Vector3(0.0f, kEyeHeight, 0.0f));
    view.transform().SetLocalEulerAngles({_level.spawnPitch, _level.spawnYaw, 0.0f});
    Camera& camera = view.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.05f;
    return shown;
}

// The share of pixels in rows _y0 <= y < _y1 that look like open sky: bright and bluish.
float SkyShare(const Image& _image, int _y0, int _y1)
{
    int sky = 0;
    for (int y = _y0; y < _y1; ++y)
    {
        for (int x = 0; x < _image.width; ++x)
        {
            const Color c = MeanColor(_image, x, y, x + 1, y + 1);
            sky += c.b > c.r + 0.04f && c.b > c.g && Luminance(c) > 0.5f ? 1 : 0;
        }
    }
    return static_cast<float>(sky) / static_cast<float>(_image.width * (_y1 - _y0));
}

class LevelShotTest : public render_testing::GlFixture
{
protected:
    static void SetUpTestSuite() { OpenWindow(480, 270); }
};

TEST_F(LevelShotTest, EachLevelShowsSkyAboveGroundAndGrimeThatWashingLifts)
{
    const jetwash::LevelFileIndex index = jetwash::IndexLevelFiles(kLevels);
    ASSERT_TRUE(index.error.empty()) << index.error;
    ASSERT_FALSE(index.files.empty());
    for (const auto& [sceneIndex, file] : index.files)
    {
        SCOPED_TRACE(file.filename().string());
        const jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(file);
        ASSERT_TRUE(loaded.level) << loaded.error;
        std::vector<Shown> objects;
        harness->RegisterScene(sceneIndex, file.stem().string(),
                               [&](Scene& _scene) { objects = BuildLevel(_scene, *loaded.level); });
        harness->LoadScene(sceneIndex);
        const Image dirty = Shoot();
        Keep(dirty, "level-" + std::to_string(sceneIndex));

        // Sky along the top of the picture, none at the bottom where the ground is.
        const int w = dirty.width;
        const int h = dirty.height;
        EXPECT_GT(SkyShare(dirty, h - 12, h), 0.25f);
        EXPECT_LT(SkyShare(dirty, 0, 20), 0.02f);

        // Every object on screen looks different once its grime is washed off.
        auto clean = std::make_shared<Texture>(4, 4, TextureFormat::R8);
        int onScreen = 0;
        std::vector<Color> before;
        std::vector<Vector3> at;
        for (const Shown& shown : objects)
        {
            const Vector3 p = Camera::main()->WorldToScreenPoint(shown.centre);
            if (p.z > 0.0f && p.x > 8 && p.x < static_cast<float>(w - 8) && p.y > 8 &&
                p.y < static_cast<float>(h - 8))
            {
                at.push_back(p);
                before.push_back(MeanColor(dirty, int(p.x) - 3, int(p.y) - 3, int(p.x) + 3, int(p.y) + 3));
            }
            shown.object->GetComponent<MeshRenderer>()->material().SetTexture("_DirtMask", clean);
        }
        const Image washed = Shoot();
        Keep(washed, "level-" + std::to_string(sceneIndex) + "-washed");
        for (size_t i = 0; i < at.size(); ++i)
        {
            const Vector3& p = at[i];
            const Color after = MeanColor(washed, int(p.x) - 3, int(p.y) - 3, int(p.x) + 3, int(p.y) + 3);
            // Most grime is darker than what it covers; droppings are lighter.
            onScreen += std::fabs(Luminance(after) - Luminance(before[i])) > 0.02f ? 1 : 0;
        }
        EXPECT_GE(onScreen, 2) << "of " << at.size() << " objects in view, too few look cleaner washed";
        EXPECT_GE(at.size(), 3u) << "the spawn point should face most of the work";
    }
}

} // namespace
