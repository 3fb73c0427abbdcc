#pragma once

// The level checker behind `jetwash level check [FILE...]`: loads each level file as the game
// does and prints every problem, for level designers and CI.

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

} // namespace jetwash
