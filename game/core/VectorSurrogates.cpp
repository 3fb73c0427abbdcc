/*
 * Writes vectors and rotations into save-graph classes as named Single members and reads them back
 * by the same names. Each read goes through Component one member at a time and stops at the first
 * one that fails, so the error text names that member and the caller gets no value. The names are
 * the contract between writer and reader: renaming one on either side makes existing saves
 * unreadable.
 */
#include "game/core/VectorSurrogates.h"

namespace jetwash
{

using engine::nrbf::ClassNode;
using engine::nrbf::Primitive;
using engine::nrbf::PrimitiveType;

namespace
{

// The Single member's value; false (and _error) when it is missing or of another type.
bool Component(const ClassNode& _info, const char* _member, float& _out, std::string* _error)
{
    // A node without a layout gives -1 here and so takes the same exit as a member that is absent.
    const int index = _info.layout ? _info.layout->IndexOf(_member) : -1;
    if (index < 0)
    {
        if (_error)
        {
            *_error = "class " + (_info.layout ? _info.layout->name : std::string("?")) + " has no member '" +
                      _member + "'";
        }
        return false;
    }
    // The layout's member position also indexes the node's values, so the two lists have to stay
    // parallel.
    const engine::nrbf::Value& value = _info.values[static_cast<size_t>(index)];
    if (!value.IsPrimitive() || value.primitive.type != PrimitiveType::Single)
    {
        if (_error)
        {
            *_error = "member '" + std::string(_member) + "' of class " + _info.layout->name +
                      " has the wrong type (" +
                      engine::nrbf::Describe(_info.layout->members[static_cast<size_t>(index)].type) + ")";
        }
        return false;
    }
    // _out is written only on success; a failed read leaves the caller's start value in place.
    _out = value.primitive.AsSingle();
    return true;
}

} // namespace

void Vector3Surrogate::GetObjectData(const engine::Vector3& _vector, engine::nrbf::ClassBuilder& _info)
{
    _info.AddPrimitive("x", Primitive::Single(_vector.x))
        .AddPrimitive("y", Primitive::Single(_vector.y))
        .AddPrimitive("z", Primitive::Single(_vector.z));
}

std::optional<engine::Vector3> Vector3Surrogate::SetObjectData(const ClassNode& _info, std::string* _error)
{
    // The zero start is never returned half filled: one bad component drops the whole vector.
    engine::Vector3 vector{0.0f};
    if (!Component(_info, "x", vector.x, _error) || !Component(_info, "y", vector.y, _error) ||
        !Component(_info, "z", vector.z, _error))
    {
        return std::nullopt;
    }
    return vector;
}

void QuaternionSurrogate::GetObjectData(const engine::Quaternion& _rotation,
                                        engine::nrbf::ClassBuilder& _info)
{
    _info.AddPrimitive("x", Primitive::Single(_rotation.x))
        .AddPrimitive("y", Primitive::Single(_rotation.y))
        .AddPrimitive("z", Primitive::Single(_rotation.z))
        .AddPrimitive("w", Primitive::Single(_rotation.w));
}

std::optional<engine::Quaternion> QuaternionSurrogate::SetObjectData(const ClassNode& _info,
                                                                     std::string* _error)
{
    // Unlike a vector, a rotation also needs "w"; data with only x, y and z is refused.
    engine::Quaternion rotation = engine::kIdentityRotation;
    if (!Component(_info, "x", rotation.x, _error) || !Component(_info, "y", rotation.y, _error) ||
        !Component(_info, "z", rotation.z, _error) || !Component(_info, "w", rotation.w, _error))
    {
        return std::nullopt;
    }
    // The components go back as stored, with no normalising here.
    return rotation;
}

} // namespace jetwash
