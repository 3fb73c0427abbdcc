/*
 * Loads, shows and replaces ads through an SDK that gives each loaded ad its own object and
 * events. InitializeAds leads to OnInitialized, which starts the first rewarded and interstitial
 * loads. Each answer lands in OnRewardedLoaded or OnInterstitialLoaded, which either schedules
 * another request or keeps the ad, attaches its listeners and hands it to TenjinManager if there
 * is one. Closing an ad or failing to show it leads to the next request. Rewarded shows also go
 * through rewardedShows, which matches a reward to the show that earned it.
 */
#include "game/ads/AdMobController.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/services/TenjinManager.h"

namespace jetwash
{

namespace services = engine::services;
using engine::Debug;

namespace
{
// Looks the services up afresh on each call instead of keeping a pointer. The result is null when
// no services are current, so callers test it before use.
services::ObjectAds* Sdk()
{
    services::Services* all = services::Services::Current();
    return all ? &all->objectAds() : nullptr;
}

std::string PaidText(const std::string& _what, const services::AdValue& _value)
{
    return _what + " (currency: " + _value.currencyCode + ", value: " + std::to_string(_value.value);
}
} // namespace

void AdMobController::InitializeAds()
{
    if (isInitialized)
    {
        return;
    }
    services::ObjectAds* sdk = Sdk();
    if (!sdk)
    {
        return;
    }
    // The answer may come after this component is gone, so the callbacks hold a handle they can
    // test instead of capturing this.
    engine::Handle<AdMobController> self(this);
    sdk->Initialize(
        [self](const services::InitializationStatus&)
        {
            services::ObjectAds* runner = Sdk();
            if (!runner)
            {
                return;
            }
            // Puts the rest of the start-up off to the next frame, so that OnInitialized and the
            // loads it starts run outside the SDK's own callback.
            runner->RunOnNextFrame(
                [self]
                {
                    if (self)
                    {
                        self->OnInitialized();
                    }
                });
        });
}

void AdMobController::OnInitialized()
{
    // Until this is set, IsInterstitialLoaded and CanShowRewaredVideo answer false whatever ads
    // are held.
    isInitialized = true;
    Debug::Log("Admob Initialization Complete");
    RequestAndLoadRewardedAd();
    RequestAndLoadInterstitialAd();
}

void AdMobController::RequestAndLoadInterstitialAd()
{
    Debug::Log("Requesting Admob Interstitial ad.");
    const std::string adUnitId = androidInterstitialId;
    services::ObjectAds* sdk = Sdk();
    // Returning here comes before the destroy, so an ad already held stays usable. No retry is
    // scheduled either, so an empty id ends the chain of requests.
    if (adUnitId.empty() || !sdk)
    {
        return;
    }
    // From here until a load succeeds there is no interstitial, and IsInterstitialLoaded reports
    // false.
    DestroyInterstitialAd();
    engine::Handle<AdMobController> self(this);
    sdk->LoadInterstitial(adUnitId, services::AdRequest{},
                          [self, adUnitId](std::shared_ptr<services::InterstitialAd> _ad,
                                           const std::optional<services::AdError>& _error)
                          {
                              if (self)
                              {
                                  // The message pointer refers to the callback's argument, so it
                                  // is good only during this call and must not be stored. Null
                                  // means there was no error.
                                  self->OnInterstitialLoaded(std::move(_ad),
                                                             _error ? &_error->message : nullptr, adUnitId);
                              }
                          });
}

void AdMobController::OnInterstitialLoaded(std::shared_ptr<services::InterstitialAd> _ad,
                                           const std::string* _error, const std::string& _adUnitId)
{
    if (_error)
    {
        // Counted before the delay is worked out, so the first failure waits 2 seconds. A success
        // does not lower the count: after three failures and a success, the next failure is
        // attempt 4 and waits 16 seconds.
        ++interRetryAttempt;
        Invoke(&AdMobController::RequestAndLoadInterstitialAd, RetryDelay(interRetryAttempt));
        Debug::Log("Interstitial ad failed to load with error: " + *_error);
        return;
    }
    // No error and no ad is treated as a failed load too; otherwise nothing would ask again.
    if (!_ad)
    {
        Debug::Log("Interstitial ad failed to load.");
        ++interRetryAttempt;
        Invoke(&AdMobController::RequestAndLoadInterstitialAd, RetryDelay(interRetryAttempt));
        return;
    }
    Debug::Log("Interstitial ad loaded.");
    // The ad is stored first because the calls below use the member; _ad is empty after the move.
    interstitialAd = std::move(_ad);
    RegisterInterstitialEvents(*interstitialAd);
    // Only a loaded ad has paid events to follow.
    if (TenjinManager::instance)
    {
        TenjinManager::instance->SubscribeAdmobInterstitialImppression(interstitialAd, _adUnitId);
    }
}

// Listeners sit on the ad object itself, so this must run once for each newly loaded ad; a
// replacement starts with none.
void AdMobController::RegisterInterstitialEvents(services::InterstitialAd& _ad)
{
    engine::Handle<AdMobController> self(this);
    _ad.onAdFullScreenContentOpened.AddListener([] { Debug::Log("Interstitial ad opening."); });
    _ad.onAdFullScreenContentClosed.AddListener(
        [self]
        {
            Debug::Log("Interstitial ad closed.");
            if (self)
            {
                // An interstitial can be shown only once, so closing it requests the next one.
                self->RequestAndLoadInterstitialAd();
            }
        });
    _ad.onAdImpressionRecorded.AddListener([] { Debug::Log("Interstitial ad recorded an impression."); });
    _ad.onAdClicked.AddListener([] { Debug::Log("Interstitial ad recorded a click."); });
    _ad.onAdFullScreenContentFailed.AddListener(
        [self](const services::AdError& _error)
        {
            Debug::Log("Interstitial ad failed to show with error: " + _error.message);
            if (self)
            {
                // Asks again at once and leaves interRetryAttempt alone, since the delay and the
                // count are for failed loads, not failed shows.
                self->RequestAndLoadInterstitialAd();
            }
        });
    _ad.onAdPaid.AddListener([](const services::AdValue& _value)
                             { Debug::Log(PaidText("Interstitial ad received a paid event.", _value)); });
}

void AdMobController::ShowInterstitialAd()
{
    // Without a showable ad this does nothing and tells the caller nothing, so a caller that needs
    // to know asks IsInterstitialLoaded first.
    if (interstitialAd && interstitialAd->CanShowAd())
    {
        interstitialAd->Show();
    }
}

bool AdMobController::IsInterstitialLoaded() const
{
    return isInitialized && interstitialAd && interstitialAd->CanShowAd();
}

void AdMobController::DestroyInterstitialAd()
{
    if (interstitialAd)
    {
        // Destroy is called explicitly because reset only drops this reference, and the shared
        // pointer was also passed to TenjinManager.
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
}

// Takes the same steps as RequestAndLoadInterstitialAd but with its own ad and failure count, so
// failures of one kind do not lengthen the waits of the other.
void AdMobController::RequestAndLoadRewardedAd()
{
    const std::string adUnitId = androidRewardedVideoId;
    services::ObjectAds* sdk = Sdk();
    if (adUnitId.empty() || !sdk)
    {
        return;
    }
    DestroyRewardedAd();
    engine::Handle<AdMobController> self(this);
    sdk->LoadRewarded(adUnitId, services::AdRequest{},
                      [self, adUnitId](std::shared_ptr<services::RewardedAd> _ad,
                                       const std::optional<services::AdError>& _error)
                      {
                          if (self)
                          {
                              // The code is 0 when there is no error, but OnRewardedLoaded reads
                              // it only when the message pointer is set.
                              self->OnRewardedLoaded(std::move(_ad), _error ? &_error->message : nullptr,
                                                     _error ? _error->code : 0, adUnitId);
                          }
                      });
}

void AdMobController::OnRewardedLoaded(std::shared_ptr<services::RewardedAd> _ad, const std::string* _error,
                                       int _code, const std::string& _adUnitId)
{
    if (_error)
    {
        Debug::Log("Rewarded ad failed to load with error: ");
        Debug::Log(*_error + "--" + std::to_string(_code));
        ++rvRetryAttempt;
        Invoke(&AdMobController::RequestAndLoadRewardedAd, RetryDelay(rvRetryAttempt));
        return;
    }
    if (!_ad)
    {
        ++rvRetryAttempt;
        Invoke(&AdMobController::RequestAndLoadRewardedAd, RetryDelay(rvRetryAttempt));
        return;
    }
    Debug::Log("Rewarded ad loaded.");
    rewardedAd = std::move(_ad);
    RegisterRewardedEvents(*rewardedAd);
    if (TenjinManager::instance)
    {
        TenjinManager::instance->SubscribeAdmobRewardedVideoImpression(rewardedAd, _adUnitId);
    }
}

void AdMobController::RegisterRewardedEvents(services::RewardedAd& _ad)
{
    engine::Handle<AdMobController> self(this);
    _ad.onAdFullScreenContentOpened.AddListener([] { Debug::Log("Rewarded ad opening."); });
    _ad.onAdFullScreenContentClosed.AddListener(
        [self]
        {
            Debug::Log("Rewarded ad closed.");
            if (self)
            {
                // The reward callback may arrive after the close event, so the outcome is left to
                // a coroutine that waits briefly. That coroutine also requests the next ad.
                self->StartCoroutine(self->CheckRewardEarned());
            }
        });
    _ad.onAdImpressionRecorded.AddListener([] { Debug::Log("Rewarded ad recorded an impression."); });
    _ad.onAdClicked.AddListener([] { Debug::Log("Rewarded ad recorded a click."); });
    _ad.onAdFullScreenContentFailed.AddListener(
        [self](const services::AdError&)
        {
            Debug::Log("Rewarded ad failed to show with error: ");
            if (!self)
            {
                return;
            }
            // Fail can run the game's failure action, which may destroy this component, so self is
            // tested again before the reload.
            self->rewardedShows.Fail("Failed To Show Ad!");
            if (self)
            {
                self->RequestAndLoadRewardedAd();
            }
        });
    _ad.onAdPaid.AddListener([](const services::AdValue& _value)
                             { Debug::Log(PaidText("Rewarded ad received a paid event.", _value)); });
}

void AdMobController::ShowRewardedAd(RewardedVieoResponse _successAction, RewardedVieoResponse _failureAction)
{
    // Recorded before the readiness test, so that the Fail below has this request's failure action
    // to answer with.
    rewardedShows.Request(std::move(_successAction), std::move(_failureAction));
    if (!rewardedAd || !rewardedAd->CanShowAd())
    {
        rewardedShows.Fail("Failed To Load Ad!");
        return;
    }
    // The number is taken before Show and carried by the reward callback. A reward that arrives
    // late is then granted to its own show, even if another has begun meanwhile.
    const int show = rewardedShows.BeginShow();
    engine::Handle<AdMobController> self(this);
    rewardedAd->Show(
        [self, show](const services::Reward&)
        {
            Debug::Log("Reward Granted!");
            if (self)
            {
                self->rewardedShows.Grant(show);
            }
        });
}

engine::Routine AdMobController::CheckRewardEarned()
{
    // Read before the wait, because a new show could begin during it and change currentShow;
    // Settle must judge the show that just closed.
    const int show = rewardedShows.currentShow();
    co_await engine::Seconds{0.1};
    Debug::Log("Checking Reward Earned");
    rewardedShows.Settle(show, "Reward Earned!", "Reward Failed!");
    // Comes after the wait because the request destroys the shown ad, whose reward may still be on
    // its way until then.
    RequestAndLoadRewardedAd();
}

bool AdMobController::CanShowRewaredVideo() const
{
    return isInitialized && rewardedAd && rewardedAd->CanShowAd();
}

void AdMobController::DestroyRewardedAd()
{
    if (rewardedAd)
    {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
}

void AdMobController::RequestBannerAd()
{
    Debug::Log("Requesting Admob Banner ad.");
    const std::string adUnitId = androidBannerId;
    services::ObjectAds* sdk = Sdk();
    if (adUnitId.empty() || !sdk)
    {
        return;
    }
    // At most one banner is held, so an earlier one is destroyed before its replacement is
    // created.
    if (bannerView)
    {
        DestroyBannerAd();
    }
    bannerView = sdk->CreateBanner(adUnitId, services::AdSize::Banner(), services::AdPosition::Top);
    // The listeners are attached between CreateBanner and LoadAd, so the result of the first load
    // cannot slip past them.
    bannerView->onBannerAdLoaded.AddListener([] { Debug::Log("Banner Ad Loaded"); });
    // A failed banner load is only logged; unlike the full-screen ads, no retry is scheduled here.
    bannerView->onBannerAdLoadFailed.AddListener(
        [](const services::AdError& _error)
        { Debug::Log("Banner Failed to loaad with error " + _error.message); });
    bannerView->onAdImpressionRecorded.AddListener([] { Debug::Log("Banner ad recorded an impression."); });
    bannerView->onAdClicked.AddListener([] { Debug::Log("Banner ad recorded a click."); });
    bannerView->onAdFullScreenContentOpened.AddListener([] { Debug::Log("Banner ad opening."); });
    bannerView->onAdFullScreenContentClosed.AddListener([] { Debug::Log("Banner ad closed."); });
    bannerView->onAdPaid.AddListener([](const services::AdValue& _value)
                                     { Debug::Log(PaidText("Banner ad received a paid event.", _value)); });
    bannerView->LoadAd(services::AdRequest{});
    // The banner is reported as soon as its load is requested, whereas full-screen ads are
    // reported only once loaded.
    if (TenjinManager::instance)
    {
        TenjinManager::instance->SubscribeAdmobBannerImpression(bannerView, adUnitId);
    }
}

void AdMobController::DestroyBannerAd()
{
    if (bannerView)
    {
        bannerView->Destroy();
        bannerView.reset();
    }
}

} // namespace jetwash
