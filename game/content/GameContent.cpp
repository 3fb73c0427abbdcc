#include "game/content/GameContent.h"

#include "game/content/GunCatalogueLoader.h"
#include "game/content/LevelCatalogueLoader.h"

#include <cstdlib>

namespace jetwash
{

LoadedContent LoadGameContent(const std::filesystem::path& _contentDir)
{
    GunCatalogue guns = LoadGunCatalogue(_contentDir / "guns.json");
    if (!guns.error.empty())
    {
        return {std::nullopt, guns.error};
    }
    LevelCatalogue levels = LoadLevelCatalogue(_contentDir / "levels.json");
    if (!levels.levelManager)
    {
        return {std::nullopt, levels.error};
    }
    return {GameContent{std::move(guns.guns), std::move(*levels.levelManager)}, {}};
}

std::filesystem::path DefaultContentDirectory()
{
    if (const char* overridden = std::getenv("JETWASH_CONTENT_DIR"); overridden && *overridden)
    {
        return overridden;
    }
    return JETWASH_DEFAULT_CONTENT_DIR;
}

} // namespace jetwash
