#pragma once

// Writes an object graph as MS-NRBF, laid out byte for byte the way .NET's BinaryFormatter
// lays out the same graph: header, the root, then referenced objects breadth-first in the
// order their references were written; ids counted from 1 across objects and libraries;
// structs inline with negative ids; strings inline where first used; a library declared
// just before the first record that needs it; a class described once and then named by id;
// null runs in arrays folded.
// Cost: linear in the size of the graph; the only allocations are the output and the id
// tables.

#include "engine/serialization/ObjectGraph.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf
{

struct WriteResult
{
    std::vector<std::uint8_t> bytes; // empty when the graph cannot be written
    std::string error;               // why, when it cannot

    bool ok() const { return error.empty(); }
};

// Fails (never throws) on a graph the format cannot hold: a dangling node id, a value that
// does not fit its declared type, a struct that contains itself.
WriteResult WriteGraph(const Graph& _graph);

} // namespace engine::nrbf
