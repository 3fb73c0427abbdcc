#pragma once

// The stand-in for the install-attribution SDK: an instance per API key, the app store type,
// connect, subscriptions to ad revenue (all of the unit-id SDK's, or one ad object's), and
// custom events. It only logs (never the key) and appends a line per call and per ad revenue
// event to attribution.jsonl in the data directory. Subscribing twice to the same source adds
// nothing. Main thread only.

#include "engine/services/JsonLines.h"
#include "engine/services/ObjectAds.h"
#include "engine/services/ServiceContext.h"
#include "engine/services/UnitAds.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine::services
{

enum class AppStoreType
{
    Unspecified = 0,
    GooglePlay = 1,
    Amazon = 2,
    Other = 3
};

// "unspecified", "googleplay", "amazon", "other".
std::string_view AppStoreTypeName(AppStoreType _type);

class AttributionInstance
{
public:
    void SetAppStoreType(AppStoreType _type);
    // False (with a log line) when the instance's key was refused.
    bool Connect();
    void SubscribeUnitAdsImpressions();
    void SubscribeAdImpressions(const std::shared_ptr<FullScreenAd>& _ad, const std::string& _adUnitId);
    void SubscribeBannerImpressions(const std::shared_ptr<BannerView>& _banner, const std::string& _adUnitId);
    void SendEvent(std::string_view _name);

    bool isConnected() const { return connected; }
    int connectCount() const { return connects; }

private:
    friend class Attribution;
    AttributionInstance(ServiceContext& _context, UnitAds& _unitAds, std::string _keyTag, bool _keyAccepted);
    void Record(JsonLine _line) const;
    void RecordRevenue(std::string_view _network, std::string_view _format, const std::string& _adUnitId,
                       std::string_view _currency, double _value) const;

    ServiceContext& context;
    UnitAds& unitAds;
    std::string keyTag;
    bool keyAccepted;
    AppStoreType store = AppStoreType::Unspecified;
    bool connected = false;
    int connects = 0;
    bool unitAdsSubscribed = false;
    std::set<std::weak_ptr<const void>, std::owner_less<>> subscribed; // ad objects already followed
    std::shared_ptr<AttributionInstance*> self;
};

class Attribution
{
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    Attribution(ServiceContext& _context, UnitAds& _unitAds);
    ~Attribution();

    // The instance for the key, made on first use; an empty or unexpected key gives an
    // instance that refuses to connect.
    AttributionInstance& GetInstance(const std::string& _apiKey);

private:
    ServiceContext& context;
    UnitAds& unitAds;
    std::map<std::string, std::unique_ptr<AttributionInstance>> instances; // by key tag
};

} // namespace engine::services
