/*
 * Records attribution activity as log messages and JSON lines, through one instance per API key
 * tag. GetInstance decides once whether a key is accepted, and Connect acts on that verdict. The
 * subscribe methods attach listeners to ad objects, and these turn paid events into revenue
 * records. Listeners can outlive the instance, so each holds a weak pointer to its self member and
 * checks it before touching the instance.
 */
#include "engine/services/Attribution.h"

#include "engine/core/Log.h"
#include "engine/services/Secrets.h"

namespace engine::services
{

std::string_view AppStoreTypeName(AppStoreType _type)
{
    switch (_type)
    {
    case AppStoreType::GooglePlay:
        return "googleplay";
    case AppStoreType::Amazon:
        return "amazon";
    case AppStoreType::Other:
        return "other";
    case AppStoreType::Unspecified:
        break;
    }
    return "unspecified";
}

// self holds the sole shared pointer to this address, so weak copies of it expire when the
// instance is destroyed. It signals lifetime and does not own the instance.
AttributionInstance::AttributionInstance(ServiceContext& _context, UnitAds& _unitAds, std::string _keyTag,
                                         bool _keyAccepted)
    : context(_context), unitAds(_unitAds), keyTag(std::move(_keyTag)), keyAccepted(_keyAccepted),
      self(std::make_shared<AttributionInstance*>(this))
{
}

void AttributionInstance::Record(JsonLine _line) const
{
    AppendJsonLine(ServiceContext::DataFile(Attribution::kFileName), _line, "Attribution: record");
}

void AttributionInstance::SetAppStoreType(AppStoreType _type)
{
    store = _type;
}

bool AttributionInstance::Connect()
{
    if (!keyAccepted)
    {
        Debug::LogError("Attribution: connect refused: the apiKey setting is empty or not the app's key");
        return false;
    }
    connected = true;
    // Counts each accepted call, so connecting twice gives 2 and writes two connect records.
    ++connects;
    Debug::Log("Attribution: connected (store " + std::string(AppStoreTypeName(store)) + ")");
    // Add returns a reference to the temporary JsonLine, so the move lets Record take its text
    // instead of copying it.
    Record(std::move(
        JsonLine().Add("time", UtcTimestamp()).Add("kind", "connect").Add("store", AppStoreTypeName(store))));
    return true;
}

void AttributionInstance::RecordRevenue(std::string_view _network, std::string_view _format,
                                        const std::string& _adUnitId, std::string_view _currency,
                                        double _value) const
{
    // The unit id is left out of this message; the record below carries its SecretTag instead.
    Debug::Log("Attribution: " + std::string(_format) + " impression from " + std::string(_network));
    Record(std::move(JsonLine()
                         .Add("time", UtcTimestamp())
                         .Add("kind", "impression")
                         .Add("network", _network)
                         .Add("format", _format)
                         .Add("unit", SecretTag(_adUnitId))
                         .Add("currency", _currency)
                         .Add("revenue", _value)));
}

void AttributionInstance::SubscribeUnitAdsImpressions()
{
    // One flag covers all three formats, since they are followed together. Without it a second
    // call would record each paid impression twice.
    if (unitAdsSubscribed)
    {
        return;
    }
    unitAdsSubscribed = true;
    std::weak_ptr<AttributionInstance*> weak = self;
    const auto follow = [this, weak](UnitEvent& _event, const char* _format)
    {
        _event.AddListener(
            [this, weak, _format](const std::string& _unit, const AdInfo& _info)
            {
                // The weak pointer has to be tested before any member is used, because the
                // captured this may dangle once the instance is gone.
                if (weak.lock())
                {
                    RecordRevenue(_info.networkName, _format, _unit, context.config.unitAds.currency,
                                  _info.revenue);
                }
            });
    };
    follow(unitAds.interstitial.onAdRevenuePaidEvent, "interstitial");
    follow(unitAds.rewarded.onAdRevenuePaidEvent, "rewarded");
    follow(unitAds.banner.onAdRevenuePaidEvent, "banner");
    Debug::Log("Attribution: following " + context.config.unitAds.name + " impressions");
}

void AttributionInstance::SubscribeAdImpressions(const std::shared_ptr<FullScreenAd>& _ad,
                                                 const std::string& _adUnitId)
{
    // The set compares ownership, not the object's address. A stored weak pointer keeps its
    // control block allocated, so a new ad cannot be mistaken for one that has been freed. insert
    // reports false for an ad already followed, and a null ad is turned away first.
    if (!_ad || !subscribed.insert(std::weak_ptr<const void>(_ad)).second)
    {
        return;
    }
    std::weak_ptr<AttributionInstance*> weak = self;
    // The view may be captured because AdFormatName returns string literals, which live as long as
    // the program.
    const std::string_view format = AdFormatName(_ad->format());
    _ad->onAdPaid.AddListener(
        [this, weak, format, _adUnitId](const AdValue& _value)
        {
            if (weak.lock())
            {
                // The ad value counts millionths of a currency unit, so 2500000 is recorded as
                // 2.5.
                RecordRevenue(context.config.objectAds.name, format, _adUnitId, _value.currencyCode,
                              static_cast<double>(_value.value) / 1e6);
            }
        });
}

void AttributionInstance::SubscribeBannerImpressions(const std::shared_ptr<BannerView>& _banner,
                                                     const std::string& _adUnitId)
{
    // Banners share the set with full-screen ads. Following the same banner again does nothing,
    // even under another unit id, so the first id stays in its records.
    if (!_banner || !subscribed.insert(std::weak_ptr<const void>(_banner)).second)
    {
        return;
    }
    std::weak_ptr<AttributionInstance*> weak = self;
    _banner->onAdPaid.AddListener(
        [this, weak, _adUnitId](const AdValue& _value)
        {
            if (weak.lock())
            {
                RecordRevenue(context.config.objectAds.name, "banner", _adUnitId, _value.currencyCode,
                              static_cast<double>(_value.value) / 1e6);
            }
        });
}

void AttributionInstance::SendEvent(std::string_view _name)
{
    // An early event draws a warning but is still recorded, unlike Connect with a refused key,
    // which writes no record.
    if (!connected)
    {
        Debug::LogWarning("Attribution: event " + std::string(_name) + " sent before connecting");
    }
    Debug::Log("Attribution: event " + std::string(_name));
    Record(std::move(JsonLine().Add("time", UtcTimestamp()).Add("kind", "event").Add("name", _name)));
}

Attribution::Attribution(ServiceContext& _context, UnitAds& _unitAds) : context(_context), unitAds(_unitAds)
{
}

Attribution::~Attribution() = default;

AttributionInstance& Attribution::GetInstance(const std::string& _apiKey)
{
    // The map is keyed by the tag, so the key itself is not kept in it.
    const std::string tag = SecretTag(_apiKey);
    auto& slot = instances[tag];
    if (!slot)
    {
        const std::string& expected = context.config.attribution.expectedApiKey;
        // With no expected key configured, any non-empty key is accepted. With "abc" expected,
        // "abc" passes while "abd" and "" are refused.
        const bool accepted = !_apiKey.empty() && (expected.empty() || expected == _apiKey);
        // The constructor is private and open to this class as a friend, which std::make_unique is
        // not, hence the plain new. The unique_ptr keeps the instance at a fixed address, so
        // returned references stay valid as the map grows.
        slot.reset(new AttributionInstance(context, unitAds, tag, accepted));
    }
    return *slot;
}

} // namespace engine::services
