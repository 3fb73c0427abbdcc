#pragma once

// The stand-in for the ad SDK that works by ad unit id: set the SDK key and initialise (the
// initialised event follows; an empty or wrong key fails with a log line that names the
// setting, never the key), then per kind load, ask whether a unit is ready and show it. The
// outcomes come as global events per kind that name the ad unit and carry ad information or
// an error code (ErrorCodeName gives its name). Banners are created at a position, coloured,
// shown and hidden. Fills, failures and show failures follow the network's settings and the
// services' seeded generator; every event arrives later on the main thread. Main thread only.

#include "engine/services/ObjectAds.h"
#include "engine/services/ServiceContext.h"
#include "engine/ui/UiEvent.h"

#include <map>
#include <string>
#include <string_view>

namespace engine::services
{

// Error codes of this SDK.
namespace UnitAdsError
{
inline constexpr int kUnspecified = -1, kNoFill = 204, kAdLoadFailed = -5001, kNetworkError = -1000,
                     kNetworkTimeout = -1001, kNoNetwork = -1009, kAlreadyShowing = -23, kNotReady = -24,
                     kInvalidAdUnit = -5603, kDisplayFailed = -4205;
}
// "NoFill", "FullscreenAdNotReady", ...; "Unspecified" for codes it does not know.
std::string ErrorCodeName(int _code);

struct AdInfo
{
    std::string adUnitIdentifier;
    std::string adFormat; // "INTER", "REWARDED", "BANNER"
    std::string networkName;
    std::string placement;
    double revenue = 0.0; // in the currency, not micros
    std::string revenuePrecision = "exact";
};

struct ErrorInfo
{
    int code = UnitAdsError::kUnspecified;
    std::string message;
};

struct UnitReward
{
    std::string label;
    int amount = 0;
};

struct SdkConfiguration
{
    bool isSuccessfullyInitialized = true;
};

enum class BannerPosition
{
    TopCenter,
    BottomCenter
};

using UnitEvent = UiEvent<const std::string& /*adUnitId*/, const AdInfo&>;
using UnitErrorEvent = UiEvent<const std::string& /*adUnitId*/, const ErrorInfo&>;

struct FullScreenEvents
{
    UnitEvent onAdLoadedEvent;
    UnitErrorEvent onAdLoadFailedEvent;
    UiEvent<const std::string&, const ErrorInfo&, const AdInfo&> onAdDisplayFailedEvent;
    UnitEvent onAdDisplayedEvent;
    UnitEvent onAdClickedEvent;
    UnitEvent onAdHiddenEvent;
    UiEvent<const std::string&, const UnitReward&, const AdInfo&> onAdReceivedRewardEvent; // rewarded only
    UnitEvent onAdRevenuePaidEvent;
};

struct BannerEvents
{
    UnitEvent onAdLoadedEvent;
    UnitErrorEvent onAdLoadFailedEvent;
    UnitEvent onAdClickedEvent;
    UnitEvent onAdRevenuePaidEvent;
};

class UnitAds
{
public:
    explicit UnitAds(ServiceContext& _context);
    ~UnitAds();
    UnitAds(const UnitAds&) = delete;
    UnitAds& operator=(const UnitAds&) = delete;

    void SetSdkKey(std::string _sdkKey);
    void InitializeSdk();
    bool IsInitialized() const { return initialized; }
    UiEvent<const SdkConfiguration&> onSdkInitializedEvent;

    FullScreenEvents interstitial;
    FullScreenEvents rewarded;
    BannerEvents banner;

    void LoadInterstitial(const std::string& _adUnitId);
    bool IsInterstitialReady(const std::string& _adUnitId) const;
    void ShowInterstitial(const std::string& _adUnitId, const std::string& _placement = {},
                          const std::string& _customData = {});
    void LoadRewardedAd(const std::string& _adUnitId);
    bool IsRewardedAdReady(const std::string& _adUnitId) const;
    void ShowRewardedAd(const std::string& _adUnitId, const std::string& _placement = {},
                        const std::string& _customData = {});

    // A banner loads as soon as it is created and shows when ShowBanner is called.
    void CreateBanner(const std::string& _adUnitId, BannerPosition _position);
    void SetBannerBackgroundColor(const std::string& _adUnitId, const Color& _color);
    void ShowBanner(const std::string& _adUnitId);
    void HideBanner(const std::string& _adUnitId);
    void DestroyBanner(const std::string& _adUnitId);

private:
    struct UnitState
    {
        bool loading = false;
        bool ready = false;
    };
    struct BannerState
    {
        BannerPosition position = BannerPosition::TopCenter;
        Color background{0.08f, 0.08f, 0.10f, 1.0f};
        int strip = 0;
        bool loaded = false;
        bool shown = false;
    };

    const AdNetworkConfig& network() const { return context.config.unitAds; }
    void Load(AdFormat _format, const std::string& _adUnitId);
    void Show(AdFormat _format, const std::string& _adUnitId, const std::string& _placement);
    std::optional<ErrorInfo> RollLoad(AdFormat _format, const std::string& _adUnitId);
    AdInfo Info(AdFormat _format, const std::string& _adUnitId, const std::string& _placement = {}) const;
    FullScreenEvents& Events(AdFormat _format)
    {
        return _format == AdFormat::Rewarded ? rewarded : interstitial;
    }
    std::map<std::string, UnitState>& Units(AdFormat _format)
    {
        return _format == AdFormat::Rewarded ? rewardedUnits : interstitialUnits;
    }
    void Log(const std::string& _text) const;

    ServiceContext& context;
    std::string sdkKey;
    bool initialized = false;
    bool initializing = false;
    std::map<std::string, UnitState> interstitialUnits;
    std::map<std::string, UnitState> rewardedUnits;
    std::map<std::string, BannerState> banners;
};

} // namespace engine::services
