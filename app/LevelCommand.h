#pragma once

// The level designers' tools behind `jetwash level`: `check [FILE...]` loads each level file as
// the game does and prints every problem; `trail` prints the coins along the story.

#include <iosfwd>
#include <string>
#include <vector>

namespace jetwash
{

// Checks _files (none: every *.json of the content's levels/ folder, _contentDir empty meaning
// the game's default content directory) and prints each problem as "file:line: field: what is
// wrong" on _out; 0 when there is none, 1 otherwise (also when no content is found).
int CheckLevelFiles(const std::vector<std::string>& _files, const std::string& _contentDir,
                    std::ostream& _out, std::ostream& _err);

// The coin trail of the content's story (see game/content/CoinTrail.h) as a Markdown table on
// _out: 0 when every gun the story's stains need can be bought when it is needed, 1 otherwise
// (each shortfall named on _err) or when a level does not load. With _player ("story:5",
// "challenge:0", "vehicle:1": a themed mode's N is its story-list index) the save record of the
// player arriving there instead, as JSON.
int PrintCoinTrail(const std::string& _player, const std::string& _contentDir, std::ostream& _out,
                   std::ostream& _err);

} // namespace jetwash
