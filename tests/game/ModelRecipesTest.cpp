// Every model recipe, at its fallbacks and at the ends of its parameter ranges: the surface lies
// in the unit square of texture coordinates with no two triangles sharing area (a dirt mask
// texel belongs to one spot of the surface), every triangle has texture area of its own, and
// the mesh stays small enough for a phone.

#include "game/content/ModelRecipes.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace jetwash;

namespace
{

constexpr int kGrid = 1024;

float Cross(const engine::Vector2& _a, const engine::Vector2& _b, const engine::Vector2& _c)
{
    return (_b.x - _a.x) * (_c.y - _a.y) - (_b.y - _a.y) * (_c.x - _a.x);
}

// Grid cells whose centre lies strictly inside two or more triangles' texture areas.
int OverlappingCells(const engine::MeshData& _mesh)
{
    std::vector<std::uint8_t> hits(static_cast<size_t>(kGrid) * kGrid, 0);
    int overlapping = 0;
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const engine::Vector2 a = _mesh.uvs[_mesh.indices[i]] * float(kGrid);
        const engine::Vector2 b = _mesh.uvs[_mesh.indices[i + 1]] * float(kGrid);
        const engine::Vector2 c = _mesh.uvs[_mesh.indices[i + 2]] * float(kGrid);
        const float area = Cross(a, b, c);
        const float sign = area > 0 ? 1.0f : -1.0f;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(kGrid - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(kGrid - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                const engine::Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Strictly inside: a centre on an edge two neighbours share belongs to neither.
                const float eps = 1e-4f * std::fabs(area);
                if (sign * Cross(a, b, p) > eps && sign * Cross(b, c, p) > eps && sign * Cross(c, a, p) > eps)
                {
                    std::uint8_t& cell = hits[static_cast<size_t>(y) * kGrid + static_cast<size_t>(x)];
                    overlapping += cell == 1 ? 1 : 0;
                    cell = std::min<std::uint8_t>(cell + 1, 2);
                }
            }
        }
    }
    return overlapping;
}

struct Variant
{
    const char* label;
    RecipeValues values;
};

std::vector<Variant> Variants(const ModelRecipe& _recipe)
{
    RecipeValues low;
    RecipeValues high;
    for (const RecipeParameter& parameter : _recipe.parameters)
    {
        low[parameter.name] = parameter.min;
        high[parameter.name] = parameter.max;
    }
    return {{"fallbacks", {}}, {"smallest", low}, {"largest", high}};
}

TEST(ModelRecipesTest, EverySurfaceHasTextureAreaOfItsOwnInsideTheUnitSquare)
{
    // The check itself sees a surface laid twice over the same texture area.
    engine::MeshData twice = BuildModel("gnome", {}).mesh;
    const size_t half = twice.indices.size();
    for (size_t i = 0; i < half; ++i)
    {
        twice.indices.push_back(twice.indices[i]);
    }
    ASSERT_GT(OverlappingCells(twice), 100);

    ASSERT_GE(ModelRecipes().size(), 13u);
    for (const ModelRecipe& recipe : ModelRecipes())
    {
        for (const Variant& variant : Variants(recipe))
        {
            SCOPED_TRACE(recipe.name + " at its " + variant.label);
            const BuiltModel model = BuildModel(recipe.name, variant.values);
            const engine::MeshData& mesh = model.mesh;
            ASSERT_GT(mesh.triangleCount(), 0);
            EXPECT_LE(mesh.triangleCount(), 5000);
            ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
            ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
            for (const engine::Vector2& uv : mesh.uvs)
            {
                ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)
                    << uv.x << ", " << uv.y;
            }
            int flat = 0;
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            {
                const auto& p = mesh.positions;
                const auto& t = mesh.uvs;
                const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
                const float surface = glm::length(glm::cross(p[b] - p[a], p[c] - p[a]));
                flat += surface > 1e-6f && std::fabs(Cross(t[a], t[b], t[c])) < 1e-12f ? 1 : 0;
            }
            EXPECT_EQ(flat, 0) << "triangles with a surface but no texture area";
            EXPECT_LE(OverlappingCells(mesh), 2) << "texture areas shared by two triangles";
        }
    }
}

// A level names its recipe: two families giving one name would leave one of them unreachable.
TEST(ModelRecipesTest, EveryRecipeHasANameOfItsOwn)
{
    std::set<std::string> names;
    for (const ModelRecipe& recipe : ModelRecipes())
    {
        EXPECT_TRUE(names.insert(recipe.name).second) << recipe.name << " is given twice";
    }
}

TEST(ModelRecipesTest, PartsNameWhereTheirSurfaceLies)
{
    for (const ModelRecipe& recipe : ModelRecipes())
    {
        SCOPED_TRACE(recipe.name);
        const BuiltModel model = BuildModel(recipe.name, {});
        ASSERT_EQ(model.parts.size(), recipe.parts.size());
        for (size_t p = 0; p < model.parts.size(); ++p)
        {
            EXPECT_EQ(model.parts[p].name, recipe.parts[p]);
            EXPECT_FALSE(model.parts[p].rects.empty()) << model.parts[p].name << " has no surface";
            EXPECT_EQ(model.parts[p].rects.size(), model.parts[p].metres.size());
        }
        // Every vertex lies in one of the parts' rectangles.
        for (const engine::Vector2& uv : model.mesh.uvs)
        {
            bool inside = false;
            for (const ModelPart& part : model.parts)
            {
                for (const engine::Vector4& r : part.rects)
                {
                    inside = inside || (uv.x >= r.x - 1e-5f && uv.x <= r.x + r.z + 1e-5f &&
                                        uv.y >= r.y - 1e-5f && uv.y <= r.y + r.w + 1e-5f);
                }
            }
            ASSERT_TRUE(inside) << uv.x << ", " << uv.y;
        }
    }
}

TEST(ModelRecipesTest, ParametersShapeTheModelAndUnknownRecipesGiveNothing)
{
    // More slats, more boards; a longer car reaches further.
    EXPECT_GT(BuildModel("fenceRun", {{"slats", 40}}).mesh.triangleCount(),
              BuildModel("fenceRun", {{"slats", 10}}).mesh.triangleCount());
    const auto reach = [](const BuiltModel& _model)
    {
        float z = 0.0f;
        for (const engine::Vector3& p : _model.mesh.positions)
        {
            z = std::max(z, p.z);
        }
        return z;
    };
    EXPECT_GT(reach(BuildModel("car", {{"length", 5.0f}})),
              reach(BuildModel("car", {{"length", 3.5f}})) + 0.5f);
    // Models stand on the ground.
    for (const engine::Vector3& p : BuildModel("van", {}).mesh.positions)
    {
        ASSERT_GE(p.y, -1e-4f);
    }
    EXPECT_EQ(BuildModel("spaceship", {}).mesh.triangleCount(), 0);
    EXPECT_EQ(FindModelRecipe("spaceship"), nullptr);
}

} // namespace
