#pragma once

// The player's lasting progress: currencies, the gun in use, story and challenge progress, and
// the guns and skins owned. A plain record; the game manager holds the live one and saves it.

#include <cstdint>
#include <memory>
#include <vector>

namespace jetwash
{

// One owned gun. Public fields, in save-file order.
struct PurchasedGunData
{
    int gunIndex = 0;
    int selectedSkinIndex = 0;
    std::vector<int> purchasedSkinIndexes;

    bool operator==(const PurchasedGunData&) const = default;
};

class PlayerDynamicData
{
public:
    // A new player: 100 coins, 2 tickets, gun 0 with skin 0.
    PlayerDynamicData();
    // A record as read from a save file, taken as it stands.
    PlayerDynamicData(int _coins, int _tickets, int _currentGunIndex, int _completedStoryLevel,
                      int _completedChallengeLevel, std::vector<PurchasedGunData> _purchasedGunData);

    int GetCoins() const { return coins; }
    void SetCoins(int _value) { coins = Added(coins, _value); }
    int GetTickets() const { return tickets; }
    void SetTickets(int _value) { tickets = Added(tickets, _value); }
    int GetCurrentGunIndex() const { return currentGunIndex; }
    void SetCurrentGunIndex(int _value) { currentGunIndex = _value; }
    int GetCompletedStoryLevel() const { return completedStoryLevel; }
    void SetCompletedStoryLevel(int _value) { completedStoryLevel = Added(completedStoryLevel, _value); }
    int GetCompletedChallengeLevel() const { return completedChallengeLevel; }
    void SetCompletedChallengeLevel(int _value)
    {
        completedChallengeLevel = Added(completedChallengeLevel, _value);
    }

    std::vector<PurchasedGunData>& GetPurchasedGunData() { return purchasedGunData; }
    const std::vector<PurchasedGunData>& GetPurchasedGunData() const { return purchasedGunData; }
    PurchasedGunData* GetPurchasedGunDataByIndex(int _gunIndex);
    const PurchasedGunData* GetPurchasedGunDataByIndex(int _gunIndex) const;
    bool IsGunIndexPresent(int _gunIndex) const { return GetPurchasedGunDataByIndex(_gunIndex) != nullptr; }

    void AddPurchasedGun(int _gunIndex);
    void RemovePurchasedGun(int _gunIndex);
    void AddPurchasedGunSkin(int _gunIndex, int _skinIndex);
    void RemovePurchasedGunSkin(int _gunIndex, int _skinIndex);
    void SetSelectedSkinIndex(int _gunIndex, int _skinIndex);
    int GetSelectedSkinIndex(int _gunIndex) const;

    bool operator==(const PlayerDynamicData&) const = default;

private:
    void DefaultGunPurchased();
    // Wraps around past the int range, as the game's .NET build does, instead of overflowing
    // (a hand-edited save may hold values near the limit).
    static int Added(int _stored, int _value)
    {
        return static_cast<int>(static_cast<std::uint32_t>(_stored) + static_cast<std::uint32_t>(_value));
    }

    // Save-file order.
    int coins = 0;
    int tickets = 0;
    int currentGunIndex = 0;
    int completedStoryLevel = 0;
    int completedChallengeLevel = 0;
    std::vector<PurchasedGunData> purchasedGunData;
};

// The game manager's holder of the live record; loading replaces only the pointer.
struct PlayerData
{
    std::unique_ptr<PlayerDynamicData> playerDynamicData;
};

} // namespace jetwash
