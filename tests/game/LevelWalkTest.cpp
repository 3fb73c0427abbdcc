// The player on a shipped level, headless: spawned by the level controller and turned, W held on
// the keyboard walks the body the way it faces over the level's own ground and keeps it there.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/input/FirstPersonController.h"
#include "game/scenes/LevelScene.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace
{

const std::filesystem::path kContent = JETWASH_CONTENT_DIR;

TEST(LevelWalkTest, TheBodyWalksWhereItFacesAndStaysOnTheGround)
{
    Input::Reset();
    testing_support::Harness harness;
    const jetwash::LoadedContent content = jetwash::LoadGameContent(kContent);
    ASSERT_TRUE(content.content) << content.error;
    const jetwash::LevelFileIndex index = jetwash::IndexLevelFiles(kContent / "levels");
    ASSERT_FALSE(index.files.empty()) << index.error;
    const jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(index.files.begin()->second);
    ASSERT_TRUE(loaded.level) << loaded.error;
    jetwash::GameManager& record = harness.world()
                                       .scenes()
                                       .persistentScene()
                                       .CreateObject("GameManager")
                                       .AddComponent<jetwash::GameManager>();
    record.guns = content.content->guns;
    record.levelManager = content.content->levelManager;
    harness.RegisterScene(1, "Level",
                          [&](Scene& _scene)
                          { jetwash::BuildLevelScene(_scene, *loaded.level, content.content->guns); });
    harness.LoadScene(1);
    for (int i = 0;
         i < 100 && !(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
         ++i)
    {
        harness.Step(1, 0.1);
    }
    ASSERT_TRUE(jetwash::GameController::instance && jetwash::GameController::instance->gameStarted);
    GameObject* player = jetwash::GameController::instance->player.get();
    ASSERT_NE(player, nullptr);
    // Turned away from the level's axes, so that walking along them would show.
    player->transform().SetRotation(Euler(0.0f, 35.0f, 0.0f));
    auto* controller = player->GetComponent<jetwash::FirstPersonController>();
    controller->m_MouseLook.Init(player->transform(), player->child(0)->transform());
    harness.StepSeconds(1.0); // settled on the ground
    const Vector3 from = player->transform().position();
    const Vector3 facing = player->transform().forward();

    Input::FeedKey(KeyCode::W, true);
    harness.StepSeconds(1.0);
    Input::FeedKey(KeyCode::W, false);
    harness.Step(5);
    const Vector3 moved = player->transform().position() - from;
    const float speed = controller->m_WalkSpeed;
    EXPECT_GT(glm::dot(moved, facing), speed * 0.8f);
    const Vector3 side = glm::normalize(glm::cross(Vector3(0.0f, 1.0f, 0.0f), facing));
    // Within a few degrees (the level's kerbs and slab edges nudge the capsule); walking along
    // the level's axes instead would be 35 degrees off.
    EXPECT_LT(glm::degrees(std::atan2(std::fabs(glm::dot(moved, side)), glm::dot(moved, facing))), 5.0f);
    EXPECT_LT(std::fabs(moved.y), 0.2f) << "over the level's nearly flat ground: " << moved.y;
    auto* body = player->GetComponent<CharacterController>();
    EXPECT_TRUE(body->isGrounded());
    Input::Reset();
}

} // namespace
