#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <set>

using namespace engine;

namespace
{

// A 2-unit capsule of radius 0.5 whose object position is its centre, standing on a floor
// whose top is y = 0.
class CharacterFixture : public PhysicsFixture
{
protected:
    CharacterFixture()
    {
        Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        player = &Object("Player", {0.0f, 1.0f + 0.08f, 0.0f});
        controller = &player->AddComponent<CharacterController>();
    }

    Vector3 position() const { return player->transform().position(); }

    // Walks _steps fixed steps of 0.02 s at _velocity, with a small pull towards the ground.
    CollisionFlags Walk(const Vector3& _velocity, int _steps)
    {
        CollisionFlags seen = CollisionFlags::None;
        for (int i = 0; i < _steps; ++i)
        {
            seen = seen | controller->Move((_velocity + Vector3(0.0f, -2.0f, 0.0f)) * 0.02f);
        }
        return seen;
    }

    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
};

} // namespace

TEST_F(CharacterFixture, StandsOnTheFloorAndReportsBelow)
{
    const CollisionFlags flags = controller->Move({0.0f, -0.1f, 0.0f});
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(position().y, 1.0f + controller->skinWidth(), 0.02f);
    // Falling from higher up lands on the same height.
    player->transform().SetPosition({0.0f, 3.0f, 0.0f});
    EXPECT_FALSE(HasFlag(controller->Move({0.0f, -0.5f, 0.0f}), CollisionFlags::Below));
    EXPECT_NEAR(position().y, 2.5f, 1e-4f);
    EXPECT_TRUE(HasFlag(controller->Move({0.0f, -5.0f, 0.0f}), CollisionFlags::Below));
    EXPECT_NEAR(position().y, 1.0f + controller->skinWidth(), 0.02f);
}

TEST_F(CharacterFixture, WalkingIntoAWallSlidesAlongIt)
{
    Box("Wall", {2.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 40.0f}); // face at x = 1.5
    std::set<std::string> touched;
    controller->onColliderHit = [&](const ControllerColliderHit& _hit)
    {
        touched.insert(_hit.gameObject()->name());
    };

    const CollisionFlags flags = Walk({3.0f, 0.0f, 3.0f}, 50); // 3 units each way
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_LE(position().x, 1.0f - controller->skinWidth() + 0.03f);
    EXPECT_GE(position().x, 1.0f - controller->skinWidth() - 0.05f);
    EXPECT_NEAR(position().z, 3.0f, 0.05f) << "the motion along the wall is kept";
    EXPECT_TRUE(touched.count("Wall"));
    EXPECT_TRUE(touched.count("Floor"));
    // Straight into the wall: no progress at all, and no drift.
    const Vector3 before = position();
    EXPECT_TRUE(HasFlag(Walk({3.0f, 0.0f, 0.0f}, 10), CollisionFlags::Sides));
    EXPECT_NEAR(position().x, before.x, 0.01f);
    EXPECT_NEAR(position().z, before.z, 0.01f);
}

TEST_F(CharacterFixture, WalkingOffALedgeLeavesTheGround)
{
    // Replace the wide floor with a platform ending at x = 1.
    harness.activeScene().Find("Floor")->SetActive(false);
    Box("Platform", {-4.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 4.0f});
    Walk({0.0f, 0.0f, 0.0f}, 1);
    ASSERT_TRUE(controller->isGrounded());
    Walk({2.0f, 0.0f, 0.0f}, 10); // to x = 0.4: still on it
    EXPECT_TRUE(controller->isGrounded());
    Walk({2.0f, 0.0f, 0.0f}, 40); // to x = 2.0, past the edge by more than the radius
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_LT(position().y, 1.0f);
}

TEST_F(CharacterFixture, SteppingAndSlopes)
{
    struct Case
    {
        const char* what;
        float height;  // step height; 0 for a ramp
        float degrees; // ramp angle
        bool climbs;
    };
    const Case cases[] = {
        {"step lower than the step offset", 0.2f, 0.0f, true},
        {"step higher than the step offset", 0.5f, 0.0f, false},
        {"ramp within the slope limit", 0.0f, 30.0f, true},
        {"ramp steeper than the slope limit", 0.0f, 60.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject& obstacle = c.height > 0.0f
                                   ? Box("Obstacle", {2.0f, c.height * 0.5f, 0.0f}, {2.0f, c.height, 4.0f})
                                   : Box("Obstacle", {3.0f, 0.0f, 0.0f}, {4.0f, 0.05f, 4.0f});
        if (c.height == 0.0f)
        {
            // A thin plate leaning up towards +x from about x = 1.
            obstacle.transform().SetEulerAngles({0.0f, 0.0f, c.degrees});
            obstacle.transform().SetPosition({1.0f + 2.0f * std::cos(glm::radians(c.degrees)),
                                              2.0f * std::sin(glm::radians(c.degrees)), 0.0f});
        }
        player->transform().SetPosition({-1.0f, 1.08f, 0.0f});
        Walk({2.0f, 0.0f, 0.0f}, 60); // up to 2.4 units towards +x
        if (c.climbs)
        {
            EXPECT_GT(position().x, 1.2f);
            EXPECT_GT(position().y, 1.15f);
        }
        else
        {
            EXPECT_LT(position().x, 1.0f);
            EXPECT_LT(position().y, 1.15f);
        }
        harness.activeScene().Find("Obstacle")->SetActive(false);
        Destroy(obstacle);
        harness.Step();
    }
}

TEST_F(CharacterFixture, WalkingDownARampOrAStepStaysGroundedEveryStep)
{
    // A 30 degree ramp falling towards +x from a platform 1 unit high, then the floor; a low
    // step back down at the end of a second platform.
    harness.activeScene().Find("Floor")->SetActive(false);
    Box("Platform", {-3.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f}); // top at 1, edge at x = -1
    const float run = 1.0f / std::tan(glm::radians(30.0f));
    GameObject& ramp = Box("Ramp", Vector3(0.0f), {run / std::cos(glm::radians(30.0f)), 0.05f, 4.0f});
    ramp.transform().SetEulerAngles({0.0f, 0.0f, -30.0f});
    ramp.transform().SetPosition({-1.0f + run * 0.5f, 0.5f - 0.025f, 0.0f});
    Box("Ground", {5.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 4.0f});   // top at 0 from x = 1 to 9
    Box("Landing", {12.0f, -0.4f, 0.0f}, {6.0f, 1.0f, 4.0f}); // from x = 9: 0.1 higher
    Box("Low", {16.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 4.0f});     // from x = 15: back down

    player->transform().SetPosition({-2.5f, 2.08f, 0.0f});
    Walk({0.0f, 0.0f, 0.0f}, 2);
    ASSERT_TRUE(controller->isGrounded());
    int airborne = 0;
    for (int i = 0; i < 400 && position().x < 16.0f; ++i)
    {
        Walk({3.0f, 0.0f, 0.0f}, 1);
        airborne += controller->isGrounded() ? 0 : 1;
    }
    EXPECT_GE(position().x, 16.0f);
    EXPECT_EQ(airborne, 0);
    EXPECT_NEAR(position().y, 1.08f, 0.03f);
}

TEST_F(CharacterFixture, RadiusHeightAndScaleChangeTheCapsuleAtRunTime)
{
    Box("Wall", {3.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 40.0f}); // face at x = 2.5
    Walk({5.0f, 0.0f, 0.0f}, 50);
    EXPECT_NEAR(position().x, 2.0f - controller->skinWidth(), 0.05f);

    controller->SetRadius(1.0f);
    Walk({0.0f, 0.0f, 0.0f}, 2); // pushed out of the wall by the fatter capsule
    Walk({5.0f, 0.0f, 0.0f}, 10);
    EXPECT_NEAR(controller->worldRadius(), 1.0f, 1e-6f);
    EXPECT_NEAR(position().x, 1.5f - controller->skinWidth(), 0.05f);

    controller->SetRadius(0.5f);
    player->transform().SetLocalScale({2.0f, 1.0f, 2.0f});
    EXPECT_NEAR(controller->worldRadius(), 1.0f, 1e-6f);
    Walk({5.0f, 0.0f, 0.0f}, 10);
    EXPECT_NEAR(position().x, 1.5f - controller->skinWidth(), 0.05f);

    // Other queries see the capsule as it is now: a ray down from above meets its top.
    player->transform().SetLocalScale(Vector3(1.0f));
    controller->SetHeight(3.0f);
    controller->SetCenter({0.0f, 0.5f, 0.0f});
    RaycastHit hit;
    const Vector3 top = position() + Vector3(0.0f, 10.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(top, -Vectors::up, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Player");
    EXPECT_NEAR(hit.point.y, position().y + 0.5f + 1.5f, 0.02f);
}

TEST_F(CharacterFixture, CollidersOfItsOwnObjectAndChildrenDoNotHoldItBack)
{
    // The player body carries a capsule collider of the controller's size, and a held tool.
    player->AddComponent<CapsuleCollider>(Vector3(0.0f), 0.5f, 2.0f, CapsuleDirection::Y);
    GameObject& tool = Object("Tool", position() + Vector3(0.6f, 0.0f, 0.0f));
    tool.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(0.4f));
    tool.transform().SetParent(&player->transform());

    const Vector3 start = position();
    Walk({2.0f, 0.0f, 0.0f}, 25); // 1 unit
    EXPECT_NEAR(position().x, start.x + 1.0f, 0.01f);
    EXPECT_NEAR(position().y, start.y, 0.02f);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(CharacterFixture, DegenerateSizesKeepItFiniteAndAboveTheFloor)
{
    struct Case
    {
        const char* what;
        float radius, height;
        Vector3 scale;
    };
    const Case cases[] = {
        {"no radius", 0.0f, 2.0f, Vector3(1.0f)},       {"no height", 0.5f, 0.0f, Vector3(1.0f)},
        {"not a number", NAN, INFINITY, Vector3(1.0f)}, {"flattened object", 0.5f, 2.0f, {1.0f, 0.0f, 1.0f}},
        {"no scale at all", 0.5f, 2.0f, Vector3(0.0f)}, {"mirrored object", 0.5f, 2.0f, {-1.0f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        player->transform().SetPosition({0.0f, 1.5f, 0.0f});
        player->transform().SetLocalScale(c.scale);
        controller->SetRadius(c.radius);
        controller->SetHeight(c.height);
        Walk({1.0f, 0.0f, 0.0f}, 50);
        const Vector3 p = position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GE(controller->worldCenter().y - controller->worldHeight() * 0.5f, -0.01f);
        EXPECT_GT(p.x, 0.5f) << "it still walks";
    }
}

TEST_F(CharacterFixture, CeilingAboveAndDisabledControllerDoesNotMove)
{
    Box("Ceiling", {0.0f, 2.7f, 0.0f}, {4.0f, 0.2f, 4.0f}); // underside at 2.6
    const CollisionFlags flags = controller->Move({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(position().y, 1.6f - controller->skinWidth(), 0.03f);

    controller->SetEnabled(false);
    const Vector3 before = position();
    EXPECT_EQ(controller->Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_EQ(position(), before);
}

namespace
{

// What the player body does: walk in the fixed steps and push the rigid bodies it meets with
// an impulse of its velocity x 0.1 at the contact, unless it only touched the ground.
class Walker final : public Behaviour, public ControllerColliderHitReceiver
{
public:
    Vector3 velocity{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    int pushes = 0;

    void FixedUpdate() override
    {
        flags = GetComponent<CharacterController>()->Move((velocity + Vector3(0.0f, -2.0f, 0.0f)) *
                                                          Time::deltaTime());
    }

    void OnControllerColliderHit(const ControllerColliderHit& _hit) override
    {
        Rigidbody* body = _hit.rigidbody();
        if (flags == CollisionFlags::Below || !body || body->isKinematic())
        {
            return;
        }
        ++pushes;
        body->AddForceAtPosition(_hit.controller->velocity() * 0.1f, _hit.point, ForceMode::Impulse);
    }
};

} // namespace

TEST_F(CharacterFixture, WalkingIntoARigidBodyPushesIt)
{
    // Light enough that each push outruns the floor's friction; a heavy crate only twitches.
    GameObject& crate = Box("Crate", {2.0f, 0.5f, 0.0f}, Vector3(1.0f));
    crate.AddComponent<Rigidbody>().SetMass(0.2f);
    GameObject& pillar = Box("Pillar", {-3.0f, 0.5f, 0.0f}, Vector3(1.0f));
    pillar.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& walker = player->AddComponent<Walker>();

    harness.StepSeconds(0.5); // the crate settles
    const float crateStart = crate.transform().position().x;
    walker.velocity = {3.0f, 0.0f, 0.0f};
    harness.StepSeconds(1.5);
    EXPECT_GT(walker.pushes, 0);
    EXPECT_GT(crate.transform().position().x, crateStart + 1.0f);
    EXPECT_GT(position().x, 1.5f) << "the body follows the crate it pushes";

    // A kinematic body is not pushed.
    walker.pushes = 0;
    walker.velocity = {-3.0f, 0.0f, 0.0f};
    harness.StepSeconds(2.5);
    EXPECT_EQ(walker.pushes, 0);
    EXPECT_NEAR(pillar.transform().position().x, -3.0f, 1e-5f);
    EXPECT_NEAR(position().x, -2.0f + controller->skinWidth(), 0.05f);
}
