/*
 * Turns level files into menu pictures, drawing one only when the cache has no usable copy.
 * PrepareLevelPictures walks the catalogue's story and challenge lists and asks LevelPictureOf
 * once per scene. That function names the cache item after a fingerprint of the file's bytes,
 * tries to load it, and otherwise parses the level, has RenderLevelPicture draw it and saves the
 * PNG. The resulting image is cut into two sprites and registered under the level's sprite names.
 * Drawing goes through the global render settings, so RenderLevelPicture saves them first and puts
 * them back last.
 */
#include "game/menu/LevelPictures.h"

#include "game/gameplay/LevelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"
#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFileIndex.h"
#include "game/core/SerializationManager.h"
#include "game/gameplay/CleanableShader.h"
#include "game/levels/LevelManager.h"
#include "game/menu/MenuArt.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <system_error>

namespace jetwash
{

namespace
{
namespace fs = std::filesystem;

// The picture scene's objects and camera keep to a layer of their own, so that no other
// camera draws them and the picture shows nothing else.
constexpr int kPictureLayer = 31;
// Bumped when pictures of the same file would come out differently (size, framing, look).
constexpr std::uint64_t kPictureVersion = 1;
// Added to the spawn point's height when there is no cut-scene: a spawn at y = 2 puts the camera
// at y = 3.6.
constexpr float kEyeHeight = 1.6f;
// 4u << 20 is 4,194,304 bytes, the limit handed to ReadFileBytes.
constexpr size_t kMaxLevelFileBytes = 4u << 20;

// FNV-1a: a quick fingerprint of a small file, not a defence against forgery.
std::uint64_t Fingerprint(const engine::Bytes& _bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::uint8_t _byte)
    {
        // The xor comes before the multiplication, which is what makes this the 1a variant; the
        // product wraps modulo 2^64 as unsigned arithmetic does. Changing the order or a constant
        // changes every cache name, so all pictures would be drawn again.
        hash ^= _byte;
        hash *= 1099511628211ull;
    };
    for (const std::uint8_t byte : _bytes)
    {
        mix(byte);
    }
    // The version and the picture size go into the hash after the file's bytes, so raising
    // kPictureVersion or changing a dimension gives an unchanged level file a new cache name.
    for (const std::uint64_t extra :
         {kPictureVersion, std::uint64_t{kLevelPictureWidth}, std::uint64_t{kLevelPictureHeight}})
    {
        // Feeds the value lowest byte first by shifting, so the result does not depend on the
        // machine's byte order.
        for (int shift = 0; shift < 64; shift += 8)
        {
            mix(static_cast<std::uint8_t>(extra >> shift));
        }
    }
    return hash;
}

// Where the start cut-scene begins, else the player's eyes at the spawn point.
void PlaceCamera(engine::Transform& _camera, const LevelFile& _level)
{
    if (!_level.startCutScene.keys.empty())
    {
        // Only the first key counts: the camera stands at its position and faces from there
        // towards its lookAt point.
        const CameraKey& first = _level.startCutScene.keys.front();
        _camera.SetPositionAndRotation(first.position, engine::LookRotation(first.lookAt - first.position));
        return;
    }
    _camera.SetLocalPosition(_level.spawnPosition + engine::Vector3(0.0f, kEyeHeight, 0.0f));
    _camera.SetLocalEulerAngles({_level.spawnPitch, _level.spawnYaw, 0.0f});
}

// Removes the file's older pictures: "<stem>-<hash>.png" with another hash.
void ForgetOlderPictures(const fs::path& _levelFile, const std::string& _keep)
{
    const fs::path directory = fs::path(engine::Application::persistentDataPath()) / kLevelPictureDirectory;
    const std::string prefix = _levelFile.stem().string() + "-";
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, failure))
    {
        const std::string name = entry.path().filename().string();
        // The length test (16 hash digits plus the 4 characters of ".png") protects files whose
        // stem merely begins the same way. For the stem "dock" a picture's name has 5 + 16 + 4 =
        // 25 characters, so a picture of "dock-old", with 29, is left alone although it also
        // starts with "dock-".
        if (name != _keep && name.rfind(prefix, 0) == 0 && entry.path().extension() == ".png" &&
            name.size() == prefix.size() + 16 + 4)
        {
            SerializationManager::DeleteFileInDirectory(kLevelPictureDirectory, name);
        }
    }
}

// The list button shows most of the picture; the detail view a closer crop of its middle.
void ShowOnSprites(const engine::Image& _image, const std::string& _left, const std::string& _right)
{
    // Both sprites are cut from this one texture; without it the function leaves the two names as
    // they were.
    std::shared_ptr<engine::Texture> texture = engine::Texture::FromImage(_image);
    if (!texture)
    {
        return;
    }
    texture->useMipmaps = true; // the list shrinks it to a third
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    const float w = static_cast<float>(_image.width);
    const float h = static_cast<float>(_image.height);
    // The placeholders' shapes: 1.6 wide for the button, 1.5 for the detail.
    const float leftWidth = std::min(w, h * 1.6f);
    // For a 512 x 288 picture the button's crop is 460.8 wide at full height, starting at x =
    // 25.6. The detail's crop is 230.4 high and 345.6 wide, starting at (83.2, 28.8). The min
    // calls keep both crops inside an image narrower than those shapes.
    const float rightHeight = h * 0.8f;
    const float rightWidth = std::min(w, rightHeight * 1.5f);
    SetLevelPicture(_left, engine::ui::Sprite::Create(texture, {(w - leftWidth) * 0.5f, 0.0f, leftWidth, h},
                                                      engine::Vector4(0.0f), 1.0f));
    SetLevelPicture(_right,
                    engine::ui::Sprite::Create(
                        texture, {(w - rightWidth) * 0.5f, (h - rightHeight) * 0.5f, rightWidth, rightHeight},
                        engine::Vector4(0.0f), 1.0f));
}
} // namespace

std::optional<engine::Image> RenderLevelPicture(engine::Renderer& _renderer, const LevelFile& _level,
                                                int _width, int _height)
{
    engine::World* world = engine::World::Current();
    if (!world)
    {
        return std::nullopt;
    }
    const std::unique_ptr<engine::RenderTarget> target = _renderer.CreateRenderTarget(_width, _height);
    // A copy by value, taken before the level's environment is built. Every path from here on must
    // reach the restore at the end, or the picture's settings would stay in force for the running
    // scene.
    const engine::RenderSettingsData saved = engine::RenderSettings::current();
    std::optional<engine::Image> image;
    {
        // The enclosing block ends the scene's life before the settings are restored, so its
        // teardown cannot affect the restored values. The pixels must be read inside the block.
        engine::Scene scene(world->lifecycle(), -1, "LevelPicture");
        BuildLevelEnvironment(scene, _level.environment);
        for (const CleanableObjectSpec& spec : _level.cleanableObjects)
        {
            AddCleanableLook(scene, spec, MakeCleanableLook(spec));
        }
        engine::GameObject& rig = scene.CreateObject("PictureCamera");
        PlaceCamera(rig.transform(), _level);
        engine::Camera& camera = rig.AddComponent<engine::Camera>();
        camera.SetEnabled(false); // drawn here only, never in a frame
        camera.fieldOfView = 55.0f;
        camera.nearClipPlane = 0.05f;
        camera.cullingMask = 1 << kPictureLayer;
        // Must run after the last object is created: the camera's mask admits this layer alone, so
        // an object added later on another layer would be absent from the picture.
        for (engine::GameObject* object : scene.AllObjects())
        {
            object->SetLayer(kPictureLayer);
        }
        // The light is found by the object name "Sun"; a level without one is drawn with a null
        // sun.
        engine::GameObject* sunObject = scene.Find("Sun");
        const engine::Light* sun = sunObject ? sunObject->GetComponent<engine::Light>() : nullptr;
        _renderer.RenderCamera(camera, *target, sun);
        image = target->ReadPixels();
    }
    engine::RenderSettings::current() = saved;
    return image;
}

std::string LevelPictureCacheName(const fs::path& _levelFile, const engine::Bytes& _bytes)
{
    // Sixteen hexadecimal digits and the terminator. The zero padding keeps the length fixed,
    // which ForgetOlderPictures relies on to recognise a picture's name.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fingerprint(_bytes)));
    return _levelFile.stem().string() + "-" + hash + ".png";
}

LevelPictureResult LevelPictureOf(engine::Renderer& _renderer, const fs::path& _levelFile)
{
    const std::optional<engine::Bytes> bytes = engine::ReadFileBytes(_levelFile, kMaxLevelFileBytes);
    if (!bytes)
    {
        return {};
    }
    const std::string name = LevelPictureCacheName(_levelFile, *bytes);
    // A cached image of another size counts as a miss and is drawn anew, so a hit has the
    // dimensions LevelPictureResult promises.
    if (std::optional<engine::Image> cached = SerializationManager::LoadImage(kLevelPictureDirectory, name);
        cached && cached->width == kLevelPictureWidth && cached->height == kLevelPictureHeight)
    {
        return {std::move(cached), LevelPictureSource::Cache};
    }
    const LoadedLevelFile loaded = LoadLevelFile(_levelFile);
    if (!loaded.level)
    {
        engine::Debug::LogWarning("no picture of " + _levelFile.string() + ": " + loaded.error);
        return {};
    }
    std::optional<engine::Image> image = RenderLevelPicture(_renderer, *loaded.level);
    // Nothing is saved here, so a later call tries the drawing again.
    if (!image)
    {
        return {};
    }
    // A picture that cannot be cached is still shown; it is drawn again next time.
    if (SerializationManager::SaveAsset(kLevelPictureDirectory, name, engine::EncodePng(*image)).ok)
    {
        // Runs only after the new picture is saved; a failed save leaves the older files in place.
        ForgetOlderPictures(_levelFile, name);
    }
    return {std::move(image), LevelPictureSource::Rendered};
}

LevelPicturesReport PrepareLevelPictures(engine::Renderer& _renderer, const fs::path& _levelsDir,
                                         const LevelManager& _catalogue)
{
    const auto start = std::chrono::steady_clock::now();
    LevelPicturesReport report;
    const LevelFileIndex index = IndexLevelFiles(_levelsDir, &_catalogue);
    std::map<int, LevelPictureResult> byScene; // levels that share a scene share its picture
    auto show = [&](int _sceneIndex, const std::string& _left, const std::string& _right)
    {
        // The entry is inserted before any work, so a scene without a file or picture is
        // remembered as empty and not tried again in this call.
        auto [it, added] = byScene.try_emplace(_sceneIndex);
        if (added)
        {
            if (const std::optional<fs::path> file = index.Find(_sceneIndex))
            {
                it->second = LevelPictureOf(_renderer, *file);
            }
            // Rendered and cached count scenes, while missing counts levels: three levels sharing
            // one drawn scene add 1 to rendered, but three sharing a scene with no picture add 3
            // to missing.
            report.rendered += it->second.source == LevelPictureSource::Rendered ? 1 : 0;
            report.cached += it->second.source == LevelPictureSource::Cache ? 1 : 0;
        }
        if (it->second.image)
        {
            ShowOnSprites(*it->second.image, _left, _right);
        }
        else
        {
            ++report.missing;
        }
    };
    for (const StoryLevelData& level : _catalogue.storyLevelsData)
    {
        show(level.sceneIndex, level.leftLevelSprite, level.rightLevelSprite);
    }
    for (const ChallengeLevelData& level : _catalogue.challengeLevelsData)
    {
        show(level.sceneIndex, level.leftLevelSprite, level.rightLevelSprite);
    }
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Debug::Log("level pictures: " + std::to_string(report.rendered) + " rendered, " +
                       std::to_string(report.cached) + " from the cache, " + std::to_string(report.missing) +
                       " placeholders, " + std::to_string(static_cast<int>(report.milliseconds)) + " ms");
    return report;
}

} // namespace jetwash
