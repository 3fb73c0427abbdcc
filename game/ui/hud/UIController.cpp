#include "game/ui/hud/UIController.h"

#include "game/gameplay/ScreenCalls.h"

#include "game/gameplay/GunHintPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Singleton.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMediationManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/GameController.h"
#include "game/ui/hud/HudIcons.h"
#include "game/ui/overlay/CommonUI.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace jetwash
{

engine::Handle<UIController> UIController::instance;

namespace
{
constexpr float kDustHighlightSeconds = 10.5f;
constexpr float kResponseSeconds = 2.0f;
constexpr float kAdFailedSeconds = 2.0f;
// Strikes name the object many times a second while the jet hits it; this long without one
// while the washer is on, the jet hits nothing (the sky) and the name goes.
constexpr float kStruckNameSeconds = 0.75f;

void SetTimeScale(int _scale)
{
    if (CommonUI::instance)
    {
        CommonUI::instance->SetTimeScale(_scale);
    }
}

void CheckNextSceneCanLoad()
{
    if (GameController::instance)
    {
        GameController::instance->CheckNextSceneCanLoad();
    }
}

// A float in the game's default decimal form: whole numbers without a point, otherwise up to
// seven significant digits ("57", "57.5", "1E+07").
std::string FormatDefaultDecimal(float _value)
{
    if (std::isnan(_value))
    {
        return "NaN";
    }
    if (std::isinf(_value))
    {
        return _value > 0.0f ? "Infinity" : "-Infinity";
    }
    if (_value == 0.0f)
    {
        return "0";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(_value));
    return buffer;
}
} // namespace

void UIController::Awake()
{
    if (engine::ClaimSingleton(instance, *this, false))
    {
        LevelHud::instance = this;
        engine::Debug::Log("ui instance created");
        if (AudioManager::instance)
        {
            const engine::Handle<UIController> self(this);
            AudioManager::instance->washerOn = [self]
            {
                return self && self->GetWasherOn();
            };
            AudioManager::instance->washerSpray = []
            {
                return CleaningManager::instance ? CleaningManager::instance->CurrentSpray() : WasherSpray{};
            };
        }
    }
    SetShown(gamePlayCanvas, false);
}

void UIController::OnDestroy()
{
    if (instance.get() == this && AudioManager::instance)
    {
        AudioManager::instance->washerOn = nullptr;
        AudioManager::instance->washerSpray = nullptr;
    }
}

// ---- Read-outs ---------------------------------------------------------------------------

void UIController::ShowGamePlayUI(bool _res)
{
    SetShown(gamePlayCanvas, _res);
}

void UIController::InitializeUI()
{
    engine::Debug::Log("UI is initializing");
    SetCoinTxtInTop();
    AudioSettings();
}

void UIController::SetCoinTxtInTop()
{
    if (GameManager::instance)
    {
        SetText(gamePlayTopCoinTxt, std::to_string(GameManager::instance->GetCoins()));
    }
}

void UIController::UpdateCurrentInteractingObject(const std::string& _name)
{
    SetText(currentObjectNameTxt, _name);
    CancelInvoke(&UIController::ClearCurrentInteractingObject);
    Invoke(&UIController::ClearCurrentInteractingObject, kStruckNameSeconds);
}

void UIController::ClearCurrentInteractingObject()
{
    if (isWaterParticleEnable) // with the washer off the last object's name may stay
    {
        SetText(currentObjectNameTxt, "");
    }
}

void UIController::CurrentObjectDustRemoveTxtUpdate(float _res)
{
    if (currentObjectCleaningSlider)
    {
        currentObjectCleaningSlider->SetFillAmount(_res);
    }
}

void UIController::UpdateOverallCleaningTextUpdate(float _res)
{
    SetText(overallCleaningProgressTxt, FormatDefaultDecimal(_res) + "%");
}

void UIController::EnableNozleBtn(bool _res)
{
    SetShown(rotateNozleBtn, _res);
}

void UIController::ChangeSitStandSprite(bool _isSit)
{
    if (sitStandImg)
    {
        sitStandImg->SetSprite(_isSit ? standSprite : sitSprite);
    }
}

void UIController::SelectedUpdatePlayerGun(int _gunIndex)
{
    if (GameController::instance)
    {
        GameController::instance->ChangePlayerGun(_gunIndex, isWaterParticleEnable);
    }
}

void UIController::SetTryGunIndex()
{
    tryGunIndex = -1;
}

// ---- Play buttons ------------------------------------------------------------------------

void UIController::EnableWaterParticleBtnClicked()
{
    ButtonSound();
    isWaterParticleEnable = !isWaterParticleEnable;
    if (isWaterParticleEnable)
    {
        // Unless a strike names an object soon, the jet hits nothing.
        CancelInvoke(&UIController::ClearCurrentInteractingObject);
        Invoke(&UIController::ClearCurrentInteractingObject, kStruckNameSeconds);
    }
    SetShown(sprayOffBtn, !isWaterParticleEnable);
    SetShown(sprayOnBtn, isWaterParticleEnable);
    if (CleaningManager::instance)
    {
        CleaningManager::instance->EnableWaterParticleSystem(isWaterParticleEnable);
    }
    if (AudioManager* audio = AudioManager::instance.get())
    {
        if (isWaterParticleEnable)
        {
            audio->PlayAudioOnGunStart();
            audio->PlayAudioOnWasherStart();
        }
        else
        {
            audio->StopAudioOnWasherStop();
            audio->PlayAudioOnGunStop();
        }
    }
    SendEvent("washerBtnClick");
}

void UIController::NozleRotateBtnClicked()
{
    ButtonSound();
    if (CleaningManager::instance)
    {
        CleaningManager::instance->NozleChange();
    }
    SendEvent("nozleRotateBtnClick");
}

void UIController::HorizontalWaterSprayBtnClicked()
{
    if (CleaningManager::instance)
    {
        CleaningManager::instance->HorizontalWaterSpraySelect();
    }
    ShowSelectedSprayShape();
}

void UIController::VerticalWaterSprayBtnClicked()
{
    if (CleaningManager::instance)
    {
        CleaningManager::instance->VerticalWaterSpraySelect();
    }
    ShowSelectedSprayShape();
}

void UIController::StraightWaterSprayBtnClicked()
{
    if (CleaningManager::instance)
    {
        CleaningManager::instance->StraightWaterSpraySelect();
    }
    ShowSelectedSprayShape();
}

void UIController::ShowSelectedSprayShape()
{
    const SprayShape shape =
        CleaningManager::instance ? CleaningManager::instance->selectedSprayShape : SprayShape::None;
    SetShown(horizontalSprayMark, shape == SprayShape::Horizontal);
    SetShown(verticalSprayMark, shape == SprayShape::Vertical);
    SetShown(straightSprayMark, shape == SprayShape::Straight);
}

void UIController::SitStandBtnClicked()
{
    ButtonSound();
    if (GameController::instance)
    {
        GameController::instance->ToggleSitStand();
    }
}

void UIController::HighlightDustBtnClicked()
{
    if (highlightDustBtn)
    {
        highlightDustBtn->SetInteractable(false);
    }
    ButtonSound();
    if (canShowDust)
    {
        canShowDust = false;
        ShowDustArea();
        SendEvent("seeDustBtnClick");
        return;
    }
    // The video may end after this HUD is gone (the player left the level meanwhile).
    const engine::Handle<UIController> self(this);
    auto success = [self](const std::string& _msg)
    {
        if (self)
        {
            self->OnSuccessRVDustShow(_msg);
        }
    };
    auto failure = [self](const std::string& _msg)
    {
        if (self)
        {
            self->OnFailureRVDustShow(_msg);
        }
    };
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowRewardedVideo(success, failure);
    }
    else
    {
        failure("Ad Not Available!"); // no ads in this build: the button must not stay dead
    }
}

void UIController::ShowDustArea()
{
    if (highlightDustBtn && highlightDustBtn->gameObject().childCount() > 0)
    {
        highlightDustBtn->gameObject().child(0)->SetActive(false);
    }
    if (CleaningManager::instance)
    {
        CleaningManager::instance->HighlightDustPart();
    }
    StartCoroutine(EnableHighlightDustBtnAfterDelay());
}

engine::Routine UIController::EnableHighlightDustBtnAfterDelay()
{
    co_await engine::Seconds{kDustHighlightSeconds};
    if (highlightDustBtn)
    {
        if (highlightDustBtn->gameObject().childCount() > 0)
        {
            highlightDustBtn->gameObject().child(0)->SetActive(true);
        }
        highlightDustBtn->SetInteractable(true);
    }
}

void UIController::OnSuccessRVDustShow(const std::string& /*_msg*/)
{
    ShowDustArea();
    SendEvent("showDustRVSuccess");
}

void UIController::OnFailureRVDustShow(const std::string& /*_msg*/)
{
    ShowNotification("AD FAILED TO LOAD", kAdFailedSeconds);
    if (highlightDustBtn)
    {
        highlightDustBtn->SetInteractable(true);
    }
    SendEvent("showDustRVFail");
}

void UIController::ChangeGunPanelBtnClicked()
{
    ButtonSound();
    SettingForChangeGunPanel();
    ShowChangeGunPanel(true);
}

void UIController::SettingForChangeGunPanel()
{
    GameManager* game = GameManager::instance.get();
    if (!game || !changeGunPanelContent)
    {
        return;
    }
    const int current = game->GetCurrentGunIndex();
    for (const PurchasedGunData& owned : game->GetPurchasedGunsData())
    {
        const int i = owned.gunIndex;
        if (i < 0 || i >= changeGunPanelContent->childCount())
        {
            continue; // a saved gun the catalogue no longer has
        }
        engine::GameObject& entry = *changeGunPanelContent->child(i);
        entry.SetActive(true);
        if (auto* background = entry.GetComponent<engine::ui::Image>())
        {
            const bool inHand = tryGunIndex != -1 && i == current;
            background->SetSprite(inHand ? activeGunSpriteInChangePanel : inActiveGunSpriteInChangePanel);
        }
        if (i < static_cast<int>(game->guns.size()) && entry.childCount() > 0)
        {
            const std::vector<GunSkin>& skins = game->guns[static_cast<std::size_t>(i)].gunSkins;
            const int skin = owned.selectedSkinIndex;
            auto* picture = entry.child(0)->GetComponent<engine::ui::Image>();
            if (picture && skin >= 0 && skin < static_cast<int>(skins.size()))
            {
                picture->SetSprite(GunSkinIcon(skins[static_cast<std::size_t>(skin)].skinSprite));
            }
        }
    }
}

void UIController::GunSelectedBtnClicked(int _gunIndex)
{
    ButtonSound();
    GameManager* game = GameManager::instance.get();
    const int current = game ? game->GetCurrentGunIndex() : 0;
    if (_gunIndex == current && tryGunIndex != -1)
    {
        return;
    }
    engine::Debug::Log("gunIndex: " + std::to_string(_gunIndex));
    tryGunIndex = _gunIndex;
    if (GameController::instance)
    {
        GameController::instance->ChangePlayerGun(_gunIndex, isWaterParticleEnable);
    }
    if (game)
    {
        game->SetCurrentGunIndex(_gunIndex);
    }
    ShowChangeGunPanel(false);
}

void UIController::CloseChangeGunPanelBtnClicked()
{
    ButtonSound();
    ShowChangeGunPanel(false);
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowInterstitial();
    }
}

void UIController::ShowChangeGunPanel(bool _res)
{
    SetShown(changeGunPanel, _res);
}

// ---- Pause panel -------------------------------------------------------------------------

void UIController::PauseBtnClicked()
{
    ButtonSound();
    SetTimeScale(0);
    SetShown(pausePanel, true);
}

void UIController::PauseIfInPlay()
{
    const auto shown = [](const engine::Handle<engine::GameObject>& _object)
    {
        return _object && _object->activeInHierarchy();
    };
    const bool panelOpen = shown(pausePanel) || shown(changeGunPanel) || shown(rewardPanel) ||
                           shown(doubleRewardPanel) || shown(rvResponsePanel) || shown(levelLockedPanel);
    if (!shown(gamePlayCanvas) || panelOpen || engine::Time::timeScale() <= 0.0f)
    {
        return;
    }
    SetTimeScale(0);
    SetShown(pausePanel, true);
}

void UIController::MusicBtnClicked()
{
    ButtonSound();
    if (AudioManager::instance)
    {
        AudioManager::instance->ToggleMusic();
    }
    UpdateMusicImg();
}

void UIController::SoundBtnClicked()
{
    ButtonSound();
    if (AudioManager::instance)
    {
        AudioManager::instance->ToggleSoundInGamePlay();
    }
    UpdateSoundImg();
}

void UIController::UpdateMusicImg()
{
    if (musicImg && AudioManager::instance)
    {
        musicImg->SetSprite(AudioManager::instance->GetCanMusicPlay() ? audioOnSprite : audioOffSprite);
    }
}

void UIController::UpdateSoundImg()
{
    if (soundImg && AudioManager::instance)
    {
        soundImg->SetSprite(AudioManager::instance->GetCanGameSoundPlay() ? audioOnSprite : audioOffSprite);
    }
}

void UIController::AudioSettings()
{
    UpdateMusicImg();
    UpdateSoundImg();
}

void UIController::ReplyBtnClicked()
{
    ButtonSound();
    SetTimeScale(1);
    SendEvent("replyBtnClick");
    if (GameController::instance && GameManager::instance)
    {
        GameController::instance->LoadScene(GameManager::instance->levelManager.GetSceneIndex());
    }
}

void UIController::ResumeBtnClicked()
{
    ButtonSound();
    SetTimeScale(1);
    SetShown(pausePanel, false);
    SendEvent("resumeBtnClick");
}

void UIController::GoToHomeBtnClicked()
{
    ButtonSound();
    if (GunHintPanel::instance)
    {
        GunHintPanel::instance->StopInvokeGunUpdateMethod();
    }
    if (GameController::instance)
    {
        GameController::instance->SaveGameData();
    }
    SendEvent("goHomeBtnClick");
    if (CommonUI::instance)
    {
        StartCoroutine(CommonUI::instance->FillSliderAndLoadScene(0)); // real time: runs while paused
    }
}

// ---- End of the level --------------------------------------------------------------------

void UIController::ShowRewardPanel()
{
    if (CleaningManager* cleaning = CleaningManager::instance.get())
    {
        SetText(coinTxtInRewardPanel, std::to_string(cleaning->totalCoinsReward));
        SetText(ticketTxtInRewardPanel, std::to_string(cleaning->totalTicketReward));
    }
    SetShown(rewardPanel, true);
}

void UIController::RewardClaimBtnClicked()
{
    SetShown(rewardPanel, false);
    ButtonSound();
    if (GameManager::instance && CleaningManager::instance)
    {
        GameManager::instance->SetCoins(CleaningManager::instance->totalCoinsReward);
        GameManager::instance->SetTickets(CleaningManager::instance->totalTicketReward);
    }
    SetCoinTxtInTop();
    SetShown(doubleRewardPanel, true);
    SendEvent("claimBtnClick");
}

void UIController::RVBtnClickedOnDoubleRewardPanel()
{
    SetShown(doubleRewardPanel, false);
    ButtonSound();
    const engine::Handle<UIController> self(this);
    auto success = [self](const std::string& _msg)
    {
        if (self)
        {
            self->OnSuccessRVDoubleReward(_msg);
        }
    };
    auto failure = [self](const std::string& _msg)
    {
        if (self)
        {
            self->OnFailRVDoubleReward(_msg);
        }
    };
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowRewardedVideo(success, failure);
    }
    else
    {
        failure("Ad Not Available!"); // play must go on to the next level
    }
    SendEvent("rewardDblBtnClick");
}

void UIController::HideDoubleRewardPanelBtnClicked()
{
    ButtonSound();
    SetShown(doubleRewardPanel, false);
    CheckNextSceneCanLoad();
}

void UIController::OnSuccessRVDoubleReward(const std::string& /*_msg*/)
{
    if (GameManager::instance && CleaningManager::instance)
    {
        GameManager::instance->SetCoins(2 * CleaningManager::instance->totalCoinsReward);
        GameManager::instance->SetTickets(2 * CleaningManager::instance->totalTicketReward);
    }
    SetCoinTxtInTop();
    RVPanelResponse("Reward Added!",
                    "Congratulations!\nYou Have Successfully Watched The Ad And Earned Your Reward.");
    SendEvent("rewardDblSucceed");
}

void UIController::OnFailRVDoubleReward(const std::string& /*_msg*/)
{
    RVPanelResponse("Reward Not Earned",
                    "Oops!\nIt Looks Like The Ad Was Not Completed So You Havent Earned The Reward.");
    SendEvent("rewardDblFail");
}

void UIController::RVPanelResponse(const std::string& _heading, const std::string& _msg)
{
    SetText(rvResponsePanelHeadingTxt, _heading);
    SetText(rvResponsePanelMsgTxt, _msg);
    SetShown(rvResponsePanel, true);
    StartCoroutine(HideResponseAndGoOn());
}

engine::Routine UIController::HideResponseAndGoOn()
{
    co_await engine::Seconds{kResponseSeconds};
    SetShown(rvResponsePanel, false);
    CheckNextSceneCanLoad();
}

void UIController::SetTextInLevelLockedPanel(const std::string& _msg)
{
    SetText(levelLockedPanelMsgTxt, _msg);
}

void UIController::ShowLevelLockedPanel()
{
    SetShown(levelLockedPanel, true);
}

void UIController::LockedPanelOkBtnClicked()
{
    ButtonSound();
    if (GameController::instance)
    {
        GameController::instance->LoadScene(0);
    }
}

// ---- Notices -----------------------------------------------------------------------------

void UIController::ShowNotification(const std::string& _msg, float _waitTimer)
{
    SetText(notificationMsgTxt, _msg);
    SetShown(notification, true);
    if (notificationHide != 0)
    {
        StopCoroutine(notificationHide);
    }
    notificationHide = StartCoroutine(HideNotificationAfter(_waitTimer));
}

engine::Routine UIController::HideNotificationAfter(float _waitTimer)
{
    co_await engine::Seconds{_waitTimer};
    SetShown(notification, false);
    notificationHide = 0;
}

void UIController::UpdateAdsTimer(int _val)
{
    adRemainingTimer = _val;
    if (_val <= 0)
    {
        SetShown(adNotification, false);
        return;
    }
    SetText(adNotificationTimerTxt, "Displaying Ad in: " + std::to_string(_val));
    SetShown(adNotification, true);
}

void UIController::HideAdNotification()
{
    SetShown(adNotification, false);
}

// ---- Developer buttons -------------------------------------------------------------------

void UIController::RemoveDustBtnClicked()
{
    if (CleaningManager::instance)
    {
        CleaningManager::instance->RemoveAllDustPart();
    }
}

void UIController::TestBtnOnLevelComplete()
{
    if (GameController::instance)
    {
        GameController::instance->OnLevelComplete();
    }
}

} // namespace jetwash
