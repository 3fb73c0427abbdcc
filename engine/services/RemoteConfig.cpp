/*
 * Moves remote values through three maps: a fetch fills fetched, activation moves that into
 * active, and a read looks in active first and defaults second. The three asynchronous calls post
 * their work to the context's queue and return a Task that the posted lambda completes. Maps,
 * status and fetch bookkeeping are shared by callers and lambdas, so both take the same mutex. The
 * lambdas capture this, so the object has to outlive what it has queued.
 */
#include "engine/services/RemoteConfig.h"

#include "engine/core/Log.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace engine::services
{

std::string_view LastFetchStatusName(LastFetchStatus _status)
{
    switch (_status)
    {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        break;
    }
    return "Pending";
}

std::optional<std::int64_t> WholeNumber(const RemoteValue& _value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&_value))
    {
        return *integer;
    }
    // 3.0 reads as 3, while 3.5, NaN and infinity give none. The range test must precede the cast,
    // because converting an out-of-range double to an integer is undefined.
    if (const auto* number = std::get_if<double>(&_value))
    {
        // 2^63 itself is out of range; everything below it fits.
        if (std::isfinite(*number) && std::trunc(*number) == *number && *number >= -9223372036854775808.0 &&
            *number < 9223372036854775808.0)
        {
            return static_cast<std::int64_t>(*number);
        }
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&_value))
    {
        std::int64_t parsed = 0;
        const char* begin = text->data();
        const char* end = begin + text->size();
        // from_chars takes a leading minus but no plus, so the plus is stepped over: "+5" reads as
        // 5.
        if (begin != end && *begin == '+')
        {
            ++begin;
        }
        const auto [stop, error] = std::from_chars(begin, end, parsed);
        // Requiring stop == end refuses trailing characters such as those in "12abc" or "1.5". A
        // number too large for 64 bits comes back as an error.
        if (error == std::errc() && stop == end && begin != end)
        {
            return parsed;
        }
    }
    return std::nullopt;
}

namespace
{
std::optional<RemoteValue> Find(const std::map<std::string, RemoteValue>& _values, const std::string& _key)
{
    const auto found = _values.find(_key);
    return found == _values.end() ? std::nullopt : std::optional<RemoteValue>(found->second);
}

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

ConfigValue::ConfigValue(std::optional<RemoteValue> _active, std::optional<RemoteValue> _default)
    : active(std::move(_active)), fallback(std::move(_default))
{
}

std::int64_t ConfigValue::LongValue() const
{
    // An active value that is no whole number falls through to the default: active "abc" with
    // default 5 reads as 5.
    if (active)
    {
        if (const auto number = WholeNumber(*active))
        {
            return *number;
        }
    }
    if (fallback)
    {
        if (const auto number = WholeNumber(*fallback))
        {
            return *number;
        }
    }
    return 0;
}

ValueSource ConfigValue::source() const
{
    // Judged by presence alone, so an active "abc" still reports Remote although LongValue takes
    // the default.
    return active ? ValueSource::Remote : fallback ? ValueSource::Default : ValueSource::Static;
}

RemoteConfig::RemoteConfig(ServiceContext& _context) : context(_context)
{
}

Task<> RemoteConfig::SetDefaultsAsync(std::map<std::string, RemoteValue> _defaults)
{
    Task<> task;
    context.queue.Post(context.config.analytics.setDefaultsDelay,
                       [this, task, values = std::move(_defaults)]
                       {
                           {
                               std::lock_guard lock(mutex);
                               // Replaces the earlier defaults as a whole instead of merging. It
                               // copies, so values can still be counted below without the lock.
                               defaults = values;
                           }
                           Debug::Log("RemoteConfig: " + std::to_string(values.size()) + " defaults set");
                           task.Complete({});
                       });
    return task;
}

Task<> RemoteConfig::FetchAsync(double _cacheExpirationSeconds)
{
    Task<> task;
    {
        std::lock_guard lock(mutex);
        const double now = context.queue.now();
        // lastSuccessAt is negative until a fetch succeeds, so the first call is never answered
        // from the cache. With a success at 10 and an expiration of 60, a call at 50 reuses it and
        // one at 70 fetches again.
        if (_cacheExpirationSeconds > 0.0 && lastSuccessAt >= 0.0 &&
            now - lastSuccessAt < _cacheExpirationSeconds)
        {
            context.queue.Post([task] { task.Complete({}); });
            return task;
        }
        lastInfo.lastFetchStatus = LastFetchStatus::Pending;
    }
    context.queue.Post(context.config.analytics.fetchDelay,
                       [this, task]
                       {
                           std::unique_lock lock(mutex);
                           // With failingFetches at 2, the first two fetches that get here fail
                           // and the third succeeds. A failure leaves fetched and lastSuccessAt as
                           // they were.
                           if (fetchesFailed < context.config.analytics.failingFetches)
                           {
                               ++fetchesFailed;
                               lastInfo.lastFetchStatus = LastFetchStatus::Failure;
                               // Unlocked before the task ends, since the mutex is not recursive
                               // and a continuation may call back into this object.
                               lock.unlock();
                               Debug::LogWarning("RemoteConfig: fetch failed");
                               task.Fail("The fetch failed.");
                               return;
                           }
                           fetched = context.config.analytics.remoteValues;
                           lastInfo.lastFetchStatus = LastFetchStatus::Success;
                           lastInfo.fetchTimeMs = NowMs();
                           // Cache age is measured on the queue's clock, not on the wall clock
                           // reported in fetchTimeMs.
                           lastSuccessAt = context.queue.now();
                           lock.unlock();
                           Debug::Log("RemoteConfig: fetch succeeded");
                           task.Complete({});
                       });
    return task;
}

Task<bool> RemoteConfig::ActivateAsync()
{
    Task<bool> task;
    context.queue.Post(context.config.analytics.activationDelay,
                       [this, task]
                       {
                           bool changed = false;
                           {
                               std::lock_guard lock(mutex);
                               if (fetched)
                               {
                                   // Compared before the move below empties the fetched map.
                                   // Activation replaces the whole map, so a key absent from the
                                   // new values drops back to its default.
                                   changed = *fetched != active;
                                   active = std::move(*fetched);
                                   // Moving the map out leaves the optional engaged; without the
                                   // reset a second activation would install an emptied map.
                                   fetched.reset();
                               }
                           }
                           Debug::Log(std::string("RemoteConfig: activated") +
                                      (changed ? "" : ", nothing new"));
                           task.Complete(changed);
                       });
    return task;
}

ConfigInfo RemoteConfig::info() const
{
    std::lock_guard lock(mutex);
    return lastInfo;
}

ConfigValue RemoteConfig::GetValue(const std::string& _key) const
{
    // One lock covers both lookups, so the pair comes from the same moment.
    std::lock_guard lock(mutex);
    return ConfigValue(Find(active, _key), Find(defaults, _key));
}

} // namespace engine::services
