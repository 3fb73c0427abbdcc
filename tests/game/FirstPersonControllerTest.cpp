#include "game/input/FirstPersonController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/input/FixedJoystick.h"
#include "game/input/VirtualInput.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Presses the virtual "Jump" button once, in a physics step, so that the controller's next
// frame update sees it go down in that frame.
class JumpPress : public engine::Behaviour
{
public:
    void FixedUpdate() override
    {
        if (armed)
        {
            VirtualInput::SetButtonDown("Jump");
            armed = false;
        }
    }
    bool armed = false;
};

engine::AudioClipPtr Clip(const std::string& _name)
{
    return engine::AudioClip::Create(_name, std::vector<float>(4410, 0.1f), 1, 44100);
}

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
        controller = &body.AddComponent<FirstPersonController>();
        controller->joystick = stick;

        // The body's sounds on a source of its own (no audio manager here).
        engine::GameObject& speaker = harness.activeScene().CreateObject("Speaker");
        sounds = &speaker.AddComponent<engine::AudioSource>();
        controller->m_AudioSource = sounds;
        controller->m_JumpSound = Clip("jump");
        controller->m_LandSound = Clip("land");
        controller->m_FootstepSounds = {Clip("step0"), Clip("step1"), Clip("step2")};
        jump = &sticks.AddComponent<JumpPress>();
    }
    void TearDown() override { VirtualInput::Clear(); }

    Vector3 BodyPosition() const { return controller->transform().position(); }
    // Half a second brings the body to rest and also passes the one-frame wait for input, so
    // movement measured afterwards is the test's own.
    void Settle() { harness.StepSeconds(0.5); }

    float CameraHeight() const { return engine::Camera::main()->transform().localPosition().y; }
    // Footsteps heard over _seconds: each one is swapped into the first slot of the list.
    int FootstepsOver(double _seconds)
    {
        int steps = 0;
        for (double t = 0.0; t < _seconds; t += testing_support::Harness::kFrameStep)
        {
            const engine::AudioClipPtr last = controller->m_FootstepSounds[0];
            harness.Step();
            steps += controller->m_FootstepSounds[0] != last ? 1 : 0;
        }
        return steps;
    }

    testing_support::Harness harness;
    HeldStick* stick = nullptr;
    FirstPersonController* controller = nullptr;
    engine::AudioSource* sounds = nullptr;
    JumpPress* jump = nullptr;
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

TEST_F(FirstPersonControllerTest, AJumpRisesToItsHeightUnderTheGravityFactorAndLandsWithADip)
{
    controller->transform().SetPosition({0.0f, 1.3f, 0.0f}); // dropped onto the floor, as spawned
    harness.StepSeconds(1.0);                                // down, and the landing's dip over
    const float ground = BodyPosition().y;
    const float eyes = CameraHeight();
    jump->armed = true;
    float top = ground;
    float lowestEyes = eyes;
    bool jumpSounded = false;
    bool landed = false;
    for (int frame = 0; frame < 90; ++frame)
    {
        harness.Step();
        top = std::max(top, BodyPosition().y);
        jumpSounded = jumpSounded || sounds->clip() == controller->m_JumpSound;
        landed = landed || (top > ground + 0.3f && sounds->clip() == controller->m_LandSound);
        if (landed)
        {
            lowestEyes = std::min(lowestEyes, CameraHeight());
        }
    }
    // v^2 / (2 g k): 5 m/s up against twice 9.81 m/s^2.
    const float rise =
        controller->m_JumpSpeed * controller->m_JumpSpeed / (2.0f * 9.81f * controller->m_GravityMultiplier);
    EXPECT_NEAR(top - ground, rise, 0.08f);
    EXPECT_TRUE(jumpSounded);
    EXPECT_TRUE(landed) << "the landing sound replaces the jump's";
    EXPECT_NEAR(BodyPosition().y, ground, 0.02f) << "back on the floor";
    EXPECT_NEAR(lowestEyes, eyes - controller->m_JumpBob.BobAmount, 0.02f) << "the camera dips on landing";
    EXPECT_NEAR(CameraHeight(), eyes, 1e-4f) << "and comes back up";
}

TEST_F(FirstPersonControllerTest, WalkingOffALedgeFallsFromRestAtTheGravityFactor)
{
    // A ledge 3 m above the floor, the body standing on it, facing its edge 1 m ahead.
    engine::GameObject& ledge = harness.activeScene().CreateObject("Ledge");
    ledge.transform().SetPosition({0.0f, 1.5f, -5.0f});
    ledge.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(10.0f, 3.0f, 12.0f));
    controller->transform().SetPosition({0.0f, 4.0f, 0.0f});
    Settle();
    ASSERT_NEAR(BodyPosition().y, 4.0f, 0.05f);

    stick->Hold({0.0f, 1.0f});
    const engine::CharacterController& body = *controller->GetComponent<engine::CharacterController>();
    for (int frame = 0; frame < 120 && body.isGrounded(); ++frame)
    {
        harness.Step();
    }
    ASSERT_FALSE(body.isGrounded());
    EXPECT_GT(controller->moveDirection().y, -1.0f) << "the ground-sticking speed is dropped at the edge";
    const float left = BodyPosition().y;
    harness.Step(15); // a quarter second in the air
    const float expected = -9.81f * controller->m_GravityMultiplier * 0.25f;
    EXPECT_NEAR(controller->moveDirection().y, expected, 0.08f * -expected);
    // From rest: half the speed reached, times the time.
    EXPECT_NEAR(BodyPosition().y - left, expected * 0.25f * 0.5f, 0.12f);
}

TEST_F(FirstPersonControllerTest, WalkingStepsWithFootstepsAndBobsTheHead)
{
    struct Case
    {
        bool footsteps;
        bool headBob;
    };
    for (const Case c : {Case{true, true}, Case{false, false}})
    {
        SCOPED_TRACE(c.footsteps ? "footsteps and head bob" : "neither");
        controller->isMusicOnFootStep = c.footsteps;
        controller->m_UseHeadBob = c.headBob;
        stick->Hold({0.0f, 0.0f});
        Settle();
        const float eyes = CameraHeight();
        EXPECT_EQ(FootstepsOver(1.0), 0) << "standing still";
        EXPECT_FLOAT_EQ(CameraHeight(), eyes);

        stick->Hold({0.0f, 1.0f});
        float low = eyes;
        float high = eyes;
        int steps = 0;
        for (int second = 0; second < 3; ++second)
        {
            steps += FootstepsOver(0.5);
            low = std::min(low, CameraHeight());
            high = std::max(high, CameraHeight());
            steps += FootstepsOver(0.5);
        }
        // The step cycle grows by (speed moved + walking speed) a second, a footstep every
        // m_StepInterval of it: about 18 / 5 over three seconds.
        EXPECT_EQ(steps >= 3 && steps <= 4, c.footsteps) << steps;
        EXPECT_EQ(high - low > 0.05f, c.headBob) << low << " .. " << high;
        if (!c.headBob)
        {
            EXPECT_FLOAT_EQ(CameraHeight(), eyes) << "without head bob the camera is never moved";
        }
    }
}

// Walking half-on into a crate: the body slides along its face and shoves it on its way.
TEST_F(FirstPersonControllerTest, BrushingPastACratePushesItUnlessItIsKinematic)
{
    for (const bool kinematic : {false, true})
    {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        engine::GameObject& crate = harness.activeScene().CreateObject(kinematic ? "Pillar" : "Crate");
        crate.transform().SetPosition(BodyPosition() + Vector3{0.0f, -0.5f, 1.5f});
        crate.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(1.0f));
        engine::Rigidbody& rigid = crate.AddComponent<engine::Rigidbody>();
        rigid.SetIsKinematic(kinematic);
        Settle();
        const Vector3 rest = crate.transform().position();

        stick->Hold({1.0f, 1.0f});
        harness.StepSeconds(1.0);
        stick->Hold({0.0f, 0.0f});
        Vector3 pushed = crate.transform().position() - rest;
        pushed.y = 0.0f;
        if (kinematic)
        {
            EXPECT_NEAR(glm::length(pushed), 0.0f, 1e-4f);
        }
        else
        {
            EXPECT_GT(glm::length(pushed), 0.3f) << "the crate is shoved aside";
        }
        engine::Destroy(crate);
        harness.Step();
    }
}

} // namespace
