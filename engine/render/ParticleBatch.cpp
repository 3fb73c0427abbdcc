/*
 * Holds plain pointers to the registered batches, each at most once and in registration order.
 * Readers get a copy of the list, so registering or unregistering does not disturb a walk over it.
 */
#include "engine/render/ParticleBatch.h"

#include <algorithm>

namespace engine
{

namespace
{
std::vector<ParticleBatch*>& Registry()
{
    static std::vector<ParticleBatch*> batches;
    return batches;
}
} // namespace

void RegisterParticleBatch(ParticleBatch& _batch)
{
    auto& batches = Registry();
    if (std::find(batches.begin(), batches.end(), &_batch) == batches.end())
    {
        batches.push_back(&_batch);
    }
}

void UnregisterParticleBatch(ParticleBatch& _batch)
{
    auto& batches = Registry();
    // Removing a batch that is not registered changes nothing.
    batches.erase(std::remove(batches.begin(), batches.end(), &_batch), batches.end());
}

std::vector<const ParticleBatch*> RegisteredParticleBatches()
{
    return {Registry().begin(), Registry().end()};
}

} // namespace engine
