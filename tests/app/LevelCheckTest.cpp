// jetwash level check: one small bad level file per check, each refused with its exact
// "file:line: field:" and status 1; the good one they all come from passes.

#include "LevelCommand.h"
#include "game/content/LevelUvCheck.h"

#include <gtest/gtest.h>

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

} // namespace
