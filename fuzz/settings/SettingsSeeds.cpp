// Writes the seed corpus of the settings fuzz target with the settings store itself: files as
// the game saves them, so the corpus is rebuilt from source and never committed as blobs.
//   fuzz_settings_seeds DIR

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Produces three settings files by driving the real store through a scratch folder. The data path
// is pointed at DIR/work before the store is first used; each set is then saved there and renamed
// to its seed name in DIR, and the folder is removed at the end. Exit code 2 means wrong usage, 1
// a failed save or move.
int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_settings_seeds DIR\n");
        return 2;
    }
    engine::Debug::SetLogEnabled(false);
    const std::filesystem::path dir = std::filesystem::absolute(_argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir / "work", ec);
    engine::Application::SetPersistentDataPath((dir / "work").string());

    using Switches = std::vector<std::pair<const char*, int>>;
    // The last set covers both ends of int and a key whose quotes, line break and non-ASCII letter
    // exercise string escaping.
    const std::pair<const char*, Switches> files[] = {
        {"empty", {}},
        {"switches", {{"canMusicPlay", 1}, {"canSoundPlay", 0}, {"canVibrate", 1}, {"isAdsRemoved", 0}}},
        {"extremes", {{"big", INT_MAX}, {"small", INT_MIN}, {"zero", 0}, {"caf\u00e9 \"quoted\"\n", -1}}},
    };
    for (const auto& [name, switches] : files)
    {
        // Reload and DeleteAll clear the previous set's values, which would otherwise carry over
        // into this file.
        engine::SettingsStore::Reload();
        engine::SettingsStore::DeleteAll();
        for (const auto& [key, value] : switches)
        {
            engine::SettingsStore::SetInt(key, value);
        }
        if (!engine::SettingsStore::Save())
        {
            std::fprintf(stderr, "fuzz_settings_seeds: cannot save %s\n", name);
            return 1;
        }
        std::filesystem::rename(engine::SettingsStore::FilePath(), dir / name, ec);
        if (ec)
        {
            std::fprintf(stderr, "fuzz_settings_seeds: cannot move %s: %s\n", name, ec.message().c_str());
            return 1;
        }
    }
    std::filesystem::remove_all(dir / "work", ec);
    return 0;
}
