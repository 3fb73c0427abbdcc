#pragma once

// The save inspector behind `jetwash save show FILE` and `jetwash save put FILE`: a save file
// (player record or level state) as JSON and back, for players and support staff.

#include <iosfwd>
#include <string>

namespace jetwash
{

// Prints the record as JSON on _out; 0, or 1 with "cannot read FILE: <reason>" on _err.
int ShowSaveFile(const std::string& _file, std::ostream& _out, std::ostream& _err);
// Reads such JSON from _in, checks every field and replaces the file atomically; 0, or 1 with
// "cannot put FILE: input:LINE: field: problem" on _err and the file untouched. A player record
// is checked against the catalogues in _contentDir (empty: the game's default content
// directory), which are read for the purpose.
int PutSaveFile(const std::string& _file, std::istream& _in, std::ostream& _err,
                const std::string& _contentDir = {});

} // namespace jetwash
