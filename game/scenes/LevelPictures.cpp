/*
 * Turns level files into menu pictures and keeps them in a disk cache. PlanLevelPictures maps the
 * catalogue's levels and mode cards to files; PrepareLevelPictures looks each file up in the cache
 * and either draws the misses at once or queues them for a LevelPictureMaker. Drawing comes in two
 * halves: MakeLevelPictureParts builds meshes and textures without a scene, then
 * RenderLevelPicture puts them in a temporary scene and reads the pixels back. StoreLevelPicture
 * writes a finished picture before it clears the file's older ones, and ShowLevelPicture cuts the
 * menu sprites from it.
 */
#include "game/scenes/LevelPictures.h"

#include "engine/core/Hash.h"

#include "game/scenes/LevelScene.h"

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
#include "game/scenes/LevelPictureMaker.h"
#include "game/ui/MenuArt.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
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
// Added to the spawn point's height for the camera, so a spawn at height 0 is seen from 1.6. Not
// used when the level has a start cut-scene.
constexpr float kEyeHeight = 1.6f;
// 4 MiB, or 4,194,304 bytes: the limit given to ReadFileBytes when a level file is read for
// hashing.
constexpr size_t kMaxLevelFileBytes = 4u << 20;

// FNV-1a: a quick fingerprint of a small file, not a defence against forgery.
std::uint64_t Fingerprint(const engine::Bytes& _bytes)
{
    // The file's bytes are hashed first, then the version, width and height are chained on with
    // the running hash as the seed. Changing any of the three therefore gives an unchanged file a
    // new cache name, and its old picture is no longer found.
    std::uint64_t hash = engine::Fnv1a64(_bytes.data(), _bytes.size());
    for (const std::uint64_t extra :
         {kPictureVersion, std::uint64_t{kLevelPictureWidth}, std::uint64_t{kLevelPictureHeight}})
    {
        std::uint8_t little[8];
        for (int i = 0; i < 8; ++i)
        {
            // Lowest byte first, so the hash does not depend on the machine's byte order: 512
            // (0x200) becomes 00 02 followed by six zeros, and 288 (0x120) becomes 20 01 followed
            // by six zeros.
            little[i] = static_cast<std::uint8_t>(extra >> (8 * i));
        }
        hash = engine::Fnv1a64(little, sizeof little, hash);
    }
    return hash;
}

// Where the start cut-scene begins, else the player's eyes at the spawn point.
void PlaceCamera(engine::Transform& _camera, const LevelFile& _level)
{
    // Only the first key matters, since the picture is a single still; the rest of the cut-scene
    // is ignored.
    if (!_level.startCutScene.keys.empty())
    {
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
    // When the directory cannot be opened, the error code overload yields an end iterator, so the
    // loop below runs zero times and nothing is deleted.
    const fs::path directory = fs::path(engine::Application::persistentDataPath()) / kLevelPictureDirectory;
    const std::string prefix = _levelFile.stem().string() + "-";
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, failure))
    {
        const std::string name = entry.path().filename().string();
        // The length test protects levels whose stem starts with this one. For "level" the prefix
        // "level-" has 6 characters, so a match has exactly 6 + 16 + 4 = 26; "level-2-" plus a
        // hash and ".png" has 28 and is kept. The 16 is the fixed number of hash digits
        // LevelPictureCacheName writes.
        if (name != _keep && name.rfind(prefix, 0) == 0 && entry.path().extension() == ".png" &&
            name.size() == prefix.size() + 16 + 4)
        {
            SerializationManager::DeleteFileInDirectory(kLevelPictureDirectory, name);
        }
    }
}

// A crop of the picture's middle at the aspect, _share of its height tall.
engine::Vector4 MiddleCrop(float _width, float _height, float _aspect, float _share)
{
    // The width limits the height so that the crop never leaves the picture. At 512 x 288 with
    // aspect 1.6 and share 1, min(288, 320) gives 288 and the width is 460.8, leaving 25.6 at each
    // side. With aspect 1.5 and share 0.8 the crop is 345.6 x 230.4 at (83.2, 28.8).
    const float height = std::min(_height * _share, _width / _aspect);
    const float width = height * _aspect;
    return {(_width - width) * 0.5f, (_height - height) * 0.5f, width, height};
}

bool HasFile(const LevelFileIndex& _index, int _sceneIndex)
{
    return _index.Find(_sceneIndex).has_value();
}

struct CacheLookup
{
    // Tells a file that could not be read (false, name empty) from a plain cache miss (true, name
    // set, no image). Only the second is worth drawing.
    bool readable = false;
    std::string name;
    std::optional<engine::Image> image;
};

// The file's cache name, and its picture when the cache holds a sound one.
CacheLookup LookUpCache(const fs::path& _levelFile)
{
    CacheLookup lookup;
    const std::optional<engine::Bytes> bytes = engine::ReadFileBytes(_levelFile, kMaxLevelFileBytes);
    if (!bytes)
    {
        return lookup;
    }
    lookup.readable = true;
    lookup.name = LevelPictureCacheName(_levelFile, *bytes);
    // A cached image of any other size counts as a miss, so callers can rely on the fixed picture
    // size and the file is drawn again.
    if (std::optional<engine::Image> cached = SerializationManager::LoadImage(
            kLevelPictureDirectory, lookup.name, engine::ImageSize{kLevelPictureWidth, kLevelPictureHeight});
        cached && cached->width == kLevelPictureWidth && cached->height == kLevelPictureHeight)
    {
        lookup.image = std::move(cached);
    }
    return lookup;
}

// Reads and checks the file as a level. A failure is logged with its reason and returned as empty,
// so callers just leave the placeholder.
std::optional<LevelFile> ReadLevel(const fs::path& _levelFile)
{
    LoadedLevelFile loaded = LoadLevelFile(_levelFile);
    if (!loaded.level)
    {
        engine::Debug::LogWarning("no picture of " + _levelFile.string() + ": " + loaded.error);
    }
    return std::move(loaded.level);
}
} // namespace

std::optional<LevelPictureParts> MakeLevelPictureParts(LevelFile _level, const std::atomic<bool>* _stop)
{
    const auto stopped = [_stop]
    {
        // Without a flag the work always runs to its end. Relaxed order is enough because the flag
        // only asks for a stop; no other data is handed over through it.
        return _stop && _stop->load(std::memory_order_relaxed);
    };
    LevelPictureParts parts;
    parts.pieces.reserve(_level.environment.pieces.size());
    for (const EnvironmentPiece& piece : _level.environment.pieces)
    {
        if (stopped())
        {
            return std::nullopt;
        }
        parts.pieces.push_back(MakeEnvironmentPieceLook(piece));
    }
    parts.objects.reserve(_level.cleanableObjects.size());
    for (const CleanableObjectSpec& spec : _level.cleanableObjects)
    {
        if (stopped())
        {
            return std::nullopt;
        }
        parts.objects.push_back(MakeCleanableLook(spec));
    }
    // Moved last, because both loops above still read the level's pieces and objects.
    parts.level = std::move(_level);
    return parts;
}

std::optional<engine::Image> RenderLevelPicture(engine::Renderer& _renderer, LevelPictureParts _parts,
                                                int _width, int _height)
{
    engine::World* world = engine::World::Current();
    if (!world)
    {
        return std::nullopt;
    }
    // Refers into _parts, which lives until the function returns. Moving the pieces out below
    // leaves this member untouched.
    const LevelFile& level = _parts.level;
    const std::unique_ptr<engine::RenderTarget> target = _renderer.CreateRenderTarget(_width, _height);
    // A copy, not a reference: the settings are shared by the whole program, and this is what gets
    // put back once the picture scene is gone.
    const engine::RenderSettingsData saved = engine::RenderSettings::current();
    std::optional<engine::Image> image;
    {
        engine::Scene scene(world->lifecycle(), -1, "LevelPicture");
        BuildLevelEnvironment(scene, level.environment, std::move(_parts.pieces));
        // The specs and their looks are paired by index, so the shorter list bounds the loop.
        const size_t objects = std::min(level.cleanableObjects.size(), _parts.objects.size());
        for (size_t i = 0; i < objects; ++i)
        {
            AddCleanableLook(scene, level.cleanableObjects[i], _parts.objects[i]);
        }
        engine::GameObject& rig = scene.CreateObject("PictureCamera");
        PlaceCamera(rig.transform(), level);
        engine::Camera& camera = rig.AddComponent<engine::Camera>();
        camera.SetEnabled(false); // drawn here only, never in a frame
        camera.fieldOfView = 55.0f;
        camera.nearClipPlane = 0.05f;
        camera.cullingMask = 1 << kPictureLayer;
        // Done after everything has been created, the camera rig included. An object added later
        // would miss the layer and so be left out of the picture by the culling mask.
        for (engine::GameObject* object : scene.AllObjects())
        {
            object->SetLayer(kPictureLayer);
        }
        engine::GameObject* sunObject = scene.Find("Sun");
        const engine::Light* sun = sunObject ? sunObject->GetComponent<engine::Light>() : nullptr;
        _renderer.RenderCamera(camera, *target, sun);
        // Read back inside the block, while the scene still exists; the image holds the result
        // after the scene is destroyed.
        image = target->ReadPixels();
    }
    engine::RenderSettings::current() = saved;
    return image;
}

std::optional<engine::Image> RenderLevelPicture(engine::Renderer& _renderer, const LevelFile& _level,
                                                int _width, int _height)
{
    std::optional<LevelPictureParts> parts = MakeLevelPictureParts(_level);
    return parts ? RenderLevelPicture(_renderer, std::move(*parts), _width, _height) : std::nullopt;
}

std::string LevelPictureCacheName(const fs::path& _levelFile, const engine::Bytes& _bytes)
{
    char hash[17];
    // Zero-padded to exactly 16 digits, which with the terminator fills the 17 characters.
    // ForgetOlderPictures recognises pictures by this length, so the two must change together.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fingerprint(_bytes)));
    return _levelFile.stem().string() + "-" + hash + ".png";
}

bool StoreLevelPicture(const fs::path& _levelFile, const std::string& _name, const engine::Bytes& _png)
{
    // Saving comes first: if it fails, the older pictures stay where they are.
    if (!SerializationManager::SaveAsset(kLevelPictureDirectory, _name, _png).ok)
    {
        return false;
    }
    ForgetOlderPictures(_levelFile, _name);
    return true;
}

LevelPictureResult LevelPictureOf(engine::Renderer& _renderer, const fs::path& _levelFile)
{
    CacheLookup cache = LookUpCache(_levelFile);
    if (!cache.readable)
    {
        return {};
    }
    if (cache.image)
    {
        return {std::move(cache.image), LevelPictureSource::Cache};
    }
    const std::optional<LevelFile> level = ReadLevel(_levelFile);
    if (!level)
    {
        return {};
    }
    std::optional<engine::Image> image = RenderLevelPicture(_renderer, *level);
    if (!image)
    {
        return {};
    }
    // A picture that cannot be cached is still shown; it is drawn again next time.
    StoreLevelPicture(_levelFile, cache.name, engine::EncodePng(*image));
    // The encoding above has already read the image, so it can be moved out here.
    return {std::move(image), LevelPictureSource::Rendered};
}

std::vector<LevelPictureUse> PlanLevelPictures(const fs::path& _levelsDir, const LevelManager& _catalogue)
{
    const LevelFileIndex index = IndexLevelFiles(_levelsDir, &_catalogue);
    std::vector<LevelPictureUse> uses;
    std::map<int, size_t> byScene; // levels that share a scene share its picture
    auto useOf = [&](int _sceneIndex) -> LevelPictureUse*
    {
        const std::optional<fs::path> file = index.Find(_sceneIndex);
        if (!file)
        {
            return nullptr;
        }
        // Holds an index rather than a pointer, since adding a use may move the vector's elements.
        // For the same reason the pointer returned by useOf is good only until the next call and
        // is used at once.
        auto [it, added] = byScene.try_emplace(_sceneIndex, uses.size());
        if (added)
        {
            uses.push_back({*file, {}, {}});
        }
        return &uses[it->second];
    };
    for (const StoryLevelData& level : _catalogue.storyLevelsData)
    {
        if (LevelPictureUse* use = useOf(level.sceneIndex))
        {
            use->levelSprites.emplace_back(level.leftLevelSprite, level.rightLevelSprite);
        }
    }
    for (const ChallengeLevelData& level : _catalogue.challengeLevelsData)
    {
        if (LevelPictureUse* use = useOf(level.sceneIndex))
        {
            use->levelSprites.emplace_back(level.leftLevelSprite, level.rightLevelSprite);
        }
    }
    // Covers the values 0 up to and including AirFlyingMode; a mode numbered above it would get no
    // card.
    for (int mode = 0; mode <= static_cast<int>(ModeType::AirFlyingMode); ++mode)
    {
        std::optional<int> first;
        if (mode == static_cast<int>(ModeType::ChallengeMode))
        {
            for (const ChallengeLevelData& level : _catalogue.challengeLevelsData)
            {
                if (HasFile(index, level.sceneIndex))
                {
                    first = level.sceneIndex;
                    break;
                }
            }
        }
        else
        {
            for (const StoryLevelData& level : _catalogue.storyLevelsData)
            {
                // The story mode accepts any story level, while a themed mode accepts only levels
                // of its own type. A mode with no match that has a file is left out and keeps its
                // card as it is.
                const bool listed =
                    mode == static_cast<int>(ModeType::StoryMode) || static_cast<int>(level.modeType) == mode;
                if (listed && HasFile(index, level.sceneIndex))
                {
                    first = level.sceneIndex;
                    break;
                }
            }
        }
        if (first)
        {
            // Never null, and adds no new use: the level has a file, and the two loops over the
            // catalogue have already entered its scene.
            useOf(*first)->modes.push_back(mode);
        }
    }
    return uses;
}

void ShowLevelPicture(const engine::Image& _image, const LevelPictureUse& _use)
{
    std::shared_ptr<engine::Texture> texture = engine::Texture::FromImage(_image);
    if (!texture)
    {
        return;
    }
    texture->useMipmaps = true; // the list shrinks it to a third
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    const float w = static_cast<float>(_image.width);
    const float h = static_cast<float>(_image.height);
    // Each sprite shares ownership of the one texture, so the picture is uploaded once however
    // many sprites show it.
    const auto crop = [&texture](const engine::Vector4& _rect)
    {
        return engine::ui::Sprite::Create(texture, _rect, engine::Vector4(0.0f), 1.0f);
    };
    // The placeholders' shapes: 1.6 wide for the button and the mode card, 1.5 for the detail.
    const engine::ui::SpriteRef list = crop(MiddleCrop(w, h, 1.6f, 1.0f));
    const engine::ui::SpriteRef detail = crop(MiddleCrop(w, h, 1.5f, 0.8f));
    for (const auto& [left, right] : _use.levelSprites)
    {
        SetLevelPicture(left, list);
        SetLevelPicture(right, detail);
    }
    if (!_use.modes.empty())
    {
        // Same shape as the list crop but closer: 368.64 x 230.4 out of 512 x 288.
        const engine::ui::SpriteRef card = crop(MiddleCrop(w, h, 1.6f, 0.8f));
        for (const int mode : _use.modes)
        {
            SetModePicture(mode, card);
        }
    }
}

LevelPicturesReport PrepareLevelPictures(engine::Renderer& _renderer, const fs::path& _levelsDir,
                                         const LevelManager& _catalogue, engine::Scene* _background)
{
    const auto start = std::chrono::steady_clock::now();
    LevelPicturesReport report;
    // Every level keeps its placeholder until its picture is shown or queued.
    report.missing =
        static_cast<int>(_catalogue.storyLevelsData.size() + _catalogue.challengeLevelsData.size());
    std::vector<LevelPictureJob> jobs;
    for (LevelPictureUse& use : PlanLevelPictures(_levelsDir, _catalogue))
    {
        std::optional<engine::Image> image;
        // Three ways on from here: without a background the picture is fetched or drawn now; with
        // one, a cached picture is shown now and a readable, valid level is queued. Anything else
        // leaves the image empty, and its levels stay counted as missing.
        if (!_background)
        {
            LevelPictureResult result = LevelPictureOf(_renderer, use.file);
            report.rendered += result.source == LevelPictureSource::Rendered ? 1 : 0;
            report.cached += result.source == LevelPictureSource::Cache ? 1 : 0;
            image = std::move(result.image);
        }
        else if (CacheLookup cache = LookUpCache(use.file); cache.image)
        {
            ++report.cached;
            image = std::move(cache.image);
        }
        else if (std::optional<LevelFile> level = cache.readable ? ReadLevel(use.file) : std::nullopt)
        {
            ++report.queued;
            // Must come before the use is moved into the job, which would take its sprite list
            // along. A file shared by three levels lowers the count by three.
            report.missing -= static_cast<int>(use.levelSprites.size());
            jobs.push_back({std::move(use), std::move(cache.name), std::move(*level)});
            continue;
        }
        if (image)
        {
            ShowLevelPicture(*image, use);
            report.missing -= static_cast<int>(use.levelSprites.size());
        }
    }
    if (!jobs.empty())
    {
        // The background is not null here, as jobs are only queued when one was given.
        _background->CreateObject("LevelPictureMaker")
            .AddComponent<LevelPictureMaker>()
            .Begin(_renderer, std::move(jobs));
    }
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Debug::Log("level pictures: " + std::to_string(report.rendered) + " rendered, " +
                       std::to_string(report.cached) + " from the cache, " + std::to_string(report.queued) +
                       " to draw over the next frames, " + std::to_string(report.missing) +
                       " placeholders, " + std::to_string(static_cast<int>(report.milliseconds)) + " ms");
    return report;
}

} // namespace jetwash
