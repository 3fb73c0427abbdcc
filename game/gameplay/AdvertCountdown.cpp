#include "game/gameplay/AdvertCountdown.h"

#include <cmath>

namespace jetwash
{

AdvertCountdown::Tick AdvertCountdown::Step(float _deltaTime,
                                            const std::function<bool()>& _canShowInterstitial)
{
    if (timer < adShowTime - noticeSeconds)
    {
        timer += _deltaTime;
        return {};
    }
    if (!_canShowInterstitial())
    {
        return {}; // waits at the mark until an advert can be shown
    }
    timer += _deltaTime;
    const int secondsLeft = static_cast<int>(std::floor(adShowTime - timer));
    return {secondsLeft, secondsLeft <= 0};
}

} // namespace jetwash
