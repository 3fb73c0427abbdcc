/*
 * Drives one game world frame by frame. Frame takes the number of fixed steps from the timer, then
 * alternates between the behaviours' phases and the matching hooks of the added systems. A pending
 * load is applied first, so the new scene's behaviours get Start and Update in that same frame.
 */
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

// sceneManager builds its scenes on behaviours, which therefore has to be declared before it.
World::World(const Clock& _clock) : timer(_clock), sceneManager(behaviours)
{
}

World::~World()
{
    sceneManager.UnloadAll();
    behaviours.FlushDestroyed();
}

World* World::Current()
{
    return CurrentInstance<World>::Current();
}

void World::AddSystem(FrameSystem& _system)
{
    // Adding a system twice has no effect; hooks run in the order of adding.
    if (std::find(systems.begin(), systems.end(), &_system) == systems.end())
    {
        systems.push_back(&_system);
    }
}

void World::RemoveSystem(FrameSystem& _system)
{
    std::erase(systems, &_system);
}

void World::Frame()
{
    const int fixedSteps = timer.BeginFrame();
    TimeState& state = timer.state();

    sceneManager.ApplyPendingLoad();
    behaviours.RunStarts();
    for (int i = 0; i < fixedSteps; ++i)
    {
        timer.BeginFixedStep();
        behaviours.RunFixedUpdate();
        for (FrameSystem* s : systems)
        {
            s->FixedStep(state.fixedDeltaTime);
        }
        timer.EndFixedStep();
    }
    for (FrameSystem* s : systems)
    {
        s->ProcessInput();
    }
    behaviours.RunUpdate();
    behaviours.routines().Tick(state);
    behaviours.calls().Tick(state);
    for (FrameSystem* s : systems)
    {
        s->UpdateParticles();
    }
    for (FrameSystem* s : systems)
    {
        s->UpdateAnimation();
    }
    behaviours.RunLateUpdate();
    for (FrameSystem* s : systems)
    {
        s->Render();
    }
    behaviours.FlushDestroyed();
    // Routines waiting for the end of the frame resume after destroyed objects are flushed.
    behaviours.routines().TickEndOfFrame(state);
    for (FrameSystem* s : systems)
    {
        s->EndOfFrame();
    }
}

double World::SecondsUntilWork() const
{
    if (sceneManager.isLoadPending())
    {
        return 0.0;
    }
    World& self = const_cast<World&>(*this); // the schedulers are only read
    const TimeState& state = self.timer.state();
    return std::min(self.behaviours.routines().SecondsUntilDue(state),
                    self.behaviours.calls().SecondsUntilDue(state));
}

void World::Pause(bool _paused)
{
    if (paused == _paused)
    {
        return;
    }
    // Set before the broadcast, so callbacks see the new state.
    paused = _paused;
    behaviours.BroadcastApplicationPause(_paused);
}

void World::Quit()
{
    if (quitDelivered)
    {
        return;
    }
    // Set first, so a Quit from within a callback returns at once.
    quitDelivered = true;
    behaviours.BroadcastApplicationQuit();
}

} // namespace engine
