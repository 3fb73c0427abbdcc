/*
 * Plays through the story on paper to find which guns a player can afford and how many coins they
 * hold at each level. WalkCoinTrail takes the levels in order, carrying coins and owned guns from
 * one to the next, and records a step for each. TrailPlayerJson and TrailChallengePlayerJson then
 * turn a finished trail into a player save, for arrival at a story level or for the challenges
 * after the story.
 */
#include "game/content/CoinTrail.h"

#include "engine/json/JsonNode.h"
#include "game/content/LevelFile.h"
#include "game/core/PlayerDynamicData.h"

#include <algorithm>

namespace jetwash
{

namespace
{
// The cheapest gun strong enough for _stain that is unlocked at _completed story levels.
int CheapestGunFor(const std::vector<GunData>& _guns, int _stain, int _completed)
{
    // Stays -1 when no gun qualifies. The strict price comparison keeps the earlier gun when two
    // cost the same.
    int best = -1;
    for (size_t i = 0; i < _guns.size(); ++i)
    {
        const GunData& gun = _guns[i];
        if (gun.stainLevel >= _stain && gun.requiredLevel <= _completed &&
            (best < 0 || gun.gunPrice < _guns[static_cast<size_t>(best)].gunPrice))
        {
            best = static_cast<int>(i);
        }
    }
    return best;
}

// _guns must not be empty, as its last entry becomes the gun in hand. The trail buys only when its
// strongest gun is too weak, so the last one bought is also the strongest. Each gun gets skin 0,
// and the tickets are a new player's, not the trail's.
engine::JsonNode PlayerRecord(int _coins, const std::vector<int>& _guns, int _story, int _challenge)
{
    engine::JsonNode owned = engine::JsonNode::Array();
    for (const int gun : _guns)
    {
        owned.Push(
            engine::JsonNode::Object()
                .Add("gunIndex", engine::JsonNode::Integer(gun))
                .Add("selectedSkinIndex", engine::JsonNode::Integer(0))
                .Add("purchasedSkinIndexes", engine::JsonNode::Array().Push(engine::JsonNode::Integer(0))));
    }
    return engine::JsonNode::Object()
        .Add("type", engine::JsonNode::String("PlayerDynamicData"))
        .Add("coins", engine::JsonNode::Integer(_coins))
        .Add("tickets", engine::JsonNode::Integer(PlayerDynamicData().GetTickets()))
        .Add("currentGunIndex", engine::JsonNode::Integer(_guns.back()))
        .Add("completedStoryLevel", engine::JsonNode::Integer(_story))
        .Add("completedChallengeLevel", engine::JsonNode::Integer(_challenge))
        .Add("purchasedGunData", std::move(owned));
}
} // namespace

CoinTrail WalkCoinTrail(const GameContent& _content, const LevelFileIndex& _files)
{
    CoinTrail trail;
    int coins = PlayerDynamicData().GetCoins(); // what a new player starts with
    // The player starts with gun 0, so the content must have at least one gun.
    std::vector<int> owned = {0};
    const std::vector<StoryLevelData>& story = _content.levelManager.storyLevelsData;
    for (size_t i = 0; i < story.size(); ++i)
    {
        const auto file = _files.Find(story[i].sceneIndex);
        const LoadedLevelFile loaded =
            file ? LoadLevelFile(*file)
                 : LoadedLevelFile{std::nullopt,
                                   "no level file for scene " + std::to_string(story[i].sceneIndex)};
        TrailStep step;
        step.level = static_cast<int>(i);
        step.name = story[i].levelNameTxt;
        step.coinsOnArrival = coins;
        if (!loaded.level)
        {
            // Named, and walked past as a level that pays nothing, so later levels keep a trail.
            trail.error = trail.error.empty() ? story[i].levelNameTxt + ": " + loaded.error : trail.error;
            // The step is kept even without a level, because TrailChallengePlayerJson takes the
            // number of steps as the number of completed story levels. Only the first error is
            // remembered.
            trail.steps.push_back(step);
            continue;
        }
        step.stainLevel = loaded.level->sceneStainLevel;
        step.reward = loaded.level->totalCoinsReward;
        for (const CleanableObjectSpec& object : loaded.level->cleanableObjects)
        {
            step.reward += object.dustRemovePrice;
        }
        step.tickets = loaded.level->totalTicketReward;

        // 1. A stronger gun when the stain needs one and the coins allow.
        const auto strength = [&](int _gun)
        {
            return _content.guns[static_cast<size_t>(_gun)].stainLevel;
        };
        const int inHand = *std::max_element(owned.begin(), owned.end(),
                                             [&](int _a, int _b) { return strength(_a) < strength(_b); });
        step.gunInHand = inHand;
        if (strength(inHand) < step.stainLevel)
        {
            // Arriving at level i means i levels are completed, so the level's index serves as the
            // unlock count.
            const int gun = CheapestGunFor(_content.guns, step.stainLevel, step.level);
            const int price = gun < 0 ? 0 : _content.guns[static_cast<size_t>(gun)].gunPrice;
            if (gun >= 0 && price <= coins)
            {
                // Paid from coins earned before this level, since its reward is added afterwards.
                // With 100 on arrival, a price of 80 and a reward of 50, coins go 100, 20, 70,
                // while coinsOnArrival stays 100.
                coins -= price;
                owned.push_back(gun);
                step.gunBought = gun;
                step.gunInHand = gun;
            }
            else
            {
                // Also set when no unlocked gun is strong enough, whatever the coins. The walk
                // goes on with the old gun and still adds the reward.
                step.shortOfCoins = true;
            }
        }
        // 2. The level's reward.
        coins += step.reward;
        trail.steps.push_back(step);
    }
    trail.gunsOwned = owned;
    trail.coinsAtEnd = coins;
    return trail;
}

// The gun the level needs is not in the save: the player buys it on arrival, as the trail does.
std::string TrailPlayerJson(const CoinTrail& _trail, int _level)
{
    std::vector<int> guns = {0};
    int coins = _trail.coinsAtEnd;
    for (const TrailStep& step : _trail.steps)
    {
        // Stops before this step's own purchase is added, with the coins held before paying for
        // it. If no step matches, the save has every gun bought and the coins left at the end.
        if (step.level == _level)
        {
            coins = step.coinsOnArrival;
            break;
        }
        if (step.gunBought >= 0)
        {
            guns.push_back(step.gunBought);
        }
    }
    return engine::WriteJson(PlayerRecord(coins, guns, _level, 0));
}

// Here the whole story counts as completed, so the save holds all the trail's guns and its final
// coins.
std::string TrailChallengePlayerJson(const CoinTrail& _trail, int _challenge)
{
    return engine::WriteJson(
        PlayerRecord(_trail.coinsAtEnd, _trail.gunsOwned, static_cast<int>(_trail.steps.size()), _challenge));
}

} // namespace jetwash
