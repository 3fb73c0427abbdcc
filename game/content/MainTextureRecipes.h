#pragma once

// Main textures of the level's models, painted in code: each part of a model gets a surface
// pattern (painted metal, wood, brick...) in its colour, painted at its size in metres. Texels
// no triangle uses stay transparent, since an object's total is its opaque texels.
// Cost: a few noise samples per texel.

#include "engine/render/Texture.h"
#include "game/content/ModelRecipes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jetwash
{

struct SurfaceSpec
{
    std::string pattern = "paintedMetal";
    engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};
};

struct MainTextureSpec
{
    SurfaceSpec surface;                      // every part not listed below
    std::map<std::string, SurfaceSpec> parts; // by the model's part names
    int seed = 1;
};

// "paintedMetal", "wood", "concrete", ...
const std::vector<std::string>& SurfacePatternNames();
bool IsSurfacePattern(const std::string& _name);
// A shine that suits the pattern (wet paint, dry wood), for the material's _Glossiness.
float SurfaceGloss(const std::string& _pattern);

// _size x _size RGBA32. With _coverage (UvCoverage of the model at _size), unused texels get
// alpha 0; without it the whole texture is opaque (tiled ground and walls).
std::shared_ptr<engine::Texture> PaintMainTexture(const MainTextureSpec& _spec, const BuiltModel& _model,
                                                  int _size, const std::vector<std::uint8_t>* _coverage);

} // namespace jetwash
