/*
 * Keeps one attribution connector alive across scene loads and sends connects, impression
 * subscriptions and events through it. Start settles which copy is the live one and stores the key
 * that Sdk() needs to find the service instance. The other methods go through Sdk() and do nothing
 * when no services are current.
 */
#include "game/services/TenjinManager.h"

#include "engine/core/Lifecycle.h"
#include "engine/scene/Singleton.h"
#include "engine/services/Services.h"

namespace jetwash
{

namespace services = engine::services;

engine::Handle<TenjinManager> TenjinManager::instance;

void TenjinManager::Start()
{
    if (!instance)
    {
        instance = this;
        engine::World::Current()->scenes().DontDestroyOnLoad(gameObject());
        // Must be set before the connect at the end of Start, because Sdk() looks the instance up
        // by this key.
        tenjinKey = tenjinAndroidKey;
    }
    else if (instance.get() != this)
    {
        // A later copy never fills its own tenjinKey, which is why the connect below goes through
        // instance and not through this object.
        engine::Destroy(gameObject());
    }
    // Every copy a reloaded menu brings makes the live connector connect again.
    instance->TenjinConnect();
}

void TenjinManager::OnApplicationPause(bool _paused)
{
    // Reacts to the return to the foreground only, and ignores copies that are not the live
    // connector.
    if (!_paused && instance.get() == this)
    {
        TenjinConnect();
    }
}

services::AttributionInstance* TenjinManager::Sdk()
{
    services::Services* all = services::Services::Current();
    return all ? &all->attribution().GetInstance(tenjinKey) : nullptr;
}

void TenjinManager::TenjinConnect()
{
    if (services::AttributionInstance* sdk = Sdk())
    {
        sdk->SetAppStoreType(services::AppStoreType::GooglePlay);
        sdk->Connect();
    }
}

void TenjinManager::SubscibeApplovinImpressions()
{
    if (services::AttributionInstance* sdk = Sdk())
    {
        // Connecting first means the subscription doesn't depend on an earlier connect. The other
        // subscribe methods keep the same order.
        TenjinConnect();
        sdk->SubscribeUnitAdsImpressions();
    }
}

void TenjinManager::SubscribeAdmobInterstitialImppression(
    const std::shared_ptr<services::FullScreenAd>& _inter, const std::string& _adUnitId)
{
    if (services::AttributionInstance* sdk = Sdk())
    {
        TenjinConnect();
        sdk->SubscribeAdImpressions(_inter, _adUnitId);
    }
}

void TenjinManager::SubscribeAdmobRewardedVideoImpression(const std::shared_ptr<services::FullScreenAd>& _rv,
                                                          const std::string& _adUnitId)
{
    if (services::AttributionInstance* sdk = Sdk())
    {
        TenjinConnect();
        sdk->SubscribeAdImpressions(_rv, _adUnitId);
    }
}

void TenjinManager::SubscribeAdmobBannerImpression(const std::shared_ptr<services::BannerView>& _banner,
                                                   const std::string& _adUnitId)
{
    if (services::AttributionInstance* sdk = Sdk())
    {
        TenjinConnect();
        sdk->SubscribeBannerImpressions(_banner, _adUnitId);
    }
}

void TenjinManager::CallTenjinEvent(const std::string& _eventName)
{
    if (services::AttributionInstance* sdk = Sdk())
    {
        // Unlike the subscriptions, this doesn't connect first and relies on the connect made at
        // start or on resume.
        sdk->SendEvent(_eventName);
    }
}

} // namespace jetwash
