#pragma once

// The stand-in for the remote configuration: defaults from a key-value map, a fetch with a
// cache expiration (the first configured number of fetches fail), activation of what was
// fetched, the last fetch's status and time, and values read as 64-bit integers. Tasks
// complete later on the main thread; continue them there with ContinueWithOnMainThread. The
// configured remote values may be of any JSON type: like the real service, a value that is
// not a whole number reads as the default, and a key with neither a value nor a default as 0.
// Every call is safe from any thread.

#include "engine/services/ServiceContext.h"
#include "engine/services/Task.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine::services
{

enum class LastFetchStatus
{
    Success = 0,
    Failure = 1,
    Pending = 2
};

// "Success", "Failure", "Pending".
std::string_view LastFetchStatusName(LastFetchStatus _status);

struct ConfigInfo
{
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::int64_t fetchTimeMs = 0; // wall clock, milliseconds since 1970; 0 before a success
};

enum class ValueSource
{
    Static,
    Default,
    Remote
};

// One key's value as read now.
class ConfigValue
{
public:
    ConfigValue() = default;
    ConfigValue(std::optional<RemoteValue> _active, std::optional<RemoteValue> _default);

    std::int64_t LongValue() const;
    ValueSource source() const;

private:
    std::optional<RemoteValue> active;
    std::optional<RemoteValue> fallback;
};

// A whole number held by the value: an integer, a double without a fraction within range, or
// a string of one. None otherwise.
std::optional<std::int64_t> WholeNumber(const RemoteValue& _value);

class RemoteConfig
{
public:
    explicit RemoteConfig(ServiceContext& _context);
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    Task<> SetDefaultsAsync(std::map<std::string, RemoteValue> _defaults);
    // A fetch younger than _cacheExpirationSeconds that succeeded is reused (0: always fetch).
    Task<> FetchAsync(double _cacheExpirationSeconds);
    // Result: true when fetched values replaced the active ones.
    Task<bool> ActivateAsync();
    ConfigInfo info() const;
    ConfigValue GetValue(const std::string& _key) const;

    // The main-thread hand-over the remote configuration's callers use.
    template <class T>
    void ContinueWithOnMainThread(const Task<T>& _task, typename Task<T>::Continuation _next)
    {
        _task.ContinueWithOnMainThread(context.queue, std::move(_next));
    }

private:
    ServiceContext& context;
    mutable std::mutex mutex;
    std::map<std::string, RemoteValue> defaults;
    std::map<std::string, RemoteValue> active;
    std::optional<std::map<std::string, RemoteValue>> fetched; // not yet activated
    ConfigInfo lastInfo;
    double lastSuccessAt = -1.0; // real seconds
    int fetchesFailed = 0;
};

} // namespace engine::services
