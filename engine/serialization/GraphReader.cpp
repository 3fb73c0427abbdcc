/*
 * Turns a stream of binary records into a graph of nodes, or into an error message. Reader goes
 * through the bytes once, adding nodes and noting references as fixups, because a target may be
 * defined further on. It counts records, values and null runs against the caller's limits as it
 * goes. Resolve then fills in the fixups, CheckTypes compares the nodes held with the declared
 * types, and CheckCycles refuses loops. These stages must run in that order, and a failure in one
 * stops the rest. Nodes refer to each other by NodeId, which stays valid when the graph's storage
 * moves.
 */
#include "engine/serialization/GraphReader.h"

#include "engine/serialization/RecordTypes.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

namespace engine::nrbf
{

namespace
{

// Decodes each sequence to its code point, then checks the range. For E2 82 AC the lead gives 2,
// the next byte makes it 0x82 and the last 0x20AC, which is accepted. An empty text is valid.
bool IsValidUtf8(const std::uint8_t* _text, size_t _size)
{
    size_t i = 0;
    while (i < _size)
    {
        const std::uint8_t lead = _text[i];
        size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            code = lead & 0x1f;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            code = lead & 0x0f;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            code = lead & 0x07;
        }
        else
        {
            return false;
        }
        // The bytes left include the lead, so a sequence needs extra + 1 of them. Checking here
        // keeps the loop below inside the text.
        if (_size - i <= extra)
        {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k)
        {
            const std::uint8_t next = _text[i + k];
            if ((next & 0xc0) != 0x80)
            {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // Smallest code point that needs this many extra bytes. It refuses overlong forms: C0 80
        // decodes to 0, which is below 0x80. Surrogates (D800 to DFFF) and values above 10FFFF are
        // refused as well.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Holds the state of one read: the position in the bytes, the graph so far, the id tables and the
// limits used up. The methods that return bool give false after recording an error, and callers
// pass that false straight up. Run moves the graph out, so a Reader serves for one read.
class Reader
{
public:
    Reader(std::span<const std::uint8_t> _bytes, const ReadLimits& _limits)
        : bytes(_bytes), limits(_limits), nullBudget(NullBudget(_bytes.size(), _limits))
    {
    }

    // The && chain stops at the first failing stage. Resolve has already checked that rootId is
    // known, so at() finds it. On failure the graph stays unset and just the error is handed over.
    ReadResult Run()
    {
        ReadResult result;
        if (ReadAll() && Resolve() && CheckTypes() && CheckCycles())
        {
            graph.root = objects.at(rootId);
            result.graph = std::move(graph);
        }
        else
        {
            result.error = std::move(error);
        }
        return result;
    }

private:
    // A class object or object array whose values are being read.
    struct Frame
    {
        NodeId node;
        // For an array this is the declared length, not the elements stored so far.
        size_t count;      // slots to fill
        size_t filled = 0; // slots read so far
        // What the slots are declared as, held here because reading a record may add nodes,
        // which moves the owner: the class's description (shared, never copied per slot) or
        // the array's element type.
        std::shared_ptr<const ClassLayout> layout;
        // Used for arrays; for class objects layout is set and this stays at its default. ReadSlot
        // tells the two apart by whether layout is null.
        TypeInfo elementType;
    };

    // Expects a class or object array node; std::get throws for other kinds. The element type is
    // copied into the frame, so it does not depend on where the node lies.
    Frame FrameOf(NodeId _node, size_t _count) const
    {
        Frame frame{_node, _count, 0, nullptr, {}};
        if (const auto* object = graph.Get<ClassNode>(_node))
        {
            frame.layout = object->layout;
        }
        else
        {
            frame.elementType = std::get<ObjectArrayNode>(graph.at(_node)).elementType;
        }
        return frame;
    }

    // A reference whose slot holds a placeholder until Resolve knows all the objects. owner and
    // slot say where to write, and target is the id from the file, not a NodeId.
    struct Fixup
    {
        NodeId owner;
        size_t slot;
        std::int32_t target;
    };

    // --- errors and bytes ---------------------------------------------------------------

    bool Fail(const std::string& _message)
    {
        // The first error wins, so a later failure cannot hide the cause. The position is wherever
        // reading stands now; callers step back first when they want the record's own byte
        // reported.
        if (error.empty())
        {
            error = "at byte " + std::to_string(position) + ": " + _message;
        }
        return false;
    }
    // For the checks that run after all bytes are read, when a byte position would say nothing
    // about the place of the error.
    bool FailWhole(const std::string& _message)
    {
        if (error.empty())
        {
            error = _message;
        }
        return false;
    }

    // Cannot wrap around, because position moves past bytes only after they are known to be there.
    size_t Remaining() const { return bytes.size() - position; }

    bool Need(size_t _count, const char* _what)
    {
        if (Remaining() < _count)
        {
            return Fail(std::string("the file ends inside ") + _what);
        }
        return true;
    }

    // Joins bytes with the lowest first, whatever the machine's own byte order: 10 27 00 00 gives
    // 0x2710, or 10000. It does no bounds check, so Need must have succeeded for _size bytes.
    // _size may be at most 8, the width of the result.
    std::uint64_t TakeRaw(int _size)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < _size; ++i)
        {
            value |= static_cast<std::uint64_t>(bytes[position + static_cast<size_t>(i)]) << (8 * i);
        }
        position += static_cast<size_t>(_size);
        return value;
    }

    bool U8(std::uint8_t& _out, const char* _what)
    {
        if (!Need(1, _what))
        {
            return false;
        }
        _out = bytes[position++];
        return true;
    }

    bool I32(std::int32_t& _out, const char* _what)
    {
        if (!Need(4, _what))
        {
            return false;
        }
        // Goes through the unsigned 32-bit type so that FF FF FF FF becomes -1.
        _out = static_cast<std::int32_t>(static_cast<std::uint32_t>(TakeRaw(4)));
        return true;
    }

    // For lengths and member counts. Refusing negatives here lets callers cast the result to
    // size_t without getting a huge number.
    bool Count(std::int32_t& _out, const char* _what)
    {
        if (!I32(_out, _what))
        {
            return false;
        }
        if (_out < 0)
        {
            return Fail(std::string("negative ") + _what + " " + std::to_string(_out));
        }
        return true;
    }

    // A class, member or library name: a string held to the name limit.
    bool Name(std::string& _out, const char* _what) { return String(_out, _what, limits.maxNameLength); }

    bool String(std::string& _out, const char* _what, size_t _maxLength = std::numeric_limits<size_t>::max())
    {
        // Length as a 7-bit varint of at most five bytes.
        std::uint32_t length = 0;
        // Each byte adds seven bits, lowest first, and a set top bit means another follows. AC 02
        // gives 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7)
        {
            std::uint8_t byte = 0;
            if (!U8(byte, _what))
            {
                return false;
            }
            // The fifth byte may add three bits (28 to 30) and may not ask for a sixth byte. This
            // holds the length to 2^31 - 1 and ends the loop after five bytes at most.
            if (shift == 28 && (byte & 0xf8) != 0)
            {
                return Fail(std::string("bad length of ") + _what);
            }
            length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
            {
                break;
            }
        }
        if (length > _maxLength)
        {
            return Fail(std::string(_what) + " of " + std::to_string(length) + " bytes is longer than " +
                        std::to_string(_maxLength));
        }
        // Must come before the UTF-8 check and the copy, which both read length bytes from
        // position.
        if (length > Remaining())
        {
            return Fail(std::string("the file ends inside ") + _what + " (" + std::to_string(length) +
                        " bytes)");
        }
        if (!IsValidUtf8(bytes.data() + position, length))
        {
            return Fail(std::string(_what) + " is not valid UTF-8");
        }
        _out.assign(reinterpret_cast<const char*>(bytes.data() + position), length);
        position += length;
        return true;
    }

    bool PrimitiveCode(PrimitiveType& _out)
    {
        std::uint8_t code = 0;
        if (!U8(code, "a primitive type"))
        {
            return false;
        }
        // Checked before the cast, so PrimitiveSize and the readers below are given supported
        // types alone.
        if (!IsSupportedPrimitive(code))
        {
            return Fail("unsupported primitive type " + std::to_string(code));
        }
        _out = static_cast<PrimitiveType>(code);
        return true;
    }

    // Keeps the value as raw bits beside its type, so one struct holds integers and floating point
    // alike without conversion.
    bool ReadPrimitive(PrimitiveType _type, Primitive& _out)
    {
        const int size = PrimitiveSize(_type);
        if (!Need(static_cast<size_t>(size), "a primitive value"))
        {
            return false;
        }
        _out.type = _type;
        _out.bits = TakeRaw(size);
        if (_type == PrimitiveType::Boolean)
        {
            // A nonzero byte counts as true and is stored as 1, so equal booleans have equal bits.
            _out.bits = _out.bits != 0 ? 1 : 0;
        }
        return true;
    }

    // --- bookkeeping ----------------------------------------------------------------------

    bool CountRecord()
    {
        // Counts top-level records, including the end record, and the records found in value
        // slots. The header is not counted.
        if (++records > limits.maxRecords)
        {
            return Fail("more than " + std::to_string(limits.maxRecords) + " records");
        }
        return true;
    }

    // Keeps values at or below maxValues. Comparing with what is left, rather than adding first,
    // means a large _count cannot overflow the sum.
    bool CountValues(size_t _count)
    {
        if (_count > limits.maxValues - values)
        {
            return Fail("more than " + std::to_string(limits.maxValues) + " values");
        }
        values += _count;
        return true;
    }

    // The file's size times nullsPerByte, capped at maxValues. The division tests for the cap
    // without risking overflow: with maxValues 100 and 8 nulls per byte, 100 / 8 = 12, so a
    // 13-byte file gets 100 while a 12-byte file gets 12 * 8 = 96. A rate of 0 leaves no budget,
    // so null runs are refused, though single nulls still pass.
    static size_t NullBudget(size_t _fileSize, const ReadLimits& _limits)
    {
        if (_limits.nullsPerByte != 0 && _fileSize > _limits.maxValues / _limits.nullsPerByte)
        {
            return _limits.maxValues;
        }
        return _fileSize * _limits.nullsPerByte;
    }

    // The budget is shared by the whole file, so many short runs are bounded just as one long run
    // is.
    bool SpendNulls(size_t _count)
    {
        if (_count > nullBudget)
        {
            return Fail("null runs unfold to more elements than a file of " + std::to_string(bytes.size()) +
                        " bytes may hold");
        }
        nullBudget -= _count;
        return true;
    }

    // Ties a file id to its node for Resolve and for the root. Classes, strings and arrays share
    // this one id space, and 0 is not accepted as an id.
    bool DefineObject(std::int32_t _id, NodeId _node)
    {
        if (_id == 0)
        {
            return Fail("object id 0");
        }
        if (!objects.emplace(_id, _node).second)
        {
            return Fail("object id " + std::to_string(_id) + " is defined twice");
        }
        return true;
    }

    // --- records --------------------------------------------------------------------------

    bool ReadAll()
    {
        if (bytes.empty())
        {
            return Fail("the file is empty");
        }
        std::uint8_t type = 0;
        std::int32_t headerId = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!U8(type, "the header"))
        {
            return false;
        }
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        {
            return Fail("not a serialized object graph (no header record)");
        }
        // The || chain fixes the reading order: root id, header id, major, minor. The header id is
        // read just to move past it.
        if (!I32(rootId, "the header") || !I32(headerId, "the header") || !I32(major, "the header") ||
            !I32(minor, "the header"))
        {
            return false;
        }
        if (major != 1 || minor != 0)
        {
            return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        // Reads top-level records until the end record. Null, reference and typed primitive
        // records are refused here, since they make sense only inside a value slot.
        for (;;)
        {
            if (!CountRecord() || !U8(type, "a record type"))
            {
                return false;
            }
            const size_t start = position - 1;
            switch (static_cast<RecordType>(type))
            {
            case RecordType::MessageEnd:
                // The end record must be the last byte, so trailing data is an error rather than
                // silently ignored.
                if (Remaining() != 0)
                {
                    return Fail(std::to_string(Remaining()) + " bytes after the end record");
                }
                return true;
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                {
                    return false;
                }
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            {
                NodeId node = 0;
                // ReadClass adds the node, then ReadValues fills it. The || guarantees that node
                // is set before graph.at(node) looks up the slot count. False marks the object as
                // standing on its own, so it may be referred to.
                if (!ReadClass(static_cast<RecordType>(type), false, node) ||
                    !ReadValues(node, std::get<ClassNode>(graph.at(node)).values.size()))
                {
                    return false;
                }
                break;
            }
            case RecordType::BinaryObjectString:
            {
                NodeId node = 0;
                if (!ReadStringRecord(node))
                {
                    return false;
                }
                break;
            }
            case RecordType::ArraySinglePrimitive:
                if (!ReadPrimitiveArray())
                {
                    return false;
                }
                break;
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::BinaryArray:
            {
                NodeId node = 0;
                size_t length = 0;
                bool hasValues = false;
                // hasValues is false for an array of primitives, which ReadArray has already read
                // to its end.
                if (!ReadArray(static_cast<RecordType>(type), node, length, hasValues) ||
                    (hasValues && !ReadValues(node, length)))
                {
                    return false;
                }
                break;
            }
            default:
                // Steps back to the type byte, so the error gives the record's own position.
                position = start;
                return Fail("record type " + std::to_string(type) + " is not expected here");
            }
        }
    }

    // Libraries have their own id table, so a library and an object may carry the same number. The
    // name is copied into later type descriptions by LibraryName.
    bool ReadLibrary()
    {
        std::int32_t id = 0;
        std::string name;
        if (!I32(id, "a library record") || !Name(name, "a library name"))
        {
            return false;
        }
        if (name.empty())
        {
            return Fail("a library with an empty name");
        }
        if (!libraries.emplace(id, std::move(name)).second)
        {
            return Fail("library id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    // Reads what follows a type code, which depends on the kind: a primitive code, a class name,
    // or a class name with a library id. The default kinds have nothing more in the file, so no
    // byte is consumed for them.
    bool ReadTypeExtra(TypeInfo& _type)
    {
        switch (_type.kind)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return PrimitiveCode(_type.primitive);
        case BinaryType::SystemClass:
            return Name(_type.className, "a class name");
        case BinaryType::Class:
        {
            std::int32_t libraryId = 0;
            if (!Name(_type.className, "a class name") || !I32(libraryId, "a library id"))
            {
                return false;
            }
            return LibraryName(libraryId, _type.library);
        }
        default:
            return true;
        }
    }

    bool TypeKind(TypeInfo& _type)
    {
        std::uint8_t code = 0;
        if (!U8(code, "a member type"))
        {
            return false;
        }
        // PrimitiveArray has the highest code accepted, so a new kind placed above it would need
        // this bound raised.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
        {
            return Fail("unknown member type " + std::to_string(code));
        }
        _type.kind = static_cast<BinaryType>(code);
        return true;
    }

    // Libraries must be declared earlier in the file than their use; unlike object references,
    // these ids are not left for later.
    bool LibraryName(std::int32_t _id, std::string& _out)
    {
        const auto it = libraries.find(_id);
        if (it == libraries.end())
        {
            return Fail("library id " + std::to_string(_id) + " is used before it is declared");
        }
        _out = it->second;
        return true;
    }

    // A member name that occurs twice, or null. Sorted, not pairwise: a file may describe a
    // class with a great many members.
    static const std::string* RepeatedName(const std::vector<MemberInfo>& _members)
    {
        // Pointers are sorted instead of the names, so no string is copied and _members keeps its
        // file order, which the values depend on. After sorting, equal names stand side by side.
        std::vector<const std::string*> names;
        names.reserve(_members.size());
        for (const MemberInfo& member : _members)
        {
            names.push_back(&member.name);
        }
        std::sort(names.begin(), names.end(),
                  [](const std::string* _a, const std::string* _b) { return *_a < *_b; });
        const auto twice =
            std::adjacent_find(names.begin(), names.end(),
                               [](const std::string* _a, const std::string* _b) { return *_a == *_b; });
        return twice == names.end() ? nullptr : *twice;
    }

    // Adds a class node whose values are still null; the caller must have them read next, as they
    // follow directly in the file. ClassWithId borrows the layout of an earlier object, while the
    // other two record types carry their own description. _inline is true when the record stands
    // in a value slot, which marks the node as a struct.
    bool ReadClass(RecordType _type, bool _inline, NodeId& _node)
    {
        std::int32_t id = 0;
        if (!I32(id, "a class record"))
        {
            return false;
        }
        std::shared_ptr<const ClassLayout> layout;
        if (_type == RecordType::ClassWithId)
        {
            std::int32_t metadataId = 0;
            if (!I32(metadataId, "a class record"))
            {
                return false;
            }
            // metadataId is the id of the object whose record held the description. Objects that
            // reused a layout are not entered in layouts themselves.
            const auto it = layouts.find(metadataId);
            if (it == layouts.end())
            {
                return Fail("class record refers to object " + std::to_string(metadataId) +
                            ", which has no class description before it");
            }
            layout = it->second;
        }
        else
        {
            auto described = std::make_shared<ClassLayout>();
            std::int32_t count = 0;
            if (!Name(described->name, "a class name") || !Count(count, "member count"))
            {
                return false;
            }
            if (static_cast<size_t>(count) > limits.maxMembers)
            {
                return Fail("class " + described->name + " has " + std::to_string(count) +
                            " members, more than " + std::to_string(limits.maxMembers));
            }
            // Every member takes at least a name length and a type byte.
            if (static_cast<size_t>(count) > Remaining() / 2)
            {
                return Fail("the file ends inside the members of class " + described->name);
            }
            // Sized only after both checks above: with 9 bytes left, at most 9 / 2 = 4 members get
            // this far.
            described->members.resize(static_cast<size_t>(count));
            for (MemberInfo& member : described->members)
            {
                if (!Name(member.name, "a member name"))
                {
                    return false;
                }
            }
            if (const std::string* twice = RepeatedName(described->members))
            {
                return Fail("class " + described->name + " has two members named '" + *twice + "'");
            }
            // The file lists all names, then all type codes, then all the extra type data. The
            // loops must stay separate and in this order, or bytes would be read as the wrong
            // field.
            for (MemberInfo& member : described->members)
            {
                if (!TypeKind(member.type))
                {
                    return false;
                }
            }
            for (MemberInfo& member : described->members)
            {
                if (!ReadTypeExtra(member.type))
                {
                    return false;
                }
            }
            // This record type names the class's library at the end; for a system class library
            // stays empty.
            if (_type == RecordType::ClassWithMembersAndTypes)
            {
                std::int32_t libraryId = 0;
                if (!I32(libraryId, "a library id") || !LibraryName(libraryId, described->library))
                {
                    return false;
                }
            }
            // The description is const from here on, since objects of the class share it.
            layout = std::move(described);
            layouts.emplace(id, layout); // a duplicate id fails just below
        }
        // Every member value takes at least one byte.
        if (layout->members.size() > Remaining())
        {
            return Fail("the file ends inside the values of class " + layout->name);
        }
        // Charged before the values vector is allocated, so the limit also bounds the memory taken
        // here.
        if (!CountValues(layout->members.size()))
        {
            return false;
        }
        ClassNode node;
        // Class slots exist from the start and are written by index, unlike array elements, which
        // Store appends.
        node.values.assign(layout->members.size(), Value::Null());
        node.layout = std::move(layout);
        node.valueType = _inline;
        // Added before its values are read, so the fixups and the structs inside have an owner to
        // name.
        _node = graph.Add(std::move(node));
        return DefineObject(id, _node);
    }

    // Used for strings at the top level and in value slots. Either way the string gets an id, so
    // other slots can refer to it.
    bool ReadStringRecord(NodeId& _node)
    {
        std::int32_t id = 0;
        StringNode text;
        if (!I32(id, "a string record") || !String(text.value, "a string"))
        {
            return false;
        }
        _node = graph.Add(std::move(text));
        return DefineObject(id, _node);
    }

    // Reads bare values with no record byte in front of each. The length is compared by division,
    // so no product can overflow: with 10 bytes left and 4-byte values, 10 / 4 = 2, and a length
    // of 3 fails before anything is allocated.
    bool ReadPrimitiveValues(PrimitiveType _type, std::int32_t _length, NodeId& _node)
    {
        const size_t size = static_cast<size_t>(PrimitiveSize(_type));
        if (static_cast<size_t>(_length) > Remaining() / size)
        {
            return Fail("the file ends inside an array of " + std::to_string(_length) + " " +
                        PrimitiveName(_type));
        }
        if (!CountValues(static_cast<size_t>(_length)))
        {
            return false;
        }
        PrimitiveArrayNode array;
        array.type = _type;
        array.values.resize(static_cast<size_t>(_length));
        for (Primitive& value : array.values)
        {
            // The result can be dropped, as the check above has made sure that all the bytes are
            // there.
            ReadPrimitive(_type, value);
        }
        _node = graph.Add(std::move(array));
        return true;
    }

    bool ReadPrimitiveArray()
    {
        std::int32_t id = 0;
        std::int32_t length = 0;
        PrimitiveType type{};
        NodeId node = 0;
        // The id is read first but defined last, once the node it should name exists.
        return I32(id, "an array record") && Count(length, "array length") && PrimitiveCode(type) &&
               ReadPrimitiveValues(type, length, node) && DefineObject(id, node);
    }

    // Reads the array's head and adds a node without elements. With _hasValues true, the caller
    // passes _length to ReadValues to fill it. With false, the array held primitives and is
    // complete, and _length is left as it was.
    bool ReadArray(RecordType _type, NodeId& _node, size_t& _length, bool& _hasValues)
    {
        std::int32_t id = 0;
        std::int32_t length = 0;
        ObjectArrayNode array;
        if (!I32(id, "an array record"))
        {
            return false;
        }
        if (_type == RecordType::BinaryArray)
        {
            std::uint8_t shape = 0;
            std::int32_t rank = 0;
            if (!U8(shape, "an array record") || !I32(rank, "an array record"))
            {
                return false;
            }
            if (shape != kBinaryArraySingle || rank != 1)
            {
                return Fail("only single-dimension arrays are supported (shape " + std::to_string(shape) +
                            ", rank " + std::to_string(rank) + ")");
            }
            if (!Count(length, "array length") || !TypeKind(array.elementType) ||
                !ReadTypeExtra(array.elementType))
            {
                return false;
            }
            if (array.elementType.kind == BinaryType::Primitive)
            {
                // Primitive elements follow as raw bytes, so they go into a PrimitiveArrayNode and
                // need no frame in ReadValues.
                _hasValues = false;
                return ReadPrimitiveValues(array.elementType.primitive, length, _node) &&
                       DefineObject(id, _node);
            }
        }
        else
        {
            if (!Count(length, "array length"))
            {
                return false;
            }
            // These two record types carry no element type in the file; the record type itself
            // implies it.
            array.elementType =
                _type == RecordType::ArraySingleObject ? TypeInfo::ForObject() : TypeInfo::ForString();
        }
        // Null runs let a few bytes stand for many elements, so the limit on values, not the
        // bytes left, bounds the length; elements are added as they are read, and the null
        // budget bounds what runs add.
        if (static_cast<size_t>(length) > limits.maxValues - values)
        {
            return Fail("an array of " + std::to_string(length) + " elements is over the limit");
        }
        values += static_cast<size_t>(length);
        // Reserves no more than the bytes left: an array claiming a million elements with 50 bytes
        // to go reserves 50. The vector grows if null runs supply more.
        array.elements.reserve(std::min(static_cast<size_t>(length), Remaining()));
        _node = graph.Add(std::move(array));
        _hasValues = true;
        _length = static_cast<size_t>(length);
        return DefineObject(id, _node);
    }

    // --- values -----------------------------------------------------------------------------

    // Reads the values of a class object or object array and of every struct inside them.
    bool ReadValues(NodeId _node, size_t _count)
    {
        frames.clear(); // kept from record to record, so reading one allocates nothing here
        frames.push_back(FrameOf(_node, _count));
        // The top frame is the innermost object. When a slot holds a struct, its frame goes on top
        // and is read to the end before the outer one continues, which matches the file, where a
        // struct's values follow its record at once. The explicit stack keeps deep nesting off the
        // call stack.
        while (!frames.empty())
        {
            Frame& frame = frames.back();
            if (frame.filled >= frame.count)
            {
                frames.pop_back();
                continue;
            }
            std::optional<NodeId> inlineNode;
            size_t filled = 0;
            if (!ReadSlot(frame, filled, inlineNode))
            {
                return false;
            }
            // Advanced before the struct's frame is pushed, because the push may move the frames.
            // The outer object then resumes at the slot after the struct.
            frame.filled += filled;
            if (inlineNode)
            {
                // The outermost object counts as one level. With a maxDepth of 2, an object may
                // hold a struct, but a struct inside that struct fails.
                if (frames.size() >= limits.maxDepth)
                {
                    return Fail("structs nest more than " + std::to_string(limits.maxDepth) + " deep");
                }
                const size_t members = std::get<ClassNode>(graph.at(*inlineNode)).values.size();
                frames.push_back(FrameOf(*inlineNode, members)); // invalidates frame
            }
        }
        return true;
    }

    // Writes class values by index but appends array elements, ignoring _slot there. That works
    // because slots are read in order, so the next slot equals the number of elements so far.
    void Store(NodeId _owner, size_t _slot, Value _value)
    {
        Node& owner = graph.at(_owner);
        if (auto* object = std::get_if<ClassNode>(&owner))
        {
            object->values[_slot] = _value;
        }
        else
        {
            std::get<ObjectArrayNode>(owner).elements.push_back(_value);
        }
    }

    // Reads one slot, or several when a null run covers them, and reports the number in _filled.
    // For a struct it stores the reference and sets _inline, leaving the struct's values to
    // ReadValues. Arrays are not accepted directly in a slot; they have to be reached by
    // reference.
    bool ReadSlot(const Frame& _frame, size_t& _filled, std::optional<NodeId>& _inline)
    {
        const size_t slot = _frame.filled;
        _filled = 1;
        const bool inClass = _frame.layout != nullptr;
        // Refers to the layout or the frame, not to the node, so it stays valid when ReadClass or
        // ReadStringRecord adds nodes.
        const TypeInfo& type = inClass ? _frame.layout->members[slot].type : _frame.elementType;
        // Slots declared primitive hold the bare value with no record byte, so this must come
        // before a code is read.
        if (type.kind == BinaryType::Primitive)
        {
            Primitive value;
            if (!ReadPrimitive(type.primitive, value))
            {
                return false;
            }
            Store(_frame.node, slot, Value::Of(value));
            return true;
        }
        for (;;)
        {
            std::uint8_t code = 0;
            if (!CountRecord() || !U8(code, "a value record"))
            {
                return false;
            }
            switch (static_cast<RecordType>(code))
            {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                {
                    return false;
                }
                continue; // the value itself follows
            case RecordType::ObjectNull:
                Store(_frame.node, slot, Value::Null());
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
            {
                std::int32_t run = 0;
                // The short form stores the run in one byte, the long form in four.
                if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256))
                {
                    std::uint8_t small = 0;
                    if (!U8(small, "a null run"))
                    {
                        return false;
                    }
                    run = small;
                }
                else if (!I32(run, "a null run"))
                {
                    return false;
                }
                // Refused because a run fills several slots by appending, which suits arrays; a
                // class member's null has its own record.
                if (inClass)
                {
                    return Fail("a run of nulls among the members of class " + _frame.layout->name);
                }
                // The frame has at least one slot open here, so the subtraction cannot wrap. With
                // 5 elements and slot 2 next, the longest run is 3.
                if (run < 1 || static_cast<size_t>(run) > _frame.count - slot)
                {
                    return Fail("a run of " + std::to_string(run) + " nulls does not fit the array");
                }
                if (!SpendNulls(static_cast<size_t>(run)))
                {
                    return false;
                }
                // Looked up only now and used at once, as the elements belong to a node that moves
                // when the graph grows.
                auto& elements = std::get<ObjectArrayNode>(graph.at(_frame.node)).elements;
                elements.insert(elements.end(), static_cast<size_t>(run), Value::Null());
                _filled = static_cast<size_t>(run);
                return true;
            }
            case RecordType::MemberReference:
            {
                std::int32_t target = 0;
                if (!I32(target, "a reference"))
                {
                    return false;
                }
                // The target may come later in the file. Node 0 is a placeholder that Resolve
                // replaces, so the value must not be followed before then.
                fixups.push_back({_frame.node, slot, target});
                Store(_frame.node, slot, Value::Ref(0));
                return true;
            }
            case RecordType::MemberPrimitiveTyped:
            {
                PrimitiveType primitive{};
                Primitive value;
                // A member declared as plain Object can hold a primitive that brings its own type.
                // Other kinds declare something a primitive cannot be.
                if (type.kind != BinaryType::Object)
                {
                    return Fail("a primitive value where " + Describe(type) + " is declared");
                }
                if (!PrimitiveCode(primitive) || !ReadPrimitive(primitive, value))
                {
                    return false;
                }
                Store(_frame.node, slot, Value::Of(value));
                return true;
            }
            case RecordType::BinaryObjectString:
            {
                NodeId node = 0;
                if (!ReadStringRecord(node))
                {
                    return false;
                }
                // The string keeps its own id, so unlike a struct it can be shared by later
                // references.
                Store(_frame.node, slot, Value::Ref(node));
                return true;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            {
                NodeId node = 0;
                // True marks the node as a struct stored in place. Its id still goes into objects,
                // so duplicates are caught and Resolve can recognise references to it.
                if (!ReadClass(static_cast<RecordType>(code), true, node))
                {
                    return false;
                }
                Store(_frame.node, slot, Value::Ref(node));
                _inline = node;
                return true;
            }
            default:
                // Back to the code byte, so the error points at the record and not past it.
                --position;
                return Fail("record type " + std::to_string(code) + " where a value of type " +
                            Describe(type) + " is expected");
            }
        }
    }

    // --- whole-graph checks ---------------------------------------------------------------------

    bool Resolve()
    {
        // Run relies on this check when it looks up the root.
        if (!objects.contains(rootId))
        {
            return FailWhole("the root object " + std::to_string(rootId) + " is not in the file");
        }
        // The root may be a string or an array, for which Get returns null, but a class object
        // must stand on its own.
        if (const auto* root = graph.Get<ClassNode>(objects.at(rootId)); root && root->valueType)
        {
            return FailWhole("the root object " + std::to_string(rootId) + " is a struct stored inline");
        }
        // objects maps the file's id to a node, and the node number replaces the placeholder. The
        // slot is valid for arrays too, since by now their elements have all been read and each
        // sits at its slot's index.
        for (const Fixup& fixup : fixups)
        {
            const auto it = objects.find(fixup.target);
            if (it == objects.end())
            {
                return FailWhole("a reference to object " + std::to_string(fixup.target) +
                                 ", which the file never defines");
            }
            // A struct is stored where it is used and has no identity to share.
            if (const auto* target = graph.Get<ClassNode>(it->second); target && target->valueType)
            {
                return FailWhole("a reference to object " + std::to_string(fixup.target) +
                                 ", a struct stored inline");
            }
            Node& owner = graph.at(fixup.owner);
            if (auto* object = std::get_if<ClassNode>(&owner))
            {
                object->values[fixup.slot].node = it->second;
            }
            else
            {
                std::get<ObjectArrayNode>(owner).elements[fixup.slot].node = it->second;
            }
        }
        return true;
    }

    // Looks at slots that hold a node; nulls and primitives are passed over. It has to follow
    // Resolve, as an unresolved reference would be judged by whatever node 0 happens to be.
    bool CheckTypes()
    {
        for (NodeId id = 0; id < graph.size(); ++id)
        {
            const Node& node = graph.at(id);
            if (const auto* object = std::get_if<ClassNode>(&node))
            {
                for (size_t i = 0; i < object->values.size(); ++i)
                {
                    const Value& value = object->values[i];
                    const MemberInfo& member = object->layout->members[i];
                    if (value.IsNode() && !NodeFitsType(graph.at(value.node), member.type))
                    {
                        return FailWhole("member '" + member.name + "' of class " + object->layout->name +
                                         " is declared " + Describe(member.type) + " but holds a " +
                                         DescribeNode(graph.at(value.node)));
                    }
                }
            }
            else if (const auto* array = std::get_if<ObjectArrayNode>(&node))
            {
                for (const Value& value : array->elements)
                {
                    if (value.IsNode() && !NodeFitsType(graph.at(value.node), array->elementType))
                    {
                        return FailWhole("an array of " + Describe(array->elementType) + " holds a " +
                                         DescribeNode(graph.at(value.node)));
                    }
                }
            }
        }
        return true;
    }

    // Depth-first over references with an explicit stack; a reference back to a node still
    // on the stack closes a cycle.
    bool CheckCycles()
    {
        enum : std::uint8_t
        {
            Unseen,
            Open,
            Done
        };
        // One mark per node. Open means its children are still being followed, and Done means all
        // that it reaches has been checked.
        std::vector<std::uint8_t> state(graph.size(), Unseen);
        struct Visit
        {
            NodeId node;
            size_t next;
        };
        std::vector<Visit> stack;
        // Starts from every node, not just the root, so a cycle the root cannot reach is refused
        // too. Marks persist between starts, so a node is expanded once.
        for (NodeId start = 0; start < graph.size(); ++start)
        {
            if (state[start] != Unseen)
            {
                continue;
            }
            stack.push_back({start, 0});
            state[start] = Open;
            while (!stack.empty())
            {
                Visit& visit = stack.back();
                const std::vector<Value>* children = Children(visit.node);
                // Strings and primitive arrays have no children and are done at once.
                if (!children || visit.next >= children->size())
                {
                    state[visit.node] = Done;
                    stack.pop_back();
                    continue;
                }
                // next moves on before the child is pushed, because the push may move visit. When
                // the child is finished, the search continues with the following value.
                const Value& value = (*children)[visit.next++];
                if (!value.IsNode())
                {
                    continue;
                }
                // For A to B to A, both are Open when B's reference leads back to A, so it fails.
                // If A and B both refer to C, C is Done by the second visit and passes, so sharing
                // is allowed.
                if (state[value.node] == Open)
                {
                    return FailWhole("a reference cycle through " + DescribeNode(graph.at(value.node)));
                }
                if (state[value.node] == Unseen)
                {
                    state[value.node] = Open;
                    stack.push_back({value.node, 0});
                }
            }
        }
        return true;
    }

    // Null means that this kind of node cannot refer to others; an empty vector means it could but
    // holds nothing.
    const std::vector<Value>* Children(NodeId _node) const
    {
        if (const auto* object = graph.Get<ClassNode>(_node))
        {
            return &object->values;
        }
        if (const auto* array = graph.Get<ObjectArrayNode>(_node))
        {
            return &array->elements;
        }
        return nullptr;
    }

    // A view of the caller's bytes, which must stay alive during the read. Text is copied into the
    // nodes, so the finished graph does not point into them.
    std::span<const std::uint8_t> bytes;
    // A reference, so the caller's limits must outlive the Reader.
    const ReadLimits& limits;
    size_t position = 0;
    std::string error;
    Graph graph;
    std::int32_t rootId = 0;
    size_t records = 0;
    // Class members and array elements admitted so far; arrays are charged their full declared
    // length up front.
    size_t values = 0;
    size_t nullBudget = 0; // elements null runs may still add
    std::unordered_map<std::int32_t, NodeId> objects;
    std::unordered_map<std::int32_t, std::string> libraries;
    // Keyed by the id of the object that brought the description; shared with the nodes and frames
    // that use it.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts;
    std::vector<Fixup> fixups;
    std::vector<Frame> frames; // ReadValues' stack
};

} // namespace

// A fresh Reader for each call, so reads share no state and the limits start unused. The result
// carries either a graph or an error.
ReadResult ReadGraph(std::span<const std::uint8_t> _bytes, const ReadLimits& _limits)
{
    return Reader(_bytes, _limits).Run();
}

} // namespace engine::nrbf
