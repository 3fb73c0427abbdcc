#pragma once

// Desktop keys and a game controller for the in-level HUD. Each frame it presses the handlers
// of UIController::instance that the HUD's own buttons call, but only for a button the player
// could press at that moment, and it feeds the movement stick and the look pad. Touch and the
// mouse keep working through the HUD's buttons alongside; this only adds ways in.
//
// Attach it to the HUD root beside the UIController (AddHudBindings); it has nothing to set.
//
// When a button counts as pressable:
// - In play: `gamePlayCanvas` shown, no panel open, game time running. Then the washer (when
//   `sprayOnBtn` or `sprayOffBtn` is shown, or neither is wired), the nozzle (only while
//   `rotateNozleBtn` is shown), the spray shapes, sit/stand (while `sitStandImg` is shown, or
//   not wired), the dust highlight (while `highlightDustBtn` is shown and interactable), the
//   dirt finder (while the HUD has a DirtMarker whose button is shown), the change-gun panel
//   and pause.
// - A panel open (the topmost of level locked, advert response, double reward, reward, pause,
//   change gun): only that panel's keys below. The game time stopped with no panel (an
//   advert) lets nothing through.
//
//   keys                 pad              in play                     with a panel open
//   W A S D, arrows      left stick       walk (the stick's input)    -
//   locked mouse         right stick      look                        -
//   Space                right trigger    washer (the trigger holds)  -
//   R                    B                nozzle                      B: back (as Escape)
//   1 2 3                d-pad < ^ >      horizontal, vertical,       1-9: pick the gun of entry
//                                         straight spray              1-9 (guns 0-8) of the gun panel
//   C                    A                sit / stand                 A: the panel's main button
//   H                    X                highlight dirt              -
//   F                    d-pad v          point at the nearest dirt   -
//   G                    Y                change-gun panel            G, Y: close it
//   P                    Start            pause                       resume (pause panel)
//   Escape               -                pause, once the cursor      back
//                                         is free (the first Escape
//                                         frees a locked cursor)
//   Return               -                -                           the panel's main button
//   -                    LB / RB          -                           previous / next gun
//
// Main buttons: pause → resume, reward → claim, double reward → watch the advert, level
// locked → OK, change gun → close. Back: pause → resume, double reward → no thanks, change
// gun → close. The right trigger turns the washer on when pulled and off when let go, by
// pressing the washer button whenever the washer is not as the trigger says; a pull or release
// that happens while the washer is not pressable takes effect once it is again.
//
// Main thread only; each frame costs a few lookups of the HUD's objects.

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace jetwash
{

class UIController;

enum class HudCommand
{
    Washer,
    Nozzle,
    SprayHorizontal,
    SprayVertical,
    SprayStraight,
    SitStand,
    Highlight,
    ChangeGun,
    Pause,
    Resume,
    ClaimReward,
    WatchDoubleReward,
    DeclineDoubleReward,
    LockedOk,
    CloseChangeGun,
    SelectGun,
    FindDirt,
};

struct HudPress
{
    HudCommand command = HudCommand::Washer;
    int gunIndex = -1; // SelectGun only

    bool operator==(const HudPress&) const = default;
};

class HudBindings : public engine::Behaviour
{
public:
    // A full right stick turns this many pixels' worth of finger drag a second: 180 degrees a
    // second at the look's default sensitivities (a pixel of drag is 1/8 degree there).
    static constexpr float kStickLookPixelsPerSecond = 1440.0f;
    // The trigger holds the washer beyond kTriggerPull and lets go below kTriggerRelease.
    static constexpr float kTriggerPull = 0.5f;
    static constexpr float kTriggerRelease = 0.3f;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override; // gives the pointer back to the look

    // What was pressed in this frame's Update, in order (for tests and scripts).
    const std::vector<HudPress>& pressesThisFrame() const { return presses; }

private:
    void Press(UIController& _ui, HudPress _press);
    void PanelKeys(UIController& _ui, int _panel);
    void PlayKeys(UIController& _ui);
    void TriggerWasher(UIController& _ui, bool _washerPressable);
    void FeedStickAndLook(UIController& _ui, bool _inPlay);

    std::vector<HudPress> presses;
    bool triggerHeld = false;     // with hysteresis
    bool triggerApplied = false;  // the trigger state the washer was last brought in line with
    bool cursorWasLocked = false; // at the end of the previous frame
};

// Adds the bindings to the HUD root (once; a second call returns the first).
HudBindings& AddHudBindings(engine::GameObject& _hudRoot);

// One of the HUD's panels (pause, reward and the panels after it, level locked, change gun) is
// open over play.
bool HudPanelOpen(const UIController& _ui);

} // namespace jetwash
