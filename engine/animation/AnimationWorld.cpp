#include "engine/animation/AnimationWorld.h"

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine
{

namespace
{
// Live animation worlds, oldest first; the newest is current.
std::vector<AnimationWorld*>& LiveWorlds()
{
    static std::vector<AnimationWorld*> worlds;
    return worlds;
}
} // namespace

AnimationWorld::AnimationWorld()
{
    LiveWorlds().push_back(this);
}

AnimationWorld::~AnimationWorld()
{
    for (Animator* a : animators)
    {
        a->world = nullptr;
    }
    std::erase(LiveWorlds(), this);
}

AnimationWorld* AnimationWorld::Current()
{
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

void AnimationWorld::Register(Animator& _animator)
{
    if (_animator.world == this)
    {
        return;
    }
    if (_animator.world)
    {
        _animator.world->Unregister(_animator);
    }
    animators.push_back(&_animator);
    _animator.world = this;
}

void AnimationWorld::Unregister(Animator& _animator)
{
    if (_animator.world != this)
    {
        return;
    }
    std::erase(animators, &_animator);
    _animator.world = nullptr;
}

void AnimationWorld::UpdateAnimation()
{
    // Event handlers may enable, disable or destroy animators; run this frame's set as it was.
    running.assign(animators.begin(), animators.end());
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (const Handle<Animator>& handle : running)
    {
        Animator* animator = handle.get();
        if (!animator || animator->world != this || !animator->isActiveAndEnabled() ||
            animator->IsDestroying())
        {
            continue;
        }
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    running.clear();
}

} // namespace engine
