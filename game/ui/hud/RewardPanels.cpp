/*
 * Runs the end-of-level rewards as a short chain: the totals are shown, claimed once, then either
 * declined or raised by a video. A decline goes straight to the next-scene check, while both video
 * outcomes pass through ShowResponse and its timed routine before they reach that same check. The
 * totals are read afresh from CleaningManager at each payout, so they must still stand when the
 * video ends.
 */
#include "game/ui/hud/RewardPanels.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/Behaviour.h"
#include "game/ads/AdsMediationManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/GameController.h"

namespace jetwash
{

namespace
{
constexpr float kResponseSeconds = 2.0f;

// Pays out only when both singletons exist, else coins and tickets both stay as they are. With 40
// coins earned, Claim passes 40 here and VideoWatched passes 80 later.
void AddReward(int _times)
{
    if (GameManager::instance && CleaningManager::instance)
    {
        GameManager::instance->SetCoins(_times * CleaningManager::instance->totalCoinsReward);
        GameManager::instance->SetTickets(_times * CleaningManager::instance->totalTicketReward);
    }
}

void CheckNextSceneCanLoad()
{
    if (GameController::instance)
    {
        GameController::instance->CheckNextSceneCanLoad();
    }
}

bool Shows(const engine::Handle<engine::GameObject>& _object)
{
    return _object && _object->activeInHierarchy();
}
} // namespace

void RewardPanels::Show()
{
    if (const CleaningManager* cleaning = CleaningManager::instance.get())
    {
        SetText(coinTxt, std::to_string(cleaning->totalCoinsReward));
        SetText(ticketTxt, std::to_string(cleaning->totalTicketReward));
    }
    SetShown(rewardPanel, true);
}

void RewardPanels::Claim()
{
    SetShown(rewardPanel, false);
    ButtonSound();
    AddReward(1);
    SetShown(doubleRewardPanel, true);
    SendEvent("claimBtnClick");
}

void RewardPanels::AskForVideo(const RewardedVieoResponse& _success, const RewardedVieoResponse& _failure)
{
    SetShown(doubleRewardPanel, false);
    ButtonSound();
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowRewardedVideo(_success, _failure);
    }
    else
    {
        // The failure runs inside this call, so its own event goes out before the click event
        // below.
        Respond(_failure, "Ad Not Available!"); // play must go on to the next level
    }
    SendEvent("rewardDblBtnClick");
}

void RewardPanels::Decline()
{
    ButtonSound();
    SetShown(doubleRewardPanel, false);
    CheckNextSceneCanLoad();
}

void RewardPanels::VideoWatched(engine::Behaviour& _hud)
{
    AddReward(2);
    ShowResponse(_hud, "Reward Added!",
                 "Congratulations!\nYou Have Successfully Watched The Ad And Earned Your Reward.");
    SendEvent("rewardDblSucceed");
}

void RewardPanels::VideoNotWatched(engine::Behaviour& _hud)
{
    ShowResponse(_hud, "Reward Not Earned",
                 "Oops!\nIt Looks Like The Ad Was Not Completed So You Havent Earned The Reward.");
    SendEvent("rewardDblFail");
}

bool RewardPanels::isOpen() const
{
    return Shows(rewardPanel) || Shows(doubleRewardPanel) || Shows(responsePanel);
}

// Both texts are set before the panel appears, so no earlier outcome shows. The routine is started
// on the HUD because this class is no Behaviour and can't run one itself.
void RewardPanels::ShowResponse(engine::Behaviour& _hud, const std::string& _heading, const std::string& _msg)
{
    SetText(responseHeadingTxt, _heading);
    SetText(responseMsgTxt, _msg);
    SetShown(responsePanel, true);
    _hud.StartCoroutine(HideResponseAndGoOn());
}

engine::Routine RewardPanels::HideResponseAndGoOn()
{
    co_await engine::Seconds{kResponseSeconds};
    SetShown(responsePanel, false);
    CheckNextSceneCanLoad();
}

} // namespace jetwash
