/*
 * Gathers the recipe families into one list and builds models from it by name. BuildModel looks
 * the recipe up, passes the caller's values through WithFallbacks and gives the result to the
 * recipe's build function. The list is made on first use and then kept unchanged, so pointers from
 * FindModelRecipe stay valid.
 */
#include "game/content/ModelRecipes.h"

#include "game/content/RecipeFamilies.h"

#include <algorithm>

namespace jetwash
{

namespace
{
std::vector<ModelRecipe> MakeRecipes()
{
    std::vector<ModelRecipe> all;
    for (std::vector<ModelRecipe> (*family)() :
         {recipes::VehicleRecipes, recipes::GardenRecipes, recipes::BuildingRecipes, recipes::AircraftRecipes,
          recipes::SceneryRecipes, recipes::RoadRecipes, recipes::FarmAndTownRecipes,
          recipes::SkyAndSeaRecipes, recipes::PlaceRecipes})
    {
        for (ModelRecipe& recipe : family())
        {
            all.push_back(std::move(recipe));
        }
    }
    return all;
}
} // namespace

const std::vector<ModelRecipe>& ModelRecipes()
{
    static const std::vector<ModelRecipe> recipes = MakeRecipes();
    return recipes;
}

const ModelRecipe* FindModelRecipe(const std::string& _name)
{
    for (const ModelRecipe& recipe : ModelRecipes())
    {
        // Should two families use the same name, the one listed earlier in MakeRecipes wins.
        if (recipe.name == _name)
        {
            return &recipe;
        }
    }
    return nullptr;
}

RecipeValues WithFallbacks(const ModelRecipe& _recipe, const RecipeValues& _values)
{
    RecipeValues values;
    for (const RecipeParameter& parameter : _recipe.parameters)
    {
        const auto it = _values.find(parameter.name);
        // Given values are clamped, fallbacks are used as they stand: a skateBowl size of 50
        // becomes 30, a missing one 14.
        values[parameter.name] =
            it == _values.end() ? parameter.fallback : std::clamp(it->second, parameter.min, parameter.max);
    }
    return values;
}

BuiltModel BuildModel(const std::string& _recipe, const RecipeValues& _values)
{
    const ModelRecipe* recipe = FindModelRecipe(_recipe);
    return recipe ? recipe->build(WithFallbacks(*recipe, _values)) : BuiltModel{};
}

} // namespace jetwash
