#pragma once

// The persistent key-value store of integers (the game's switches). Kept in memory and written
// to settings.json in the data directory on Save(); a missing file reads as empty, so every
// key falls back to its default. A damaged or unusable file (not JSON, not a regular file,
// over 1 MiB) is moved aside to settings.json.damaged first, and the player is told. A file
// that is there but cannot be read is kept: Save() refuses to write over it for as long as
// the store is loaded from it.

#include "engine/platform/QuitWatchdog.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine
{

class SettingsStore
{
public:
    static int GetInt(const std::string& _key, int _default = 0);
    static void SetInt(const std::string& _key, int _value);
    static bool HasKey(const std::string& _key);
    static void DeleteKey(const std::string& _key);
    static void DeleteAll();
    // Writes the store to disk (atomically); false, with a notice to the player, if it could not.
    static bool Save();
    // The file and what Save() would write now, for a last-resort save off the main thread;
    // none when the file must not be written over.
    static std::optional<QuitSave> QuitSnapshot();
    // Counts the changes made in memory (and reloads), so a caller can tell that what
    // QuitSnapshot() would give has not changed without encoding it.
    static std::uint64_t Revision();
    // Forgets what is in memory; the next access reads the file again.
    static void Reload();

    static std::string FilePath();
    // What the store makes of a settings file's text (_path names it in the log): the integer
    // members of an object; nothing for damaged text. Cost: linear in the text.
    static std::map<std::string, int> ParseValues(const std::string& _text, const std::string& _path);

private:
    static std::map<std::string, int>& Values();
    static std::string Encoded();
};

} // namespace engine
