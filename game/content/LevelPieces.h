#pragma once

// Named pieces a level says once and uses many times: a hangar, a fence run, a lighting set.
// They live in levels/pieces/*.json, each file an object of pieces by name. In a level file
// (and in a piece) any object may carry "like": "name"; its other fields are laid over the
// named piece's, objects merged field by field and anything else replaced, so a level file
// holds only what is particular to it. Expansion happens on the parsed tree before the level
// is read, so every check of the level applies to what the pieces bring; a node keeps the file
// it came from (JsonNode::source), so a problem inside a piece names the piece's file and line.

#include "engine/json/JsonNode.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

// A level file parsed with its pieces laid in. sources[0] is the level file; a node's source
// indexes this list.
struct LevelDocument
{
    std::optional<engine::JsonNode> root;
    std::vector<std::string> sources;
    std::string error; // "file:line: field: problem" when root is empty
};

// Reads _file and the pieces beside it (_file's directory / "pieces"), and expands every
// "like". Refused: a pieces file that does not parse or is not an object of objects, a name
// defined twice, an unknown name, a "like" that is not a string, pieces that refer to each
// other in a circle or more than 8 deep. Cost: linear in the text of the files, times the
// uses of each piece.
LevelDocument ReadLevelDocument(const std::filesystem::path& _file);

// The pieces directory a level file uses, and the files in it (sorted), for watching them.
std::filesystem::path PiecesDirectory(const std::filesystem::path& _levelFile);
std::vector<std::filesystem::path> PieceFiles(const std::filesystem::path& _levelFile);

} // namespace jetwash
