/*
 * Holds the enabled animators and advances each of them once a frame. Register and Unregister
 * change the list and the animator's world pointer together, so an animator is in at most one
 * world's list, and only once.
 */
#include "engine/animation/AnimationWorld.h"

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine
{

AnimationWorld::AnimationWorld() = default;

AnimationWorld::~AnimationWorld()
{
    for (Animator* a : animators)
    {
        // Without this, an animator that outlives the world would call Unregister on a dead object
        // when it detaches.
        a->world = nullptr;
    }
}

AnimationWorld* AnimationWorld::Current()
{
    return CurrentInstance<AnimationWorld>::Current();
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
        // Checked at its turn, because an earlier animator's handlers may have changed it.
        // Animators enabled during this loop wait for the next frame.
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
