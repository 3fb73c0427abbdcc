#include "game/scenes/LevelReloader.h"

#include "game/content/LevelPieces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Notices.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"

#include <map>
#include <string>
#include <system_error>

namespace jetwash
{

namespace
{
constexpr const char* kRetiredPrefix = "(replaced) ";

// The names of the objects a level file's content puts into its scene.
std::vector<std::string> ContentNames(const LevelFile& _level)
{
    std::vector<std::string> names{"Sun", "EnvTesting"};
    for (const EnvironmentPiece& piece : _level.environment.pieces)
    {
        names.push_back(piece.sceneObjectName);
    }
    for (const CleanableObjectSpec& object : _level.cleanableObjects)
    {
        names.push_back(object.sceneObjectName);
    }
    return names;
}

struct Carried
{
    int maskSize = 0;
    bool completed = false;
    DirtyObject::CarriedMask mask;
};
} // namespace

bool LevelReloader::ReadStamp(const std::filesystem::path& _file, Stamp& _stamp)
{
    std::vector<std::filesystem::path> files = PieceFiles(_file);
    files.insert(files.begin(), _file);
    Stamp stamp;
    for (const std::filesystem::path& file : files)
    {
        std::error_code failure;
        const auto time = std::filesystem::last_write_time(file, failure);
        const auto size = failure ? 0 : std::filesystem::file_size(file, failure);
        if (failure)
        {
            return false; // an editor between removing and renaming: look again next time
        }
        stamp.push_back({file, time, size});
    }
    _stamp = std::move(stamp);
    return true;
}

void LevelReloader::Start()
{
    ReadStamp(options.liveReloadFile, seen);
    nextCheck = engine::Time::realtimeSinceStartup() + kCheckInterval;
}

void LevelReloader::Update()
{
    if (finishPending)
    {
        FinishReload();
        return;
    }
    const double now = engine::Time::realtimeSinceStartup();
    if (now < nextCheck)
    {
        return;
    }
    nextCheck = now + kCheckInterval;
    Stamp stamp;
    if (!ReadStamp(options.liveReloadFile, stamp) || stamp == seen)
    {
        return;
    }
    // Until the level controller has its state, the restore at its start would miss the rebuild.
    if (GameController::instance && !GameController::instance->hasGameData())
    {
        return;
    }
    seen = stamp;
    Reload();
}

bool LevelReloader::Reload()
{
    // 1. The file must load as a whole, for this scene.
    LoadedLevelFile loaded = LoadLevelFile(options.liveReloadFile);
    if (loaded.level && loaded.level->sceneIndex != level.sceneIndex)
    {
        loaded = {std::nullopt, options.liveReloadFile.string() + ": sceneIndex: changed from " +
                                    std::to_string(level.sceneIndex) + " to " +
                                    std::to_string(loaded.level->sceneIndex) +
                                    "; restart the game to move the level"};
    }
    if (!loaded.level)
    {
        engine::Notices::ReportProblem(loaded.error);
        return false;
    }

    // 2. What each cleanable object carries over, by name, before its object goes.
    std::map<std::string, Carried> carried;
    CleaningManager* manager = CleaningManager::instance.get();
    engine::Scene& scene = gameObject().scene();
    for (const CleanableObjectSpec& spec : level.cleanableObjects)
    {
        engine::GameObject* object = scene.Find(spec.sceneObjectName);
        const DirtyObject* dirty = object ? object->GetComponent<DirtyObject>() : nullptr;
        std::optional<DirtyObject::CarriedMask> mask = dirty ? dirty->CarryMask() : std::nullopt;
        if (mask)
        {
            carried[spec.sceneObjectName] = {spec.dirtMask.size, dirty->isCompleted, std::move(*mask)};
        }
    }
    RetireContent();

    // 3. The manager starts its registration over; the new objects register when they start.
    GameController* controller = GameController::instance.get();
    keepRewards = controller && controller->levelComplete;
    if (manager)
    {
        keptCoinsReward = manager->totalCoinsReward;
        keptTicketReward = manager->totalTicketReward;
        manager->dirtyObjects.clear();
        manager->totalObjects = 0;
        manager->objectCleaned = 0;
        manager->rayDistance = loaded.level->rayDistance;
        manager->brushUnit = loaded.level->brushUnit;
        manager->totalCoinsReward = loaded.level->totalCoinsReward;
        manager->totalTicketReward = loaded.level->totalTicketReward;
    }

    // 4. The new content, with the masks carried over where name and size match.
    level = std::move(*loaded.level);
    BuildLevelContent(scene, level, options);
    carriedCompletions.assign(level.cleanableObjects.size(), false);
    for (size_t i = 0; i < level.cleanableObjects.size(); ++i)
    {
        const CleanableObjectSpec& spec = level.cleanableObjects[i];
        const auto it = carried.find(spec.sceneObjectName);
        engine::GameObject* object = scene.Find(spec.sceneObjectName);
        DirtyObject* dirty = object ? object->GetComponent<DirtyObject>() : nullptr;
        if (it == carried.end() || !dirty || it->second.maskSize != spec.dirtMask.size)
        {
            continue;
        }
        dirty->carriedMask = std::move(it->second.mask);
        carriedCompletions[i] = it->second.completed;
    }

    // 5. The level controller's values from the file; the player stays where it is.
    if (engine::GameObject* spawn = scene.Find("PlayerSpawnPoint"))
    {
        spawn->transform().SetLocalPosition(level.spawnPosition);
        spawn->transform().SetLocalEulerAngles({level.spawnPitch, level.spawnYaw, 0.0f});
    }
    if (controller)
    {
        controller->sceneStainLevel = level.sceneStainLevel;
        controller->gameData.cleanedObjects = carriedCompletions;
    }
    finishPending = true;
    return true;
}

// The old objects leave the frame's rays and drawing now and the scene at the frame's end; their
// names are freed at once so that the new objects are found by theirs.
void LevelReloader::RetireContent()
{
    engine::Scene& scene = gameObject().scene();
    std::vector<engine::GameObject*> retired;
    for (const std::string& name : ContentNames(level))
    {
        if (engine::GameObject* object = scene.Find(name); object && !object->IsDestroying())
        {
            retired.push_back(object);
            object->SetName(kRetiredPrefix + name); // before the next Find: names may repeat
        }
    }
    for (engine::GameObject* object : retired)
    {
        object->SetActive(false);
        engine::Destroy(*object);
    }
}

// Every new object has started and registered: completions and the progress follow them.
void LevelReloader::FinishReload()
{
    finishPending = false;
    if (CleaningManager* manager = CleaningManager::instance.get())
    {
        manager->SetCleaningObjects(carriedCompletions);
        if (keepRewards)
        {
            manager->totalCoinsReward = keptCoinsReward;
            manager->totalTicketReward = keptTicketReward;
        }
        manager->UpdateOverallProgress();
    }
    engine::Notices::Inform("Reloaded " + options.liveReloadFile.filename().string());
}

LevelFile LatestLevelFile(const LevelFile& _loaded, const std::filesystem::path& _file)
{
    LoadedLevelFile now = LoadLevelFile(_file);
    if (!now.level)
    {
        engine::Notices::ReportProblem(now.error);
        return _loaded;
    }
    return now.level->sceneIndex == _loaded.sceneIndex ? std::move(*now.level) : _loaded;
}

LevelReloader& AddLevelReloader(engine::Scene& _scene, const LevelFile& _level,
                                const LevelSceneOptions& _options)
{
    auto& reloader = _scene.CreateObject("LevelReloader").AddComponent<LevelReloader>();
    reloader.level = _level;
    reloader.options = _options;
    return reloader;
}

} // namespace jetwash
