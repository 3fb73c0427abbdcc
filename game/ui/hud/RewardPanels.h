#pragma once

// The end of a level on the HUD: the reward panel with the level's coins and tickets, the
// offer to watch a rewarded video for twice as much again, and the response panel that tells
// the video's outcome for 2 seconds of game time before the level controller goes on (next
// level, menu or the level-locked panel). The fields are references into the HUD's tree (not
// owned); the reward totals are the cleaning manager's. Main thread only.

#include "engine/core/Handle.h"
#include "engine/time/Routine.h"
#include "game/ads/RewardedVieoResponse.h"

#include <string>

namespace engine
{
class Behaviour;
class GameObject;
} // namespace engine

namespace engine::ui
{
class Text;
} // namespace engine::ui

namespace jetwash
{

class RewardPanels
{
public:
    engine::Handle<engine::GameObject> rewardPanel;
    engine::Handle<engine::ui::Text> coinTxt;
    engine::Handle<engine::ui::Text> ticketTxt;
    engine::Handle<engine::GameObject> doubleRewardPanel;
    engine::Handle<engine::GameObject> responsePanel;
    engine::Handle<engine::ui::Text> responseHeadingTxt;
    engine::Handle<engine::ui::Text> responseMsgTxt;

    // The reward panel with the level's totals.
    void Show();
    // Adds the totals once and offers the double reward (the caller refreshes the coin count).
    void Claim();
    // Asks for the video; without an ads manager the failure follows at once.
    void AskForVideo(const RewardedVieoResponse& _success, const RewardedVieoResponse& _failure);
    // No video: straight on.
    void Decline();
    // Twice the totals on top of the claimed ones, then the response (routine on _hud).
    void VideoWatched(engine::Behaviour& _hud);
    void VideoNotWatched(engine::Behaviour& _hud);

    // Any of the three panels is showing.
    bool isOpen() const;

private:
    void ShowResponse(engine::Behaviour& _hud, const std::string& _heading, const std::string& _msg);
    engine::Routine HideResponseAndGoOn();
};

} // namespace jetwash
