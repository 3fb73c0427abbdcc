/*
 * Runs a configured dependency check on a worker thread and, once it has succeeded, turns events
 * into JSON lines. The check waits in the services' queue, and the queued item starts the thread,
 * which sets the available flag and then completes the task. LogEvent reads that flag and the
 * collection flag as atomics, while workerMutex covers starting and joining the thread.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"
#include "engine/services/JsonLines.h"
#include "engine/time/Time.h"

#include <cctype>

namespace engine::services
{

bool IsValidEventName(std::string_view _name)
{
    // The size test lets 40 characters through and refuses 41. The cast matters because isalpha is
    // undefined for a negative char, which a non-ASCII byte can be.
    if (_name.empty() || _name.size() > 40 || !std::isalpha(static_cast<unsigned char>(_name.front())))
    {
        return false;
    }
    for (const char c : _name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
        {
            return false;
        }
    }
    return true;
}

Analytics::Analytics(ServiceContext& _context) : context(_context)
{
}

Analytics::~Analytics()
{
    // A std::thread destroyed while still joinable ends the program, so a started worker is joined
    // first.
    std::lock_guard lock(workerMutex);
    if (worker.joinable())
    {
        worker.join();
    }
}

Task<DependencyStatus> Analytics::CheckAndFixDependenciesAsync()
{
    Task<DependencyStatus> task;
    // Read at the call, so a later change to the configuration does not alter a check already
    // posted.
    const DependencyStatus status = context.config.analytics.dependencyStatus;
    context.queue.Post(context.config.analytics.checkDelay,
                       [this, task, status]
                       {
                           std::lock_guard lock(workerMutex);
                           // Assigning to a joinable std::thread also ends the program, so a
                           // second check waits for the first worker here.
                           if (worker.joinable())
                           {
                               worker.join();
                           }
                           // The real service reports from its own thread; so does this one.
                           worker = std::thread(
                               [this, task, status]
                               {
                                   // Set before the task completes, so a continuation that logs an
                                   // event straight away finds the service available.
                                   available.store(status == DependencyStatus::Available);
                                   Debug::Log("Analytics: dependency check finished with status " +
                                              std::to_string(static_cast<int>(status)));
                                   task.Complete(status);
                               });
                           // On a manual clock the report must land on a fixed frame: it has
                           // been made (and its continuations posted) before this tick ends.
                           if (const TimeState* time = Time::Current(); time && time->manualClock)
                           {
                               worker.join();
                           }
                       });
    return task;
}

bool Analytics::LogEvent(std::string_view _name, std::string_view _parameterName, std::int64_t _value)
{
    const std::string name(_name);
    if (!available.load())
    {
        Debug::LogWarning("Analytics: event " + name + " dropped: the dependency check has not succeeded");
        return false;
    }
    if (!collecting.load())
    {
        Debug::Log("Analytics: event " + name + " dropped: collection is off");
        return false;
    }
    // The parameter name obeys the same rule as the event name: "level_2" passes, "2nd" and "" do
    // not.
    if (!IsValidEventName(_name) || !IsValidEventName(_parameterName))
    {
        Debug::LogWarning("Analytics: event dropped: bad event or parameter name");
        return false;
    }
    JsonLine line;
    line.Add("time", UtcTimestamp())
        .Add("event", _name)
        .Add("parameter", _parameterName)
        .Add("value", _value);
    return AppendJsonLine(ServiceContext::DataFile(kFileName), line, "Analytics: event " + name);
}

} // namespace engine::services
