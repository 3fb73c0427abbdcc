/*
 * Picks one of two ad networks and passes ad requests to it once consent allows. Awake and
 * InitializeMediationAds both go through CheckForConsent, which starts the chosen network at once
 * or gathers consent first and continues in OnConsentGathered. mediationToUse steers the later
 * steps: 0 means MAX, any other value AdMob. Interstitials are also spaced out by a countdown that
 * Update runs down.
 */
#include "game/ads/AdsMediationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Singleton.h"
#include "engine/time/Time.h"
#include "game/ads/AdMobController.h"
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/ads/MaxAdsManager.h"

namespace jetwash
{

engine::Handle<AdsMediationManager> AdsMediationManager::instance;

void AdsMediationManager::Awake()
{
    if (!engine::ClaimSingleton(instance, *this))
    {
        return; // a reloaded menu's copy: its object (adapters included) goes
    }
    consentController = GetComponent<GoogleMobileAdsConsentController>();
    admobAds = GetComponent<AdMobController>();
    maxAds = GetComponent<MaxAdsManager>();
    // Starting with a full delay holds back the first interstitial as well.
    interAdDelayTimer = interstitialAdDelay;
    mediationToUse = 1; // until the remote configuration answers
    CheckForConsent();
}

void AdsMediationManager::Update()
{
    if (instance.get() == this)
    {
        interAdDelayTimer -= engine::Time::deltaTime();
    }
}

void AdsMediationManager::CheckForConsent()
{
    if (consentController && consentController->CanRequestAds())
    {
        InitializeAds();
        return;
    }
    InitializeGoogleMobileAdsConsent();
}

// Redirects later calls to the given network: one started earlier is not shut down here, and the
// new one starts only after the same consent check.
void AdsMediationManager::InitializeMediationAds(int _mediationVal)
{
    mediationToUse = _mediationVal;
    CheckForConsent();
}

void AdsMediationManager::InitializeAds()
{
    if (mediationToUse != 0)
    {
        if (admobAds)
        {
            admobAds->InitializeAds();
        }
    }
    else if (maxAds)
    {
        maxAds->InitializeAds();
    }
}

void AdsMediationManager::InitializeGoogleMobileAdsConsent()
{
    engine::Debug::Log("Google Mobile Ads gathering consent.");
    if (!consentController)
    {
        return;
    }
    engine::Handle<AdsMediationManager> self(this);
    consentController->GatherConsent(
        [self](const std::string& _error)
        {
            if (self)
            {
                self->OnConsentGathered(_error);
            }
        });
}

void AdsMediationManager::OnConsentGathered(const std::string& _error)
{
    if (!_error.empty())
    {
        engine::Debug::LogError("Failed to gather consent with error: " + _error);
    }
    else
    {
        engine::Debug::Log(
            "Google Mobile Ads consent updated: " +
            (consentController ? consentController->ConsentStatusName() : std::string("Unknown")));
    }
    // Asked even after an error, since a failed update does not by itself rule out that ads may be
    // requested.
    if (consentController && consentController->CanRequestAds())
    {
        engine::Debug::Log("Initializing Ads!!!!!");
        InitializeAds();
    }
}

bool AdsMediationManager::InterstitialReady() const
{
    if (mediationToUse != 0)
    {
        return admobAds && admobAds->IsInterstitialLoaded();
    }
    return maxAds && maxAds->IsInterstitialLoaded();
}

bool AdsMediationManager::RewardedReady() const
{
    if (mediationToUse != 0)
    {
        return admobAds && admobAds->CanShowRewaredVideo();
    }
    return maxAds && maxAds->CanShowRewardedVideo();
}

// Call only after InterstitialReady returned true for the same mediationToUse; that check is what
// guarantees the pointer used here is not null.
void AdsMediationManager::ShowReadyInterstitial()
{
    if (mediationToUse != 0)
    {
        admobAds->ShowInterstitialAd();
    }
    else
    {
        maxAds->ShowInterstitial();
    }
}

void AdsMediationManager::ShowInterstitial()
{
    if (interAdDelayTimer > 0.0f)
    {
        return;
    }
    // The wait restarts before readiness is known, so a call that finds no ad also begins a new
    // one. With a delay of 30, a call at 0 or below puts the timer back to 30.
    interAdDelayTimer = interstitialAdDelay;
    if (InterstitialReady())
    {
        ShowReadyInterstitial();
    }
}

bool AdsMediationManager::CanShowInterstitial() const
{
    return interAdDelayTimer <= 0.0f && InterstitialReady();
}

// Ignores the countdown and leaves it untouched.
void AdsMediationManager::ShowTestInterstitial()
{
    if (InterstitialReady())
    {
        ShowReadyInterstitial();
    }
}

void AdsMediationManager::ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure)
{
    // Answers the failure callback at once when no video is ready; passing this check also proves
    // the chosen adapter exists, so the branches below need no null test.
    if (!RewardedReady())
    {
        Respond(_failure, "Ad Not Available!");
        return;
    }
    if (mediationToUse != 0)
    {
        admobAds->ShowRewardedAd(std::move(_success), std::move(_failure));
    }
    else
    {
        maxAds->ShowRewardedAd(std::move(_success), std::move(_failure));
    }
}

} // namespace jetwash
