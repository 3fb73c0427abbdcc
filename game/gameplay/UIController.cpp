/*
 * Defines the component's shared handle and its methods, whose bodies are empty: a call returns at
 * once and changes nothing, and the three routines finish as soon as they run.
 */
#include "game/gameplay/UIController.h"

// Skeleton: bodies come with the component.

namespace jetwash
{

// A static data member declared in a class needs one definition in a source file. This one is
// default-constructed, and Awake does not assign it.
engine::Handle<UIController> UIController::instance;

void UIController::Awake()
{
}
// The parameter name is commented out here and in the methods below, which keeps the signature the
// header declares without unused-parameter warnings.
void UIController::ShowGamePlayUI(bool /*_res*/)
{
}
void UIController::InitializeUI()
{
}
void UIController::SetCoinTxtInTop()
{
}
void UIController::UpdateCurrentInteractingObject(const std::string& /*_name*/)
{
}
void UIController::CurrentObjectDustRemoveTxtUpdate(float /*_res*/)
{
}
void UIController::UpdateOverallCleaningTextUpdate(float /*_res*/)
{
}
void UIController::EnableNozleBtn(bool /*_res*/)
{
}
void UIController::ChangeSitStandSprite(bool /*_isSit*/)
{
}
void UIController::SelectedUpdatePlayerGun(int /*_gunIndex*/)
{
}
void UIController::SetTryGunIndex()
{
}
void UIController::EnableWaterParticleBtnClicked()
{
}
void UIController::NozleRotateBtnClicked()
{
}
void UIController::HorizontalWaterSprayBtnClicked()
{
}
void UIController::VerticalWaterSprayBtnClicked()
{
}
void UIController::StraightWaterSprayBtnClicked()
{
}
void UIController::SitStandBtnClicked()
{
}
void UIController::HighlightDustBtnClicked()
{
}
void UIController::ChangeGunPanelBtnClicked()
{
}
void UIController::GunSelectedBtnClicked(int /*_gunIndex*/)
{
}
void UIController::CloseChangeGunPanelBtnClicked()
{
}
void UIController::ShowChangeGunPanel(bool /*_res*/)
{
}
void UIController::OnSuccessRVDustShow(const std::string& /*_msg*/)
{
}
void UIController::OnFailureRVDustShow(const std::string& /*_msg*/)
{
}
void UIController::PauseBtnClicked()
{
}
void UIController::MusicBtnClicked()
{
}
void UIController::SoundBtnClicked()
{
}
void UIController::UpdateMusicImg()
{
}
void UIController::UpdateSoundImg()
{
}
void UIController::AudioSettings()
{
}
void UIController::ReplyBtnClicked()
{
}
void UIController::ResumeBtnClicked()
{
}
void UIController::GoToHomeBtnClicked()
{
}
void UIController::ShowRewardPanel()
{
}
void UIController::RewardClaimBtnClicked()
{
}
void UIController::RVBtnClickedOnDoubleRewardPanel()
{
}
void UIController::HideDoubleRewardPanelBtnClicked()
{
}
void UIController::OnSuccessRVDoubleReward(const std::string& /*_msg*/)
{
}
void UIController::OnFailRVDoubleReward(const std::string& /*_msg*/)
{
}
void UIController::SetTextInLevelLockedPanel(const std::string& /*_msg*/)
{
}
void UIController::ShowLevelLockedPanel()
{
}
void UIController::LockedPanelOkBtnClicked()
{
}
void UIController::ShowNotification(const std::string& /*_msg*/, float /*_waitTimer*/)
{
}
void UIController::UpdateAdsTimer(int /*_val*/)
{
}
void UIController::HideAdNotification()
{
}
void UIController::RemoveDustBtnClicked()
{
}
void UIController::TestBtnOnLevelComplete()
{
}
void UIController::SettingForChangeGunPanel()
{
}
void UIController::ShowDustArea()
{
}
void UIController::RVPanelResponse(const std::string& /*_heading*/, const std::string& /*_msg*/)
{
}
// The co_return is what makes this function a coroutine. With an empty body it would be an
// ordinary function that runs off its end without returning a Routine, which is undefined
// behaviour.
engine::Routine UIController::EnableHighlightDustBtnAfterDelay()
{
    co_return;
}
// Completes without suspending, whatever wait is passed in.
engine::Routine UIController::HideNotificationAfter(float /*_waitTimer*/)
{
    co_return;
}
// Like the two routines above, it has no suspension point of its own, so code that waits on it has
// no delay to count on from this body.
engine::Routine UIController::HideResponseAndGoOn()
{
    co_return;
}

} // namespace jetwash
