/*
 * Builds simple scenery models from named values and lists the recipes that offer them. The
 * builders read their values with Get; all but the ground gather pieces by part name in a
 * ModelBuilder and end with Finish. Value and part names appear both in the builders and in the
 * table at the end, so a rename must be made in both places.
 */
#include "game/content/RecipeFamilies.h"

#include "engine/render/Primitives.h"
#include "game/content/ModelBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash::recipes
{

namespace
{
using engine::Matrix4;
using engine::MeshData;
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Scenery: ground, walls, hedges and trees.

BuiltModel Ground(const RecipeValues& _v)
{
    // One piece keeping the whole unit square, so a tiled texture repeats cleanly over it.
    const engine::Vector2 size(Get(_v, "width"), Get(_v, "depth"));
    BuiltModel model;
    model.mesh = Primitives::Plane(size, 8);
    model.parts = {{"ground", {{0.0f, 0.0f, 1.0f, 1.0f}}, {size}}};
    return model;
}

BuiltModel Wall(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const float thickness = Get(_v, "thickness");
    ModelBuilder b({"wall", "coping"});
    b.Block("wall", {0.0f, height * 0.5f, 0.0f}, {length, height, thickness}, kNegY | kPosY);
    // The centre lies half the coping's 0.08 thickness above the wall, so it rests on the wall's
    // top and covers the face skipped there: a 1.2 high wall ends at 1.28. No face is skipped
    // here, as the 0.05 overhang shows the underside.
    b.Block("coping", {0.0f, height + 0.04f, 0.0f}, {length + 0.1f, 0.08f, thickness + 0.1f}, 0);
    return b.Finish();
}

BuiltModel Hedge(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const float depth = Get(_v, "depth");
    ModelBuilder b({"leaves"});
    // Length 8 and depth 1 give ceil(7.27) = 8 bushes, with centres from -3.5 to 3.5.
    const int bushes = std::max(1, static_cast<int>(std::ceil(length / (depth * 1.1f))));
    for (int i = 0; i < bushes; ++i)
    {
        const float x = (static_cast<float>(i) - static_cast<float>(bushes - 1) * 0.5f) *
                        (length / static_cast<float>(bushes));
        // Cycles through 0.9, 1.0 and 1.1 by index, so the same values rebuild the same hedge.
        const float wobble = 0.9f + 0.1f * static_cast<float>((i * 7) % 3);
        // Scales about the bush's own centre before moving it. Each is 1.25 spacings wide, so
        // neighbours overlap.
        Matrix4 at = Place({x, height * 0.5f, 0.0f}) *
                     glm::scale(Matrix4(1.0f),
                                Vector3(length / static_cast<float>(bushes) * 1.25f, height * wobble, depth));
        b.Mesh("leaves", Primitives::Sphere(0.5f, 14, 8), at);
    }
    return b.Finish();
}

BuiltModel Tree(const RecipeValues& _v)
{
    const float h = Get(_v, "height");
    const float crown = Get(_v, "crownRadius");
    ModelBuilder b({"trunk", "crown"});
    b.Mesh("trunk", Primitives::Cylinder(h * 0.05f, h * 0.6f, 12), Place({0.0f, h * 0.3f, 0.0f}));
    // With height 6 and crownRadius 2 this sphere spans 2.2 to 6.2 and hides the trunk's top at
    // 3.6.
    b.Mesh("crown", Primitives::Sphere(crown, 18, 10), Place({0.0f, h - crown * 0.9f, 0.0f}));
    b.Mesh("crown", Primitives::Sphere(crown * 0.7f, 14, 8),
           Place({crown * 0.55f, h - crown * 1.3f, crown * 0.3f}));
    b.Mesh("crown", Primitives::Sphere(crown * 0.6f, 14, 8),
           Place({-crown * 0.5f, h - crown * 0.6f, -crown * 0.25f}));
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> SceneryRecipes()
{
    return {
        {"ground",
         {{"width", 0.5f, 400.0f, 60.0f}, {"depth", 0.5f, 400.0f, 60.0f}},
         {"ground"},
         Ground,
         true},
        {"wall",
         {{"length", 0.5f, 60.0f, 8.0f}, {"height", 0.3f, 4.0f, 1.2f}, {"thickness", 0.1f, 1.0f, 0.3f}},
         {"wall", "coping"},
         Wall},
        {"hedge",
         {{"length", 1.0f, 40.0f, 8.0f}, {"height", 0.5f, 3.0f, 1.4f}, {"depth", 0.5f, 2.0f, 1.0f}},
         {"leaves"},
         Hedge},
        {"tree",
         {{"height", 2.0f, 15.0f, 6.0f}, {"crownRadius", 0.8f, 5.0f, 2.0f}},
         {"trunk", "crown"},
         Tree},
    };
}

} // namespace jetwash::recipes
