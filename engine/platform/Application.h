#pragma once

// What the platform tells the game about the app: where its persistent data lives, and
// whether it has been asked to quit (by the game, a closed window, SIGINT or SIGTERM).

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
    // SIGINT and SIGTERM ask for a quit instead of killing the process.
    static void InstallQuitSignalHandlers();
};

} // namespace engine
