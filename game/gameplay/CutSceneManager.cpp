#include "game/gameplay/CutSceneManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"

namespace jetwash
{

void CutSceneManager::InitializeCutScene()
{
    cutSceneCamera = GetComponent<engine::Camera>();
    cutSceneAnimator = GetComponent<engine::Animator>();
    cutSceneAudioListener = GetComponent<engine::AudioListener>();
}

void CutSceneManager::SwitchCamera(bool _on)
{
    // Camera and listener switch together, so sound is heard from where the picture is taken;
    // either may be absent.
    if (cutSceneCamera)
    {
        cutSceneCamera->SetEnabled(_on);
    }
    if (cutSceneAudioListener)
    {
        cutSceneAudioListener->SetEnabled(_on);
    }
}

void CutSceneManager::SetTrigger(const char* _trigger)
{
    if (cutSceneAnimator)
    {
        cutSceneAnimator->SetTrigger(_trigger);
    }
    else
    {
        // Without an animator no clip runs and no closing event comes, so the log line is the only
        // sign that the scene is stuck.
        engine::Debug::LogError(std::string("CutSceneManager: no animator for ") + _trigger);
    }
}

void CutSceneManager::SetStartCutScene()
{
    playing = true;
    SwitchCamera(true);
    SetTrigger("startCutScene");
}

void CutSceneManager::OnCompleteStartCutScene()
{
    engine::Debug::Log("StartCutscene finished");
    playing = false;
    SwitchCamera(false);
    if (GameController::instance)
    {
        GameController::instance->OnCompleteStartCutScene();
    }
}

void CutSceneManager::SetEndCutScene()
{
    if (AudioManager::instance)
    {
        AudioManager::instance->StopAudioOnWasherStop();
    }
    if (GameController::instance && GameController::instance->player)
    {
        GameController::instance->player->SetActive(false);
    }
    playing = true;
    SwitchCamera(true);
    SetTrigger("endCutScene");
}

void CutSceneManager::OnCompleteEndCutScene()
{
    // The camera stays on: it is the view behind the reward panel until the next scene loads.
    engine::Debug::Log("EndCutscene finished");
    playing = false;
    if (GameController::instance)
    {
        GameController::instance->OnCompleteEndCutScene();
    }
}

void CutSceneManager::OnAnimationEvent(const std::string& _name)
{
    // These strings must equal the event names given to the clips; other events are ignored.
    if (_name == "OnCompleteStartCutScene")
    {
        OnCompleteStartCutScene();
    }
    else if (_name == "OnCompleteEndCutScene")
    {
        OnCompleteEndCutScene();
    }
}

bool CutSceneManager::SkipCutScene()
{
    if (!IsPlaying() || !cutSceneAnimator)
    {
        return false;
    }
    // One step longer than any clip: the animator takes a trigger still pending, clamps a clip
    // that does not loop at its end and fires every event it passes on the way, the end event
    // among them, through the same path as a clip that plays out.
    constexpr float kLongerThanAnyClip = 1.0e6f;
    cutSceneAnimator->Advance(kLongerThanAnyClip);
    return true;
}

bool CutSceneManager::cameraOn() const
{
    // False as well before InitializeCutScene has found a camera.
    return cutSceneCamera && cutSceneCamera->enabled();
}

} // namespace jetwash
