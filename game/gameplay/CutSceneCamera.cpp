/*
 * Turns a level file's camera keys into animation clips and wires them into a controller that
 * waits in an idle state until a trigger starts one of them.
 */
#include "game/gameplay/CutSceneCamera.h"

namespace jetwash
{

std::shared_ptr<engine::AnimationClip> MakeCutSceneClip(const std::string& _name, const CameraClip& _clip,
                                                        const std::string& _endEvent)
{
    auto clip = std::make_shared<engine::AnimationClip>(_name);
    engine::TransformCurves& camera = clip->Target("");
    for (const CameraKey& key : _clip.keys)
    {
        camera.position.AddKey(key.time, key.position);
        // The rotation is derived from the line between key position and look-at point, so the two
        // must differ to give a direction.
        camera.rotation.AddKey(key.time, engine::LookRotation(key.lookAt - key.position));
    }
    clip->SetLength(_clip.endTime);
    // CutSceneManager waits for this event by name; without it the flight would end and control
    // would never go back to the level controller.
    clip->AddEvent(_clip.endTime, _endEvent);
    return clip;
}

std::shared_ptr<const engine::AnimatorController> MakeCutSceneController(const CameraClip& _start,
                                                                         const CameraClip& _end)
{
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("StartCutScene", MakeCutSceneClip("StartCutScene", _start, kStartCutSceneEvent));
    controller->AddState("EndCutScene", MakeCutSceneClip("EndCutScene", _end, kEndCutSceneEvent));
    controller->SetDefaultState("Idle");
    controller->AddTriggerTransition("", "StartCutScene", kStartCutSceneTrigger);
    controller->AddTriggerTransition("", "EndCutScene", kEndCutSceneTrigger);
    return controller;
}

} // namespace jetwash
