/*
 * Turns a Graph into a stream of binary records. Writer::Run emits the header and then drains a
 * queue of nodes: WriteTopLevel starts each node's record, and WriteValues fills in its members or
 * elements, writing structs and first-used strings in place and queueing other nodes when they are
 * first referenced. All steps append to one buffer and draw ids from one counter, so the order of
 * calls decides both the bytes and the numbering. The first error stops the loops, and the partial
 * buffer is then not returned.
 */
#include "engine/serialization/GraphWriter.h"

#include "engine/serialization/RecordTypes.h"

#include <deque>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

namespace engine::nrbf
{

namespace
{

// Hashes and compares class descriptions by what they say, not where they live.
struct LayoutHash
{
    // Member types are left out of the hash. Layouts that differ only there share a bucket and
    // LayoutEqual tells them apart, while equal layouts still hash alike, as the map requires. The
    // pointer is dereferenced, so a null layout must be refused before any lookup.
    size_t operator()(const ClassLayout* _layout) const
    {
        const std::hash<std::string> text;
        size_t hash = text(_layout->name) ^ (text(_layout->library) << 1);
        for (const MemberInfo& member : _layout->members)
        {
            hash = hash * 31 + text(member.name);
        }
        return hash;
    }
};

struct LayoutEqual
{
    bool operator()(const ClassLayout* _a, const ClassLayout* _b) const { return _a == _b || *_a == *_b; }
};

// Structs nest inline; a graph deeper than this is refused rather than written.
constexpr size_t kMaxInlineDepth = 256;

// Holds the state of one stream: ids, libraries and class descriptions mean something only within
// the bytes they were written to. Run moves the results out, so a Writer serves for one call.
class Writer
{
public:
    explicit Writer(const Graph& _graph) : graph(_graph), ids(_graph.size(), 0) {}

    WriteResult Run()
    {
        WriteResult result;
        // Checked before anything indexes ids or the graph. An empty graph fails here too, since
        // its default root 0 is not a node.
        if (!graph.Contains(graph.root))
        {
            result.error = "the graph has no root object";
            return result;
        }
        U8(RecordType::SerializedStreamHeader);
        I32(1);  // root id
        I32(-1); // header id
        I32(1);  // major version
        I32(0);  // minor version
        // Must be the first NewId call: the header has already named the root as 1, and the
        // counter starts there.
        ids[graph.root] = NewId();
        queue.push_back(graph.root);
        while (ok() && !queue.empty())
        {
            const NodeId node = queue.front();
            queue.pop_front();
            WriteTopLevel(node);
        }
        // Bytes are handed over only on success, so a failure halfway through a record leaves
        // result.bytes empty.
        if (ok())
        {
            U8(RecordType::MessageEnd);
            result.bytes = std::move(out);
        }
        else
        {
            result.error = std::move(error);
        }
        return result;
    }

private:
    // One object or array being written, and the index of its next value to write.
    struct Frame
    {
        NodeId node;
        size_t next;
    };

    bool ok() const { return error.empty(); }
    // Keeps the first message. Callers may carry on for a few steps after a failure, and what they
    // report later must not hide the cause.
    void Fail(std::string _message)
    {
        if (error.empty())
        {
            error = std::move(_message);
        }
    }

    std::int32_t NewId()
    {
        // Stops short of the maximum, so the increment cannot overflow. Ids are therefore
        // positive, which lets WriteValues negate them for structs.
        if (nextId == std::numeric_limits<std::int32_t>::max())
        {
            Fail("too many objects");
            return nextId;
        }
        return nextId++;
    }

    void U8(std::uint8_t _value) { out.push_back(_value); }
    void U8(RecordType _type) { out.push_back(static_cast<std::uint8_t>(_type)); }
    void I32(std::int32_t _value) { Raw(static_cast<std::uint32_t>(_value), 4); }
    // Writes the low _size bytes, least significant first, whatever the host's byte order. For
    // example 258 (0x102) in 4 bytes becomes 02 01 00 00.
    void Raw(std::uint64_t _bits, int _size)
    {
        for (int i = 0; i < _size; ++i)
        {
            out.push_back(static_cast<std::uint8_t>(_bits >> (8 * i)));
        }
    }
    void String(const std::string& _text)
    {
        if (_text.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()))
        {
            Fail("a string is too long for the format");
            return;
        }
        // Length as a 7-bit varint, then the UTF-8 bytes.
        size_t length = _text.size();
        // Seven bits per byte, lowest first, with the high bit set while more follow: 300 gives AC
        // 02. Testing at the end makes an empty string still write its one zero length byte.
        do
        {
            std::uint8_t byte = length & 0x7f;
            length >>= 7;
            if (length != 0)
            {
                byte |= 0x80;
            }
            out.push_back(byte);
        } while (length != 0);
        out.insert(out.end(), _text.begin(), _text.end());
    }

    // The library's id, declaring it first if this is its first use.
    std::int32_t LibraryId(const std::string& _library)
    {
        if (const auto known = libraries.find(_library); known != libraries.end())
        {
            return known->second;
        }
        // The id comes from the same counter as the objects. If the root has id 1 and its class
        // names a library, the library gets 2 and the next object 3.
        const std::int32_t id = NewId();
        libraries.emplace(_library, id);
        U8(RecordType::BinaryLibrary);
        I32(id);
        String(_library);
        return id;
    }

    // The id is dropped here because TypeExtra looks it up again. This call matters for its side
    // effect: the BinaryLibrary record goes out before the record that refers to it.
    void DeclareLibraryOf(const TypeInfo& _type)
    {
        if (_type.kind == BinaryType::Class)
        {
            LibraryId(_type.library);
        }
    }

    void TypeKind(const TypeInfo& _type) { U8(static_cast<std::uint8_t>(_type.kind)); }
    // Follows the kinds in a separate pass, and kinds that need no detail add nothing. Members
    // declared Int32 and String give the kinds 0 and 1, then a single extra byte, 8, for Int32.
    void TypeExtra(const TypeInfo& _type)
    {
        switch (_type.kind)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(_type.primitive));
            break;
        case BinaryType::SystemClass:
            String(_type.className);
            break;
        case BinaryType::Class:
            String(_type.className);
            // The library must already be declared by DeclareLibraryOf. Otherwise LibraryId would
            // write a whole BinaryLibrary record into the middle of this one.
            I32(LibraryId(_type.library));
            break;
        default:
            break;
        }
    }

    // The id of the object first written with an equal class description, or 0.
    std::int32_t DescribedAs(const ClassLayout& _layout) const
    {
        const auto known = described.find(&_layout);
        // Zero can mean "not described" because ids start at 1; a struct's negative id is non-zero
        // as well.
        return known == described.end() ? 0 : known->second;
    }

    // Writes everything about a class object except its values, which WriteValues must append
    // directly afterwards. The caller has checked that the node has a layout.
    void WriteClassHeader(const ClassNode& _node, std::int32_t _id)
    {
        const ClassLayout& layout = *_node.layout;
        // WriteValues uses one index for both the values and the layout's members, so the two
        // counts must agree before it runs.
        if (_node.values.size() != layout.members.size())
        {
            Fail("class " + layout.name + " has " + std::to_string(_node.values.size()) + " values for " +
                 std::to_string(layout.members.size()) + " members");
            return;
        }
        // A repeated class costs only its own id and the id of the object that carried the full
        // description. No library needs declaring, because the first description already did so.
        if (const std::int32_t metadata = DescribedAs(layout))
        {
            U8(RecordType::ClassWithId);
            I32(_id);
            I32(metadata);
            return;
        }
        // Libraries the record names are declared before it starts.
        std::int32_t libraryId = 0;
        if (!layout.library.empty())
        {
            libraryId = LibraryId(layout.library);
        }
        for (const MemberInfo& member : layout.members)
        {
            DeclareLibraryOf(member.type);
        }
        U8(layout.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                  : RecordType::ClassWithMembersAndTypes);
        I32(_id);
        String(layout.name);
        I32(static_cast<std::int32_t>(layout.members.size()));
        for (const MemberInfo& member : layout.members)
        {
            String(member.name);
        }
        // The format groups the description by column: all names, then all kinds, then all extra
        // details. Merging these loops would change the layout.
        for (const MemberInfo& member : layout.members)
        {
            TypeKind(member.type);
        }
        for (const MemberInfo& member : layout.members)
        {
            TypeExtra(member.type);
        }
        if (!layout.library.empty())
        {
            I32(libraryId);
        }
        // The key points at a layout owned by the graph, so it stays valid while the graph is
        // unchanged. For an inline struct _id is negative, and later ClassWithId records repeat it
        // with that sign.
        described.emplace(&layout, _id);
    }

    // Expects the node to have its id already; Run does this for the root and WriteValues for
    // queued nodes.
    void WriteTopLevel(NodeId _node)
    {
        const std::int32_t id = ids[_node];
        const Node& node = graph.at(_node);
        if (const auto* object = std::get_if<ClassNode>(&node))
        {
            if (!object->layout)
            {
                Fail("a class object has no description");
                return;
            }
            WriteClassHeader(*object, id);
            WriteValues(_node);
        }
        else if (const auto* primitives = std::get_if<PrimitiveArrayNode>(&node))
        {
            U8(RecordType::ArraySinglePrimitive);
            I32(id);
            I32(static_cast<std::int32_t>(primitives->values.size()));
            U8(static_cast<std::uint8_t>(primitives->type));
            const int size = PrimitiveSize(primitives->type);
            for (const Primitive& value : primitives->values)
            {
                // Elements carry no type of their own in the file, so one of another type would be
                // read back wrongly and, if its size differed, shift everything after it.
                if (value.type != primitives->type)
                {
                    Fail("a " + std::string(PrimitiveName(primitives->type)) + " array holds a " +
                         PrimitiveName(value.type));
                    return;
                }
                Raw(value.bits, size);
            }
        }
        else if (const auto* objects = std::get_if<ObjectArrayNode>(&node))
        {
            const TypeInfo& element = objects->elementType;
            const auto length = static_cast<std::int32_t>(objects->elements.size());
            // Object and string arrays have short records of their own. Other element types need
            // BinaryArray, which spells out the rank and the element type.
            if (element.kind == BinaryType::Object || element.kind == BinaryType::String)
            {
                U8(element.kind == BinaryType::Object ? RecordType::ArraySingleObject
                                                      : RecordType::ArraySingleString);
                I32(id);
                I32(length);
            }
            else if (element.kind == BinaryType::Primitive)
            {
                Fail("an object array cannot hold primitive elements; use a primitive array");
                return;
            }
            else
            {
                DeclareLibraryOf(element);
                U8(RecordType::BinaryArray);
                I32(id);
                U8(kBinaryArraySingle);
                I32(1); // rank
                I32(length);
                TypeKind(element);
                TypeExtra(element);
            }
            WriteValues(_node);
        }
        else
        {
            // Reached only when the root itself is a string, since WriteValues writes other
            // strings in place and does not queue them.
            U8(RecordType::BinaryObjectString);
            I32(id);
            String(std::get<StringNode>(node).value);
        }
    }

    // The values of a class object or an object array, with every struct among them written
    // inline (depth first, on an explicit stack).
    void WriteValues(NodeId _node)
    {
        // The bottom frame is the node itself and each frame above it is a struct inside the one
        // below. Values come out in stream order because a struct is finished before its parent
        // goes on.
        std::vector<Frame> frames{{_node, 0}};
        while (ok() && !frames.empty())
        {
            Frame& frame = frames.back();
            const Node& node = graph.at(frame.node);
            const auto* object = std::get_if<ClassNode>(&node);
            const auto* array = std::get_if<ObjectArrayNode>(&node);
            const std::vector<Value>& values = object ? object->values : array->elements;
            // Also covers empty objects and arrays. The parent's next was advanced before the
            // push, so it resumes after the struct.
            if (frame.next >= values.size())
            {
                frames.pop_back();
                continue;
            }
            const size_t slot = frame.next;
            const TypeInfo& type = object ? object->layout->members[slot].type : array->elementType;
            const Value& value = values[slot];
            // Only array elements are folded; null members of a class get one ObjectNull each. For
            // null, null, null, x the run is 3 and next moves from 0 to 3.
            if (array && value.IsNull())
            {
                size_t run = 1;
                while (slot + run < values.size() && values[slot + run].IsNull())
                {
                    ++run;
                }
                frame.next += run;
                WriteNullRun(run);
                continue;
            }
            // Done before a push can reallocate frames and leave this reference dangling.
            ++frame.next;
            const std::string where = object ? "member '" + object->layout->members[slot].name +
                                                   "' of class " + object->layout->name
                                             : "an element of " + DescribeNode(node);
            // Written as bare bytes: the class description already gives the type, so the value
            // must match it exactly. A null fails here as well.
            if (type.kind == BinaryType::Primitive)
            {
                if (!value.IsPrimitive() || value.primitive.type != type.primitive)
                {
                    Fail(where + " does not hold a " + PrimitiveName(type.primitive));
                    return;
                }
                Raw(value.primitive.bits, PrimitiveSize(type.primitive));
                continue;
            }
            if (value.IsNull())
            {
                U8(RecordType::ObjectNull);
                continue;
            }
            // An Object slot says nothing about the type, so the value brings its own. Int32 5
            // becomes 08 08 05 00 00 00: record code, type code, four bytes.
            if (value.IsPrimitive())
            {
                if (type.kind != BinaryType::Object)
                {
                    Fail(where + " holds a primitive but is declared " + Describe(type));
                    return;
                }
                U8(RecordType::MemberPrimitiveTyped);
                U8(static_cast<std::uint8_t>(value.primitive.type));
                Raw(value.primitive.bits, PrimitiveSize(value.primitive.type));
                continue;
            }
            // Guards the graph.at and ids lookups below against an index out of range.
            if (!graph.Contains(value.node))
            {
                Fail(where + " refers to a node the graph does not have");
                return;
            }
            const Node& target = graph.at(value.node);
            if (!NodeFitsType(target, type))
            {
                Fail(where + " is declared " + Describe(type) + " but refers to a " + DescribeNode(target));
                return;
            }
            // A later use of the same string finds its id set and falls through to a
            // MemberReference.
            if (const auto* text = std::get_if<StringNode>(&target); text && ids[value.node] == 0)
            {
                // A string is written where it is first used.
                ids[value.node] = NewId();
                U8(RecordType::BinaryObjectString);
                I32(ids[value.node]);
                String(text->value);
                continue;
            }
            const auto* inner = std::get_if<ClassNode>(&target);
            // Structs do not consult ids: each use writes the contents again under a new id, even
            // if two slots name the same node.
            if (inner && inner->valueType)
            {
                if (!inner->layout)
                {
                    Fail(where + " refers to a class object without a description");
                    return;
                }
                // Looks only at open frames. A cycle through an ordinary class object is fine,
                // because that object is queued rather than nested.
                for (const Frame& open : frames)
                {
                    if (open.node == value.node)
                    {
                        Fail("struct " + inner->layout->name + " contains itself");
                        return;
                    }
                }
                // The outermost object counts too, so at most 255 structs can be nested below it.
                if (frames.size() >= kMaxInlineDepth)
                {
                    Fail("structs nest too deeply");
                    return;
                }
                // The negative id still uses up a number: if the counter stands at 5, the struct
                // is -5 and the next object 6.
                WriteClassHeader(*inner, -NewId());
                frames.push_back({value.node, 0}); // invalidates frame; not used again this step
                continue;
            }
            // The id is given on queueing, not on writing, so the reference can precede the
            // object's record and further references do not queue it twice.
            if (ids[value.node] == 0)
            {
                ids[value.node] = NewId();
                queue.push_back(value.node);
            }
            U8(RecordType::MemberReference);
            I32(ids[value.node]);
        }
    }

    // Uses the shortest record for the run. A count of 255 still fits the single byte; 256 needs
    // the four-byte form.
    void WriteNullRun(size_t _run)
    {
        if (_run == 1)
        {
            U8(RecordType::ObjectNull);
        }
        else if (_run < 256)
        {
            U8(RecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(_run));
        }
        else
        {
            U8(RecordType::ObjectNullMultiple);
            I32(static_cast<std::int32_t>(_run));
        }
    }

    // Held by reference, so the graph must outlive the Writer and stay unchanged during Run.
    const Graph& graph;
    std::vector<std::uint8_t> out;
    std::string error;
    std::vector<std::int32_t> ids; // per node; 0 until the node is given an id
    // Starts at 1 because 0 marks a node without an id.
    std::int32_t nextId = 1;
    // Nodes that have an id but no record yet, written first in, first out.
    std::deque<NodeId> queue;
    std::unordered_map<std::string, std::int32_t> libraries;
    // Keyed by the description's content: equal descriptions of separate objects share one.
    std::unordered_map<const ClassLayout*, std::int32_t, LayoutHash, LayoutEqual> described;
};

} // namespace

// A fresh Writer for each call, so numbering and known classes start over with every stream.
WriteResult WriteGraph(const Graph& _graph)
{
    return Writer(_graph).Run();
}

} // namespace engine::nrbf
