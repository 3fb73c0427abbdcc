/*
 * Steps the simulation for set lengths of time and checks how bodies fall, answer forces, push
 * each other and wake up. Each test places its objects, advances the world through the harness and
 * reads the results from the transforms and the Rigidbody. Gravity is a global setting that some
 * tests change, and the fixture's destructor restores it.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

TEST_F(PhysicsFixture, DynamicBodyFallsAndRestsOnTheFloor)
{
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject& ball = Object("Ball", {0.0f, 3.0f, 0.0f});
    ball.AddComponent<SphereCollider>(Vector3(0.0f), 0.5f);
    auto& body = ball.AddComponent<Rigidbody>();

    harness.StepSeconds(0.2);
    EXPECT_LT(ball.transform().position().y, 3.0f);
    // Free fall for 0.2 s gives about -1.96, so -1 leaves a wide margin for how the steps are cut.
    EXPECT_LT(body.velocity().y, -1.0f);
    // The remaining drop takes well under a second, and the rest of the time lets the ball settle
    // with its centre one radius above the floor's top at y = 0.
    harness.StepSeconds(3.0);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    // Queries see it where it lies.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, -Vectors::up, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ball");
    EXPECT_EQ(hit.rigidbody(), &body);
}

TEST_F(PhysicsFixture, ForcesByModeKinematicAndGravitySwitch)
{
    // Without gravity, only the forces applied below can change the velocity.
    Physics::SetGravity(Vector3(0.0f));
    GameObject& crate = Box("Crate", {0.0f, 0.0f, 0.0f}, Vector3(1.0f));
    auto& body = crate.AddComponent<Rigidbody>();
    body.SetMass(2.0f);

    body.AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f) << "impulse / mass";
    // VelocityChange ignores the mass: 2 + 1 = 3, where an impulse of 1 would have added only 0.5.
    body.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-5f);
    harness.StepSeconds(1.0);
    EXPECT_NEAR(crate.transform().position().x, 3.0f, 0.1f);

    // Off-centre impulses also turn it.
    body.SetVelocity(Vector3(0.0f));
    // The push along z acts half a unit out along x, which gives it a lever arm and so a spin.
    body.AddForceAtPosition({0.0f, 0.0f, 1.0f}, crate.transform().position() + Vector3(0.5f, 0.0f, 0.0f),
                            ForceMode::Impulse);
    EXPECT_GT(glm::length(body.angularVelocity()), 0.1f);

    // While kinematic, the body must neither take the impulse nor drift on with the velocity it
    // had before.
    body.SetIsKinematic(true);
    body.AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    const Vector3 held = crate.transform().position();
    harness.StepSeconds(0.5);
    EXPECT_NEAR(glm::length(crate.transform().position() - held), 0.0f, 1e-5f);

    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    body.SetIsKinematic(false);
    // Both velocities are cleared so that the next half second shows the effect of the gravity
    // switch alone.
    body.SetVelocity(Vector3(0.0f));
    body.SetAngularVelocity(Vector3(0.0f));
    body.SetUseGravity(false);
    harness.StepSeconds(0.5);
    EXPECT_NEAR(crate.transform().position().y, held.y, 1e-4f) << "gravity switched off";
    body.SetUseGravity(true);
    harness.StepSeconds(0.5);
    // Half a second of free fall covers about 1.2 units, so a drop of 0.5 is a safe lower limit.
    EXPECT_LT(crate.transform().position().y, held.y - 0.5f);
}

TEST_F(PhysicsFixture, KinematicBodyMovedByItsTransformPushesADynamicOne)
{
    Physics::SetGravity(Vector3(0.0f));
    GameObject& paddle = Box("Paddle", {0.0f, 0.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    paddle.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& ball = Object("Ball", {1.0f, 0.0f, 0.0f});
    ball.AddComponent<SphereCollider>(Vector3(0.0f), 0.4f);
    ball.AddComponent<Rigidbody>();

    harness.StepSeconds(0.2);
    // The paddle's face is at x = 0.1 and the ball's near side at 0.6, so nothing may move the
    // ball before the paddle does.
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) // 1.5 units at 1.5 units per second
    {
        paddle.transform().SetPosition({0.025f * static_cast<float>(i + 1), 0.0f, 0.0f});
        harness.StepSeconds(1.0 / 60.0);
    }
    EXPECT_NEAR(paddle.transform().position().x, 1.5f, 1e-4f) << "a kinematic body is not pushed back";
    // The paddle's face ends at 1.5 + 0.1 and the ball's centre is a radius of 0.4 further on;
    // 0.05 is allowed for overlap.
    EXPECT_GT(ball.transform().position().x, 1.5f + 0.1f + 0.4f - 0.05f) << "the ball is ahead of the paddle";
}

// Covers three ways to lose support: a static collider disabled, a static collider moved away, and
// a dynamic body underneath disabled. A sleeping body isn't simulated until something wakes it, so
// each change has to do that.
TEST_F(PhysicsFixture, ARestingBodyFallsWhenWhatHoldsItGoesAway)
{
    GameObject& shelf = Box("Shelf", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    GameObject& ledge = Box("Ledge", {10.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    GameObject& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, Vector3(1.0f));
    crate.AddComponent<Rigidbody>();
    GameObject& barrel = Box("Barrel", {10.0f, 0.5f, 0.0f}, Vector3(1.0f));
    barrel.AddComponent<Rigidbody>();
    GameObject& base = Box("Base", {20.0f, 0.0f, 0.0f}, Vector3(1.0f)); // on the floor
    base.AddComponent<Rigidbody>();
    GameObject& top = Box("Top", {20.0f, 1.0f, 0.0f}, Vector3(1.0f)); // stacked on the base
    top.AddComponent<Rigidbody>();
    Box("Floor", {20.0f, -1.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    harness.StepSeconds(4.0); // long enough to fall asleep
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    ASSERT_NEAR(top.transform().position().y, 1.0f, 0.02f);

    shelf.SetActive(false);
    ledge.transform().SetPosition({10.0f, -5.0f, 0.0f});
    base.SetActive(false);
    harness.StepSeconds(0.5);
    // The top box can only drop as far as the floor, whose surface is at y = -0.5, so its limit is
    // looser than that of the other two.
    EXPECT_LT(top.transform().position().y, 0.8f) << "the body under it was disabled";
    EXPECT_LT(crate.transform().position().y, -0.3f) << "its support was disabled";
    EXPECT_LT(barrel.transform().position().y, -0.3f) << "its support moved away";
}
