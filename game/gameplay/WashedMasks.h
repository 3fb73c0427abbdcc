#pragma once

// The working masks of a level's part-washed objects, kept in a file of their own beside the
// level's state file ("<state item>.masks" in the same directory), so that a resumed level
// shows every partial stain as it was left. The state file itself is untouched by this.
// Written atomically whenever the state is saved, removed with it, read when a saved level is
// resumed. A file or an entry that cannot be used (damaged, cut short, oversized, made for an
// object that is gone or whose mask size changed) leaves those objects with a fresh mask and
// puts a line in the debug log; nothing here stops the game. Main thread only; the cost is one
// pass over each part-washed object's mask.

#include "engine/platform/Files.h"

#include <string>

namespace jetwash
{

class CleaningManager;

// The file name beside _stateItem.
std::string WashedMasksItem(const std::string& _stateItem);

// The masks of the objects that are not complete but have some texel washed.
engine::FileResult SaveWashedMasks(const std::string& _directory, const std::string& _stateItem,
                                   const CleaningManager& _manager);

// Puts the saved masks back on the manager's objects that are not complete; returns how many.
int RestoreWashedMasks(const std::string& _directory, const std::string& _stateItem,
                       CleaningManager& _manager);

void DeleteWashedMasks(const std::string& _directory, const std::string& _stateItem);

} // namespace jetwash
