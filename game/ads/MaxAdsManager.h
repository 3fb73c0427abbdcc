#pragma once

// The unit-id ad network's adapter: initialises its SDK with the game's SDK key, keeps one
// interstitial and one rewarded video loaded (reloading after every show, retrying failed loads
// after 2, 4, ... 128 seconds of game time, the count restarting after a success), shows them
// when the mediation manager asks, and turns the reward and hide events into the request's
// success or failure. The key and the ad unit ids are designer settings from the services
// configuration; none is ever logged.

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/ads/RewardedShowBook.h"

#include <string>

namespace jetwash
{

class MaxAdsManager : public engine::Behaviour
{
public:
    std::string MaxSdkKey;
    std::string androidInterstitialAdUnitId = "ENTER_ANDROID_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string androidRewardedAdUnitId = "ENTER_ANDROID_REWARD_AD_UNIT_ID_HERE";
    std::string androidRewardedInterstitialAdUnitId = "ENTER_ANDROID_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string androidBannerAdUnitId = "ENTER_ANDROID_BANNER_AD_UNIT_ID_HERE";
    std::string androidMRecAdUnitId = "ENTER_ANDROID_MREC_AD_UNIT_ID_HERE";
    std::string iosInterstitialAdUnitId = "ENTER_IOS_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string iosRewardedAdUnitId = "ENTER_IOS_REWARD_AD_UNIT_ID_HERE";
    std::string iosRewardedInterstitialAdUnitId = "ENTER_IOS_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string iosBannerAdUnitId = "ENTER_IOS_BANNER_AD_UNIT_ID_HERE";
    std::string iosMRecAdUnitId = "ENTER_IOS_MREC_AD_UNIT_ID_HERE";
    bool isInitialized = false;

    void Awake() override;

    void InitializeAds();
    bool IsInterstitialLoaded() const;
    void ShowInterstitial();
    bool CanShowRewardedVideo() const;
    void ShowRewardedAd(RewardedVieoResponse _success, RewardedVieoResponse _failure);
    void DisplayBanner();
    void HideBanner();

    int interstitialFailures() const { return interstitialRetryAttempt; }
    int rewardedFailures() const { return rewardedRetryAttempt; }

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    engine::Routine CheckRewardReceived();

    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    bool isBannerShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    RewardedShowBook rewardedShows;
};

} // namespace jetwash
