/*
 * Hands out the configured creatives in rotation and builds paths inside the app's data directory.
 */
#include "engine/services/ServiceContext.h"

#include "engine/platform/Application.h"

namespace engine::services
{

const AdCreative& ServiceContext::NextCreative()
{
    if (config.creatives.empty())
    {
        return neutral;
    }
    // With three creatives the fourth call has count 3 and wraps to index 0.
    const AdCreative& creative = config.creatives[nextCreative % config.creatives.size()];
    ++nextCreative;
    return creative;
}

std::filesystem::path ServiceContext::DataFile(std::string_view _name)
{
    return std::filesystem::path(Application::persistentDataPath()) / _name;
}

} // namespace engine::services
