#pragma once

// Non-owning references to scene objects and components. A Handle reads as empty once its
// target has been destroyed, so a stale reference can be tested instead of dangling.
//
// When it reads empty: once the target's destructor has run. Destroy() only marks an object
// (IsDestroying()); the object and its components are deleted with the frame's deferred
// destruction, so until then a Handle still reads the target.
//
// Costs (main thread only: the flag is a plain bool):
//   get(), ->, *, bool, ==  two loads and a compare through the shared flag: no atomic, no
//                           allocation, safe in per-frame paths;
//   copy, or make from T*   one atomic increment of the flag's count (and a decrement when
//                           the copy ends); moving costs nothing of the kind;
//   Handle<Base> from Handle<Derived>  a get() and a fresh copy;
//   every Trackable         one small heap allocation (the flag) when it is made.
// Hold a Handle across frames; read it with get() once per use rather than copying it.

#include <memory>

namespace engine
{

// Base of everything a Handle can point at.
class Trackable
{
public:
    Trackable() : alive(std::make_shared<bool>(true)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { *alive = false; }

    std::shared_ptr<const bool> lifeline() const { return alive; }

private:
    std::shared_ptr<bool> alive;
};

template <class T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* _target) : target(_target), alive(_target ? _target->lifeline() : nullptr) {}
    Handle(T& _target) : Handle(&_target) {}
    template <class U> Handle(const Handle<U>& _other) : Handle(_other.get()) {}

    T* get() const { return alive && *alive ? target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& _other) const { return get() == _other.get(); }
    bool operator==(const T* _other) const { return get() == _other; }
    void Reset()
    {
        target = nullptr;
        alive.reset();
    }

private:
    T* target = nullptr;
    std::shared_ptr<const bool> alive;
};

} // namespace engine
