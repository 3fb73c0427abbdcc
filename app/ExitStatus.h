#pragma once

// Every status the jetwash executable ends with, in one place; the README says when each is
// given. A quit signal ends the game with 128 + the signal (engine/platform/QuitWatchdog.h).

namespace jetwash
{

enum ExitStatus : int
{
    kExitOk = 0,
    kExitFailed = 1,             // the game could not start, or a subcommand found problems
    kExitUsage = 2,              // the command line or an input script does not parse
    kExitUnsaved = 3,            // the game ended with progress it could not save
    kExitScriptFailed = 4,       // a command of the input script failed
    kExitAutoplayFailed = 5,     // the autoplayer gave up on a level
    kExitDataDirectoryInUse = 6, // another game holds the data directory's lock
};

} // namespace jetwash
