#pragma once

// The continuation of a rewarded-video request: takes a short text telling the outcome. Every
// request passes one for success and one for failure; at most one of them is called, later,
// on the main thread. Either may be empty.

#include <functional>
#include <string>

namespace jetwash
{

using RewardedVieoResponse = std::function<void(const std::string& _msg)>;

// Calls _response with _msg unless it is empty.
inline void Respond(const RewardedVieoResponse& _response, const std::string& _msg)
{
    if (_response)
    {
        _response(_msg);
    }
}

// Seconds before the n-th consecutive (or, for one network, total) failed load is retried:
// 2, 4, 8, ... 128, and 128 from the seventh on.
inline float RetryDelay(int _failures)
{
    const int exponent = _failures < 0 ? 0 : (_failures > 7 ? 7 : _failures);
    return static_cast<float>(1 << exponent);
}

} // namespace jetwash
