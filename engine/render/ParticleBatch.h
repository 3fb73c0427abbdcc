#pragma once

// Soft round particles (water droplets, mist) handed to the renderer each frame. The
// particle system fills a batch's list with world-space particles; the renderer draws every
// registered batch after the opaque scene, as camera-facing quads blended over it, with a
// soft radial falloff (or the batch's texture when it has one). Batches are owned by their
// filler; unregister before destroying one.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine
{

struct Particle
{
    Vector3 position;  // world space
    float size = 0.1f; // diameter in world units
    Color color;       // alpha fades it out
};

enum class ParticleBlend
{
    Alpha,   // over the scene
    Additive // brightens (sparkles)
};

struct ParticleBatch
{
    std::vector<Particle> particles;
    std::shared_ptr<Texture> texture; // null = soft round droplet
    ParticleBlend blend = ParticleBlend::Alpha;
    int layer = 0; // drawn by cameras whose culling mask has this layer
};

void RegisterParticleBatch(ParticleBatch& _batch);
void UnregisterParticleBatch(ParticleBatch& _batch);
std::vector<const ParticleBatch*> RegisteredParticleBatches();

} // namespace engine
