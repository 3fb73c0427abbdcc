#pragma once

// A level scene as the designers set it, read from content/levels/<name>.json: the
// environment, the cleanable objects with their models, textures, dirt and values, the
// cleaning manager's and the level controller's values, and the start and end cut-scene camera
// clips. The loader checks everything the game relies on and refuses the file with one
// "file:line: field: problem" message: unknown fields, numbers outside what the game can use,
// names used twice, unknown recipes or recipe parameters, no cleanable object.

#include "engine/core/Math.h"
#include "engine/json/JsonReader.h"
#include "game/content/MainTextureRecipes.h"
#include "game/content/ModelRecipes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

// A model recipe with its parameters, placed in the level.
struct PlacedModel
{
    std::string recipe;
    RecipeValues parameters; // only those the file sets; the recipe has fallbacks for the rest
    engine::Vector3 position{0.0f};
    engine::Vector3 rotation{0.0f}; // Euler angles, degrees
};

struct DirtMaskSpec
{
    std::string recipe;
    int size = 256; // the object's main texture is painted at this size too
    int seed = 1;
};

struct CleanableObjectSpec
{
    std::string sceneObjectName; // unique in the level: the cleaning rays compare names
    std::string objectName;      // shown on the HUD
    PlacedModel model;
    MainTextureSpec mainTexture;
    DirtMaskSpec dirtMask;
    int dustRemovePrice = 0;
    int stainLevel = 1;
    int ovalWidth = 1;
    int ovalHeight = 1;
    float requiredCleanPercentage = 0.9f; // a fraction, above 0
};

// Scenery: a model with a tiled texture, never washed.
struct EnvironmentPiece
{
    std::string sceneObjectName;
    PlacedModel model;
    MainTextureSpec texture;
    int textureSize = 256;
    engine::Vector2 tiling{1.0f}; // repeats of the texture over the piece
};

// One lighting mood: the sky, the sun, the ambient light and the fog.
struct LightingSet
{
    engine::Color skyTop{0.24f, 0.47f, 0.82f, 1.0f};
    engine::Color skyHorizon{0.76f, 0.85f, 0.93f, 1.0f};
    engine::Color skyGround{0.45f, 0.50f, 0.45f, 1.0f};
    float clouds = 0.0f;    // cover, 0..1
    float sunPitch = 45.0f; // degrees below the horizon the sun shines down at
    float sunYaw = 0.0f;
    float sunIntensity = 1.0f;
    engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    engine::Color ambientSky{0.55f, 0.62f, 0.72f, 1.0f};
    engine::Color ambientGround{0.32f, 0.30f, 0.27f, 1.0f};
    float fogDensity = 0.0f; // exponential squared; 0 = no fog
    engine::Color fogColor{0.76f, 0.85f, 0.93f, 1.0f};
};

// The day set (the level's own lighting) and optionally a night set, for the lighting switch.
struct LevelEnvironmentSpec : LightingSet
{
    std::vector<EnvironmentPiece> pieces;
    std::optional<LightingSet> night; // the sun stands for the moon
};

struct CameraKey
{
    float time = 0.0f;
    engine::Vector3 position{0.0f};
    engine::Vector3 lookAt{0.0f, 0.0f, 1.0f};
};

// Keys in rising time from 0; the clip ends (and calls back) at endTime.
struct CameraClip
{
    std::vector<CameraKey> keys;
    float endTime = 0.0f;
};

inline constexpr float kDefaultBrushUnit = 6.0f;

struct LevelFile
{
    int sceneIndex = 0;
    LevelEnvironmentSpec environment;
    std::vector<CleanableObjectSpec> cleanableObjects;
    // The cleaning manager's designer values.
    int rayDistance = 50;
    // Mask texels per unit of the spray shapes' semi-axes (2 x 1, 1 x 2, 1 x 1); 1 reads them as
    // texels. Unset, each shape still clears about what an object's own brush does.
    float brushUnit = kDefaultBrushUnit;
    int totalCoinsReward = 0;
    int totalTicketReward = 0;
    // The level controller's.
    engine::Vector3 spawnPosition{0.0f};
    float spawnYaw = 0.0f;   // degrees about Y
    float spawnPitch = 0.0f; // the head's, degrees (down is positive)
    int sceneStainLevel = 1;
    CameraClip startCutScene;
    CameraClip endCutScene;
};

struct LoadedLevelFile
{
    std::optional<LevelFile> level;
    std::string error; // "file:line: field: problem" when level is empty
};

LoadedLevelFile LoadLevelFile(const std::filesystem::path& _file);
LevelFile ReadLevelFile(const engine::JsonNode& _root, engine::JsonReader& _reader);

} // namespace jetwash
