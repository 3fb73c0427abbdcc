#pragma once

// What a level's play asks of its HUD: the read-outs, panels and notices the cleaning manager,
// the dirty objects and the level controller drive, and the stick and look pad the player is
// handed. The HUD sits above this layer (game/ui/hud) and implements it; while it is the
// level's HUD it is `instance` here as well as under its own name. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <string>

namespace jetwash
{

class BaseJoystick;
class TouchPad;

class LevelHud : public engine::Behaviour
{
public:
    // Empty when the level has no HUD (tests, pictures of a level): callers skip the read-out.
    static engine::Handle<LevelHud> instance;

    // Read-outs.
    virtual void ShowGamePlayUI(bool _res) = 0;
    virtual void InitializeUI() = 0;
    virtual void UpdateCurrentInteractingObject(const std::string& _name) = 0;
    virtual void CurrentObjectDustRemoveTxtUpdate(float _res) = 0;
    virtual void UpdateOverallCleaningTextUpdate(float _res) = 0;
    virtual void EnableNozleBtn(bool _res) = 0;
    virtual void ChangeSitStandSprite(bool _isSit) = 0;

    // Panels and notices.
    virtual void PauseIfInPlay() = 0;
    virtual void ShowRewardPanel() = 0;
    virtual void SetTextInLevelLockedPanel(const std::string& _msg) = 0;
    virtual void ShowLevelLockedPanel() = 0;
    virtual void ShowNotification(const std::string& _msg, float _waitTimer) = 0;
    virtual void UpdateAdsTimer(int _val) = 0;
    virtual void HideAdNotification() = 0;

    // The HUD's movement stick and look pad (not owned; empty before the HUD is built).
    virtual BaseJoystick* Joystick() const = 0;
    virtual TouchPad* LookPad() const = 0;
};

} // namespace jetwash
