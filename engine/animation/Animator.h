#pragma once

// Plays an AnimatorController on its scene object: one state at a time, switched by triggers
// (SetTrigger("startCutScene")) and by clips that end. Each frame the animation world advances
// it by the frame time (game time, so it stands still at time scale 0, unless the update mode
// says unscaled), writes the sampled local positions, rotations and scales into the target
// objects, hands float tracks to their targets' AnimatedPropertyReceivers, and calls the
// OnAnimationEvent of every AnimationEventReceiver on its own object for each clip event it
// passed, once per pass. An event whose time equals the clip's end fires once when the clip
// gets there. Events are delivered after the pose of the frame is written.
//
// The animator keeps its state while its object is inactive (it is simply not advanced).
// Owns its trigger set and target bindings; shares the controller and clips. A frame's
// advance costs O(tracks · log keys) and allocates nothing unless an event fires.

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AnimationWorld;

enum class AnimatorUpdateMode
{
    Normal,      // scaled game time
    UnscaledTime // real frame time, also while the game is paused
};

class Animator : public Behaviour
{
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> _controller);
    ~Animator() override;

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Replaces the controller and enters its default state at time 0 (on the next advance).
    void SetController(std::shared_ptr<const AnimatorController> _controller);
    const AnimatorController* controller() const { return controllerRef.get(); }

    // A set trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& _name);
    void ResetTrigger(const std::string& _name);
    bool IsTriggerSet(const std::string& _name) const;

    // Jumps to a state at once, at a fraction of its clip. False for an unknown state.
    bool Play(const std::string& _state, float _normalizedTime = 0.0f);

    // "" before the first advance or without a controller.
    const std::string& currentStateName() const;
    // Seconds into the current state's clip, and that as a fraction of its length.
    float stateTime() const { return time; }
    float normalizedTime() const;
    // The current clip does not loop and has reached its end.
    bool hasClipEnded() const;

    // One step of _deltaTime seconds: transitions, pose, events. The animation world calls it
    // every frame with the frame time of the update mode.
    void Advance(float _deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationWorld;

    void EnterState(int _index, float _time);
    void BindTargets();
    void ApplyPose(const AnimationClip& _clip);
    void CollectEvents(const AnimationClip& _clip, float _from, float _to, bool _inclusive);
    void DeliverEvents(const AnimationClip* _clip);
    void Detach();

    std::shared_ptr<const AnimatorController> controllerRef;
    int stateIndex = -1;
    float time = 0.0f;
    bool freshState = true; // events at the entry time itself still fire
    std::vector<std::string> triggers;
    std::vector<Handle<GameObject>> transformTargets;
    std::vector<Handle<GameObject>> floatTargets;
    std::vector<std::string> firedEvents;
    AnimationWorld* world = nullptr;
};

} // namespace engine
