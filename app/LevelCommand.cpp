/*
 * Checks level files for problems and prints either the coin table of the story or the save record
 * of a player arriving at one level. Both entry points find the content directory first, though
 * the check skips this when it is given files by name. Results go to _out, while tallies and
 * failures go to _err, so the output can be piped on its own. The return value is the process's
 * exit status, and a problem or a coin shortfall makes it a failure.
 */
#include "LevelCommand.h"

#include "ExitStatus.h"
#include "LevelChoice.h"

#include "game/content/CoinTrail.h"
#include "game/content/GameContent.h"
#include "game/content/LevelCheck.h"
#include "game/content/LevelFileIndex.h"
#include "game/gameplay/PlayerReachModel.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace jetwash
{

namespace
{
namespace fs = std::filesystem;

// The content's level files in name order; empty with a message on _err when there is none.
std::vector<fs::path> ContentLevelFiles(const std::string& _contentDir, std::ostream& _err)
{
    const ContentDirectoryChoice choice = FindContentDirectory(_contentDir);
    if (choice.directory.empty())
    {
        _err << "cannot find the content:\n" << choice.error << "\n";
        return {};
    }
    std::vector<fs::path> files;
    std::error_code error;
    // With an error code passed in, a folder that cannot be opened gives an empty range instead of
    // an exception, so a missing levels folder ends in the message below.
    for (const fs::directory_entry& entry : fs::directory_iterator(choice.directory / "levels", error))
    {
        if (entry.path().extension() == ".json")
        {
            files.push_back(entry.path());
        }
    }
    if (files.empty())
    {
        _err << "no level files in " << (choice.directory / "levels").string() << "\n";
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

int CheckLevelFiles(const std::vector<std::string>& _files, const std::string& _contentDir,
                    std::ostream& _out, std::ostream& _err)
{
    // Files named by the caller are checked in the order given and without the .json filter.
    std::vector<fs::path> files(_files.begin(), _files.end());
    if (files.empty())
    {
        files = ContentLevelFiles(_contentDir, _err);
        // ContentLevelFiles has already told _err why the list is empty, so only the status is
        // left to return.
        if (files.empty())
        {
            return kExitFailed;
        }
    }
    const PlayerReach player = GamePlayerReach();
    size_t problems = 0;
    size_t badFiles = 0;
    for (const fs::path& file : files)
    {
        const std::vector<std::string> found = CheckLevelFile(file, player);
        for (const std::string& problem : found)
        {
            _out << problem << "\n";
        }
        problems += found.size();
        // Counts files, not problems: three files with 0, 2 and 1 problems end as "3 files, 3
        // problems in 2 files".
        badFiles += found.empty() ? 0u : 1u;
    }
    // The problems alone go to stdout, one a line, for editors and grep; the tally to stderr.
    _err << "level check: " << files.size() << (files.size() == 1 ? " file, " : " files, ");
    if (problems == 0)
    {
        _err << "no problems\n";
    }
    else
    {
        _err << problems << (problems == 1 ? " problem in " : " problems in ") << badFiles
             << (badFiles == 1 ? " file\n" : " files\n");
    }
    return problems == 0 ? kExitOk : kExitFailed;
}

int PrintCoinTrail(const std::string& _player, const std::string& _contentDir, std::ostream& _out,
                   std::ostream& _err)
{
    // 1. The catalogues and the level files, as the game loads them.
    const ContentDirectoryChoice choice = FindContentDirectory(_contentDir);
    if (choice.directory.empty())
    {
        _err << "cannot find the content:\n" << choice.error << "\n";
        return kExitFailed;
    }
    const LoadedContent loaded = LoadGameContent(choice.directory);
    if (!loaded.content)
    {
        _err << loaded.error << "\n";
        return kExitFailed;
    }
    // Refers into loaded, which must therefore stay alive until the function returns.
    const GameContent& content = *loaded.content;
    const LevelFileIndex files = IndexLevelFiles(choice.directory / "levels", &content.levelManager);
    if (!files.error.empty())
    {
        _err << files.error << "\n";
        return kExitFailed;
    }
    // 2. The walk along the story.
    const CoinTrail trail = WalkCoinTrail(content, files);
    // Not a return yet: a request for one player's record still goes ahead with the steps the
    // trail holds, while the table gives up further down.
    if (!trail.error.empty())
    {
        _err << trail.error << "\n";
    }
    // 3. One player's save, or the whole trail.
    if (!_player.empty())
    {
        LevelChoice level;
        const std::string problem = ParseLevelChoice(_player, level);
        const bool challenge = level.mode == ModeType::ChallengeMode;
        // A themed mode's N is a story-list index, its player the story's.
        const size_t count = challenge ? content.levelManager.challengeLevelsData.size() : trail.steps.size();
        // The parse problem is tested first, since level means nothing after a failed parse. N
        // counts from 0, so with 10 steps "story:9" is the last one accepted.
        if (!problem.empty() || level.level >= static_cast<int>(count))
        {
            _err << "--player: expected MODE:N of a level of the catalogue, got " << _player << "\n";
            return kExitFailed;
        }
        _out << (challenge ? TrailChallengePlayerJson(trail, level.level)
                           : TrailPlayerJson(trail, level.level))
             << "\n";
        return kExitOk;
    }
    if (!trail.error.empty())
    {
        return kExitFailed;
    }
    const auto gunName = [&](int _gun)
    {
        // A negative index stands for no gun and prints as "-"; any other must be a valid position
        // in content.guns.
        return _gun < 0 ? std::string("-") : content.guns[static_cast<size_t>(_gun)].gunName;
    };
    _out << "| # | level | stain | reward | coins on arrival | bought on arrival | gun in hand |\n"
         << "|---|---|---|---|---|---|---|\n";
    int shortfalls = 0;
    for (const TrailStep& step : trail.steps)
    {
        // Levels are numbered from 1 here, so step.level 4 prints as 5, whereas --player takes the
        // index unshifted.
        _out << "| " << step.level + 1 << " | " << step.name << " | " << step.stainLevel << " | "
             << step.reward << " | " << step.coinsOnArrival << " | " << gunName(step.gunBought) << " | "
             << (step.shortOfCoins ? "too weak: short of coins" : gunName(step.gunInHand)) << " |\n";
        // A shortfall does not end the loop: the row is still printed, and each one is named on
        // _err and counted towards the exit status.
        if (step.shortOfCoins)
        {
            ++shortfalls;
            _err << "level trail: " << step.name << " needs a gun of stain level " << step.stainLevel
                 << " that " << step.coinsOnArrival << " coins cannot buy\n";
        }
    }
    _err << "level trail: " << trail.steps.size() << " levels, " << trail.coinsAtEnd << " coins at the end, "
         << shortfalls << (shortfalls == 1 ? " shortfall\n" : " shortfalls\n");
    return shortfalls == 0 ? kExitOk : kExitFailed;
}

} // namespace jetwash
