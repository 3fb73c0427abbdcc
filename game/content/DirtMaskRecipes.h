#pragma once

// Dirt masks made in code: dust, mud, moss, oil, rust, soot, grease, droppings, salt, lichen, cobwebs
// and leaf litter, each a seeded pattern over the texels a model uses (UvCoverage) and nowhere else. The
// cleanable shader draws grime where a texel's green is above zero; the mask is one byte a texel (R8 reads
// back with green = red). Every used texel carries at least a thin film, since an object counts its clean
// share against all of its opaque main-texture texels; the stain level thickens the grime, spreads its heavy
// patches and darkens its colour, so a tougher stain looks tougher. Cost: a few noise samples per texel.

#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jetwash
{

struct DirtMask
{
    std::shared_ptr<engine::Texture> mask; // R8, clamped, no mipmaps (it changes as it is washed)
    engine::Color color;                   // the grime's tint, the shader's _DirtColor
    engine::Color coreColor;               // the thickest grime's, _DirtCoreColor
};

// "dust", "mud", "moss", "oil", "rust", "soot", "grease", "droppings", "salt", "lichen", "cobweb"
// (gathered along the edges of each face) and "leaves".
const std::vector<std::string>& DirtMaskRecipeNames();
bool IsDirtMaskRecipe(const std::string& _name);

// A side of 64 to 1024 that is a power of two.
bool IsMaskSize(int _size);

// _coverage holds _size x _size flags (UvCoverage); _stainLevel 1..4 (clamped). An unknown
// recipe paints dust.
DirtMask MakeDirtMask(const std::string& _recipe, int _size, int _seed, int _stainLevel,
                      const std::vector<std::uint8_t>& _coverage);

} // namespace jetwash
