#pragma once

// One game at a time on a data directory: an advisory lock (flock) on a lock file in it, held
// while the object lives and released by the kernel however the process ends, so a crash never
// leaves a stale lock behind.

#include "engine/platform/Files.h"

#include <filesystem>
#include <string>

namespace engine
{

inline constexpr const char* kDirectoryLockName = "instance.lock";

class DirectoryLock
{
public:
    enum class State
    {
        Held,
        Busy,  // another process holds it
        Failed // the lock file cannot be made or locked (see error)
    };

    // Creates the lock file if missing and takes the lock without waiting.
    static DirectoryLock Take(const std::filesystem::path& _directory);
    // Takes the lock only where a lock file already is (a directory a game has run on);
    // elsewhere the result is Held without a lock, as there is nothing to respect.
    static DirectoryLock TakeIfPresent(const std::filesystem::path& _directory);

    State state() const { return lockState; }
    const std::string& error() const { return problem; }

private:
    static DirectoryLock Lock(const std::filesystem::path& _directory, bool _create);
    FileHandle file;
    State lockState = State::Failed;
    std::string problem;
};

} // namespace engine
