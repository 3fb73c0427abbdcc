#include "engine/platform/QuitWatchdog.h"

#include "engine/platform/Application.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace engine
{

namespace
{
constexpr int kMainOwns = 1;
constexpr int kWatchdogOwns = 2;
// Once the main thread is saving, it gets this much longer before the process is ended anyway;
// its saves are atomic, so ending it mid-write loses only what it had not yet renamed.
constexpr int kMainQuitMilliseconds = 10000;
} // namespace

QuitWatchdog::QuitWatchdog(double _graceSeconds) : graceMilliseconds(static_cast<int>(_graceSeconds * 1000.0))
{
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0 || Application::quitSignalReader() < 0)
    {
        return; // no watchdog: signals are still acted on between frames
    }
    stopReader = fds[0];
    stopWriter = fds[1];
    thread = std::thread([this] { Watch(); });
}

QuitWatchdog::~QuitWatchdog()
{
    if (thread.joinable())
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopWriter, &byte, 1);
        thread.join();
    }
    for (const int fd : {stopReader, stopWriter})
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
}

void QuitWatchdog::Snapshot(std::vector<QuitSave> _saves)
{
    const std::lock_guard lock(snapshotMutex);
    snapshot = std::move(_saves);
}

bool QuitWatchdog::ClaimQuit()
{
    int expected = 0;
    return owner.compare_exchange_strong(expected, kMainOwns) || expected == kMainOwns;
}

bool QuitWatchdog::WaitReadable(int _fd, int _milliseconds)
{
    pollfd watched{_fd, POLLIN, 0};
    for (;;)
    {
        const int ready = ::poll(&watched, 1, _milliseconds);
        if (ready < 0 && errno == EINTR)
        {
            continue; // a restarted wait is a little longer; the grace is not exact anyway
        }
        return ready > 0;
    }
}

void QuitWatchdog::Watch()
{
    // 1. Sleep until a quit signal or the end of the run.
    pollfd watched[2] = {{stopReader, POLLIN, 0}, {Application::quitSignalReader(), POLLIN, 0}};
    for (;;)
    {
        const int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR)
        {
            continue;
        }
        if (ready < 0 || (watched[0].revents & POLLIN))
        {
            return;
        }
        if (watched[1].revents & POLLIN)
        {
            break;
        }
    }
    // 2. The main thread quits by itself if it reaches a safe point in time.
    if (WaitReadable(stopReader, graceMilliseconds))
    {
        return;
    }
    int expected = 0;
    if (owner.compare_exchange_strong(expected, kWatchdogOwns))
    {
        LastResortQuit();
    }
    // 3. The main thread is saving: it gets a while longer, then the process ends anyway.
    if (!WaitReadable(stopReader, kMainQuitMilliseconds))
    {
        ::_exit(128 + Application::lastQuitSignal());
    }
}

void QuitWatchdog::LastResortQuit()
{
    std::vector<QuitSave> saves;
    {
        const std::lock_guard lock(snapshotMutex);
        saves = snapshot;
    }
    for (const QuitSave& save : saves)
    {
        WriteFileAtomically(save.path, save.bytes);
    }
    ::_exit(128 + Application::lastQuitSignal());
}

} // namespace engine
