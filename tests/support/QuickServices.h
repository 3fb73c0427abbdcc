#pragma once

// Stand-in services that answer at once, for scenarios that play levels rather than test the
// services: no consent asked, AdMob chosen, adverts loaded a tenth of a second after asking,
// analytics ready within a few frames.

#include "engine/services/ServicesConfig.h"

namespace testing_support
{

inline engine::services::ServicesConfig QuickServices()
{
    engine::services::ServicesConfig config;
    config.consent.required = false;
    config.consent.updateDelay = 0.05;
    for (engine::services::AdNetworkConfig* network : {&config.objectAds, &config.unitAds})
    {
        network->initDelay = 0.05;
        network->interstitial.loadDelay = 0.1;
        network->rewarded.loadDelay = 0.1;
        network->interstitialCountdown = 1.0;
    }
    config.analytics.checkDelay = 0.05;
    config.analytics.fetchDelay = 0.05;
    config.analytics.activationDelay = 0.05;
    config.analytics.remoteValues["mediation"] = std::int64_t{1};
    return config;
}

} // namespace testing_support
