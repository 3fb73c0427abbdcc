#pragma once

// Where the game manager hands analytics events. The analytics manager implements it and
// registers itself with the game manager when it is created; until then events go nowhere.

#include <string>

namespace jetwash
{

class AnalyticsSender
{
public:
    virtual ~AnalyticsSender() = default;
    // Logs the event once the analytics service is ready; drops it before.
    virtual void CallFirebasEvent(const std::string& _eventName) = 0;
};

} // namespace jetwash
