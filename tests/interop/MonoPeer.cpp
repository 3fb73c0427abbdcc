/*
 * Compiles the C# peer with mcs and runs it with mono, both through a shell whose output and exit
 * code are gathered in a PeerRun. BuildPeer yields the path of the executable that RunPeer takes.
 * Processes sharing a build directory take turns through a lock file, and the one that finds the
 * executable missing or outdated compiles it. Every call blocks until its command has ended.
 */
#include "MonoPeer.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace interop
{

namespace
{

// Inside single quotes the shell takes every character as it is, except the quote itself. That one
// is written by closing the string, adding an escaped quote and opening it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& _text)
{
    std::string quoted = "'";
    for (const char c : _text)
    {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

PeerRun Shell(const std::string& _command)
{
    PeerRun run;
    FILE* pipe = ::popen((_command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        run.output = "cannot start: " + _command;
        return run;
    }
    char buffer[4096];
    size_t got = 0;
    // Reads until the command closes its output. Closing the pipe earlier could cut off a command
    // that is still writing.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    // A shell ended by a signal has no exit status and gives -1, the same value a PeerRun keeps
    // when popen fails. Callers therefore only need to compare with 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HaveProgram(const std::string& _name)
{
    return Shell("command -v " + _name).exitCode == 0;
}

} // namespace

std::optional<std::filesystem::path> BuildPeer(const std::filesystem::path& _source,
                                               const std::filesystem::path& _dir, std::string& _error)
{
    for (const char* program : {"mcs", "mono"})
    {
        if (!HaveProgram(program))
        {
            _error = std::string(program) +
                     " not found: the interop tests need mono's compiler and runtime (install mono-devel)";
            return std::nullopt;
        }
    }
    std::error_code ec;
    // The directory has to exist before the lock file can be created in it. A failure here
    // surfaces as the failed open below.
    std::filesystem::create_directories(_dir, ec);
    const std::filesystem::path exe = _dir / "Jetwash.exe";
    const int lock = ::open((_dir / ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    // Waits while another process holds the lock. The freshness check comes after it on purpose: a
    // process that waited then finds the finished executable and skips the compile.
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
    {
        _error = "cannot lock " + (_dir / ".lock").string();
        if (lock >= 0)
        {
            ::close(lock);
        }
        return std::nullopt;
    }
    std::optional<std::filesystem::path> result;
    const bool fresh = std::filesystem::exists(exe, ec) && std::filesystem::last_write_time(exe, ec) >=
                                                               std::filesystem::last_write_time(_source, ec);
    if (fresh)
    {
        result = exe;
    }
    else
    {
        // The assembly takes its name, Jetwash, from the output file; build beside, then rename.
        const std::filesystem::path staging = _dir / ("staging" + std::to_string(::getpid()));
        std::filesystem::create_directories(staging, ec);
        const PeerRun compile =
            Shell("mcs -nologo -warn:0 -out:" + Quoted((staging / "Jetwash.exe").string()) + " " +
                  Quoted(_source.string()));
        if (compile.exitCode == 0)
        {
            // Staging lies inside _dir, so the rename stays on one file system and replaces the
            // target in one step. A compile that fails or is cut short leaves no partial file
            // under the final name.
            std::filesystem::rename(staging / "Jetwash.exe", exe, ec);
            if (!ec)
            {
                result = exe;
            }
            else
            {
                _error = "cannot move the compiled peer into place: " + ec.message();
            }
        }
        else
        {
            _error = "mcs failed on " + _source.string() + ":\n" + compile.output;
        }
        std::filesystem::remove_all(staging, ec);
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return result;
}

PeerRun RunPeer(const std::filesystem::path& _exe, const std::vector<std::string>& _args)
{
    std::string command = "mono ";
    command += Quoted(_exe.string());
    for (const std::string& arg : _args)
    {
        command += ' ';
        command += Quoted(arg);
    }
    return Shell(command);
}

} // namespace interop
