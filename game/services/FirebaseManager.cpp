/*
 * Connects the game's analytics calls to the analytics service. Awake claims the single instance
 * and registers it with GameManager as the sender, and Start launches the dependency check. If the
 * service is available, the continuation sets the shared ready flag and posts OnAnalyticsReady,
 * which turns collection on and starts Remoteconfig.
 */
#include "game/services/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Singleton.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/services/Remoteconfig.h"

namespace jetwash
{

namespace services = engine::services;

engine::Handle<FirebaseManager> FirebaseManager::instance;

void FirebaseManager::Awake()
{
    if (!engine::ClaimSingleton(instance, *this))
    {
        return;
    }
    if (GameManager::instance)
    {
        GameManager::instance->analyticsSender = this;
    }
}

void FirebaseManager::OnDestroy()
{
    // A duplicate, or an instance whose place as sender has been taken over, must leave the
    // registered pointer alone. The live sender clears it so that GameManager isn't left with a
    // dangling pointer.
    if (instance.get() == this && GameManager::instance && GameManager::instance->analyticsSender == this)
    {
        GameManager::instance->analyticsSender = nullptr;
    }
}

void FirebaseManager::Start()
{
    // checkStarted covers the time in which the check is running and ready is still false.
    if (instance.get() != this || ready->load() || checkStarted)
    {
        return;
    }
    services::Services* all = services::Services::Current();
    if (!all)
    {
        return;
    }
    // Registers again in case GameManager had no instance yet when Awake ran.
    if (GameManager::instance)
    {
        GameManager::instance->analyticsSender = this;
    }
    checkStarted = true;
    // The continuation holds its own share of the flag and a handle instead of a raw this, so it
    // can finish after the object is destroyed.
    std::shared_ptr<std::atomic<bool>> flag = ready;
    services::MainThreadQueue* mainThread = &all->mainThread();
    engine::Handle<FirebaseManager> self(this);
    all->analytics().CheckAndFixDependenciesAsync().ContinueWith(
        [flag, mainThread, self](const services::Task<services::DependencyStatus>& _task)
        {
            // Possibly a worker thread: set the flag, hand the rest to the main thread.
            if (_task.Result() != services::DependencyStatus::Available)
            {
                return;
            }
            flag->store(true);
            mainThread->Post(
                [self]
                {
                    if (self)
                    {
                        self->OnAnalyticsReady();
                    }
                });
        });
}

void FirebaseManager::OnAnalyticsReady()
{
    services::Services* all = services::Services::Current();
    if (!all)
    {
        return;
    }
    all->analytics().SetAnalyticsCollectionEnabled(true);
    engine::Debug::Log("_______****Analytics are ready to use*****_________");
    if (Remoteconfig::instance)
    {
        Remoteconfig::instance->InitializeRemoteConfig();
    }
}

void FirebaseManager::CallFirebasEvent(const std::string& _eventName)
{
    if (!ready->load())
    {
        return;
    }
    if (services::Services* all = services::Services::Current())
    {
        all->analytics().LogEvent(_eventName, _eventName + "_prm", 1);
    }
}

} // namespace jetwash
