#pragma once

// Base of every component. The engine calls the lifecycle methods in the frame order:
// Awake when the object is first active, OnEnable/OnDisable as it becomes active and enabled
// or stops being so, Start before the first Update, then Update, LateUpdate and FixedUpdate,
// and OnDestroy when it is destroyed. Timed routines and delayed calls started here end with
// the behaviour (routines also when its object is deactivated).

#include "engine/core/Handle.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"

namespace engine
{

class GameObject;
class Lifecycle;
class Transform;

class Behaviour : public Trackable
{
public:
    using RoutineId = RoutineScheduler::RoutineId;

    Behaviour() = default;
    ~Behaviour() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    // The owner's GetComponent: linear in its components, not cached (see GameObject).
    template <class T> T* GetComponent() const;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool _enabled);
    bool isActiveAndEnabled() const { return enableDelivered; }
    bool IsDestroying() const;

    // Runs the routine at once up to its first wait. Refused (0) while the object is inactive.
    RoutineId StartCoroutine(Routine&& _routine);
    void StopCoroutine(RoutineId _id);
    void StopAllCoroutines();

    template <class T> void Invoke(void (T::*_method)(), float _delay)
    {
        Schedule(
            CallScheduler::KeyOf(_method), [self = static_cast<T*>(this), _method] { (self->*_method)(); },
            _delay, 0.0f);
    }
    template <class T> void InvokeRepeating(void (T::*_method)(), float _delay, float _repeatRate)
    {
        Schedule(
            CallScheduler::KeyOf(_method), [self = static_cast<T*>(this), _method] { (self->*_method)(); },
            _delay, _repeatRate);
    }
    template <class T> void CancelInvoke(void (T::*_method)()) { Cancel(CallScheduler::KeyOf(_method)); }
    void CancelInvoke();
    template <class T> bool IsInvoking(void (T::*_method)()) const
    {
        return IsPending(CallScheduler::KeyOf(_method));
    }
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*_paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Lifecycle& lifecycle() const;

private:
    friend class GameObject;
    friend class Lifecycle;

    void Schedule(const CallScheduler::Key& _key, std::function<void()> _call, float _delay, float _rate);
    void Cancel(const CallScheduler::Key& _key);
    bool IsPending(const CallScheduler::Key& _key) const;

    GameObject* owner = nullptr;
    int registryIndex = -1;
    bool enabledFlag = true;
    bool awoken = false;
    bool enableDelivered = false;
    bool started = false;
    bool pendingActivation = false;
    bool destroying = false;
    bool tornDown = false;
};

} // namespace engine

// Behaviours are always used with their scene object.
#include "engine/core/GameObject.h"
