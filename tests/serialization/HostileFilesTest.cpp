/*
 * Tests that damaged or misleading save files are refused with a stated reason. The first half
 * builds raw record bytes by hand and feeds them to ReadGraph and DecodeSaveFile, adding a record
 * limit and cuts at each length of a valid file. The second half encodes a valid record, reads it
 * into a graph, changes it and writes it back, so the bytes are well formed and the save decoder
 * has to object to the content. The last test is the counterpart: harmless differences must still
 * load as the same player.
 */
#include "NrbfBytes.h"
#include "SaveSamples.h"
#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"
#include "game/core/SaveGraphs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace jetwash;

using namespace engine::nrbf;
using testing_support::NrbfBytes;
using testing_support::SampleLevel;
using testing_support::SamplePlayer;

namespace
{

// Adds guns 1 to _count - 1 only, because a new record already holds one gun. ManyGuns(300) adds
// 299, and the shared-list case below then finds 300 PurchasedGunData objects; with fewer,
// ClassNamed would throw there.
PlayerDynamicData ManyGuns(int _count)
{
    PlayerDynamicData player;
    for (int gun = 1; gun < _count; ++gun)
    {
        player.AddPurchasedGun(gun);
    }
    return player;
}

// A header, library 2 "L", and the start of class A (id 1) with one member of _type.
NrbfBytes OneMemberClass(std::uint8_t _type, std::int32_t _id = 1)
{
    NrbfBytes bytes;
    // Stops right after the member's type byte, so callers append what follows: an extra type byte
    // where the type needs one (0 and 7 below), then the library id, then the member's value. That
    // is why many cases go on with I32(2), the id of library "L". The header names _id as root, so
    // the class itself is the root object.
    bytes.Header(_id).Library(2, "L").U8(5).I32(_id).Str("A").I32(1).Str("m").U8(_type);
    return bytes;
}

struct HostileCase
{
    const char* name;
    // A copy of the builder's bytes, since the builders in the list below are temporaries that die
    // with their statement.
    std::vector<std::uint8_t> bytes;
    const char* reason; // part of the expected error
};

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    // The reason is matched as a substring of ReadGraph's error, so each one should be specific
    // enough that a refusal by a different check does not pass for it.
    auto add = [&](const char* _name, const NrbfBytes& _bytes, const char* _reason)
    {
        cases.push_back({_name, _bytes.bytes, _reason});
    };
    add("empty", NrbfBytes(), "empty");
    add("no header", NrbfBytes().U8(5).I32(1), "no header");
    // The header is spelled out field by field here, because the version has to differ: major 2,
    // minor 0.
    add("other version", NrbfBytes().U8(0).I32(1).I32(-1).I32(2).I32(0), "version 2.0");
    add("no end record", NrbfBytes().Header(), "ends inside");
    add("unknown record type", NrbfBytes().Header().U8(0x42), "record type 66");
    add("reference at top level", NrbfBytes().Header().U8(9).I32(1), "record type 9");
    add("class without members record", NrbfBytes().Header().U8(3), "record type 3");
    // The length is stored seven bits per byte: four 0xff bytes give 28 bits and 0x07 three more,
    // 2147483647 in all. The reader has to notice that the file ends long before that.
    add("huge string length", NrbfBytes().Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07),
        "ends inside a string");
    add("huge name length", NrbfBytes().Header().U8(12).I32(2).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07),
        "a library name of 2147483647 bytes is longer than 4096");
    // Same shape as the case above, but the fifth byte carries seven bits where only four still
    // fit in 32, so the number itself is invalid and no length comes out of it.
    add("overlong varint", NrbfBytes().Header().U8(12).I32(2).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f),
        "bad length");
    // 0xc3 opens a two-byte sequence, but 0x28 is not a continuation byte.
    add("invalid UTF-8", NrbfBytes().Header().U8(6).I32(1).U8(2).U8(0xc3).U8(0x28), "UTF-8");
    add("huge primitive array", NrbfBytes().Header().U8(15).I32(1).I32(0x7fffffff).U8(8),
        "ends inside an array");
    add("huge object array", NrbfBytes().Header().U8(16).I32(1).I32(0x7fffffff), "over the limit");
    add("negative array length", NrbfBytes().Header().U8(16).I32(1).I32(-1), "negative");
    // 70000 is refused by the count alone. The next case stays under the limit with 60000, so
    // there the reader must find out that the names are not in the file.
    add("more members than the limit", NrbfBytes().Header().Library(2, "L").U8(5).I32(1).Str("A").I32(70000),
        "has 70000 members, more than 65536");
    add("huge member count", NrbfBytes().Header().Library(2, "L").U8(5).I32(1).Str("A").I32(60000),
        "ends inside the members");
    add("unsupported primitive", OneMemberClass(0).U8(5).I32(2), "unsupported primitive type 5");
    add("unknown member type", OneMemberClass(9), "unknown member type 9");
    // The file is complete up to its end record; the only thing wrong is that the class names
    // library 7, which no record has declared.
    add("library used before declared",
        NrbfBytes().Header().U8(5).I32(1).Str("A").I32(1).Str("m").U8(0).U8(8).I32(7).I32(0).End(),
        "before it is declared");
    add("duplicate library", NrbfBytes().Header().Library(2, "L").Library(2, "M"),
        "library id 2 is defined twice");
    add("duplicate object id", NrbfBytes().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b"),
        "defined twice");
    // Root and string both use id 0, so the refusal is about the id itself and not about a missing
    // root.
    add("object id 0", NrbfBytes().Header(0).U8(6).I32(0).Str("a").End(), "object id 0");
    add("duplicate member names",
        NrbfBytes().Header().Library(2, "L").U8(5).I32(1).Str("A").I32(2).Str("m").Str("m"),
        "two members named");
    // The repeated name is not next to its twin, which a check of neighbours alone would let
    // through.
    add("duplicate member names apart",
        NrbfBytes().Header().Library(2, "L").U8(5).I32(1).Str("A").I32(3).Str("m").Str("n").Str("m"),
        "two members named 'm'");
    // The member refers to object 7 and the file then ends properly, so the gap can only be found
    // once everything has been read.
    add("dangling reference", OneMemberClass(2).I32(2).U8(9).I32(7).End(), "never defines");
    add("root not in file", NrbfBytes().Header(5).U8(6).I32(1).Str("a").End(), "root object 5");
    // Object 1's member refers to object 3, which reuses class 1's description (record type 1) and
    // refers back to 1.
    add("reference cycle", OneMemberClass(2).I32(2).U8(9).I32(3).U8(1).I32(3).I32(1).U8(9).I32(1).End(),
        "cycle");
    add("self reference", OneMemberClass(2).I32(2).U8(9).I32(1).End(), "cycle");
    // Member m holds a struct "S" without members, stored in place under the negative id -3;
    // member n then tries to refer to -3. Objects stored in place belong to their one holder and
    // cannot be shared.
    add("reference to an inline struct",
        NrbfBytes()
            .Header()
            .Library(2, "L")
            .U8(5)
            .I32(1)
            .Str("A")
            .I32(2)
            .Str("m")
            .Str("n")
            .U8(2)
            .U8(2)
            .I32(2)
            .U8(5)
            .I32(-3)
            .Str("S")
            .I32(0)
            .I32(2)
            .U8(9)
            .I32(-3)
            .End(),
        "a struct stored inline");
    // The member is declared a string, but object 3 is another instance of class A, with a null
    // member.
    add("reference of the wrong kind", OneMemberClass(1).I32(2).U8(9).I32(3).U8(1).I32(3).I32(1).U8(10).End(),
        "declared String but holds a class A");
    add("primitive array of the wrong type",
        OneMemberClass(7).U8(8).I32(2).U8(9).I32(3).U8(15).I32(3).I32(1).U8(1).U8(1).End(),
        "declared Int32[] but holds a Boolean[]");
    add("metadata of an unknown class", NrbfBytes().Header().U8(1).I32(1).I32(9), "no class description");
    add("primitive where a string is declared", OneMemberClass(1).I32(2).U8(8).U8(8).I32(1),
        "a primitive value");
    add("array inline as a value", OneMemberClass(2).I32(2).U8(15).I32(3).I32(0).U8(8),
        "record type 15 where");
    add("null run among members", OneMemberClass(2).I32(2).U8(13).U8(2), "run of nulls among the members");
    // A run of four nulls in an array of three. The next case covers the other end, a run of zero,
    // which would fill nothing.
    add("null run past the array", NrbfBytes().Header().U8(16).I32(1).I32(3).U8(13).U8(4), "does not fit");
    add("empty null run", NrbfBytes().Header().U8(16).I32(1).I32(3).U8(14).I32(0), "does not fit");
    // The run fits the array exactly, so the length check passes. What is refused is the ratio: a
    // handful of bytes would unfold into a million elements.
    add("null run out of proportion to the file",
        NrbfBytes().Header().U8(16).I32(1).I32(1000000).U8(14).I32(1000000).End(), "null runs unfold");
    // The root id -3 does exist in the file, but as the struct inside object 1's member, which
    // cannot stand as a root.
    add("root is a struct stored inline",
        NrbfBytes()
            .Header(-3)
            .Library(2, "L")
            .U8(5)
            .I32(1)
            .Str("A")
            .I32(1)
            .Str("m")
            .U8(2)
            .I32(2)
            .U8(1)
            .I32(-3)
            .I32(1)
            .U8(10)
            .End(),
        "root object -3 is a struct");
    add("multi-dimension array", NrbfBytes().Header().U8(7).I32(1).U8(2).I32(2), "single-dimension");
    add("bytes after the end", NrbfBytes().Header().U8(6).I32(1).Str("a").End().U8(0), "1 bytes after");
    {
        // Structs nested deeper than the limit: A { m: A } inline, again and again.
        NrbfBytes deep = OneMemberClass(2).I32(2);
        // Each round opens one more A as the member of the one before and leaves its own member
        // open for the next. The ids run from -2 to -101, so none repeats. The file is never
        // closed: the depth must be refused before the missing end is noticed.
        for (int i = 0; i < 100; ++i)
        {
            deep.U8(1).I32(-(i + 2)).I32(1);
        }
        add("structs nested too deep", deep, "nest more than");
    }
    return cases;
}

} // namespace

// Each case goes through both entry points. ReadGraph must give the exact reason; DecodeSaveFile
// only has to refuse and say something, so its wording may differ.
TEST(HostileFiles, EveryCaseIsRefusedWithItsReason)
{
    for (const HostileCase& c : HostileCases())
    {
        const ReadResult read = ReadGraph(c.bytes);
        EXPECT_FALSE(read.graph) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
        const DecodedSave decoded = DecodeSaveFile(c.bytes);
        EXPECT_FALSE(decoded.record) << c.name;
        EXPECT_FALSE(decoded.error.empty()) << c.name;
    }
}

TEST(HostileFiles, RecordLimitHolds)
{
    NrbfBytes many;
    many.Header();
    for (int i = 0; i < 20; ++i)
    {
        // Library ids must differ, or the file would be refused for a duplicate instead of for its
        // number of records.
        many.Library(100 + i, "L");
    }
    many.U8(6).I32(1).Str("a").End();
    ReadLimits limits;
    limits.maxRecords = 10;
    const ReadResult read = ReadGraph(many.bytes, limits);
    EXPECT_FALSE(read.graph);
    EXPECT_NE(read.error.find("more than 10 records"), std::string::npos) << read.error;
    // The same bytes load under the default limits, which shows that the lowered limit was the
    // only cause of the refusal.
    EXPECT_TRUE(ReadGraph(many.bytes).graph);
}

// Cuts one file of each record type at every length from 0 to one byte short of whole. The whole
// file is decoded first, so each refusal is due to the cut.
TEST(HostileFiles, EveryTruncationOfValidFilesIsRefused)
{
    for (const SavedRecord& record : {SavedRecord(SamplePlayer()), SavedRecord(SampleLevel())})
    {
        const engine::Bytes whole = EncodeSaveFile(record);
        ASSERT_TRUE(DecodeSaveFile(whole).record);
        for (size_t length = 0; length < whole.size(); ++length)
        {
            const engine::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            const DecodedSave decoded = DecodeSaveFile(part);
            EXPECT_FALSE(decoded.record) << "length " << length;
            EXPECT_FALSE(decoded.error.empty()) << "length " << length;
        }
    }
}

// --- save-level checks: take a valid file's graph, change one thing, write it again ---------

namespace
{

Graph GraphOf(const SavedRecord& _record)
{
    ReadResult read = ReadGraph(EncodeSaveFile(_record));
    EXPECT_TRUE(read.graph) << read.error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is recorded
    // and an empty graph returned; ClassNamed then throws on it.
    return read.graph ? std::move(*read.graph) : Graph();
}

// The _nth class object of that name, in file order.
ClassNode& ClassNamed(Graph& _graph, const std::string& _name, int _nth = 0)
{
    for (NodeId id = 0; id < _graph.size(); ++id)
    {
        auto* object = std::get_if<ClassNode>(&_graph.at(id));
        // The count goes down only on a matching name, as && skips the decrement otherwise: _nth =
        // 1 passes over the first match and returns the second.
        if (object && object->layout->name == _name && _nth-- == 0)
        {
            return *object;
        }
    }
    // A reference cannot stand for "not found", so a missing class ends the test with an exception
    // that names it.
    throw std::runtime_error("no class " + _name);
}

// Objects of one class may share a layout, so the change is made on a copy and only this object
// gets it. Values are left as they are: a case that changes a member's type must also change its
// value if the two are to agree.
void ChangeLayout(ClassNode& _object, const std::function<void(ClassLayout&)>& _change)
{
    auto layout = std::make_shared<ClassLayout>(*_object.layout);
    _change(*layout);
    _object.layout = std::move(layout);
}

// Values stand in the same order as the layout's members, so the name's index serves for both. A
// negative index turns into a huge one in the cast, and at() throws instead of reading outside the
// vector.
Value& MemberValue(ClassNode& _object, const std::string& _member)
{
    return _object.values.at(static_cast<size_t>(_object.layout->IndexOf(_member)));
}

// Writing must succeed, otherwise the error would concern a graph that cannot be stored and say
// nothing about decoding.
std::string DecodeError(const Graph& _graph)
{
    const WriteResult written = WriteGraph(_graph);
    EXPECT_TRUE(written.ok()) << written.error;
    const DecodedSave decoded = DecodeSaveFile(written.bytes);
    EXPECT_FALSE(decoded.record);
    return decoded.error;
}

// The .NET type name of a list of Int32, used below to declare the gun list with the wrong element
// type.
const std::string kIntList = "System.Collections.Generic.List`1[[System.Int32, mscorlib]]";

} // namespace

TEST(HostileFiles, SaveGraphsOfTheWrongShapeAreRefused)
{
    struct Case
    {
        const char* name;
        SavedRecord record;
        std::function<void(Graph&)> change;
        const char* reason;
    };
    // Layout members are picked by position: in the player record 0 is coins, 1 tickets and 5
    // purchasedGunData. If the encoder's member order changes, these indexes must follow.
    const std::vector<Case> cases = {
        {"coins as Int64", SamplePlayer(),
         [](Graph& _g)
         {
             ClassNode& player = ClassNamed(_g, "PlayerDynamicData");
             ChangeLayout(player, [](ClassLayout& _l)
                          { _l.members[0].type = TypeInfo::ForPrimitive(PrimitiveType::Int64); });
             // The value becomes Int64 along with its declaration, so the file is consistent in
             // itself and only differs from what a player record needs.
             MemberValue(player, "coins") = Value::Of(Primitive::Int64(5));
         },
         "member 'coins' of class PlayerDynamicData has the wrong type (Int64)"},
        {"member missing", SamplePlayer(),
         [](Graph& _g)
         {
             ChangeLayout(ClassNamed(_g, "PlayerDynamicData"),
                          [](ClassLayout& _l) { _l.members[1].name = "ticket"; });
         },
         "has no member 'tickets'"},
        {"list of another element type", SamplePlayer(),
         [](Graph& _g)
         {
             ChangeLayout(ClassNamed(_g, "PlayerDynamicData"),
                          [](ClassLayout& _l) { _l.members[5].type = TypeInfo::ForSystemClass(kIntList); });
         },
         "member 'purchasedGunData' of class PlayerDynamicData has the wrong type"},
        {"size beyond items", SamplePlayer(),
         [](Graph& _g)
         {
             ClassNode& gun = ClassNamed(_g, "PurchasedGunData", 1);
             ClassNode& skins = std::get<ClassNode>(_g.at(MemberValue(gun, "purchasedSkinIndexes").node));
             // This gun's array has four slots, so a size of 5 is the smallest that reaches past
             // it.
             MemberValue(skins, "_size") = Value::Of(Primitive::Int32(5));
         },
         "holds 5 items in an array of 4"},
        {"negative size", SamplePlayer(),
         [](Graph& _g)
         {
             ClassNode& gun = ClassNamed(_g, "PurchasedGunData");
             ClassNode& skins = std::get<ClassNode>(_g.at(MemberValue(gun, "purchasedSkinIndexes").node));
             MemberValue(skins, "_size") = Value::Of(Primitive::Int32(-1));
         },
         "negative size"},
        {"null gun entry", SamplePlayer(),
         [](Graph& _g)
         {
             ClassNode& player = ClassNamed(_g, "PlayerDynamicData");
             ClassNode& list = std::get<ClassNode>(_g.at(MemberValue(player, "purchasedGunData").node));
             std::get<ObjectArrayNode>(_g.at(MemberValue(list, "_items").node)).elements[1] = Value::Null();
         },
         "a null entry in purchasedGunData"},
        {"a name longer than saves use", SamplePlayer(),
         [](Graph& _g)
         {
             ChangeLayout(ClassNamed(_g, "PlayerDynamicData"),
                          [](ClassLayout& _l) { _l.members[4].name = std::string(600, 'n'); });
         },
         "a member name of 600 bytes is longer than 512"},
        {"another root class", SamplePlayer(),
         [](Graph& _g)
         { ChangeLayout(ClassNamed(_g, "PlayerDynamicData"), [](ClassLayout& _l) { _l.name = "Cheat"; }); },
         "holds a Cheat, not a player record"},
        {"vector member of the wrong type", SampleLevel(),
         [](Graph& _g)
         {
             ClassNode& vector = ClassNamed(_g, "Vector3");
             ChangeLayout(vector, [](ClassLayout& _l)
                          { _l.members[2].type = TypeInfo::ForPrimitive(PrimitiveType::Double); });
             MemberValue(vector, "z") = Value::Of(Primitive::Double(1.0));
         },
         "member 'z' of class Vector3 has the wrong type (Double)"},
        {"null position", SampleLevel(),
         [](Graph& _g) { MemberValue(ClassNamed(_g, "GameData"), "playerPos") = Value::Null(); },
         "member 'playerPos' of class GameData is null"},
        // References let a small file name one big list many times; what it decodes to may
        // not grow beyond what a file may hold.
        {"one big skin list shared by every gun", ManyGuns(300),
         [](Graph& _g)
         {
             // The array is added before any reference to a node is taken, so nothing here relies
             // on references surviving Add.
             const NodeId items = _g.Add(
                 PrimitiveArrayNode{PrimitiveType::Int32, std::vector<Primitive>(4000, Primitive::Int32(1))});
             const Value shared = MemberValue(ClassNamed(_g, "PurchasedGunData"), "purchasedSkinIndexes");
             ClassNode& list = std::get<ClassNode>(_g.at(shared.node));
             MemberValue(list, "_items") = Value::Ref(items);
             MemberValue(list, "_size") = Value::Of(Primitive::Int32(4000));
             for (int gun = 0; gun < 300; ++gun)
             {
                 // The file holds the 4000 numbers once, but 300 guns refer to them, and 300 *
                 // 4000 = 1200000 decoded items exceed the limit of 1048576.
                 MemberValue(ClassNamed(_g, "PurchasedGunData", gun), "purchasedSkinIndexes") = shared;
             }
         },
         "lists hold more than 1048576 items"},
        {"flags of the wrong type", SampleLevel(),
         [](Graph& _g)
         {
             ClassNode& level = ClassNamed(_g, "GameData");
             ChangeLayout(level, [](ClassLayout& _l)
                          { _l.members[0].type = TypeInfo::ForPrimitiveArray(PrimitiveType::Byte); });
             // The type is recorded in three places: the member's declaration, the array and each
             // value. All three change together, since an array that differs from its declaration
             // is refused earlier, for another reason.
             std::get<PrimitiveArrayNode>(_g.at(MemberValue(level, "cleanedObjects").node)).type =
                 PrimitiveType::Byte;
             for (auto& flag :
                  std::get<PrimitiveArrayNode>(_g.at(MemberValue(level, "cleanedObjects").node)).values)
             {
                 flag.type = PrimitiveType::Byte;
             }
         },
         "member 'cleanedObjects' of class GameData has the wrong type (Byte[])"},
    };
    for (const Case& c : cases)
    {
        // Each case changes a graph of its own, so no change carries over to the next.
        Graph graph = GraphOf(c.record);
        c.change(graph);
        const std::string error = DecodeError(graph);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Other writers may give a list more room than it uses, or put the classes in another
// library: both load.
TEST(HostileFiles, SpareCapacityAndOtherLibrariesAreAccepted)
{
    const PlayerDynamicData player = SamplePlayer();
    Graph graph = GraphOf(player);
    ClassNode& gun = ClassNamed(graph, "PurchasedGunData", 1);
    ClassNode& skins = std::get<ClassNode>(graph.at(MemberValue(gun, "purchasedSkinIndexes").node));
    auto& items = std::get<PrimitiveArrayNode>(graph.at(MemberValue(skins, "_items").node)).values;
    // Grows the array from 4 to 16 slots but leaves _size alone. The 77s in the spare slots must
    // not show up among the skins, which the final comparison with the player checks.
    items.resize(16, Primitive::Int32(77));
    for (NodeId id = 0; id < graph.size(); ++id)
    {
        // Objects with an empty library name are left out, so only classes that already belong to
        // a library are moved to another.
        if (auto* object = std::get_if<ClassNode>(&graph.at(id)); object && !object->layout->library.empty())
        {
            ChangeLayout(*object, [](ClassLayout& _l) { _l.library = "Assembly-CSharp, Version=0.0.0.0"; });
        }
    }
    const WriteResult written = WriteGraph(graph);
    ASSERT_TRUE(written.ok()) << written.error;
    const DecodedSave decoded = DecodeSaveFile(written.bytes);
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(std::get<PlayerDynamicData>(*decoded.record), player);
}
