// The places' walkable recipes under the player's own body: the stone stair climbed flight by
// flight to its top landing, and the skate bowl walked down into and up out of. Each model
// collides with its mesh as in a level; the body is the player template's, moved as a person
// walks (a steady pace and a pull towards the ground), with no level or input around it.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "game/content/GameContent.h"
#include "game/content/ModelRecipes.h"
#include "game/gameplay/PlayerTemplate.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace engine;
using namespace jetwash;

namespace
{

constexpr float kPace = 2.5f; // metres a second

struct Leg
{
    Vector3 heading; // flat, unit
    float metres;
};

struct Walk
{
    const char* name;
    const char* recipe;
    RecipeValues parameters;    // beyond the recipe's fallbacks
    Vector3 placedAt;           // the model's origin
    std::vector<Vector3> decks; // boxes 20 x 1 x 20 whose tops are at y = 0, by their centres
    Vector3 start;              // the feet
    std::vector<Leg> legs;
    Vector3 end; // where the feet should be, within half a metre
};

void PrintTo(const Walk& _walk, std::ostream* _out)
{
    *_out << _walk.name;
}

class PlaceWalkTest : public ::testing::TestWithParam<Walk>
{
protected:
    void SetUp() override
    {
        const LoadedContent content = LoadGameContent(JETWASH_CONTENT_DIR);
        ASSERT_TRUE(content.content) << content.error;
        guns = content.content->guns;
        harness.RegisterScene(1, "Place", [](Scene&) {});
        harness.LoadScene(1);
    }

    testing_support::Harness harness;
    std::vector<GunData> guns;
};

TEST_P(PlaceWalkTest, ThePlayersBodyWalksTheWholeWay)
{
    const Walk& walk = GetParam();
    Scene& scene = harness.activeScene();
    GameObject& model = scene.CreateObject(walk.recipe);
    model.transform().SetPosition(walk.placedAt);
    model.AddComponent<MeshCollider>(
        std::make_shared<MeshData>(BuildModel(walk.recipe, walk.parameters).mesh));
    for (const Vector3& deck : walk.decks)
    {
        scene.CreateObject("Deck").AddComponent<BoxCollider>(deck + Vector3(0.0f, -0.5f, 0.0f),
                                                             Vector3(20.0f, 1.0f, 20.0f));
    }
    GameObject& player = MakePlayerPrefab(guns).Instantiate(scene);
    player.SetActive(true);
    player.transform().SetPosition(walk.start + Vector3(0.0f, 0.1f, 0.0f));
    auto* body = player.GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);

    float highest = walk.start.y;
    for (const Leg& leg : walk.legs)
    {
        for (int i = 0; i < static_cast<int>(leg.metres / kPace / 0.02f); ++i)
        {
            body->Move((leg.heading * kPace + Vector3(0.0f, -3.0f, 0.0f)) * 0.02f);
            highest = std::max(highest, player.transform().position().y);
        }
    }
    const Vector3 feet = player.transform().position();
    EXPECT_NEAR(feet.x, walk.end.x, 0.5f);
    EXPECT_NEAR(feet.y, walk.end.y, 0.5f) << "highest " << highest;
    EXPECT_NEAR(feet.z, walk.end.z, 0.5f);
    EXPECT_TRUE(body->isGrounded());
}

// The stair at its fallbacks: two flights of 12 steps of 0.16 m, 0.34 m deep, 1.3 m wide; the
// first climbs +Z from the origin to a landing 1.92 m up, the second climbs -X to 3.84 m.
// The single flight of the lighthouse: 24 steps, the last a landing 1.3 m deep at 3.84 m.
// The bowl at its fallbacks: 14 m square, 1.6 m deep, its lip level with the decks around it.
INSTANTIATE_TEST_SUITE_P(Places, PlaceWalkTest,
                         ::testing::Values(Walk{"StairUpBothFlights",
                                                "stoneStair",
                                                {},
                                                {0.0f, 0.0f, 0.0f},
                                                {{0.0f, 0.0f, -10.0f}},
                                                {0.65f, 0.0f, -0.6f},
                                                {{{0.0f, 0.0f, 1.0f}, 5.33f}, {{-1.0f, 0.0f, 0.0f}, 5.04f}},
                                                {-4.39f, 3.84f, 4.73f}},
                                           Walk{"StairOfOneFlightUpToItsLanding",
                                                "stoneStair",
                                                {{"steps", 24.0f}, {"flights", 1.0f}},
                                                {0.0f, 0.0f, 0.0f},
                                                {{0.0f, 0.0f, -10.0f}},
                                                {0.65f, 0.0f, -0.6f},
                                                {{{0.0f, 0.0f, 1.0f}, 9.07f}},
                                                {0.65f, 3.84f, 8.47f}},
                                           Walk{"BowlAcrossBottomAndOut",
                                                "skateBowl",
                                                {},
                                                {0.0f, -1.6f, 0.0f},
                                                {{0.0f, 0.0f, -17.0f}, {0.0f, 0.0f, 17.0f}},
                                                {0.0f, 0.0f, -8.0f},
                                                {{{0.0f, 0.0f, 1.0f}, 17.0f}},
                                                {0.0f, 0.0f, 9.0f}}),
                         [](const ::testing::TestParamInfo<Walk>& _info)
                         { return std::string(_info.param.name); });

} // namespace
