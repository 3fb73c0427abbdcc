#include "LevelCommand.h"

#include "game/content/GameContent.h"
#include "game/content/LevelCheck.h"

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
    bool clean = true;
    for (const fs::path& file : files)
    {
        for (const std::string& problem : CheckLevelFile(file))
        {
            _out << problem << "\n";
            clean = false;
        }
    }
    return clean ? 0 : 1;
}

} // namespace jetwash
