#pragma once

// Meshes of the level's objects, made in code from a recipe name and a few numbers. Every
// recipe lays its surface out over the unit square of texture coordinates without two
// triangles sharing any area, so a dirt mask has a pixel of its own for every washable spot.
// Faces nobody can reach (an underside on the ground, a back against a wall) are left out, so
// they hold no dirt the player could never wash off. Models stand on y = 0, centred on x and
// z, facing +Z. Cost: linear in the triangles made (at most a few thousand per model).

#include "engine/core/MeshData.h"

#include <map>
#include <string>
#include <vector>

namespace jetwash
{

struct RecipeParameter
{
    std::string name;
    float min;
    float max;
    float fallback; // when the level file does not set it
};

// Parameter values by name, as a level file gives them.
using RecipeValues = std::map<std::string, float>;

// A named part of a model (body, glass, wheels...) and where its surface lies in the texture:
// rectangles x, y = lower-left corner, z, w = size. A main texture colours each part and
// paints its patterns (boards, bricks) at their size in metres.
struct ModelPart
{
    std::string name;
    std::vector<engine::Vector4> rects;
    std::vector<engine::Vector2> metres; // per rectangle: the surface's size along u and v
};

struct BuiltModel
{
    engine::MeshData mesh;
    std::vector<ModelPart> parts; // in the recipe's order of part names
};

struct ModelRecipe
{
    std::string name;
    std::vector<RecipeParameter> parameters;
    std::vector<std::string> parts;
    // Gets every parameter, those the file left out at their fallback.
    BuiltModel (*build)(const RecipeValues& _values);
    // One piece over the whole unit square, so a texture may repeat over it; the others share
    // an atlas, where a repeat would reach into the neighbouring pieces.
    bool tiles = false;
};

// Every recipe, cleanable objects and environment pieces alike.
const std::vector<ModelRecipe>& ModelRecipes();
const ModelRecipe* FindModelRecipe(const std::string& _name);

// The values with the recipe's fallbacks filled in; names it does not know are dropped.
RecipeValues WithFallbacks(const ModelRecipe& _recipe, const RecipeValues& _values);

// Builds the model; an unknown recipe gives an empty one.
BuiltModel BuildModel(const std::string& _recipe, const RecipeValues& _values);

} // namespace jetwash
