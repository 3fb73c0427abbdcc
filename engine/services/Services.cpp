#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <vector>

namespace engine::services
{

namespace
{
std::vector<Services*>& Alive()
{
    static std::vector<Services*> alive;
    return alive;
}

ServicesConfig Checked(ServicesConfig _config)
{
    if (const std::optional<std::string> bad = Validate(_config))
    {
        Debug::LogError("Services: the configuration is refused (" + *bad + "); using the defaults");
        // The whole configuration is dropped, not just the bad field: one bad fillRate also puts
        // seed back to 1.
        return ServicesConfig{};
    }
    return _config;
}
} // namespace

Services::Services(World& _world, ServicesConfig _config)
    : world(_world), settings(Checked(std::move(_config))), random(settings.seed),
      overlayUi(_world, settings.duckedVolume), context(settings, queue, random, overlayUi),
      consentService(context), objectAdSdk(context), unitAdSdk(context), remoteConfigService(context),
      attributionService(context, unitAdSdk), analyticsService(context)
{
    world.AddSystem(*this);
    Alive().push_back(this);
}

Services::~Services()
{
    std::erase(Alive(), this);
    world.RemoveSystem(*this);
    queue.Clear();
}

Services* Services::Current()
{
    // With A then B alive this gives B, and A again once B is destroyed.
    const auto& alive = Alive();
    return alive.empty() ? nullptr : alive.back();
}

void Services::ProcessInput()
{
    const double now = Time::realtimeSinceStartup();
    overlayUi.Tick(now);
    queue.Tick(now);
}

} // namespace engine::services
