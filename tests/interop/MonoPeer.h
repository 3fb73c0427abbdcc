#pragma once

// The C# save peer (JetwashPeer.cs) run under mono: compiled once with mcs into a build
// directory, under a file lock so that parallel test processes share one compile.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace interop
{

struct PeerRun
{
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// The compiled peer, building it if it is missing or older than its source; nothing (and
// _error) when mcs or mono is missing or the compile fails.
std::optional<std::filesystem::path> BuildPeer(const std::filesystem::path& _source,
                                               const std::filesystem::path& _dir, std::string& _error);

// Runs "mono _exe _args..." and waits for it.
PeerRun RunPeer(const std::filesystem::path& _exe, const std::vector<std::string>& _args);

} // namespace interop
