/*
 * Gives the hint panel's shared static handle its one out-of-class definition.
 */
#include "game/gameplay/GunHintPanel.h"

namespace jetwash
{

engine::Handle<GunHintPanel> GunHintPanel::instance;

} // namespace jetwash
