#include "engine/platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <signal.h>
#include <unistd.h>

namespace engine
{

namespace
{
std::string ErrnoText(const std::string& _what, const std::filesystem::path& _path)
{
    return _what + " " + _path.string() + ": " + std::strerror(errno);
}

std::string TemporaryName(const std::filesystem::path& _path)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return _path.string() + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(random() % 1000000007u);
}

// Makes a completed rename survive a power cut.
void SyncDirectory(const std::filesystem::path& _directory)
{
    const int fd = ::open(_directory.empty() ? "." : _directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
// A write killed before its rename leaves "<name>.tmp<pid>-<n>" behind. Once the file has been
// replaced, such leftovers of processes that are gone are removed; live writers keep theirs.
void RemoveOrphanedTemporaries(const std::filesystem::path& _path)
{
    const std::string prefix = _path.filename().string() + ".tmp";
    std::error_code ec;
    const std::filesystem::path directory = _path.parent_path().empty() ? "." : _path.parent_path();
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        {
            continue;
        }
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
        {
            continue;
        }
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}
} // namespace

FileResult WriteFileAtomically(const std::filesystem::path& _path, const void* _data, size_t _size)
{
    std::error_code ec;
    const std::filesystem::path directory = _path.parent_path();
    if (!directory.empty())
    {
        std::filesystem::create_directories(directory, ec);
        if (ec)
        {
            return FileResult::Failure("cannot create " + directory.string() + ": " + ec.message());
        }
    }
    const std::string temporary = TemporaryName(_path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return FileResult::Failure(ErrnoText("cannot create", temporary));
    }
    const auto* bytes = static_cast<const char*>(_data);
    size_t written = 0;
    while (written < _size)
    {
        const ssize_t n = ::write(fd, bytes + written, _size - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            FileResult failure = FileResult::Failure(ErrnoText("cannot write", temporary));
            ::close(fd);
            ::unlink(temporary.c_str());
            return failure;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        FileResult failure = FileResult::Failure(ErrnoText("cannot flush", temporary));
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), _path.c_str()) != 0)
    {
        FileResult failure = FileResult::Failure(ErrnoText("cannot replace", _path));
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncDirectory(directory);
    RemoveOrphanedTemporaries(_path);
    return FileResult::Success();
}

std::optional<Bytes> ReadFileBytes(const std::filesystem::path& _path, size_t _maxBytes)
{
    std::ifstream in(_path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > _maxBytes)
    {
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    Bytes bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& _path, size_t _maxBytes)
{
    std::optional<Bytes> bytes = ReadFileBytes(_path, _maxBytes);
    if (!bytes)
    {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

} // namespace engine
