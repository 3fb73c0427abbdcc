/*
 * Keeps integer settings in one process-wide map, filled from a JSON file on first use and written
 * back only on request. The accessors go through Values(), which reads the file again when the map
 * has been dropped or the path has changed. Loading splits failures in two: unusable content is
 * moved aside and the store starts empty, while a file that can be neither read nor moved leaves a
 * reason in keptUnread, which blocks saving. No lock guards the store, so two threads must not use
 * it at once.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{

namespace
{
constexpr size_t kMaxSettingsBytes = 1u << 20;

struct Store
{
    // Unset means not loaded yet; an empty map means loaded with no settings, and is not read
    // again.
    std::optional<std::map<std::string, int>> values;
    std::string loadedFrom;
    std::string keptUnread; // why the file could not be read, so it must not be written over
    std::uint64_t revision = 0;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// The integer members of the text's object; nothing when the text is not an object.
std::optional<std::map<std::string, int>> ParseDocument(const std::string& _text, const std::string& _path)
{
    // The last argument turns exceptions off, so bad text gives a discarded value instead of a
    // throw. Empty text counts as bad too.
    const nlohmann::json document = nlohmann::json::parse(_text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        return std::nullopt;
    }
    std::map<std::string, int> values;
    for (const auto& [key, value] : document.items())
    {
        // The type test comes first because get() throws on a string or an object. 1.5, true and
        // 3000000000 (above 2147483647) are all dropped, and the next Save() writes the file
        // without them.
        if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
            value.get<long long>() <= std::numeric_limits<int>::max())
        {
            values[key] = value.get<int>();
        }
        else
        {
            Debug::LogWarning("settings file " + _path + ": ignoring the value of '" + key + "'");
        }
    }
    return values;
}

// Moves the file aside; empty on success, else why it could not.
std::string SetAside(const std::string& _path, const std::string& _what)
{
    const std::string aside = _path + ".damaged";
    std::error_code ec;
    // Only the newest is kept.
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
    {
        // The old copy may be a directory, since anything found at the settings path can be moved
        // here, and rename() cannot replace a directory with a file.
        std::filesystem::remove_all(aside, ec);
    }
    else
    {
        // Looking up a missing path can leave a not-found error in ec. That is the good case here,
        // but the test below would take it for a failure and skip the rename.
        ec.clear();
    }
    if (ec || std::rename(_path.c_str(), aside.c_str()) != 0)
    {
        return _what +
               ", and it cannot be moved aside: " + (ec ? ec.message() : std::string(std::strerror(errno)));
    }
    Notices::ReportProblem("the settings file " + _path + " is " + _what + ": it was moved to " + aside +
                           " and the settings are back to their defaults");
    return {};
}

// Each failure gives an empty map; _keptUnread tells the caller whether the file may be written
// over (empty) or not (the reason).
std::map<std::string, int> ReadStore(const std::string& _path, std::string& _keptUnread)
{
    std::map<std::string, int> values;
    _keptUnread.clear();
    const ReadResult read = ReadRegularFile(_path, kMaxSettingsBytes);
    std::string unusable;
    switch (read.status)
    {
    // No file is the normal first run, so nothing is reported and saving stays allowed.
    case ReadStatus::Missing:
        return values;
    case ReadStatus::NotRegularFile:
        unusable = read.error + ", not a file";
        break;
    case ReadStatus::TooLarge:
        unusable = "too large (" + read.error + ")";
        break;
    case ReadStatus::Unreadable:
        // Goes straight to _keptUnread and not to unusable: the content may be good, so the file
        // is not moved.
        _keptUnread = read.error;
        break;
    case ReadStatus::Read:
        break;
    }
    std::optional<std::map<std::string, int>> parsed;
    if (read.ok())
    {
        parsed = ParseDocument(std::string(read.bytes.begin(), read.bytes.end()), _path);
        if (!parsed)
        {
            unusable = "damaged";
        }
    }
    if (!unusable.empty())
    {
        // Empty after a successful move, which leaves the path free for the next save.
        _keptUnread = SetAside(_path, unusable);
    }
    if (!_keptUnread.empty())
    {
        Notices::ReportProblem("cannot use the settings file " + _path + " (" + _keptUnread +
                               "): it is kept as it is, and the settings will not be saved until the game is "
                               "restarted");
    }
    if (!read.ok() || !unusable.empty() || !parsed)
    {
        return values;
    }
    return *parsed;
}
} // namespace

std::map<std::string, int> SettingsStore::ParseValues(const std::string& _text, const std::string& _path)
{
    std::optional<std::map<std::string, int>> values = ParseDocument(_text, _path);
    if (!values)
    {
        Debug::LogWarning("settings file " + _path + " is damaged; using defaults");
        return {};
    }
    return *values;
}

std::string SettingsStore::FilePath()
{
    return (std::filesystem::path(Application::persistentDataPath()) / "settings.json").string();
}

// The returned reference is to the live map, so changes through it are changes to the store. A
// load after a path change replaces the content, unsaved changes included.
std::map<std::string, int>& SettingsStore::Values()
{
    Store& store = TheStore();
    const std::string path = FilePath();
    if (!store.values || store.loadedFrom != path)
    {
        store.values = ReadStore(path, store.keptUnread);
        store.loadedFrom = path;
    }
    return *store.values;
}

int SettingsStore::GetInt(const std::string& _key, int _default)
{
    const auto& values = Values();
    const auto it = values.find(_key);
    return it == values.end() ? _default : it->second;
}

void SettingsStore::SetInt(const std::string& _key, int _value)
{
    Values()[_key] = _value;
    // Goes up even when the value is the same as before.
    ++TheStore().revision;
}

bool SettingsStore::HasKey(const std::string& _key)
{
    return Values().count(_key) > 0;
}

void SettingsStore::DeleteKey(const std::string& _key)
{
    Values().erase(_key);
    ++TheStore().revision;
}

void SettingsStore::DeleteAll()
{
    Values().clear();
    ++TheStore().revision;
}

bool SettingsStore::Save()
{
    // Loads first if need be, because keptUnread is only filled by a load; tested earlier it would
    // be empty and let the write through.
    Values();
    if (!TheStore().keptUnread.empty())
    {
        Notices::ReportProblem("not saving the settings: " + FilePath() +
                               " could not be read when the game started, so it is kept as it is");
        return false;
    }
    const FileResult result = WriteFileAtomically(FilePath(), Encoded());
    if (!result.ok)
    {
        Notices::ReportProblem("cannot save the settings: " + result.error);
    }
    return result.ok;
}

std::string SettingsStore::Encoded()
{
    // Starts as an object so that an empty store is written as {} and not as null, which
    // ParseDocument() would refuse.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : Values())
    {
        document[key] = value;
    }
    // A key with invalid UTF-8 gets replacement characters here; the default handler would throw.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<QuitSave> SettingsStore::QuitSnapshot()
{
    Values();
    if (!TheStore().keptUnread.empty())
    {
        return std::nullopt;
    }
    const std::string text = Encoded();
    return QuitSave{FilePath(), Bytes(text.begin(), text.end())};
}

// Unsaved changes are lost. keptUnread is worked out afresh by the next load, so a file that has
// become readable can be saved again.
void SettingsStore::Reload()
{
    TheStore().values.reset();
    ++TheStore().revision;
}

std::uint64_t SettingsStore::Revision()
{
    return TheStore().revision;
}

} // namespace engine
