/*
 * Supplies the behaviour behind the graph's data types: sizes and names of primitives, conversion
 * between floating-point values and raw bits, and text for error messages. ClassBuilder collects a
 * layout and its values side by side and Build moves both into a node, which Graph::Add stores and
 * identifies by index. NodeFitsType decides which nodes a declared slot accepts, and the Describe
 * functions word the message when one does not fit.
 */
#include "engine/serialization/ObjectGraph.h"

#include <cstring>

namespace engine::nrbf
{

// Takes a raw byte so that a code can be checked before it is cast to PrimitiveType. The list must
// match that enum and the switches in PrimitiveSize and PrimitiveName.
bool IsSupportedPrimitive(std::uint8_t _code)
{
    switch (_code)
    {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
        return true;
    default:
        return false;
    }
}

int PrimitiveSize(PrimitiveType _type)
{
    switch (_type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
        return 8;
    }
    // Reached only by a value cast from outside the enum; a caller that writes this many bytes
    // then writes none.
    return 0;
}

const char* PrimitiveName(PrimitiveType _type)
{
    switch (_type)
    {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    return "?";
}

// Copies the bit pattern rather than converting the number: 1.0f is stored as 0x3F800000, with the
// upper 32 bits zero.
Primitive Primitive::Single(float _value)
{
    std::uint32_t bits32 = 0;
    std::memcpy(&bits32, &_value, sizeof bits32);
    return {PrimitiveType::Single, bits32};
}

// Because bits are stored, comparing two Primitives compares patterns: 0.0 and -0.0 differ, while
// a NaN equals a NaN with the same bits.
Primitive Primitive::Double(double _value)
{
    std::uint64_t bits64 = 0;
    std::memcpy(&bits64, &_value, sizeof bits64);
    return {PrimitiveType::Double, bits64};
}

float Primitive::AsSingle() const
{
    // Narrowed first, so the copy takes the low half of the value on any byte order.
    const std::uint32_t bits32 = static_cast<std::uint32_t>(bits);
    float value = 0.0f;
    std::memcpy(&value, &bits32, sizeof value);
    return value;
}

double Primitive::AsDouble() const
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The library is left out, so classes of the same name from two libraries read alike in a message.
std::string Describe(const TypeInfo& _type)
{
    switch (_type.kind)
    {
    case BinaryType::Primitive:
        return PrimitiveName(_type.primitive);
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
    case BinaryType::Class:
        return "class " + _type.className;
    case BinaryType::ObjectArray:
        return "Object[]";
    case BinaryType::StringArray:
        return "String[]";
    case BinaryType::PrimitiveArray:
        return std::string(PrimitiveName(_type.primitive)) + "[]";
    }
    return "?";
}

// Case-sensitive, and the first match wins if a name occurs twice.
int ClassLayout::IndexOf(std::string_view _member) const
{
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (members[i].name == _member)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The id is the node's index, so the first node is 0, which is also the default root. Nodes are
// not removed, so ids stay valid, but adding one can invalidate references obtained from at().
NodeId Graph::Add(Node _node)
{
    nodes.push_back(std::move(_node));
    return static_cast<NodeId>(nodes.size() - 1);
}

ClassBuilder::ClassBuilder(std::string _name, std::string _library)
{
    layout.name = std::move(_name);
    layout.library = std::move(_library);
}

// Appends to both lists together, which keeps one value per member as the writer demands. Whether
// the value suits the type is not checked here but when the graph is written.
ClassBuilder& ClassBuilder::Add(std::string _name, TypeInfo _type, Value _value)
{
    layout.members.push_back({std::move(_name), std::move(_type)});
    values.push_back(_value);
    return *this;
}

// Takes the declared type from the value itself, so the two cannot disagree.
ClassBuilder& ClassBuilder::AddPrimitive(std::string _name, Primitive _value)
{
    return Add(std::move(_name), TypeInfo::ForPrimitive(_value.type), Value::Of(_value));
}

// Moves the layout and values out of the builder. Each call makes its own ClassLayout; the writer
// compares layouts by content, so equal ones still share a description in the file.
NodeId ClassBuilder::Build(Graph& _graph, bool _valueType)
{
    ClassNode node;
    node.layout = std::make_shared<const ClassLayout>(std::move(layout));
    node.values = std::move(values);
    node.valueType = _valueType;
    return _graph.Add(std::move(node));
}

// The result points into the node and must not outlive it. A node without a layout, or with fewer
// values than members, gives null instead of an access out of range.
const Value* FindMember(const ClassNode& _node, std::string_view _member)
{
    if (!_node.layout)
    {
        return nullptr;
    }
    const int index = _node.layout->IndexOf(_member);
    if (index < 0 || static_cast<size_t>(index) >= _node.values.size())
    {
        return nullptr;
    }
    return &_node.values[static_cast<size_t>(index)];
}

} // namespace engine::nrbf

namespace engine::nrbf
{

bool NodeFitsType(const Node& _node, const TypeInfo& _type)
{
    switch (_type.kind)
    {
    case BinaryType::Primitive:
        // Primitives are held in the Value itself, so no node can stand for one.
        return false;
    case BinaryType::String:
        return std::holds_alternative<StringNode>(_node);
    case BinaryType::Object:
        return true;
    case BinaryType::SystemClass:
    case BinaryType::Class:
        // Array types without a kind of their own are declared by class name, such as "Vector3[]".
        // Either sort of array node passes; the element type is not compared.
        if (_type.className.ends_with("[]"))
        {
            return std::holds_alternative<PrimitiveArrayNode>(_node) ||
                   std::holds_alternative<ObjectArrayNode>(_node);
        }
        // The name is not compared with the node's class; a ClassLayout records no base class to
        // check it against.
        return std::holds_alternative<ClassNode>(_node);
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    {
        const auto* array = std::get_if<ObjectArrayNode>(&_node);
        // The element kind must match exactly: an array whose elements are declared as a class
        // does not fit an Object[] slot.
        const BinaryType wanted =
            _type.kind == BinaryType::ObjectArray ? BinaryType::Object : BinaryType::String;
        return array && array->elementType.kind == wanted;
    }
    case BinaryType::PrimitiveArray:
    {
        const auto* array = std::get_if<PrimitiveArrayNode>(&_node);
        return array && array->type == _type.primitive;
    }
    }
    return false;
}

std::string DescribeNode(const Node& _node)
{
    if (const auto* object = std::get_if<ClassNode>(&_node))
    {
        // The layout may be null here, since this text also goes into messages about incomplete
        // nodes.
        return "class " + (object->layout ? object->layout->name : std::string("?"));
    }
    if (const auto* primitives = std::get_if<PrimitiveArrayNode>(&_node))
    {
        return std::string(PrimitiveName(primitives->type)) + "[]";
    }
    if (const auto* objects = std::get_if<ObjectArrayNode>(&_node))
    {
        // Describe puts "class " in front of class names, so an array of Vector3 reads "class
        // Vector3[]".
        return Describe(objects->elementType) + "[]";
    }
    return "string";
}

} // namespace engine::nrbf
