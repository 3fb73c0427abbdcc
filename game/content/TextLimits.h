#pragma once

// How long the catalogues' texts may be: generous for any real name or task, and short enough
// that each one draws on a phone's screen. A longer one is a designer's mistake, refused with
// its file, line and field.

#include "engine/json/JsonReader.h"

namespace jetwash
{

// Gun, level, location and mode names, package headings.
inline constexpr engine::JsonReader::TextLimit kNameText{100, 3};
// A level's task description.
inline constexpr engine::JsonReader::TextLimit kTaskText{600, 8};

} // namespace jetwash
