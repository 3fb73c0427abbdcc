#pragma once

// How the engine's vector and rotation are written into a save graph: their components as
// Single members, "x", "y", "z" (and "w" for a rotation), in that order. The save graphs
// write every vector through Vector3Surrogate; no saved record holds a rotation, but its
// surrogate is kept beside it so both read and write the same way. Reading returns an error
// instead of throwing; a missing member or one of another type ends the read.

#include "engine/core/Math.h"
#include "engine/serialization/ObjectGraph.h"

#include <optional>
#include <string>

namespace jetwash
{

class Vector3Surrogate
{
public:
    static void GetObjectData(const engine::Vector3& _vector, engine::nrbf::ClassBuilder& _info);
    static std::optional<engine::Vector3> SetObjectData(const engine::nrbf::ClassNode& _info,
                                                        std::string* _error = nullptr);
};

class QuaternionSurrogate
{
public:
    static void GetObjectData(const engine::Quaternion& _rotation, engine::nrbf::ClassBuilder& _info);
    static std::optional<engine::Quaternion> SetObjectData(const engine::nrbf::ClassNode& _info,
                                                           std::string* _error = nullptr);
};

} // namespace jetwash
