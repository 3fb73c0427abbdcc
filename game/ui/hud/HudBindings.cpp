/*
 * Lets the keyboard, mouse and gamepad work the HUD by calling the same UIController handlers as
 * its on-screen buttons. Each Update finds the topmost open panel and gives the keys either to
 * that panel or to play, then feeds walking and looking to the joystick and touch pad. Commands go
 * through Press, which records them in presses, a list cleared at the start of each Update, before
 * calling the handler. LateUpdate saves the cursor lock for the next frame's Escape. HudPanelOpen
 * shares the panel test with other HUD code.
 */
#include "game/ui/hud/HudBindings.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/input/BaseJoystick.h"
#include "game/input/TouchPad.h"
#include "game/ui/hud/DirtMarker.h"
#include "game/ui/hud/UIController.h"

#include <cmath>

namespace jetwash
{

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace
{

// The values only name the panels; which one wins when several are open is decided by the order of
// the tests in OpenPanel.
enum Panel
{
    kNoPanel,
    kLevelLocked,
    kResponse,
    kDoubleReward,
    kReward,
    kPause,
    kChangeGun,
};

// Looks at the whole hierarchy, so a panel under a hidden parent counts as closed, as does an
// unset handle.
bool Shown(const engine::Handle<engine::GameObject>& _object)
{
    return _object && _object->activeInHierarchy();
}

// The topmost open panel: the end-of-level ones sit over pause, pause over the gun panel.
int OpenPanel(const UIController& _ui)
{
    // The first match wins, so the order is the rule: with both the reward and the pause panel
    // open, the keys go to the reward.
    if (Shown(_ui.levelLockedPanel))
    {
        return kLevelLocked;
    }
    if (Shown(_ui.rvResponsePanel))
    {
        return kResponse;
    }
    if (Shown(_ui.doubleRewardPanel))
    {
        return kDoubleReward;
    }
    if (Shown(_ui.rewardPanel))
    {
        return kReward;
    }
    if (Shown(_ui.pausePanel))
    {
        return kPause;
    }
    if (Shown(_ui.changeGunPanel))
    {
        return kChangeGun;
    }
    return kNoPanel;
}

bool Key(KeyCode _key)
{
    return Input::GetKeyDown(_key);
}

bool Pad(GamepadButton _button)
{
    return Input::GetGamepadButtonDown(_button);
}

// The gun entries shown in the change-gun panel (child i is gun i), by index.
std::vector<int> ShownGuns(const UIController& _ui)
{
    // Filled in child order, so the indices come out ascending; NeighbourGun steps through them in
    // that order.
    std::vector<int> guns;
    if (!_ui.changeGunPanelContent)
    {
        return guns;
    }
    for (int i = 0; i < _ui.changeGunPanelContent->childCount(); ++i)
    {
        const engine::GameObject* entry = _ui.changeGunPanelContent->child(i);
        if (entry && entry->activeInHierarchy())
        {
            guns.push_back(i);
        }
    }
    return guns;
}

// The shown gun _step places from the one in hand (wrapping), or -1 when none is shown.
int NeighbourGun(const UIController& _ui, int _step)
{
    const std::vector<int> guns = ShownGuns(_ui);
    if (guns.empty())
    {
        return -1;
    }
    const int current = GameManager::instance ? GameManager::instance->GetCurrentGunIndex() : guns.front();
    // Stays 0 when the current gun is not among those shown, so stepping then starts from the
    // first one.
    int at = 0;
    for (size_t i = 0; i < guns.size(); ++i)
    {
        if (guns[i] == current)
        {
            at = static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(guns.size());
    // The added count keeps the remainder from going negative. With guns {0, 2, 5}, a step of 1
    // from gun 5 gives place 3 % 3 = 0, gun 0; a step of -1 from gun 0 gives (-1 + 3) % 3 = 2, gun
    // 5.
    return guns[static_cast<size_t>(((at + _step) % count + count) % count)];
}

Vector2 KeysDirection()
{
    // Opposite keys cancel out, and two at right angles give {1, 1}, which is not normalised here.
    Vector2 direction{0.0f, 0.0f};
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow))
    {
        direction.x += 1.0f;
    }
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow))
    {
        direction.x -= 1.0f;
    }
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow))
    {
        direction.y += 1.0f;
    }
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow))
    {
        direction.y -= 1.0f;
    }
    return direction;
}

} // namespace

void HudBindings::Update()
{
    presses.clear();
    UIController* ui = UIController::instance.get();
    if (!ui || Input::modalOverlayShown())
    {
        // A consent dialog or an advert is up: its buttons take the pointer, nothing here.
        if (ui)
        {
            FeedStickAndLook(*ui, false);
        }
        return;
    }
    // Read once before the keys are handled, so a key that opens a panel in this frame does not
    // also act on that panel.
    const int panel = OpenPanel(*ui);
    const bool timeRuns = engine::Time::timeScale() > 0.0f;
    const bool inPlay = Shown(ui->gamePlayCanvas) && panel == kNoPanel && timeRuns;
    // Out of play the HUD's buttons need the pointer, so a locked mouse look lets it go.
    Input::SetPointerNeededByUi(!inPlay);

    const float trigger = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
    // Two thresholds stop a half-pulled trigger from flickering: between kTriggerRelease and
    // kTriggerPull it keeps its last state. It is read with a panel open too, so a release there
    // is noticed.
    triggerHeld = triggerHeld ? trigger >= kTriggerRelease : trigger > kTriggerPull;

    if (panel != kNoPanel)
    {
        PanelKeys(*ui, panel);
    }
    else if (inPlay)
    {
        PlayKeys(*ui);
    }
    // A press may have paused or opened a panel: walk and look only if play goes on.
    FeedStickAndLook(*ui, inPlay && OpenPanel(*ui) == kNoPanel && engine::Time::timeScale() > 0.0f);
}

// PlayKeys needs the lock as it stood at the end of the previous frame: by the time it runs, the
// Escape it is looking at may already have freed the cursor.
void HudBindings::LateUpdate()
{
    // After every Update: the look may have locked the cursor in this frame's.
    cursorWasLocked = Input::cursorLocked();
}

void HudBindings::OnDisable()
{
    // Withdraws the request made in Update, which would otherwise stay in force with nobody left
    // to update it.
    Input::SetPointerNeededByUi(false);
}

// Sends at most one command a call. Where a panel has nothing to decline, as with the locked level
// and the reward, the back keys do nothing.
void HudBindings::PanelKeys(UIController& _ui, int _panel)
{
    const bool main = Key(KeyCode::Return) || Pad(GamepadButton::A);
    const bool back = Key(KeyCode::Escape) || Pad(GamepadButton::B);
    switch (_panel)
    {
    case kLevelLocked:
        if (main)
        {
            Press(_ui, {HudCommand::LockedOk});
        }
        break;
    case kResponse:
        break; // it goes by itself
    case kDoubleReward:
        if (main)
        {
            Press(_ui, {HudCommand::WatchDoubleReward});
        }
        else if (back)
        {
            Press(_ui, {HudCommand::DeclineDoubleReward});
        }
        break;
    case kReward:
        if (main)
        {
            Press(_ui, {HudCommand::ClaimReward});
        }
        break;
    case kPause:
        if (main || back || Key(KeyCode::P) || Pad(GamepadButton::Start))
        {
            Press(_ui, {HudCommand::Resume});
        }
        break;
    case kChangeGun:
    {
        // Digit 1 is gun 0 and digit 9 is gun 8. The digits come first, then the shoulder buttons,
        // then the closing keys, and the first that applies ends the handling.
        for (int n = 1; n <= 9; ++n)
        {
            // Relies on the digit key codes following one another from Alpha0.
            const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + n);
            if (!Key(key))
            {
                continue;
            }
            const int gun = n - 1;
            const engine::GameObject* entry =
                _ui.changeGunPanelContent && gun < _ui.changeGunPanelContent->childCount()
                    ? _ui.changeGunPanelContent->child(gun)
                    : nullptr;
            // The digit of a hidden or absent entry is ignored and the loop goes on to the next
            // digit.
            if (entry && entry->activeInHierarchy())
            {
                Press(_ui, {HudCommand::SelectGun, gun});
                return;
            }
        }
        // The right shoulder wins if both are pressed in the same frame.
        const int step = Pad(GamepadButton::RightShoulder) ? 1 : Pad(GamepadButton::LeftShoulder) ? -1 : 0;
        if (step != 0)
        {
            if (const int gun = NeighbourGun(_ui, step); gun >= 0)
            {
                Press(_ui, {HudCommand::SelectGun, gun});
            }
            return;
        }
        if (main || back || Key(KeyCode::G) || Pad(GamepadButton::Y))
        {
            Press(_ui, {HudCommand::CloseChangeGun});
        }
        break;
    }
    default:
        break;
    }
}

// Several commands may go out in one frame, except that pausing ends the handling at once, so
// nothing else is sent after it.
void HudBindings::PlayKeys(UIController& _ui)
{
    // The first Escape frees a locked cursor (Input does that), the next one pauses.
    if (Key(KeyCode::P) || Pad(GamepadButton::Start) || (Key(KeyCode::Escape) && !cursorWasLocked))
    {
        Press(_ui, {HudCommand::Pause});
        return;
    }
    // A HUD with neither spray button set has nothing to hide, so the washer keys work; with
    // either set, one of them must be showing.
    const bool washerWired = _ui.sprayOnBtn || _ui.sprayOffBtn;
    const bool washerPressable = !washerWired || Shown(_ui.sprayOnBtn) || Shown(_ui.sprayOffBtn);
    if (Key(KeyCode::Space) && washerPressable)
    {
        Press(_ui, {HudCommand::Washer});
    }
    // Comes after Space so that it compares the trigger with the washer as Space has left it.
    TriggerWasher(_ui, washerPressable);
    if ((Key(KeyCode::R) || Pad(GamepadButton::B)) && Shown(_ui.rotateNozleBtn))
    {
        Press(_ui, {HudCommand::Nozzle});
    }
    if (Key(KeyCode::Alpha1) || Pad(GamepadButton::DpadLeft))
    {
        Press(_ui, {HudCommand::SprayHorizontal});
    }
    if (Key(KeyCode::Alpha2) || Pad(GamepadButton::DpadUp))
    {
        Press(_ui, {HudCommand::SprayVertical});
    }
    if (Key(KeyCode::Alpha3) || Pad(GamepadButton::DpadRight))
    {
        Press(_ui, {HudCommand::SprayStraight});
    }
    // An unset sit/stand image does not block the key, whereas the highlight and find-dirt keys
    // need their buttons to be present and showing.
    const bool sitStandPressable = !_ui.sitStandImg || _ui.sitStandImg->gameObject().activeInHierarchy();
    if ((Key(KeyCode::C) || Pad(GamepadButton::A)) && sitStandPressable)
    {
        Press(_ui, {HudCommand::SitStand});
    }
    if ((Key(KeyCode::H) || Pad(GamepadButton::X)) && _ui.highlightDustBtn &&
        _ui.highlightDustBtn->IsInteractable() && _ui.highlightDustBtn->gameObject().activeInHierarchy())
    {
        Press(_ui, {HudCommand::Highlight});
    }
    const DirtMarker* marker = _ui.GetComponent<DirtMarker>();
    if ((Key(KeyCode::F) || Pad(GamepadButton::DpadDown)) && marker && Shown(marker->findDirtBtn))
    {
        Press(_ui, {HudCommand::FindDirt});
    }
    if (Key(KeyCode::G) || Pad(GamepadButton::Y))
    {
        Press(_ui, {HudCommand::ChangeGun}); // last: it opens a panel over the rest
    }
}

// Acts on changes of the trigger, not on its level, so Space can still toggle the washer while the
// trigger is held steady. If the washer cannot be pressed, the change stays pending and is applied
// once it can.
void HudBindings::TriggerWasher(UIController& _ui, bool _washerPressable)
{
    if (!_washerPressable || triggerHeld == triggerApplied)
    {
        return;
    }
    triggerApplied = triggerHeld;
    // The command is a toggle, so it is sent only when the washer differs from the trigger. If
    // Space had already turned it on, a pull sends nothing, but the release then turns it off.
    if (_ui.isWaterParticleEnable != triggerHeld)
    {
        Press(_ui, {HudCommand::Washer});
    }
}

// Out of play it hands over zeros instead of skipping the calls, so a stick held while a panel
// opens does not leave old input behind.
void HudBindings::FeedStickAndLook(UIController& _ui, bool _inPlay)
{
    if (_ui.joystick)
    {
        Vector2 walk{0.0f, 0.0f};
        if (_inPlay)
        {
            const Vector2 keys = KeysDirection();
            // Keys replace the stick and are not added to it, so using both does not walk faster.
            walk = keys != Vector2{0.0f, 0.0f} ? keys : Input::gamepadLeftStick();
        }
        _ui.joystick->SetExternalInput(walk);
    }
    if (_ui.touchPad)
    {
        Vector2 look{0.0f, 0.0f};
        if (_inPlay)
        {
            // A free pointer is moving over the HUD, so its motion turns the view only while the
            // cursor is locked.
            if (Input::cursorLocked())
            {
                look += Input::mouseDelta();
            }
            // The stick gives a rate and the mouse a distance, so only the stick is multiplied by
            // the frame time: held half over for 1/60 s, it adds kStickLookPixelsPerSecond / 120.
            look += Input::gamepadRightStick() * (kStickLookPixelsPerSecond * engine::Time::deltaTime());
        }
        _ui.touchPad->SetExternalLook(look);
    }
}

void HudBindings::Press(UIController& _ui, HudPress _press)
{
    // Recorded before the handler runs, so presses lists what was asked for even if the handler
    // does nothing.
    presses.push_back(_press);
    switch (_press.command)
    {
    case HudCommand::Washer:
        _ui.EnableWaterParticleBtnClicked();
        break;
    case HudCommand::Nozzle:
        _ui.NozleRotateBtnClicked();
        break;
    case HudCommand::SprayHorizontal:
        _ui.HorizontalWaterSprayBtnClicked();
        break;
    case HudCommand::SprayVertical:
        _ui.VerticalWaterSprayBtnClicked();
        break;
    case HudCommand::SprayStraight:
        _ui.StraightWaterSprayBtnClicked();
        break;
    case HudCommand::SitStand:
        _ui.SitStandBtnClicked();
        break;
    case HudCommand::Highlight:
        _ui.HighlightDustBtnClicked();
        break;
    case HudCommand::ChangeGun:
        _ui.ChangeGunPanelBtnClicked();
        break;
    case HudCommand::Pause:
        _ui.PauseBtnClicked();
        break;
    case HudCommand::Resume:
        _ui.ResumeBtnClicked();
        break;
    case HudCommand::ClaimReward:
        _ui.RewardClaimBtnClicked();
        break;
    case HudCommand::WatchDoubleReward:
        _ui.RVBtnClickedOnDoubleRewardPanel();
        break;
    case HudCommand::DeclineDoubleReward:
        _ui.HideDoubleRewardPanelBtnClicked();
        break;
    case HudCommand::LockedOk:
        _ui.LockedPanelOkBtnClicked();
        break;
    case HudCommand::CloseChangeGun:
        _ui.CloseChangeGunPanelBtnClicked();
        break;
    case HudCommand::SelectGun:
        // The only command that reads gunIndex; the others are sent without one.
        _ui.GunSelectedBtnClicked(_press.gunIndex);
        break;
    case HudCommand::FindDirt:
        if (DirtMarker* marker = _ui.GetComponent<DirtMarker>())
        {
            marker->FindDirtBtnClicked();
        }
        break;
    }
}

bool HudPanelOpen(const UIController& _ui)
{
    // Uses the same test as the keys, so DirtMarker hides for exactly the panels that take the
    // keys away from play.
    return OpenPanel(_ui) != kNoPanel;
}

HudBindings& AddHudBindings(engine::GameObject& _hudRoot)
{
    // Adding twice gives back the first component. A second one would handle each key again, and a
    // toggle such as the washer would cancel itself out.
    if (HudBindings* existing = _hudRoot.GetComponent<HudBindings>())
    {
        return *existing;
    }
    return _hudRoot.AddComponent<HudBindings>();
}

} // namespace jetwash
