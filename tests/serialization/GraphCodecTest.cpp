/*
 * Checks the binary graph writer against bytes worked out by hand, and then the writer and reader
 * against each other. A test fills a Graph with nodes, points root at one of them and passes it to
 * WriteGraph. The byte tests fix the order of records and the numbering of objects, which a round
 * trip alone would not pin down. The last test covers graphs that the writer must turn down with
 * an error and no bytes.
 */
#include "NrbfBytes.h"
#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"

#include <gtest/gtest.h>

using namespace engine::nrbf;
using testing_support::NrbfBytes;

namespace
{

// A failed write is recorded but does not stop the test; the caller's comparison then runs on
// whatever bytes came back.
std::vector<std::uint8_t> Written(const Graph& _graph)
{
    WriteResult result = WriteGraph(_graph);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
}

} // namespace

// One string used twice, a boxed primitive and a null: the string is written where first used
// and referenced after, the primitive as MemberPrimitiveTyped.
TEST(GraphWriter, ClassWithStringsAndBoxedValueMatchesHandComputedBytes)
{
    // Ids are given out as records are written: the class is 1, its library 2 and the string 3.
    // The string node is added to the graph first, yet its id follows from where it is first used.
    Graph graph;
    const NodeId text = graph.Add(StringNode{"hi"});
    graph.root = ClassBuilder("A", "L")
                     .AddPrimitive("n", Primitive::Int32(5))
                     .Add("s", TypeInfo::ForString(), Value::Ref(text))
                     .Add("t", TypeInfo::ForString(), Value::Ref(text))
                     .Add("o", TypeInfo::ForObject(), Value::Of(Primitive::Int32(7)))
                     .Add("z", TypeInfo::ForObject(), Value::Null())
                     .Build(graph);

    NrbfBytes expected;
    expected.Header().Library(2, "L");
    expected.U8(5).I32(1).Str("A").I32(5).Str("n").Str("s").Str("t").Str("o").Str("z");
    // One type byte per member comes first: n is primitive, s and t are strings, o and z are
    // objects. Only n needs extra information, the 8 for Int32. The closing 2 is the library of
    // the class.
    expected.U8(0).U8(1).U8(1).U8(2).U8(2).U8(8).I32(2); // types, Int32, library
    // The values follow in member order. n is a bare 5 because its type is already declared, while
    // o is declared as object and so carries a record type and a primitive type before its 7.
    expected.I32(5).U8(6).I32(3).Str("hi").U8(9).I32(3).U8(8).U8(8).I32(7).U8(10);
    expected.End();
    EXPECT_EQ(Written(graph), expected.bytes);
}

// Null runs fold into ObjectNull, ObjectNullMultiple256 and ObjectNullMultiple.
TEST(GraphWriter, FoldsNullRunsInArrays)
{
    Graph graph;
    const NodeId text = graph.Add(StringNode{"x"});
    // The elements are 1 null, the string, 2 nulls, the string and 300 nulls, 305 in all.
    ObjectArrayNode array{TypeInfo::ForObject(), {}};
    array.elements.push_back(Value::Null());
    array.elements.push_back(Value::Ref(text));
    array.elements.insert(array.elements.end(), 2, Value::Null());
    array.elements.push_back(Value::Ref(text));
    array.elements.insert(array.elements.end(), 300, Value::Null());
    graph.root = graph.Add(std::move(array));

    NrbfBytes expected;
    expected.Header().U8(16).I32(1).I32(305);
    // A single null takes record 10. The run of 2 takes record 13 with a one-byte count. The run
    // of 300 is too long for one byte, so it takes record 14 with a four-byte count. With no
    // library in the file, the string gets id 2.
    expected.U8(10).U8(6).I32(2).Str("x").U8(13).U8(2).U8(9).I32(2).U8(14).I32(300).End();
    EXPECT_EQ(Written(graph), expected.bytes);
}

// Objects are written breadth-first in the order their references were written; a struct is
// inline with a negative id; the second object of a class names the first's description.
TEST(GraphWriter, BreadthFirstOrderStructsInlineAndClassReuse)
{
    Graph graph;
    // The leaves hold different values, 1 and 2, so the expected bytes show which one was written
    // first.
    const NodeId leafA = ClassBuilder("Leaf", "L").AddPrimitive("v", Primitive::Byte(1)).Build(graph);
    const NodeId leafB = ClassBuilder("Leaf", "L").AddPrimitive("v", Primitive::Byte(2)).Build(graph);
    const NodeId inner =
        ClassBuilder("Mid", "L").Add("leaf", TypeInfo::ForClass("Leaf", "L"), Value::Ref(leafB)).Build(graph);
    const NodeId point = ClassBuilder("P", "L").AddPrimitive("x", Primitive::Single(1.5f)).Build(graph, true);
    graph.root = ClassBuilder("Root", "L")
                     .Add("mid", TypeInfo::ForClass("Mid", "L"), Value::Ref(inner))
                     .Add("leaf", TypeInfo::ForClass("Leaf", "L"), Value::Ref(leafA))
                     .Add("p", TypeInfo::ForClass("P", "L"), Value::Ref(point))
                     .Build(graph);

    // The ids come out as Root 1, library 2, Mid 3, leafA 4, the struct -5 and leafB 6. leafB
    // comes last because its reference is only written with Mid, after Root is complete.
    NrbfBytes expected;
    expected.Header().Library(2, "L");
    expected.U8(5).I32(1).Str("Root").I32(3).Str("mid").Str("leaf").Str("p").U8(4).U8(4).U8(4);
    // Each member declared as a class adds its class name and library id. The last 2 is the
    // library of Root itself.
    expected.Str("Mid").I32(2).Str("Leaf").I32(2).Str("P").I32(2).I32(2);
    expected.U8(9).I32(3).U8(9).I32(4);
    // The struct's whole record stands where the value of p belongs, in place of a reference. Its
    // id uses up a number from the common count, which is why leafB gets 6.
    expected.U8(5).I32(-5).Str("P").I32(1).Str("x").U8(0).U8(11).I32(2).F32(1.5f);
    expected.U8(5).I32(3).Str("Mid").I32(1).Str("leaf").U8(4).Str("Leaf").I32(2).I32(2).U8(9).I32(6);
    expected.U8(5).I32(4).Str("Leaf").I32(1).Str("v").U8(0).U8(2).I32(2).U8(1);
    // Record 1 gives only the new id 6 and the id 4 of an object with the same layout, followed by
    // the value. Names and types are not repeated.
    expected.U8(1).I32(6).I32(4).U8(2);
    expected.End();
    EXPECT_EQ(Written(graph), expected.bytes);
}

// What the writer produces, the reader gives back: classes, shared nodes, typed arrays,
// strings, structs, every primitive type.
TEST(GraphCodec, RoundTripKeepsStructureAndSharing)
{
    Graph graph;
    // 1 << 40 needs more than 32 bits, so a value cut to Int32 on the way would show.
    const NodeId shared = graph.Add(
        PrimitiveArrayNode{PrimitiveType::Int64, {Primitive::Int64(-1), Primitive::Int64(1LL << 40)}});
    // The accented letter takes two bytes in UTF-8, so the string has 5 characters but 6 bytes,
    // and a length counted in characters would fail.
    const NodeId text = graph.Add(StringNode{"h\xc3\xa9llo"});
    const NodeId point =
        ClassBuilder("P", "L").AddPrimitive("x", Primitive::Double(-0.25)).Build(graph, true);
    // The same struct node is used on both sides of a null, so the struct has to be written inline
    // twice.
    ObjectArrayNode typed{TypeInfo::ForClass("P", "L"),
                          {Value::Ref(point), Value::Null(), Value::Ref(point)}};
    const NodeId typedArray = graph.Add(std::move(typed));
    ObjectArrayNode strings{TypeInfo::ForString(), {Value::Ref(text), Value::Null()}};
    const NodeId stringArray = graph.Add(std::move(strings));
    graph.root = ClassBuilder("Root", "Lib, Version=1.0.0.0")
                     .Add("a", TypeInfo::ForPrimitiveArray(PrimitiveType::Int64), Value::Ref(shared))
                     .Add("b", TypeInfo::ForPrimitiveArray(PrimitiveType::Int64), Value::Ref(shared))
                     .Add("points", TypeInfo::ForClass("P[]", "L"), Value::Ref(typedArray))
                     .Add("names", TypeInfo::ForStringArray(), Value::Ref(stringArray))
                     .Add("text", TypeInfo::ForString(), Value::Ref(text))
                     .AddPrimitive("flag", Primitive::Boolean(true))
                     .AddPrimitive("f", Primitive::Single(3.25f))
                     .AddPrimitive("b8", Primitive{PrimitiveType::SByte, 0x80})
                     .AddPrimitive("u16", Primitive{PrimitiveType::UInt16, 0xbeef})
                     .Build(graph);

    const std::vector<std::uint8_t> bytes = Written(graph);
    // The members names and b8 are not looked up one by one below; the byte comparison at the end
    // covers them.
    ReadResult read = ReadGraph(bytes);
    ASSERT_TRUE(read.graph) << read.error;
    const Graph& back = *read.graph;
    const ClassNode* root = back.Get<ClassNode>(back.root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layout->name, "Root");
    EXPECT_EQ(root->layout->library, "Lib, Version=1.0.0.0");
    EXPECT_EQ(FindMember(*root, "a")->node, FindMember(*root, "b")->node); // still one array
    const auto* longs = back.Get<PrimitiveArrayNode>(*FindMember(*root, "a"));
    ASSERT_NE(longs, nullptr);
    EXPECT_EQ(longs->values[1].AsInt64(), 1LL << 40);
    const auto* points = back.Get<ObjectArrayNode>(*FindMember(*root, "points"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->elements.size(), 3u);
    EXPECT_TRUE(points->elements[1].IsNull());
    // The last element is checked, so reading must have stayed in step through the first struct
    // and the null.
    const ClassNode* p = back.Get<ClassNode>(points->elements[2]);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->valueType);
    // -0.25 has an exact binary form, so plain equality is right here.
    EXPECT_EQ(p->values[0].primitive.AsDouble(), -0.25);
    EXPECT_EQ(back.Get<StringNode>(*FindMember(*root, "text"))->value, "h\xc3\xa9llo");
    EXPECT_TRUE(FindMember(*root, "flag")->primitive.AsBoolean());
    EXPECT_EQ(FindMember(*root, "f")->primitive.AsSingle(), 3.25f);
    EXPECT_EQ(FindMember(*root, "u16")->primitive.bits, 0xbeefu);
    // Written again, the graph read back gives the same bytes.
    EXPECT_EQ(Written(back), bytes);
}

TEST(GraphWriter, RefusesGraphsTheFormatCannotHold)
{
    struct Case
    {
        const char* name;
        std::function<void(Graph&)> build;
        const char* error;
    };
    // Each build function starts from an empty graph. Root 3 and node 9 therefore name nodes that
    // were never added.
    const std::vector<Case> cases = {
        {"no root", [](Graph& _g) { _g.root = 3; }, "no root"},
        {"dangling node",
         [](Graph& _g)
         { _g.root = ClassBuilder("A", "L").Add("m", TypeInfo::ForObject(), Value::Ref(9)).Build(_g); },
         "does not have"},
        {"primitive of the wrong type",
         [](Graph& _g)
         {
             _g.root = ClassBuilder("A", "L")
                           .Add("m", TypeInfo::ForPrimitive(PrimitiveType::Int32),
                                Value::Of(Primitive::Boolean(true)))
                           .Build(_g);
         },
         "does not hold a Int32"},
        {"string where a class is declared",
         [](Graph& _g)
         {
             const NodeId text = _g.Add(StringNode{"s"});
             _g.root =
                 ClassBuilder("A", "L").Add("m", TypeInfo::ForClass("B", "L"), Value::Ref(text)).Build(_g);
         },
         "refers to a string"},
        {"struct containing itself",
         [](Graph& _g)
         {
             // The struct is the first node of an empty graph, so Ref(0) points back at the struct
             // itself. Structs are written inline, so this one would have no end.
             const NodeId self =
                 ClassBuilder("S", "L").Add("s", TypeInfo::ForClass("S", "L"), Value::Ref(0)).Build(_g, true);
             _g.root =
                 ClassBuilder("A", "L").Add("m", TypeInfo::ForClass("S", "L"), Value::Ref(self)).Build(_g);
         },
         "contains itself"},
    };
    for (const Case& c : cases)
    {
        Graph graph;
        c.build(graph);
        const WriteResult result = WriteGraph(graph);
        EXPECT_FALSE(result.ok()) << c.name;
        // A refused graph must leave no partial output that a caller could store by mistake.
        EXPECT_TRUE(result.bytes.empty()) << c.name;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
    }
}
