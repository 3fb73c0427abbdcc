#pragma once

// A player record checked against the catalogues. A save file can hold any integers, so the
// record may name guns, skins or levels the catalogues do not have, or currencies the game
// cannot count. The inspector refuses such a record; the game corrects it in memory (the file
// stays as it is until the next save) and logs each correction. Cost: linear in the record.

#include "game/core/GunData.h"
#include "game/core/PlayerDynamicData.h"
#include "game/levels/LevelManager.h"

#include <string>
#include <vector>

namespace jetwash
{

// Coins and tickets the game adds rewards to without passing the int range.
constexpr int kMaxCurrency = 1'000'000'000;

struct RecordProblem
{
    std::string field;      // "coins", "purchasedGunData[1].selectedSkinIndex", ...
    std::string what;       // "expected ..."
    std::string correction; // what the game does instead: "using 0", "dropping the entry", ...
};

struct CheckedRecord
{
    PlayerDynamicData record; // every usable value kept, the others corrected
    std::vector<RecordProblem> problems;
};

// Checks _record against the catalogues, causes first: currencies, owned guns and skins (gun
// 0, which every player owns, included), then the current gun and the progress counters. An
// empty gun catalogue or empty level lists mean none was loaded: those parts are taken as
// they stand.
CheckedRecord CheckPlayerRecord(const PlayerDynamicData& _record, const std::vector<GunData>& _guns,
                                const LevelManager& _levels);

// The game's use: _record corrected in place, one warning in the log per problem.
void CorrectPlayerRecord(PlayerDynamicData& _record, const std::vector<GunData>& _guns,
                         const LevelManager& _levels);

} // namespace jetwash
