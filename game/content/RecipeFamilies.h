#pragma once

// The model recipes, family by family, each with its parameter table beside the code that
// reads it. ModelRecipes() joins them; a new family adds its function here and there.

#include "game/content/ModelRecipes.h"

#include <vector>

namespace jetwash::recipes
{

// Road vehicles: cars, pickups and vans, with wheels, glass and lights.
std::vector<ModelRecipe> VehicleRecipes();
// Garden things: fences, patio slabs, benches and gnomes.
std::vector<ModelRecipe> GardenRecipes();
// Buildings with pitched roofs: sheds and houses.
std::vector<ModelRecipe> BuildingRecipes();
// Aircraft and where they are kept.
std::vector<ModelRecipe> AircraftRecipes();
// Scenery: ground, walls, hedges and trees.
std::vector<ModelRecipe> SceneryRecipes();
// Road things: a roadster, a bus, a monster truck, a food truck and their show, depot and arena.
std::vector<ModelRecipe> RoadRecipes();
// Farm and town: tractors, hay, fountains, statues, lamp posts and wind turbines.
std::vector<ModelRecipe> FarmAndTownRecipes();
// The sea and the sky: seaplanes, pontoons, yachts, balloons, airliners and their stairs.
std::vector<ModelRecipe> SkyAndSeaRecipes();
// Places people go: a skate park, a lighthouse, a manor's porch, a playground.
std::vector<ModelRecipe> PlaceRecipes();

} // namespace jetwash::recipes
