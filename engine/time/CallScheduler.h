#pragma once

// Delayed and repeated calls, keyed by owner and by the member function they call, so that
// they can be cancelled "by name". Game time: none is due while the time scale is 0.
// Cost: each Tick visits every pending call once.

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace engine
{

struct TimeState;

class CallScheduler
{
public:
    using Owner = const void*;
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class T> static Key KeyOf(void (T::*_member)())
    {
        static_assert(sizeof(_member) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &_member, sizeof(_member));
        return key;
    }

    // _repeatRate <= 0 calls once. The first call comes _delay seconds of game time from now,
    // and never in the current frame.
    void Schedule(Owner _owner, const Key& _key, std::function<void()> _call, double _delay,
                  double _repeatRate);
    void Cancel(Owner _owner, const Key& _key);
    void CancelAll(Owner _owner);
    bool IsPending(Owner _owner, const Key& _key) const;
    bool IsPending(Owner _owner) const;

    void Tick(const TimeState& _time);
    // Real seconds until the earliest call is due; infinity with none (or while game time
    // stands still). Cost: one pass.
    double SecondsUntilDue(const TimeState& _time) const;

private:
    struct Call
    {
        Owner owner;
        Key key;
        std::function<void()> call;
        double due;
        double repeatRate;
        int frame;
        bool cancelled = false;
    };
    std::vector<Call> calls;
};

} // namespace engine
