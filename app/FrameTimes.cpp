#include "FrameTimes.h"

#include "engine/platform/FileStream.h"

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

void FrameTimes::EndFrame(long long _frame)
{
    const Clock::time_point end = Clock::now();
    const double cpuMs = ThreadCpuMilliseconds();
    const double wallMs = std::chrono::duration<double, std::milli>(end - lastEnd).count();
    char line[96];
    std::snprintf(line, sizeof line, "%lld %.3f %.3f\n", _frame, wallMs, cpuMs - lastCpuMs);
    *file << line;
    lastEnd = end;
    lastCpuMs = cpuMs;
}

} // namespace jetwash
