#pragma once

// Reads MS-NRBF into an object graph, treating every file as hostile: a closed set of record
// types and primitive types, no type ever created from a name in the file, no recursion on the
// file's structure (nested records are read with an explicit stack), no allocation sized by
// the file beyond what its remaining bytes can hold (null runs: a bounded number of elements
// per byte), limits on records and values, every object id defined once, every reference
// resolved to a record of the kind its slot declares, no reference cycles, and a root that is
// an object of its own, not a struct stored inside another. Any failure yields no graph and a
// reason; nothing throws.
// Cost: linear in the file's size.

#include "engine/serialization/ObjectGraph.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::nrbf
{

struct ReadLimits
{
    size_t maxRecords = 1u << 20; // records of any kind, libraries and nulls included
    size_t maxValues = 1u << 22;  // member values and array elements, null runs unfolded
    size_t maxDepth = 64;         // structs nested inside structs
    // Elements that null runs may unfold to, per byte of the file: a few bytes can stand for
    // millions of nulls, and each costs memory. Writers leave nulls only in the spare room of
    // lists, far below this.
    size_t nullsPerByte = 64;
    // Class, member and library names, in bytes: work done per object on its class's name
    // stays small however many objects share the class.
    size_t maxNameLength = 4096;
    // Members of one class: finding a member by name stays cheap.
    size_t maxMembers = 1u << 16;
};

struct ReadResult
{
    std::optional<Graph> graph; // empty when the bytes cannot be read
    std::string error;          // the reason, when they cannot
};

ReadResult ReadGraph(std::span<const std::uint8_t> _bytes, const ReadLimits& _limits = {});

} // namespace engine::nrbf
