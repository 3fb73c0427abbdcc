/*
 * Reads seconds from the steady clock, which changes of the system time do not move.
 */
#include "engine/time/Clock.h"

#include <chrono>

namespace engine
{

double RealClock::Now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
