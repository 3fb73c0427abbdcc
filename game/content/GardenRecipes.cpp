/*
 * Builds garden props out of blocks, cylinders, spheres and capsules, and lists them as recipes.
 * Each builder reads its named values, creates a ModelBuilder with its part names, adds geometry
 * to those parts and returns Finish(). The builders share no state, and all stand their model on y
 * = 0, centred on X. The table at the end pairs each builder with its value ranges and part names,
 * so a renamed value or part must change in both places.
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

// Garden things: fences, patio slabs, benches and gnomes.

BuiltModel FenceRun(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float height = Get(_v, "height");
    const int slats = Count(_v, "slats");
    ModelBuilder b({"boards", "rails", "posts"});
    // Enough posts that no span exceeds 2 m: a 6 m run gets four, 2 m apart. The minimum of two
    // also keeps the division by posts - 1 valid.
    const int posts = std::max(2, static_cast<int>(std::ceil(length / 2.0f)) + 1);
    for (int i = 0; i < posts; ++i)
    {
        const float x = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts - 1);
        b.Block("posts", {x, (height + 0.1f) * 0.5f, 0.0f}, {0.1f, height + 0.1f, 0.1f}, kNegY);
    }
    for (const float y : {height * 0.25f, height * 0.78f})
    {
        // The rails' back faces meet the posts' front at z = -0.05; their own front, at -0.09, is
        // where the boards' backs sit.
        b.Block("rails", {0.0f, y, -0.07f}, {length, 0.08f, 0.04f}, 0);
    }
    // Boards in front of the rails (the -Z side faces the player), a small gap between them.
    const float pitch = length / static_cast<float>(slats);
    for (int i = 0; i < slats; ++i)
    {
        const float x = -length * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
        // Boards span y = 0.04 to height, clear of the ground and 0.1 below the post tops. With 24
        // slats over 6 m the pitch is 0.25, leaving gaps of 0.035.
        b.Block("boards", {x, height * 0.5f + 0.02f, -0.1f}, {pitch * 0.86f, height - 0.04f, 0.02f}, kNegY);
    }
    return b.Finish();
}

BuiltModel PatioSlabs(const RecipeValues& _v)
{
    const int columns = Count(_v, "columns");
    const int rows = Count(_v, "rows");
    const float slab = Get(_v, "slabSize");
    const float gap = Get(_v, "gap");
    const float thickness = Get(_v, "thickness");
    ModelBuilder b({"slabs"});
    const float pitch = slab + gap;
    for (int j = 0; j < rows; ++j)
    {
        for (int i = 0; i < columns; ++i)
        {
            // Centres the grid on the origin: five columns at a pitch of 0.615 run from x = -1.23
            // to 1.23.
            const float x = (static_cast<float>(i) - static_cast<float>(columns - 1) * 0.5f) * pitch;
            const float z = (static_cast<float>(j) - static_cast<float>(rows - 1) * 0.5f) * pitch;
            // Only the top and the edge of the outer slabs can be reached; inner edges touch.
            unsigned skip = kNegY;
            // A side is dropped when a neighbour lies that way, so a corner slab keeps two sides
            // and a single slab all four.
            skip |= i > 0 ? kNegX : 0u;
            skip |= i + 1 < columns ? kPosX : 0u;
            skip |= j > 0 ? kNegZ : 0u;
            skip |= j + 1 < rows ? kPosZ : 0u;
            b.Block("slabs", {x, thickness * 0.5f, z}, {slab, thickness, slab}, skip);
        }
    }
    return b.Finish();
}

BuiltModel GardenBench(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const int slats = Count(_v, "slats");
    ModelBuilder b({"seat", "frame"});
    const float depth = 0.45f;
    const float seatY = 0.45f;
    // The seat depth is fixed, so more slats means narrower ones: four give a pitch of 0.1125 and
    // boards 0.09 deep.
    const float slat = depth / static_cast<float>(slats);
    for (int i = 0; i < slats; ++i)
    {
        b.Block("seat", {0.0f, seatY, -depth * 0.5f + slat * (static_cast<float>(i) + 0.5f)},
                {length, 0.04f, slat * 0.8f}, 0);
    }
    // Backrest: slats leaning back behind the seat (+Z is the back).
    for (int i = 0; i < 3; ++i)
    {
        // Each backrest slat sits 0.13 higher and 0.03 further back than the one below.
        const float y = seatY + 0.14f + static_cast<float>(i) * 0.13f;
        b.Block("seat",
                Place({0.0f, y, depth * 0.5f + 0.03f + static_cast<float>(i) * 0.03f}, {-12.0f, 0.0f, 0.0f}),
                {length, 0.09f, 0.03f}, 0);
    }
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = side * (length * 0.5f - 0.08f);
        // The front leg stops at 0.43, the underside of the 0.04 thick seat slats.
        b.Block("frame", {x, seatY * 0.5f - 0.01f, -depth * 0.4f}, {0.06f, seatY - 0.02f, 0.06f}, kNegY);
        b.Block("frame", {x, (seatY + 0.5f) * 0.5f + 0.1f, depth * 0.45f}, {0.06f, seatY + 0.5f, 0.06f},
                kNegY);
        b.Block("frame", {x, seatY + 0.2f, -0.02f}, {0.05f, 0.05f, depth + 0.1f}, 0);
    }
    return b.Finish();
}

BuiltModel Gnome(const RecipeValues& _v)
{
    // Every size and offset below is for a 0.6 m gnome and is multiplied by s, so proportions hold
    // at any height; 1.2 gives s = 2.
    const float s = Get(_v, "height") / 0.6f;
    ModelBuilder b({"coat", "hat", "face", "beard"});
    b.Mesh("coat", Primitives::Cylinder(0.12f * s, 0.3f * s, 16), Place({0.0f, 0.15f * s, 0.0f}));
    b.Mesh("face", Primitives::Sphere(0.09f * s, 16, 10), Place({0.0f, 0.37f * s, 0.0f}));
    // Pushed towards -Z, the beard reaches 0.13 forward against the face's 0.09, so it shows in
    // front.
    b.Mesh("beard", Primitives::Sphere(0.07f * s, 12, 8), Place({0.0f, 0.32f * s, -0.06f * s}));
    b.Mesh("hat", Primitives::Capsule(0.07f * s, 0.28f * s, 12, 4),
           Place({0.0f, 0.5f * s, 0.01f * s}, {8.0f, 0.0f, 0.0f}));
    return b.Finish();
}

// --- Environment ------------------------------------------------------------------------------
} // namespace

// Each value lists its minimum, maximum and default. The slat minimums stay above zero because the
// builders divide by those counts.
std::vector<ModelRecipe> GardenRecipes()
{
    return {
        {"fenceRun",
         {{"length", 1.0f, 20.0f, 6.0f}, {"height", 0.5f, 2.2f, 1.2f}, {"slats", 2.0f, 80.0f, 24.0f}},
         {"boards", "rails", "posts"},
         FenceRun},
        {"patioSlabs",
         {{"columns", 1.0f, 14.0f, 5.0f},
          {"rows", 1.0f, 14.0f, 4.0f},
          {"slabSize", 0.3f, 1.5f, 0.6f},
          {"gap", 0.0f, 0.1f, 0.015f},
          {"thickness", 0.02f, 0.2f, 0.05f}},
         {"slabs"},
         PatioSlabs},
        {"gardenBench",
         {{"length", 0.8f, 2.5f, 1.5f}, {"slats", 2.0f, 8.0f, 4.0f}},
         {"seat", "frame"},
         GardenBench},
        {"gnome", {{"height", 0.3f, 1.2f, 0.6f}}, {"coat", "hat", "face", "beard"}, Gnome},
    };
}

} // namespace jetwash::recipes
