#pragma once

// The countdown to the next interstitial advert during play: 115 seconds of play without a
// notice, then, once an interstitial can be shown, a notice of the whole seconds left and the
// advert at 120. While none can be shown it waits at the 115-second mark. Counts the frame
// times it is given (game time, so a paused game halts it); every level starts it at 0. Main
// thread only; a step costs a comparison or two and never allocates.

#include <functional>

namespace jetwash
{

class AdvertCountdown
{
public:
    static constexpr float adShowTime = 120.0f;  // seconds of play between interstitials
    static constexpr float noticeSeconds = 5.0f; // the notice's share of them, at the end

    struct Tick
    {
        int notice = -1;         // whole seconds left for the HUD's notice; -1 shows none
        bool showAdvert = false; // the countdown has run out: show the interstitial now
    };

    // One frame of play. _canShowInterstitial is asked only in the notice's last seconds.
    Tick Step(float _deltaTime, const std::function<bool()>& _canShowInterstitial);
    // The advert was asked for: the next cycle starts from 0.
    void Restart() { timer = 0.0f; }

    float adTimer() const { return timer; } // game time since play began or the last advert

private:
    float timer = 0.0f;
};

} // namespace jetwash
