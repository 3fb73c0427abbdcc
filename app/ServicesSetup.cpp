/*
 * Chooses and loads the services settings file, and adds adverts built from the game's own guns
 * and levels to a services configuration. The two functions share no state.
 */
#include "ServicesSetup.h"

#include "game/content/GameContent.h"

#include <system_error>

namespace jetwash
{

namespace
{
constexpr const char* kServicesFileName = "services.json";
constexpr size_t kHouseAdvertsPerKind = 3;
} // namespace

ServicesSettings LoadServicesSettings(const std::string& _commandLine, const std::filesystem::path& _dataDir,
                                      const std::filesystem::path& _contentDir)
{
    std::filesystem::path path = _commandLine;
    // A path from the command line is used without an existence test, so a wrong one comes back as
    // the loader's error instead of falling through to another file.
    if (path.empty())
    {
        std::error_code ec;
        const std::filesystem::path tester = _dataDir / kServicesFileName;
        path = std::filesystem::exists(tester, ec) ? tester : _contentDir / kServicesFileName;
    }
    engine::services::LoadedServicesFile loaded = engine::services::LoadServicesFile(path);
    return {std::move(loaded.file), std::move(loaded.error), path.string()};
}

void AddHouseAdverts(engine::services::ServicesConfig& _config, const GameContent& _content)
{
    // Skip the free starter gun: the cards show what a player can look forward to.
    for (size_t i = 1; i < _content.guns.size() && i <= kHouseAdvertsPerKind; ++i)
    {
        const GunData& gun = _content.guns[i];
        _config.creatives.push_back(
            {"The " + gun.gunName, "More pressure, tougher stains. Get it in the Jetwash shop.", {}});
    }
    const std::vector<StoryLevelData>& levels = _content.levelManager.storyLevelsData;
    // The first level is left out too, with the same limit.
    for (size_t i = 1; i < levels.size() && i <= kHouseAdvertsPerKind; ++i)
    {
        const StoryLevelData& level = levels[i];
        _config.creatives.push_back(
            {level.levelNameTxt, "Coming up in " + level.levelLocationTxt + ". Bring your washer.", {}});
    }
}

} // namespace jetwash
