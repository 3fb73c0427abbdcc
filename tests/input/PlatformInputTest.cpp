#include "engine/input/PlatformInput.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformEvents.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{

// Input as the platform feeds it: engine events through PlatformEvents, as the window
// dispatches them.
class PlatformInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        PlatformInput::Reset();
        listener = PlatformEvents::AddListener(PlatformInput::HandleEvent);
        Input::SetCursorLockHandler([this](bool _locked) { lockApplied.push_back(_locked); });
    }
    void TearDown() override
    {
        PlatformEvents::RemoveListener(listener);
        Input::SetCursorLockHandler(nullptr);
        Input::Reset();
        PlatformInput::Reset();
    }

    static void Send(const PlatformEvent& _event) { PlatformEvents::Dispatch(_event); }
    static void Finger(FingerAction _action, std::int64_t _finger, Vector2 _at, std::int64_t _device = 1)
    {
        Send(FingerEvent{_action, _device, _finger, _at});
    }
    static void Button(int _button, bool _down, Vector2 _at) { Send(MouseButtonEvent{_button, _down, _at}); }
    static void Move(Vector2 _at, Vector2 _delta) { Send(MouseMotionEvent{_at, _delta}); }

    int listener = 0;
    std::vector<bool> lockApplied;
};

TEST_F(PlatformInputTest, FingersGetTheLowestFreeNumber)
{
    Finger(FingerAction::Down, 9001, {320, 720});
    Finger(FingerAction::Down, 42, {640, 180});
    Finger(FingerAction::Down, 42, {10, 10}, 2); // the same id on another device is another finger
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 720));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);

    // The first lifts, and its number goes to the next finger down.
    Finger(FingerAction::Up, 9001, {320, 720});
    Finger(FingerAction::Move, 42, {640, 360});
    Finger(FingerAction::Move, 5, {1, 1}); // never went down: dropped
    Input::BeginFrame();
    Finger(FingerAction::Down, 7, {1280, 0});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
}

TEST_F(PlatformInputTest, MouseKeysAndWheelReachInput)
{
    Button(MouseButton::kLeft, true, {200, 600});
    Send(KeyEvent{KeyCode::W, true, false});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::kLeft));
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 600));
    ASSERT_EQ(Input::touchCount(), 1); // unlocked, the mouse is touch 0
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));

    Move({220, 620}, {20, 20});
    Send(MouseWheelEvent{{0, -1}});
    Send(KeyEvent{KeyCode::W, true, true}); // repeats change nothing
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 20));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
}

TEST_F(PlatformInputTest, ALockedMouseTurnsByItsRelativeMotionAndIsNoTouch)
{
    // A press in progress when the lock comes is cancelled: a hidden pointer points at nothing.
    Button(MouseButton::kLeft, true, {100, 100});
    Input::BeginFrame();
    Input::SetCursorLocked(true);
    EXPECT_EQ(lockApplied, std::vector<bool>{true});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

    // The pointer is held: the position stays, the motion goes on and adds up within a frame.
    Button(MouseButton::kLeft, false, {100, 100});
    Input::BeginFrame();
    Move({100, 100}, {-900, 5});
    Move({100, 100}, {-900, -2});
    Button(MouseButton::kLeft, true, {100, 100});
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseDelta(), Vector2(-1800, 3));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::kLeft)); // still a button: it sprays
    EXPECT_EQ(Input::touchCount(), 0);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));

    // Unlocked, the next press is touch 0 again.
    Input::SetCursorLocked(false);
    Button(MouseButton::kLeft, false, {100, 100});
    Button(MouseButton::kLeft, true, {50, 60});
    Input::BeginFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    EXPECT_EQ(lockApplied, (std::vector<bool>{true, false}));
}

TEST_F(PlatformInputTest, LosingFocusLiftsHeldInputAndRegainingItHoldsALockedPointerAgain)
{
    Send(KeyEvent{KeyCode::W, true, false});
    Finger(FingerAction::Down, 5, {640, 360});
    Input::BeginFrame();
    Send(WindowEvent{WindowChange::FocusLost});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The finger's later lift is for a finger already gone and changes nothing.
    Finger(FingerAction::Up, 5, {640, 360});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    Send(WindowEvent{WindowChange::FocusGained}); // not locked: nothing to apply
    Input::SetCursorLocked(true);
    Send(WindowEvent{WindowChange::FocusGained});
    EXPECT_EQ(lockApplied, (std::vector<bool>{true, true}));
    Send(QuitEvent{}); // not input's business
    Input::BeginFrame();
    EXPECT_TRUE(Input::cursorLocked());
}

// Leaves for scene 1 in its first Update, as a back button does.
class Leaver final : public Behaviour
{
public:
    void Update() override { World::Current()->scenes().LoadScene(1); }
};

TEST(InputSystem, AskingForAnotherSceneReleasesTheCursorLock)
{
    Input::Reset();
    std::vector<bool> applied;
    Input::SetCursorLockHandler([&applied](bool _locked) { applied.push_back(_locked); });
    testing_support::Harness harness;
    InputSystem input;
    harness.world().AddSystem(input);
    bool leave = false;
    harness.RegisterScene(0, "yard",
                          [&leave](Scene& _scene)
                          {
                              if (leave)
                              {
                                  _scene.CreateObject("back").AddComponent<Leaver>();
                              }
                          });
    harness.RegisterScene(1, "menu", [](Scene&) {});
    harness.LoadScene(0);
    Input::SetCursorLocked(true);
    harness.Step();
    EXPECT_TRUE(Input::cursorLocked()); // staying in a scene keeps it

    leave = true;
    harness.LoadScene(0); // the Leaver asks for the menu in its first frame
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_EQ(applied, (std::vector<bool>{true, false}));
    harness.world().RemoveSystem(input);
    Input::SetCursorLockHandler(nullptr);
    Input::Reset();
}

} // namespace
