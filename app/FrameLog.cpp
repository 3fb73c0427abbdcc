/*
 * Writes one tab-separated line per turn of the frame loop when JETWASH_FRAME_LOG names a file.
 * FromEnvironment opens it; without a file, BeginFrame and EndFrame return at once. The two must
 * be called in pairs on one thread, because EndFrame subtracts the clocks that BeginFrame stored.
 */
#include "FrameLog.h"

#include "game/ui/menu/MenuController.h"
#include "game/ui/overlay/CommonUI.h"

#include "engine/core/GameObject.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

namespace jetwash
{

namespace
{
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The system clock may be set while the game runs, so it only stamps the header; durations come
// from steady_clock.
double EpochSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The main menu is built and the loading panel over it is gone.
bool HomeScreenUp()
{
    if (!MenuController::instance || !CommonUI::instance)
    {
        return false;
    }
    const engine::GameObject* loading = CommonUI::instance->loadingPanel.get();
    return !loading || !loading->activeInHierarchy();
}

double Milliseconds(std::chrono::steady_clock::duration _duration)
{
    return std::chrono::duration<double, std::milli>(_duration).count();
}
} // namespace

FrameLog FrameLog::FromEnvironment()
{
    FrameLog log;
    const char* path = std::getenv("JETWASH_FRAME_LOG");
    if (!path || !*path)
    {
        return log;
    }
    log.file.reset(std::fopen(path, "w"));
    if (!log.file)
    {
        std::cerr << "jetwash: JETWASH_FRAME_LOG: cannot write " << path << "\n";
        return log;
    }
    log.began = std::chrono::steady_clock::now();
    // Taken right after began, so this stamp plus a line's at_s gives the wall-clock end of that
    // turn.
    std::fprintf(log.file.get(), "# began %.6f\n# frame\tat_s\twork_ms\tcpu_ms\tdrew\thome\n",
                 EpochSeconds());
    return log;
}

void FrameLog::BeginFrame()
{
    if (!file)
    {
        return;
    }
    frameStart = std::chrono::steady_clock::now();
    frameCpuStart = ThreadCpuSeconds();
}

void FrameLog::EndFrame(bool _drew)
{
    if (!file)
    {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Work of 12 ms with 3 ms of CPU means the thread spent about 9 ms waiting or descheduled.
    const double cpu = (ThreadCpuSeconds() - frameCpuStart) * 1000.0;
    std::fprintf(file.get(), "%lld\t%.4f\t%.2f\t%.2f\t%d\t%d\n", frame++, Milliseconds(now - began) / 1000.0,
                 Milliseconds(now - frameStart), cpu, _drew ? 1 : 0, HomeScreenUp() ? 1 : 0);
    // Flushed each turn so that an outside reader sees finished lines while the game still runs.
    std::fflush(file.get());
}

} // namespace jetwash
