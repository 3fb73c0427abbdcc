/*
 * Turns button presses and level events into calls on the singletons and on the HUD's own panels.
 * The washer flag isWaterParticleEnable is the state in the middle: its button flips it, and the
 * name timer, the gun change and the audio manager's callback read it. Singletons are tested
 * before use, so a press without one still updates the HUD itself. Work that ends later comes back
 * through Invoke timers, routines or guarded video continuations. Awake has to run first, since it
 * sets `instance` and the audio callbacks.
 */
#include "game/ui/hud/UIController.h"

#include "game/gameplay/ScreenCalls.h"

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

#include <cmath>
#include <cstdio>
#include <string>

namespace jetwash
{

engine::Handle<UIController> UIController::instance;

namespace
{
constexpr float kDustHighlightSeconds = 10.5f;
constexpr float kAdFailedSeconds = 2.0f;
// Strikes name the object many times a second while the jet hits it; this long without one
// while the washer is on, the jet hits nothing (the sky) and the name goes.
constexpr float kStruckNameSeconds = 0.75f;

// A rewarded-video continuation that reaches the HUD only while it lives: the video may end
// after the player has left the level.
RewardedVieoResponse Guarded(UIController& _hud, void (UIController::*_method)(const std::string&))
{
    // The lambda holds copies of the handle and the method pointer, not the _hud reference,
    // because it is called after this function has returned. An empty handle drops the outcome
    // silently.
    const engine::Handle<UIController> self(&_hud);
    return [self, _method](const std::string& _msg)
    {
        if (UIController* hud = self.get())
        {
            (hud->*_method)(_msg);
        }
    };
}

// A float in the game's default decimal form: whole numbers without a point, otherwise up to
// seven significant digits ("57", "57.5", "1E+07").
std::string FormatDefaultDecimal(float _value)
{
    // Not-a-number and the infinities are caught first, since printf with %G would spell them NAN
    // and INF.
    if (std::isnan(_value))
    {
        return "NaN";
    }
    if (std::isinf(_value))
    {
        return _value > 0.0f ? "Infinity" : "-Infinity";
    }
    // Negative zero equals zero too, so it also gives "0" here; the format below would print it as
    // "-0".
    if (_value == 0.0f)
    {
        return "0";
    }
    // Seven digits with sign, point and exponent take at most 13 characters, so 32 leave room.
    // 33.333332 becomes "33.33333" and 0.00001234 becomes "1.234E-05".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(_value));
    return buffer;
}
} // namespace

void UIController::Awake()
{
    // Only the HUD that wins the claim sets the shared pointers and the audio callbacks; a
    // duplicate just hides its canvas below.
    if (engine::ClaimSingleton(instance, *this, false))
    {
        LevelHud::instance = this;
        engine::Debug::Log("ui instance created");
        if (AudioManager::instance)
        {
            // The audio manager may call this after the HUD is gone; the empty handle then reads
            // as washer off.
            const engine::Handle<UIController> self(this);
            AudioManager::instance->washerOn = [self]
            {
                return self && self->GetWasherOn();
            };
            // Nothing is captured: the cleaning manager is looked up on each call, and without one
            // a default WasherSpray is given.
            AudioManager::instance->washerSpray = []
            {
                return CleaningManager::instance ? CleaningManager::instance->CurrentSpray() : WasherSpray{};
            };
        }
    }
    // The play controls stay hidden until ShowGamePlayUI(true), and PauseIfInPlay does nothing
    // while they are.
    SetShown(gamePlayCanvas, false);
}

void UIController::OnDestroy()
{
    // A duplicate HUD being destroyed must not clear the callbacks of the one still in play, hence
    // the test against `instance`.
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
    // The pending clear is dropped before a new one is set; otherwise it would still fire on its
    // old schedule. Strikes at 0.0 and 0.5 seconds clear the name at 1.25, not at 0.75.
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
        // The button shows what the next press will do: while sitting, the stand sprite.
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
    changeGun.tryGunIndex = -1;
}

// ---- Play buttons ------------------------------------------------------------------------

void UIController::EnableWaterParticleBtnClicked()
{
    ButtonSound();
    // The flag is flipped before anything else reads it: the timer, the buttons, the spray and the
    // audio all take the new value.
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
    // The shape is read back from the cleaning manager rather than taken from the pressed button,
    // so the marks show what was really chosen. None, also used without a manager, clears all
    // three.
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
    // The button goes dead before anything starts, so a second press can't overlap a running
    // highlight or a pending video. Each way out gives it back: the failure at once, ShowDustArea
    // after its delay.
    if (highlightDustBtn)
    {
        highlightDustBtn->SetInteractable(false);
    }
    ButtonSound();
    // A press with canShowDust set is free and uses it up; after that the highlight has to be
    // earned with a video.
    if (canShowDust)
    {
        canShowDust = false;
        ShowDustArea();
        SendEvent("seeDustBtnClick");
        return;
    }
    const RewardedVieoResponse failure = Guarded(*this, &UIController::OnFailureRVDustShow);
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowRewardedVideo(Guarded(*this, &UIController::OnSuccessRVDustShow),
                                                         failure);
    }
    else
    {
        failure("Ad Not Available!"); // no ads in this build: the button must not stay dead
    }
}

void UIController::ShowDustArea()
{
    // The button's first child is hidden for the length of the highlight and brought back by the
    // routine. The count is tested first, as a button without children has no child 0.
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
    // The wait follows game time, and the button may be gone by its end, so the handle is tested
    // again.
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
    changeGun.Fill();
    changeGun.Show(true);
}

void UIController::GunSelectedBtnClicked(int _gunIndex)
{
    ButtonSound();
    changeGun.Select(_gunIndex, isWaterParticleEnable);
}

void UIController::CloseChangeGunPanelBtnClicked()
{
    ButtonSound();
    changeGun.Close();
}

void UIController::ShowChangeGunPanel(bool _res)
{
    changeGun.Show(_res);
}

// ---- Pause panel -------------------------------------------------------------------------

void UIController::PauseBtnClicked()
{
    ButtonSound();
    pause.Open();
}

void UIController::PauseIfInPlay()
{
    const bool inPlay = gamePlayCanvas && gamePlayCanvas->activeInHierarchy();
    // An open panel or stopped game time means play is already interrupted, and the pause panel
    // would only stack on top. The canvas test uses activeInHierarchy, so a hidden parent counts
    // as not in play.
    const bool panelOpen = pause.isOpen() || changeGun.isOpen() || rewards.isOpen() || levelLocked.isOpen();
    if (inPlay && !panelOpen && engine::Time::timeScale() > 0.0f)
    {
        pause.Open();
    }
}

void UIController::MusicBtnClicked()
{
    pause.MusicBtnClicked();
}

void UIController::SoundBtnClicked()
{
    pause.SoundBtnClicked();
}

void UIController::UpdateMusicImg()
{
    pause.UpdateMusicImg();
}

void UIController::UpdateSoundImg()
{
    pause.UpdateSoundImg();
}

void UIController::AudioSettings()
{
    UpdateMusicImg();
    UpdateSoundImg();
}

void UIController::ReplyBtnClicked()
{
    pause.ReplyBtnClicked();
}

void UIController::ResumeBtnClicked()
{
    pause.ResumeBtnClicked();
}

void UIController::GoToHomeBtnClicked()
{
    pause.GoToHomeBtnClicked(*this);
}

// ---- End of the level --------------------------------------------------------------------

void UIController::ShowRewardPanel()
{
    rewards.Show();
}

void UIController::RewardClaimBtnClicked()
{
    rewards.Claim();
    // Claim changes the balance but knows nothing of the counter in the play view, so it is
    // refreshed here, after the payout.
    SetCoinTxtInTop();
}

void UIController::RVBtnClickedOnDoubleRewardPanel()
{
    rewards.AskForVideo(Guarded(*this, &UIController::OnSuccessRVDoubleReward),
                        Guarded(*this, &UIController::OnFailRVDoubleReward));
}

void UIController::HideDoubleRewardPanelBtnClicked()
{
    rewards.Decline();
}

void UIController::OnSuccessRVDoubleReward(const std::string& /*_msg*/)
{
    rewards.VideoWatched(*this);
    // As after a claim, the counter has to follow the new balance; the failure path pays nothing
    // and skips this.
    SetCoinTxtInTop();
}

void UIController::OnFailRVDoubleReward(const std::string& /*_msg*/)
{
    rewards.VideoNotWatched(*this);
}

void UIController::SetTextInLevelLockedPanel(const std::string& _msg)
{
    levelLocked.SetText(_msg);
}

void UIController::ShowLevelLockedPanel()
{
    levelLocked.Show();
}

void UIController::LockedPanelOkBtnClicked()
{
    levelLocked.OkBtnClicked();
}

// ---- Notices -----------------------------------------------------------------------------

void UIController::ShowNotification(const std::string& _msg, float _waitTimer)
{
    notices.ShowNotification(*this, _msg, _waitTimer);
}

void UIController::UpdateAdsTimer(int _val)
{
    notices.UpdateAdsTimer(_val);
}

void UIController::HideAdNotification()
{
    notices.HideAdNotification();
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
    // Calls the controller's completion directly, whatever cleaning progress the HUD shows.
    if (GameController::instance)
    {
        GameController::instance->OnLevelComplete();
    }
}

} // namespace jetwash
