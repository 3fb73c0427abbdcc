/*
 * Runs the main menu around prevBottomBtnIndex, which holds the bottom-bar screen on show, or -1
 * while a level list lies open over home. InitializeMenuUI is the entry once the player's record
 * is loaded: it builds the level buttons over several frames and installs the refresh that
 * OnEnable repeats when home comes back. Mode cards and level buttons write the chosen mode and
 * level into the game manager's LevelManager, and the start button asks it for the scene to load.
 * The mode must therefore be stored before a level is selected, because the lock rules depend on
 * it.
 */
#include "game/ui/menu/MenuController.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMediationManager.h"
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GraphicsSetting.h"
#include "game/input/LookSensitivity.h"
#include "game/ui/MenuArt.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/shop/ShopManager.h"

#include <algorithm>
#include <optional>

namespace jetwash
{

engine::Handle<MenuController> MenuController::instance;

namespace
{
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Points at the game manager's own level manager, not a copy, so a choice written through it is
// kept for the level load. Null without a game manager; the callers here test for that.
LevelManager* Levels()
{
    return GameManager::instance ? &GameManager::instance->levelManager : nullptr;
}

// The consent integration sits on the ads object next to the mediation manager.
GoogleMobileAdsConsentController* ConsentOnAdsObject()
{
    return AdsMediationManager::instance
               ? AdsMediationManager::instance->GetComponent<GoogleMobileAdsConsentController>()
               : nullptr;
}

// Without a game manager this is 0, which the lock rules read as a fresh game: story level 0 open,
// nothing beaten.
int CompletedStory()
{
    return GameManager::instance ? GameManager::instance->GetCompletedStoryLevel() : 0;
}

int CompletedChallenge()
{
    return GameManager::instance ? GameManager::instance->GetCompletedChallengeLevel() : 0;
}

// A null object, or one without the effect, is left alone, so callers can pass a child that may
// not exist.
void SetShine(engine::GameObject* _object, bool _on)
{
    engine::ui::ShineEffect* shine = _object ? _object->GetComponent<engine::ui::ShineEffect>() : nullptr;
    if (shine)
    {
        shine->SetEnabled(_on);
    }
}

// False for -1, the value a listing gives when it has no first level, and for any index into an
// empty list.
template <class Level> bool IsInList(int _index, const std::vector<Level>& _levels)
{
    return _index >= 0 && static_cast<size_t>(_index) < _levels.size();
}

template <class Level> std::vector<LevelListEntry> EntriesOf(const std::vector<Level>& _levels)
{
    std::vector<LevelListEntry> entries;
    entries.reserve(_levels.size());
    for (const Level& level : _levels)
    {
        entries.push_back(EntryOf(level));
    }
    return entries;
}

// The lock is tested before the scene, so a level that is both locked and without a scene offers
// nothing instead of "coming soon".
LevelListPanel::StartOffer Offer(bool _allowed, int _sceneIndex)
{
    if (!_allowed)
    {
        return LevelListPanel::StartOffer::None;
    }
    return MenuController::IsSceneAvailable(_sceneIndex) ? LevelListPanel::StartOffer::Start
                                                         : LevelListPanel::StartOffer::ComingSoon;
}

// Mode m's view of story level i: story mode lists every level, locked past the completed
// ones; a themed mode lists its own, locked from the completed count on.
std::optional<bool> ModeListLock(const LevelManager& _levels, int _index, int _completed)
{
    if (_levels.selectedModeType == ModeType::StoryMode)
    {
        // With 3 levels completed, 0 to 3 show open and 4 is the first one locked.
        return _completed < _index;
    }
    // The index is used unchecked: OnHomePanelBtnsPressed gives Refresh the size of this same list
    // as its bound.
    if (_levels.storyLevelsData[static_cast<size_t>(_index)].modeType == _levels.selectedModeType)
    {
        // One stricter than story mode: with 3 completed, level 2 shows open and level 3 shows its
        // lock.
        return _index >= _completed;
    }
    return std::nullopt;
}
} // namespace

void MenuController::Awake()
{
    instance = engine::Handle<MenuController>(this);
}

void MenuController::Start()
{
    // On a reload from a level the record is already there; at app start the game manager
    // calls InitializeMenuUI once it has loaded the record.
    if (GameManager::instance && GameManager::instance->isDataLoaded)
    {
        InitializeMenuUI();
    }
}

// Runs whenever the home canvas is shown again, since the controller sits on it, so coins, tickets
// and the PLAY line are read afresh after a visit to the shop or the inventory. The callback is
// empty until InitializeMenuUI sets it; an enable before that only hides the level lists.
void MenuController::OnEnable()
{
    HideLevelPanels();
    if (OnGameManagerInitialized)
    {
        OnGameManagerInitialized();
    }
}

void MenuController::OnDisable()
{
    HideLevelPanels();
}

void MenuController::OnDestroy()
{
    // The inventory and the shop outlive the menu: what the menu has open closes with it, and
    // with it anything that screen had scheduled.
    if (prevBottomBtnIndex > 0)
    {
        EnableBottomCanvas(prevBottomBtnIndex, false);
    }
    // Cleared only while it still points here, so a newer controller that has already registered
    // itself in Awake keeps its place.
    if (instance.get() == this)
    {
        instance = {};
    }
}

void MenuController::InitializeMenuUI()
{
    // A level may have been left from the pause panel with game time stopped.
    if (CommonUI::instance)
    {
        CommonUI::instance->SetTimeScale(1);
    }
    StartCoroutine(AdjustPanelsInHomeCanvas());
    UpdateMusicImg();
    UpdateSoundImg();
    UpdateLookSensitivityTxt();
    UpdateGraphicsTxt();
    if (AudioManager::instance)
    {
        // The menu clip is assigned before PlayMusic, so that it is the one to start.
        AudioManager::instance->AssignMenuMusicClip();
        AudioManager::instance->PlayMusic();
    }
    // Kept as a callback for later enables, then run once by hand, because an OnEnable that came
    // earlier found it empty.
    OnGameManagerInitialized = [this]
    {
        SettingForHomePanel();
    };
    OnGameManagerInitialized();
}

// One step a frame while the loading panel still covers the screen.
engine::Routine MenuController::AdjustPanelsInHomeCanvas()
{
    SetHomeScreenBtns();
    co_await engine::NextFrame{};
    SpawnModeLevelScreenBtns();
    co_await engine::NextFrame{};
    SpawnChallengeScreenBtns();
    UpdateContentOfChallengeModeLevel();
    co_await engine::NextFrame{};
    GetOtherCanvasRefs();
    if (CommonUI::instance)
    {
        // Comes last, so the player does not see or press a half-built list or a bottom bar whose
        // screens have no canvas yet.
        CommonUI::instance->HideLoadingPanel();
    }
}

// A button's position in the list is its mode number, so an empty handle is skipped without
// shifting the others. A locked card shows child 1 and has the shine on child 0 running; without a
// game manager every card counts as locked.
void MenuController::SetHomeScreenBtns()
{
    for (size_t m = 0; m < homeScreenModeBtns.size(); ++m)
    {
        engine::ui::Button* button = homeScreenModeBtns[m].get();
        if (!button)
        {
            continue;
        }
        const bool locked =
            !GameManager::instance || !GameManager::instance->IsModeUnlocked(static_cast<int>(m));
        SetShown(button->gameObject().child(1), locked);
        SetShine(button->gameObject().child(0), locked);
    }
}

// The result holds references to this controller's prefab and sprites, so it is meant for the
// length of a call and must not outlive the controller.
LevelButtonLook MenuController::ButtonLook() const
{
    return {levelPrefab, levelPrefabHeight, activeLevelSprite, inactiveLevelSprite};
}

// Makes a button for every story level, whatever mode it belongs to. Button index and
// storyLevelsData index are therefore the same number, which OnModeSelectLevel relies on; Refresh
// later hides the buttons that the opened mode does not list.
void MenuController::SpawnModeLevelScreenBtns()
{
    if (const LevelManager* levels = Levels())
    {
        modeLevels.Fill(ButtonLook(), EntriesOf(levels->storyLevelsData), CompletedStory(),
                        "ModeLevelSelectedBtn", [this](int _index) { ModeLevelSelectedBtnClick(_index); });
    }
}

void MenuController::SpawnChallengeScreenBtns()
{
    if (const LevelManager* levels = Levels())
    {
        challengeLevels.Fill(ButtonLook(), EntriesOf(levels->challengeLevelsData), CompletedChallenge(),
                             "ChallengeModeLevelBtn",
                             [this](int _index) { ChallengeModeLevelBtnClicked(_index); });
    }
}

// The challenge list has no rule that hides levels, so one height for the full count is enough.
// The mode list gets its height from Refresh each time a mode is opened.
void MenuController::UpdateContentOfChallengeModeLevel()
{
    const LevelManager* levels = Levels();
    challengeLevels.SetHeight(ButtonLook(),
                              levels ? static_cast<int>(levels->challengeLevelsData.size()) : 0);
}

void MenuController::GetOtherCanvasRefs()
{
    if (!CommonUI::instance)
    {
        return;
    }
    const auto& canvases = CommonUI::instance->dontDestoryCanvases;
    // Screen 0 is this controller's own canvas, so the overlay's list is offset by one: screen 1
    // takes canvases[0] and screen 2 takes canvases[1].
    for (size_t k = 1; k < gameMenuScreens.size(); ++k)
    {
        if (k - 1 < canvases.size())
        {
            gameMenuScreens[k].screenCanvasRef = canvases[k - 1];
        }
        else
        {
            engine::Debug::LogError("the overlay has no canvas for menu screen " + std::to_string(k));
        }
    }
}

void MenuController::SettingForHomePanel()
{
    SetCoinTxtInTopHomePanel();
    SetTicketTextInTopHomePanel();
    SetPlayNextLevelLine();
}

// The completed count doubles as the index of the next level to beat. Take five levels with 2
// completed: if only 0, 1 and 4 have scenes, the first loop passes 2 and 3 and returns 4; if only
// 0 and 1 have them, the second loop starts at 1 and returns it as a replay.
int MenuController::PlayableStoryLevel(const std::vector<StoryLevelData>& _levels, int _completed,
                                       const std::function<bool(int)>& _hasScene)
{
    const int count = static_cast<int>(_levels.size());
    // With all levels completed this equals the count, so the first loop does nothing and the
    // second starts at the last level. The clamp also keeps a record that counts more levels than
    // the list holds from indexing past its end.
    const int next = std::clamp(_completed, 0, count);
    for (int i = next; i < count; ++i)
    {
        if (_hasScene(_levels[static_cast<size_t>(i)].sceneIndex))
        {
            return i;
        }
    }
    for (int i = next - 1; i >= 0; --i)
    {
        if (_hasScene(_levels[static_cast<size_t>(i)].sceneIndex))
        {
            return i;
        }
    }
    return -1;
}

void MenuController::SetPlayNextLevelLine()
{
    const LevelManager* levels = Levels();
    const int level =
        levels ? PlayableStoryLevel(levels->storyLevelsData, CompletedStory(), IsSceneAvailable) : -1;
    SetShown(playNextLevelBtn.get(), level >= 0);
    // A missing level manager also arrives here as -1, so past this return `levels` is known to be
    // non-null.
    if (level < 0)
    {
        SetText(playNextLevelTxt, "");
        return;
    }
    const StoryLevelData& line = levels->storyLevelsData[static_cast<size_t>(level)];
    // With 4 completed, level 3 reads "Play again: " and level 4 reads "Next up: ".
    const bool replay = level < CompletedStory();
    SetText(playNextLevelTxt, (replay ? "Play again: " : "Next up: ") + line.levelNameTxt);
}

void MenuController::PlayNextLevelBtnClicked()
{
    ButtonSound();
    LevelManager* levels = Levels();
    if (!levels || !CommonUI::instance || !GameManager::instance || !GameManager::instance->isDataLoaded)
    {
        return;
    }
    // Worked out again from the current record by the same rule as the line under the button, so
    // no separate copy of the level has to be kept in step.
    const int level = PlayableStoryLevel(levels->storyLevelsData, CompletedStory(), IsSceneAvailable);
    if (level < 0)
    {
        return;
    }
    // PLAY sets the mode as well as the level, so a themed or challenge mode chosen earlier does
    // not linger. Both are stored before GetSceneIndex, which is called without arguments, is
    // asked for the scene.
    levels->selectedModeType = ModeType::StoryMode;
    levels->selectedCurrentLevel = level;
    StartCoroutine(CommonUI::instance->FillSliderAndLoadScene(levels->GetSceneIndex()));
}

void MenuController::SetCoinTxtInTopHomePanel()
{
    if (GameManager::instance)
    {
        SetText(menuTopCoinTxt, std::to_string(GameManager::instance->GetCoins()));
    }
}

void MenuController::SetTicketTextInTopHomePanel()
{
    if (GameManager::instance)
    {
        SetText(menuTopTicketTxt, std::to_string(GameManager::instance->GetTickets()));
    }
}

void MenuController::UpdateMusicImg()
{
    if (musicImg && AudioManager::instance)
    {
        musicImg->SetSprite(AudioManager::instance->GetCanMusicPlay() ? audioOnSprite : audioOffSprite);
    }
}

void MenuController::UpdateSoundImg()
{
    if (soundImg && AudioManager::instance)
    {
        soundImg->SetSprite(AudioManager::instance->GetCanGameSoundPlay() ? audioOnSprite : audioOffSprite);
    }
}

void MenuController::OnHomePanelBtnsPressed(int _modeIndex)
{
    ButtonSound();
    SendEvent("modeBtnClicked_" + std::to_string(_modeIndex));
    LevelManager* levels = Levels();
    if (!levels || !IsInList(_modeIndex, levels->modesData))
    {
        engine::Debug::LogError("no mode " + std::to_string(_modeIndex) + " in the catalogue");
        return;
    }
    const ModeData& mode = levels->modesData[static_cast<size_t>(_modeIndex)];
    // The instance needs no test of its own here: Levels() returns non-null only when there is a
    // game manager.
    if (!GameManager::instance->IsModeUnlocked(_modeIndex))
    {
        ShowLevelLockedPanel(mode.modeName + " Will Be Unlocked After Completing Level " +
                             std::to_string(mode.levelToUnlock) + " In Story Mode.");
        return;
    }
    // The card's index becomes the ModeType directly, so the cards, modesData and the enum must
    // keep the same order. This has to come before the list is refreshed, since ModeListLock reads
    // the selected mode.
    levels->selectedModeType = static_cast<ModeType>(_modeIndex);
    ResetBottomModeBtn();
    if (levels->selectedModeType == ModeType::ChallengeMode)
    {
        // The challenge list opens on its first level each time; an empty list ends in SelectNone.
        OnChallengeModeSelectLevel(0);
        challengeLevels.Show(true);
        return;
    }
    modeLevels.Show(true);
    SetText(modeLevels.headingTxt, mode.modeName);
    const int completed = CompletedStory();
    const LevelListPanel::Listing listing = modeLevels.Refresh(
        ButtonLook(), static_cast<int>(levels->storyLevelsData.size()),
        [levels, completed](int _index) { return ModeListLock(*levels, _index, completed); });
    // Stored before the selection, because OnModeSelectLevel compares against it. A mode that
    // lists nothing gives -1, which leads to SelectNone.
    modeFirstIndex = listing.first;
    OnModeSelectLevel(listing.first);
}

void MenuController::OnModeSelectLevel(int _levelIndex)
{
    LevelManager* levels = Levels();
    if (!levels || !IsInList(_levelIndex, levels->storyLevelsData))
    {
        modeLevels.SelectNone(); // a mode without levels
        return;
    }
    // Story mode allows levels up to and including the next unbeaten one. A themed mode allows its
    // first listed level whatever the record, and its others once they lie below the completed
    // count: with first level 4 and 6 completed, 4 and 5 can start but 6 cannot.
    const int completed = CompletedStory();
    const bool allowed = levels->selectedModeType == ModeType::StoryMode
                             ? _levelIndex <= completed
                             : _levelIndex == modeFirstIndex || _levelIndex < completed;
    const StoryLevelData& level = levels->storyLevelsData[static_cast<size_t>(_levelIndex)];
    modeLevels.Select(ButtonLook(), _levelIndex, EntryOf(level), Offer(allowed, level.sceneIndex));
    // Stored for a locked level too; Offer alone decides whether a start button goes with the
    // selection.
    levels->selectedCurrentLevel = _levelIndex;
}

void MenuController::OnChallengeModeSelectLevel(int _levelIndex)
{
    LevelManager* levels = Levels();
    if (!levels || !IsInList(_levelIndex, levels->challengeLevelsData))
    {
        challengeLevels.SelectNone();
        return;
    }
    const ChallengeLevelData& level = levels->challengeLevelsData[static_cast<size_t>(_levelIndex)];
    // Challenges count separately from the story: with 2 challenges completed, levels 0 to 2 may
    // start.
    challengeLevels.Select(ButtonLook(), _levelIndex, EntryOf(level),
                           Offer(_levelIndex <= CompletedChallenge(), level.sceneIndex));
    levels->selectedCurrentLevel = _levelIndex;
}

void MenuController::ModeLevelSelectedBtnClick(int _levelIndex)
{
    ButtonSound();
    OnModeSelectLevel(_levelIndex);
    SendEvent("modeLevelBtnClicked_" + std::to_string(_levelIndex));
}

void MenuController::ChallengeModeLevelBtnClicked(int _levelIndex)
{
    ButtonSound();
    OnChallengeModeSelectLevel(_levelIndex);
    SendEvent("chalngLevelBtnClicked_" + std::to_string(_levelIndex));
}

bool MenuController::IsSceneAvailable(int _sceneIndex)
{
    // Scene 0 is the menu itself, never a level's.
    engine::World* world = engine::World::Current();
    // Without a current world no scene counts as available, so levels then show as coming soon.
    return _sceneIndex > 0 && world && world->scenes().IsRegistered(_sceneIndex);
}

void MenuController::StartBtnClicked()
{
    ButtonSound();
    const LevelManager* levels = Levels();
    if (!levels || !CommonUI::instance)
    {
        return;
    }
    // The scene comes from the stored selection, not from the pressed button, so both lists can
    // share this handler.
    const int sceneIndex = levels->GetSceneIndex();
    if (!IsSceneAvailable(sceneIndex))
    {
        engine::Debug::LogWarning("scene " + std::to_string(sceneIndex) + " is not in this build yet");
        return;
    }
    StartCoroutine(CommonUI::instance->FillSliderAndLoadScene(sceneIndex));
}

void MenuController::ShowLevelLockedPanel(const std::string& _msg)
{
    SetText(levelLockedPanelMsgTxt, _msg);
    SetShown(levelLockedPanel.get(), true);
    SendEvent("modeLocked");
}

void MenuController::HideLevelLockedPanel()
{
    ButtonSound();
    SetShown(levelLockedPanel.get(), false);
}

void MenuController::HideLevelPanels()
{
    modeLevels.Show(false);
    challengeLevels.Show(false);
}

void MenuController::LevelListBackBtnClicked()
{
    ButtonSound();
    BackToModes();
}

// Opening a mode leaves the home canvas up and only takes the mark off its bottom button, so going
// back means hiding the lists and marking home again.
void MenuController::BackToModes()
{
    HideLevelPanels();
    EnableBottomCanvas(0, true);
    prevBottomBtnIndex = 0;
}

void MenuController::BackPressed()
{
    const auto shown = [](const engine::Handle<engine::GameObject>& _object)
    {
        return _object && _object->activeInHierarchy();
    };
    // A press during loading is swallowed, so it cannot change screens under the loading panel.
    if (CommonUI::instance && shown(CommonUI::instance->loadingPanel))
    {
        return;
    }
    // The order runs from what lies on top downwards, and one press handles just one layer. On the
    // plain home screen no branch applies and the press does nothing.
    if (shown(levelLockedPanel))
    {
        HideLevelLockedPanel();
    }
    else if (shown(settingPanel))
    {
        HideSettingPanelBtnClicked();
    }
    else if (prevBottomBtnIndex == 1 && closeGunInventoryPanel && closeGunInventoryPanel())
    {
        // The call in the condition has already closed the panel, so only the sound is left to do.
        // When it reports that none was open, the next branch leaves the inventory for home.
        ButtonSound();
    }
    else if (prevBottomBtnIndex > 0)
    {
        OnBottomBtnPressed(0);
    }
    else if (prevBottomBtnIndex < 0)
    {
        LevelListBackBtnClicked();
    }
}

// Removes the mark from the current bottom button but leaves its screen showing, because the level
// list opens over it. The index becomes -1 so that a press on home counts as a change; had it
// stayed 0, OnBottomBtnPressed would ignore that press.
void MenuController::ResetBottomModeBtn()
{
    if (prevBottomBtnIndex >= 0 && static_cast<size_t>(prevBottomBtnIndex) < gameMenuScreens.size())
    {
        MenuScreens& screen = gameMenuScreens[static_cast<size_t>(prevBottomBtnIndex)];
        if (screen.bottomBtnRef)
        {
            screen.bottomBtnRef->SetSprite(bottomBtnDefaultImg);
            SetShine(&screen.bottomBtnRef->gameObject(), false);
        }
        if (screen.btnLogoRef)
        {
            screen.btnLogoRef->SetColor(kWhite);
        }
        if (screen.btnNameText)
        {
            screen.btnNameText->SetColor(kWhite);
        }
    }
    prevBottomBtnIndex = -1;
}

void MenuController::OnBottomBtnPressed(int _index)
{
    if (_index == prevBottomBtnIndex)
    {
        return;
    }
    ButtonSound();
    SetSelectedCanvasAndBottomBtn(_index);
    SendEvent("menuBottomBtnPress_" + std::to_string(_index));
}

void MenuController::SetSelectedCanvasAndBottomBtn(int _index)
{
    // Checked before anything is hidden, so a wrong index leaves the current screen in place.
    if (_index < 0 || static_cast<size_t>(_index) >= gameMenuScreens.size())
    {
        engine::Debug::LogError("no menu screen " + std::to_string(_index));
        return;
    }
    if (prevBottomBtnIndex < 0)
    {
        // A mode was open over the home screen: only its canvas goes, the top bar and camera stay.
        SetShown(gameMenuScreens[0].screenCanvasRef.get(), false);
    }
    else
    {
        // The old screen goes off before the new one comes on. Screens from 2 up share the one
        // ShopManager, so in the reverse order a move from 2 to 3 would end with the shop closed.
        EnableBottomCanvas(prevBottomBtnIndex, false);
    }
    EnableBottomCanvas(_index, true);
    prevBottomBtnIndex = _index;
}

// Marks or unmarks the bottom button, then switches the screen by its own means: the inventory
// through its callback, the shop through its manager, and home through its canvas, camera and top
// bar. It does not touch prevBottomBtnIndex; the callers that change screens set it themselves.
void MenuController::EnableBottomCanvas(int _index, bool _on)
{
    if (_index < 0 || static_cast<size_t>(_index) >= gameMenuScreens.size())
    {
        return;
    }
    MenuScreens& screen = gameMenuScreens[static_cast<size_t>(_index)];
    const engine::Color mark = _on ? bottomBtnActicveTxtColor : kWhite;
    if (screen.bottomBtnRef)
    {
        screen.bottomBtnRef->SetSprite(_on ? bottomBtnActiveImg : bottomBtnDefaultImg);
        SetShine(&screen.bottomBtnRef->gameObject(), _on);
    }
    if (screen.btnLogoRef)
    {
        screen.btnLogoRef->SetColor(mark);
    }
    if (screen.btnNameText)
    {
        screen.btnNameText->SetColor(mark);
    }
    if (_index == 1)
    {
        if (enableGunInventory)
        {
            enableGunInventory(_on);
        }
    }
    else if (_index > 1)
    {
        if (ShopManager::instance)
        {
            ShopManager::instance->OnEnableShopPanel(_on);
        }
    }
    else
    {
        // The controller sits on this canvas, so switching it runs OnEnable or OnDisable; both
        // close the level lists, and OnEnable also refreshes the home texts.
        SetShown(screen.screenCanvasRef.get(), _on);
        SetShown(homeCamera.get(), _on);
        SetShown(topBarPanel.get(), _on);
    }
}

void MenuController::SettingBtnClicked()
{
    ButtonSound();
    SetShown(settingPanel.get(), true);
    SendEvent("settingBtnClick");
    if (GoogleMobileAdsConsentController* consent = ConsentOnAdsObject())
    {
        // Handed over on each opening, so the consent controller has the button of the current
        // menu scene.
        consent->SetPrivacyButton(privacyBtn);
    }
}

void MenuController::PrivacyBtnClicked()
{
    ButtonSound();
    GoogleMobileAdsConsentController* consent = ConsentOnAdsObject();
    if (!consent)
    {
        return;
    }
    consent->ShowPrivacyOptionsForm(
        [](const std::string& _error)
        {
            // An empty string means the form reported no error.
            if (!_error.empty())
            {
                engine::Debug::LogWarning("privacy options: " + _error);
            }
        });
}

// BackPressed closes the settings through this handler too, so Escape brings the same sound and
// interstitial request as the close button.
void MenuController::HideSettingPanelBtnClicked()
{
    ButtonSound();
    SetShown(settingPanel.get(), false);
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowInterstitial();
    }
}

// The icon is redrawn from the audio manager's state after the toggle, not flipped here, so it
// cannot drift from the real setting. SoundBtnClicked works the same way.
void MenuController::MusicBtnClicked()
{
    ButtonSound();
    if (AudioManager::instance)
    {
        AudioManager::instance->ToggleMusic();
    }
    UpdateMusicImg();
}

void MenuController::SoundBtnClicked()
{
    ButtonSound();
    if (AudioManager::instance)
    {
        AudioManager::instance->ToggleSoundInMenu();
    }
    UpdateSoundImg();
}

void MenuController::LookSensitivityDownBtnClicked()
{
    ButtonSound();
    LookSensitivity::SetLevel(LookSensitivity::Level() - 1);
    // The text reads the level back after the change, so it shows what LookSensitivity kept and
    // not what was asked for.
    UpdateLookSensitivityTxt();
}

void MenuController::LookSensitivityUpBtnClicked()
{
    ButtonSound();
    LookSensitivity::SetLevel(LookSensitivity::Level() + 1);
    UpdateLookSensitivityTxt();
}

void MenuController::UpdateLookSensitivityTxt()
{
    SetText(lookSensitivityTxt, std::to_string(LookSensitivity::Level()));
}

void MenuController::GraphicsBtnClicked()
{
    ButtonSound();
    // The next value is derived from the stored setting, so the button needs no position of its
    // own.
    GraphicsSetting::Set(GraphicsSetting::Next(GraphicsSetting::Get()));
    UpdateGraphicsTxt();
}

void MenuController::UpdateGraphicsTxt()
{
    SetText(graphicsTxt, GraphicsSetting::Label(GraphicsSetting::Get()));
}

void MenuController::QuitGameBtnClicked()
{
    ButtonSound();
    // Sent before Quit, while the application is still running normally.
    SendEvent("quitBtnClicked");
    engine::Application::Quit();
}

} // namespace jetwash
