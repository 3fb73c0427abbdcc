#pragma once

// Connects the install-attribution service at start and whenever the app comes back to the
// foreground, and follows both ad networks' impressions. The API key is a designer setting
// from the services configuration and is never logged.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine::services
{
class AttributionInstance;
class BannerView;
class FullScreenAd;
} // namespace engine::services

namespace jetwash
{

class TenjinManager : public engine::Behaviour
{
public:
    static engine::Handle<TenjinManager> instance;

    std::string tenjinAndroidKey;
    std::string tenjinIosKey;

    void Start() override;
    void OnApplicationPause(bool _paused) override;

    void TenjinConnect();
    void SubscibeApplovinImpressions();
    void SubscribeAdmobInterstitialImppression(const std::shared_ptr<engine::services::FullScreenAd>& _inter,
                                               const std::string& _adUnitId);
    void SubscribeAdmobRewardedVideoImpression(const std::shared_ptr<engine::services::FullScreenAd>& _rv,
                                               const std::string& _adUnitId);
    void SubscribeAdmobBannerImpression(const std::shared_ptr<engine::services::BannerView>& _banner,
                                        const std::string& _adUnitId);
    void CallTenjinEvent(const std::string& _eventName);

private:
    engine::services::AttributionInstance* Sdk();

    std::string tenjinKey;
};

} // namespace jetwash
