#pragma once

// The playground's camera fly-through: F switches to a camera whose animator flies a clip
// around the crate; the clip's last moment calls OnAnimationEvent("OnFlyThroughEnd"), which
// hands the view back to the player.

#include "engine/animation/AnimationReceivers.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>

namespace engine
{
class Animator;
class Camera;
} // namespace engine

namespace jetwash::sandbox
{

inline constexpr const char* kFlyThroughTrigger = "startFlyThrough";
inline constexpr const char* kFlyThroughEndEvent = "OnFlyThroughEnd";

// Idle, then on the trigger a clip of _seconds circling _focus (a point to look at), ending
// with the end event and back to idle.
std::shared_ptr<engine::AnimatorController> MakeFlyThroughController(const engine::Vector3& _focus,
                                                                     float _seconds);

// On the camera object, beside its Animator and Camera.
class PlaygroundFlyThrough : public engine::Behaviour, public engine::AnimationEventReceiver
{
public:
    engine::Camera* playerCamera = nullptr; // switched off while flying

    void Play();
    bool flying() const { return inFlight; }
    int completedFlights() const { return completed; }

    void Start() override;
    void Update() override;
    void OnAnimationEvent(const std::string& _name) override;

private:
    void UseFlyCamera(bool _on);

    engine::Animator* animator = nullptr;
    engine::Camera* camera = nullptr;
    bool inFlight = false;
    int completed = 0;
};

} // namespace jetwash::sandbox
