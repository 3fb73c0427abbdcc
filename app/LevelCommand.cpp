#include "LevelCommand.h"

#include "game/content/GameContent.h"
#include "game/content/LevelCheck.h"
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
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

int CheckLevelFiles(const std::vector<std::string>& _files, const std::string& _contentDir,
                    std::ostream& _out, std::ostream& _err)
{
    std::vector<fs::path> files(_files.begin(), _files.end());
    if (files.empty())
    {
        files = ContentLevelFiles(_contentDir, _err);
        if (files.empty())
        {
            return 1;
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
        badFiles += found.empty() ? 0 : 1;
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
    return problems == 0 ? 0 : 1;
}

} // namespace jetwash
