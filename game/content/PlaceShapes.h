#pragma once

// Surfaces the place recipes are made of, each laid over the unit square of texture
// coordinates without overlap: a sheet bent by a function, a flat polygon, a tube, a ring and
// a torus. Triangles face the way their winding says (normals follow it), so a caller picks
// the outside by the order of its parameters. Cost: linear in the vertices made.

#include "engine/core/MeshData.h"

#include <functional>
#include <vector>

namespace jetwash::recipes
{

// A grid of _ns x _nt cells over P(s, t), s and t in 0..1, texture coordinate (s, t); it faces
// cross(dP/ds, dP/dt).
engine::MeshData Sheet(int _ns, int _nt, const std::function<engine::Vector3(float, float)>& _at);

// A flat polygon, star-shaped from its first point, facing _normal; texture coordinates laid
// flat over its bounds.
engine::MeshData FlatPolygon(const std::vector<engine::Vector3>& _points, const engine::Vector3& _normal);

// The side of a tube round Y from _radius0 at y = 0 to _radius1 at _height, facing out; a
// negative _height turns it inside out (a crater going down).
engine::MeshData Tube(float _radius0, float _radius1, float _height, int _segments);

// A flat ring at y = 0 from _inner to _outer, facing up.
engine::MeshData Ring(float _inner, float _outer, int _segments);

// A ring of round section in the XY plane, facing out.
engine::MeshData Torus(float _major, float _minor, int _segments, int _sides);

} // namespace jetwash::recipes
