/*
 * Reads and writes whole files, and opens files for writing in place, with failures returned as
 * values. Paths are looked at before they are opened, and where a file is opened in place or read,
 * the descriptor is checked again, since the path may change in between. Atomic writes go through
 * a temporary file whose name carries the writer's process id; the cleanup functions parse that
 * same name to tell a dead writer's leftover from a live one's file, so the two must change
 * together.
 */
#include "engine/platform/Files.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{
FileSyncFunction fileSync = nullptr; // null: ::fsync

// Reads errno, so call it before a close or unlink that could overwrite the value.
std::string ErrnoText(const std::string& _what, const std::filesystem::path& _path)
{
    return _what + " " + _path.string() + ": " + std::strerror(errno);
}

// The name keeps the target's directory, because rename cannot cross file systems. The process id
// serves the later cleanup, and the random number keeps writes within one process apart. The
// generator is per thread, so it needs no lock.
std::string TemporaryName(const std::filesystem::path& _path)
{
    static thread_local Random random{std::random_device{}()};
    return _path.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random.NextU32());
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
// "<prefix><pid>-<n>" of a process that is gone: the leftover of a killed write.
bool IsLeftoverTemporary(const std::string& _name, const std::string& _prefix)
{
    if (_name.size() <= _prefix.size() || _name.compare(0, _prefix.size(), _prefix) != 0)
    {
        return false;
    }
    const std::string rest = _name.substr(_prefix.size());
    const size_t dash = rest.find('-');
    // Accepts digits, one dash, digits. In "4121-77" the dash and the first non-digit are both at
    // 4, and only digits follow from 5. "-77", "4121-", "12x-7" and "4121-7a" are all refused, so
    // a user's similarly named file is left alone.
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash ||
        dash + 1 == rest.size() || rest.find_first_not_of("0123456789", dash + 1) != std::string::npos)
    {
        return false;
    }
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; EPERM means it
    // lives under another user, so its file stays. The pid must be positive because kill() takes 0
    // and negative values as process groups.
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the regular files in _directory that are leftover temporaries; _prefix empty means
// of any file ("<anything>.tmp<pid>-<n>").
void RemoveTemporariesIn(const std::filesystem::path& _directory, const std::string& _prefix)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_directory, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        // The last ".tmp" counts, as the target's own name may contain one: "a.tmp.tmp12-3" gives
        // the prefix "a.tmp.tmp" and leaves "12-3" to check. A name that starts with its only
        // ".tmp" gives an empty prefix and is skipped.
        const size_t mark = _prefix.empty() ? name.rfind(".tmp") : std::string::npos;
        const std::string prefix =
            _prefix.empty()
                ? (mark == std::string::npos || mark == 0 ? std::string() : name.substr(0, mark + 4))
                : _prefix;
        std::error_code typeError;
        // is_regular_file() follows links, so a link to a regular file needs the separate
        // is_symlink() test to be kept.
        if (!prefix.empty() && IsLeftoverTemporary(name, prefix) && it->is_regular_file(typeError) &&
            !it->is_symlink(typeError))
        {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

// A write killed before its rename leaves "<name>.tmp<pid>-<n>" behind. Once the file has been
// replaced, such leftovers of processes that are gone are removed; live writers keep theirs.
void RemoveOrphanedTemporaries(const std::filesystem::path& _path)
{
    // A bare file name has no parent path, and the iterator needs a real directory.
    const std::filesystem::path directory = _path.parent_path().empty() ? "." : _path.parent_path();
    RemoveTemporariesIn(directory, _path.filename().string() + ".tmp");
}
// The empty string for a regular file is what callers test for as "acceptable".
const char* KindName(mode_t _mode)
{
    if (S_ISREG(_mode))
    {
        return "";
    }
    if (S_ISLNK(_mode))
    {
        return "a symbolic link";
    }
    if (S_ISDIR(_mode))
    {
        return "a directory";
    }
    if (S_ISFIFO(_mode))
    {
        return "a FIFO";
    }
    if (S_ISCHR(_mode))
    {
        return "a character device";
    }
    if (S_ISBLK(_mode))
    {
        return "a block device";
    }
    if (S_ISSOCK(_mode))
    {
        return "a socket";
    }
    return "not a regular file";
}

// Empty when the target may be replaced: nothing there yet, or a regular file.
std::string RefusedTarget(const std::filesystem::path& _path)
{
    const std::string kind = DescribeNonRegularFile(_path);
    return kind.empty() ? std::string()
                        : "cannot replace " + _path.string() + ": it is " + kind + ", not a regular file";
}
} // namespace

std::string DescribeNonRegularFile(const std::filesystem::path& _path)
{
    struct stat info = {};
    // A failed lstat for whatever reason also gives the empty string; the caller's own open or
    // create then reports the cause.
    if (::lstat(_path.c_str(), &info) != 0)
    {
        return {};
    }
    return KindName(info.st_mode);
}

FileHandle::~FileHandle()
{
    if (descriptor >= 0)
    {
        ::close(descriptor);
    }
}

FileHandle& FileHandle::operator=(FileHandle&& _other) noexcept
{
    if (this != &_other)
    {
        // The descriptor held so far is closed first, or it would leak when overwritten.
        if (descriptor >= 0)
        {
            ::close(descriptor);
        }
        descriptor = _other.descriptor;
        // Leaves the source closed, so its destructor does not close the descriptor taken over
        // here.
        _other.descriptor = -1;
    }
    return *this;
}

OpenedForWriting OpenFileForWriting(const std::filesystem::path& _path, WriteMode _mode)
{
    OpenedForWriting opened;
    auto refuse = [&](const std::string& _kind)
    {
        opened.error = "cannot write " + _path.string() + ": it is " + _kind + ", not a regular file";
        // opened is captured by reference, so a plain return would copy it, which FileHandle
        // forbids.
        return std::move(opened);
    };
    // Refused before opening: opening a device can have side effects.
    if (std::string kind = DescribeNonRegularFile(_path); !kind.empty())
    {
        return refuse(kind);
    }
    const int access = _mode == WriteMode::Append ? O_RDWR | O_APPEND : O_WRONLY;
    // O_TRUNC is left out on purpose: nothing may be emptied before fstat has shown a regular
    // file. O_NONBLOCK keeps a FIFO from stalling the open, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd =
        ::open(_path.c_str(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        // Swapped in since the look: a link (ELOOP) or a FIFO without a reader (ENXIO).
        if (errno == ELOOP || errno == ENXIO)
        {
            return refuse(errno == ELOOP ? "a symbolic link" : "a FIFO");
        }
        opened.error = ErrnoText("cannot write", _path);
        return opened;
    }
    // Owns the descriptor from here on, so each early return below closes it.
    FileHandle file(fd);
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
    {
        opened.error = ErrnoText("cannot write", _path);
        return opened;
    }
    if (!S_ISREG(info.st_mode))
    {
        return refuse(KindName(info.st_mode));
    }
    if (_mode == WriteMode::Truncate && ::ftruncate(fd, 0) != 0)
    {
        opened.error = ErrnoText("cannot write", _path);
        return opened;
    }
    opened.file = std::move(file);
    return opened;
}

bool WriteAll(int _fd, const void* _data, size_t _size)
{
    const auto* bytes = static_cast<const char*>(_data);
    size_t written = 0;
    while (written < _size)
    {
        const ssize_t n = ::write(_fd, bytes + written, _size - written);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        // A write of 0 bytes counts as failure too, as retrying it could loop forever. With _size
        // 0 the loop is not entered and the result is true.
        if (n <= 0)
        {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& _directory)
{
    RemoveTemporariesIn(_directory, {});
}

void SetFileSyncForTesting(FileSyncFunction _sync)
{
    fileSync = _sync;
}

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
    if (std::string refused = RefusedTarget(_path); !refused.empty())
    {
        return FileResult::Failure(std::move(refused));
    }
    const std::string temporary = TemporaryName(_path);
    // O_EXCL makes the open fail if the name is taken, so another writer's temporary is not
    // written into.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return FileResult::Failure(ErrnoText("cannot create", temporary));
    }
    const auto* bytes = static_cast<const char*>(_data);
    size_t written = 0;
    while (written < _size)
    {
        // A write may take only part: if 4 of 10 bytes go through, the next call starts at offset
        // 4 with 6 left.
        const ssize_t n = ::write(fd, bytes + written, _size - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            // The message is built before close and unlink, which may change errno.
            FileResult failure = FileResult::Failure(ErrnoText("cannot write", temporary));
            ::close(fd);
            ::unlink(temporary.c_str());
            return failure;
        }
        written += static_cast<size_t>(n);
    }
    // Must come before the rename. Otherwise a power cut could leave the target's name on a file
    // whose data had not reached the disk.
    const bool synced = (fileSync ? fileSync(fd) : ::fsync(fd)) == 0;
    // Kept because the close below may overwrite it, and the flush error is the one to report.
    const int syncErrno = errno;
    // Some file systems report a delayed write error only at close, so its result counts as well.
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed)
    {
        if (!synced)
        {
            errno = syncErrno;
        }
        FileResult failure = FileResult::Failure(ErrnoText("cannot flush", temporary));
        ::unlink(temporary.c_str());
        return failure;
    }
    // Checked again just before the rename, which would replace a link or a FIFO put there since.
    if (std::string refused = RefusedTarget(_path); !refused.empty())
    {
        ::unlink(temporary.c_str());
        return FileResult::Failure(std::move(refused));
    }
    if (::rename(temporary.c_str(), _path.c_str()) != 0)
    {
        FileResult failure = FileResult::Failure(ErrnoText("cannot replace", _path));
        ::unlink(temporary.c_str());
        return failure;
    }
    // The new content is already in place, so trouble here or in the cleanup does not turn the
    // result into a failure.
    SyncDirectory(directory);
    RemoveOrphanedTemporaries(_path);
    return FileResult::Success();
}

ReadResult ReadRegularFile(const std::filesystem::path& _path, size_t _maxBytes, LinkPolicy _links)
{
    ReadResult result;
    auto fail = [&result](ReadStatus _status, std::string _error)
    {
        result.status = _status;
        result.error = std::move(_error);
        // Moves the shared result out, so a lambda call must be the last use of it; every caller
        // returns at once.
        return std::move(result);
    };
    // Refused before opening: opening a device can have side effects, a FIFO would block.
    struct stat info = {};
    const int statted =
        _links == LinkPolicy::Follow ? ::stat(_path.c_str(), &info) : ::lstat(_path.c_str(), &info);
    if (statted != 0)
    {
        // Only ENOENT is Missing, so a caller can tell "no file yet" from a file it cannot reach.
        // A parent that is not a directory gives ENOTDIR and so Unreadable.
        return errno == ENOENT ? fail(ReadStatus::Missing, std::strerror(ENOENT))
                               : fail(ReadStatus::Unreadable, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode))
    {
        return fail(ReadStatus::NotRegularFile, KindName(info.st_mode));
    }
    // The path may have been swapped since: the descriptor is what counts.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (_links == LinkPolicy::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(_path.c_str(), flags);
    if (fd < 0)
    {
        switch (errno)
        {
        // The file can vanish between the look and the open.
        case ENOENT:
            return fail(ReadStatus::Missing, std::strerror(ENOENT));
        case ELOOP:
            return fail(ReadStatus::NotRegularFile, "a symbolic link");
        case ENXIO:
            return fail(ReadStatus::NotRegularFile, "a socket or a device");
        default:
            return fail(ReadStatus::Unreadable, std::strerror(errno));
        }
    }
    // Closes the descriptor on every return below, after the error text has been made from errno.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0)
    {
        return fail(ReadStatus::Unreadable, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode))
    {
        return fail(ReadStatus::NotRegularFile, KindName(info.st_mode));
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > _maxBytes)
    {
        return fail(ReadStatus::TooLarge, "larger than " + std::to_string(_maxBytes) + " bytes");
    }
    // The size is only a first guess; the loop reads on until read() returns 0 or the limit is
    // reached. A file of 10 bytes with a limit of 64 fills 10, grows the buffer to min(64, 10 +
    // 4096) = 64, reads 0 and is cut back to 10. A file that reports size 0 is still read, since
    // the buffer grows first.
    result.bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    for (;;)
    {
        if (done == result.bytes.size())
        {
            // The file may have grown since fstat; one byte more tells.
            if (result.bytes.size() >= _maxBytes)
            {
                // A file of exactly _maxBytes is accepted; one byte beyond it makes the result
                // TooLarge. The byte goes to a separate variable so the buffer stays within the
                // limit.
                std::uint8_t extra = 0;
                const ssize_t n = ::read(fd, &extra, 1);
                if (n > 0)
                {
                    return fail(ReadStatus::TooLarge, "larger than " + std::to_string(_maxBytes) + " bytes");
                }
                break;
            }
            result.bytes.resize(std::min(_maxBytes, result.bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return fail(ReadStatus::Unreadable, std::strerror(errno));
        }
        if (n == 0)
        {
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Cuts off the part of the buffer that was grown but not filled, or a shrunken file would end
    // in zeros.
    result.bytes.resize(done);
    result.status = ReadStatus::Read;
    return result;
}

std::optional<Bytes> ReadFileBytes(const std::filesystem::path& _path, size_t _maxBytes)
{
    ReadResult read = ReadRegularFile(_path, _maxBytes, LinkPolicy::Follow);
    if (!read.ok())
    {
        return std::nullopt;
    }
    // bytes is a member of a local, which a return does not move by itself; without std::move the
    // whole file would be copied.
    return std::move(read.bytes);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& _path, size_t _maxBytes)
{
    std::optional<Bytes> bytes = ReadFileBytes(_path, _maxBytes);
    if (!bytes)
    {
        return std::nullopt;
    }
    // Bytes are taken as they are: embedded nulls and line endings stay, and no encoding is
    // checked.
    return std::string(bytes->begin(), bytes->end());
}

} // namespace engine
