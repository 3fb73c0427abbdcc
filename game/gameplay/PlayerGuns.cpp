#include "game/gameplay/PlayerGuns.h"

// Skeleton: bodies come with the component.

namespace jetwash
{

void PlayerGuns::EnablePlayerGun(int /*_index*/)
{
}
void PlayerGuns::HidePlayerGun()
{
}
engine::GameObject* PlayerGuns::GetCurrentGunParticle() const
{
    return nullptr;
}
int PlayerGuns::GetSelectedGunStainLevel() const
{
    return 0;
}
void PlayerGuns::ChangePlayerGun()
{
}

} // namespace jetwash
