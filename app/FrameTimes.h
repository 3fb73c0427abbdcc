#pragma once

// With JETWASH_FRAME_TIMES=FILE, one line a frame in FILE, fields parted by spaces:
//   frame    the frame number
//   wall_ms  milliseconds of real time since the previous frame ended (the first frame: since
//            the loop started)
//   cpu_ms   the main thread's CPU milliseconds in that frame
//   work_ms  the part of wall_ms before the frame's rest: how long its work held the thread
//   drew     1 when the frame drew and presented a picture, 0 when the screen was at rest
//   home     1 when the home screen was up (the menu built, its loading panel gone)
//   epoch_s  the wall-clock time the frame ended, in seconds since 1970, so that an outside
//            caller can relate frames to the moment it launched the game
// For measuring, not for replaying: the figures are the machine's own. A file that cannot be
// written is told once and the game runs on without it. Owns the file; a line costs a few
// dozen bytes.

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

    // The frame's work is done and its rest follows: whether it drew, whether home was up.
    void EndWork(bool _drew, bool _homeUp);
    // Writes the line of the frame that has just ended.
    void EndFrame(long long _frame);

private:
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<std::ostream> file;
    Clock::time_point lastEnd;
    double lastCpuMs = 0.0;
    double workMs = 0.0;
    bool drew = false;
    bool homeUp = false;
};

// The calling thread's CPU time so far, in milliseconds.
double ThreadCpuMilliseconds();

// The main menu is built and the loading panel over it is gone.
bool HomeScreenUp();

} // namespace jetwash
