/*
 * Keeps the player's record in memory, loads it once at start-up or on first need, and writes it
 * back when it has changed. Start runs a routine that loads the record, waits a frame, starts the
 * menu's layers and then sends a timed analytics event for as long as it runs. Setters go through
 * ChangedRecord, which marks the record for LateUpdate to save; getters read it without loading
 * anything. Start and the saving callbacks first check that this is the live instance, so a
 * duplicate neither loads nor writes.
 */
#include "game/core/GameManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Singleton.h"
#include "game/core/PlayerRecordCheck.h"
#include "game/core/SerializationManager.h"

#include <memory>

namespace jetwash
{

engine::Handle<GameManager> GameManager::instance;

namespace
{
constexpr double kFourMinutes = 240.0;
const char* const kPlayerDirectory = "pl";
const char* const kPlayerItem = "pldata";
} // namespace

void GameManager::Awake()
{
    engine::ClaimSingleton(instance, *this);
    // Lets the level catalogue ask this object for the completed levels through the LevelProgress
    // interface.
    levelManager.progress = this;
    engine::Debug::SetLogEnabled(false);
}

void GameManager::Start()
{
    if (!IsLiveInstance())
    {
        return;
    }
    if (showLoadingPanel)
    {
        showLoadingPanel();
    }
    // The routine loads the record before its first wait, so within Start.
    StartCoroutine(LoadGameData());
}

engine::Routine GameManager::LoadGameData()
{
    engine::Debug::Log("Data is loading in the gameManager");
    // A change made earlier may already have loaded the record through Record(); loading again
    // would throw that change away.
    if (!playerData.playerDynamicData)
    {
        LoadPlayerData();
    }
    co_await engine::NextFrame{};
    InitiliazeMenuUI();
}

void GameManager::InitiliazeMenuUI()
{
    // Set before the loop, so an initialiser that checks it already sees true.
    isDataLoaded = true;
    // The audio switches, the main menu, the gun inventory, then the shop's cards.
    for (const std::function<void()>& initialise : menuInitialisers)
    {
        // Calling an empty std::function throws, so unset entries are passed over.
        if (initialise)
        {
            initialise();
        }
    }
    StartCoroutine(SendFourMntFirebaseEvent());
}

engine::Routine GameManager::SendFourMntFirebaseEvent()
{
    minuteCounter = 0;
    for (;;)
    {
        // Real time: it keeps counting while a level is paused.
        co_await engine::RealSeconds{kFourMinutes};
        // Must agree with kFourMinutes, as the number is the minutes elapsed: the events end in 4,
        // 8, 12 and so on.
        minuteCounter += 4;
        SendFirebaseEvent("fourMntEvent_" + std::to_string(minuteCounter));
    }
}

void GameManager::SendFirebaseEvent(const std::string& _eventName)
{
    if (analyticsSender)
    {
        analyticsSender->CallFirebasEvent(_eventName);
    }
}

void GameManager::LateUpdate()
{
    // Waiting for the end of the frame turns several changes, such as coins and a finished level,
    // into one write.
    if (recordChanged && IsLiveInstance())
    {
        SavePlayerData();
    }
}

void GameManager::OnApplicationPause(bool _paused)
{
    if (_paused && IsLiveInstance())
    {
        // Saves even when nothing is marked as changed, which also gives a record whose last save
        // failed another try.
        SavePlayerData();
    }
}

void GameManager::OnApplicationQuit()
{
    if (!IsLiveInstance())
    {
        return;
    }
    engine::Debug::Log("Called On Quit");
    const engine::FileResult saved = SavePlayerData();
    if (!saved.ok)
    {
        engine::Application::ReportUnsavedOnQuit("the progress was not saved: " + saved.error);
    }
}

void GameManager::LoadPlayerData()
{
    std::optional<PlayerDynamicData> saved =
        SerializationManager::LoadRecord<PlayerDynamicData>(kPlayerDirectory, kPlayerItem);
    // With no saved record the player starts from a default one, so the pointer is set either way.
    playerData.playerDynamicData = saved ? std::make_unique<PlayerDynamicData>(std::move(*saved))
                                         : std::make_unique<PlayerDynamicData>();
    // The check compares the record with both catalogues, so guns and levelManager must be filled
    // before the first load. Loading does not mark the record as changed, so a correction alone
    // does not trigger a save at the end of the frame.
    CorrectPlayerRecord(*playerData.playerDynamicData, guns, levelManager);
    ++recordRevision;
}

engine::FileResult GameManager::SavePlayerData()
{
    recordChanged = false; // a failed save is not retried every frame: the player has been told
    engine::FileResult result = SerializationManager::Save(kPlayerDirectory, kPlayerItem, Record());
    // The switches are flushed even when the record could not be written.
    if (!engine::SettingsStore::Save() && result.ok)
    {
        // Reached only when the record itself was written, so the record's own error is not
        // replaced by this one.
        result = engine::FileResult::Failure("the settings could not be saved");
    }
    return result;
}

PlayerDynamicData& GameManager::Record()
{
    // Covers changes and saves that come before the start-up routine, so that they work on the
    // saved progress and not on an empty record.
    if (!playerData.playerDynamicData)
    {
        LoadPlayerData();
    }
    return *playerData.playerDynamicData;
}

PlayerDynamicData& GameManager::ChangedRecord()
{
    recordChanged = true;
    // Raised before the caller edits the record, so the edit must follow at once. If Record() has
    // to load first, the revision goes up by two; callers compare it for equality, so the step
    // size does not matter.
    ++recordRevision;
    return Record();
}

std::optional<engine::QuitSave> GameManager::QuitSnapshot() const
{
    const std::optional<std::filesystem::path> path =
        SerializationManager::ItemPath(kPlayerDirectory, kPlayerItem);
    // Gives up instead of loading: a snapshot must have no side effects, and a default record
    // written here would replace real progress.
    if (!playerData.playerDynamicData || !path ||
        SerializationManager::IsKeptUnread(kPlayerDirectory, kPlayerItem))
    {
        return std::nullopt;
    }
    engine::Bytes bytes = EncodeSaveFile(*playerData.playerDynamicData);
    // An empty encoding counts as no snapshot, so the file is not overwritten with nothing.
    return bytes.empty() ? std::nullopt : std::optional<engine::QuitSave>({*path, std::move(bytes)});
}

const PlayerDynamicData& GameManager::Record() const
{
    // Shared by calls made before loading. It is const and is never stored as the live record, so
    // reading early does not stop the saved one from being loaded later.
    static const PlayerDynamicData newPlayer;
    return playerData.playerDynamicData ? *playerData.playerDynamicData : newPlayer;
}

int GameManager::GetCoins() const
{
    return Record().GetCoins();
}
void GameManager::SetCoins(int _value)
{
    ChangedRecord().SetCoins(_value);
}
int GameManager::GetTickets() const
{
    return Record().GetTickets();
}
void GameManager::SetTickets(int _value)
{
    ChangedRecord().SetTickets(_value);
}
int GameManager::GetCurrentGunIndex() const
{
    return Record().GetCurrentGunIndex();
}
void GameManager::SetCurrentGunIndex(int _value)
{
    ChangedRecord().SetCurrentGunIndex(_value);
}
int GameManager::GetCompletedStoryLevel() const
{
    return Record().GetCompletedStoryLevel();
}
void GameManager::SetCompletedStoryLevel(int _value)
{
    ChangedRecord().SetCompletedStoryLevel(_value);
}
int GameManager::GetCompletedChallengeLevel() const
{
    return Record().GetCompletedChallengeLevel();
}
void GameManager::SetCompletedChallengeLevel(int _value)
{
    ChangedRecord().SetCompletedChallengeLevel(_value);
}

void GameManager::AddPurchasedGunIndex(int _gunIndex)
{
    // One reference serves the three edits, so they count as a single change and are saved
    // together.
    PlayerDynamicData& record = ChangedRecord();
    record.AddPurchasedGun(_gunIndex);
    record.AddPurchasedGunSkin(_gunIndex, 0);
    record.SetCurrentGunIndex(_gunIndex);
}

void GameManager::AddPurchasedGunSkin(int _gunIndex, int _skinIndex)
{
    ChangedRecord().AddPurchasedGunSkin(_gunIndex, _skinIndex);
}
std::vector<PurchasedGunData>& GameManager::GetPurchasedGunsData()
{
    // Uses Record(), not ChangedRecord(): an edit through this reference neither marks the record
    // nor raises the revision, and reaches the file with the next save made for another reason.
    return Record().GetPurchasedGunData();
}
PurchasedGunData* GameManager::GetPurchasedGunDataIndex(int _gunIndex)
{
    return Record().GetPurchasedGunDataByIndex(_gunIndex);
}
const std::vector<PurchasedGunData>& GameManager::GetPurchasedGunsData() const
{
    return Record().GetPurchasedGunData();
}
const PurchasedGunData* GameManager::GetPurchasedGunDataIndex(int _gunIndex) const
{
    return Record().GetPurchasedGunDataByIndex(_gunIndex);
}
bool GameManager::IsGunIndexPurchased(int _gunIndex) const
{
    return Record().IsGunIndexPresent(_gunIndex);
}

void GameManager::SetSelectedSkinIndexOfPurchasedGun(int _gunIndex, int _skinIndex)
{
    ChangedRecord().SetSelectedSkinIndex(_gunIndex, _skinIndex);
}

int GameManager::GetSelectedSkinIndexOfPurchasedGun(int _gunIndex) const
{
    return Record().GetSelectedSkinIndex(_gunIndex);
}

bool GameManager::IsModeUnlocked(int _modeIndex) const
{
    if (_modeIndex < 0 || _modeIndex >= static_cast<int>(levelManager.modesData.size()))
    {
        return false;
    }
    // Reaching the level is enough: with levelToUnlock 5 the mode is locked at 4 completed levels
    // and open at 5. A value of 0 opens it from the start.
    return GetCompletedStoryLevel() >= levelManager.modesData[static_cast<size_t>(_modeIndex)].levelToUnlock;
}

bool GameManager::IsGunUnLocked(int _gunIndex) const
{
    if (_gunIndex < 0 || _gunIndex >= static_cast<int>(guns.size()))
    {
        engine::Debug::LogError("no gun " + std::to_string(_gunIndex) + " in the catalogue");
        return false;
    }
    // The same rule as for modes, on story levels alone; whether the gun has been bought is a
    // separate question for IsGunIndexPurchased.
    return GetCompletedStoryLevel() >= guns[static_cast<size_t>(_gunIndex)].requiredLevel;
}

} // namespace jetwash
