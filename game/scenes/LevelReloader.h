#pragma once

// The level designer's loop (--dev): watches the file the level scene was read from and, once
// it is saved, rebuilds the level's environment, lighting, scenery and cleanable objects in
// place. The player, the HUD, the level controller and the time are left as they are; an object
// whose name and mask size are unchanged keeps its working mask (and its completion), and the
// cleaning manager's registration, the saved flags and the HUD's overall progress follow the new
// objects. A file that does not load changes nothing and is shown as a notice
// ("file:line: field: problem").
//
// The file's change time and size are read once a second of real time (the world's clock, so a
// paused level reloads too and a manual clock drives it in tests). The rebuild takes two frames:
// the new objects are made in the frame that sees the change, and once they have started (and
// registered) the next frame restores completions and the progress. Main thread only.

#include "engine/core/Behaviour.h"
#include "game/content/LevelFile.h"
#include "game/scenes/LevelScene.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace jetwash
{

class LevelReloader : public engine::Behaviour
{
public:
    static constexpr double kCheckInterval = 1.0; // seconds of real time

    LevelFile level;           // as last loaded
    LevelSceneOptions options; // liveReloadFile is the watched file
    void Start() override;
    void Update() override;

    // Reads the file now: true when it loaded and the rebuild has begun.
    bool Reload();

private:
    // The change time and size of the level file and of each pieces file it may use.
    struct FileStamp
    {
        std::filesystem::path file;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    using Stamp = std::vector<FileStamp>;
    static bool ReadStamp(const std::filesystem::path& _file, Stamp& _stamp);
    void RetireContent();
    void FinishReload();

    Stamp seen;
    double nextCheck = 0.0;
    bool finishPending = false;
    std::vector<bool> carriedCompletions; // by new object, in the file's order
    int keptCoinsReward = 0;
    int keptTicketReward = 0;
    bool keepRewards = false; // a completed level has settled its reward
};

// The level file as _file holds it now when it loads as the same scene; else _loaded (with a
// notice saying why, for a file with an error).
LevelFile LatestLevelFile(const LevelFile& _loaded, const std::filesystem::path& _file);

// Adds the reloader for a level scene built from _level with _options (liveReloadFile set).
LevelReloader& AddLevelReloader(engine::Scene& _scene, const LevelFile& _level,
                                const LevelSceneOptions& _options);

} // namespace jetwash
