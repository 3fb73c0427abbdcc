#pragma once

// The stand-in for the analytics service: the dependency check (its completion runs on a
// worker thread, as the real service's may, so the caller must hand over to the main thread
// itself; on a manual clock the main thread waits for that worker within the tick that starts
// it, so what it posts lands on the next frame every run), the collection switch, and events with one integer
// parameter, appended to analytics.jsonl in the data directory (one JSON object a line: time, event,
// parameter, value). Events before a successful dependency check, with collection off or with a bad name are
// dropped with a log line; so is an event the file cannot take. Every call is safe from any thread.

#include "engine/services/ServiceContext.h"
#include "engine/services/Task.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::services
{

// The service's app object; there is only the default one.
struct AnalyticsApp
{
    std::string name = "[DEFAULT]";
};

class Analytics
{
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit Analytics(ServiceContext& _context);
    ~Analytics(); // waits for the worker
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Completes with the configured status after the check delay, on a worker thread.
    Task<DependencyStatus> CheckAndFixDependenciesAsync();
    const AnalyticsApp& DefaultInstance() const { return app; }
    void SetAnalyticsCollectionEnabled(bool _enabled) { collecting.store(_enabled); }
    bool isCollectionEnabled() const { return collecting.load(); }
    bool isAvailable() const { return available.load(); }

    // False when the event was dropped.
    bool LogEvent(std::string_view _name, std::string_view _parameterName, std::int64_t _value);

private:
    ServiceContext& context;
    const AnalyticsApp app;
    std::atomic<bool> collecting{true};
    std::atomic<bool> available{false};
    std::mutex workerMutex;
    std::thread worker; // guarded by workerMutex
};

// Names the service accepts: 1 to 40 letters, digits and underscores, starting with a letter.
bool IsValidEventName(std::string_view _name);

} // namespace engine::services
