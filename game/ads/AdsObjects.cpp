/*
 * Builds the menu scene's advertising and analytics objects and copies their settings in from a
 * map of names to values. The ad components share one object, while analytics, remote
 * configuration and attribution get one each. Remote configuration reaches the mediation manager
 * only through a callback carrying the chosen network number, so it holds no pointer to it.
 */
#include "game/ads/AdsObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ads/AdMobController.h"
#include "game/ads/AdsMediationManager.h"
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/ads/MaxAdsManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Remoteconfig.h"
#include "game/services/TenjinManager.h"

namespace jetwash
{

namespace
{
// The fallback is used only when the name is absent. A name present with an empty value returns
// the empty string, so a configuration can blank out a default id.
std::string Setting(const std::map<std::string, std::string>& _settings, const std::string& _name,
                    std::string _fallback = {})
{
    const auto it = _settings.find(_name);
    return it != _settings.end() ? it->second : _fallback;
}
} // namespace

void BuildAdsAndServices(engine::Scene& _scene, const std::map<std::string, std::string>& _settings,
                         float _interstitialAdDelay)
{
    // The manager looks its neighbours up in Awake, so they are added first.
    engine::GameObject& ads = _scene.CreateObject("AdsMediationManager");
    ads.AddComponent<GoogleMobileAdsConsentController>();
    AdMobController& admob = ads.AddComponent<AdMobController>();
    admob.androidBannerId = Setting(_settings, "admob.android.banner");
    admob.androidInterstitialId = Setting(_settings, "admob.android.interstitial");
    admob.androidRewardedVideoId = Setting(_settings, "admob.android.rewarded");
    admob.iosBannerId = Setting(_settings, "admob.ios.banner");
    admob.iosInterstitialId = Setting(_settings, "admob.ios.interstitial");
    admob.iosRewardedVideoId = Setting(_settings, "admob.ios.rewarded");
    MaxAdsManager& max = ads.AddComponent<MaxAdsManager>();
    max.MaxSdkKey = Setting(_settings, "max.sdkKey");
    // Passing the field's current value as the fallback keeps the class's own default when the
    // setting is absent. With "max.android.interstitial" missing, the field is simply assigned its
    // old value.
    max.androidInterstitialAdUnitId =
        Setting(_settings, "max.android.interstitial", max.androidInterstitialAdUnitId);
    max.androidRewardedAdUnitId = Setting(_settings, "max.android.rewarded", max.androidRewardedAdUnitId);
    max.androidBannerAdUnitId = Setting(_settings, "max.android.banner", max.androidBannerAdUnitId);
    max.iosInterstitialAdUnitId = Setting(_settings, "max.ios.interstitial", max.iosInterstitialAdUnitId);
    max.iosRewardedAdUnitId = Setting(_settings, "max.ios.rewarded", max.iosRewardedAdUnitId);
    max.iosBannerAdUnitId = Setting(_settings, "max.ios.banner", max.iosBannerAdUnitId);
    AdsMediationManager& mediation = ads.AddComponent<AdsMediationManager>();
    mediation.interstitialAdDelay = _interstitialAdDelay;

    _scene.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    Remoteconfig& remote = _scene.CreateObject("Remoteconfig").AddComponent<Remoteconfig>();
    // The manager is looked up when the choice arrives, not now, so the callback captures nothing
    // that could go stale. A choice that arrives while there is no manager is dropped.
    remote.selectMediation = [](int _mediation)
    {
        if (AdsMediationManager::instance)
        {
            AdsMediationManager::instance->InitializeMediationAds(_mediation);
        }
    };
    TenjinManager& tenjin = _scene.CreateObject("TenjinManager").AddComponent<TenjinManager>();
    tenjin.tenjinAndroidKey = Setting(_settings, "tenjin.androidKey");
    tenjin.tenjinIosKey = Setting(_settings, "tenjin.iosKey");
}

} // namespace jetwash
