#pragma once

// Procedural meshes centred on the origin. Every one lays its surface out in the unit square
// of texture coordinates without two triangles sharing any area, so that a dirt mask has a
// pixel of its own for every spot of the surface. Triangles face outwards:
// cross(b - a, c - a) points away from the solid. Cost: linear in the vertices made.

#include "engine/core/MeshData.h"

namespace engine
{
namespace Primitives
{

// Six faces in a 3 x 2 grid of cells: +X, -X, +Y (top row), -Y, +Z, -Z (bottom row).
MeshData Box(const Vector3& _size = Vector3(1.0f));
// Lies in the XZ plane facing +Y; the whole square of texture coordinates, u along +X.
MeshData Plane(const Vector2& _size = Vector2(10.0f), int _segments = 1);
// Axis along Y. The side fills the upper two thirds, the caps two discs below it.
MeshData Cylinder(float _radius = 0.5f, float _height = 2.0f, int _segments = 32);
// Latitude and longitude: u around Y, v from the bottom pole to the top.
MeshData Sphere(float _radius = 0.5f, int _segments = 32, int _rings = 16);
// Axis along Y, _height from end to end (at least 2 radii); v runs along the profile.
MeshData Capsule(float _radius = 0.5f, float _height = 2.0f, int _segments = 32, int _rings = 8);

} // namespace Primitives
} // namespace engine
