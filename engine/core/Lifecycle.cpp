/*
 * Drives the behaviours' callbacks from one registry, in the order they were attached. Refresh is
 * the single place that delivers Awake and OnEnable, and it compares what was delivered with what
 * is wanted now; the frame passes then visit only behaviours whose OnEnable was delivered.
 * Destruction has two steps: RequestDestroy marks and queues, and FlushDestroyed tears down,
 * deletes and closes the gaps in the registry. Callbacks may attach, disable or destroy others, so
 * flags are set before a callback runs and targets are held in Handles across it.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine
{

namespace
{
// Lists an object's components before those of its children. Handles are stored because a callback
// on an early entry may delete a later one.
void CollectBehaviours(GameObject& _object, std::vector<Handle<Behaviour>>& _out)
{
    for (const auto& c : _object.components())
    {
        _out.emplace_back(c.get());
    }
    for (int i = 0; i < _object.childCount(); ++i)
    {
        CollectBehaviours(*_object.child(i), _out);
    }
}
} // namespace

Lifecycle::Lifecycle()
{
    routineScheduler.onError = [](const std::string& _message)
    {
        Debug::LogError(_message);
    };
}

Lifecycle::~Lifecycle() = default;

int Lifecycle::behaviourCount() const
{
    // Entries of behaviours torn down since the last Compact are nullptr and are not counted.
    return static_cast<int>(
        std::count_if(registry.begin(), registry.end(), [](Behaviour* _b) { return _b; }));
}

void Lifecycle::OnAttached(Behaviour& _behaviour)
{
    _behaviour.registryIndex = static_cast<int>(registry.size());
    registry.push_back(&_behaviour);
    // During a batch the behaviour is registered but gets no callback; its pendingActivation flag
    // makes Refresh ignore it until EndBatch clears the flag.
    if (batchDepth > 0)
    {
        _behaviour.pendingActivation = true;
        pendingActivation.push_back(&_behaviour);
        return;
    }
    Refresh(_behaviour);
}

void Lifecycle::EndBatch()
{
    // Batches nest, and only the end of the outermost one activates the queue.
    if (--batchDepth > 0)
    {
        return;
    }
    // An Awake may instance templates of its own; their behaviours join the queue.
    while (!pendingActivation.empty())
    {
        std::vector<Behaviour*> queue;
        // Swapping leaves the member empty for new arrivals, so the loop below never walks a
        // vector that grows. The Handles are all made before the first callback, while the
        // pointers are still valid.
        queue.swap(pendingActivation);
        std::vector<Handle<Behaviour>> handles(queue.begin(), queue.end());
        for (auto& handle : handles)
        {
            if (Behaviour* b = handle.get())
            {
                b->pendingActivation = false;
                Refresh(*b);
            }
        }
    }
}

void Lifecycle::Refresh(Behaviour& _behaviour)
{
    if (_behaviour.pendingActivation || _behaviour.tornDown)
    {
        return;
    }
    const Handle<Behaviour> self(&_behaviour);
    GameObject& object = _behaviour.gameObject();
    if (!_behaviour.awoken && object.activeInHierarchy())
    {
        _behaviour.awoken = true;
        _behaviour.Awake();
        // Awake may have destroyed the behaviour; self is tested first because reading tornDown
        // needs a live target.
        if (!self || _behaviour.tornDown)
        {
            return;
        }
    }
    // Evaluated after Awake, which may have disabled the behaviour or deactivated its object;
    // OnEnable is then not sent.
    const bool wanted = _behaviour.enabledFlag && object.activeInHierarchy();
    if (wanted && !_behaviour.enableDelivered)
    {
        // Set before the callback: if OnEnable calls SetEnabled(false), the nested Refresh sees
        // the enable as delivered and answers with OnDisable.
        _behaviour.enableDelivered = true;
        _behaviour.OnEnable();
    }
    else if (!wanted && _behaviour.enableDelivered)
    {
        _behaviour.enableDelivered = false;
        _behaviour.OnDisable();
    }
}

void Lifecycle::OnHierarchyActivationChanged(GameObject& _root)
{
    std::vector<Handle<Behaviour>> affected;
    CollectBehaviours(_root, affected);
    for (auto& handle : affected)
    {
        Behaviour* b = handle.get();
        if (!b)
        {
            continue;
        }
        Refresh(*b);
        // The Handle is read again because Refresh runs callbacks. Routines stop only for an
        // inactive object; a behaviour that is merely disabled keeps its routines.
        if (handle && !b->gameObject().activeInHierarchy())
        {
            routineScheduler.StopAll(b);
        }
    }
}

template <class Fn> void Lifecycle::ForEachLive(Fn&& _fn)
{
    // Behaviours added during the pass wait for the next one.
    const size_t count = registry.size();
    // Goes by index because an attach inside a callback may reallocate the registry, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i)
    {
        Behaviour* b = registry[i];
        if (b && b->enableDelivered && !b->IsDestroying())
        {
            _fn(*b);
        }
    }
}

void Lifecycle::RunStarts()
{
    ForEachLive(
        [](Behaviour& _b)
        {
            if (!_b.started)
            {
                // Set before Start so that it runs once. The update passes skip behaviours without
                // it, so one enabled in the middle of Update gets no Update before a RunStarts has
                // reached it.
                _b.started = true;
                _b.Start();
            }
        });
}

void Lifecycle::RunFixedUpdate()
{
    ForEachLive(
        [](Behaviour& _b)
        {
            if (_b.started)
            {
                _b.FixedUpdate();
            }
        });
}

void Lifecycle::RunUpdate()
{
    ForEachLive(
        [](Behaviour& _b)
        {
            if (_b.started)
            {
                _b.Update();
            }
        });
}

void Lifecycle::RunLateUpdate()
{
    ForEachLive(
        [](Behaviour& _b)
        {
            if (_b.started)
            {
                _b.LateUpdate();
            }
        });
}

void Lifecycle::BroadcastApplicationPause(bool _paused)
{
    ForEachLive([_paused](Behaviour& _b) { _b.OnApplicationPause(_paused); });
}

void Lifecycle::BroadcastApplicationQuit()
{
    ForEachLive([](Behaviour& _b) { _b.OnApplicationQuit(); });
}

void Lifecycle::RequestDestroy(GameObject& _object)
{
    if (_object.destroying)
    {
        return;
    }
    // Marks the whole subtree at once but queues only its root, since deleting the root deletes
    // the children it owns. A later request for a marked child returns early above.
    std::vector<GameObject*> stack{&_object};
    while (!stack.empty())
    {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying = true;
        for (auto& c : o->children)
        {
            stack.push_back(c.get());
        }
    }
    destroyObjects.emplace_back(&_object);
}

void Lifecycle::RequestDestroy(Behaviour& _behaviour)
{
    if (_behaviour.destroying)
    {
        return;
    }
    _behaviour.destroying = true;
    destroyBehaviours.emplace_back(&_behaviour);
}

void Lifecycle::FlushDestroyed()
{
    // An OnDisable or OnDestroy may request more destruction. Such requests land in the emptied
    // member lists and are handled by another round of this same flush.
    while (!destroyObjects.empty() || !destroyBehaviours.empty())
    {
        std::vector<Handle<Behaviour>> behaviours;
        behaviours.swap(destroyBehaviours);
        for (auto& handle : behaviours)
        {
            if (Behaviour* b = handle.get())
            {
                // The callbacks need a live component, so teardown precedes the erase, which
                // deletes it.
                TearDown(*b);
                auto& list = b->gameObject().componentList;
                std::erase_if(list, [b](const auto& _c) { return _c.get() == b; });
            }
        }
        std::vector<Handle<GameObject>> objects;
        objects.swap(destroyObjects);
        for (auto& handle : objects)
        {
            if (GameObject* o = handle.get())
            {
                DestroyNow(*o);
            }
        }
    }
    Compact();
}

void Lifecycle::DestroyNow(GameObject& _object)
{
    const Handle<GameObject> self(&_object);
    TearDown(_object);
    if (self)
    {
        // Taking the object out of its owner's list puts it in this local, whose end deletes it
        // with its children and components.
        std::unique_ptr<GameObject> owned = _object.DetachFromOwner();
    }
}

// Tears down the whole subtree before any of it is deleted, so an OnDestroy can still reach the
// other objects in it.
void Lifecycle::TearDown(GameObject& _object)
{
    _object.destroying = true;
    std::vector<Handle<Behaviour>> behaviours;
    CollectBehaviours(_object, behaviours);
    for (auto& handle : behaviours)
    {
        if (Behaviour* b = handle.get())
        {
            TearDown(*b);
        }
    }
}

void Lifecycle::TearDown(Behaviour& _behaviour)
{
    if (_behaviour.tornDown)
    {
        return;
    }
    // Set first so that a nested TearDown returns at once and a Refresh caused by the callbacks
    // does nothing.
    _behaviour.tornDown = true;
    _behaviour.destroying = true;
    if (_behaviour.enableDelivered)
    {
        _behaviour.enableDelivered = false;
        _behaviour.OnDisable();
    }
    // A behaviour that never had Awake, because its object was never active, gets no OnDestroy
    // either.
    if (_behaviour.awoken)
    {
        _behaviour.OnDestroy();
    }
    // The schedulers and the registry hold raw pointers to the behaviour, so these must be dropped
    // before it is deleted.
    routineScheduler.StopAll(&_behaviour);
    callScheduler.CancelAll(&_behaviour);
    Unregister(_behaviour);
}

void Lifecycle::Unregister(Behaviour& _behaviour)
{
    if (_behaviour.registryIndex >= 0 && static_cast<size_t>(_behaviour.registryIndex) < registry.size())
    {
        // Cleared rather than erased, which keeps the other behaviours' registryIndex correct and
        // does not shift entries under a running ForEachLive.
        registry[static_cast<size_t>(_behaviour.registryIndex)] = nullptr;
        registryHasHoles = true;
    }
    _behaviour.registryIndex = -1;
    std::erase(pendingActivation, &_behaviour);
}

void Lifecycle::Compact()
{
    if (!registryHasHoles)
    {
        return;
    }
    // Closing the gaps keeps the order but moves entries: A, nullptr, C becomes A, C, and C's
    // index goes from 2 to 1, so the indices are written anew.
    std::erase(registry, nullptr);
    for (size_t i = 0; i < registry.size(); ++i)
    {
        registry[i]->registryIndex = static_cast<int>(i);
    }
    registryHasHoles = false;
}

void Destroy(GameObject& _object)
{
    _object.lifecycle().RequestDestroy(_object);
}

void Destroy(Behaviour& _behaviour)
{
    _behaviour.gameObject().lifecycle().RequestDestroy(_behaviour);
}

} // namespace engine
