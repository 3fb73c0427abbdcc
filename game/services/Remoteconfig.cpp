/*
 * Runs the remote configuration as a chain of asynchronous steps: set the default, fetch,
 * activate, then pass the value to selectMediation. Each step starts from the main-thread
 * completion of the one before it. The steps look the service up again and stop if it is gone, and
 * the completions hold a handle, so the chain also ends when the component no longer exists.
 * fetchData remembers that the one automatic retry has been spent.
 */
#include "game/services/Remoteconfig.h"

#include "engine/core/Log.h"
#include "engine/scene/Singleton.h"
#include "engine/services/Services.h"

#include <cstdint>

namespace jetwash
{

namespace services = engine::services;

engine::Handle<Remoteconfig> Remoteconfig::instance;

namespace
{
// Asked anew at each step rather than stored, because the services may disappear between a request
// and its completion. Null means there are none at the moment.
services::RemoteConfig* Sdk()
{
    services::Services* all = services::Services::Current();
    return all ? &all->remoteConfig() : nullptr;
}

// The value's low 32 bits as a signed number, as a 64-to-32-bit cast keeps them.
int LowBits(std::int64_t _value)
{
    // Only the low half survives: 4294967297 becomes 1, 4294967295 becomes -1, and 4294967296
    // becomes 0, which selects the same network as a plain 0.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(_value) & 0xffffffffu));
}
} // namespace

void Remoteconfig::Awake()
{
    engine::ClaimSingleton(instance, *this);
}

void Remoteconfig::InitializeRemoteConfig()
{
    services::RemoteConfig* sdk = Sdk();
    if (!sdk)
    {
        return;
    }
    engine::Debug::Log("Calling to initialize Remote Configurations!");
    // The key has to match the one OnDataFetched reads.
    std::map<std::string, services::RemoteValue> defaults{{"mediation", std::int64_t{0}}};
    engine::Debug::Log("Adding SDefault data");
    engine::Handle<Remoteconfig> self(this);
    sdk->ContinueWithOnMainThread(sdk->SetDefaultsAsync(std::move(defaults)),
                                  [self](const services::Task<>&)
                                  {
                                      engine::Debug::Log("RemoteConfig configured and ready!");
                                      if (self)
                                      {
                                          // The task's outcome is not looked at, so fetching
                                          // starts whether or not the default was stored.
                                          self->FetchDataAsync();
                                      }
                                  });
}

void Remoteconfig::FetchDataAsync()
{
    services::RemoteConfig* sdk = Sdk();
    if (!sdk)
    {
        return;
    }
    engine::Debug::Log("Fetching data...");
    engine::Handle<Remoteconfig> self(this);
    sdk->ContinueWithOnMainThread(sdk->FetchAsync(0.0),
                                  [self](const services::Task<>& _task)
                                  {
                                      if (self)
                                      {
                                          self->FetchComplete(_task.IsCompleted());
                                      }
                                  });
}

void Remoteconfig::FetchComplete(bool _completed)
{
    services::RemoteConfig* sdk = Sdk();
    // An unfinished task ends the chain here: no retry and no network selected. A fetch that
    // finished but failed is handled further down through its status.
    if (!_completed || !sdk)
    {
        engine::Debug::LogError("Retrieval hasn't finished.");
        return;
    }
    const services::ConfigInfo info = sdk->info();
    if (info.lastFetchStatus == services::LastFetchStatus::Success)
    {
        engine::Handle<Remoteconfig> self(this);
        // Copied by value into the completion, which runs after this function and its info are
        // gone.
        const std::int64_t fetchTime = info.fetchTimeMs;
        sdk->ContinueWithOnMainThread(sdk->ActivateAsync(),
                                      [self, fetchTime](const services::Task<bool>&)
                                      {
                                          engine::Debug::Log(
                                              "Remote data loaded and ready for use. Last fetch time " +
                                              std::to_string(fetchTime) + ".");
                                          if (self)
                                          {
                                              // The value is read whatever result the activation
                                              // reports.
                                              self->OnDataFetched();
                                          }
                                      });
        return;
    }
    engine::Debug::LogError("FetchComplete was unsuccessful\nLastFetchStatus: " +
                            std::string(services::LastFetchStatusName(info.lastFetchStatus)));
    // The first failure skips this branch, fetches again and sets the flag; the second lands here
    // and falls back to 0. The flag is never cleared, so a later failed fetch also goes straight
    // to the fallback.
    if (fetchData)
    {
        engine::Debug::Log("Loading Default Ads!");
        if (selectMediation)
        {
            selectMediation(0);
        }
        return;
    }
    FetchDataAsync();
    fetchData = true;
}

void Remoteconfig::OnDataFetched()
{
    services::RemoteConfig* sdk = Sdk();
    if (!sdk)
    {
        return;
    }
    engine::Debug::Log("___Remote Config Data_____");
    const std::int64_t mediation = sdk->GetValue("mediation").LongValue();
    engine::Debug::Log("mediation: " + std::to_string(mediation));
    if (selectMediation)
    {
        selectMediation(LowBits(mediation));
    }
}

} // namespace jetwash
