#pragma once

// The stand-in for the ad SDK that hands out ad objects: initialise with a completion, run an
// action on the main thread at the next frame, load an interstitial or a rewarded ad for an ad
// unit id (the completion gives the ad or a load error), and per ad: can-show, show (rewarded:
// with a reward handler), destroy and its events. Banner views are created for a unit id with
// a size and a position and loaded. Loads fill, fail and show by the network's settings and the
// services' seeded generator; every completion and event arrives later on the main thread.
//
// The game shares ownership of the ad objects it gets; an ad outliving the services does
// nothing. Ad unit ids are never logged (a one-way tag stands in). Main thread only.

#include "engine/services/ServiceContext.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::services
{

class Attribution;
class ObjectAds;

struct AdError
{
    int code = 0;
    std::string message;
};

// A paid event's value: a whole number in micros of the currency.
struct AdValue
{
    enum class Precision
    {
        Unknown,
        Estimated,
        PublisherProvided,
        Precise
    };
    Precision precision = Precision::Precise;
    std::string currencyCode;
    std::int64_t value = 0;
};

struct Reward
{
    std::string type;
    double amount = 0.0;
};

struct AdRequest
{
};

struct InitializationStatus
{
    bool complete = true;
};

struct AdSize
{
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition
{
    Top,
    Bottom
};

enum class AdFormat
{
    Interstitial,
    Rewarded,
    Banner
};

std::string_view AdFormatName(AdFormat _format); // "interstitial", "rewarded", "banner"

// Load-error codes of this SDK.
namespace ObjectAdsError
{
inline constexpr int kInternal = 0, kInvalidRequest = 1, kNoFill = 3;
// Show errors.
inline constexpr int kAlreadyUsed = 1, kNotReady = 3, kAnotherShowing = 4, kShowFailed = 0;
} // namespace ObjectAdsError

// What interstitials and rewarded ads share.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd>
{
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not shown yet, not destroyed, and the services still run.
    bool CanShowAd() const;
    void Destroy();
    AdFormat format() const { return adFormat; }
    // Filled while the stored consent choice allowed personalised ads.
    bool isPersonalized() const { return personalized; }

    UiEvent<> onAdFullScreenContentOpened;
    UiEvent<> onAdFullScreenContentClosed;
    UiEvent<const AdError&> onAdFullScreenContentFailed;
    UiEvent<> onAdImpressionRecorded;
    UiEvent<> onAdClicked;
    UiEvent<const AdValue&> onAdPaid;

protected:
    FullScreenAd(std::weak_ptr<ObjectAds*> _sdk, AdFormat _format, std::string _unitId);
    void ShowWith(std::function<void(const Reward&)> _onReward);

private:
    friend class ObjectAds;
    enum class State
    {
        Ready,
        Showing,
        Used,
        Destroyed
    };

    std::weak_ptr<ObjectAds*> sdk;
    AdFormat adFormat;
    std::string unitId;
    State state = State::Ready;
    bool personalized = false;
};

class InterstitialAd final : public FullScreenAd
{
public:
    InterstitialAd(std::weak_ptr<ObjectAds*> _sdk, std::string _unitId);
    void Show() { ShowWith(nullptr); }
};

class RewardedAd final : public FullScreenAd
{
public:
    RewardedAd(std::weak_ptr<ObjectAds*> _sdk, std::string _unitId);
    // _onReward runs when the video has played to its end (before the closed event).
    void Show(std::function<void(const Reward&)> _onReward) { ShowWith(std::move(_onReward)); }
};

class BannerView final : public std::enable_shared_from_this<BannerView>
{
public:
    BannerView(std::weak_ptr<ObjectAds*> _sdk, std::string _unitId, AdSize _size, AdPosition _position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& _request);
    void Show();
    void Hide();
    void Destroy();

    UiEvent<> onBannerAdLoaded;
    UiEvent<const AdError&> onBannerAdLoadFailed;
    UiEvent<> onAdImpressionRecorded;
    UiEvent<> onAdClicked;
    UiEvent<> onAdFullScreenContentOpened;
    UiEvent<> onAdFullScreenContentClosed;
    UiEvent<const AdValue&> onAdPaid;

private:
    friend class ObjectAds;
    std::weak_ptr<ObjectAds*> sdk;
    std::string unitId;
    AdSize size;
    AdPosition position;
    int strip = 0; // the overlay's banner, once loaded
    bool hidden = false;
    bool destroyed = false;
};

using InterstitialLoaded =
    std::function<void(std::shared_ptr<InterstitialAd>, const std::optional<AdError>&)>;
using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, const std::optional<AdError>&)>;

class ObjectAds
{
public:
    explicit ObjectAds(ServiceContext& _context);
    ~ObjectAds();
    ObjectAds(const ObjectAds&) = delete;
    ObjectAds& operator=(const ObjectAds&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> _done);
    bool isInitialized() const { return initialized; }
    // _action runs on the main thread during the next frame.
    void RunOnNextFrame(std::function<void()> _action);

    void LoadInterstitial(const std::string& _unitId, const AdRequest& _request, InterstitialLoaded _done);
    void LoadRewarded(const std::string& _unitId, const AdRequest& _request, RewardedLoaded _done);
    std::shared_ptr<BannerView> CreateBanner(const std::string& _unitId, AdSize _size, AdPosition _position);

private:
    friend class FullScreenAd;
    friend class BannerView;

    const AdNetworkConfig& network() const { return context.config.objectAds; }
    const AdKindConfig& Kind(AdFormat _format) const;
    // The load error, or none when the load fills.
    std::optional<AdError> RollLoad(AdFormat _format, const std::string& _unitId);
    // The filled ad, marked by the consent choice it was filled under.
    template <class Ad> std::shared_ptr<Ad> Filled(const std::string& _unitId);
    void Show(const std::shared_ptr<FullScreenAd>& _ad, std::function<void(const Reward&)> _onReward);
    void LoadBanner(const std::shared_ptr<BannerView>& _banner);
    AdValue PaidValue() const;
    void Log(const std::string& _text) const;

    ServiceContext& context;
    std::shared_ptr<ObjectAds*> self; // ads hold it weakly: expired once the SDK is gone
    bool initialized = false;
};

} // namespace engine::services
