/*
 * Turns a fresh press or touch into a skip of the running cut-scene. LateUpdate reads input only
 * once a clip is playing and no overlay is up, then leaves the skip to the manager on its object.
 */
#include "game/gameplay/CutSceneSkip.h"

#include "engine/input/Input.h"
#include "game/gameplay/CutSceneManager.h"

namespace jetwash
{

using engine::Input;
using engine::KeyCode;

bool CutSceneSkip::SkipAsked()
{
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Escape) ||
        Input::GetGamepadButtonDown(engine::GamepadButton::A) || Input::GetMouseButtonDown(0))
    {
        return true;
    }
    // Any finger landing this frame counts, not just the first; one already held does not.
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        if (Input::GetTouch(i).phase == engine::TouchPhase::Began)
        {
            return true;
        }
    }
    return false;
}

void CutSceneSkip::LateUpdate()
{
    CutSceneManager* cutScenes = GetComponent<CutSceneManager>();
    if (!cutScenes || !cutScenes->IsPlaying() || Input::modalOverlayShown() || !SkipAsked())
    {
        return;
    }
    cutScenes->SkipCutScene();
}

} // namespace jetwash
