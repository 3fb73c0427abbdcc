#pragma once

// What the platform tells the game about the app: where its persistent data lives, whether it
// has been asked to quit (by the game, a closed window, SIGINT, SIGTERM or SIGHUP), and
// whether the quit lost something the player would want kept (the exit status tells).

#include <string>

namespace engine
{

class Application
{
public:
    // $XDG_DATA_HOME/<product>, else ~/.local/share/<product>, unless overridden; created on
    // first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& _path);
    // The data directory's name; "app" until the app names itself. An overridden path stays.
    static void SetProductName(const std::string& _name);

    // The frame loop ends after the current frame and delivers the quitting callbacks.
    static void Quit();
    static bool isQuitRequested();
    static void ResetQuitRequest();
    // SIGINT, SIGTERM and SIGHUP (a closed terminal) ask for a quit instead of killing the
    // process, except that SIGINT and SIGHUP stay ignored if they were at start (nohup);
    // SIGPIPE is ignored, so a closed stderr cannot end the game before it saves.
    // Install before anything a signal could interrupt starts.
    static void InstallQuitSignalHandlers();
    // Becomes readable (one byte a signal) when a quit signal arrives, for a thread that must
    // act on it while the main thread is busy; -1 before the handlers are installed.
    static int quitSignalReader();
    // The last quit signal received; 0 if none.
    static int lastQuitSignal();

    // Something the player would want kept could not be saved; the first reason is kept and
    // the process ends with a failure status.
    static void ReportUnsavedOnQuit(const std::string& _reason);
    // Empty when everything was saved.
    static const std::string& unsavedOnQuit();
    static void ResetUnsavedOnQuit();
};

} // namespace engine
