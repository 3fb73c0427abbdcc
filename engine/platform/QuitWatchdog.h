#pragma once

// Makes a quit signal end the game within a couple of seconds whatever a frame is doing. The
// signal handler only sets the quit flag, which the main thread acts on between frames. If
// the main thread has not started its own quit within the grace period (a frame is stuck),
// this thread writes the last snapshot the main thread left at a safe point (atomically, as
// every save) and ends the process at once with status 128 + the signal. Whoever starts the
// quit first owns it, so the two never save at the same time.

#include "engine/platform/Files.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine
{

// A file the last-resort quit writes, and its whole content.
struct QuitSave
{
    std::filesystem::path path;
    Bytes bytes;
};

class QuitWatchdog
{
public:
    // Needs Application::InstallQuitSignalHandlers first.
    explicit QuitWatchdog(double _graceSeconds = 1.5);
    ~QuitWatchdog();
    QuitWatchdog(const QuitWatchdog&) = delete;
    QuitWatchdog& operator=(const QuitWatchdog&) = delete;

    // Main thread, at a safe point: what the last-resort quit would write now.
    void Snapshot(std::vector<QuitSave> _saves);
    // Main thread, before it saves on quitting: false when the watchdog has already begun, and
    // then the process is about to end and the caller must not save.
    bool ClaimQuit();

private:
    void Watch();
    void LastResortQuit();
    // Waits for _fd to become readable; false after _milliseconds (-1: no limit).
    static bool WaitReadable(int _fd, int _milliseconds);

    const int graceMilliseconds;
    std::atomic<int> owner{0}; // 0: nobody has begun the quit, 1: the main thread, 2: the watchdog
    std::mutex snapshotMutex;
    std::vector<QuitSave> snapshot;
    int stopReader = -1;
    int stopWriter = -1;
    std::thread thread;
};

} // namespace engine
