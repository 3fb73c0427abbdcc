#pragma once

// The bookkeeping of a rewarded video, the same for every network: the caller's two responses,
// a serial per show so that a reward granted for an earlier show never counts for the next, and
// whether the current show's reward was granted. A request's responses are handed over once,
// so at most one of them is ever called. Main thread only; plain values, no cost to speak of.

#include "game/ads/RewardedVieoResponse.h"

#include <string>
#include <utility>

namespace jetwash
{

class RewardedShowBook
{
public:
    // A new request: its responses replace any earlier ones.
    void Request(RewardedVieoResponse _success, RewardedVieoResponse _failure)
    {
        success = std::move(_success);
        failure = std::move(_failure);
        granted = false;
    }
    // The ad goes on screen for the request: returns the show's serial.
    int BeginShow()
    {
        granted = false;
        return ++serial;
    }
    int currentShow() const { return serial; }

    // The network granted the reward during show _show.
    void Grant(int _show)
    {
        if (_show == serial)
        {
            granted = true;
            grantedFor = _show;
        }
    }

    // Answers the request after show _show ended: success if its reward was granted, else failure.
    void Settle(int _show, const std::string& _earned, const std::string& _notEarned)
    {
        const bool earned = granted && grantedFor == _show;
        granted = false;
        Answer(earned, earned ? _earned : _notEarned);
    }
    // Answers the request with failure at once: nothing to show, or it failed to show.
    void Fail(const std::string& _message) { Answer(false, _message); }

private:
    void Answer(bool _earned, const std::string& _message)
    {
        RewardedVieoResponse taken = std::move(_earned ? success : failure);
        success = nullptr;
        failure = nullptr;
        Respond(taken, _message); // may start the next request
    }

    RewardedVieoResponse success;
    RewardedVieoResponse failure;
    int serial = 0;
    int grantedFor = -1;
    bool granted = false;
};

} // namespace jetwash
