#pragma once

// The game's only file storage, under the app's persistent data directory: one saved record
// per file at <root>/<directory>/<item>, plus raw byte files, PNG images and deletion.
// Static operations only, with one piece of state kept between calls (below); every call is
// synchronous file I/O on the main thread. Directory and item names are the game's own fixed
// names and level numbers; a name that is empty, ".." or holds a '/' is refused so nothing can
// reach outside the root.
//
// Nothing saved is lost to a file the game cannot use. A file that reads but cannot be decoded,
// holds another kind of record, or is not usable at all (not a regular file, oversized) is moved
// aside to "<item>.damaged" (only the newest kept) and the player is told. A file that is there
// but cannot be read (permission denied, an I/O error) is kept as it is and never written over
// for the rest of the run: that much state is kept here, by path, for the process's lifetime.

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "game/core/SaveGraphs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace jetwash
{

class SerializationManager
{
public:
    SerializationManager() = delete;

    // Encodes the record and replaces the file atomically (temporary file beside it, flushed,
    // then renamed), creating the directory if needed. On failure the old file is untouched,
    // the player is told, and the result carries the reason. Refused for a file kept unread.
    static engine::FileResult Save(const std::string& directoryName, const std::string& itemName,
                                   const SavedRecord& saveData);

    enum class LoadState
    {
        Loaded,
        Missing,  // no file: a first launch
        SetAside, // damaged or unusable, now at <item>.damaged (or gone, if it could not be kept)
        Kept      // there but unreadable, or could not be moved aside: kept, and never saved over
    };

    // The record in the file; none without a log line if there is no file; none with
    // "Failed to load Data" in the log and a notice to the player otherwise (see above).
    static std::optional<SavedRecord> Load(const std::string& directoryName, const std::string& itemName,
                                           LoadState* _state = nullptr);

    // Load for a caller that expects one record type: a file holding another record type is
    // treated like a damaged one.
    template <class T>
    static std::optional<T> LoadRecord(const std::string& directoryName, const std::string& itemName,
                                       LoadState* _state = nullptr)
    {
        std::optional<SavedRecord> record = Load(directoryName, itemName, _state);
        if (!record)
        {
            return std::nullopt;
        }
        if (T* wanted = std::get_if<T>(&*record))
        {
            return std::move(*wanted);
        }
        const LoadState state = SetAsideWrongRecordType(directoryName, itemName);
        if (_state)
        {
            *_state = state;
        }
        return std::nullopt;
    }

    // True when the file could not be read this run, so saves to it are refused.
    static bool IsKeptUnread(const std::string& _directoryName, const std::string& _itemName);

    // Writes the bytes as the whole file (atomically, like Save).
    static engine::FileResult SaveAsset(const std::string& directoryName, const std::string& itemName,
                                        const engine::Bytes& saveObject);

    // The PNG or JPEG image in the file; none if it is missing, not an image, not of the
    // expected size (when one is given) or larger than kMaxStoredImageSide on a side. The size
    // is read from the header first: a wrong one is never decoded.
    static std::optional<engine::Image> LoadImage(const std::string& directoryName,
                                                  const std::string& imageName,
                                                  std::optional<engine::ImageSize> _expected = std::nullopt);

    // Deletes the file if it exists; logs whether it did.
    static void DeleteFileInDirectory(const std::string& _directoryName, const std::string& _fileName);
    // Deletes the files directly inside the directory, then the directory if that left it empty.
    static void ClearDirectory(const std::string& _directoryName);
    // Deletes everything under the root but the running game's lock file; the root itself stays.
    static void ClearAllData();

    // <root>/<directory>/<item>, or none (with the reason) if a name is not a plain name.
    static std::optional<std::filesystem::path>
    ItemPath(const std::string& _directoryName, const std::string& _itemName, std::string* _error = nullptr);

private:
    static LoadState SetAsideWrongRecordType(const std::string& _directoryName, const std::string& _itemName);
};

} // namespace jetwash
