#pragma once

// Boots the world, registers the game's scenes, loads scene 0 and runs the frame loop until
// the app is asked to quit or the frame limit is reached. Returns the process exit status.

#include "Options.h"

namespace jetwash
{

int RunGame(const Options& _options);

} // namespace jetwash
