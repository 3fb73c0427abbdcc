#pragma once

// The frame system that runs every enabled animator on an active object in the World's
// UpdateAnimation hook (frame step 8), in the order the animators were enabled. Animators
// join the newest live animation world when they are enabled and leave it when disabled or
// destroyed. The runner owns one and adds it to the world. Main thread only.

#include "engine/base/CurrentInstance.h"
#include "engine/core/Handle.h"
#include "engine/scene/World.h"

#include <vector>

namespace engine
{

class Animator;

class AnimationWorld final : public FrameSystem
{
public:
    AnimationWorld();
    ~AnimationWorld() override; // detaches the animators still registered
    AnimationWorld(const AnimationWorld&) = delete;
    AnimationWorld& operator=(const AnimationWorld&) = delete;

    static AnimationWorld* Current();

    void UpdateAnimation() override;

    void Register(Animator& _animator);
    void Unregister(Animator& _animator);
    int animatorCount() const { return static_cast<int>(animators.size()); }

private:
    std::vector<Animator*> animators;
    std::vector<Handle<Animator>> running; // this frame's animators, reused
    CurrentInstance<AnimationWorld> registration{*this};
};

} // namespace engine
