#pragma once

// The two save records straight to and from their bytes, without an object graph in between:
// the layout the graph mapping in SaveGraphs.cpp produces is fixed for each record, so it can be
// written and recognised directly at a fraction of the cost.
//
// The encoder writes byte for byte what the graph writer writes for the same record. The
// decoder recognises that layout (and what BinaryFormatter writes for the game's records: the
// same layout, lists of any capacity, the classes in any library) and declines every other
// file, leaving it to the graph reader; a file it does accept is one the graph reader accepts,
// with the same record. Both calls are pure and allocate only the result.

#include "engine/platform/Files.h"
#include "game/core/SaveGraphs.h"

#include <cstdint>
#include <optional>
#include <span>

namespace jetwash
{

// The same bytes as EncodeSaveFileViaGraph.
engine::Bytes EncodeSaveFileDirect(const SavedRecord& _record);

// The record, or nullopt when the file is not in the layout this decoder knows (including
// every file that cannot be read). Cost: one pass over the bytes.
std::optional<SavedRecord> DecodeSaveFileDirect(std::span<const std::uint8_t> _bytes);

} // namespace jetwash
