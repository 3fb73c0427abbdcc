#pragma once

// Plays a level's start and end cut-scenes through the cut-scene camera's animator (triggers
// "startCutScene" and "endCutScene"); each clip ends with an animation event that calls back
// here, and control goes back to the level controller. Sits on the cut-scene camera object,
// whose camera and audio listener are off while the player plays. A running clip can be
// skipped: it is played to its end at once, so its end event (and what the level does then)
// happens once, as when the clip gets there by itself. Main thread only.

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

    // A start or end clip has been asked for and its end event has not come yet.
    bool IsPlaying() const { return playing; }
    // Plays the running clip to its end now, its end event included. False when none runs.
    bool SkipCutScene();

private:
    void SwitchCamera(bool _on);
    void SetTrigger(const char* _trigger);

    engine::Handle<engine::Camera> cutSceneCamera;
    engine::Handle<engine::Animator> cutSceneAnimator;
    engine::Handle<engine::AudioListener> cutSceneAudioListener;
    bool playing = false;
};

} // namespace jetwash
