#pragma once

// The engine's key codes by their names ("A", "Alpha1", "Space", "LeftArrow", "F12"), for
// scripts. Names match case-insensitively. Constant tables; each call is a short linear walk.

#include "engine/platform/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>

namespace jetwash
{

// The key with this name, or none ("None" and "Count" are not keys).
std::optional<engine::KeyCode> KeyFromName(std::string_view _name);
// Its name as KeyCode spells it; "None" for a value that is not a key.
std::string KeyName(engine::KeyCode _key);

} // namespace jetwash
