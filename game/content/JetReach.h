#pragma once

// Which of an object's dirt points the water washes from the places a player can stand. At a
// place, standing or seated, the head turns so the spray covers the point: the jet's axis on
// it, or tilted up by the spray's angle for a face that looks up (the nozzle swings with the
// head, so a raised look lifts it) and down for one that looks down. The point counts when the
// straight ray from the nozzle first meets the object at the point, within the strike ray's
// length and the water's flight, and the gun is clear from the eyes to the nozzle (no aiming
// through a wall one stands against); or when the brush's oval round a strike on a texel beside
// it in the mask covers it. Cost: per point, the aim's sums at each place near enough and a ray
// where the nozzle is in front of its face, up to the first place that sees it.

#include "game/content/DirtTexelSamples.h"
#include "game/content/PlayerReach.h"
#include "game/content/TriangleTree.h"

#include <optional>
#include <vector>

namespace jetwash
{

struct NozzleAim
{
    engine::Vector3 nozzle{0.0f};
    engine::Vector3 jet{0.0f};
};

// Where the nozzle is, and its jet's direction, when the head at _eye turns the jet's axis onto
// _target, or _tilt degrees above it (below when negative: the point then lies at the edge of
// the spray); none when the look cannot pitch that far or the point is not ahead of the nozzle.
std::optional<NozzleAim> AimAt(const engine::Vector3& _eye, const BodyPosture& _posture,
                               const engine::Vector3& _target, const PlayerReach& _player,
                               float _tilt = 0.0f);

// The level's limits on a strike: the ray's length and the brush's oval semi-axes in texels.
struct ReachRules
{
    float rayDistance = 50.0f;
    int ovalWidth = 1;
    int ovalHeight = 1;
    float needed = 0.0f; // the share the object's completion needs
};

// The share (0..1) of _points (from _texels) that the water washes from some of _places
// (feet): in reach of the jet, or within the brush's oval of a texel that is. _object is the
// index of the object's mesh in _world; 1 without points. The points are tried in a fixed
// shuffled order until the share of those tried lies clearly above or below _rules.needed
// (or all are tried), so the figure is that of a fair sample.
float ReachableShare(const TriangleTree& _world, int _object, const DirtTexels& _texels,
                     const std::vector<DirtPoint>& _points, const std::vector<engine::Vector3>& _places,
                     const PlayerReach& _player, const ReachRules& _rules);

} // namespace jetwash
