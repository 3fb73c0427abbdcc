/*
 * Switches the two notices on and off: the message line hides through a routine run by the
 * caller's behaviour, the advert countdown as its value reaches zero.
 */
#include "game/ui/hud/HudNotices.h"

#include "game/gameplay/ScreenCalls.h"

namespace jetwash
{

void HudNotices::ShowNotification(engine::Behaviour& _hud, const std::string& _msg, float _waitTimer)
{
    SetText(notificationMsgTxt, _msg);
    SetShown(notification, true);
    // 0 means no hide is pending. A running one must stop here, or it would hide the new message
    // early.
    if (notificationHide != 0)
    {
        _hud.StopCoroutine(notificationHide);
    }
    notificationHide = _hud.StartCoroutine(HideNotificationAfter(_waitTimer));
}

engine::Routine HudNotices::HideNotificationAfter(float _waitTimer)
{
    co_await engine::Seconds{_waitTimer};
    SetShown(notification, false);
    notificationHide = 0;
}

void HudNotices::UpdateAdsTimer(int _val)
{
    adRemainingTimer = _val;
    if (_val <= 0)
    {
        SetShown(adNotification, false);
        return;
    }
    SetText(adNotificationTimerTxt, "Displaying Ad in: " + std::to_string(_val));
    SetShown(adNotification, true);
}

void HudNotices::HideAdNotification()
{
    SetShown(adNotification, false);
}

} // namespace jetwash
