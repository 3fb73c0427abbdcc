#include "ProgressWatch.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support
{

namespace
{
struct ProcessTimes
{
    pid_t parent = 0;
    long long ticks = 0; // utime + stime + cutime + cstime
};

// The whole of a small file, or "" when it cannot be read. Plain system calls: a process that
// ends while it is read makes the read fail with ESRCH, which the streams would throw.
std::string ReadSmallFile(const std::string& _path)
{
    const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return {};
    }
    std::string text;
    char buffer[1024];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    {
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// /proc/PID/stat: "pid (comm) state ppid ...", utime to cstime the 14th to 17th fields. The
// command name may hold spaces and parentheses, so fields are counted after its last ')'.
bool ReadTimes(const std::string& _stat, ProcessTimes& _times)
{
    const std::string text = ReadSmallFile(_stat);
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
    {
        return false;
    }
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    long long skip = 0;
    long long utime = 0;
    long long stime = 0;
    long long cutime = 0;
    long long cstime = 0;
    fields >> state >> _times.parent;
    for (int field = 5; field < 14; ++field)
    {
        fields >> skip;
    }
    fields >> utime >> stime >> cutime >> cstime;
    _times.ticks = utime + stime + cutime + cstime;
    return static_cast<bool>(fields);
}

// Every process's parent and CPU time.
std::map<pid_t, ProcessTimes> AllProcesses()
{
    std::map<pid_t, ProcessTimes> all;
    DIR* proc = ::opendir("/proc");
    if (!proc)
    {
        return all;
    }
    while (const dirent* entry = ::readdir(proc))
    {
        const std::string name = entry->d_name;
        ProcessTimes times;
        if (!name.empty() &&
            std::all_of(name.begin(), name.end(), [](char _c) { return _c >= '0' && _c <= '9'; }) &&
            ReadTimes("/proc/" + name + "/stat", times))
        {
            all[static_cast<pid_t>(std::stoll(name))] = times;
        }
    }
    ::closedir(proc);
    return all;
}
} // namespace

long long CpuTicksOfTree(pid_t _pid)
{
    std::map<pid_t, ProcessTimes> all = AllProcesses();
    if (!all.count(_pid))
    {
        return -1;
    }
    // Breadth first from the child down.
    long long ticks = 0;
    std::vector<pid_t> tree = {_pid};
    for (size_t i = 0; i < tree.size(); ++i)
    {
        ticks += all[tree[i]].ticks;
        for (const auto& [pid, times] : all)
        {
            if (times.parent == tree[i])
            {
                tree.push_back(pid);
            }
        }
    }
    return ticks;
}

ProgressWatch::ProgressWatch(pid_t _pid, std::chrono::milliseconds _limit)
    : pid(_pid), limit(_limit), since(std::chrono::steady_clock::now()), ticks(CpuTicksOfTree(_pid))
{
}

void ProgressWatch::Heard()
{
    since = std::chrono::steady_clock::now();
}

bool ProgressWatch::Stalled()
{
    const long long now = CpuTicksOfTree(pid);
    if (now != ticks)
    {
        ticks = now;
        Heard();
        return false;
    }
    return std::chrono::steady_clock::now() - since >= limit;
}

int ProgressWatch::PollMs() const
{
    return static_cast<int>(std::clamp<long long>(limit.count() / 4, 1, 1000));
}

} // namespace testing_support
