#pragma once

// The in-level HUD: the washer, nozzle, spray-shape, sit/stand, dust-highlight and change-gun
// controls, the coin counter, the struck object's name and bar, the overall progress, the
// movement stick and the look pad handed to the player; and the panels that interrupt or end
// play: pause with the audio switches, reward and double reward with its response, level
// locked, the notification line and the advert countdown. One component on the HUD template
// the level controller instantiates, reached through `instance`. The fields are references
// into the HUD's own tree (not owned). The play controls and read-outs are here; each panel is
// a class of its own behind this facade, which forwards to it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"
#include "game/gameplay/LevelHud.h"
#include "game/ui/hud/ChangeGunPanel.h"
#include "game/ui/hud/HudNotices.h"
#include "game/ui/hud/LevelLockedPanel.h"
#include "game/ui/hud/PausePanel.h"
#include "game/ui/hud/RewardPanels.h"

#include <string>

namespace engine
{
class GameObject;
} // namespace engine

namespace engine::ui
{
class Button;
class Canvas;
class Image;
class Text;
} // namespace engine::ui

namespace jetwash
{

class BaseJoystick;
class TouchPad;

class UIController : public LevelHud
{
public:
    static engine::Handle<UIController> instance;

    // Play controls and read-outs.
    engine::Handle<engine::GameObject> gamePlayCanvas;
    engine::Handle<BaseJoystick> joystick;
    engine::Handle<TouchPad> touchPad;
    engine::Handle<engine::ui::Text> gamePlayTopCoinTxt;
    engine::Handle<engine::GameObject> sprayOnBtn;
    engine::Handle<engine::GameObject> sprayOffBtn;
    engine::Handle<engine::GameObject> rotateNozleBtn;
    // On the horizontal, vertical and straight spray buttons: shown on the chosen shape's only.
    engine::Handle<engine::GameObject> horizontalSprayMark;
    engine::Handle<engine::GameObject> verticalSprayMark;
    engine::Handle<engine::GameObject> straightSprayMark;
    engine::Handle<engine::ui::Button> highlightDustBtn;
    engine::Handle<engine::ui::Text> currentObjectNameTxt;
    engine::Handle<engine::ui::Image> currentObjectCleaningSlider;
    engine::Handle<engine::ui::Text> overallCleaningProgressTxt;
    bool canShowDust = true;
    engine::Handle<engine::ui::Image> sitStandImg;
    engine::ui::SpriteRef sitSprite;
    engine::ui::SpriteRef standSprite;
    bool isWaterParticleEnable = false;

    // The panels behind the facade. The fields after them are their parts under the HUD's
    // names, kept for the template that sets them and the callers that read them.
    ChangeGunPanel changeGun;
    PausePanel pause;
    RewardPanels rewards;
    LevelLockedPanel levelLocked;
    HudNotices notices;

    engine::Handle<engine::GameObject>& changeGunPanel = changeGun.panel;
    engine::Handle<engine::GameObject>& changeGunPanelContent = changeGun.content;
    engine::ui::SpriteRef& activeGunSpriteInChangePanel = changeGun.activeGunSprite;
    engine::ui::SpriteRef& inActiveGunSpriteInChangePanel = changeGun.inActiveGunSprite;
    int& tryGunIndex = changeGun.tryGunIndex;

    engine::Handle<engine::GameObject>& pausePanel = pause.panel;
    engine::ui::SpriteRef& audioOnSprite = pause.audioOnSprite;
    engine::ui::SpriteRef& audioOffSprite = pause.audioOffSprite;
    engine::Handle<engine::ui::Image>& musicImg = pause.musicImg;
    engine::Handle<engine::ui::Image>& soundImg = pause.soundImg;
    engine::Handle<engine::GameObject>& rewardPanel = rewards.rewardPanel;
    engine::Handle<engine::ui::Text>& coinTxtInRewardPanel = rewards.coinTxt;
    engine::Handle<engine::ui::Text>& ticketTxtInRewardPanel = rewards.ticketTxt;
    engine::Handle<engine::GameObject>& doubleRewardPanel = rewards.doubleRewardPanel;
    engine::Handle<engine::GameObject>& rvResponsePanel = rewards.responsePanel;
    engine::Handle<engine::ui::Text>& rvResponsePanelHeadingTxt = rewards.responseHeadingTxt;
    engine::Handle<engine::ui::Text>& rvResponsePanelMsgTxt = rewards.responseMsgTxt;
    engine::Handle<engine::GameObject>& levelLockedPanel = levelLocked.panel;
    engine::Handle<engine::ui::Text>& levelLockedPanelMsgTxt = levelLocked.msgTxt;
    engine::Handle<engine::GameObject>& adNotification = notices.adNotification;
    engine::Handle<engine::ui::Text>& adNotificationTimerTxt = notices.adNotificationTimerTxt;
    int& adRemainingTimer = notices.adRemainingTimer;
    engine::Handle<engine::GameObject>& notification = notices.notification;
    engine::Handle<engine::ui::Text>& notificationMsgTxt = notices.notificationMsgTxt;

    // Becomes `instance` for this level (a second HUD removes itself) and tells the audio
    // manager where to read the washer state; OnDestroy takes that back.
    void Awake() override;
    void OnDestroy() override;

    // Read-outs, called by the level's other components.
    void ShowGamePlayUI(bool _res) override;
    void InitializeUI() override;
    void SetCoinTxtInTop();
    // The name stays while strikes keep naming it, and clears once they stop with the washer on.
    void UpdateCurrentInteractingObject(const std::string& _name) override;
    void ClearCurrentInteractingObject();
    void CurrentObjectDustRemoveTxtUpdate(float _res) override;
    void UpdateOverallCleaningTextUpdate(float _res) override;
    void EnableNozleBtn(bool _res) override;
    void ChangeSitStandSprite(bool _isSit) override;
    void SelectedUpdatePlayerGun(int _gunIndex);
    void SetTryGunIndex();
    bool GetWasherOn() const { return isWaterParticleEnable; }
    BaseJoystick* Joystick() const override { return joystick.get(); }
    TouchPad* LookPad() const override { return touchPad.get(); }

    // Play buttons.
    void EnableWaterParticleBtnClicked();
    void NozleRotateBtnClicked();
    void HorizontalWaterSprayBtnClicked();
    void VerticalWaterSprayBtnClicked();
    void StraightWaterSprayBtnClicked();
    void ShowSelectedSprayShape(); // the marks follow the cleaning manager's choice
    void SitStandBtnClicked();
    void HighlightDustBtnClicked();
    void ChangeGunPanelBtnClicked();
    void GunSelectedBtnClicked(int _gunIndex);
    void CloseChangeGunPanelBtnClicked();
    void ShowChangeGunPanel(bool _res);
    void OnSuccessRVDustShow(const std::string& _msg);
    void OnFailureRVDustShow(const std::string& _msg);

    // Pause panel.
    void PauseBtnClicked();
    // Opens the pause panel, without the button's sound, when the pause button could be
    // pressed now (play controls shown, no panel open, game time running): the app lost focus.
    void PauseIfInPlay() override;
    void MusicBtnClicked();
    void SoundBtnClicked();
    void UpdateMusicImg();
    void UpdateSoundImg();
    void AudioSettings();
    void ReplyBtnClicked();
    void ResumeBtnClicked();
    void GoToHomeBtnClicked();

    // End of the level.
    void ShowRewardPanel() override;
    void RewardClaimBtnClicked();
    void RVBtnClickedOnDoubleRewardPanel();
    void HideDoubleRewardPanelBtnClicked();
    void OnSuccessRVDoubleReward(const std::string& _msg);
    void OnFailRVDoubleReward(const std::string& _msg);
    void SetTextInLevelLockedPanel(const std::string& _msg) override;
    void ShowLevelLockedPanel() override;
    void LockedPanelOkBtnClicked();

    // Notices.
    void ShowNotification(const std::string& _msg, float _waitTimer) override;
    void UpdateAdsTimer(int _val) override;
    void HideAdNotification() override;

    // Developer buttons (shown with --dev only).
    void RemoveDustBtnClicked();
    void TestBtnOnLevelComplete();

private:
    void ShowDustArea();
    engine::Routine EnableHighlightDustBtnAfterDelay();
};

} // namespace jetwash
