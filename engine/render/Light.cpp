/*
 * Keeps the list of enabled lights, which OnEnable and OnDisable maintain, and sun() returns its
 * front entry or null when empty.
 */
#include "engine/render/Light.h"

#include "engine/render/Registry.h"

namespace engine
{

namespace
{
ComponentRegistry<Light>& Lights()
{
    static ComponentRegistry<Light> registry;
    return registry;
}
} // namespace

Light* Light::sun()
{
    return Lights().all().empty() ? nullptr : Lights().all().front();
}

void Light::OnEnable()
{
    Lights().Add(this);
}

void Light::OnDisable()
{
    Lights().Remove(this);
}

} // namespace engine
