#include "game/gameplay/CleaningManager.h"

// Skeleton: bodies come with the component.

namespace jetwash
{

engine::Handle<CleaningManager> CleaningManager::instance;

void CleaningManager::Awake()
{
}
void CleaningManager::RegisterCleanMesh(DirtyObject& /*_dirtyObj*/)
{
}
void CleaningManager::SetCleaningObjects(const std::vector<bool>& /*_cleanedObjectsFlags*/)
{
}
void CleaningManager::SetObjectCleaned(int /*_objID*/)
{
}
void CleaningManager::ObjectCleaned()
{
}
void CleaningManager::UpdateOvalWidthAndHeight(int /*_ovalWidth*/, int /*_ovalHeight*/)
{
}
void CleaningManager::UpdateOverallProgress()
{
}
void CleaningManager::HighlightDustPart()
{
}
void CleaningManager::RemoveAllDustPart()
{
}
void CleaningManager::EnableWaterParticleSystem(bool /*_res*/)
{
}
void CleaningManager::PlayerGunChange(bool /*_playWaterParticle*/)
{
}
void CleaningManager::NozleChange()
{
}
void CleaningManager::HorizontalWaterSpraySelect()
{
}
void CleaningManager::VerticalWaterSpraySelect()
{
}
void CleaningManager::StraightWaterSpraySelect()
{
}
void CleaningManager::SetTenPecentCoinsReward()
{
}
void CleaningManager::SetTenPecentTicketsReward()
{
}
void CleaningManager::ApplyNozzleRoll(engine::GameObject& /*_particleObject*/) const
{
}
void CleaningManager::ParticleSystemSetting(float /*_angle*/, bool /*_sizeOverLifeTimeEnable*/)
{
}

} // namespace jetwash
