#pragma once

// The save files' object graphs: the player record and the level state to and from MS-NRBF,
// laid out as the game's .NET build lays them out (library "Jetwash, Version=1.0.0.0, ...",
// classes without a namespace, List<T> as the core library's generic list with _items,
// _size and _version). Reading matches classes by type name, member names and member types
// and accepts any library name. Both calls are pure; nothing throws.

#include "engine/platform/Files.h"
#include "game/core/GameData.h"
#include "game/core/PlayerDynamicData.h"

#include <optional>
#include <string>
#include <variant>

namespace jetwash
{

using SavedRecord = std::variant<PlayerDynamicData, GameData>;

// The file's bytes for the record.
engine::Bytes EncodeSaveFile(const SavedRecord& _record);

struct DecodedSave
{
    std::optional<SavedRecord> record; // empty when the file cannot be read
    std::string error;                 // the reason, when record is empty
};

// The record in the file, whichever of the two it is; the caller decides whether it is the
// one it expects.
DecodedSave DecodeSaveFile(const engine::Bytes& _bytes);

} // namespace jetwash
