/*
 * Keeps the player's owned guns as a list, each entry holding its owned skins and the selected
 * one. The skin operations find their gun through GetPurchasedGunDataByIndex, a linear search that
 * gives null for a gun not owned. Adding a gun or skin twice leaves one entry, and removing an
 * absent one does nothing. No catalogue is known here, so indexes are stored without a range
 * check.
 */
#include "game/core/PlayerDynamicData.h"

#include <algorithm>

namespace jetwash
{

PlayerDynamicData::PlayerDynamicData()
{
    completedChallengeLevel = 0;
    coins = 100;
    tickets = 2;
    currentGunIndex = 0;
    completedStoryLevel = 0;
    DefaultGunPurchased();
}

// Adds no default gun, so an empty list stays empty here; CheckPlayerRecord is what puts gun 0
// back.
PlayerDynamicData::PlayerDynamicData(int _coins, int _tickets, int _currentGunIndex, int _completedStoryLevel,
                                     int _completedChallengeLevel,
                                     std::vector<PurchasedGunData> _purchasedGunData)
    : coins(_coins), tickets(_tickets), currentGunIndex(_currentGunIndex),
      completedStoryLevel(_completedStoryLevel), completedChallengeLevel(_completedChallengeLevel),
      purchasedGunData(std::move(_purchasedGunData))
{
}

void PlayerDynamicData::DefaultGunPurchased()
{
    PurchasedGunData gun;
    gun.gunIndex = 0;
    // Matches selectedSkinIndex, which is 0 by default, so the selected skin is also an owned one.
    gun.purchasedSkinIndexes.push_back(0);
    purchasedGunData.push_back(gun);
}

PurchasedGunData* PlayerDynamicData::GetPurchasedGunDataByIndex(int _gunIndex)
{
    auto it = std::find_if(purchasedGunData.begin(), purchasedGunData.end(),
                           [_gunIndex](const PurchasedGunData& _g) { return _g.gunIndex == _gunIndex; });
    // Points into the vector, so adding or removing a gun can invalidate it.
    return it == purchasedGunData.end() ? nullptr : &*it;
}

const PurchasedGunData* PlayerDynamicData::GetPurchasedGunDataByIndex(int _gunIndex) const
{
    // Borrows the non-const search, which modifies nothing; the return type makes the result const
    // again.
    return const_cast<PlayerDynamicData*>(this)->GetPurchasedGunDataByIndex(_gunIndex);
}

void PlayerDynamicData::AddPurchasedGun(int _gunIndex)
{
    if (IsGunIndexPresent(_gunIndex))
    {
        return;
    }
    // The entry starts with skin 0 selected but no skin owned; AddPurchasedGunSkin fills the list.
    PurchasedGunData gun;
    gun.gunIndex = _gunIndex;
    purchasedGunData.push_back(gun);
}

void PlayerDynamicData::RemovePurchasedGun(int _gunIndex)
{
    auto it = std::find_if(purchasedGunData.begin(), purchasedGunData.end(),
                           [_gunIndex](const PurchasedGunData& _g) { return _g.gunIndex == _gunIndex; });
    if (it != purchasedGunData.end())
    {
        purchasedGunData.erase(it);
    }
}

void PlayerDynamicData::AddPurchasedGunSkin(int _gunIndex, int _skinIndex)
{
    PurchasedGunData* gun = GetPurchasedGunDataByIndex(_gunIndex);
    if (!gun)
    {
        AddPurchasedGun(_gunIndex);
        // Searched again because the first lookup gave null; the entry now exists.
        gun = GetPurchasedGunDataByIndex(_gunIndex);
    }
    auto& skins = gun->purchasedSkinIndexes;
    if (std::find(skins.begin(), skins.end(), _skinIndex) == skins.end())
    {
        skins.push_back(_skinIndex);
    }
    // Selects the skin even if it was already owned: with skins 0 and 2 and 0 selected, adding 2
    // leaves the list alone and selects 2.
    gun->selectedSkinIndex = _skinIndex;
}

void PlayerDynamicData::RemovePurchasedGunSkin(int _gunIndex, int _skinIndex)
{
    if (PurchasedGunData* gun = GetPurchasedGunDataByIndex(_gunIndex))
    {
        auto& skins = gun->purchasedSkinIndexes;
        auto it = std::find(skins.begin(), skins.end(), _skinIndex);
        if (it != skins.end())
        {
            skins.erase(it);
        }
    }
}

void PlayerDynamicData::SetSelectedSkinIndex(int _gunIndex, int _skinIndex)
{
    if (PurchasedGunData* gun = GetPurchasedGunDataByIndex(_gunIndex))
    {
        gun->selectedSkinIndex = _skinIndex;
    }
}

int PlayerDynamicData::GetSelectedSkinIndex(int _gunIndex) const
{
    const PurchasedGunData* gun = GetPurchasedGunDataByIndex(_gunIndex);
    // 0 is also a real skin index, so use IsGunIndexPresent to tell an unowned gun apart.
    return gun ? gun->selectedSkinIndex : 0;
}

} // namespace jetwash
