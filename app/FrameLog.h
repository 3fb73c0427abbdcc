#pragma once

// JETWASH_FRAME_LOG=FILE: one line a turn of the windowed or headless frame loop, for measuring
// a start-up and a screen at rest from outside (scripts/bench-rest-and-start). Each line says how
// long the turn's work held the main thread (wall time and the thread's own CPU time, without
// the rests that follow it), whether it drew, and whether the home screen was up. The first line
// gives the wall-clock time the log began, so a caller can relate the turns to its own launch.
// Without the variable, nothing is measured or written.

#include <chrono>
#include <cstdio>
#include <memory>

namespace jetwash
{

class FrameLog
{
public:
    // Opens the file the variable names; a log that cannot be opened says so once on stderr.
    static FrameLog FromEnvironment();

    bool enabled() const { return file != nullptr; }
    // At the start of a turn of the loop.
    void BeginFrame();
    // After the turn's work, before any rest: whether it drew (and presented) a picture.
    void EndFrame(bool _drew);

private:
    struct Closer
    {
        void operator()(std::FILE* _file) const { std::fclose(_file); }
    };
    std::unique_ptr<std::FILE, Closer> file;
    std::chrono::steady_clock::time_point began;
    std::chrono::steady_clock::time_point frameStart;
    double frameCpuStart = 0.0;
    long long frame = 0;
};

} // namespace jetwash
