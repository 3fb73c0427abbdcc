#pragma once

// An in-memory object graph in the shape MS-NRBF stores: classes with a name, a library and
// ordered, typed members; primitive arrays; object arrays; strings. Nodes live in one vector
// owned by the Graph and refer to each other by index, so shared and forward references need
// no pointers. The graph knows nothing of game types; mapping records to graphs is the
// caller's job.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf
{

// The primitive types the codec reads and writes (values as in the format's enumeration).
// Char, Decimal, TimeSpan and DateTime are not supported and make a file unreadable.
enum class PrimitiveType : std::uint8_t
{
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

bool IsSupportedPrimitive(std::uint8_t _code);
// Bytes one value takes in a file.
int PrimitiveSize(PrimitiveType _type);
const char* PrimitiveName(PrimitiveType _type);

// One primitive value: its type and its bits, zero-extended (Boolean is 0 or 1).
struct Primitive
{
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;

    static Primitive Boolean(bool _value) { return {PrimitiveType::Boolean, _value ? 1u : 0u}; }
    static Primitive Byte(std::uint8_t _value) { return {PrimitiveType::Byte, _value}; }
    static Primitive Int32(std::int32_t _value)
    {
        return {PrimitiveType::Int32, static_cast<std::uint32_t>(_value)};
    }
    static Primitive Int64(std::int64_t _value)
    {
        return {PrimitiveType::Int64, static_cast<std::uint64_t>(_value)};
    }
    static Primitive Single(float _value);
    static Primitive Double(double _value);

    bool AsBoolean() const { return bits != 0; }
    std::uint8_t AsByte() const { return static_cast<std::uint8_t>(bits); }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    float AsSingle() const;
    double AsDouble() const;

    bool operator==(const Primitive&) const = default;
};

using NodeId = std::uint32_t;

// A member or element value: null, a primitive, or a reference to a node of the graph.
struct Value
{
    enum class Kind : std::uint8_t
    {
        Null,
        Primitive,
        Node
    };
    Kind kind = Kind::Null;
    Primitive primitive;
    NodeId node = 0;

    static Value Null() { return {}; }
    static Value Of(Primitive _value) { return {Kind::Primitive, _value, 0}; }
    static Value Ref(NodeId _node) { return {Kind::Node, {}, _node}; }

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive() const { return kind == Kind::Primitive; }
    bool IsNode() const { return kind == Kind::Node; }
    bool operator==(const Value&) const = default;
};

// How a member (or an array's elements) is declared: the format's binary type and its extra
// information.
enum class BinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3, // a class of the core library, named in full
    Class = 4,       // a class of a named library
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct TypeInfo
{
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only
    std::string library;                            // Class only

    static TypeInfo ForPrimitive(PrimitiveType _type) { return {BinaryType::Primitive, _type, {}, {}}; }
    static TypeInfo ForString() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo ForObject() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo ForSystemClass(std::string _name)
    {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(_name), {}};
    }
    static TypeInfo ForClass(std::string _name, std::string _library)
    {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(_name), std::move(_library)};
    }
    static TypeInfo ForObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo ForStringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo ForPrimitiveArray(PrimitiveType _type)
    {
        return {BinaryType::PrimitiveArray, _type, {}, {}};
    }

    bool IsPrimitive(PrimitiveType _type) const
    {
        return kind == BinaryType::Primitive && primitive == _type;
    }
    bool operator==(const TypeInfo&) const = default;
};

// Readable text for error messages, e.g. "Int32", "class Vector3", "Int32[]".
std::string Describe(const TypeInfo& _type);

struct MemberInfo
{
    std::string name;
    TypeInfo type;

    bool operator==(const MemberInfo&) const = default;
};

// A class description: shared by every object of the class, so a file that repeats one
// class many times costs one description.
struct ClassLayout
{
    std::string name;
    std::string library; // empty: the core library (System classes)
    std::vector<MemberInfo> members;

    // Index of the member, or -1. Linear: classes have a handful of members.
    int IndexOf(std::string_view _member) const;
    bool operator==(const ClassLayout&) const = default;
};

struct ClassNode
{
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> values; // one per layout member, in order
    bool valueType = false;    // a struct: written inline where it is used, never shared
};

struct PrimitiveArrayNode
{
    PrimitiveType type = PrimitiveType::Int32;
    std::vector<Primitive> values;
};

struct ObjectArrayNode
{
    // Object (object[]), String (string[]) or the class of the elements (a typed array).
    TypeInfo elementType;
    std::vector<Value> elements;
};

struct StringNode
{
    std::string value; // UTF-8
};

using Node = std::variant<ClassNode, PrimitiveArrayNode, ObjectArrayNode, StringNode>;

class Graph
{
public:
    NodeId Add(Node _node);
    size_t size() const { return nodes.size(); }
    bool Contains(NodeId _id) const { return _id < nodes.size(); }
    Node& at(NodeId _id) { return nodes.at(_id); }
    const Node& at(NodeId _id) const { return nodes.at(_id); }

    // The node as T, or null when the id is out of range or the node is of another kind.
    template <typename T> const T* Get(NodeId _id) const
    {
        return _id < nodes.size() ? std::get_if<T>(&nodes[_id]) : nullptr;
    }
    template <typename T> const T* Get(const Value& _value) const
    {
        return _value.IsNode() ? Get<T>(_value.node) : nullptr;
    }

    NodeId root = 0;

private:
    std::vector<Node> nodes;
};

// Builds one class object member by member.
class ClassBuilder
{
public:
    ClassBuilder(std::string _name, std::string _library);
    ClassBuilder& Add(std::string _name, TypeInfo _type, Value _value);
    ClassBuilder& AddPrimitive(std::string _name, Primitive _value);
    // Adds the object to the graph; the builder is spent afterwards.
    NodeId Build(Graph& _graph, bool _valueType = false);

private:
    ClassLayout layout;
    std::vector<Value> values;
};

// The value of the named member, or null when the class has no such member.
const Value* FindMember(const ClassNode& _node, std::string_view _member);

// Whether a reference to _node may fill a slot declared as _type: strings for String, arrays
// of the right kind for the array types and for class names ending in "[]", class objects for
// other class names, anything for Object. The reader and the writer hold files to this rule.
bool NodeFitsType(const Node& _node, const TypeInfo& _type);
// "class PlayerDynamicData", "Int32[]", "string": what a node is, for error messages.
std::string DescribeNode(const Node& _node);

} // namespace engine::nrbf
