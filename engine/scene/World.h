#pragma once

// The running game world: time, the lifecycle of behaviours, scenes, and the engine systems
// that hook into the frame. Frame() runs one frame in this order:
//   1  a scene load asked for in the previous frame
//   2  Start for behaviours that have not started
//   3  fixed steps in scaled time (0.02 s), each followed by the systems' FixedStep (physics)
//   4  the systems' ProcessInput (input events to the UI)
//   5  Update
//   6  timed routines and delayed calls that are due
//   7  the systems' UpdateParticles (with their collision callbacks)
//   8  the systems' UpdateAnimation (with animation events)
//   9  LateUpdate
//  10  the systems' Render
//  11  deferred destruction, end-of-frame waits, the systems' EndOfFrame
// One world is current at a time (the newest alive, whichever order worlds end in); Time and
// Instantiate read it.

#include "engine/base/CurrentInstance.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <vector>

namespace engine
{

class Clock;

// An engine service that takes part in the frame. Systems are owned by whoever adds them and
// must outlive their membership.
class FrameSystem
{
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep(float /*_step*/) {}
    virtual void ProcessInput() {}
    virtual void UpdateParticles() {}
    virtual void UpdateAnimation() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
};

class World
{
public:
    explicit World(const Clock& _clock);
    ~World(); // unloads everything (OnDisable, OnDestroy); quitting callbacks only come from Quit()
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Lifecycle& lifecycle() { return behaviours; }
    SceneManager& scenes() { return sceneManager; }
    TimeState& time() { return timer.state(); }

    void AddSystem(FrameSystem& _system);
    void RemoveSystem(FrameSystem& _system);

    void Frame();
    // Real seconds until the world has work that cannot wait for input: 0 with a scene load
    // pending or a routine waiting for the next frame, else the earliest timed routine or
    // delayed call (infinity with none). Cost: one pass over the routines and calls.
    double SecondsUntilWork() const;

    // App lifecycle: OnApplicationPause to every live behaviour.
    void Pause(bool _paused);
    bool isPaused() const { return paused; }
    // OnApplicationQuit to every live behaviour, once.
    void Quit();

private:
    FrameTimer timer;
    Lifecycle behaviours;
    SceneManager sceneManager;
    std::vector<FrameSystem*> systems;
    CurrentInstance<World> registration{*this};
    bool paused = false;
    bool quitDelivered = false;
};

} // namespace engine
