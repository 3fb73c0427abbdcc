/*
 * Turns the arguments into one command and runs the function for its kind, whose result becomes
 * the exit code.
 */
#include "CommandLine.h"
#include "LevelCommand.h"
#include "Runner.h"
#include "SaveCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    const jetwash::Command command = jetwash::ParseCommandLine(argc, argv, std::cout, std::cerr);
    switch (command.kind)
    {
    // Parsing has already settled the outcome, so its code is returned without starting anything.
    case jetwash::CommandKind::Exit:
        return command.exitCode;
    case jetwash::CommandKind::ShowSave:
        return jetwash::ShowSaveFile(command.saveFile, std::cout, std::cerr);
    case jetwash::CommandKind::PutSave:
        return jetwash::PutSaveFile(command.saveFile, std::cin, std::cerr, command.options.contentDir);
    case jetwash::CommandKind::CheckLevels:
        return jetwash::CheckLevelFiles(command.levelFiles, command.options.contentDir, std::cout, std::cerr);
    case jetwash::CommandKind::CoinTrail:
        return jetwash::PrintCoinTrail(command.trailPlayer, command.options.contentDir, std::cout, std::cerr);
    case jetwash::CommandKind::RunGame:
        // Breaks instead of returning: the game starts after the switch, which gives every path a
        // return value.
        break;
    }
    return jetwash::RunGame(command.options);
}
