#pragma once

// The animator controller of a level's cut-scene camera, made from the level file's clips:
// an idle default state, and states entered by the triggers "startCutScene" and "endCutScene"
// (from any state) that fly the camera through the clip's keys, looking at each key's point,
// and end with the animation event "OnCompleteStartCutScene" or "OnCompleteEndCutScene" at the
// clip's end time. A clip holds its last pose once played. Cost: a few keys per clip.

#include "engine/animation/AnimatorController.h"
#include "game/content/LevelFile.h"

#include <memory>

namespace jetwash
{

inline constexpr const char* kStartCutSceneTrigger = "startCutScene";
inline constexpr const char* kEndCutSceneTrigger = "endCutScene";
inline constexpr const char* kStartCutSceneEvent = "OnCompleteStartCutScene";
inline constexpr const char* kEndCutSceneEvent = "OnCompleteEndCutScene";

std::shared_ptr<engine::AnimationClip> MakeCutSceneClip(const std::string& _name, const CameraClip& _clip,
                                                        const std::string& _endEvent);

std::shared_ptr<const engine::AnimatorController> MakeCutSceneController(const CameraClip& _start,
                                                                         const CameraClip& _end);

} // namespace jetwash
