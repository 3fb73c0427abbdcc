#pragma once

// The menu scene's controller: the home screen with a button per mode, the level list of the
// chosen mode with the selected level's details and start button, the challenge list, the
// bottom bar that switches between home, the gun inventory and the shop, the settings panel
// with the music and sound switches, and the quit button. Writes the player's choice into the
// game manager's level manager and has the overlay load the level's scene. A new one comes
// with every load of the menu scene; it sits on the home screen's canvas object (screen 0),
// so hiding that screen disables it. Every field is a designer reference into the menu
// scene (not owned) except the ones the code keeps, marked below. Main thread only; the
// handlers cost a walk over the level lists at most.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/levels/LevelManager.h"
#include "game/ui/menu/LevelListPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace engine::ui
{
class Button;
class Image;
class Text;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace jetwash
{

// One screen of the bottom bar: 0 home, 1 gun inventory, 2 and on the shop.
struct MenuScreens
{
    // Screen 0's is the menu controller's own object; screens 1 on are filled at start-up
    // from the overlay's dontDestoryCanvases.
    engine::Handle<engine::GameObject> screenCanvasRef;
    engine::Handle<engine::ui::Image> bottomBtnRef; // carries a ShineEffect
    engine::Handle<engine::ui::Image> btnLogoRef;
    engine::Handle<engine::ui::Text> btnNameText;
};

class MenuController : public engine::Behaviour
{
public:
    // The controller of the current menu scene; empty while none is loaded.
    static engine::Handle<MenuController> instance;

    engine::Handle<engine::GameObject> homeCamera;
    engine::Handle<engine::GameObject> topBarPanel;
    engine::Handle<engine::ui::Text> menuTopCoinTxt;
    engine::Handle<engine::ui::Text> menuTopTicketTxt;
    engine::ui::SpriteRef bottomBtnDefaultImg;
    engine::ui::SpriteRef bottomBtnActiveImg;
    engine::Color bottomBtnActicveTxtColor{0.15f, 0.19f, 0.21f, 1.0f};
    std::vector<MenuScreens> gameMenuScreens;
    std::vector<engine::Handle<engine::ui::Button>> homeScreenModeBtns; // index = ModeType value

    // The level button: child 0 the picture, child 1 the lock, child 2's child 0 the name.
    engine::Prefab levelPrefab;
    float levelPrefabHeight = 0.0f; // the template's rectangle height, for the list heights
    engine::ui::SpriteRef activeLevelSprite;
    engine::ui::SpriteRef inactiveLevelSprite;
    engine::Handle<engine::GameObject> levelLockedPanel;
    engine::Handle<engine::ui::Text> levelLockedPanelMsgTxt;

    // The two level lists. The fields after them are the lists' parts under the controller's
    // own names, kept for the builder and the callers that read them.
    LevelListPanel modeLevels;
    LevelListPanel challengeLevels;

    engine::Handle<engine::GameObject>& modeLevelPanel = modeLevels.panel;
    engine::Handle<engine::GameObject>& modeLevelContent = modeLevels.content;
    engine::Handle<engine::ui::VerticalLayoutGroup>& modeLevelContentVerticalLayout =
        modeLevels.contentVerticalLayout;
    engine::Handle<engine::ui::Text>& modeHeadingInLevelTxt = modeLevels.headingTxt;
    engine::Handle<engine::ui::Text>& modeRightLevelNameTxt = modeLevels.rightLevelNameTxt;
    engine::Handle<engine::ui::Text>& modeLevelDescriptionTxt = modeLevels.levelDescriptionTxt;
    engine::Handle<engine::ui::Text>& modeLevelLocationTxt = modeLevels.levelLocationTxt;
    engine::Handle<engine::ui::Image>& modeLevelRightSprite = modeLevels.levelRightSprite;
    engine::Handle<engine::GameObject>& modeLevelStartBtn = modeLevels.levelStartBtn;

    engine::Handle<engine::GameObject>& challengeModeLevelPanel = challengeLevels.panel;
    engine::Handle<engine::GameObject>& challengeModeLevelContent = challengeLevels.content;
    engine::Handle<engine::ui::VerticalLayoutGroup>& challengeModeLevelContentVertical =
        challengeLevels.contentVerticalLayout;
    engine::Handle<engine::ui::Text>& challengeModeRightLevelNameTxt = challengeLevels.rightLevelNameTxt;
    engine::Handle<engine::ui::Text>& challengeModeLevelDescriptionTxt = challengeLevels.levelDescriptionTxt;
    engine::Handle<engine::ui::Text>& challengeModeLevelLocationTxt = challengeLevels.levelLocationTxt;
    engine::Handle<engine::ui::Image>& challengeModeLevelRightSprite = challengeLevels.levelRightSprite;
    engine::Handle<engine::GameObject>& challengeModeLevelStartBtn = challengeLevels.levelStartBtn;

    engine::Handle<engine::GameObject> settingPanel;
    engine::ui::SpriteRef audioOnSprite;
    engine::ui::SpriteRef audioOffSprite;
    engine::Handle<engine::ui::Image> musicImg;
    engine::Handle<engine::ui::Image> soundImg;
    // Shows the look sensitivity level (1 to 10) between its - and + buttons.
    engine::Handle<engine::ui::Text> lookSensitivityTxt;
    // Shows the graphics setting (AUTO, LOW, MEDIUM, HIGH) on its button.
    engine::Handle<engine::ui::Text> graphicsTxt;
    // Opens the advert consent's privacy options; usable only where the consent service says
    // privacy options are required.
    engine::Handle<engine::ui::Button> privacyBtn;

    // The home screen's PLAY button and the line under it naming the level it starts.
    engine::Handle<engine::GameObject> playNextLevelBtn;
    engine::Handle<engine::ui::Text> playNextLevelTxt;

    // Shows or hides the whole gun inventory screen (its OnEnableGunInventory); set by the
    // menu scene's wiring, which knows the inventory. Empty: screen 1 has nothing to switch.
    std::function<void(bool)> enableGunInventory;
    // Closes the gun inventory's top panel (response, confirmation or locked gun) and tells
    // whether one was open; set by the same wiring. Empty: the inventory has none to close.
    std::function<bool()> closeGunInventoryPanel;

    // Kept by the code.
    int& modePreviousLevelSelected = modeLevels.previousLevelSelected;
    int& challengeModePreviousLevelSelected = challengeLevels.previousLevelSelected;
    int prevBottomBtnIndex = 0; // -1 while a mode is open and no screen is marked
    std::function<void()> OnGameManagerInitialized;
    int modeFirstIndex = -1;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Builds and shows the home screen; the game manager calls it once the record is loaded.
    void InitializeMenuUI();
    // Switches screens without sound or event (the gun inventory opens the shop with 2).
    void SetSelectedCanvasAndBottomBtn(int _index);
    void SetCoinTxtInTopHomePanel();
    void SetTicketTextInTopHomePanel();
    void UpdateMusicImg();
    void UpdateSoundImg();
    void UpdateLookSensitivityTxt();
    void UpdateGraphicsTxt();

    // Button handlers.
    void OnHomePanelBtnsPressed(int _modeIndex);
    void ModeLevelSelectedBtnClick(int _levelIndex);
    void ChallengeModeLevelBtnClicked(int _levelIndex);
    void StartBtnClicked();
    void HideLevelLockedPanel();
    void OnBottomBtnPressed(int _index);
    void SettingBtnClicked();
    void HideSettingPanelBtnClicked();
    void MusicBtnClicked();
    void SoundBtnClicked();
    // One step down or up of the look sensitivity, stored at once and applied to a live player.
    void LookSensitivityDownBtnClicked();
    void LookSensitivityUpBtnClicked();
    // Moves the graphics setting on: Auto, Low, Medium, High, Auto.
    void GraphicsBtnClicked();
    void QuitGameBtnClicked();
    // The privacy options, so a player can change the consent they gave.
    void PrivacyBtnClicked();
    // PLAY on the home screen: straight into the story level PlayableStoryLevel picks.
    void PlayNextLevelBtnClicked();
    // The level lists' back button: back to the mode cards, with HOME marked again.
    void LevelListBackBtnClicked();
    // Escape or the phone's back button: one step back. Closes the locked-mode panel or the
    // settings, else the gun inventory's top panel, else leaves the inventory or the shop for
    // home, else takes a level list back to the modes. Nothing while a level loads.
    void BackPressed();

    void OnModeSelectLevel(int _levelIndex);
    void OnChallengeModeSelectLevel(int _levelIndex);

    // Whether the build has the scene of a level; levels without one show as coming soon.
    static bool IsSceneAvailable(int _sceneIndex);
    // The story level PLAY starts: the next one to beat, or past levels without a scene the
    // first after it that has one, else the latest before it that has one (a replay); -1 when
    // no story level has a scene. Cost: one walk over the story list.
    static int PlayableStoryLevel(const std::vector<StoryLevelData>& _levels, int _completed,
                                  const std::function<bool(int)>& _hasScene);

private:
    engine::Routine AdjustPanelsInHomeCanvas();
    void SetHomeScreenBtns();
    void SpawnModeLevelScreenBtns();
    void SpawnChallengeScreenBtns();
    void UpdateContentOfChallengeModeLevel();
    void GetOtherCanvasRefs();
    void SettingForHomePanel();
    void SetPlayNextLevelLine();
    void ShowLevelLockedPanel(const std::string& _msg);
    void ResetBottomModeBtn();
    void EnableBottomCanvas(int _index, bool _on);
    void HideLevelPanels();
    void BackToModes();
    LevelButtonLook ButtonLook() const;
};

} // namespace jetwash
