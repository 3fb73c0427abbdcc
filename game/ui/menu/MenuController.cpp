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
#include "game/input/LookSensitivity.h"
#include "game/ui/MenuArt.h"
#include "game/ui/overlay/CommonUI.h"
#include "game/ui/shop/ShopManager.h"

#include <algorithm>

namespace jetwash
{

engine::Handle<MenuController> MenuController::instance;

namespace
{
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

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

int CompletedStory()
{
    return GameManager::instance ? GameManager::instance->GetCompletedStoryLevel() : 0;
}

int CompletedChallenge()
{
    return GameManager::instance ? GameManager::instance->GetCompletedChallengeLevel() : 0;
}

void SetShine(engine::GameObject* _object, bool _on)
{
    engine::ui::ShineEffect* shine = _object ? _object->GetComponent<engine::ui::ShineEffect>() : nullptr;
    if (shine)
    {
        shine->SetEnabled(_on);
    }
}

template <class Level> bool IsInList(int _index, const std::vector<Level>& _levels)
{
    return _index >= 0 && static_cast<size_t>(_index) < _levels.size();
}

engine::GameObject* Button(const std::vector<engine::Handle<engine::GameObject>>& _buttons, int _index)
{
    return _index >= 0 && static_cast<size_t>(_index) < _buttons.size()
               ? _buttons[static_cast<size_t>(_index)].get()
               : nullptr;
}

void SetLevelBackground(const std::vector<engine::Handle<engine::GameObject>>& _buttons, int _index,
                        const engine::ui::SpriteRef& _sprite)
{
    engine::GameObject* button = Button(_buttons, _index);
    if (engine::ui::Image* image = button ? button->GetComponent<engine::ui::Image>() : nullptr)
    {
        image->SetSprite(_sprite);
    }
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
    if (AudioManager::instance)
    {
        AudioManager::instance->AssignMenuMusicClip();
        AudioManager::instance->PlayMusic();
    }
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
        CommonUI::instance->HideLoadingPanel();
    }
}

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

engine::GameObject& MenuController::SpawnLevelButton(engine::GameObject& _content, const std::string& _name,
                                                     const std::string& _picture,
                                                     const std::string& _levelName, bool _locked,
                                                     bool _completed)
{
    engine::GameObject& button = levelPrefab.Instantiate(_content.scene(), &_content.transform());
    button.SetName(_name);
    if (engine::ui::Image* background = button.GetComponent<engine::ui::Image>())
    {
        background->SetSprite(inactiveLevelSprite);
    }
    if (engine::GameObject* picture = button.child(0))
    {
        if (engine::ui::Image* image = picture->GetComponent<engine::ui::Image>())
        {
            image->SetSprite(LevelPicture(_picture));
        }
    }
    SetShown(button.child(1), _locked);
    SetShown(button.child(3), _completed);
    engine::GameObject* nameHolder = button.child(2);
    if (engine::GameObject* label = nameHolder ? nameHolder->child(0) : nullptr)
    {
        if (engine::ui::Text* text = label->GetComponent<engine::ui::Text>())
        {
            text->SetText(_levelName);
        }
    }
    return button;
}

void MenuController::SpawnModeLevelScreenBtns()
{
    const LevelManager* levels = Levels();
    if (!levels || !modeLevelContent)
    {
        return;
    }
    const int completed = CompletedStory();
    for (size_t i = 0; i < levels->storyLevelsData.size(); ++i)
    {
        const StoryLevelData& level = levels->storyLevelsData[i];
        const int index = static_cast<int>(i);
        engine::GameObject& button =
            SpawnLevelButton(*modeLevelContent, "ModeLevelSelectedBtn" + std::to_string(i),
                             level.leftLevelSprite, level.levelNameTxt, completed < index, index < completed);
        if (engine::ui::Button* click = button.GetComponent<engine::ui::Button>())
        {
            click->onClick.AddListener([this, index] { ModeLevelSelectedBtnClick(index); });
        }
        modeLevelButtons.emplace_back(&button);
    }
}

void MenuController::SpawnChallengeScreenBtns()
{
    const LevelManager* levels = Levels();
    if (!levels || !challengeModeLevelContent)
    {
        return;
    }
    const int completed = CompletedChallenge();
    for (size_t i = 0; i < levels->challengeLevelsData.size(); ++i)
    {
        const ChallengeLevelData& level = levels->challengeLevelsData[i];
        const int index = static_cast<int>(i);
        engine::GameObject& button =
            SpawnLevelButton(*challengeModeLevelContent, "ChallengeModeLevelBtn" + std::to_string(i),
                             level.leftLevelSprite, level.levelNameTxt, completed < index, index < completed);
        if (engine::ui::Button* click = button.GetComponent<engine::ui::Button>())
        {
            click->onClick.AddListener([this, index] { ChallengeModeLevelBtnClicked(index); });
        }
        challengeLevelButtons.emplace_back(&button);
    }
}

namespace
{
void SetListHeight(const engine::Handle<engine::GameObject>& _content,
                   const engine::Handle<engine::ui::VerticalLayoutGroup>& _layout, float _buttonHeight,
                   int _count)
{
    engine::ui::RectTransform* rect =
        _content ? _content->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect)
    {
        return;
    }
    const float padding = _layout ? _layout->padding.top + _layout->padding.bottom : 0.0f;
    const float spacing = _layout ? _layout->spacing : 0.0f;
    rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical,
                                    padding + (spacing + _buttonHeight) * static_cast<float>(_count));
}
} // namespace

void MenuController::UpdateContentOfModeLevel(int _count)
{
    SetListHeight(modeLevelContent, modeLevelContentVerticalLayout, levelPrefabHeight, _count);
}

void MenuController::UpdateContentOfChallengeModeLevel()
{
    const LevelManager* levels = Levels();
    SetListHeight(challengeModeLevelContent, challengeModeLevelContentVertical, levelPrefabHeight,
                  levels ? static_cast<int>(levels->challengeLevelsData.size()) : 0);
}

void MenuController::GetOtherCanvasRefs()
{
    if (!CommonUI::instance)
    {
        return;
    }
    const auto& canvases = CommonUI::instance->dontDestoryCanvases;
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

int MenuController::PlayableStoryLevel(const std::vector<StoryLevelData>& _levels, int _completed,
                                       const std::function<bool(int)>& _hasScene)
{
    const int count = static_cast<int>(_levels.size());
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
    if (level < 0)
    {
        SetText(playNextLevelTxt, "");
        return;
    }
    const StoryLevelData& line = levels->storyLevelsData[static_cast<size_t>(level)];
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
    const int level = PlayableStoryLevel(levels->storyLevelsData, CompletedStory(), IsSceneAvailable);
    if (level < 0)
    {
        return;
    }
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
    if (!GameManager::instance->IsModeUnlocked(_modeIndex))
    {
        ShowLevelLockedPanel(mode.modeName + " Will Be Unlocked After Completing Level " +
                             std::to_string(mode.levelToUnlock) + " In Story Mode.");
        return;
    }
    levels->selectedModeType = static_cast<ModeType>(_modeIndex);
    ResetBottomModeBtn();
    if (levels->selectedModeType == ModeType::ChallengeMode)
    {
        OnChallengeModeSelectLevel(0);
        SetShown(challengeModeLevelPanel.get(), true);
        return;
    }
    SetShown(modeLevelPanel.get(), true);
    SetText(modeHeadingInLevelTxt, mode.modeName);
    const int completed = CompletedStory();
    int count = 0;
    int first = -1;
    for (size_t i = 0; i < levels->storyLevelsData.size(); ++i)
    {
        const int index = static_cast<int>(i);
        engine::GameObject* button = Button(modeLevelButtons, index);
        bool listed = false;
        bool locked = false;
        if (levels->selectedModeType == ModeType::StoryMode)
        {
            listed = true;
            locked = completed < index;
        }
        else if (levels->storyLevelsData[i].modeType == levels->selectedModeType)
        {
            listed = true;
            locked = index >= completed;
        }
        SetShown(button, listed);
        if (listed)
        {
            SetShown(button ? button->child(1) : nullptr, locked);
            ++count;
            if (first == -1)
            {
                first = index;
            }
        }
    }
    UpdateContentOfModeLevel(count);
    modeFirstIndex = first;
    OnModeSelectLevel(first);
}

void MenuController::ShowStartButton(engine::GameObject* _start, engine::GameObject* _soon, bool _allowed,
                                     int _sceneIndex)
{
    const bool available = IsSceneAvailable(_sceneIndex);
    SetShown(_start, _allowed && available);
    SetShown(_soon, _allowed && !available);
}

void MenuController::OnModeSelectLevel(int _levelIndex)
{
    LevelManager* levels = Levels();
    if (!levels || !IsInList(_levelIndex, levels->storyLevelsData))
    {
        // A mode without levels: nothing to pick or start.
        SetShown(modeLevelStartBtn.get(), false);
        SetShown(modeLevelSoonTxt.get(), false);
        return;
    }
    SetLevelBackground(modeLevelButtons, modePreviousLevelSelected, inactiveLevelSprite);
    SetLevelBackground(modeLevelButtons, _levelIndex, activeLevelSprite);
    const int completed = CompletedStory();
    const bool allowed = levels->selectedModeType == ModeType::StoryMode
                             ? _levelIndex <= completed
                             : _levelIndex == modeFirstIndex || _levelIndex < completed;
    const StoryLevelData& level = levels->storyLevelsData[static_cast<size_t>(_levelIndex)];
    ShowStartButton(modeLevelStartBtn.get(), modeLevelSoonTxt.get(), allowed, level.sceneIndex);
    SetText(modeRightLevelNameTxt, level.levelNameTxt);
    SetText(modeLevelDescriptionTxt, level.levelTaskDescriptionTxt);
    SetText(modeLevelLocationTxt, level.levelLocationTxt);
    if (modeLevelRightSprite)
    {
        modeLevelRightSprite->SetSprite(LevelPicture(level.rightLevelSprite));
    }
    modePreviousLevelSelected = _levelIndex;
    levels->selectedCurrentLevel = _levelIndex;
}

void MenuController::OnChallengeModeSelectLevel(int _levelIndex)
{
    LevelManager* levels = Levels();
    if (!levels || !IsInList(_levelIndex, levels->challengeLevelsData))
    {
        SetShown(challengeModeLevelStartBtn.get(), false);
        SetShown(challengeModeLevelSoonTxt.get(), false);
        return;
    }
    SetLevelBackground(challengeLevelButtons, challengeModePreviousLevelSelected, inactiveLevelSprite);
    SetLevelBackground(challengeLevelButtons, _levelIndex, activeLevelSprite);
    const ChallengeLevelData& level = levels->challengeLevelsData[static_cast<size_t>(_levelIndex)];
    ShowStartButton(challengeModeLevelStartBtn.get(), challengeModeLevelSoonTxt.get(),
                    _levelIndex <= CompletedChallenge(), level.sceneIndex);
    SetText(challengeModeRightLevelNameTxt, level.levelNameTxt);
    SetText(challengeModeLevelDescriptionTxt, level.levelTaskDescriptionTxt);
    SetText(challengeModeLevelLocationTxt, level.levelLocationTxt);
    if (challengeModeLevelRightSprite)
    {
        challengeModeLevelRightSprite->SetSprite(LevelPicture(level.rightLevelSprite));
    }
    challengeModePreviousLevelSelected = _levelIndex;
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
    SetShown(modeLevelPanel.get(), false);
    SetShown(challengeModeLevelPanel.get(), false);
}

void MenuController::LevelListBackBtnClicked()
{
    ButtonSound();
    BackToModes();
}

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
    if (CommonUI::instance && shown(CommonUI::instance->loadingPanel))
    {
        return;
    }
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
        EnableBottomCanvas(prevBottomBtnIndex, false);
    }
    EnableBottomCanvas(_index, true);
    prevBottomBtnIndex = _index;
}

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
            if (!_error.empty())
            {
                engine::Debug::LogWarning("privacy options: " + _error);
            }
        });
}

void MenuController::HideSettingPanelBtnClicked()
{
    ButtonSound();
    SetShown(settingPanel.get(), false);
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowInterstitial();
    }
}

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

void MenuController::QuitGameBtnClicked()
{
    ButtonSound();
    SendEvent("quitBtnClicked");
    engine::Application::Quit();
}

} // namespace jetwash
