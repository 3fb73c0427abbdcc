#pragma once

// File helpers that never throw. WriteFileAtomically replaces a file so that a crash or a full
// disk at any moment leaves either the old content or the new one, never a mix.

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
// the target. Creates missing parent directories. After a successful replace, temporaries of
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

// The whole file, or nothing if it cannot be read. Files larger than _maxBytes are refused.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& _path, size_t _maxBytes = 64u << 20);
std::optional<std::string> ReadFileText(const std::filesystem::path& _path, size_t _maxBytes = 64u << 20);

} // namespace engine
