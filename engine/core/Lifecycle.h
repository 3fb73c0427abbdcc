#pragma once

// Delivers the lifecycle of behaviours: the registry of live behaviours in creation order,
// activation (Awake, OnEnable, OnDisable), the per-frame passes (Start, FixedUpdate, Update,
// LateUpdate), app pause and quit, and deferred destruction. Owns the timed routines and the
// delayed calls of every behaviour. One per world; main thread only.

#include "engine/core/Handle.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/RoutineScheduler.h"

#include <vector>

namespace engine
{

class Behaviour;
class GameObject;
class Scene;

class Lifecycle
{
public:
    Lifecycle();
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // While a batch is open (scene building, template instancing), new behaviours get their
    // Awake and OnEnable when the outermost batch closes, in creation order, after the builder
    // has set their fields.
    class Batch
    {
    public:
        explicit Batch(Lifecycle& _lifecycle) : lifecycle(_lifecycle) { ++lifecycle.batchDepth; }
        ~Batch() { lifecycle.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Lifecycle& lifecycle;
    };

    // Frame passes.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what Destroy() asked for, until nothing more is asked.
    void FlushDestroyed();

    void BroadcastApplicationPause(bool _paused);
    void BroadcastApplicationQuit();

    void RequestDestroy(GameObject& _object);
    void RequestDestroy(Behaviour& _behaviour);
    // Tears the object down now, with OnDisable and OnDestroy, and frees it.
    void DestroyNow(GameObject& _object);

    RoutineScheduler& routines() { return routineScheduler; }
    CallScheduler& calls() { return callScheduler; }
    int behaviourCount() const;

    // Called by GameObject and Behaviour.
    void OnAttached(Behaviour& _behaviour);
    void OnHierarchyActivationChanged(GameObject& _root);
    void Refresh(Behaviour& _behaviour);

private:
    void EndBatch();
    void TearDown(GameObject& _object);
    void TearDown(Behaviour& _behaviour);
    void Unregister(Behaviour& _behaviour);
    void Compact();
    template <class Fn> void ForEachLive(Fn&& _fn);

    std::vector<Behaviour*> registry;
    std::vector<Behaviour*> pendingActivation;
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Behaviour>> destroyBehaviours;
    RoutineScheduler routineScheduler;
    CallScheduler callScheduler;
    int batchDepth = 0;
    bool registryHasHoles = false;
};

// Destruction at the end of the frame; handles read as empty afterwards.
void Destroy(GameObject& _object);
void Destroy(Behaviour& _behaviour);

} // namespace engine
