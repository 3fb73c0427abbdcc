#pragma once

// The command line: the game's flags and the save inspector's subcommands, parsed into what
// main() runs. A flag given a value outside what it allows is refused with a message that says
// what is allowed and what was given.

#include "ExitStatus.h"
#include "Options.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace jetwash
{

enum class CommandKind
{
    RunGame,
    ShowSave,    // jetwash save show FILE
    PutSave,     // jetwash save put FILE < record.json
    CheckLevels, // jetwash level check [FILE...]
    CoinTrail,   // jetwash level trail [--player MODE:N]
    Exit,        // help was printed, or a mistake reported: end with exitCode
};

struct Command
{
    CommandKind kind = CommandKind::RunGame;
    Options options;
    std::string saveFile;
    std::vector<std::string> levelFiles; // for CheckLevels; none: every level of the content
    std::string trailPlayer;             // for CoinTrail: the level whose arriving player to print
    int exitCode = 0;                    // for Exit: 0 after --help, kExitUsage after a mistake
};

// Parses the arguments (argv[0] is the program). Help goes to _out, mistakes to _err.
Command ParseCommandLine(int _argc, const char* const* _argv, std::ostream& _out, std::ostream& _err);

// Every long flag of the top-level command as the parser knows it, e.g. "--frames".
std::vector<std::string> CommandLineFlags();

// The command line as --help tells it, for the manual page.
struct FlagHelp
{
    std::vector<std::string> names; // "-h", "--help"
    std::string value;              // what it takes ("DIR", "N"); empty for a switch
    std::string description;
};

struct SubcommandHelp
{
    std::string path;      // "level check"
    std::string arguments; // "FILE", "[FILE...]"
    std::string description;
    std::vector<FlagHelp> flags; // its own, --help left out
};

struct CommandLineHelp
{
    std::string description;
    std::vector<FlagHelp> flags;             // the top-level command's, --help first
    std::vector<SubcommandHelp> subcommands; // every one that runs something, in --help order
};

CommandLineHelp DescribeCommandLine();

} // namespace jetwash
