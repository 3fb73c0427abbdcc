/*
 * Stores saves, raw assets and images as files two levels below the persistent data path, and
 * deletes them again. Item operations build their path through ItemPath, which refuses unsuitable
 * names before the disk is touched. Load reads and decodes, then sorts failures two ways: SetAside
 * renames an unusable file out of the way so a new save can take its place, while KeepUnread
 * leaves it and records its path. Save consults that record, the one piece of state shared between
 * calls, so a load has to come before the first save for the protection to work.
 */
#include "game/core/SerializationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/platform/Application.h"
#include "engine/platform/DirectoryLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

namespace jetwash
{

namespace fs = std::filesystem;

namespace
{
// Save files are a few hundred bytes; anything far larger is not ours.
constexpr size_t kMaxSaveFileBytes = 4u << 20;
constexpr size_t kMaxImageFileBytes = 64u << 20;

// The name must stay a single path component, so separators are refused. ".." is refused anywhere
// in it: "a..b" fails while "level.1" passes. An embedded NUL would cut the path short wherever it
// is passed on as a C string, as in the rename in SetAside.
bool IsPlainName(const std::string& _name)
{
    return !_name.empty() && _name != "." && _name.find('/') == std::string::npos &&
           _name.find('\\') == std::string::npos && _name.find("..") == std::string::npos &&
           _name.find('\0') == std::string::npos;
}

// The name is checked before it is joined, because appending an absolute path with / would replace
// the root instead of extending it. With _error null a refusal is silent.
std::optional<fs::path> DirectoryPath(const std::string& _directoryName, std::string* _error)
{
    if (!IsPlainName(_directoryName))
    {
        if (_error)
        {
            *_error = "not a plain directory name: \"" + _directoryName + "\"";
        }
        return std::nullopt;
    }
    return fs::path(engine::Application::persistentDataPath()) / _directoryName;
}

void FailedToLoad(const fs::path& _path, const std::string& _reason)
{
    engine::Debug::Log("Failed to load Data");
    engine::Debug::LogWarning(_path.string() + ": " + _reason);
}

// Saves that could not be read this run, never to be written over before the next start.
std::set<std::string>& KeptUnread()
{
    // Created on first use and kept until the process ends; nothing here takes a path out again.
    // There is no lock, so callers must stay on one thread. Entries are compared as text, so a
    // lookup must build its path the way ItemPath does.
    static std::set<std::string> paths;
    return paths;
}

SerializationManager::LoadState KeepUnread(const fs::path& _path, const std::string& _why)
{
    // This entry is what makes Save refuse the path and IsKeptUnread return true; the file itself
    // is not touched.
    KeptUnread().insert(_path.string());
    engine::Notices::ReportProblem("cannot use the save " + _path.string() + " (" + _why +
                                   "): it is kept as it is, and progress will not be saved until the game "
                                   "is restarted");
    return SerializationManager::LoadState::Kept;
}

// _what says what is wrong with the file, as in "damaged" or "a FIFO, not a file".
SerializationManager::LoadState SetAside(const fs::path& _path, const std::string& _what)
{
    const fs::path aside = _path.string() + ".damaged";
    std::error_code ec;
    // Only the newest is kept: what an earlier run set aside goes first.
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found)
    {
        // symlink_status does not follow links, so a dangling link also counts as present and is
        // cleared. remove_all is needed because a directory may have been set aside earlier, and a
        // file cannot be renamed over a directory.
        fs::remove_all(aside, ec);
    }
    else
    {
        // A missing target can be reported through ec as well. Left set, it would pass for a
        // failed removal below, and the save would be kept in place instead of moved.
        ec.clear();
    }
    // The rename is skipped if the old target could not be cleared. Either failure leaves the save
    // where it was, so it has to be registered through KeepUnread or the next Save would replace
    // it.
    if (ec || std::rename(_path.c_str(), aside.c_str()) != 0)
    {
        return KeepUnread(_path, _what + ", and it cannot be moved aside: " +
                                     (ec ? ec.message() : std::string(std::strerror(errno))));
    }
    engine::Notices::ReportProblem("the save " + _path.string() + " is " + _what + ": it was moved to " +
                                   aside.string() + " and a fresh one was started");
    // The original path is free now and was not added to KeptUnread, so the next Save can create a
    // new file there.
    return SerializationManager::LoadState::SetAside;
}
} // namespace

std::optional<fs::path> SerializationManager::ItemPath(const std::string& _directoryName,
                                                       const std::string& _itemName, std::string* _error)
{
    // The directory is checked first, so when both names are bad the error is about the directory.
    std::optional<fs::path> directory = DirectoryPath(_directoryName, _error);
    if (!directory)
    {
        return std::nullopt;
    }
    if (!IsPlainName(_itemName))
    {
        if (_error)
        {
            *_error = "not a plain item name: \"" + _itemName + "\"";
        }
        return std::nullopt;
    }
    return *directory / _itemName;
}

engine::FileResult SerializationManager::Save(const std::string& directoryName, const std::string& itemName,
                                              const SavedRecord& saveData)
{
    std::string error;
    const std::optional<fs::path> path = ItemPath(directoryName, itemName, &error);
    if (!path)
    {
        engine::Debug::LogError("cannot save: " + error);
        return engine::FileResult::Failure(error);
    }
    // Tested before anything is encoded or written. The player is told again at each refused save,
    // and the caller gets the reason in the result.
    if (KeptUnread().count(path->string()))
    {
        const std::string why = "it could not be read when the game started, so it is kept as it is";
        engine::Notices::ReportProblem("not saving " + path->string() + ": " + why);
        return engine::FileResult::Failure(why);
    }
    const engine::Bytes bytes = EncodeSaveFile(saveData);
    if (bytes.empty())
    {
        // Never replace a good save with nothing.
        engine::Notices::ReportProblem("cannot save " + path->string() + ": the record cannot be encoded");
        return engine::FileResult::Failure("the record cannot be encoded");
    }
    engine::FileResult result = engine::WriteFileAtomically(*path, bytes);
    if (!result.ok)
    {
        engine::Notices::ReportProblem("cannot save " + path->string() + ": " + result.error);
    }
    return result;
}

bool SerializationManager::IsKeptUnread(const std::string& _directoryName, const std::string& _itemName)
{
    const std::optional<fs::path> path = ItemPath(_directoryName, _itemName);
    // A name that ItemPath refuses counts as not kept.
    return path && KeptUnread().count(path->string()) > 0;
}

std::optional<SavedRecord> SerializationManager::Load(const std::string& directoryName,
                                                      const std::string& itemName, LoadState* _state)
{
    LoadState ignored = LoadState::Missing;
    // Binding to a local when the caller passed null lets the code below set the state without
    // testing the pointer.
    LoadState& state = _state ? *_state : ignored;
    // Set before the names are checked, so a refused name reports Missing too, although that case
    // is logged as an error.
    state = LoadState::Missing;
    std::string error;
    const std::optional<fs::path> path = ItemPath(directoryName, itemName, &error);
    if (!path)
    {
        engine::Debug::LogError("cannot load: " + error);
        return std::nullopt;
    }
    const engine::ReadResult read = engine::ReadRegularFile(*path, kMaxSaveFileBytes);
    // Only Read goes on to decoding. Missing returns quietly as a normal first launch. An
    // unreadable file may still hold good progress, so it stays in place, whereas the wrong kind
    // of file or an oversized one is moved aside.
    switch (read.status)
    {
    case engine::ReadStatus::Missing:
        return std::nullopt;
    case engine::ReadStatus::NotRegularFile:
        FailedToLoad(*path, read.error);
        state = SetAside(*path, read.error + ", not a file");
        return std::nullopt;
    case engine::ReadStatus::TooLarge:
        FailedToLoad(*path, read.error);
        state = SetAside(*path, "far too large to be a save");
        return std::nullopt;
    case engine::ReadStatus::Unreadable:
        FailedToLoad(*path, read.error);
        state = KeepUnread(*path, read.error);
        return std::nullopt;
    case engine::ReadStatus::Read:
        break;
    }
    DecodedSave decoded = DecodeSaveFile(read.bytes);
    if (!decoded.record)
    {
        FailedToLoad(*path, decoded.error);
        state = SetAside(*path, "damaged");
        return std::nullopt;
    }
    state = LoadState::Loaded;
    // decoded.record is a member of a local, which a return does not move by itself; without
    // std::move the record would be copied.
    return std::move(decoded.record);
}

// LoadRecord calls this after Load has succeeded, so the same names have already passed ItemPath
// and the state it returns replaces the earlier Loaded. Kept is the fallback for a refused name.
SerializationManager::LoadState
SerializationManager::SetAsideWrongRecordType(const std::string& _directoryName, const std::string& _itemName)
{
    const std::optional<fs::path> path = ItemPath(_directoryName, _itemName);
    FailedToLoad(fs::path(_directoryName) / _itemName, "the file holds another kind of record");
    return path ? SetAside(*path, "damaged") : LoadState::Kept;
}

engine::FileResult SerializationManager::SaveAsset(const std::string& directoryName,
                                                   const std::string& itemName,
                                                   const engine::Bytes& saveObject)
{
    std::string error;
    const std::optional<fs::path> path = ItemPath(directoryName, itemName, &error);
    if (!path)
    {
        engine::Debug::LogError("cannot save: " + error);
        return engine::FileResult::Failure(error);
    }
    // The caller's bytes are written as they stand, with no encoding step.
    engine::FileResult result = engine::WriteFileAtomically(*path, saveObject);
    if (!result.ok)
    {
        engine::Notices::ReportProblem("cannot save " + path->string() + ": " + result.error);
    }
    return result;
}

std::optional<engine::Image> SerializationManager::LoadImage(const std::string& directoryName,
                                                             const std::string& imageName,
                                                             std::optional<engine::ImageSize> _expected)
{
    const std::optional<fs::path> path = ItemPath(directoryName, imageName);
    std::error_code ec;
    // Failures in this method return none without a log line, so a caller cannot tell a missing
    // image from an unusable one.
    if (!path || !fs::is_regular_file(*path, ec))
    {
        return std::nullopt;
    }
    const std::optional<engine::Bytes> bytes = engine::ReadFileBytes(*path, kMaxImageFileBytes);
    if (!bytes)
    {
        return std::nullopt;
    }
    // Without _expected, any size that can be read from the header passes; the side limit is left
    // to DecodeImage.
    if (const std::optional<engine::ImageSize> size = engine::ReadImageSize(*bytes);
        !size || (_expected && *size != *_expected))
    {
        return std::nullopt;
    }
    return engine::DecodeImage(*bytes, nullptr, engine::kMaxStoredImageSide);
}

void SerializationManager::DeleteFileInDirectory(const std::string& _directoryName,
                                                 const std::string& _fileName)
{
    std::string error;
    const std::optional<fs::path> path = ItemPath(_directoryName, _fileName, &error);
    if (!path)
    {
        engine::Debug::LogError("cannot delete: " + error);
        return;
    }
    std::error_code ec;
    // Anything but a regular file under this name, such as a directory, is left alone.
    if (fs::is_regular_file(*path, ec))
    {
        if (fs::remove(*path, ec))
        {
            engine::Debug::Log("File '" + _fileName + "' deleted successfully from directory '" +
                               _directoryName + "'.");
        }
        else
        {
            engine::Debug::LogError("cannot delete " + path->string() + ": " + ec.message());
        }
        return;
    }
    engine::Debug::Log("File '" + _fileName + "' does not exist in directory '" + _directoryName + "'.");
}

void SerializationManager::ClearDirectory(const std::string& _directoryName)
{
    std::string error;
    const std::optional<fs::path> directory = DirectoryPath(_directoryName, &error);
    if (!directory)
    {
        engine::Debug::LogError("cannot clear: " + error);
        return;
    }
    std::error_code ec;
    if (!fs::is_directory(*directory, ec))
    {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(*directory, ec))
    {
        std::error_code entryError;
        if (!entry.is_directory(entryError))
        {
            // An error on one file does not stop the loop. It is dropped here because a file left
            // behind makes the removal of the directory below fail, and that is logged.
            fs::remove(entry.path(), entryError);
        }
    }
    // Not recursive: a directory that still holds sub-directories stays.
    if (!fs::remove(*directory, ec) || ec)
    {
        // remove can return false without an error, when the directory is already gone, hence the
        // fallback text.
        engine::Debug::LogWarning("cannot remove " + directory->string() + ": " +
                                  (ec ? ec.message() : std::string("not removed")));
    }
}

void SerializationManager::ClearAllData()
{
    const fs::path root = engine::Application::persistentDataPath();
    std::error_code ec;
    if (!fs::is_directory(root, ec))
    {
        engine::Debug::LogWarning("Persistent data path does not exist.");
        return;
    }
    bool cleared = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec))
    {
        if (entry.path().filename() == engine::kDirectoryLockName)
        {
            continue; // the running game's lock: without it a second game could start here
        }
        std::error_code entryError;
        fs::remove_all(entry.path(), entryError);
        // One failure keeps this false to the end, but the remaining entries are still removed. ec
        // is separate and covers opening the root.
        cleared = cleared && !entryError;
    }
    if (ec || !cleared)
    {
        engine::Debug::LogWarning("could not clear everything in " + root.string());
        return;
    }
    engine::Debug::Log("Persistent data path cleared successfully.");
}

} // namespace jetwash
