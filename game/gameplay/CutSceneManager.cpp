#include "game/gameplay/CutSceneManager.h"

// Skeleton: bodies come with the component.

namespace jetwash
{

void CutSceneManager::InitializeCutScene()
{
}
void CutSceneManager::SetStartCutScene()
{
}
void CutSceneManager::OnCompleteStartCutScene()
{
}
void CutSceneManager::SetEndCutScene()
{
}
void CutSceneManager::OnCompleteEndCutScene()
{
}
void CutSceneManager::OnAnimationEvent(const std::string& /*_name*/)
{
}
bool CutSceneManager::cameraOn() const
{
    return false;
}

} // namespace jetwash
