#pragma once

// Makes sure the analytics service can run, switches collection on, starts the remote
// configuration and sends the game's analytics events (a name and one parameter named after
// it plus "_prm", valued 1). Events asked for before the service is ready are dropped, not
// queued. The readiness check may finish on a worker thread: only the ready flag is set there,
// and everything after it runs on the main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/core/AnalyticsSender.h"

#include <atomic>
#include <memory>
#include <string>

namespace jetwash
{

class FirebaseManager : public engine::Behaviour, public AnalyticsSender
{
public:
    static engine::Handle<FirebaseManager> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CallFirebasEvent(const std::string& _eventName) override;
    bool isInitialized() const { return ready->load(); }

private:
    void OnAnalyticsReady();

    // Shared with the worker that may finish the readiness check after this object is gone.
    std::shared_ptr<std::atomic<bool>> ready = std::make_shared<std::atomic<bool>>(false);
    bool checkStarted = false;
};

} // namespace jetwash
