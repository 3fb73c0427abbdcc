/*
 * Checks how HudBindings turns keyboard, mouse and gamepad input into presses of HUD buttons and
 * into walking and looking. The fixture wires a reduced HUD by hand, feeds input, steps one frame,
 * and then reads the bindings' list of presses for that frame or the joystick and VirtualInput
 * values. Most tests are tables of input and expected presses, run in a given HUD state. A press
 * also reaches the real HUD handlers, so the state is set afresh between cases. Input,
 * VirtualInput, Screen and Time are process-wide and are reset around each test.
 */
#include "game/ui/hud/HudBindings.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/input/FixedJoystick.h"
#include "game/input/TouchPad.h"
#include "game/input/VirtualInput.h"
#include "game/ui/hud/UIController.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace jetwash;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::ui::UiFactory;

namespace jetwash
{
// Names in failure messages.
void PrintTo(const HudPress& _press, std::ostream* _out)
{
    *_out << "command " << static_cast<int>(_press.command);
    // The index has a meaning for gun selection alone, so it is left out of the text for other
    // commands.
    if (_press.command == HudCommand::SelectGun)
    {
        *_out << " gun " << _press.gunIndex;
    }
}
} // namespace jetwash

namespace
{

using Presses = std::vector<HudPress>;

// A HUD cut down to what the bindings look at, wired by hand: the play controls under the
// gameplay canvas, the panels beside it (all closed), and a change-gun panel with entries for
// guns 0, 1 and 3 shown (2 hidden).
class HudBindingsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Clears input left by an earlier test before the scene is built, so that no key already
        // counts as held in the first frame.
        Input::Reset();
        VirtualInput::Clear();
        engine::Screen::SetSize(1920, 1080);
        harness.RegisterScene(0, "Level", [this](engine::Scene& _scene) { Build(_scene); });
        harness.LoadScene(0);
        if (!UIController::instance)
        {
            UIController::instance = ui; // the HUD's own start-up is not written yet
        }
        ui->gamePlayCanvas->SetActive(true); // as the level controller does once play begins
        // One frame without input gets start-up out of the way, so the first frame a test steps
        // contains just what it fed.
        harness.Step();
    }
    void TearDown() override
    {
        // Some cases stop time, lock the cursor or leave keys held, and all of that would carry
        // over to the next test in the process.
        engine::Time::SetTimeScale(1.0f);
        Input::SetCursorLockHandler(nullptr);
        Input::Reset();
        VirtualInput::Clear();
        engine::Screen::ResetToDefault();
    }

    void Build(engine::Scene& _scene)
    {
        engine::ui::Canvas& canvas = UiFactory::CreateCanvas(_scene, "Hud");
        engine::GameObject& root = canvas.gameObject();
        ui = &root.AddComponent<UIController>();
        // The bindings go on the same object as the UIController, added just before them.
        bindings = &AddHudBindings(root);

        engine::GameObject& play = UiFactory::CreateRect(root, "GamePlay").gameObject();
        ui->gamePlayCanvas = play;
        ui->sprayOnBtn = UiFactory::CreateButton(play, "SprayOnBtn", nullptr, {}).gameObject();
        ui->sprayOffBtn = UiFactory::CreateButton(play, "SprayOffBtn", nullptr, {}).gameObject();
        // The two objects are the two looks of one washer button. The water starts off, so the
        // spray-off look shows and the other is hidden; one of them must be visible for the washer
        // to be pressed.
        ui->sprayOnBtn->SetActive(false);
        ui->rotateNozleBtn = UiFactory::CreateButton(play, "NozzleBtn", nullptr, {}).gameObject();
        ui->highlightDustBtn = UiFactory::CreateButton(play, "HighlightBtn", nullptr, {});
        ui->sitStandImg = UiFactory::CreateImage(play, "SitStandBtn");

        engine::ui::RectTransform& area = UiFactory::CreateRect(play, "Joystick");
        FixedJoystick& stick = area.gameObject().AddComponent<FixedJoystick>();
        engine::ui::RectTransform& back = UiFactory::CreateRect(area.gameObject(), "Background");
        back.SetSizeDelta({200.0f, 200.0f});
        stick.background = back;
        stick.handle = UiFactory::CreateRect(back.gameObject(), "Handle");
        ui->joystick = stick;
        TouchPad& pad = UiFactory::CreateImage(play, "LookPad").gameObject().AddComponent<TouchPad>();
        // The pad publishes its drag under these names, and the walking and looking test reads
        // VirtualInput by them.
        pad.horizontalAxisName = "Mouse X";
        pad.verticalAxisName = "Mouse Y";
        ui->touchPad = pad;

        // All six panels share a name and are told apart by the handles in ui. They start closed,
        // since an open one takes the keys away from play.
        for (engine::Handle<engine::GameObject>* panel :
             {&ui->pausePanel, &ui->rewardPanel, &ui->doubleRewardPanel, &ui->rvResponsePanel,
              &ui->levelLockedPanel, &ui->changeGunPanel})
        {
            *panel = UiFactory::CreateRect(root, "Panel").gameObject();
            (*panel)->SetActive(false);
        }
        engine::GameObject& content = ui->changeGunPanel->CreateChild("Content");
        ui->changeGunPanelContent = content;
        for (int gun = 0; gun < 4; ++gun)
        {
            // A child's position is its gun number. Hiding entry 2 leaves a gap, which shows
            // whether picking and stepping skip entries that are not offered.
            content.CreateChild("Gun" + std::to_string(gun)).SetActive(gun != 2);
        }
    }

    // Puts the HUD back as it was built, whatever the presses did to it (the HUD's buttons
    // open panels, stop time, switch looks).
    void Restore()
    {
        for (engine::Handle<engine::GameObject>* panel :
             {&ui->pausePanel, &ui->rewardPanel, &ui->doubleRewardPanel, &ui->rvResponsePanel,
              &ui->levelLockedPanel, &ui->changeGunPanel})
        {
            (*panel)->SetActive(false);
        }
        for (int gun = 0; gun < ui->changeGunPanelContent->childCount(); ++gun)
        {
            // Gun 2 goes back to hidden, as Build left it, in case a press refilled the panel.
            ui->changeGunPanelContent->child(gun)->SetActive(gun != 2);
        }
        engine::Time::SetTimeScale(1.0f);
        Input::SetModalOverlayShown(false);
        ui->gamePlayCanvas->SetActive(true);
        ui->sprayOnBtn->SetActive(false);
        ui->sprayOffBtn->SetActive(true);
        ui->rotateNozleBtn->SetActive(true);
        ui->highlightDustBtn->SetInteractable(true);
        ui->sitStandImg->gameObject().SetActive(true);
        // Set directly, together with the two washer looks above, so that the flag and the visible
        // look agree again.
        ui->isWaterParticleEnable = false;
    }

    // One frame with _feed arriving before it; what the bindings pressed in it. Everything held
    // is let go in a frame of its own afterwards, and the HUD restored unless told otherwise.
    Presses Frame(const std::function<void()>& _feed, bool _restore = true)
    {
        // The presses are copied straight after the first step, before the second replaces them.
        // That second step, with everything released, lets the bindings see the keys go up;
        // without it the same key in the next case would still count as held and press nothing.
        _feed();
        harness.Step();
        const Presses pressed = bindings->pressesThisFrame();
        Input::CancelAll();
        if (_restore)
        {
            Restore();
        }
        harness.Step();
        return pressed;
    }
    // Returns the feeding as a function instead of doing it, so that a table can be built first
    // and each key arrives inside Frame, after the state has been set.
    static std::function<void()> KeyPress(KeyCode _key)
    {
        return [_key]
        {
            Input::FeedKey(_key, true);
        };
    }
    static std::function<void()> PadPress(GamepadButton _button)
    {
        return [_button]
        {
            Input::FeedGamepadButton(_button, true);
        };
    }

    testing_support::Harness harness;
    // These point into the scene that the harness holds; Build fills them in.
    UIController* ui = nullptr;
    HudBindings* bindings = nullptr;
};

// One row of a table: a name for failure messages, the input to feed, and the exact list of
// presses expected, where an empty list means that nothing may be pressed.
struct KeyCase
{
    std::string what;
    std::function<void()> feed;
    Presses expected;
};

// Takes the frame as a function so that a caller can set up the HUD before each row, not just once
// before the table.
void RunCases(const std::vector<KeyCase>& _cases,
              const std::function<Presses(const std::function<void()>&)>& _frame)
{
    for (const KeyCase& c : _cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(_frame(c.feed), c.expected);
    }
}

TEST_F(HudBindingsTest, KeysAndPadButtonsPressThePlayButtons)
{
    using C = HudCommand;
    // Played with no panel open and time running. Most commands have both a key and a pad button,
    // listed as separate rows so that a failure names the one that broke.
    const std::vector<KeyCase> cases = {
        {"Space", KeyPress(KeyCode::Space), {{C::Washer}}},
        {"R", KeyPress(KeyCode::R), {{C::Nozzle}}},
        {"pad B", PadPress(GamepadButton::B), {{C::Nozzle}}},
        {"1", KeyPress(KeyCode::Alpha1), {{C::SprayHorizontal}}},
        {"2", KeyPress(KeyCode::Alpha2), {{C::SprayVertical}}},
        {"3", KeyPress(KeyCode::Alpha3), {{C::SprayStraight}}},
        {"d-pad left", PadPress(GamepadButton::DpadLeft), {{C::SprayHorizontal}}},
        {"d-pad up", PadPress(GamepadButton::DpadUp), {{C::SprayVertical}}},
        {"d-pad right", PadPress(GamepadButton::DpadRight), {{C::SprayStraight}}},
        {"d-pad down: nothing", PadPress(GamepadButton::DpadDown), {}},
        {"C", KeyPress(KeyCode::C), {{C::SitStand}}},
        {"pad A", PadPress(GamepadButton::A), {{C::SitStand}}},
        {"H", KeyPress(KeyCode::H), {{C::Highlight}}},
        {"pad X", PadPress(GamepadButton::X), {{C::Highlight}}},
        {"G", KeyPress(KeyCode::G), {{C::ChangeGun}}},
        {"pad Y", PadPress(GamepadButton::Y), {{C::ChangeGun}}},
        {"P", KeyPress(KeyCode::P), {{C::Pause}}},
        {"Start", PadPress(GamepadButton::Start), {{C::Pause}}},
        {"Escape with a free cursor", KeyPress(KeyCode::Escape), {{C::Pause}}},
        {"Return: no panel, nothing", KeyPress(KeyCode::Return), {}},
        {"two at once, in the HUD's order",
         []
         {
             // G is fed first but the washer is expected first: the order of presses comes from
             // the bindings, not from the order of arrival.
             Input::FeedKey(KeyCode::G, true);
             Input::FeedKey(KeyCode::Space, true);
         },
         {{C::Washer}, {C::ChangeGun}}},
        {"pause goes alone",
         []
         {
             // Both keys arrive in one frame, yet the washer press is dropped, so the game does
             // not pause with the water just switched.
             Input::FeedKey(KeyCode::Space, true);
             Input::FeedKey(KeyCode::P, true);
         },
         {{C::Pause}}},
    };
    RunCases(cases, [this](const std::function<void()>& _feed) { return Frame(_feed); });

    // A held key presses once.
    Input::FeedKey(KeyCode::R, true);
    // R goes down once and is never released. The first frame counts it as a press; the second
    // must find nothing new, though the key is still held.
    harness.Step();
    harness.Step();
    EXPECT_EQ(bindings->pressesThisFrame(), Presses{});
}

TEST_F(HudBindingsTest, OnlyButtonsThePlayerCouldPressNowArePressed)
{
    using C = HudCommand;
    // A HUD state with the keys tried in it. The function is run again for each key, not once for
    // the state.
    struct StateCase
    {
        std::string what;
        std::function<void()> set; // before each key; Frame restores the HUD after it
        std::vector<KeyCase> keys;
    };
    // A key must do what a finger could: nothing when its button is hidden, disabled, or covered.
    // The rows that still expect a press show that a blocked button leaves the others working.
    const std::vector<StateCase> states = {
        {"nozzle button hidden (a gun that cannot turn it)",
         [this] { ui->rotateNozleBtn->SetActive(false); },
         {{"R", KeyPress(KeyCode::R), {}}, {"Space still works", KeyPress(KeyCode::Space), {{C::Washer}}}}},
        {"highlight waiting for its timer",
         [this] { ui->highlightDustBtn->SetInteractable(false); },
         {{"H", KeyPress(KeyCode::H), {}}}},
        {"both washer looks hidden",
         [this] { ui->sprayOffBtn->SetActive(false); },
         {{"Space", KeyPress(KeyCode::Space), {}}}},
        {"sit/stand hidden",
         [this] { ui->sitStandImg->gameObject().SetActive(false); },
         {{"C", KeyPress(KeyCode::C), {}}}},
        {"gameplay HUD hidden (a cut-scene)",
         [this] { ui->gamePlayCanvas->SetActive(false); },
         {{"Space", KeyPress(KeyCode::Space), {}}, {"P", KeyPress(KeyCode::P), {}}}},
        {"a consent dialog or an advert over the game",
         [] { Input::SetModalOverlayShown(true); },
         {{"Space", KeyPress(KeyCode::Space), {}}, {"P", KeyPress(KeyCode::P), {}}}},
        {"game time stopped with no panel (an advert)",
         [] { engine::Time::SetTimeScale(0.0f); },
         {{"Space", KeyPress(KeyCode::Space), {}}, {"P", KeyPress(KeyCode::P), {}}}},
        {"paused",
         [this]
         {
             // Both are set, as in a real pause. The panel makes the difference from the row
             // before, where time is stopped without one and P does nothing; here P, Start,
             // Escape, A and Return all resume.
             ui->pausePanel->SetActive(true);
             engine::Time::SetTimeScale(0.0f);
         },
         {{"Space", KeyPress(KeyCode::Space), {}},
          {"R", KeyPress(KeyCode::R), {}},
          {"1", KeyPress(KeyCode::Alpha1), {}},
          {"G", KeyPress(KeyCode::G), {}},
          {"P resumes", KeyPress(KeyCode::P), {{C::Resume}}},
          {"Start resumes", PadPress(GamepadButton::Start), {{C::Resume}}},
          {"Escape resumes", KeyPress(KeyCode::Escape), {{C::Resume}}},
          {"A presses resume", PadPress(GamepadButton::A), {{C::Resume}}},
          {"Return presses resume", KeyPress(KeyCode::Return), {{C::Resume}}}}},
    };
    for (const StateCase& s : states)
    {
        SCOPED_TRACE(s.what);
        RunCases(s.keys,
                 [&](const std::function<void()>& _feed)
                 {
                     // Comes before Frame because the state must be in place when the input is
                     // stepped, and Frame has undone it after the previous key.
                     s.set();
                     return Frame(_feed);
                 });
    }
}

TEST_F(HudBindingsTest, APanelTakesItsMainAndBackButtonsAndNothingElse)
{
    using C = HudCommand;
    // A panel with the keys tried while it is open.
    struct PanelCase
    {
        std::string what;
        engine::Handle<engine::GameObject> panel;
        std::vector<KeyCase> keys;
    };
    // While a panel is open the same keys change meaning: Return and A press its main button, B
    // and Escape its way back, and digits pick guns instead of spray patterns. Digit n picks gun n
    // - 1, so 4 gives gun 3. The shown guns are 0, 1 and 3; from gun 0 the right shoulder moves to
    // 1 and the left wraps round to 3.
    const std::vector<PanelCase> panels = {
        {"reward",
         ui->rewardPanel,
         {{"Return claims", KeyPress(KeyCode::Return), {{C::ClaimReward}}},
          {"A claims", PadPress(GamepadButton::A), {{C::ClaimReward}}},
          {"Space", KeyPress(KeyCode::Space), {}}}},
        {"double reward",
         ui->doubleRewardPanel,
         {{"A watches", PadPress(GamepadButton::A), {{C::WatchDoubleReward}}},
          {"B declines", PadPress(GamepadButton::B), {{C::DeclineDoubleReward}}},
          {"Escape declines", KeyPress(KeyCode::Escape), {{C::DeclineDoubleReward}}}}},
        {"advert response (goes by itself)",
         ui->rvResponsePanel,
         {{"Return", KeyPress(KeyCode::Return), {}}}},
        {"level locked",
         ui->levelLockedPanel,
         {{"Return is OK", KeyPress(KeyCode::Return), {{C::LockedOk}}}, {"P", KeyPress(KeyCode::P), {}}}},
        {"change gun",
         ui->changeGunPanel,
         {{"1 picks gun 0", KeyPress(KeyCode::Alpha1), {{C::SelectGun, 0}}},
          {"3: gun 2 is not shown", KeyPress(KeyCode::Alpha3), {}},
          {"4 picks gun 3", KeyPress(KeyCode::Alpha4), {{C::SelectGun, 3}}},
          {"9: no such entry", KeyPress(KeyCode::Alpha9), {}},
          // With no game manager the gun in hand reads as the first shown.
          {"RB: the next shown gun", PadPress(GamepadButton::RightShoulder), {{C::SelectGun, 1}}},
          {"LB: the previous, round the end", PadPress(GamepadButton::LeftShoulder), {{C::SelectGun, 3}}},
          {"G closes", KeyPress(KeyCode::G), {{C::CloseChangeGun}}},
          {"B closes", PadPress(GamepadButton::B), {{C::CloseChangeGun}}},
          {"Space", KeyPress(KeyCode::Space), {}}}},
    };
    for (const PanelCase& p : panels)
    {
        SCOPED_TRACE(p.what);
        RunCases(p.keys,
                 [&](const std::function<void()>& _feed)
                 {
                     // Opened again for each key, since Frame closes the panels after every row.
                     p.panel->SetActive(true);
                     return Frame(_feed);
                 });
    }

    // The end of a level sits over pause: its keys win.
    ui->pausePanel->SetActive(true);
    // With both open, Return could mean claim or resume; the reward panel must decide.
    ui->rewardPanel->SetActive(true);
    EXPECT_EQ(Frame(KeyPress(KeyCode::Return)), (Presses{{C::ClaimReward}}));
}

TEST_F(HudBindingsTest, TheFirstEscapeFreesALockedCursorAndTheNextPauses)
{
    // Locking comes first and gets a frame of its own, so that the Escape below meets a cursor
    // that is already held.
    Input::SetCursorLocked(true);
    harness.Step();
    // The first Escape is used up by freeing the cursor and must not pause as well. Frame then
    // releases the key, which makes the second Escape a new press.
    EXPECT_EQ(Frame(KeyPress(KeyCode::Escape)), Presses{});
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_EQ(Frame(KeyPress(KeyCode::Escape)), (Presses{{HudCommand::Pause}}));
}

// The washer button is a switch while the trigger is a hold, so the bindings must press it once on
// the pull and once on the release, and only when that moves the washer the right way.
TEST_F(HudBindingsTest, TheRightTriggerHoldsTheWasherOn)
{
    using C = HudCommand;
    // Each step sets the washer as the press before it left it, so that this runs on the
    // bindings alone, whatever the HUD's button does.
    struct Step
    {
        std::string what;
        float trigger;
        bool washerBefore;
        Presses expected;
    };
    // The rows run in sequence, each starting from the trigger state the last one left. Pulling
    // takes effect somewhere above 0.45 and by 0.8, letting go somewhere below 0.4 and by 0.1; the
    // gap keeps a half-pulled trigger from flickering. A trigger at rest leaves a washer started
    // by Space alone, but once it has been pulled, letting go switches the washer off.
    const std::vector<Step> steps = {
        {"pulled", 0.8f, false, {{C::Washer}}},
        {"held", 1.0f, true, {}},
        {"eased between the thresholds: still held", 0.4f, true, {}},
        {"let go", 0.1f, true, {{C::Washer}}},
        {"resting", 0.0f, false, {}},
        {"washer already on by Space", 0.0f, true, {}},
        {"pulled while on: nothing to flip", 0.9f, true, {}},
        {"let go: off", 0.0f, true, {{C::Washer}}},
        {"barely pulled", 0.45f, false, {}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        ui->isWaterParticleEnable = s.washerBefore;
        Input::FeedGamepadAxis(GamepadAxis::RightTrigger, s.trigger);
        // Steps directly instead of through Frame, whose release of all input would let go of the
        // trigger between rows.
        harness.Step();
        EXPECT_EQ(bindings->pressesThisFrame(), s.expected);
    }

    // Pulled while paused: the washer comes on once play resumes, if still held.
    ui->isWaterParticleEnable = false;
    ui->pausePanel->SetActive(true);
    // The last row left the trigger unpulled, so this pull happens wholly under the pause panel
    // and is not pressed there. It is not forgotten either: the press comes in the first frame
    // after the panel closes.
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    harness.Step();
    EXPECT_EQ(bindings->pressesThisFrame(), Presses{});
    ui->pausePanel->SetActive(false);
    harness.Step();
    EXPECT_EQ(bindings->pressesThisFrame(), (Presses{{C::Washer}}));
}

TEST_F(HudBindingsTest, KeysAndSticksWalkAndLookOnlyInPlay)
{
    // The joystick is read through its base type, so keys and stick are seen as one walking
    // direction, just as movement code would read them.
    BaseJoystick& stick = *ui->joystick;
    auto expectWalk = [&](Vector2 _want)
    {
        EXPECT_NEAR(stick.Horizontal(), _want.x, 1e-4f);
        EXPECT_NEAR(stick.Vertical(), _want.y, 1e-4f);
    };

    Input::FeedKey(KeyCode::W, true);
    Input::FeedKey(KeyCode::D, true);
    harness.Step();
    // Two keys at right angles give (1, 1), which is scaled to length 1: 1 / sqrt(2) is about
    // 0.7071. Walking diagonally is therefore no faster than walking straight.
    expectWalk({0.70710677f, 0.70710677f});
    Input::FeedKey(KeyCode::D, false);
    Input::FeedKey(KeyCode::LeftArrow, true);
    // The stick says right while the arrow says left, and W is still held. The result has x
    // negative, so the stick is neither added to the keys nor preferred to them.
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 1.0f); // keys win over the stick
    harness.Step();
    expectWalk({-0.70710677f, 0.70710677f});
    // With both keys up, the left stick, still at full right since it was fed above, takes over.
    Input::FeedKey(KeyCode::W, false);
    Input::FeedKey(KeyCode::LeftArrow, false);
    harness.Step();
    expectWalk({1.0f, 0.0f});

    // Full right stick for one frame: 1440 pixels a second of drag, a sixtieth of it.
    Input::FeedGamepadAxis(GamepadAxis::RightX, 1.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 1.0f);
    // 1440 / 60 is 24 pixels, and the pad reports half of the drag, so 12 is expected; the axis
    // itself gives the direction, here 1.
    EXPECT_NEAR(VirtualInput::GetAxis("SwipeMagnitude"), 1440.0f / 60.0f * 0.5f, 1e-3f);
    Input::FeedGamepadAxis(GamepadAxis::RightX, 0.0f);
    // Centring the stick must end the drag in the next frame, or the view would go on turning.
    harness.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("SwipeMagnitude"), 0.0f);

    // A held mouse looks by its motion; a free one does not (it drags the pad instead).
    Input::SetCursorLocked(true);
    // The position stays the same and the motion is in the second argument, as with a locked
    // cursor. 40 pixels upwards give a magnitude of 20, the same half as for the stick.
    Input::FeedMouseMove({0.0f, 0.0f}, {0.0f, 40.0f});
    harness.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse Y"), 1.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("SwipeMagnitude"), 20.0f);
    Input::SetCursorLocked(false);
    // The same motion with the cursor free and no button down must not turn the view.
    Input::FeedMouseMove({0.0f, 0.0f}, {0.0f, 40.0f});
    harness.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("SwipeMagnitude"), 0.0f);

    // Paused: the player stands still whatever is held.
    ui->pausePanel->SetActive(true);
    // S goes down during the pause, with the left stick still pushed right from before; neither
    // may move the player.
    Input::FeedKey(KeyCode::S, true);
    Input::FeedGamepadAxis(GamepadAxis::RightX, 1.0f);
    harness.Step();
    expectWalk({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("SwipeMagnitude"), 0.0f);
    ui->pausePanel->SetActive(false);
    harness.Step();
    // S is still held, so walking starts without a new press. x is 0 although the left stick is
    // still pushed, because the keys win over it here too.
    expectWalk({0.0f, -1.0f});
}

// Through the HUD's real handlers: these wait for UIController's bodies, and skip until the
// handlers do what their buttons are for.
TEST_F(HudBindingsTest, SpaceAndTheTriggerSwitchTheWasherAndPPausesThroughTheHud)
{
    // Tries the handlers directly to learn whether they act, and undoes whatever they did, so that
    // the checks further down start with the water off and no panel open.
    ui->EnableWaterParticleBtnClicked();
    const bool washerFlips = ui->isWaterParticleEnable;
    if (washerFlips)
    {
        ui->EnableWaterParticleBtnClicked();
    }
    ui->PauseBtnClicked();
    const bool pauseShows = ui->pausePanel->activeSelf();
    if (pauseShows)
    {
        ui->ResumeBtnClicked();
    }
    harness.Step();
    if (!washerFlips || !pauseShows)
    {
        // Skipping ends the test here, so the checks below run only when both handlers have been
        // seen to work.
        GTEST_SKIP() << "the HUD's washer and pause buttons do nothing yet";
    }
    // Fatal because every later check counts flips from this starting point; starting with the
    // water on would invert them.
    ASSERT_FALSE(ui->pausePanel->activeSelf());
    ASSERT_FALSE(ui->isWaterParticleEnable);

    // False keeps Frame from restoring the HUD, so what the handler changed is still there to be
    // checked and the second Space switches it back.
    Frame(KeyPress(KeyCode::Space), false);
    EXPECT_TRUE(ui->isWaterParticleEnable);
    EXPECT_TRUE(ui->sprayOnBtn->activeSelf());
    EXPECT_FALSE(ui->sprayOffBtn->activeSelf());
    Frame(KeyPress(KeyCode::Space), false);
    EXPECT_FALSE(ui->isWaterParticleEnable);

    // Stepped by hand so that the trigger stays pulled. Here the flag is changed by the HUD's
    // handler, which closes the loop: the bindings read it on release to decide that a press is
    // needed.
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    harness.Step();
    EXPECT_TRUE(ui->isWaterParticleEnable);
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 0.0f);
    harness.Step();
    EXPECT_FALSE(ui->isWaterParticleEnable);

    Frame(KeyPress(KeyCode::P), false);
    EXPECT_TRUE(ui->pausePanel->activeSelf());
    Frame(KeyPress(KeyCode::Space), false); // ignored while paused
    EXPECT_FALSE(ui->isWaterParticleEnable);
    // The same key that paused now resumes, since the bindings go by the pause panel being open.
    Frame(KeyPress(KeyCode::P), false);
    EXPECT_FALSE(ui->pausePanel->activeSelf());
}

} // namespace
