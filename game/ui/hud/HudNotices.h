#pragma once

// The HUD's two notices: the notification line, which hides itself after its own time of game
// time (a newer one replaces an older one's pending hide), and the countdown before an
// interstitial advert, shown while the level controller passes whole seconds left and hidden
// otherwise. The fields are references into the HUD's tree (not owned). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Routine.h"

#include <string>

namespace engine::ui
{
class Text;
} // namespace engine::ui

namespace jetwash
{

class HudNotices
{
public:
    engine::Handle<engine::GameObject> notification;
    engine::Handle<engine::ui::Text> notificationMsgTxt;
    engine::Handle<engine::GameObject> adNotification;
    engine::Handle<engine::ui::Text> adNotificationTimerTxt;
    int adRemainingTimer = -1; // the last countdown value received

    // The hide waits on a routine of _hud.
    void ShowNotification(engine::Behaviour& _hud, const std::string& _msg, float _waitTimer);
    void UpdateAdsTimer(int _val);
    void HideAdNotification();

private:
    engine::Routine HideNotificationAfter(float _waitTimer);

    engine::Behaviour::RoutineId notificationHide = 0;
};

} // namespace jetwash
