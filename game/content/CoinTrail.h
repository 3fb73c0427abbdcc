#pragma once

// The coins a player has along the story who plays it in order and watches no advert: what
// each level pays, and when the gun its stain needs is bought. The level designers tune the
// rewards and gun prices against it; the autoplayer's runs start from its saves. Cost: one
// load of each level file.

#include "game/content/GameContent.h"
#include "game/content/LevelFileIndex.h"

#include <string>
#include <vector>

namespace jetwash
{

struct TrailStep
{
    int level = 0; // story-list index
    std::string name;
    int stainLevel = 1; // the level's sceneStainLevel
    int reward = 0;     // coins: the base reward and every object's dustRemovePrice
    int tickets = 0;    // the level's ticket reward
    int coinsOnArrival = 0;
    int gunBought = -1;        // the gun bought on arrival, -1 when none
    int gunInHand = 0;         // the strongest owned gun, after any purchase
    bool shortOfCoins = false; // the gun the stain needs could not be bought: only its video trial carries on
};

struct CoinTrail
{
    std::vector<TrailStep> steps; // one per story level, in order
    std::vector<int> gunsOwned;   // at the end of the story, catalogue indexes
    int coinsAtEnd = 0;
    std::string error; // a level without a file or a file that does not load
};

// Walks the story: on reaching a level whose stain is above the gun in hand, buys the cheapest
// unlocked gun strong enough if the coins suffice; then the level pays its reward. A new player
// starts with gun 0 and a new record's coins.
CoinTrail WalkCoinTrail(const GameContent& _content, const LevelFileIndex& _files);

// The player record (as `jetwash save put` reads it) of one who has just reached story level
// _level along the trail: its coins, the guns bought before it, progress _level. For a
// challenge level the story is done and the challenge progress is _challenge.
std::string TrailPlayerJson(const CoinTrail& _trail, int _level);
std::string TrailChallengePlayerJson(const CoinTrail& _trail, int _challenge);

} // namespace jetwash
