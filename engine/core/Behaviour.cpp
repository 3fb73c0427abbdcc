/*
 * Forwards a component's requests to the Lifecycle of its owner, where routines and delayed calls
 * are filed under the behaviour's own pointer, so apart from SetEnabled and IsDestroying the
 * methods need an attached behaviour.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine
{

Transform& Behaviour::transform() const
{
    return owner->transform();
}

Lifecycle& Behaviour::lifecycle() const
{
    return owner->lifecycle();
}

void Behaviour::SetEnabled(bool _enabled)
{
    if (enabledFlag == _enabled)
    {
        return;
    }
    // Stored first because Refresh reads it; with no owner yet, the value waits until the
    // behaviour is attached.
    enabledFlag = _enabled;
    if (owner)
    {
        lifecycle().Refresh(*this);
    }
}

bool Behaviour::IsDestroying() const
{
    // Destroy() on an object marks the objects of its subtree at once but not their components, so
    // the owner is asked too.
    return destroying || (owner && owner->IsDestroying());
}

Behaviour::RoutineId Behaviour::StartCoroutine(Routine&& _routine)
{
    if (!owner->activeInHierarchy() || tornDown)
    {
        Debug::LogWarning("a routine cannot start on '" + owner->name() + "': the object is inactive");
        return 0;
    }
    return lifecycle().routines().Start(this, std::move(_routine));
}

void Behaviour::StopCoroutine(RoutineId _id)
{
    lifecycle().routines().Stop(_id);
}

void Behaviour::StopAllCoroutines()
{
    lifecycle().routines().StopAll(this);
}

void Behaviour::Schedule(const CallScheduler::Key& _key, std::function<void()> _call, float _delay,
                         float _rate)
{
    // tornDown is set before the last OnDisable and OnDestroy, so a call scheduled from those is
    // dropped.
    if (tornDown)
    {
        return;
    }
    lifecycle().calls().Schedule(this, _key, std::move(_call), _delay, _rate);
}

void Behaviour::Cancel(const CallScheduler::Key& _key)
{
    lifecycle().calls().Cancel(this, _key);
}

void Behaviour::CancelInvoke()
{
    lifecycle().calls().CancelAll(this);
}

bool Behaviour::IsPending(const CallScheduler::Key& _key) const
{
    return lifecycle().calls().IsPending(this, _key);
}

bool Behaviour::IsInvoking() const
{
    return lifecycle().calls().IsPending(this);
}

} // namespace engine
