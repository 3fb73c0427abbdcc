#pragma once

// Several meshes baked into one, each placed by its own matrix, with their texture
// coordinates packed side by side into one atlas: every part keeps its unit square of
// coordinates, shrunk into a rectangle of the atlas that no other part uses, sized by the
// part's surface area so that a mask pixel covers about the same area everywhere.
// An object made of several primitives that one mask paints over needs this. Cost: linear in
// the vertices, plus a sort and a few packing passes over the parts.

#include "engine/core/MeshData.h"

#include <vector>

namespace engine
{

struct MeshPart
{
    MeshData mesh;
    Matrix4 transform{1.0f};
};

struct MergedMesh
{
    MeshData mesh;
    // Per part, in input order: where its unit square went (x, y = lower-left, z, w = size).
    std::vector<Vector4> atlasRects;
};

// _padding is the gap kept between parts and around the edge, in atlas units.
MergedMesh MergeMeshes(const std::vector<MeshPart>& _parts, float _padding = 0.01f);

// The rectangles alone: one per size (width, height, each above 0), packed into the unit
// square in rows, largest first, scaled as large as they fit with their proportions kept.
std::vector<Vector4> PackAtlas(const std::vector<Vector2>& _sizes, float _padding);

} // namespace engine
