/*
 * Opens the directory's lock file and asks for an exclusive flock on it without waiting. The
 * returned object owns the descriptor, and closing that gives the lock back, so the caller must
 * keep the object while it uses the directory.
 */
#include "engine/platform/DirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine
{

DirectoryLock DirectoryLock::Take(const std::filesystem::path& _directory)
{
    return Lock(_directory, true);
}

DirectoryLock DirectoryLock::TakeIfPresent(const std::filesystem::path& _directory)
{
    return Lock(_directory, false);
}

DirectoryLock DirectoryLock::Lock(const std::filesystem::path& _directory, bool _create)
{
    DirectoryLock lock;
    const std::filesystem::path path = _directory / kDirectoryLockName;
    // Only a file that is plainly absent skips the lock; after another access error the open below
    // still runs and can report the problem.
    if (!_create && ::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
    {
        lock.lockState = State::Held;
        return lock;
    }
    OpenedForWriting opened = OpenFileForWriting(path, WriteMode::Append);
    if (!opened.ok())
    {
        lock.problem = opened.error;
        return lock;
    }
    while (::flock(opened.file.fd(), LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
        {
            continue;
        }
        if (errno == EWOULDBLOCK)
        {
            lock.lockState = State::Busy;
        }
        else
        {
            lock.problem = "cannot lock " + path.string() + ": " + std::strerror(errno);
        }
        return lock;
    }
    // Moved only once locked; on the earlier returns the descriptor closes with opened.
    lock.file = std::move(opened.file);
    lock.lockState = State::Held;
    return lock;
}

} // namespace engine
