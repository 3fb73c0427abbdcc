/*
 * Drives the player body through a simulated scene frame by frame and checks walking, looking and
 * the room needed to stand. SetUp builds the scene and wires the controller to a stick before the
 * first frame runs. Walking input comes from that stick, look input from named axes in
 * VirtualInput, and results are read back from the transforms. The axes are static and outlive a
 * test, so they are cleared both before and after each one.
 */
#include "game/input/FirstPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/input/FixedJoystick.h"
#include "game/input/VirtualInput.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace jetwash;
using engine::Vector3;

namespace
{

// A stick whose input the test sets, standing in for a finger on the HUD.
class HeldStick : public FixedJoystick
{
public:
    // The value holds until the next call, so one call covers a whole run of frames. Nothing
    // clamps it here, so {1, 1}, longer than 1, can be fed in.
    void Hold(engine::Vector2 _input) { input = _input; }
};

// A floor, a body standing on it with the main camera at eye height, and a stick.
class FirstPersonControllerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        VirtualInput::Clear();
        harness.RegisterScene(0, "Level", [](engine::Scene&) {});
        harness.LoadScene(0);
        engine::GameObject& floor = harness.activeScene().CreateObject("Floor");
        // The slab is 1 thick, so a centre at -0.5 puts its top at y = 0.
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(100.0f, 1.0f, 100.0f));

        engine::GameObject& sticks = harness.activeScene().CreateObject("Stick");
        stick = &sticks.AddComponent<HeldStick>();

        engine::GameObject& body = harness.activeScene().CreateObject("Player");
        body.transform().SetPosition({0.0f, 1.0f, 0.0f});
        body.AddComponent<engine::CharacterController>();
        engine::GameObject& eyes = body.CreateChild("Camera");
        eyes.SetTag("MainCamera");
        eyes.transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        eyes.AddComponent<engine::Camera>();
        // Added after the body's collider and the camera child, and given its stick before the
        // first frame, in which its Start runs.
        controller = &body.AddComponent<FirstPersonController>();
        controller->joystick = stick;
    }
    void TearDown() override { VirtualInput::Clear(); }

    Vector3 BodyPosition() const { return controller->transform().position(); }
    // Half a second brings the body to rest and also passes the one-frame wait for input, so
    // movement measured afterwards is the test's own.
    void Settle() { harness.StepSeconds(0.5); }

    testing_support::Harness harness;
    HeldStick* stick = nullptr;
    FirstPersonController* controller = nullptr;
};

TEST_F(FirstPersonControllerTest, InputWaitsOneFrameAfterStart)
{
    // Held before the first frame, so a z still at 0 shows the stick was ignored, not idle.
    stick->Hold({0.0f, 1.0f});
    harness.Step(); // Start: the routine waits a frame
    EXPECT_FALSE(controller->gameStarted());
    EXPECT_FLOAT_EQ(BodyPosition().z, 0.0f);
    harness.Step();
    EXPECT_TRUE(controller->gameStarted());
    EXPECT_EQ(FirstPersonController::instance.get(), controller);
}

TEST_F(FirstPersonControllerTest, AnyDeflectionPastTheDeadZoneWalksAtFullSpeed)
{
    Settle();
    struct Case
    {
        engine::Vector2 input;
        Vector3 direction; // in the world, the body facing +Z
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.3f}, {0.0f, 0.0f, 1.0f}},               // as fast as a full push
        {{1.0f, 1.0f}, {0.70710677f, 0.0f, 0.70710677f}}, // scaled to length 1
        {{-1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        stick->Hold(c.input);
        harness.StepSeconds(0.2); // up to speed
        // Cases run on from wherever the last one ended, so each measures a difference. Over
        // exactly one second the distance equals the speed.
        const Vector3 from = BodyPosition();
        harness.StepSeconds(1.0);
        const Vector3 moved = BodyPosition() - from;
        EXPECT_NEAR(moved.x, c.direction.x * controller->m_WalkSpeed, 0.15f)
            << c.input.x << ", " << c.input.y;
        EXPECT_NEAR(moved.z, c.direction.z * controller->m_WalkSpeed, 0.15f)
            << c.input.x << ", " << c.input.y;
        EXPECT_NEAR(moved.y, 0.0f, 0.01f);
    }
}

TEST_F(FirstPersonControllerTest, TheLookTurnsByTheSwipeTimesTheSensitivities)
{
    Settle();
    // A 40-pixel swipe to the right, as the look pad publishes it.
    VirtualInput::SetAxis("Mouse X", 1.0f);
    VirtualInput::SetAxis("SwipeMagnitude", 20.0f);
    harness.Step();
    // Without this the second frame would turn the body by another 5 degrees, to 10.
    VirtualInput::SetAxis("SwipeMagnitude", 0.0f);
    harness.Step();
    EXPECT_NEAR(controller->transform().eulerAngles().y, 5.0f, 1e-3f); // 1 x 2 x 20 x 0.125

    // Looking up is held at the limit.
    controller->m_MouseLook.MaximumX = 30.0f;
    VirtualInput::SetAxis("Mouse X", 0.0f);
    VirtualInput::SetAxis("Mouse Y", -1.0f);
    // 1 x 2 x 400 x 0.125 = 100, far beyond the limit of 30.
    VirtualInput::SetAxis("SwipeMagnitude", 400.0f); // 100 degrees down asked
    harness.Step();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 30.0f, 1e-2f);

    // The argument is an offset from the starting sensitivity of 2, not from the current one: 1.5
    // gives 3.5, and 0 then returns to 2.
    controller->UpdateSensitivity(1.5f);
    EXPECT_FLOAT_EQ(controller->m_MouseLook.XSensitivity, 3.5f);
    controller->UpdateSensitivity(0.0f);
    EXPECT_FLOAT_EQ(controller->m_MouseLook.YSensitivity, 2.0f);
}

TEST_F(FirstPersonControllerTest, StandingUpNeedsRoomAbove)
{
    Settle();
    EXPECT_TRUE(controller->CheckPlayerCanStand());
    engine::GameObject& beam = harness.activeScene().CreateObject("LowBeam");
    // The beam is 0.2 thick, so its underside is 1.15 - 0.1 = 1.05 above the body's origin.
    beam.transform().SetPosition(BodyPosition() + Vector3{0.0f, 1.15f, 0.0f});
    beam.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(4.0f, 0.2f, 4.0f));
    harness.Step();
    EXPECT_FALSE(controller->CheckPlayerCanStand());
    EXPECT_EQ(harness.log().Count("Can't stand up, obstacle detected: LowBeam"), 1);
}

} // namespace
