#pragma once

// Keeps the live instances of a service type T in the order they joined, so that "the newest
// alive one is current" holds whatever order they end in. A service holds one as a member:
//
//   class PhysicsWorld { ... CurrentInstance<PhysicsWorld> registration{*this}; };
//   PhysicsWorld* PhysicsWorld::Current() { return CurrentInstance<PhysicsWorld>::Current(); }
//
// A registration made with its owner joins at once and leaves when it ends; one made empty
// joins on Join() (a canvas while it is enabled). A copied owner's registration joins nothing.
// Costs: Current() and Live() are O(1); Join() is O(1) amortised, Leave() linear in the live
// instances of T. Main thread only.

#include <algorithm>
#include <span>
#include <vector>

namespace engine
{

template <class T> class CurrentInstance
{
public:
    CurrentInstance() = default;
    explicit CurrentInstance(T& _owner) { Join(_owner); }
    // The copy belongs to another owner, which has not joined.
    CurrentInstance(const CurrentInstance&) noexcept {}
    CurrentInstance& operator=(const CurrentInstance&) noexcept { return *this; }
    ~CurrentInstance() { Leave(); }

    // Joins as the newest instance; while joined, again is ignored (the place is kept).
    void Join(T& _owner)
    {
        if (!owner)
        {
            owner = &_owner;
            Registry().push_back(owner);
        }
    }
    void Leave()
    {
        if (owner)
        {
            auto& live = Registry();
            live.erase(std::find(live.begin(), live.end(), owner));
            owner = nullptr;
        }
    }
    bool joined() const { return owner != nullptr; }

    // The newest joined instance, or nullptr.
    static T* Current()
    {
        const auto& live = Registry();
        return live.empty() ? nullptr : live.back();
    }
    // Every joined instance, oldest first; valid until the next Join or Leave of a T.
    static std::span<T* const> Live() { return Registry(); }

private:
    static std::vector<T*>& Registry()
    {
        static std::vector<T*> live;
        return live;
    }

    T* owner = nullptr;
};

} // namespace engine
