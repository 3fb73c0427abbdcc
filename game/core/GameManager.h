#pragma once

// The app-wide owner of the player's progress and of the two catalogues, on a scene object of
// the menu scene that survives every later load. Every other component reads and changes the
// player record only through its pass-through operations. Loads the record when the menu
// scene starts, saves it at the end of every frame that changed it (a finished level, a claimed
// reward, a purchase) and when the app is paused or quits, answers the unlock rules and
// forwards analytics events. A quit whose save fails is reported to Application, so the
// process ends with a failure status. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/platform/Files.h"
#include "engine/platform/QuitWatchdog.h"
#include "engine/time/Routine.h"
#include "game/core/AnalyticsSender.h"
#include "game/core/GunData.h"
#include "game/core/PlayerDynamicData.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProgress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jetwash
{

class GameManager : public engine::Behaviour, public LevelProgress
{
public:
    // The live game manager; a copy brought by a reloaded menu scene destroys its own object.
    static engine::Handle<GameManager> instance;

    PlayerData playerData;     // owns the live record once loaded
    std::vector<GunData> guns; // the gun catalogue, set by the scene builder
    LevelManager levelManager; // the mode and level catalogue, set by the scene builder
    bool isDataLoaded = false; // true once start-up loading has finished
    // Not owned. Set by the analytics manager, which outlives the game manager or clears it
    // when it goes; empty means events are dropped.
    AnalyticsSender* analyticsSender = nullptr;
    // The start-up of the layers above this one, set by the menu scene's builder, which knows
    // them. showLoadingPanel is called in Start, before the record loads (the overlay's loading
    // panel); menuInitialisers once it is loaded, in order: the audio manager reads its
    // switches, then the main menu, the gun inventory and the shop's cards.
    std::function<void()> showLoadingPanel;
    std::vector<std::function<void()>> menuInitialisers;

    void Awake() override;
    void Start() override;
    void LateUpdate() override; // saves a record changed during the frame
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

    // Makes the record in the save file, or a new player's record, the live one. Writes nothing
    // (a damaged file is only moved aside).
    void LoadPlayerData();
    // Saves the record, then flushes the settings store. The first failure of the two is
    // returned (the player has been told); the record in memory is unchanged and the next
    // pause or quit tries again.
    engine::FileResult SavePlayerData();
    // The record's file and encoding now, for a last-resort save off the main thread; none
    // before the record is loaded or when its file must not be written over.
    std::optional<engine::QuitSave> QuitSnapshot() const;
    // Counts the loads of the record and the changes made through this manager, so a caller
    // can tell that QuitSnapshot() would give the same bytes without encoding them.
    std::uint64_t RecordRevision() const { return recordRevision; }

    // The getters read a new player's record until the saved one is loaded (in Start, or by
    // the first change that comes before it).
    int GetCoins() const;
    void SetCoins(int _value); // adds
    int GetTickets() const;
    void SetTickets(int _value); // adds
    int GetCurrentGunIndex() const;
    void SetCurrentGunIndex(int _value);
    int GetCompletedStoryLevel() const override;
    void SetCompletedStoryLevel(int _value) override; // adds
    int GetCompletedChallengeLevel() const override;
    void SetCompletedChallengeLevel(int _value) override; // adds

    // A bought gun: owned with skin 0 selected, and in use. Spends nothing.
    void AddPurchasedGunIndex(int _gunIndex);
    void AddPurchasedGunSkin(int _gunIndex, int _skinIndex);
    std::vector<PurchasedGunData>& GetPurchasedGunsData();
    const std::vector<PurchasedGunData>& GetPurchasedGunsData() const;
    PurchasedGunData* GetPurchasedGunDataIndex(int _gunIndex);
    const PurchasedGunData* GetPurchasedGunDataIndex(int _gunIndex) const;
    bool IsGunIndexPurchased(int _gunIndex) const;
    void SetSelectedSkinIndexOfPurchasedGun(int _gunIndex, int _skinIndex);
    int GetSelectedSkinIndexOfPurchasedGun(int _gunIndex) const;
    void GetCurrentGunSkin() {}
    void SetCurrentGunSkin(int /*_value*/) {}

    bool IsModeUnlocked(int _modeIndex) const;
    // False, with an error in the log, for an index outside the catalogue.
    bool IsGunUnLocked(int _gunIndex) const;

    // Hands the event to the analytics sender, if there is one yet.
    void SendFirebaseEvent(const std::string& _eventName);

    int fourMinuteCounter() const { return minuteCounter; }

private:
    engine::Routine LoadGameData();
    void InitiliazeMenuUI();
    engine::Routine SendFourMntFirebaseEvent();

    bool IsLiveInstance() const { return instance.get() == this; }
    // The live record; loaded on first use if a change comes before start-up loading.
    PlayerDynamicData& Record();
    // The live record, or a new player's while none is loaded.
    const PlayerDynamicData& Record() const;
    // The live record, about to be changed: it is saved at the end of the frame.
    PlayerDynamicData& ChangedRecord();

    int minuteCounter = 0;
    bool recordChanged = false; // since the last save
    std::uint64_t recordRevision = 0;
};

} // namespace jetwash
