#pragma once

// Record type codes of MS-NRBF, shared by the reader and the writer. Only these records are
// ever read; every other code makes a file unreadable.

#include <cstdint>

namespace engine::nrbf
{

enum class RecordType : std::uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// BinaryArray shapes; only single-dimension, zero-based arrays are supported.
constexpr std::uint8_t kBinaryArraySingle = 0;

} // namespace engine::nrbf
