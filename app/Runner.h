#pragma once

// Boots the world, registers the game's scenes, loads scene 0 and runs the frame loop until
// the app is asked to quit or the frame limit is reached. Returns the process exit status.

#include "ExitStatus.h"
#include "Options.h"

namespace jetwash
{

// The status of a game, or a `save put`, that finds another game running on the data directory:
// it stops before touching anything there.

int RunGame(const Options& _options);

} // namespace jetwash
