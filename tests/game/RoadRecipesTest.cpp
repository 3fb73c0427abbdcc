// The road family's particulars: a tall model keeps only what someone on the ground can wash,
// its unreachable top is a scenery model that sits exactly on it, and the monster truck's flames
// lick back from the nose on both flanks. Soot and grease grime each have a look of their own.

#include "game/content/DirtMaskRecipes.h"
#include "game/content/MainTextureRecipes.h"
#include "game/content/ModelRecipes.h"
#include "game/content/UvCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace jetwash;

namespace
{

struct Extent
{
    engine::Vector3 min{1e9f};
    engine::Vector3 max{-1e9f};
};

Extent ExtentOf(const engine::MeshData& _mesh)
{
    Extent e;
    for (const engine::Vector3& p : _mesh.positions)
    {
        e.min = glm::min(e.min, p);
        e.max = glm::max(e.max, p);
    }
    return e;
}

std::vector<RecipeValues> Sizes(const std::string& _recipe)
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

TEST(RoadRecipesTest, TallModelsLeaveTheirTopsToASceneryModelThatSitsOnThem)
{
    // Eyes at 1.6 m never see a flat face that looks up from above 1.7 m (a tilted one they
    // may, from far enough away).
    constexpr float kAboveReach = 1.7f;
    struct Pair
    {
        const char* cleanable;
        const char* cover;
    };
    for (const Pair pair : {Pair{"cityBus", "cityBusRoof"}, Pair{"monsterTruck", "monsterTruckTop"},
                            Pair{"foodTruck", "foodTruckRoof"}, Pair{"busShelter", "busShelterRoof"}})
    {
        for (const RecipeValues& values : Sizes(pair.cleanable))
        {
            SCOPED_TRACE(std::string(pair.cleanable) + " with " + std::to_string(values.size()) +
                         " values set");
            const engine::MeshData body = BuildModel(pair.cleanable, values).mesh;
            const engine::MeshData cover = BuildModel(pair.cover, values).mesh;
            int unreachable = 0;
            for (size_t i = 0; i + 2 < body.indices.size(); i += 3)
            {
                const engine::Vector3& a = body.positions[body.indices[i]];
                const engine::Vector3& b = body.positions[body.indices[i + 1]];
                const engine::Vector3& c = body.positions[body.indices[i + 2]];
                const engine::Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
                if (normal.y > 0.99f && std::min({a.y, b.y, c.y}) > kAboveReach)
                {
                    ++unreachable;
                    ADD_FAILURE() << "at " << a.x << ", " << a.y << ", " << a.z;
                }
            }
            EXPECT_EQ(unreachable, 0) << "upward faces out of reach";
            // Whatever of the model rises to the cover's height lies under the cover.
            const Extent top = ExtentOf(cover);
            ASSERT_LE(top.min.y, ExtentOf(body).max.y);
            int outside = 0;
            for (const engine::Vector3& p : body.positions)
            {
                const bool under = p.x > top.min.x - 0.05f && p.x < top.max.x + 0.05f &&
                                   p.z > top.min.z - 0.05f && p.z < top.max.z + 0.05f;
                outside += p.y >= top.min.y - 0.01f && !under ? 1 : 0;
            }
            EXPECT_EQ(outside, 0) << "points of the model beside its cover";
        }
    }
}

TEST(RoadRecipesTest, TheTrucksFlamesStartAtTheNoseOnBothFlanks)
{
    const BuiltModel truck = BuildModel("monsterTruck", {});
    const auto flames = std::find_if(truck.parts.begin(), truck.parts.end(),
                                     [](const ModelPart& _part) { return _part.name == "flames"; });
    ASSERT_NE(flames, truck.parts.end());
    ASSERT_EQ(flames->rects.size(), 2u);
    // Where each flank's u = 0 edge lies on the truck.
    for (const engine::Vector4& r : flames->rects)
    {
        int front = 0;
        int back = 0;
        for (size_t v = 0; v < truck.mesh.uvs.size(); ++v)
        {
            const engine::Vector2 uv = truck.mesh.uvs[v];
            if (uv.y < r.y - 1e-5f || uv.y > r.y + r.w + 1e-5f)
            {
                continue;
            }
            if (std::fabs(uv.x - r.x) < 1e-5f)
            {
                front += truck.mesh.positions[v].z > 1.0f ? 1 : -100;
            }
            if (std::fabs(uv.x - r.x - r.z) < 1e-5f)
            {
                back += truck.mesh.positions[v].z < -1.0f ? 1 : -100;
            }
        }
        EXPECT_EQ(front, 2);
        EXPECT_EQ(back, 2);
    }
    // Painted: fire colours at the nose end of a flank, the black paint at its tail.
    constexpr int kSize = 256;
    MainTextureSpec spec;
    spec.surface = {"paintedMetal", {0.1f, 0.1f, 0.12f, 1.0f}};
    spec.parts["flames"] = {"flames", {0.1f, 0.1f, 0.12f, 1.0f}};
    const auto texture = PaintMainTexture(spec, truck, kSize, nullptr);
    const engine::Vector4& r = flames->rects.front();
    const engine::Color nose = texture->GetPixelBilinear(r.x + r.z * 0.03f, r.y + r.w * 0.5f);
    const engine::Color tail = texture->GetPixelBilinear(r.x + r.z * 0.95f, r.y + r.w * 0.5f);
    EXPECT_GT(nose.r, 0.7f);
    EXPECT_GT(nose.r, nose.b + 0.4f);
    EXPECT_LT(tail.r + tail.g + tail.b, 0.5f);
}

TEST(RoadRecipesTest, SootIsAStreakedBlackFilmAndGreaseABrownSmearUnlikeTheOtherKinds)
{
    // A plain square of surface, every texel used.
    constexpr int kSize = 128;
    const std::vector<std::uint8_t> used(static_cast<size_t>(kSize) * kSize, 1);
    const DirtMask soot = MakeDirtMask("soot", kSize, 5, 3, used);
    const DirtMask grease = MakeDirtMask("grease", kSize, 5, 3, used);
    for (const char* other : {"dust", "mud", "moss", "oil", "rust"})
    {
        const DirtMask mask = MakeDirtMask(other, kSize, 5, 3, used);
        EXPECT_NE(std::memcmp(mask.mask->data(), soot.mask->data(), mask.mask->sizeInBytes()), 0) << other;
        EXPECT_NE(std::memcmp(mask.mask->data(), grease.mask->data(), mask.mask->sizeInBytes()), 0) << other;
    }
    EXPECT_LT(soot.color.r + soot.color.g + soot.color.b, 0.8f);
    EXPECT_LT(std::fabs(soot.color.r - soot.color.b), 0.05f) << "a grey, not a tint";
    EXPECT_GT(grease.color.r, grease.color.g);
    EXPECT_GT(grease.color.g, grease.color.b + 0.05f);
    // Soot's streaks run down the surface: it changes far more across them than along them.
    const auto change = [&](const DirtMask& _mask, int _dx, int _dy)
    {
        double sum = 0.0;
        for (int y = 0; y + _dy < kSize; ++y)
        {
            for (int x = 0; x + _dx < kSize; ++x)
            {
                sum += std::abs(_mask.mask->data()[y * kSize + x] -
                                _mask.mask->data()[(y + _dy) * kSize + x + _dx]);
            }
        }
        return sum;
    };
    EXPECT_GT(change(soot, 2, 0), 2.0 * change(soot, 0, 2));
}

} // namespace
