/*
 * Checks a player record against the gun and level catalogues and builds a usable copy, noting
 * each value it had to replace or drop. The helpers return the usable value and append to one
 * shared problem list. Guns are filtered before the current gun is checked, because that check
 * needs the list that survives. CorrectPlayerRecord logs the problems and overwrites the record
 * only if there are some. An empty catalogue skips its checks, since judging by it would wipe real
 * progress.
 */
#include "game/core/PlayerRecordCheck.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace jetwash
{

namespace
{
std::string Range(int _min, int _max)
{
    return "expected an integer from " + std::to_string(_min) + " to " + std::to_string(_max);
}

int CheckCurrency(int _value, const std::string& _field, std::vector<RecordProblem>& _problems)
{
    // A balance of -5 becomes 0 and one above kMaxCurrency becomes kMaxCurrency; both limits
    // themselves pass unreported.
    const int usable = std::clamp(_value, 0, kMaxCurrency);
    if (usable != _value)
    {
        _problems.push_back({_field, Range(0, kMaxCurrency), "using " + std::to_string(usable)});
    }
    return usable;
}

// Progress past the list reads as the whole list done.
int CheckProgress(int _value, size_t _levels, const std::string& _field,
                  std::vector<RecordProblem>& _problems)
{
    // Progress is a count of finished levels, not an index, so the list size itself is valid: with
    // 20 levels, 20 is kept and 25 becomes 20.
    const int count = static_cast<int>(_levels);
    const int usable = std::clamp(_value, 0, count);
    if (usable != _value)
    {
        _problems.push_back({_field, Range(0, count), "using " + std::to_string(usable)});
    }
    return usable;
}

// Surviving entries keep their order, and the input list is left unchanged.
std::vector<PurchasedGunData> CheckGuns(const std::vector<PurchasedGunData>& _owned,
                                        const std::vector<GunData>& _guns,
                                        std::vector<RecordProblem>& _problems)
{
    const int gunCount = static_cast<int>(_guns.size());
    std::vector<PurchasedGunData> kept;
    for (size_t i = 0; i < _owned.size(); ++i)
    {
        // Uses the position in the saved list, so the path still points at the right entry after
        // earlier ones were dropped.
        const std::string path = "purchasedGunData[" + std::to_string(i) + "]";
        PurchasedGunData gun = _owned[i];
        // Must come first, because gunIndex is used below to look up the gun's skins. With 5 guns,
        // 4 is kept and 5 is dropped.
        if (gun.gunIndex < 0 || gun.gunIndex >= gunCount)
        {
            _problems.push_back({path + ".gunIndex",
                                 "expected a gun of the catalogue, 0 to " + std::to_string(gunCount - 1),
                                 "dropping the entry"});
            continue;
        }
        const int skinCount = static_cast<int>(_guns[static_cast<size_t>(gun.gunIndex)].gunSkins.size());
        const std::string skinRange = "expected a skin of gun " + std::to_string(gun.gunIndex) + ", 0 to " +
                                      std::to_string(skinCount - 1);
        // A bad selection costs only the selection: the gun stays owned and falls back to skin 0.
        if (gun.selectedSkinIndex < 0 || gun.selectedSkinIndex >= skinCount)
        {
            _problems.push_back({path + ".selectedSkinIndex", skinRange, "using skin 0"});
            gun.selectedSkinIndex = 0;
        }
        // The copy's list is emptied and refilled from the original, so nothing is erased while
        // looping and s stays the saved position.
        gun.purchasedSkinIndexes.clear();
        const std::vector<int>& skins = _owned[i].purchasedSkinIndexes;
        for (size_t s = 0; s < skins.size(); ++s)
        {
            if (skins[s] < 0 || skins[s] >= skinCount)
            {
                _problems.push_back(
                    {path + ".purchasedSkinIndexes[" + std::to_string(s) + "]", skinRange, "dropping it"});
                continue;
            }
            gun.purchasedSkinIndexes.push_back(skins[s]);
        }
        kept.push_back(std::move(gun));
    }
    // Tested on the filtered list, so an empty save also ends up with gun 0.
    const bool ownsFirst = std::any_of(kept.begin(), kept.end(),
                                       [](const PurchasedGunData& _gun) { return _gun.gunIndex == 0; });
    if (!ownsFirst)
    {
        _problems.push_back({"purchasedGunData", "expected gun 0, which every player owns", "adding it"});
        // Gun 0 with skin 0 selected and owned, the same entry a new player gets, placed first as
        // in a new record.
        kept.insert(kept.begin(), PurchasedGunData{0, 0, {0}});
    }
    return kept;
}
} // namespace

CheckedRecord CheckPlayerRecord(const PlayerDynamicData& _record, const std::vector<GunData>& _guns,
                                const LevelManager& _levels)
{
    std::vector<RecordProblem> problems;
    // Currency limits depend on no catalogue, so these two checks run in every case.
    const int coins = CheckCurrency(_record.GetCoins(), "coins", problems);
    const int tickets = CheckCurrency(_record.GetTickets(), "tickets", problems);

    std::vector<PurchasedGunData> owned = _record.GetPurchasedGunData();
    int currentGun = _record.GetCurrentGunIndex();
    if (!_guns.empty())
    {
        owned = CheckGuns(owned, _guns, problems);
        // Looks in the corrected list: if gun 7 was in use but dropped as unknown, the player
        // falls back to gun 0, which CheckGuns makes sure is there.
        const bool ownsCurrent =
            std::any_of(owned.begin(), owned.end(),
                        [currentGun](const PurchasedGunData& _gun) { return _gun.gunIndex == currentGun; });
        if (!ownsCurrent)
        {
            problems.push_back({"currentGunIndex", "expected a gun the player owns", "using gun 0"});
            currentGun = 0;
        }
    }

    int story = _record.GetCompletedStoryLevel();
    int challenge = _record.GetCompletedChallengeLevel();
    // One filled list is enough to treat the level catalogue as set; the progress of an empty one
    // is then cut to 0. With both empty, the saved progress passes through as it stands.
    if (!_levels.storyLevelsData.empty() || !_levels.challengeLevelsData.empty())
    {
        story = CheckProgress(story, _levels.storyLevelsData.size(), "completedStoryLevel", problems);
        challenge =
            CheckProgress(challenge, _levels.challengeLevelsData.size(), "completedChallengeLevel", problems);
    }
    return {PlayerDynamicData(coins, tickets, currentGun, story, challenge, std::move(owned)),
            std::move(problems)};
}

void CorrectPlayerRecord(PlayerDynamicData& _record, const std::vector<GunData>& _guns,
                         const LevelManager& _levels)
{
    CheckedRecord checked = CheckPlayerRecord(_record, _guns, _levels);
    for (const RecordProblem& problem : checked.problems)
    {
        engine::Debug::LogWarning("player record: " + problem.field + ": " + problem.what + "; " +
                                  problem.correction);
    }
    if (!checked.problems.empty())
    {
        // Assigns into the existing object, so pointers to the record stay valid, but pointers to
        // its gun entries do not.
        _record = std::move(checked.record);
    }
}

} // namespace jetwash
