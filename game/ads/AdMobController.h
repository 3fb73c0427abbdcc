#pragma once

// The object-style ad network's adapter: initialises its SDK, keeps one interstitial and one
// rewarded video loaded (reloading after every show, retrying failed loads after 2, 4, ... 128
// seconds of game time; the failure counts add up over the whole run), shows them when the
// mediation manager asks, and turns the reward and close events into the request's success or
// failure. Every SDK event goes to the log. Ad unit ids are designer settings from the
// services configuration; none is ever logged.

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/ads/RewardedShowBook.h"

#include <memory>
#include <string>

namespace engine::services
{
class BannerView;
class InterstitialAd;
class RewardedAd;
} // namespace engine::services

namespace jetwash
{

class AdMobController : public engine::Behaviour
{
public:
    std::string androidBannerId;
    std::string androidInterstitialId;
    std::string androidRewardedVideoId;
    std::string iosBannerId;
    std::string iosInterstitialId;
    std::string iosRewardedVideoId;
    bool isInitialized = false;

    void InitializeAds();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    bool IsInterstitialLoaded() const;
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd(RewardedVieoResponse _successAction, RewardedVieoResponse _failureAction);
    bool CanShowRewaredVideo() const;
    void DestroyRewardedAd();
    void RequestBannerAd();
    void DestroyBannerAd();

    int interstitialFailures() const { return interRetryAttempt; }
    int rewardedFailures() const { return rvRetryAttempt; }

private:
    void OnInitialized();
    // A loaded ad is reported to the attribution connector, which follows its paid events.
    void OnInterstitialLoaded(std::shared_ptr<engine::services::InterstitialAd> _ad,
                              const std::string* _error, const std::string& _adUnitId);
    void OnRewardedLoaded(std::shared_ptr<engine::services::RewardedAd> _ad, const std::string* _error,
                          int _code, const std::string& _adUnitId);
    void RegisterInterstitialEvents(engine::services::InterstitialAd& _ad);
    void RegisterRewardedEvents(engine::services::RewardedAd& _ad);
    engine::Routine CheckRewardEarned();

    std::shared_ptr<engine::services::BannerView> bannerView;
    std::shared_ptr<engine::services::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::services::RewardedAd> rewardedAd;
    int interRetryAttempt = 0;
    int rvRetryAttempt = 0;
    RewardedShowBook rewardedShows;
};

} // namespace jetwash
