#pragma once

// The bytes of a level's washed-masks file: for each cleanable object that was part-washed when
// the level was saved, its scene-object name, its mask size and which texels of its working
// mask were clean (the dirt strengths come back from the authored mask, so one bit a texel
// says it all). The clean pattern is stored as alternating runs (dirt first) in LEB128, or as
// packed bits when that is shorter, so an entry never exceeds about width × height / 8 bytes.
//
//   file:  "JWMK" version(1) entryCount(u32)  entry...
//   entry: bodyLength(u32)  body  checksum(u32, FNV-1a of body)
//   body:  nameLength(u8) name  width(u16) height(u16)  encoding(u8: 0 runs, 1 bits)  payload
//
// Numbers are little-endian. The file is outside input: every entry is checked on its own (a
// damaged, truncated or oddly sized entry is dropped with a reason and the others still count),
// and nothing is allocated beyond the bytes the file holds until an entry is expanded for an
// object of the same size.

#include "engine/platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

// Sides the file can hold; the game's masks are 64 to 1024.
inline constexpr int kMaxWashedMaskSide = 4096;

struct WashedMask
{
    std::string name; // the scene object's, at most 255 bytes
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> clean; // width × height flags, row after row: 1 = the texel is clean
};

engine::Bytes EncodeWashedMasks(const std::vector<WashedMask>& _masks);

// An entry as read, not yet expanded.
struct WashedMaskEntry
{
    std::string name;
    int width = 0;
    int height = 0;
    std::uint8_t encoding = 0;
    engine::Bytes payload;
};

struct DecodedWashedMasks
{
    std::vector<WashedMaskEntry> entries;
    std::vector<std::string> problems; // one line each: what was dropped and why
};

DecodedWashedMasks DecodeWashedMasks(const engine::Bytes& _bytes);

// The clean flags of an entry (width × height of them), or none if its payload does not
// describe exactly that many texels.
std::optional<std::vector<std::uint8_t>> ExpandWashedMask(const WashedMaskEntry& _entry);

} // namespace jetwash
