/*
 * Builds the camera's clip and state machine in code, then swaps two cameras around its run. A key
 * press reaches Play, which sets the trigger that takes the controller out of Idle; the clip's
 * event returns through OnAnimationEvent and restores the player's view. inFlight stays set for
 * that whole round trip.
 */
#include "sandbox/SandboxPlaygroundFlyThrough.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace jetwash::sandbox
{

using engine::Vector3;

std::shared_ptr<engine::AnimatorController> MakeFlyThroughController(const Vector3& _focus, float _seconds)
{
    auto clip = std::make_shared<engine::AnimationClip>("FlyThrough");
    engine::TransformCurves& camera = clip->Target("");
    // Once round the focus, coming down from above and closing in.
    constexpr int kKeys = 7;
    for (int i = 0; i < kKeys; ++i)
    {
        const float t = static_cast<float>(i) / (kKeys - 1);
        // Seven keys sweep 300 degrees in steps of 50. At i = 3, t is 0.5: angle 350 degrees,
        // radius 4.75 and height 2.3 above the focus.
        const float angle = glm::radians(200.0f + 300.0f * t);
        const float radius = 6.0f - 2.5f * t;
        const Vector3 at =
            _focus + Vector3(std::sin(angle) * radius, 3.2f - 1.8f * t, std::cos(angle) * radius);
        camera.position.AddKey(t * _seconds, at);
        camera.rotation.AddKey(t * _seconds, engine::LookRotation(_focus - at));
    }
    clip->AddEvent(_seconds, kFlyThroughEndEvent);

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("FlyThrough", clip);
    controller->AddTriggerTransition("Idle", "FlyThrough", kFlyThroughTrigger);
    controller->AddEndTransition("FlyThrough", "Idle");
    return controller;
}

void PlaygroundFlyThrough::Start()
{
    animator = GetComponent<engine::Animator>();
    camera = GetComponent<engine::Camera>();
    UseFlyCamera(false);
}

void PlaygroundFlyThrough::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::F))
    {
        Play();
    }
}

void PlaygroundFlyThrough::Play()
{
    // A press during a flight is ignored. Without an animator no end event could come back, so
    // inFlight would stay set and the view would be stuck on the fly camera.
    if (inFlight || !animator)
    {
        return;
    }
    inFlight = true;
    UseFlyCamera(true);
    animator->SetTrigger(kFlyThroughTrigger);
}

void PlaygroundFlyThrough::OnAnimationEvent(const std::string& _name)
{
    if (_name != kFlyThroughEndEvent)
    {
        return;
    }
    inFlight = false;
    ++completed;
    UseFlyCamera(false);
    engine::Debug::Log("playground: fly-through ended");
}

void PlaygroundFlyThrough::UseFlyCamera(bool _on)
{
    if (camera)
    {
        camera->SetEnabled(_on);
    }
    if (playerCamera)
    {
        playerCamera->SetEnabled(!_on);
    }
}

} // namespace jetwash::sandbox
