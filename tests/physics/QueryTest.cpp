/*
 * Checks which collider a ray or sphere cast reports, and at what distance, for box, sphere,
 * capsule and mesh shapes. The shape tests run once per entry of one table whose surfaces all lie
 * at the same depth, so one set of expected numbers serves them all. The other tests cover
 * colliders that move, leave or join between queries, query batches, invalid arguments and a world
 * without physics. Transforms are mostly changed and queried without stepping the engine, so the
 * queries themselves have to pick up the new placement.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>

using namespace engine;

namespace
{

using Maker = std::function<void(GameObject&)>;

// One row of the shape table. The maker only attaches a collider; the object and its position come
// from Target().
struct ShapeCase
{
    // Doubles as object name, expected hit name and test name suffix, so it must be unique and, as
    // GoogleTest demands, free of spaces and punctuation.
    const char* name;
    Maker make;
};

// Every shape presents a surface at z = 4.5 to a ray along +z from the origin.
const ShapeCase kShapes[] = {
    {"box",
     [](GameObject& _o)
     {
         _o.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(1.0f));
     }},
    {"sphere",
     [](GameObject& _o)
     {
         _o.AddComponent<SphereCollider>(Vector3(0.0f), 0.5f);
     }},
    {"capsuleY",
     [](GameObject& _o)
     {
         // The ray crosses the straight middle part, where the surface is one radius from the
         // axis, so the height of 3 does not enter the distance.
         _o.AddComponent<CapsuleCollider>(Vector3(0.0f), 0.5f, 3.0f, CapsuleDirection::Y);
     }},
    {"capsuleX",
     [](GameObject& _o)
     {
         _o.AddComponent<CapsuleCollider>(Vector3(0.0f), 0.5f, 3.0f, CapsuleDirection::X);
     }},
    {"mesh",
     [](GameObject& _o)
     {
         auto quad = std::make_shared<MeshData>();
         // A flat quad has no thickness, so it is shifted 0.5 towards the ray to match the near
         // side of the solid shapes: 5 - 0.5 = 4.5. Its normals point along -z, back at the ray.
         AppendQuad(*quad, Vector3(0.0f, 0.0f, -0.5f), {0.0f, 0.0f}, {1.0f, 1.0f});
         _o.AddComponent<MeshCollider>(quad);
     }},
};

class RayShapes : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase>
{
protected:
    // Places the current shape with its centre at z = 5, half a unit behind the surface the rays
    // meet.
    GameObject& Target()
    {
        GameObject& target = Object(GetParam().name, {0.0f, 0.0f, 5.0f});
        GetParam().make(target);
        return target;
    }
};

} // namespace

TEST_P(RayShapes, HitsReportObjectPointNormalAndDistance)
{
    Target();
    RaycastHit hit;
    // Asserted rather than expected, because the lines below read fields that only a hit makes
    // meaningful.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), GetParam().name);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
}

// Refused queries are followed by accepted ones, so a shape that could not be hit at all would not
// pass.
TEST_P(RayShapes, MissesLengthLayersAndTriggers)
{
    GameObject& target = Target();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit)) << "aimed past it";
    // The limits 4.4 and 4.6 bracket the surface at 4.5, which shows that length is measured to
    // the surface and not to the object's centre at 5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f)) << "too short";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));

    target.SetLayer(Layers::Water);
    // The mask holds one bit per layer number, hence the shift. The infinite length is spelled out
    // only to reach the mask argument.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1 << Layers::Default));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1 << Layers::Water));
    target.SetLayer(Layers::IgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "default layers leave ignore-raycast out";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, kAllLayers));
    // Back on a layer the default mask includes; otherwise the trigger checks below would be
    // decided by the layer.
    target.SetLayer(Layers::Default);

    target.GetComponent<Collider>()->SetIsTrigger(true);
    // The argument of a single call overrides this global switch, so both contradictions are
    // tried: Ignore while it is on, Collide while it is off.
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
}

TEST_P(RayShapes, FollowsTransformAndActiveState)
{
    GameObject& target = Target();
    RaycastHit hit;
    target.transform().SetPosition({0.0f, 0.0f, 8.0f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
    // Doubling the scale doubles the half unit between centre and surface: 8 - 1 = 7.
    target.transform().SetLocalScale(Vector3(2.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 0.01f);

    target.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Reactivated first, so that the final miss can only come from the disabled collider.
    target.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    target.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& _info) { return std::string(_info.param.name); });

TEST_F(PhysicsFixture, ClosestOfSeveralWinsAndTheOneAroundTheOriginIsSkipped)
{
    // This box contains the ray's origin and would otherwise be the closest. "far" is created
    // before "near", so picking the first one created would fail too.
    Box("around", {0, 0, 0}, Vector3(2.0f));
    Box("far", {0, 0, 9}, Vector3(1.0f));
    Box("near", {0, 0, 5}, Vector3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "near");
}

TEST_F(PhysicsFixture, CollidersLeavingKeepTheOthersFollowingTheirObjects)
{
    // Rows of boxes along x, each in its own lane of z; rays along +z find each lane's box.
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 5; ++i)
    {
        boxes.push_back(
            &Box("box" + std::to_string(i), {static_cast<float>(i) * 2.0f, 0.0f, 5.0f}, Vector3(1.0f)));
    }
    // Boxes 1, 3 and 4 remain. Moving 4 and 1 after the removals shows that each collider still
    // follows its own object.
    boxes[0]->SetActive(false);
    boxes[2]->SetActive(false);
    EXPECT_EQ(physics.colliderCount(), 3);
    boxes[4]->transform().SetPosition({8.0f, 0.0f, 7.0f});
    boxes[1]->transform().SetPosition({2.0f, 0.0f, 3.0f});
    // Rejoins after the others have moved, still at z = 5, so its distance is 4.5.
    boxes[2]->SetActive(true);

    // Each distance is the box's z minus its half size: box 1 at z = 3 gives 2.5, box 4 at z = 7
    // gives 6.5. Lanes 2 apart keep a ray clear of the neighbouring 1-unit boxes.
    const float expected[5] = {-1.0f, 2.5f, 4.5f, 4.5f, 6.5f}; // -1: no hit
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        RaycastHit hit;
        const bool found = Physics::Raycast({static_cast<float>(i) * 2.0f, 0.0f, 0.0f}, {0, 0, 1}, hit);
        ASSERT_EQ(found, expected[i] > 0.0f);
        if (found)
        {
            EXPECT_EQ(hit.gameObject(), boxes[static_cast<size_t>(i)]);
            EXPECT_NEAR(hit.distance, expected[i], 0.01f);
        }
    }
}

TEST_F(PhysicsFixture, ColliderMovedByItsParentBetweenTwoQueriesIsSeenByTheSecond)
{
    GameObject& parent = Object("parent", {0, 0, 5});
    GameObject& box = Box("child", {0, 0, 5}, Vector3(1.0f));
    // The 4.5 expected below relies on parenting keeping the child's world position.
    box.transform().SetParent(&parent.transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)); // nothing moved in between
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);

    // From here only the parent is changed, so the collider has to follow a move that was not made
    // on its own object.
    parent.transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 0.01f);
    parent.transform().SetEulerAngles({0, 0, 90});
    // The child sits at the parent's origin, so its centre stays at z = 8 while its half size
    // grows to 0.5 x 4 = 2, giving 8 - 2 = 6.
    parent.transform().SetLocalScale(Vector3(4.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 0.01f);
}

TEST_F(PhysicsFixture, UnboundedRaysReachCollidersBeyondTheEarlierSceneBounds)
{
    // Each query below starts where the scene's extent at the query before would not reach.
    GameObject& ball = Object("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>(Vector3(0.0f), 0.5f);
    ball.AddComponent<Rigidbody>();
    RaycastHit hit;
    // With no length given the ray is unbounded. This query runs while the scene is still small,
    // so that an extent remembered from it would be too short later.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    harness.StepSeconds(4.0); // falls about 80 m
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &ball);
    // Measured to the ball's top: at y = -78 it would be 10 + 78 - 0.5 = 87.5. The position is
    // read back because stepped motion only approximates the exact fall.
    EXPECT_NEAR(hit.distance, 10.0f - ball.transform().position().y - 0.5f, 0.05f);

    GameObject& box = Box("moved", {0, 0, 5}, Vector3(1.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.transform().SetPosition({0, 0, 500});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 499.5f, 0.01f);

    // Here the scene grows by a new collider instead of a moved one.
    Box("joined", {-1000, 0, 0}, Vector3(1.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 999.5f, 0.01f);
}

TEST_F(PhysicsFixture, QueryBatchPlacesCollidersOnceWhenItOpens)
{
    GameObject& box = Box("box", {0, 0, 5}, Vector3(1.0f));
    box.transform().SetPosition({0, 0, 7}); // before the batch: seen
    RaycastHit hit;
    {
        PhysicsQueryBatch outer;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 6.5f, 0.01f);
        box.transform().SetPosition({0, 0, 9}); // inside: not until the batch closes
        {
            // Opening and closing a nested batch must neither place the colliders again nor end
            // the outer one: the next ray still meets the face at 7 - 0.5 = 6.5.
            PhysicsQueryBatch inner;
        }
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 6.5f, 0.01f);
    }
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 0.01f);
}

TEST_F(PhysicsFixture, RotatedBoxWithCenterOffset)
{
    GameObject& box = Object("turned", {0, 0, 5});
    box.AddComponent<BoxCollider>(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 3.0f));
    box.transform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // the centre swings onto -z, the long side across
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The centre is now at z = 5 - 1 = 4 and the 1-unit side lies along the ray, so the face is at
    // 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    // The 3-unit side spans x from -1.5 to 1.5, so 1.4 is just inside and 1.6 just outside.
    EXPECT_TRUE(Physics::Raycast({1.4f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({1.6f, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsFixture, BadQueriesHitNothing)
{
    // The box stands in the path of the +z casts, so their misses come from the bad argument and
    // not from empty space; the last cast confirms it.
    Box("box", {0, 0, 5}, Vector3(1.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, NAN, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -0.5f, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, NAN, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, hit)) << "a sphere of no size is a ray";
}

TEST(PhysicsWithoutWorld, QueriesReturnFalse)
{
    ManualClock clock;
    World world(clock); // no services
    // Spans z from -5 to 5, in the path of both casts, so only the lack of a physics world
    // explains the misses.
    world.scenes().activeScene().CreateObject("box").AddComponent<BoxCollider>(Vector3(0.0f), Vector3(10.0f));
    RaycastHit hit;
    PhysicsQueryBatch batch;
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, -20}, 1.0f, {0, 0, 1}, hit));
}

// The stand-up clearance test: a sphere of the body's radius cast straight up over 1.3 units
// from the body's position, whose own capsule must not count.
class StandUpClearance : public PhysicsFixture, public ::testing::WithParamInterface<std::tuple<float, bool>>
{
};

TEST_P(StandUpClearance, SphereCastUp)
{
    // The gap is counted from the body's position, not from the top of its capsule.
    const auto [gapAboveBody, blocked] = GetParam();
    GameObject& body = Object("Player", {0.0f, 1.0f, 0.0f});
    auto& controller = body.AddComponent<CharacterController>();
    controller.SetRadius(0.4f);
    controller.SetHeight(1.2f);
    Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The beam's underside lies _gapAboveBody above the body position.
    Box("Beam", {0.0f, 1.0f + gapAboveBody + 0.25f, 0.0f}, {4.0f, 0.5f, 4.0f});

    RaycastHit hit;
    // The sphere starts inside the body's own capsule. The 1.3 limits the travel of its centre, so
    // its top reaches 0.4 + 1.3 = 1.7: a gap of 1.65 is blocked, one of 1.75 is clear.
    const bool hitSomething =
        Physics::SphereCast(body.transform().position(), controller.radius(), Vectors::up, hit, 1.3f);
    EXPECT_EQ(hitSomething, blocked);
    if (blocked)
    {
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.gameObject()->name(), "Beam");
        // The centre stops one radius short of the beam: a gap of 1.0 gives 1.0 - 0.4 = 0.6.
        EXPECT_NEAR(hit.distance, gapAboveBody - controller.radius(), 0.02f);
        EXPECT_NEAR(hit.normal.y, -1.0f, 0.01f);
    }
}

// The sphere's top travels from radius to radius + 1.3 above the body.
INSTANTIATE_TEST_SUITE_P(Gaps, StandUpClearance,
                         ::testing::Values(std::tuple{1.0f, true}, std::tuple{1.65f, true},
                                           std::tuple{0.4f + 1.3f + 0.05f, false}, std::tuple{3.0f, false}));

TEST_F(PhysicsFixture, SphereCastDownFindsGroundAndMeshUv)
{
    GameObject& ground = Object("Ground", {0, 0, 0});
    ground.transform().SetEulerAngles({90.0f, 0.0f, 0.0f}); // the quad lies flat, facing up
    ground.AddComponent<MeshCollider>(Quad());
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.5f, 2.0f, 0.0f}, 0.5f, -Vectors::up, hit, 5.0f, kAllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    // The centre drops from y = 2 until it is one radius above the ground: 2 - 0.5 = 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 0.01f);
    EXPECT_NEAR(hit.point.x, 0.5f, 0.02f);
    // Across the quad, u runs from 0 at x = -1 to 1 at x = 1, so x = 0.5 gives (0.5 + 1) / 2 =
    // 0.75.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 0.02f);
}
