/*
 * Simulates an ad SDK on top of the services' queue, random generator and overlay. A load waits
 * out its delay, RollLoad decides whether it fills, and Filled or LoadBanner delivers the ad; Show
 * then puts a full-screen ad on the overlay and posts its events. Ads reach the SDK through a weak
 * handle that expires with it, so a late call on an ad finds no owner and does nothing. Initialize
 * must have finished by the time a load is decided, or that load fails. A full-screen ad can be
 * shown once, as its state moves from Ready through Showing to Used.
 */
#include "engine/services/ObjectAds.h"

#include "engine/core/Log.h"
#include "engine/services/ConsentService.h"
#include "engine/services/Secrets.h"

#include <algorithm>

namespace engine::services
{

std::string_view AdFormatName(AdFormat _format)
{
    switch (_format)
    {
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        break;
    }
    return "interstitial";
}

FullScreenAd::FullScreenAd(std::weak_ptr<ObjectAds*> _sdk, AdFormat _format, std::string _unitId)
    : sdk(std::move(_sdk)), adFormat(_format), unitId(std::move(_unitId))
{
}

// True does not promise a successful show: a busy overlay or the configured failure rate can still
// refuse it.
bool FullScreenAd::CanShowAd() const
{
    return state == State::Ready && !sdk.expired();
}

void FullScreenAd::Destroy()
{
    // An ad on screen ignores this, so its close callback still runs, marks it Used and posts the
    // closed event.
    if (state != State::Showing)
    {
        state = State::Destroyed;
    }
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> _onReward)
{
    // With the SDK gone the reward handler is dropped and no event fires. shared_from_this needs
    // the ad to be owned by a shared_ptr, as Filled makes it.
    if (const auto owner = sdk.lock())
    {
        (*owner)->Show(shared_from_this(), std::move(_onReward));
    }
}

InterstitialAd::InterstitialAd(std::weak_ptr<ObjectAds*> _sdk, std::string _unitId)
    : FullScreenAd(std::move(_sdk), AdFormat::Interstitial, std::move(_unitId))
{
}

RewardedAd::RewardedAd(std::weak_ptr<ObjectAds*> _sdk, std::string _unitId)
    : FullScreenAd(std::move(_sdk), AdFormat::Rewarded, std::move(_unitId))
{
}

BannerView::BannerView(std::weak_ptr<ObjectAds*> _sdk, std::string _unitId, AdSize _size,
                       AdPosition _position)
    : sdk(std::move(_sdk)), unitId(std::move(_unitId)), size(_size), position(_position)
{
}

BannerView::~BannerView()
{
    // Takes the strip off the overlay when the game drops its last reference. Destroy must
    // therefore not use shared_from_this, which throws during destruction.
    Destroy();
}

void BannerView::LoadAd(const AdRequest& /*_request*/)
{
    if (destroyed)
    {
        return;
    }
    if (const auto owner = sdk.lock())
    {
        (*owner)->LoadBanner(shared_from_this());
    }
}

void BannerView::Show()
{
    // Remembered even before a strip exists; LoadBanner applies it once the banner fills. Strip 0
    // means nothing is on the overlay yet.
    hidden = false;
    if (const auto owner = sdk.lock(); owner && strip != 0)
    {
        (*owner)->context.overlay.SetBannerVisible(strip, true);
    }
}

void BannerView::Hide()
{
    hidden = true;
    if (const auto owner = sdk.lock(); owner && strip != 0)
    {
        (*owner)->context.overlay.SetBannerVisible(strip, false);
    }
}

void BannerView::Destroy()
{
    if (destroyed)
    {
        return;
    }
    // Marks the banner for a load still in the queue, which then ends without a strip or an event.
    // It also makes a second Destroy, such as the destructor's, do nothing.
    destroyed = true;
    if (const auto owner = sdk.lock(); owner && strip != 0)
    {
        (*owner)->context.overlay.DestroyBanner(strip);
    }
    strip = 0;
}

// self is a shared pointer to a small cell holding this, not an owner of the SDK. Its weak copies
// expire with the member; locking one keeps the cell alive but not the ObjectAds behind it.
ObjectAds::ObjectAds(ServiceContext& _context) : context(_context), self(std::make_shared<ObjectAds*>(this))
{
}

ObjectAds::~ObjectAds() = default;

void ObjectAds::Log(const std::string& _text) const
{
    Debug::Log(network().name + ": " + _text);
}

const AdKindConfig& ObjectAds::Kind(AdFormat _format) const
{
    switch (_format)
    {
    case AdFormat::Rewarded:
        return network().rewarded;
    case AdFormat::Banner:
        return network().banner;
    case AdFormat::Interstitial:
        break;
    }
    return network().interstitial;
}

// Copies the configured amount unscaled, in micros: 2500 stands for 0.0025 of the currency. The
// precision keeps its default.
AdValue ObjectAds::PaidValue() const
{
    AdValue value;
    value.currencyCode = network().currency;
    value.value = network().paidValue;
    return value;
}

void ObjectAds::Initialize(std::function<void(const InitializationStatus&)> _done)
{
    Log("initialising");
    context.queue.Post(network().initDelay,
                       [this, done = std::move(_done)]
                       {
                           // Set before the callback, so isInitialized is already true inside it.
                           initialized = true;
                           Log("initialised");
                           if (done)
                           {
                               done(InitializationStatus{});
                           }
                       });
}

void ObjectAds::RunOnNextFrame(std::function<void()> _action)
{
    // The queue never runs new work in the tick that is under way, so even an action posted from
    // queued work waits for a later one.
    context.queue.Post(std::move(_action));
}

// Called when the delay ends, not when the load is requested. With an initialisation of 1 second
// and a load delay of 2, both started together, the load finds the SDK ready.
std::optional<AdError> ObjectAds::RollLoad(AdFormat _format, const std::string& _unitId)
{
    const std::string what = std::string(AdFormatName(_format)) + " load for unit " + SecretTag(_unitId);
    if (!initialized)
    {
        Log(what + " failed: the SDK is not initialised");
        return AdError{ObjectAdsError::kInternal, "The SDK is not initialised."};
    }
    const auto& valid = network().validUnitIds;
    // An empty list of valid ids accepts any id that is not empty; with entries, the id must match
    // one exactly.
    if (_unitId.empty() || (!valid.empty() && std::find(valid.begin(), valid.end(), _unitId) == valid.end()))
    {
        Log(what + " failed: invalid ad unit id");
        return AdError{ObjectAdsError::kInvalidRequest, "Invalid ad unit id."};
    }
    const AdKindConfig& kind = Kind(_format);
    // Rolled last, so a load refused for its id or for missing initialisation draws nothing from
    // the seeded generator and later outcomes do not shift.
    if (!context.random.Chance(kind.fillRate))
    {
        Log(what + " failed: " + kind.failureMessage + " (" + std::to_string(kind.failureCode) + ")");
        return AdError{kind.failureCode, kind.failureMessage};
    }
    Log(what + " filled");
    return std::nullopt;
}

template <class Ad> std::shared_ptr<Ad> ObjectAds::Filled(const std::string& _unitId)
{
    auto ad = std::make_shared<Ad>(self, _unitId);
    // Read once at fill time: an ad keeps this mark even if the player changes the choice before
    // it is shown.
    ad->personalized = ConsentService::PersonalizedAdsAllowed();
    Log(std::string(AdFormatName(ad->format())) +
        (ad->personalized ? " ad is personalised" : " ad is not personalised"));
    return ad;
}

void ObjectAds::LoadInterstitial(const std::string& _unitId, const AdRequest& /*_request*/,
                                 InterstitialLoaded _done)
{
    // The unit id is copied because the caller's string may be gone when the delay ends. The bare
    // this means the SDK must outlive the queued item.
    context.queue.Post(network().interstitial.loadDelay,
                       [this, unitId = _unitId, done = std::move(_done)]
                       {
                           const std::optional<AdError> error = RollLoad(AdFormat::Interstitial, unitId);
                           // The callback gets either an ad and no error, or a null ad and the
                           // error. The roll happens even without a callback.
                           auto ad = error ? nullptr : Filled<InterstitialAd>(unitId);
                           if (done)
                           {
                               done(std::move(ad), error);
                           }
                       });
}

void ObjectAds::LoadRewarded(const std::string& _unitId, const AdRequest& /*_request*/, RewardedLoaded _done)
{
    // Follows the interstitial path with the rewarded settings, so delay, fill rate and failure
    // code can differ between the two.
    context.queue.Post(network().rewarded.loadDelay,
                       [this, unitId = _unitId, done = std::move(_done)]
                       {
                           const std::optional<AdError> error = RollLoad(AdFormat::Rewarded, unitId);
                           auto ad = error ? nullptr : Filled<RewardedAd>(unitId);
                           if (done)
                           {
                               done(std::move(ad), error);
                           }
                       });
}

void ObjectAds::Show(const std::shared_ptr<FullScreenAd>& _ad, std::function<void(const Reward&)> _onReward)
{
    const std::string what = std::string(AdFormatName(_ad->format()));
    // Reports every refusal through the failed event, posted so that it never fires inside Show.
    // The closure shares ownership of the ad, keeping it alive until the event is delivered.
    const auto fail = [this, _ad, what](int _code, std::string _message)
    {
        Log(what + " failed to show: " + _message);
        context.queue.Post([_ad, error = AdError{_code, std::move(_message)}]
                           { _ad->onAdFullScreenContentFailed.Invoke(error); });
    };
    if (_ad->state != FullScreenAd::State::Ready)
    {
        fail(ObjectAdsError::kAlreadyUsed, _ad->state == FullScreenAd::State::Destroyed
                                               ? "The ad has been destroyed."
                                               : "The ad has already been shown.");
        return;
    }
    if (context.overlay.isShowing())
    {
        // The state stays Ready here, so the same ad can be shown once the overlay is free.
        fail(ObjectAdsError::kAnotherShowing, "Another full-screen ad or form is showing.");
        return;
    }
    if (context.random.Chance(Kind(_ad->format()).showFailureRate))
    {
        // Unlike a busy overlay, a rolled failure uses the ad up: another Show gets the
        // already-shown error, and the game has to load a new one.
        _ad->state = FullScreenAd::State::Used;
        fail(ObjectAdsError::kShowFailed, "The ad failed to show.");
        return;
    }
    _ad->state = FullScreenAd::State::Showing;
    CardCallbacks callbacks;
    // The overlay's callbacks hold the ad strongly, so it survives on screen even if the game lets
    // go of it.
    callbacks.onClicked = [this, _ad, what]
    {
        Log(what + " clicked");
        context.queue.Post([_ad] { _ad->onAdClicked.Invoke(); });
    };
    callbacks.onCompleted = [this, reward = std::move(_onReward)]
    {
        Log("rewarded video played to its end");
        if (reward)
        {
            // The handler is copied, since the enclosing closure is const. Posted work with equal
            // due times runs in posting order, so a reward posted before the closed event also
            // arrives before it.
            context.queue.Post([reward, granted = Reward{network().rewardType, network().rewardAmount}]
                               { reward(granted); });
        }
    };
    callbacks.onClosed = [this, _ad, what](bool /*_completed*/)
    {
        Log(what + " closed");
        // The state changes at once while the event waits in the queue, so a closed handler
        // already finds the ad used. The completed flag is not needed, as the reward has its own
        // callback.
        _ad->state = FullScreenAd::State::Used;
        context.queue.Post([_ad] { _ad->onAdFullScreenContentClosed.Invoke(); });
    };
    const AdCreative& creative = context.NextCreative();
    if (_ad->format() == AdFormat::Rewarded)
    {
        context.overlay.ShowRewarded(creative, network().rewardedLength, std::move(callbacks));
    }
    else
    {
        context.overlay.ShowInterstitial(creative, network().interstitialCountdown, std::move(callbacks));
    }
    Log(what + " showing");
    // One item carries all three events, which fixes their order: opened, impression, paid. Being
    // posted, they also reach handlers attached right after Show returns.
    context.queue.Post(
        [_ad, paid = PaidValue()]
        {
            _ad->onAdFullScreenContentOpened.Invoke();
            _ad->onAdImpressionRecorded.Invoke();
            _ad->onAdPaid.Invoke(paid);
        });
}

std::shared_ptr<BannerView> ObjectAds::CreateBanner(const std::string& _unitId, AdSize _size,
                                                    AdPosition _position)
{
    Log("banner created for unit " + SecretTag(_unitId));
    // Nothing appears yet and the id is not checked; both wait for LoadAd.
    return std::make_shared<BannerView>(self, _unitId, _size, _position);
}

void ObjectAds::LoadBanner(const std::shared_ptr<BannerView>& _banner)
{
    // Weak, so a pending load does not keep alive a banner the game has dropped.
    std::weak_ptr<BannerView> weak = _banner;
    context.queue.Post(
        network().banner.loadDelay,
        [this, weak]
        {
            const std::shared_ptr<BannerView> banner = weak.lock();
            if (!banner || banner->destroyed)
            {
                return;
            }
            if (const std::optional<AdError> error = RollLoad(AdFormat::Banner, banner->unitId))
            {
                // A failed reload leaves a strip from an earlier load as it was.
                banner->onBannerAdLoadFailed.Invoke(*error);
                return;
            }
            // Only the first fill creates a strip and takes a creative. A later load keeps both,
            // yet sends the loaded, impression and paid events again.
            if (banner->strip == 0)
            {
                banner->strip =
                    context.overlay.CreateBanner(context.NextCreative(), banner->position == AdPosition::Top,
                                                 Color{0.08f, 0.08f, 0.10f, 1.0f},
                                                 [this, weak]
                                                 {
                                                     Log("banner clicked");
                                                     // The overlay keeps this click callback, so a strong
                                                     // reference would hold the banner and its destructor
                                                     // would not run when the game lets go.
                                                     context.queue.Post(
                                                         [weak]
                                                         {
                                                             if (auto clicked = weak.lock())
                                                             {
                                                                 clicked->onAdClicked.Invoke();
                                                             }
                                                         });
                                                 });
            }
            // Honours a Hide or Show made while the load was waiting.
            context.overlay.SetBannerVisible(banner->strip, !banner->hidden);
            // Invoked directly, because this already runs from the queue. The local shared pointer
            // keeps the banner valid for the next two events even if a handler releases it.
            banner->onBannerAdLoaded.Invoke();
            banner->onAdImpressionRecorded.Invoke();
            banner->onAdPaid.Invoke(PaidValue());
        });
}

} // namespace engine::services
