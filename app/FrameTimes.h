#pragma once

// With JETWASH_FRAME_TIMES=FILE, one line a frame in FILE: the frame number, the milliseconds
// of real time since the previous frame ended (the first frame: since the loop started) and
// the main thread's CPU milliseconds spent in that frame. For measuring, not for replaying:
// the figures are the machine's own. A file that cannot be written is told once and the game
// runs on without it. Owns the file; a line costs a few dozen bytes.

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

namespace jetwash
{

class FrameTimes
{
public:
    // The log asked for by the environment; none when it is unset, or (told on _errors) when
    // its file cannot be written.
    static std::unique_ptr<FrameTimes> FromEnvironment(std::ostream& _errors);
    // The log in _file; none, with the reason on _errors, when it cannot be written.
    static std::unique_ptr<FrameTimes> Open(const std::filesystem::path& _file, std::ostream& _errors);

    // The first frame starts now.
    explicit FrameTimes(std::unique_ptr<std::ostream> _file);

    // Writes the line of the frame that has just ended.
    void EndFrame(long long _frame);

private:
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<std::ostream> file;
    Clock::time_point lastEnd;
    double lastCpuMs = 0.0;
};

// The calling thread's CPU time so far, in milliseconds.
double ThreadCpuMilliseconds();

} // namespace jetwash
