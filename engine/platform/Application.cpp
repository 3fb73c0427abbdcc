/*
 * Settles where the app's persistent data goes and records requests to quit. A quit signal lands
 * in OnQuitSignal, which sets the atomics the main loop can poll and writes a byte to a pipe that
 * another thread can wait on; Quit() sets the same flag without a signal. The data path, product
 * name and unsaved reason share one record behind Data(), and the directory itself is made only
 * when the path is first asked for.
 */
#include "engine/platform/Application.h"

#include "engine/core/Notices.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <unistd.h>

namespace engine
{

namespace
{
std::atomic<bool> quitRequested{false};
std::atomic<int> lastSignal{0};
// The pipe a quit signal writes a byte to; created once, kept for the process's life.
std::atomic<int> signalReader{-1};
std::atomic<int> signalWriter{-1};

constexpr const char* kDefaultProductName = "app";

struct DataPath
{
    std::string path;
    std::string productName = kDefaultProductName;
    bool created = false;
    std::string unsaved;
};

// Built on the first call, so it is ready even for code that runs during the static initialisation
// of another source file.
DataPath& Data()
{
    static DataPath data;
    return data;
}

// A variable that is set but empty counts as unset. For the product "app", HOME=/home/player gives
// /home/player/.local/share/app; with neither variable it is app-data under the current directory.
std::string DefaultDataPath()
{
    const std::string& product = Data().productName;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    {
        return (std::filesystem::path(xdg) / product).string();
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return (std::filesystem::path(home) / ".local" / "share" / product).string();
    }
    return (std::filesystem::current_path() / (product + "-data")).string();
}

extern "C" void OnQuitSignal(int _signal)
{
    // The handler can run between a failed call and the interrupted code's look at errno, and
    // write() may change it.
    const int savedErrno = errno;
    // Stored before the byte is written, so a thread woken by the pipe finds the flag and the
    // signal number already set.
    quitRequested.store(true);
    lastSignal.store(_signal);
    if (const int fd = signalWriter.load(); fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1); // a full pipe already tells
    }
    errno = savedErrno;
}

void OpenSignalPipe()
{
    // A second pipe would strand a thread that is already waiting on the first reader.
    if (signalWriter.load() >= 0)
    {
        return;
    }
    int fds[2] = {-1, -1};
    // O_NONBLOCK keeps the handler from hanging on a full pipe. If the call fails, both ends stay
    // -1 and quitting still works through the flag.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        signalReader.store(fds[0]);
        signalWriter.store(fds[1]);
    }
}
} // namespace

const std::string& Application::persistentDataPath()
{
    DataPath& data = Data();
    if (data.path.empty())
    {
        data.path = DefaultDataPath();
    }
    if (!data.created)
    {
        std::error_code ec;
        std::filesystem::create_directories(data.path, ec);
        if (ec)
        {
            // Told once; every save after this fails with its own message too.
            Notices::ReportProblem("cannot create the data directory " + data.path + ": " + ec.message());
        }
        // Set after a failure too, so creation is not tried again until the path changes.
        data.created = true;
    }
    return data.path;
}

void Application::SetPersistentDataPath(const std::string& _path)
{
    // Made absolute now, so a later change of working directory does not move the saves.
    Data().path = _path.empty() ? DefaultDataPath() : std::filesystem::absolute(_path).string();
    Data().created = false;
}

void Application::SetProductName(const std::string& _name)
{
    DataPath& data = Data();
    // Compared before the name changes, while DefaultDataPath() still gives the old default.
    const bool defaultPath = data.path.empty() || data.path == DefaultDataPath();
    data.productName = _name.empty() ? kDefaultProductName : _name;
    if (defaultPath)
    {
        data.path = DefaultDataPath();
        data.created = false;
    }
}

void Application::Quit()
{
    quitRequested.store(true);
}

bool Application::isQuitRequested()
{
    return quitRequested.load();
}

// Clears the flag only: the last signal's number and bytes still in the pipe stay.
void Application::ResetQuitRequest()
{
    quitRequested.store(false);
}

int Application::quitSignalReader()
{
    return signalReader.load();
}

int Application::lastQuitSignal()
{
    return lastSignal.load();
}

void Application::InstallQuitSignalHandlers()
{
    // Opened before the handlers go in, so the first signal already finds a pipe to write to.
    OpenSignalPipe();
    struct sigaction action = {};
    // The zeroed action lacks SA_RESTART, so a blocking call cut short by a quit signal can fail
    // with EINTR.
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    // Started with these ignored (nohup, a background job): the starter wants them ignored.
    for (const int signal : {SIGINT, SIGHUP})
    {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
        {
            sigaction(signal, &action, nullptr);
        }
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void Application::ReportUnsavedOnQuit(const std::string& _reason)
{
    if (Data().unsaved.empty())
    {
        Data().unsaved = _reason;
    }
}

const std::string& Application::unsavedOnQuit()
{
    return Data().unsaved;
}

void Application::ResetUnsavedOnQuit()
{
    Data().unsaved.clear();
}

} // namespace engine
