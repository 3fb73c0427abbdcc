/*
 * Plays the part of an ad network for interstitial, rewarded and banner units, with no real ads
 * behind it. Initialisation must finish before a load can succeed; a full-screen unit then goes
 * from loading to ready, and a show that gets as far as the overlay uses it up. Delays, outcomes
 * and rewards come from the network settings and the context's random generator, and drawing is
 * left to the context's overlay. Results come back as events raised from work posted to the
 * context's queue. That work captures this object, so the object must still exist when the queue
 * runs it.
 */
#include "engine/services/UnitAds.h"

#include "engine/core/Log.h"
#include "engine/services/ConsentService.h"
#include "engine/services/Secrets.h"

#include <algorithm>

namespace engine::services
{

// Serves the log lines only; events carry the number itself. A failure code from the settings that
// has no case here is logged as "Unspecified" while listeners still receive the original value.
std::string ErrorCodeName(int _code)
{
    switch (_code)
    {
    case UnitAdsError::kNoFill:
        return "NoFill";
    case UnitAdsError::kAdLoadFailed:
        return "AdLoadFailed";
    case UnitAdsError::kNetworkError:
        return "NetworkError";
    case UnitAdsError::kNetworkTimeout:
        return "NetworkTimeout";
    case UnitAdsError::kNoNetwork:
        return "NoNetwork";
    case UnitAdsError::kAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case UnitAdsError::kNotReady:
        return "FullscreenAdNotReady";
    case UnitAdsError::kInvalidAdUnit:
        return "InvalidAdUnitId";
    case UnitAdsError::kDisplayFailed:
        return "AdDisplayFailed";
    default:
        break;
    }
    return "Unspecified";
}

// Keeps a reference to the context, which must outlive this object.
UnitAds::UnitAds(ServiceContext& _context) : context(_context)
{
}

UnitAds::~UnitAds() = default;

void UnitAds::Log(const std::string& _text) const
{
    Debug::Log(network().name + ": " + _text);
}

// The key is looked at only when InitializeSdk runs, so a change made after a successful start has
// no effect.
void UnitAds::SetSdkKey(std::string _sdkKey)
{
    sdkKey = std::move(_sdkKey);
}

void UnitAds::InitializeSdk()
{
    // A repeated call does nothing and raises no second event. A refused key leaves both flags
    // false, so the caller can set another key and try again.
    if (initialized || initializing)
    {
        return;
    }
    if (sdkKey.empty())
    {
        Debug::LogError(network().name + ": initialisation failed: the sdkKey setting is empty");
        return;
    }
    // An empty expected key in the settings turns the comparison off, and any non-empty key is
    // accepted.
    if (!network().expectedSdkKey.empty() && sdkKey != network().expectedSdkKey)
    {
        Debug::LogError(network().name +
                        ": initialisation failed: the sdkKey setting is not the network's key");
        return;
    }
    initializing = true;
    Log("initialising");
    context.queue.Post(network().initDelay,
                       [this]
                       {
                           // The flags change before the event is raised, so a listener can start
                           // loading from inside its handler.
                           initializing = false;
                           initialized = true;
                           Log("initialised");
                           onSdkInitializedEvent.Invoke(SdkConfiguration{});
                       });
}

AdInfo UnitAds::Info(AdFormat _format, const std::string& _adUnitId, const std::string& _placement) const
{
    AdInfo info;
    info.adUnitIdentifier = _adUnitId;
    info.adFormat = _format == AdFormat::Rewarded ? "REWARDED"
                    : _format == AdFormat::Banner ? "BANNER"
                                                  : "INTER";
    info.networkName = network().name;
    info.placement = _placement;
    // The setting counts millionths of the currency: a paidValue of 12500 gives a revenue of
    // 0.0125.
    info.revenue = static_cast<double>(network().paidValue) / 1e6;
    return info;
}

// Decides the outcome of one load for all three formats: an error, or nothing when the ad is
// filled. An unknown id is refused before the random draw, so it uses up no number from the seeded
// sequence.
std::optional<ErrorInfo> UnitAds::RollLoad(AdFormat _format, const std::string& _adUnitId)
{
    const auto& valid = network().validUnitIds;
    // An empty list of valid ids accepts every id.
    if (!valid.empty() && std::find(valid.begin(), valid.end(), _adUnitId) == valid.end())
    {
        return ErrorInfo{UnitAdsError::kInvalidAdUnit, "Invalid ad unit id"};
    }
    const AdKindConfig& kind = _format == AdFormat::Rewarded ? network().rewarded
                               : _format == AdFormat::Banner ? network().banner
                                                             : network().interstitial;
    if (!context.random.Chance(kind.fillRate))
    {
        return ErrorInfo{kind.failureCode, kind.failureMessage};
    }
    return std::nullopt;
}

// Serves interstitial and rewarded units; banners load in CreateBanner. The result arrives by
// event after the configured delay, and the fill is decided at that later moment, not at the call.
void UnitAds::Load(AdFormat _format, const std::string& _adUnitId)
{
    const std::string what = std::string(AdFormatName(_format)) + " unit " + SecretTag(_adUnitId);
    if (!initialized || _adUnitId.empty())
    {
        const ErrorInfo error{UnitAdsError::kUnspecified,
                              initialized ? "Invalid ad unit id" : "The SDK is not initialised"};
        Log(what + " load failed: " + error.message);
        // Posted instead of raised here, so the caller gets its failure through the queue like any
        // other load result.
        context.queue.Post([this, _format, _adUnitId, error]
                           { Events(_format).onAdLoadFailedEvent.Invoke(_adUnitId, error); });
        return;
    }
    // The first load of an id creates its entry, with both flags false.
    UnitState& unit = Units(_format)[_adUnitId];
    // A unit that is loading or already holds an ad ignores the request, with no event for the
    // extra call.
    if (unit.loading || unit.ready)
    {
        return;
    }
    unit.loading = true;
    const double delay =
        _format == AdFormat::Rewarded ? network().rewarded.loadDelay : network().interstitial.loadDelay;
    context.queue.Post(
        delay,
        [this, _format, _adUnitId, what]
        {
            UnitState& loaded = Units(_format)[_adUnitId];
            // Cleared before any event goes out, so a failure handler can call Load again at once
            // without being turned away as a duplicate.
            loaded.loading = false;
            if (const std::optional<ErrorInfo> error = RollLoad(_format, _adUnitId))
            {
                Log(what + " load failed: " + ErrorCodeName(error->code));
                Events(_format).onAdLoadFailedEvent.Invoke(_adUnitId, *error);
                return;
            }
            loaded.ready = true;
            // Consent changes only the wording of the log here; the fill and the event are the
            // same either way.
            Log(what + (ConsentService::PersonalizedAdsAllowed() ? " loaded" : " loaded, not personalised"));
            Events(_format).onAdLoadedEvent.Invoke(_adUnitId, Info(_format, _adUnitId));
        });
}

// The checks run in a fixed order: readiness, then a free overlay, then the random display
// failure. Each refusal is reported as a display failure event, and only the last one costs the
// loaded ad.
void UnitAds::Show(AdFormat _format, const std::string& _adUnitId, const std::string& _placement)
{
    const std::string what = std::string(AdFormatName(_format)) + " unit " + SecretTag(_adUnitId);
    // Taken once and copied into every callback, so all events of this showing report the same
    // placement and revenue.
    const AdInfo info = Info(_format, _adUnitId, _placement);
    const auto fail = [this, _format, _adUnitId, info, what](int _code, std::string _message)
    {
        Log(what + " display failed: " + ErrorCodeName(_code));
        context.queue.Post([this, _format, _adUnitId, info, error = ErrorInfo{_code, std::move(_message)}]
                           { Events(_format).onAdDisplayFailedEvent.Invoke(_adUnitId, error, info); });
    };
    const auto found = Units(_format).find(_adUnitId);
    if (found == Units(_format).end() || !found->second.ready)
    {
        fail(UnitAdsError::kNotReady, "The ad is not ready");
        return;
    }
    if (context.overlay.isShowing())
    {
        // The unit stays ready here, so the same ad can be shown once the overlay is free.
        fail(UnitAdsError::kAlreadyShowing, "Another full-screen ad or form is showing");
        return;
    }
    // The ad is spent before the failure draw. After a display failure, as after a real showing,
    // the unit needs a new load.
    found->second.ready = false;
    const AdKindConfig& kind = _format == AdFormat::Rewarded ? network().rewarded : network().interstitial;
    if (context.random.Chance(kind.showFailureRate))
    {
        fail(UnitAdsError::kDisplayFailed, "The ad failed to display");
        return;
    }
    CardCallbacks callbacks;
    callbacks.onClicked = [this, _format, _adUnitId, info, what]
    {
        Log(what + " clicked");
        context.queue.Post([this, _format, _adUnitId, info]
                           { Events(_format).onAdClickedEvent.Invoke(_adUnitId, info); });
    };
    callbacks.onCompleted = [this, _format, _adUnitId, info, what]
    {
        Log(what + " played to its end");
        context.queue.Post(
            [this, _format, _adUnitId, info,
             reward = UnitReward{network().rewardType, static_cast<int>(network().rewardAmount)}]
            { Events(_format).onAdReceivedRewardEvent.Invoke(_adUnitId, reward, info); });
    };
    // The overlay's flag is ignored: closing raises the hidden event in every case, and a reward
    // depends on onCompleted alone.
    callbacks.onClosed = [this, _format, _adUnitId, info, what](bool)
    {
        Log(what + " hidden");
        context.queue.Post([this, _format, _adUnitId, info]
                           { Events(_format).onAdHiddenEvent.Invoke(_adUnitId, info); });
    };
    const AdCreative& creative = context.NextCreative();
    if (_format == AdFormat::Rewarded)
    {
        context.overlay.ShowRewarded(creative, network().rewardedLength, std::move(callbacks));
    }
    else
    {
        context.overlay.ShowInterstitial(creative, network().interstitialCountdown, std::move(callbacks));
    }
    Log(what + " displayed");
    // Both events share one posted step, so the revenue event follows the displayed event with no
    // other queued work between them.
    context.queue.Post(
        [this, _format, _adUnitId, info]
        {
            Events(_format).onAdDisplayedEvent.Invoke(_adUnitId, info);
            Events(_format).onAdRevenuePaidEvent.Invoke(_adUnitId, info);
        });
}

void UnitAds::LoadInterstitial(const std::string& _adUnitId)
{
    Load(AdFormat::Interstitial, _adUnitId);
}

// Looks up without inserting, so asking about an unknown id returns false and leaves no entry.
// True means an ad is loaded, not that a show will succeed, since the overlay may be busy.
bool UnitAds::IsInterstitialReady(const std::string& _adUnitId) const
{
    const auto found = interstitialUnits.find(_adUnitId);
    return found != interstitialUnits.end() && found->second.ready;
}

// The custom data is accepted but not used; no event carries it.
void UnitAds::ShowInterstitial(const std::string& _adUnitId, const std::string& _placement,
                               const std::string& /*_customData*/)
{
    Show(AdFormat::Interstitial, _adUnitId, _placement);
}

void UnitAds::LoadRewardedAd(const std::string& _adUnitId)
{
    Load(AdFormat::Rewarded, _adUnitId);
}

bool UnitAds::IsRewardedAdReady(const std::string& _adUnitId) const
{
    const auto found = rewardedUnits.find(_adUnitId);
    return found != rewardedUnits.end() && found->second.ready;
}

void UnitAds::ShowRewardedAd(const std::string& _adUnitId, const std::string& _placement,
                             const std::string& /*_customData*/)
{
    Show(AdFormat::Rewarded, _adUnitId, _placement);
}

// Starts the load at once. The banner stays hidden until ShowBanner, which may be called before or
// after the load finishes.
void UnitAds::CreateBanner(const std::string& _adUnitId, BannerPosition _position)
{
    const std::string what = "banner unit " + SecretTag(_adUnitId);
    if (!initialized || _adUnitId.empty())
    {
        Log(what + " load failed: " + (initialized ? "invalid ad unit id" : "the SDK is not initialised"));
        context.queue.Post(
            [this, _adUnitId] {
                banner.onAdLoadFailedEvent.Invoke(_adUnitId,
                                                  ErrorInfo{UnitAdsError::kUnspecified, "Not loaded"});
            });
        return;
    }
    // Creating an id again starts afresh: the old strip goes, and colour and shown state return to
    // their defaults.
    DestroyBanner(_adUnitId);
    banners[_adUnitId].position = _position;
    context.queue.Post(network().banner.loadDelay,
                       [this, _adUnitId, what]
                       {
                           const auto found = banners.find(_adUnitId);
                           // The banner may have been destroyed during the delay, or an earlier
                           // creation of the same id may have loaded it already. Either way this
                           // load ends without an event.
                           if (found == banners.end() || found->second.loaded)
                           {
                               return;
                           }
                           // After a failed load the entry remains without a strip and nothing
                           // retries; the banner has to be created again.
                           if (const std::optional<ErrorInfo> error = RollLoad(AdFormat::Banner, _adUnitId))
                           {
                               Log(what + " load failed: " + ErrorCodeName(error->code));
                               banner.onAdLoadFailedEvent.Invoke(_adUnitId, *error);
                               return;
                           }
                           BannerState& state = found->second;
                           state.loaded = true;
                           const AdInfo info = Info(AdFormat::Banner, _adUnitId);
                           state.strip = context.overlay.CreateBanner(
                               context.NextCreative(), state.position == BannerPosition::TopCenter,
                               state.background,
                               [this, _adUnitId, info, what]
                               {
                                   Log(what + " clicked");
                                   context.queue.Post([this, _adUnitId, info]
                                                      { banner.onAdClickedEvent.Invoke(_adUnitId, info); });
                               });
                           // ShowBanner may have run while there was no strip to act on, so the
                           // remembered state is applied now.
                           context.overlay.SetBannerVisible(state.strip, state.shown);
                           Log(what + " loaded");
                           banner.onAdLoadedEvent.Invoke(_adUnitId, info);
                           if (state.shown)
                           {
                               banner.onAdRevenuePaidEvent.Invoke(_adUnitId, info);
                           }
                       });
}

// Before the load the colour is only stored, and CreateBanner's delayed step passes it to the new
// strip. A strip of 0 means none exists yet.
void UnitAds::SetBannerBackgroundColor(const std::string& _adUnitId, const Color& _color)
{
    const auto found = banners.find(_adUnitId);
    if (found == banners.end())
    {
        return;
    }
    found->second.background = _color;
    if (found->second.strip != 0)
    {
        context.overlay.SetBannerBackground(found->second.strip, _color);
    }
}

void UnitAds::ShowBanner(const std::string& _adUnitId)
{
    const auto found = banners.find(_adUnitId);
    // Showing a banner that is already shown changes nothing and pays no further revenue. Hiding
    // it and showing it again does pay again.
    if (found == banners.end() || found->second.shown)
    {
        return;
    }
    found->second.shown = true;
    // Without a strip only the wish to show is kept; the load step acts on it and reports the
    // revenue then.
    if (found->second.strip != 0)
    {
        context.overlay.SetBannerVisible(found->second.strip, true);
        const AdInfo info = Info(AdFormat::Banner, _adUnitId);
        context.queue.Post([this, _adUnitId, info] { banner.onAdRevenuePaidEvent.Invoke(_adUnitId, info); });
    }
}

void UnitAds::HideBanner(const std::string& _adUnitId)
{
    const auto found = banners.find(_adUnitId);
    if (found == banners.end())
    {
        return;
    }
    // Also cancels a ShowBanner made before the load, so the banner then arrives hidden.
    found->second.shown = false;
    if (found->second.strip != 0)
    {
        context.overlay.SetBannerVisible(found->second.strip, false);
    }
}

// Raises no event and accepts unknown ids, which lets CreateBanner call it unconditionally. The
// strip must be released before the entry, which holds its only handle here.
void UnitAds::DestroyBanner(const std::string& _adUnitId)
{
    const auto found = banners.find(_adUnitId);
    if (found == banners.end())
    {
        return;
    }
    if (found->second.strip != 0)
    {
        context.overlay.DestroyBanner(found->second.strip);
    }
    banners.erase(found);
}

} // namespace engine::services
