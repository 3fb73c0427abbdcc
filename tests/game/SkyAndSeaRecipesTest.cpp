// The promises the sea and sky recipes make to the levels built on them: a yacht's deck lies
// inside its bulwark and around its cabin, a seaplane's floats keep above the water and its wing
// clears a person's head, and an airliner's washable surface is what the jet reaches from the
// apron while the crown laid over it faces the sky.

#include "game/content/ModelRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace jetwash;

namespace
{

struct Vertex
{
    engine::Vector3 position;
    engine::Vector3 normal;
};

// The vertices of one part: those whose texture coordinate lies in one of its rectangles.
std::vector<Vertex> PartVertices(const BuiltModel& _model, const std::string& _part)
{
    std::vector<Vertex> vertices;
    for (const ModelPart& part : _model.parts)
    {
        if (part.name != _part)
        {
            continue;
        }
        for (size_t i = 0; i < _model.mesh.uvs.size(); ++i)
        {
            const engine::Vector2& uv = _model.mesh.uvs[i];
            for (const engine::Vector4& r : part.rects)
            {
                if (uv.x >= r.x - 1e-5f && uv.x <= r.x + r.z + 1e-5f && uv.y >= r.y - 1e-5f &&
                    uv.y <= r.y + r.w + 1e-5f)
                {
                    vertices.push_back({_model.mesh.positions[i], _model.mesh.normals[i]});
                    break;
                }
            }
        }
    }
    return vertices;
}

std::vector<Vertex> AllVertices(const BuiltModel& _model)
{
    std::vector<Vertex> vertices;
    for (size_t i = 0; i < _model.mesh.positions.size(); ++i)
    {
        vertices.push_back({_model.mesh.positions[i], _model.mesh.normals[i]});
    }
    return vertices;
}

// The fallbacks and both ends of every range.
std::vector<RecipeValues> Shapes(const std::string& _recipe)
{
    RecipeValues low;
    RecipeValues high;
    for (const RecipeParameter& parameter : FindModelRecipe(_recipe)->parameters)
    {
        low[parameter.name] = parameter.min;
        high[parameter.name] = parameter.max;
    }
    return {{}, low, high};
}

TEST(SkyAndSeaRecipesTest, AYachtsDeckLiesInsideItsBulwarkAndAroundItsCabin)
{
    for (const RecipeValues& shape : Shapes("yachtDeck"))
    {
        const std::vector<Vertex> deck = AllVertices(BuildModel("yachtDeck", shape));
        const std::vector<Vertex> bulwark = PartVertices(BuildModel("yachtHull", shape), "bulwark");
        ASSERT_FALSE(deck.empty());
        ASSERT_FALSE(bulwark.empty());
        // The cabin's footprint, from the foot of its walls.
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        const float deckY = deck.front().position.y;
        for (const Vertex& v : PartVertices(BuildModel("yachtCabin", shape), "walls"))
        {
            if (v.position.y < deckY + 0.1f)
            {
                x0 = std::min(x0, v.position.x);
                x1 = std::max(x1, v.position.x);
                z0 = std::min(z0, v.position.z);
                z1 = std::max(z1, v.position.z);
            }
        }
        ASSERT_LT(x0, x1);
        // The foot of the bulwark's inner face: its half-width along the hull, straight between
        // the hull's sections.
        std::map<float, float> foot;
        for (const Vertex& b : bulwark)
        {
            if (std::fabs(b.position.y - deckY) < 0.01f)
            {
                foot[b.position.z] = std::max(foot[b.position.z], std::fabs(b.position.x));
            }
        }
        ASSERT_GE(foot.size(), 2u);
        const auto reachAt = [&](float _z)
        {
            auto after = foot.lower_bound(_z);
            if (after == foot.end())
            {
                return std::prev(after)->second;
            }
            if (after == foot.begin())
            {
                return after->second;
            }
            const auto before = std::prev(after);
            const float t = (_z - before->first) / (after->first - before->first);
            return before->second + (after->second - before->second) * t;
        };
        int outside = 0;
        int underCabin = 0;
        for (const Vertex& v : deck)
        {
            outside += std::fabs(v.position.x) > reachAt(v.position.z) + 1e-3f ? 1 : 0;
            underCabin += v.position.x > x0 + 0.01f && v.position.x < x1 - 0.01f &&
                                  v.position.z > z0 + 0.01f && v.position.z < z1 - 0.01f
                              ? 1
                              : 0;
        }
        EXPECT_EQ(outside, 0) << "deck beyond the bulwark";
        EXPECT_EQ(underCabin, 0) << "deck hidden under the cabin, where no jet reaches";
    }
}

TEST(SkyAndSeaRecipesTest, ASeaplanesFloatsKeepAboveTheWaterAndItsWingClearsAPersonsHead)
{
    for (const RecipeValues& shape : Shapes("seaplane"))
    {
        const BuiltModel floats = BuildModel("seaplaneFloats", shape);
        float lowest = 1e9f;
        for (const Vertex& v : AllVertices(floats))
        {
            lowest = std::min(lowest, v.position.y);
        }
        EXPECT_GE(lowest, 0.0f) << "float surface under the water line, out of reach";
        EXPECT_LT(lowest, 0.15f) << "the floats should sit in the water";
        // Out past the struts the wing is overhead: someone on a pontoon walks under it.
        const float span = shape.count("wingSpan") ? shape.at("wingSpan") : 13.0f;
        int low = 0;
        int overhead = 0;
        for (const Vertex& v : AllVertices(BuildModel("seaplane", shape)))
        {
            if (std::fabs(v.position.x) > span * 0.25f + 0.15f)
            {
                ++overhead;
                low += v.position.y < 0.3f + 1.95f ? 1 : 0;
            }
        }
        EXPECT_GT(overhead, 0);
        EXPECT_EQ(low, 0);
    }
}

TEST(SkyAndSeaRecipesTest, AnAirlinersWashableSurfaceFacesTheApronAndItsCrownTheSky)
{
    for (const RecipeValues& shape : Shapes("airliner"))
    {
        const BuiltModel washable = BuildModel("airliner", shape);
        for (const char* part : {"fuselage", "wings"})
        {
            SCOPED_TRACE(part);
            const std::vector<Vertex> vertices = PartVertices(washable, part);
            ASSERT_FALSE(vertices.empty());
            const auto upward = std::count_if(vertices.begin(), vertices.end(),
                                              [](const Vertex& _v) { return _v.normal.y > 0.3f; });
            EXPECT_EQ(upward, 0) << "a face towards the sky, which no jet from the ground reaches";
        }
        const BuiltModel top = BuildModel("airlinerTop", shape);
        for (const char* part : {"crown", "wings"})
        {
            SCOPED_TRACE(part);
            const std::vector<Vertex> vertices = PartVertices(top, part);
            ASSERT_FALSE(vertices.empty());
            const auto downward = std::count_if(vertices.begin(), vertices.end(),
                                                [](const Vertex& _v) { return _v.normal.y <= 0.0f; });
            EXPECT_EQ(downward, 0) << "the scenery crown should hold only what faces up";
        }
    }
}

} // namespace
