#pragma once

// The one door through which the game asks for adverts. Gathers the player's advertising
// consent before any network starts, picks the network (0 = the unit-id network, anything else
// the object network) that the remote configuration names, paces interstitials with a delay
// timer shared by the menu and the levels, and hands rewarded videos to the chosen network
// with their success and failure continuations. Lives on the menu scene's ads object with both
// adapters and the consent component, and survives every load. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ads/RewardedVieoResponse.h"

namespace jetwash
{

class AdMobController;
class GoogleMobileAdsConsentController;
class MaxAdsManager;

class AdsMediationManager : public engine::Behaviour
{
public:
    static engine::Handle<AdsMediationManager> instance;

    float interstitialAdDelay = 120.0f; // game seconds between two interstitial attempts

    void Awake() override;
    void Update() override;

    void CheckForConsent();
    void InitializeMediationAds(int _mediationVal);
    void InitializeAds();

    // Shows an interstitial if the delay has run out and the chosen network has one, and
    // restarts the delay whenever it had run out, shown or not.
    void ShowInterstitial();
    // Whether ShowInterstitial would show one now. Changes nothing.
    bool CanShowInterstitial() const;
    // Shows a ready interstitial whatever the delay, leaving the delay as it is.
    void ShowTestInterstitial();
    void ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure);

    int mediation() const { return mediationToUse; }
    float delayLeft() const { return interAdDelayTimer; }

private:
    void InitializeGoogleMobileAdsConsent();
    void OnConsentGathered(const std::string& _error);
    bool InterstitialReady() const;
    bool RewardedReady() const;
    void ShowReadyInterstitial();

    engine::Handle<GoogleMobileAdsConsentController> consentController;
    engine::Handle<AdMobController> admobAds;
    engine::Handle<MaxAdsManager> maxAds;
    int mediationToUse = -1;
    float interAdDelayTimer = 0.0f;
};

} // namespace jetwash
