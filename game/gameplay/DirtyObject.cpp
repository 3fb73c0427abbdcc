#include "game/gameplay/DirtyObject.h"

// Skeleton: bodies come with the component.

namespace jetwash
{

void DirtyObject::Start()
{
}
void DirtyObject::OnParticleCollision(engine::GameObject& /*_other*/)
{
}
void DirtyObject::SetDirtMaskToBlack()
{
}
void DirtyObject::HighlightTheDustPart()
{
}
void DirtyObject::CheckCleanedPercentage()
{
}
void DirtyObject::OnDustRemoveComplete()
{
}
void DirtyObject::UpdateOvalWidthAndHeight(int /*_ovalWidth*/, int /*_ovalHeight*/)
{
}
bool DirtyObject::IsDirtAt(int /*_x*/, int /*_y*/) const
{
    return false;
}
void DirtyObject::CreateTexture()
{
}
int DirtyObject::CountRelevantPixels(const engine::Texture& /*_texture*/)
{
    return 0;
}
engine::Vector2 DirtyObject::GetTextureCoordinate(const engine::Vector3& /*_startPoint*/,
                                                  const engine::Vector3& /*_worldPosition*/)
{
    return {};
}
void DirtyObject::UpdateDirtMask(const engine::Vector2& /*_textureCoord*/)
{
}
void DirtyObject::ApplyOvalBrush(int /*_pixelX*/, int /*_pixelY*/)
{
}
void DirtyObject::ApplyBrushPixel(int /*_targetX*/, int /*_targetY*/)
{
}
void DirtyObject::ApplyTextureUpdates()
{
}
engine::Routine DirtyObject::HighlightDust()
{
    co_return;
}
engine::Routine DirtyObject::GlowOnComplete()
{
    co_return;
}

} // namespace jetwash
