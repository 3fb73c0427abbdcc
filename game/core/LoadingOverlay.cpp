/*
 * Defines the shared handle to the live overlay, initially empty.
 */
#include "game/core/LoadingOverlay.h"

namespace jetwash
{

engine::Handle<LoadingOverlay> LoadingOverlay::instance;

} // namespace jetwash
