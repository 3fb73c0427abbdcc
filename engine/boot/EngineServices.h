#pragma once

// The engine's services, made in one place so that the game, the headless runner and the
// scenario tests boot the same engine. Make them before the World (colliders, particle systems,
// animators, sounds and canvases join the services that are current when they are enabled)
// and end them after it; ServicesInWorld puts them into a World's frame meanwhile.
//
//   EngineServices services;           // headless: no window, no GPU, no sound
//   World world(clock);
//   const ServicesInWorld inFrame(world, services);
//
// Making them costs what the services cost (a Bullet world, the mixer; with a sound device,
// SDL's audio thread); nothing per frame beyond the services' own work. Main thread only.

#include "engine/animation/AnimationWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

#include <array>
#include <memory>

namespace engine
{

struct EngineOptions
{
    // Draws through this backend (the GL one, made once the window's context exists); none
    // draws through the headless backend.
    std::unique_ptr<RenderBackend> renderBackend = nullptr;
    // Plays through SDL's sound device when one opens, else silently; false is always silent.
    bool soundDevice = false;
};

class EngineServices
{
public:
    explicit EngineServices(EngineOptions _options = {});
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    Renderer renderer;
    InputSystem input;
    ui::EventSystem uiEvents;
    AudioEngine audio;
    PhysicsWorld physics;
    ParticleWorld particles;
    AnimationWorld animation;

    // The order the frame runs them in, phase by phase: input before the UI, so the UI sees
    // this frame's touches; the renderer after the animators and particles; audio last, after
    // the listener moved.
    std::array<FrameSystem*, 7> frameOrder();
};

// Adds the services to a World's frame in frame order, and removes them in reverse when it
// ends. End it before the World.
class ServicesInWorld
{
public:
    ServicesInWorld(World& _world, EngineServices& _services);
    ~ServicesInWorld();
    ServicesInWorld(const ServicesInWorld&) = delete;
    ServicesInWorld& operator=(const ServicesInWorld&) = delete;

private:
    World& world;
    std::array<FrameSystem*, 7> systems;
};

} // namespace engine
