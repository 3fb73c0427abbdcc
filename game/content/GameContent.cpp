/*
 * Loads the three catalogues into one GameContent and finds the directory they are read from.
 * Loading is all or nothing: the first catalogue that fails ends it with that catalogue's message.
 * The search takes an explicit directory as it is, and otherwise builds a list of places from the
 * executable's path and picks the first that qualifies.
 */
#include "game/content/GameContent.h"

#include "game/content/GunCatalogueLoader.h"
#include "game/content/LevelCatalogueLoader.h"
#include "game/content/ShopCatalogueLoader.h"

#include <cstdlib>
#include <system_error>

namespace jetwash
{

LoadedContent LoadGameContent(const std::filesystem::path& _contentDir)
{
    GunCatalogue guns = LoadGunCatalogue(_contentDir / "guns.json");
    // A gun catalogue signals failure by its error text, while the other two leave their optional
    // empty.
    if (!guns.error.empty())
    {
        return {std::nullopt, guns.error};
    }
    LevelCatalogue levels = LoadLevelCatalogue(_contentDir / "levels.json");
    if (!levels.levelManager)
    {
        return {std::nullopt, levels.error};
    }
    ShopCatalogue shop = LoadShopCatalogue(_contentDir / "shop.json");
    if (!shop.categories)
    {
        return {std::nullopt, shop.error};
    }
    return {GameContent{std::move(guns.guns), std::move(*levels.levelManager), std::move(*shop.categories)},
            {}};
}

namespace
{
bool HoldsContent(const std::filesystem::path& _directory)
{
    // The error_code overload does not throw, so a place that cannot be examined counts as holding
    // nothing and the search moves on.
    std::error_code ignored;
    return std::filesystem::is_regular_file(_directory / "guns.json", ignored);
}
} // namespace

ContentDirectoryChoice FindContentDirectory(const std::filesystem::path& _commandLine,
                                            const char* _environment,
                                            const std::filesystem::path& _executable)
{
    ContentDirectoryChoice choice;
    if (!_commandLine.empty())
    {
        choice.directory = _commandLine;
        return choice;
    }
    // A variable that is set but empty is treated as unset.
    if (_environment && *_environment)
    {
        choice.directory = _environment;
        return choice;
    }
    if (!_executable.empty())
    {
        const std::filesystem::path bin = _executable.parent_path();
        choice.looked.push_back((bin / JETWASH_INSTALLED_CONTENT_FROM_BIN).lexically_normal());
        // For /a/b/app this adds /a/b/content, /a/content and /content. The root is its own
        // parent, which ends the loop, and the test comes after the push so that the root's folder
        // is listed too.
        for (std::filesystem::path up = bin;; up = up.parent_path())
        {
            choice.looked.push_back(up / "content");
            if (up == up.parent_path())
            {
                break;
            }
        }
    }
    for (const std::filesystem::path& place : choice.looked)
    {
        if (HoldsContent(place))
        {
            choice.directory = place;
            return choice;
        }
    }
    choice.error = "no game content (guns.json and the rest) found; looked in:";
    for (const std::filesystem::path& place : choice.looked)
    {
        choice.error += "\n  " + place.string();
    }
    choice.error += "\nPass --content-dir DIR or set JETWASH_CONTENT_DIR.";
    return choice;
}

ContentDirectoryChoice FindContentDirectory(const std::filesystem::path& _commandLine)
{
    std::error_code error;
    // On Linux this link names the running executable. If it cannot be read, the empty path passed
    // on leaves no places to search.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return FindContentDirectory(_commandLine, std::getenv("JETWASH_CONTENT_DIR"),
                                error ? std::filesystem::path() : executable);
}

std::filesystem::path DefaultContentDirectory()
{
    return FindContentDirectory().directory;
}

} // namespace jetwash
