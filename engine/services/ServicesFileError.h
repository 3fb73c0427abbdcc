#pragma once

// Turns a problem that Validate found in a configuration read from services.json into the
// file's own terms: "file:line: field: what is wrong", with the field as the file spells it
// (the networks sit under "networks" by their file names) and the line of that field, or of
// the nearest enclosing part of it the file holds.

#include "engine/json/JsonNode.h"

#include <string>

namespace engine::services
{

// _problem is Validate's text: a ServicesConfig field path, a space, then what is wrong.
std::string ServicesFileError(const std::string& _problem, const JsonNode& _root,
                              const std::string& _fileName);

} // namespace engine::services
