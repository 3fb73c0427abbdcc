/*
 * Binds one set of services to a World's frame: they join in the order frameOrder() gives and
 * leave in reverse, and the stored pointers need the services to outlive the binding.
 */
#include "engine/boot/EngineServices.h"

#include <utility>

namespace engine
{

EngineServices::EngineServices(EngineOptions _options)
    : renderer(std::move(_options.renderBackend)), audio(!_options.soundDevice)
{
}

std::array<FrameSystem*, 7> EngineServices::frameOrder()
{
    return {&input, &uiEvents, &physics, &particles, &animation, &renderer, &audio};
}

ServicesInWorld::ServicesInWorld(World& _world, EngineServices& _services)
    : world(_world), systems(_services.frameOrder())
{
    for (FrameSystem* system : systems)
    {
        world.AddSystem(*system);
    }
}

ServicesInWorld::~ServicesInWorld()
{
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
    {
        world.RemoveSystem(**it);
    }
}

} // namespace engine
