#pragma once

// The level designer's check of a level file: the loader's own refusal if any, else every
// problem the game would only show in play, each as "file:line: field: what is wrong" —
// texture coordinates of a cleanable model that overlap, an end cut-scene event long after its
// clip's last key, a spawn point inside a collider or off the ground, a cleanable object off
// the walkable ground, a cleanable object less of whose dirt the jet reaches from where a
// player can stand than its completion needs. Cost: building the level's meshes once, a texel
// pass per object, a walk over the ground near the objects and a few rays per dirt point.

#include "game/content/PlayerReach.h"

#include <filesystem>
#include <string>
#include <vector>

namespace jetwash
{

// Empty when the file has no problem; _player is the game's own (GamePlayerReach).
std::vector<std::string> CheckLevelFile(const std::filesystem::path& _file, const PlayerReach& _player);

// How far a check lets a level go before calling it a problem.
inline constexpr float kMaxUvOverlapShare = 0.02f; // of the covered texels (shared edges)
inline constexpr float kMaxCutSceneHold = 1.0f;    // seconds the camera may rest after its last key
inline constexpr float kMaxGroundGap = 0.25f;      // metres between the feet and the ground
inline constexpr float kMaxEnclosure = 100.0f;     // metres a shut-in test looks for walls
inline constexpr float kPlayerClearance = 0.05f;   // how far a surface may reach into the capsule
inline constexpr int kReachSamples = 300;          // dirt points per object for the reach check
inline constexpr float kWalkRoom = 4.0f;           // metres walked beyond the reach round obstacles

} // namespace jetwash
