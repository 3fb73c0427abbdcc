/*
 * Runs interstitials, rewarded videos and a banner through an SDK that names ads by unit id and
 * raises events on one list per kind of ad. Awake fixes the ids, InitializeAds starts the SDK, and
 * OnSdkInitialized attaches the interstitial and rewarded listeners and starts the first loads.
 * After that the events drive the cycle: a hidden or undisplayable ad is replaced at once, and a
 * failed load is repeated after a delay. Rewarded requests go through rewardedShows, which settles
 * success or failure shortly after the ad is hidden.
 */
#include "game/ads/MaxAdsManager.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/services/TenjinManager.h"

namespace jetwash
{

namespace services = engine::services;
using engine::Debug;

namespace
{
services::UnitAds* Sdk()
{
    services::Services* all = services::Services::Current();
    return all ? &all->unitAds() : nullptr;
}
} // namespace

void MaxAdsManager::Awake()
{
    // The methods below use these working ids, so the Android ids must be filled in before Awake;
    // a later change to them has no effect.
    InterstitialAdUnitId = androidInterstitialAdUnitId;
    RewardedAdUnitId = androidRewardedAdUnitId;
    BannerAdUnitId = androidBannerAdUnitId;
    RewardedInterstitialAdUnitId = androidRewardedInterstitialAdUnitId;
}

void MaxAdsManager::InitializeAds()
{
    services::UnitAds* sdk = Sdk();
    if (isInitialized || !sdk)
    {
        return;
    }
    engine::Handle<MaxAdsManager> self(this);
    // Subscribed before InitializeSdk, so the event is caught even if the SDK raises it during
    // that call.
    sdk->onSdkInitializedEvent.AddListener(
        [self](const services::SdkConfiguration&)
        {
            if (self)
            {
                self->OnSdkInitialized();
            }
        });
    sdk->SetSdkKey(MaxSdkKey);
    sdk->InitializeSdk();
}

void MaxAdsManager::OnSdkInitialized()
{
    // Without this return the listeners would be attached again, and one failed load would then
    // count as two and schedule two retries.
    if (isInitialized)
    {
        return; // a second initialisation request subscribed twice
    }
    // Attribution subscribes before the first loads are requested, so it is already listening when
    // an ad is first shown.
    if (TenjinManager::instance)
    {
        TenjinManager::instance->SubscibeApplovinImpressions();
    }
    Debug::Log("MAX SDK Initialized");
    isInitialized = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void MaxAdsManager::InitializeInterstitialAds()
{
    services::UnitAds* sdk = Sdk();
    // With no id, neither the listeners nor the first load are set up, so the cycle of loads and
    // retries never begins.
    if (InterstitialAdUnitId.empty() || !sdk)
    {
        return;
    }
    engine::Handle<MaxAdsManager> self(this);
    services::FullScreenEvents& events = sdk->interstitial;
    events.onAdLoadedEvent.AddListener(
        [self](const std::string&, const services::AdInfo&)
        {
            Debug::Log("Interstitial loaded");
            if (self)
            {
                // A success starts the waits over: after failures 1, 2 and 3 and then a loaded ad,
                // the next failure counts as 1 again.
                self->interstitialRetryAttempt = 0;
            }
        });
    events.onAdLoadFailedEvent.AddListener(
        [self](const std::string&, const services::ErrorInfo& _error)
        {
            if (!self)
            {
                return;
            }
            // Raised before the delay is computed, so the first failure passes 1 to RetryDelay,
            // not 0.
            ++self->interstitialRetryAttempt;
            const float delay = RetryDelay(self->interstitialRetryAttempt);
            Debug::Log("Interstitial failed to load with error code: " +
                       services::ErrorCodeName(_error.code));
            self->Invoke(&MaxAdsManager::LoadInterstitial, delay);
        });
    events.onAdDisplayFailedEvent.AddListener(
        [self](const std::string&, const services::ErrorInfo& _error, const services::AdInfo&)
        {
            Debug::Log("Interstitial failed to display with error code: " +
                       services::ErrorCodeName(_error.code));
            if (self)
            {
                // Loads again at once without touching the retry count, which follows failed loads
                // only.
                self->LoadInterstitial();
            }
        });
    events.onAdHiddenEvent.AddListener(
        [self](const std::string&, const services::AdInfo&)
        {
            Debug::Log("Interstitial dismissed");
            if (self)
            {
                self->LoadInterstitial();
            }
        });
    events.onAdRevenuePaidEvent.AddListener([](const std::string&, const services::AdInfo&)
                                            { Debug::Log("Interstitial revenue paid"); });
    Debug::Log("Requesting Interstitial");
    // Comes after all the listeners are attached, so the first result already reaches them and a
    // failure gets its retry.
    LoadInterstitial();
}

void MaxAdsManager::InitializeRewardedAds()
{
    services::UnitAds* sdk = Sdk();
    if (RewardedAdUnitId.empty() || !sdk)
    {
        return;
    }
    engine::Handle<MaxAdsManager> self(this);
    // Rewarded ads have their own event list and retry count, so their failures leave the
    // interstitial waits unchanged.
    services::FullScreenEvents& events = sdk->rewarded;
    events.onAdLoadedEvent.AddListener(
        [self](const std::string&, const services::AdInfo&)
        {
            Debug::Log("Rewarded ad loaded");
            if (self)
            {
                self->rewardedRetryAttempt = 0;
            }
        });
    events.onAdLoadFailedEvent.AddListener(
        [self](const std::string&, const services::ErrorInfo& _error)
        {
            if (!self)
            {
                return;
            }
            ++self->rewardedRetryAttempt;
            const float delay = RetryDelay(self->rewardedRetryAttempt);
            Debug::Log("Rewarded ad failed to load with error code: " + services::ErrorCodeName(_error.code));
            self->Invoke(&MaxAdsManager::LoadRewardedAd, delay);
        });
    events.onAdDisplayFailedEvent.AddListener(
        [self](const std::string&, const services::ErrorInfo& _error, const services::AdInfo&)
        {
            Debug::Log("Rewarded ad failed to display with error code: " +
                       services::ErrorCodeName(_error.code));
            if (!self)
            {
                return;
            }
            // Fail can run the game's failure action, and that may destroy this component, which
            // is why self is tested once more before loading.
            self->rewardedShows.Fail("Failed To display Rewarded Ad!");
            if (self)
            {
                self->LoadRewardedAd();
            }
        });
    events.onAdDisplayedEvent.AddListener([](const std::string&, const services::AdInfo&)
                                          { Debug::Log("Rewarded ad displayed"); });
    events.onAdClickedEvent.AddListener([](const std::string&, const services::AdInfo&)
                                        { Debug::Log("Rewarded ad clicked"); });
    events.onAdHiddenEvent.AddListener(
        [self](const std::string&, const services::AdInfo&)
        {
            Debug::Log("Rewarded ad dismissed");
            if (!self)
            {
                return;
            }
            // The next load can start straight away because ads are named by unit id and no ad
            // object has to be given up first. The outcome still waits in the coroutine, since the
            // reward event may come after this one.
            self->LoadRewardedAd();
            self->StartCoroutine(self->CheckRewardReceived());
        });
    events.onAdReceivedRewardEvent.AddListener(
        [self](const std::string&, const services::UnitReward&, const services::AdInfo&)
        {
            Debug::Log("Rewarded ad received reward");
            if (self)
            {
                // The event does not say which show it belongs to, so the reward goes to whichever
                // show is current when it arrives.
                self->rewardedShows.Grant(self->rewardedShows.currentShow());
            }
        });
    events.onAdRevenuePaidEvent.AddListener([](const std::string&, const services::AdInfo&)
                                            { Debug::Log("Rewarded ad revenue paid"); });
    LoadRewardedAd();
}

void MaxAdsManager::InitializeBannerAds()
{
    services::UnitAds* sdk = Sdk();
    if (BannerAdUnitId.empty() || !sdk)
    {
        return;
    }
    sdk->banner.onAdLoadedEvent.AddListener([](const std::string&, const services::AdInfo&)
                                            { Debug::Log("Banner ad loaded"); });
    // Banner load failures are only logged; this class schedules no retry for them.
    sdk->banner.onAdLoadFailedEvent.AddListener(
        [](const std::string&, const services::ErrorInfo& _error)
        { Debug::Log("Banner ad failed to load with error code: " + services::ErrorCodeName(_error.code)); });
    sdk->banner.onAdClickedEvent.AddListener([](const std::string&, const services::AdInfo&)
                                             { Debug::Log("Banner ad clicked"); });
    sdk->banner.onAdRevenuePaidEvent.AddListener([](const std::string&, const services::AdInfo&)
                                                 { Debug::Log("Banner ad revenue paid"); });
    // The banner is created first because the colour and display calls refer to it by its unit id.
    sdk->CreateBanner(BannerAdUnitId, services::BannerPosition::TopCenter);
    sdk->SetBannerBackgroundColor(BannerAdUnitId, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    // DisplayBanner is a toggle, so this shows the banner only while isBannerShowing is false.
    DisplayBanner();
}

void MaxAdsManager::LoadInterstitial()
{
    // Without services no load is requested, so no event follows and no retry is scheduled.
    if (services::UnitAds* sdk = Sdk())
    {
        sdk->LoadInterstitial(InterstitialAdUnitId);
    }
}

void MaxAdsManager::LoadRewardedAd()
{
    if (services::UnitAds* sdk = Sdk())
    {
        sdk->LoadRewardedAd(RewardedAdUnitId);
    }
}

bool MaxAdsManager::IsInterstitialLoaded() const
{
    const services::UnitAds* sdk = Sdk();
    // isInitialized is tested first, so the SDK is not asked about readiness before it has
    // reported that it is initialised.
    return isInitialized && sdk && sdk->IsInterstitialReady(InterstitialAdUnitId);
}

void MaxAdsManager::ShowInterstitial()
{
    services::UnitAds* sdk = Sdk();
    // Readiness is checked again here, so calling this without asking IsInterstitialLoaded first
    // does no harm: with nothing ready, nothing happens.
    if (sdk && sdk->IsInterstitialReady(InterstitialAdUnitId))
    {
        sdk->ShowInterstitial(InterstitialAdUnitId);
    }
}

bool MaxAdsManager::CanShowRewardedVideo() const
{
    const services::UnitAds* sdk = Sdk();
    return isInitialized && sdk && sdk->IsRewardedAdReady(RewardedAdUnitId);
}

void MaxAdsManager::ShowRewardedAd(RewardedVieoResponse _success, RewardedVieoResponse _failure)
{
    // The request is recorded before anything can go wrong, so that each path below has its
    // actions to answer with.
    rewardedShows.Request(std::move(_success), std::move(_failure));
    services::UnitAds* sdk = Sdk();
    if (sdk && sdk->IsRewardedAdReady(RewardedAdUnitId))
    {
        // Begun before the SDK call, so that a reward or hidden event raised by that call already
        // finds the new show in currentShow.
        rewardedShows.BeginShow();
        sdk->ShowRewardedAd(RewardedAdUnitId);
        return;
    }
    // Reached when there are no services or no ad is ready; the caller gets its failure instead of
    // waiting for events that will not come.
    rewardedShows.Fail("Rewarded Ad Not Loaded!");
}

engine::Routine MaxAdsManager::CheckRewardReceived()
{
    // Remembered before the wait, because another show may start within the 0.1 seconds and the
    // one to settle is the one just hidden.
    const int show = rewardedShows.currentShow();
    co_await engine::Seconds{0.1};
    rewardedShows.Settle(show, "Reward Received!", "Rewarded Video Closed Early!");
}

void MaxAdsManager::DisplayBanner()
{
    services::UnitAds* sdk = Sdk();
    if (!sdk)
    {
        return;
    }
    if (isBannerShowing)
    {
        sdk->HideBanner(BannerAdUnitId);
    }
    else
    {
        sdk->ShowBanner(BannerAdUnitId);
    }
    // Reached only after the SDK was asked to show or hide. Without services the early return
    // leaves the flag as it was, so the next call tries the same action again.
    isBannerShowing = !isBannerShowing;
}

void MaxAdsManager::HideBanner()
{
    services::UnitAds* sdk = Sdk();
    if (isBannerShowing && sdk)
    {
        sdk->HideBanner(BannerAdUnitId);
    }
}

} // namespace jetwash
