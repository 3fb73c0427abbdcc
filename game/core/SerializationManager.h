#pragma once

// The game's only file storage, under the app's persistent data directory: one saved record
// per file at <root>/<directory>/<item>, plus raw byte files, PNG images and deletion.
// Static operations only, no state between calls; every call is synchronous file I/O on the
// main thread. Directory and item names are the game's own fixed names and level numbers; a
// name that is empty, ".." or holds a '/' is refused so nothing can reach outside the root.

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
    // then renamed), creating the directory if needed. On failure the old file is untouched
    // and the result carries the reason.
    static engine::FileResult Save(const std::string& directoryName, const std::string& itemName,
                                   const SavedRecord& saveData);

    // The record in the file; none without a log line if there is no file; none with
    // "Failed to load Data" in the log if it cannot be read. The file is left in place.
    static std::optional<SavedRecord> Load(const std::string& directoryName, const std::string& itemName);

    // Load for a caller that expects one record type: a file holding another record type is
    // treated like a damaged one.
    template <class T>
    static std::optional<T> LoadRecord(const std::string& directoryName, const std::string& itemName)
    {
        std::optional<SavedRecord> record = Load(directoryName, itemName);
        if (!record)
        {
            return std::nullopt;
        }
        if (T* wanted = std::get_if<T>(&*record))
        {
            return std::move(*wanted);
        }
        LogWrongRecordType(directoryName, itemName);
        return std::nullopt;
    }

    // Writes the bytes as the whole file (atomically, like Save).
    static engine::FileResult SaveAsset(const std::string& directoryName, const std::string& itemName,
                                        const engine::Bytes& saveObject);

    // The PNG or JPEG image in the file; none if it is missing or not an image.
    static std::optional<engine::Image> LoadImage(const std::string& directoryName,
                                                  const std::string& imageName);

    // Deletes the file if it exists; logs whether it did.
    static void DeleteFileInDirectory(const std::string& _directoryName, const std::string& _fileName);
    // Deletes the files directly inside the directory, then the directory if that left it empty.
    static void ClearDirectory(const std::string& _directoryName);
    // Deletes everything under the root, the root itself stays.
    static void ClearAllData();

    // <root>/<directory>/<item>, or none (with the reason) if a name is not a plain name.
    static std::optional<std::filesystem::path>
    ItemPath(const std::string& _directoryName, const std::string& _itemName, std::string* _error = nullptr);

private:
    static void LogWrongRecordType(const std::string& _directoryName, const std::string& _itemName);
};

} // namespace jetwash
