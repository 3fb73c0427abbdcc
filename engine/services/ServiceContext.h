#pragma once

// What every stand-in shares, owned by Services: the configuration, the main-thread queue, the
// seeded generator, the overlay, the creatives in turn and where the event files go.

#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ServiceRandom.h"
#include "engine/services/ServicesConfig.h"

#include <filesystem>
#include <string_view>

namespace engine::services
{

class ServiceContext
{
public:
    ServiceContext(const ServicesConfig& _config, MainThreadQueue& _queue, ServiceRandom& _random,
                   ServiceOverlay& _overlay)
        : config(_config), queue(_queue), random(_random), overlay(_overlay)
    {
    }

    const ServicesConfig& config;
    MainThreadQueue& queue;
    ServiceRandom& random;
    ServiceOverlay& overlay;

    // The configured creatives one after another; a neutral one when there are none.
    const AdCreative& NextCreative();
    // A file in the app's data directory (read at each call: tests move it).
    static std::filesystem::path DataFile(std::string_view _name);

private:
    AdCreative neutral;
    size_t nextCreative = 0;
};

} // namespace engine::services
