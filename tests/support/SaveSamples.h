#pragma once

// The sample save records of the save tests: written, read, compared and damaged by the
// storage, codec, hostile-file and interop tests alike. tests/interop/JetwashPeer.cs builds the
// same two records by the same operations, so a change here is a change there.

#include "game/core/GameData.h"
#include "game/core/PlayerDynamicData.h"

namespace testing_support
{

// A player well into the story: coins and tickets, a gun in hand, story and challenge progress,
// a gun bought with two skins, one bought with none, and one with five skins and the third
// chosen.
jetwash::PlayerDynamicData SamplePlayer();

// A level left part-washed: five objects, three of them clean, the player's place (one
// coordinate far out) and turn, sitting.
jetwash::GameData SampleLevel();

} // namespace testing_support
