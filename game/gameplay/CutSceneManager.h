#pragma once

// Plays a level's start and end cut-scenes through the cut-scene camera's animator (triggers
// "startCutScene" and "endCutScene"); each clip ends with an animation event that calls back
// here, and control goes back to the level controller. Sits on the cut-scene camera object,
// whose camera and audio listener are off while the player plays. Main thread only.

#include "engine/animation/AnimationReceivers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine
{
class Animator;
class AudioListener;
class Camera;
} // namespace engine

namespace jetwash
{

class CutSceneManager : public engine::Behaviour, public engine::AnimationEventReceiver
{
public:
    void InitializeCutScene();
    void SetStartCutScene();
    void OnCompleteStartCutScene();
    void SetEndCutScene();
    void OnCompleteEndCutScene();

    // Animation events by name: "OnCompleteStartCutScene", "OnCompleteEndCutScene".
    void OnAnimationEvent(const std::string& _name) override;

    bool cameraOn() const;

private:
    void SwitchCamera(bool _on);
    void SetTrigger(const char* _trigger);

    engine::Handle<engine::Camera> cutSceneCamera;
    engine::Handle<engine::Animator> cutSceneAnimator;
    engine::Handle<engine::AudioListener> cutSceneAudioListener;
};

} // namespace jetwash
