/*
 * Measures frames back to back and writes one line for each. EndWork marks the point where a
 * frame's work stops and its rest begins; EndFrame, called after the rest, writes the line and
 * makes its own end the start of the next frame. The CPU clock is that of the calling thread, so
 * construction and every EndFrame must happen on the same one.
 */
#include "FrameTimes.h"

#include "engine/core/GameObject.h"
#include "engine/platform/FileStream.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/overlay/CommonUI.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace jetwash
{

double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Null comes back both when the variable is unset or empty and when the file fails to open, but
// only the failure is reported.
std::unique_ptr<FrameTimes> FrameTimes::FromEnvironment(std::ostream& _errors)
{
    const char* file = std::getenv("JETWASH_FRAME_TIMES");
    return file && *file ? Open(file, _errors) : nullptr;
}

std::unique_ptr<FrameTimes> FrameTimes::Open(const std::filesystem::path& _file, std::ostream& _errors)
{
    engine::OpenedStream opened = engine::OpenFileStream(_file);
    if (!opened.stream)
    {
        _errors << "jetwash: JETWASH_FRAME_TIMES: " << opened.error << "; playing on without frame times\n";
        return nullptr;
    }
    return std::make_unique<FrameTimes>(std::move(opened.stream));
}

FrameTimes::FrameTimes(std::unique_ptr<std::ostream> _file)
    : file(std::move(_file)), lastEnd(Clock::now()), lastCpuMs(ThreadCpuMilliseconds())
{
}

void FrameTimes::EndWork(bool _drew, bool _homeUp)
{
    workMs = std::chrono::duration<double, std::milli>(Clock::now() - lastEnd).count();
    drew = _drew;
    homeUp = _homeUp;
}

void FrameTimes::EndFrame(long long _frame)
{
    const Clock::time_point end = Clock::now();
    const double cpuMs = ThreadCpuMilliseconds();
    const double wallMs = std::chrono::duration<double, std::milli>(end - lastEnd).count();
    timespec epoch{};
    clock_gettime(CLOCK_REALTIME, &epoch);
    char line[160];
    std::snprintf(line, sizeof line, "%lld %.3f %.3f %.3f %d %d %.4f\n", _frame, wallMs, cpuMs - lastCpuMs,
                  workMs, drew ? 1 : 0, homeUp ? 1 : 0,
                  static_cast<double>(epoch.tv_sec) + static_cast<double>(epoch.tv_nsec) * 1e-9);
    *file << line << std::flush;
    // The end read at the top is reused, so the time spent writing the line falls into the next
    // frame and no gap opens between frames.
    lastEnd = end;
    lastCpuMs = cpuMs;
    // Cleared so that a frame without an EndWork call reports no work rather than the previous
    // frame's.
    workMs = 0.0;
    drew = false;
    homeUp = false;
}

bool HomeScreenUp()
{
    if (!MenuController::instance || !CommonUI::instance)
    {
        return false;
    }
    const engine::GameObject* loading = CommonUI::instance->loadingPanel.get();
    return !loading || !loading->activeInHierarchy();
}

} // namespace jetwash
