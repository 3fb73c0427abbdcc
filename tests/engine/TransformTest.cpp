/*
 * Pins down the conventions that scene code depends on: the order and sign of rotations, rounding
 * of halves, and how a transform behaves under a parent. The maths tests compare vectors within a
 * small tolerance. The transform tests build a few objects in a harness scene, move them between
 * parents and check both local and world values, then look children up by path.
 */
#include "Harness.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Compares each component by absolute difference, so angles of 350 and -10 degrees would not count
// as near.
bool Near(const Vector3& _a, const Vector3& _b, float _eps = 1e-4f)
{
    return glm::all(glm::epsilonEqual(_a, _b, _eps));
}
} // namespace

TEST(Math, EulerAnglesApplyRollThenPitchThenYaw)
{
    EXPECT_TRUE(Near(Euler(0, 90, 0) * Vectors::forward, Vectors::right))
        << "yaw +90 turns forward to the right";
    EXPECT_TRUE(Near(Euler(90, 0, 0) * Vectors::forward, -Vectors::up)) << "pitch +90 looks down";
    EXPECT_TRUE(Near(Euler(0, 0, 90) * Vectors::right, Vectors::up)) << "roll +90 lifts the right side";
    const Quaternion combined = Euler(30, 40, 50);
    EXPECT_TRUE(Near(combined * Vectors::forward,
                     Euler(0, 40, 0) * (Euler(30, 0, 0) * (Euler(0, 0, 50) * Vectors::forward))));
    // The round trip must give back angles from 0 up to 360, so 350 stays 350. A pitch of 89 stays
    // just short of straight down, where yaw and roll can no longer be told apart.
    for (const Vector3 angles :
         {Vector3(30, 40, 50), Vector3(350, 10, 0), Vector3(0, 270, 0), Vector3(89, 0, 0)})
    {
        EXPECT_TRUE(Near(ToEuler(Euler(angles)), angles, 1e-2f))
            << angles.x << " " << angles.y << " " << angles.z;
    }
}

TEST(Math, RoundToIntSendsHalvesToTheEvenNeighbour)
{
    // Rounding halves away from zero would give 3 and -3 for the values of 2.5 and -2.5; the even
    // neighbour is 2 and -2.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
}

TEST(Transform, ParentChangesKeepTheWorldPlacementOnlyWhenAsked)
{
    testing_support::Harness harness;
    Scene& scene = harness.activeScene();
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetRotation(Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = scene.CreateObject("child");
    child.transform().SetPosition({1, 0, 0});

    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.transform().position(), {1, 0, 0}));
    // To keep a world scale of 1 under a parent scaled by 2, the local scale has to become 0.5.
    EXPECT_TRUE(Near(child.transform().lossyScale(), {1, 1, 1}));
    EXPECT_EQ(parent.child(0), &child);

    child.SetParent(nullptr, false);
    child.SetParent(&parent, false);
    // The first parenting made the local position (0, 0, -2): 4 m left of the parent, which is
    // turned by 90 degrees and scaled by 2. Without keeping the world placement it stays local.
    EXPECT_TRUE(Near(child.transform().localPosition(), {0, 0, -2}));
    // Worked through: (0, 0, -2) scaled by 2 is (0, 0, -4), the yaw of 90 turns it to (-4, 0, 0),
    // and the parent at x = 5 brings it to x = 1.
    EXPECT_TRUE(Near(child.transform().position(), {1, 0, 0}));
    child.SetParent(nullptr, false);
    EXPECT_TRUE(Near(child.transform().position(), {0, 0, -2}));
    child.SetParent(&parent, false);

    const std::uint64_t before = child.transform().changeCount();
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_GT(child.transform().changeCount(), before) << "moving a parent moves its children";

    child.SetParent(&child, true);
    EXPECT_EQ(child.parent(), &parent) << "an object cannot become its own parent";
}

TEST(Transform, FindWalksPathsOfNames)
{
    testing_support::Harness harness;
    GameObject& root = harness.activeScene().CreateObject("root");
    GameObject& panel = root.CreateChild("Panel");
    GameObject& button = panel.CreateChild("Button");
    EXPECT_EQ(root.Find("Panel/Button"), &button);
    // Find matches a path from the direct children down, so a grandchild needs its full path or
    // FindDeep. The scene's Find begins with the root's own name.
    EXPECT_EQ(root.Find("Button"), nullptr);
    EXPECT_EQ(root.FindDeep("Button"), &button);
    EXPECT_EQ(harness.activeScene().Find("root/Panel/Button"), &button);
    button.SetSiblingIndex(0);
    GameObject& first = panel.CreateChild("Label");
    first.SetSiblingIndex(0);
    EXPECT_EQ(panel.child(0), &first);
    // Moving the label to the front shifts the button from 0 to 1.
    EXPECT_EQ(button.siblingIndex(), 1);
}
