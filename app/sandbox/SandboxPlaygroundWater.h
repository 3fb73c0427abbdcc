#pragma once

// The playground's water. PlaygroundWasher sits on the nozzle beside its particle system and
// plays it while the left mouse button is held (or, automated, for a number of frames while it
// sweeps the aim over the crate). PlaygroundStrikes sits on the crate: for every particle that
// struck it this frame it casts a ray from the nozzle to the strike point, reads the texture
// coordinate where the ray meets the crate, and clears a small round brush of the crate's dirt
// mask there; the mask is uploaded once per callback.

#include "engine/core/Behaviour.h"
#include "engine/particles/ParticleCollision.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine
{
class ParticleSystem;
}

namespace jetwash::sandbox
{

class PlaygroundWalker;
class SandboxCleaner;

class PlaygroundStrikes : public engine::Behaviour, public engine::ParticleCollisionReceiver
{
public:
    std::shared_ptr<engine::Texture> mask;
    SandboxCleaner* cleaner = nullptr; // told how much was cleared, for the HUD
    int brushRadius = 4;               // mask pixels
    float rayDistance = 30.0f;         // metres

    void OnParticleCollision(engine::GameObject& _other) override;

    long long strikeCount() const { return strikes; }
    long long clearedPixels() const { return cleared; }

private:
    // The texture coordinate where the ray from _start through _point meets this object.
    bool TextureCoordinate(const engine::Vector3& _start, const engine::Vector3& _point,
                           engine::Vector2& _uv) const;
    void Brush(const engine::Vector2& _uv);

    std::vector<engine::ParticleCollisionEvent> events; // reused from call to call
    long long strikes = 0;
    long long cleared = 0;
};

class PlaygroundWasher : public engine::Behaviour
{
public:
    SandboxCleaner* cleaner = nullptr; // the automatic washer this one replaces
    PlaygroundWalker* walker = nullptr;
    PlaygroundStrikes* strikes = nullptr;
    int autoSprayFrames = 0;

    void Start() override;
    void Update() override;

private:
    bool Automated();

    engine::ParticleSystem* water = nullptr;
    bool tookOver = false;
    int autoFrame = 0;
    float baseYaw = 0.0f;
    float basePitch = 0.0f;
};

} // namespace jetwash::sandbox
