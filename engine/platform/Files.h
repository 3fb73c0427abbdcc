#pragma once

// File helpers that never throw. WriteFileAtomically replaces a file so that a crash or a full
// disk at any moment leaves either the old content or the new one, never a mix. Reads open
// regular files only and never block: a FIFO, a device or a socket at a path reads as unusable
// instead of hanging the caller. Every call is synchronous I/O on the calling thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

using Bytes = std::vector<std::uint8_t>;

struct FileResult
{
    bool ok = true;
    std::string error; // set when !ok

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string _error) { return {false, std::move(_error)}; }
};

// Writes to a temporary file in the same directory, flushes it to disk, then renames it over
// the target. Creates missing parent directories. Refuses a target that exists and is not a
// regular file (a symbolic link, a FIFO, a device, a directory): nothing is followed or
// replaced, and the error names what is there. After a successful replace, temporaries of
// the same file left by writers that were killed (their process is gone) are removed.
FileResult WriteFileAtomically(const std::filesystem::path& _path, const void* _data, size_t _size);
inline FileResult WriteFileAtomically(const std::filesystem::path& _path, const Bytes& _bytes)
{
    return WriteFileAtomically(_path, _bytes.data(), _bytes.size());
}
inline FileResult WriteFileAtomically(const std::filesystem::path& _path, std::string_view _text)
{
    return WriteFileAtomically(_path, _text.data(), _text.size());
}

enum class ReadStatus
{
    Read,
    Missing,        // nothing at the path
    NotRegularFile, // a directory, FIFO, device, socket, or (when not followed) a symbolic link
    TooLarge,       // larger than the caller's limit
    Unreadable      // there, but it cannot be opened or read (permission, I/O error, a parent is a file)
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    Bytes bytes;       // the whole file when status is Read
    std::string error; // why not, for a message: "a FIFO", "Permission denied", ...

    bool ok() const { return status == ReadStatus::Read; }
};

enum class LinkPolicy
{
    Follow,
    Refuse // a symbolic link at the path itself is NotRegularFile (its parents are still followed)
};

// The whole regular file, or the reason it cannot be had.
ReadResult ReadRegularFile(const std::filesystem::path& _path, size_t _maxBytes,
                           LinkPolicy _links = LinkPolicy::Refuse);

// The whole file (symbolic links followed), or nothing if it cannot be read. Files larger than
// _maxBytes are refused.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& _path, size_t _maxBytes = 64u << 20);
std::optional<std::string> ReadFileText(const std::filesystem::path& _path, size_t _maxBytes = 64u << 20);

// What is at the path as a person would name it ("a FIFO", "a directory"); empty for a
// regular file or nothing at all. Does not follow a symbolic link at the path.
std::string DescribeNonRegularFile(const std::filesystem::path& _path);

// An open file descriptor, closed with the object.
class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int _fd) : descriptor(_fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& _other) noexcept : descriptor(_other.descriptor) { _other.descriptor = -1; }
    FileHandle& operator=(FileHandle&& _other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return descriptor; }
    bool isOpen() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};

enum class WriteMode
{
    Truncate, // the file starts empty
    Append    // writes go to the end; opened for reading too, so the end can be looked at
};

struct OpenedForWriting
{
    FileHandle file;
    std::string error; // set when the file is not open: "cannot write x: it is a FIFO, ..."

    bool ok() const { return file.isOpen(); }
};

// Every file the game writes in place (appended lines, recordings, traces) is opened here:
// created (0644) if missing, without following a symbolic link at the path and without
// blocking. Anything there that is not a regular file (a link, FIFO, device, socket,
// directory) is refused with an error naming it, and nothing is opened or changed.
OpenedForWriting OpenFileForWriting(const std::filesystem::path& _path, WriteMode _mode);
// Writes every byte (retrying short writes); false with errno set when it cannot.
bool WriteAll(int _fd, const void* _data, size_t _size);

// Removes the temporaries that writers killed before their rename left directly in _directory
// ("<name>.tmp<pid>-<n>" of processes that are gone); others' files are never touched.
void RemoveLeftoverTemporaries(const std::filesystem::path& _directory);

// A seam for tests: the flush WriteFileAtomically uses (fsync unless replaced; null restores).
using FileSyncFunction = int (*)(int _fd);
void SetFileSyncForTesting(FileSyncFunction _sync);

} // namespace engine
