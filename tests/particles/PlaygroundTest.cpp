// The sandbox playground run headless: the water clears the crate's mask where it lands, the
// body walks, and the fly-through hands the view back when its clip's end event fires.

#include "sandbox/SandboxCleaner.h"
#include "sandbox/SandboxPlaygroundFlyThrough.h"
#include "sandbox/SandboxPlaygroundWater.h"
#include "sandbox/SandboxScene.h"

#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace jetwash;

namespace
{

class Playground : public ::testing::Test
{
protected:
    void Start(int _sprayFrames)
    {
        Input::Reset();
        harness.RegisterScene(0, "Sandbox",
                              [_sprayFrames](Scene& _scene)
                              { BuildSandboxScene(_scene, sandbox::PlaygroundOptions{_sprayFrames}); });
        harness.LoadScene(0);
        crate = harness.activeScene().Find("Pallet/DirtyCrate");
        player = harness.activeScene().Find("Player");
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(player, nullptr);
        mask = crate->GetComponent<sandbox::SandboxCleaner>()->mask.get();
    }
    void TearDown() override { Input::Reset(); }

    // Clean pixels of the mask inside the texture area u0..u1, v0..v1.
    int CleanPixels(float _u0, float _u1, float _v0, float _v1) const
    {
        int clean = 0;
        for (int y = static_cast<int>(_v0 * mask->height()); y < static_cast<int>(_v1 * mask->height()); ++y)
        {
            for (int x = static_cast<int>(_u0 * mask->width()); x < static_cast<int>(_u1 * mask->width());
                 ++x)
            {
                clean += mask->data()[static_cast<size_t>(y) * mask->rowStride() + x] == 0 ? 1 : 0;
            }
        }
        return clean;
    }

    testing_support::Harness harness;
    GameObject* crate = nullptr;
    GameObject* player = nullptr;
    Texture* mask = nullptr;
};

} // namespace

TEST_F(Playground, SprayingClearsTheCrateWhereTheWaterLands)
{
    Start(90);
    const int before = CleanPixels(0.0f, 1.0f, 0.0f, 1.0f);
    harness.Step(30);
    auto* water =
        harness.activeScene().Find("Player/PlayerCamera/WasherGun/Nozzle")->GetComponent<ParticleSystem>();
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->isPlaying());
    EXPECT_GT(water->particleCount(), 100);

    harness.Step(90);
    EXPECT_FALSE(water->isPlaying());
    const auto* strikes = crate->GetComponent<sandbox::PlaygroundStrikes>();
    EXPECT_GT(strikes->strikeCount(), 500);
    EXPECT_EQ(CleanPixels(0.0f, 1.0f, 0.0f, 1.0f) - before, strikes->clearedPixels());
    // The nozzle faces the crate's front face (the box's texture cell in column 2, row 0): the
    // water cleans there and nowhere the spray cannot reach (the back, the bottom).
    EXPECT_GT(CleanPixels(2.0f / 3.0f, 1.0f, 0.0f, 0.5f), 2000);
    EXPECT_EQ(CleanPixels(0.0f, 1.0f / 3.0f, 0.0f, 0.5f), 0);
    EXPECT_TRUE(harness.log().Contains("playground: sprayed 90 frames"));
    EXPECT_GT(crate->GetComponent<sandbox::SandboxCleaner>()->progress(), 0.05f); // the HUD's share

    // The crate's own washing routine was stopped: nothing more is cleaned once the water is off.
    const int after = CleanPixels(0.0f, 1.0f, 0.0f, 1.0f);
    harness.Step(120);
    EXPECT_EQ(CleanPixels(0.0f, 1.0f, 0.0f, 1.0f), after);
}

TEST_F(Playground, TheBodyWalksWhereItFacesAndStaysOnTheGround)
{
    Start(0);
    harness.Step(10);
    const Vector3 from = player->transform().position();
    const Vector3 facing = player->transform().forward();
    Input::FeedKey(KeyCode::W, true);
    harness.Step(60);
    Input::FeedKey(KeyCode::W, false);
    harness.Step(5);
    const Vector3 moved = player->transform().position() - from;
    EXPECT_NEAR(glm::dot(moved, facing), 3.0f, 0.3f);
    // On the ground: no higher than the skin the capsule keeps off the floor.
    auto* body = player->GetComponent<CharacterController>();
    EXPECT_NEAR(moved.y, 0.0f, body->skinWidth() + 0.01f);
    EXPECT_TRUE(body->isGrounded());
}

TEST_F(Playground, FlyThroughEndsWithItsEventAndGivesTheViewBack)
{
    Start(0);
    harness.Step(2);
    GameObject* rig = harness.activeScene().Find("FlyThroughCamera");
    ASSERT_NE(rig, nullptr);
    auto* flight = rig->GetComponent<sandbox::PlaygroundFlyThrough>();
    Camera* playerCamera = flight->playerCamera;
    EXPECT_FALSE(rig->GetComponent<Camera>()->enabled());

    Input::FeedKey(KeyCode::F, true);
    harness.Step(1);
    Input::FeedKey(KeyCode::F, false);
    harness.Step(60);
    EXPECT_TRUE(flight->flying());
    EXPECT_TRUE(rig->GetComponent<Camera>()->enabled());
    EXPECT_FALSE(playerCamera->enabled());

    harness.StepSeconds(5.5);
    EXPECT_FALSE(flight->flying());
    EXPECT_EQ(flight->completedFlights(), 1);
    EXPECT_EQ(harness.log().Count("playground: fly-through ended"), 1);
    EXPECT_FALSE(rig->GetComponent<Camera>()->enabled());
    EXPECT_TRUE(playerCamera->enabled());
}
