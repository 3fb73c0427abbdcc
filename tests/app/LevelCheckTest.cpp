// jetwash level check: one small bad level file per check, each refused with its exact
// "file:line: field:" and status 1; the good one they all come from passes. Below, the reach
// check's parts against plain references.

#include "LevelCommand.h"
#include "game/content/JetReach.h"
#include "game/content/LevelGeometry.h"
#include "game/content/LevelUvCheck.h"
#include "game/content/StandingPlaces.h"
#include "game/content/TriangleTree.h"
#include "game/gameplay/PlayerReachModel.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace
{

std::string Fixture(const std::string& _name)
{
    return std::string(LEVEL_CHECK_FIXTURES) + "/" + _name + ".json";
}

struct Checked
{
    int status;
    std::string out;
};

Checked Check(const std::string& _name)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = jetwash::CheckLevelFiles({Fixture(_name)}, {}, out, err);
    return {status, out.str()};
}

TEST(LevelCheck, TheGoodFixturePasses)
{
    const Checked checked = Check("good");
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, "");
}

TEST(LevelCheck, EachBadFixtureIsReportedAtItsField)
{
    const struct
    {
        const char* fixture;
        const char* where; // line: field:
    } cases[] = {
        {"load_error", ":84: cleaningManager.rayDistance: "},
        {"duplicate_name", ":130: cleanableObjects[1].sceneObject: "},
        {"end_past_clip", ":191: cutScenes.end.endTime: "},
        {"spawn_in_collider", ":90: levelController.spawnPoint.position: the player stands inside "},
        {"spawn_off_ground", ":90: levelController.spawnPoint.position: no ground "},
        {"object_off_ground", ":105: cleanableObjects[0].model.position: outside the walkable ground"},
        // Dirt out of the jet's reach: a pen of walls taller than any nozzle, slabs on a terrace
        // no step leads up to, and a wall across the whole lawn between the player and the gnome.
        {"reach_boxed_in", ":216: cleanableObjects[0]: only 0% of its dirt can be reached from where a "
                           "player can stand, 49% needed"},
        {"reach_too_high", ":123: cleanableObjects[0]: only 0% of its dirt can be reached from where a "
                           "player can stand, 25% needed"},
        {"reach_behind_wall", ":129: cleanableObjects[0]: only 0% of its dirt can be reached from where a "
                              "player can stand, 49% needed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        const Checked checked = Check(c.fixture);
        EXPECT_EQ(checked.status, 1);
        const std::string prefix = Fixture(c.fixture) + c.where;
        EXPECT_EQ(checked.out.rfind(prefix, 0), 0u) << checked.out;
        // One problem, one line.
        EXPECT_EQ(checked.out.find('\n'), checked.out.size() - 1) << checked.out;
    }
}

TEST(LevelCheck, EveryFileIsCheckedAndAMissingOneFails)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = jetwash::CheckLevelFiles(
        {Fixture("spawn_off_ground"), Fixture("good"), Fixture("no_such_level")}, {}, out, err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.str().find("spawn_off_ground.json:90:"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("no_such_level.json"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "level check: 3 files, 2 problems in 2 files\n");
}

// Two triangles over one square of texture space: every texel they cover is covered twice.
// The same square split along its diagonal only shares the texels on the diagonal.
TEST(LevelCheck, UvOverlapShareTellsSharedEdgesFromOverlaps)
{
    engine::MeshData quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    EXPECT_LT(jetwash::UvOverlapShare(quad, 64), 0.02f);

    engine::MeshData twice = quad;
    twice.indices = {0, 1, 2, 0, 1, 2};
    EXPECT_GT(jetwash::UvOverlapShare(twice, 64), 0.99f);
}

// The tree answers as a plain walk over every mesh does, for rays and spheres thrown at random
// over the boxed-in fixture's walls, gnome, shed and lawn.
TEST(LevelCheck, TheTriangleTreeAgreesWithEveryMeshTriedInTurn)
{
    const jetwash::LoadedLevelFile loaded = jetwash::LoadLevelFile(Fixture("reach_boxed_in"));
    ASSERT_TRUE(loaded.level) << loaded.error;
    const std::vector<jetwash::WorldMesh> meshes = jetwash::LevelWorldMeshes(*loaded.level);
    const jetwash::TriangleTree tree(meshes);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-4.0f, 7.0f);
    std::uniform_real_distribution<float> up(0.0f, 4.5f);
    int hits = 0;
    int touches = 0;
    for (int i = 0; i < 400; ++i)
    {
        const engine::Vector3 from(across(random), up(random), across(random));
        const engine::Vector3 to(across(random), up(random), across(random));
        const engine::Vector3 way = glm::normalize(to - from);
        std::optional<float> nearest;
        int nearestMesh = -1;
        bool touched = false;
        for (size_t m = 0; m < meshes.size(); ++m)
        {
            const std::optional<float> hit = jetwash::RayHit(meshes[m], from, way, 20.0f);
            if (hit && (!nearest || *hit < *nearest))
            {
                nearest = hit;
                nearestMesh = static_cast<int>(m);
            }
            touched = touched || jetwash::DistanceToMesh(meshes[m], from) < 0.3f;
        }
        const std::optional<jetwash::TreeHit> hit = tree.Ray(from, way, 20.0f);
        ASSERT_EQ(hit.has_value(), nearest.has_value()) << i;
        if (hit)
        {
            EXPECT_NEAR(hit->distance, *nearest, 1e-4f) << i;
            // Where two walls meet, either may be named; the one named is hit there.
            const std::optional<float> named =
                jetwash::RayHit(meshes[static_cast<size_t>(hit->mesh)], from, way, 20.0f);
            EXPECT_TRUE(hit->mesh == nearestMesh || (named && std::fabs(*named - *nearest) < 1e-4f)) << i;
            ++hits;
        }
        EXPECT_EQ(tree.Touches(from, 0.3f), touched) << i;
        touches += touched ? 1 : 0;
    }
    EXPECT_GT(hits, 100); // the table tried both ways
    EXPECT_GT(touches, 5);
}

// The jet's axis is turned onto the point from either posture, the nozzle swinging with the
// head; past the look's limits there is no aim.
TEST(LevelCheck, TheAimTurnsTheJetsAxisOntoThePoint)
{
    const jetwash::PlayerReach player = jetwash::GamePlayerReach();
    const struct
    {
        engine::Vector3 target;
        float tilt;
    } cases[] = {{{0.0f, 0.3f, 3.0f}, 0.0f},
                 {{2.0f, 2.5f, 1.0f}, 0.0f},
                 {{-3.0f, 1.0f, -4.0f}, 5.0f},
                 {{0.5f, 0.0f, 1.2f}, -5.0f}};
    for (const auto& c : cases)
    {
        for (const jetwash::BodyPosture& posture : {player.standing, player.sitting})
        {
            SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z << " eye "
                                            << posture.eyeHeight);
            const engine::Vector3 eye(0.0f, posture.eyeHeight, 0.0f);
            const std::optional<jetwash::NozzleAim> aim =
                jetwash::AimAt(eye, posture, c.target, player, c.tilt);
            ASSERT_TRUE(aim);
            EXPECT_NEAR(glm::distance(aim->nozzle, eye), glm::length(posture.nozzle), 1e-4f);
            const engine::Vector3 towards = glm::normalize(c.target - aim->nozzle);
            const float off = glm::degrees(std::acos(std::min(1.0f, glm::dot(towards, aim->jet))));
            EXPECT_NEAR(off, std::fabs(c.tilt), 0.5f);
            // Tilted up, the axis passes above the point.
            EXPECT_GE(glm::normalize(aim->jet).y - towards.y, c.tilt > 0.0f ? 0.0f : -1.0f);
        }
    }
    jetwash::PlayerReach level = player;
    level.minimumPitch = -1.0f;
    level.maximumPitch = 1.0f;
    EXPECT_FALSE(jetwash::AimAt({0.0f, 1.6f, 0.0f}, level.standing, {0.0f, 0.0f, 1.5f}, level));
}

// The walk goes up what a step climbs and nothing higher: slabs 15 cm thick are walked onto, a
// wall half a metre high and a metre thick is not, though the body would fit on top of it.
TEST(LevelCheck, TheWalkClimbsStepsButNotWalls)
{
    const auto piece =
        [](const char* _name, const char* _recipe, jetwash::RecipeValues _values, engine::Vector3 _at)
    {
        jetwash::EnvironmentPiece made;
        made.sceneObjectName = _name;
        made.model = {_recipe, std::move(_values), _at, engine::Vector3(0.0f)};
        return made;
    };
    jetwash::LevelFile level;
    level.environment.pieces = {
        piece("Lawn", "ground", {{"width", 12.0f}, {"depth", 12.0f}}, {0.0f, 0.0f, 0.0f}),
        piece("Step", "patioSlabs", {{"columns", 4.0f}, {"rows", 4.0f}, {"thickness", 0.15f}},
              {-3.0f, 0.0f, 2.0f}),
        piece("Wall", "wall", {{"length", 4.0f}, {"height", 0.5f}, {"thickness", 1.0f}}, {3.0f, 0.0f, 2.0f})};
    const jetwash::TriangleTree world(jetwash::LevelWorldMeshes(level));
    const std::vector<engine::Vector3> places = jetwash::StandingPlaces(
        world, {0.0f, 0.0f, -3.0f}, jetwash::GamePlayerReach(), {{-6.0f, -6.0f}, {6.0f, 6.0f}});
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.front(), engine::Vector3(0.0f, 0.0f, -3.0f)) << "the spawn point first";
    int onSlabs = 0;
    int onWall = 0;
    int byWall = 0;
    for (const engine::Vector3& place : places)
    {
        onSlabs += std::fabs(place.y - 0.15f) < 0.01f ? 1 : 0;
        onWall += place.y > 0.3f ? 1 : 0;
        byWall +=
            place.y < 0.01f && std::fabs(place.x - 3.0f) < 1.0f && std::fabs(place.z - 2.0f) < 0.5f ? 1 : 0;
    }
    EXPECT_GT(onSlabs, 20);
    EXPECT_EQ(onWall, 0);
    EXPECT_EQ(byWall, 0) << "nobody stands inside the wall";
}

} // namespace
