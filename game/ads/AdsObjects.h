#pragma once

// Puts the advertising and analytics objects on the menu scene: one object with the mediation
// manager, both network adapters and the consent component, and one each for analytics, the
// remote configuration and attribution. Their keys and ad unit ids come from the services
// configuration by setting name (see kAdSettingNames); a missing one stays empty, which the
// adapters treat as "that kind of ad is not set up".

#include <map>
#include <string>
#include <string_view>

namespace engine
{
class Scene;
}

namespace jetwash
{

// Every setting the ad objects read, for checking a configuration and for the README.
inline constexpr std::string_view kAdSettingNames[] = {
    "admob.android.banner", "admob.android.interstitial", "admob.android.rewarded",
    "admob.ios.banner",     "admob.ios.interstitial",     "admob.ios.rewarded",
    "max.sdkKey",           "max.android.interstitial",   "max.android.rewarded",
    "max.android.banner",   "max.ios.interstitial",       "max.ios.rewarded",
    "max.ios.banner",       "tenjin.androidKey",          "tenjin.iosKey",
};

// Game seconds between two interstitial attempts, in the menu and the levels alike.
inline constexpr float kInterstitialAdDelay = 90.0f;

void BuildAdsAndServices(engine::Scene& _scene, const std::map<std::string, std::string>& _settings,
                         float _interstitialAdDelay = kInterstitialAdDelay);

} // namespace jetwash
