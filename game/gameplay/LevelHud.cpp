/*
 * Defines the shared HUD handle, which holds nothing until a HUD sets it.
 */
#include "game/gameplay/LevelHud.h"

namespace jetwash
{

engine::Handle<LevelHud> LevelHud::instance;

} // namespace jetwash
