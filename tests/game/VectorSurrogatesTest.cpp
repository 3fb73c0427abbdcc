/*
 * Checks that vectors and rotations survive being saved: a surrogate writes the components as
 * named members, the class goes through real bytes, and the surrogate reads it back. The second
 * test builds classes by hand to show that a lacking or wrongly typed member gives no value and a
 * message naming it.
 */
#include "game/core/VectorSurrogates.h"

#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"

#include <gtest/gtest.h>

using namespace jetwash;

namespace
{

using engine::nrbf::ClassBuilder;
using engine::nrbf::ClassNode;
using engine::nrbf::Graph;
using engine::nrbf::Primitive;

// The class written to bytes and read back, as a save file would carry it.
ClassNode ThroughAFile(ClassBuilder _builder)
{
    Graph graph;
    graph.root = _builder.Build(graph);
    const engine::nrbf::WriteResult written = engine::nrbf::WriteGraph(graph);
    EXPECT_TRUE(written.ok()) << written.error;
    engine::nrbf::ReadResult read = engine::nrbf::ReadGraph(written.bytes);
    EXPECT_TRUE(read.graph) << read.error;
    // The node is copied out because the graph ends with this function. After a failed read,
    // already reported above, an empty node is returned so nothing null is dereferenced.
    return read.graph ? *read.graph->Get<ClassNode>(read.graph->root) : ClassNode{};
}

TEST(VectorSurrogates, WriteTheComponentsInOrderAndReadThemBack)
{
    ClassBuilder vector("Vector3", "Jetwash");
    Vector3Surrogate::GetObjectData({1.5f, -2.0f, 1e-3f}, vector);
    const ClassNode readVector = ThroughAFile(std::move(vector));
    ASSERT_EQ(readVector.layout->members.size(), 3u);
    EXPECT_EQ(readVector.layout->members[2].name, "z");
    EXPECT_EQ(Vector3Surrogate::SetObjectData(readVector), engine::Vector3(1.5f, -2.0f, 1e-3f));

    const engine::Quaternion turn = engine::Euler(10.0f, 200.0f, -30.0f);
    ClassBuilder rotation("Quaternion", "Jetwash");
    QuaternionSurrogate::GetObjectData(turn, rotation);
    const ClassNode readRotation = ThroughAFile(std::move(rotation));
    ASSERT_EQ(readRotation.layout->members.size(), 4u);
    EXPECT_EQ(readRotation.layout->members[3].name, "w");
    const std::optional<engine::Quaternion> back = QuaternionSurrogate::SetObjectData(readRotation);
    ASSERT_TRUE(back);
    // Compared one by one and without tolerance: single floats are stored as they are, so nothing
    // may be rounded on the way.
    EXPECT_EQ(back->x, turn.x);
    EXPECT_EQ(back->y, turn.y);
    EXPECT_EQ(back->z, turn.z);
    EXPECT_EQ(back->w, turn.w);
}

TEST(VectorSurrogates, AMissingOrMistypedComponentIsAnError)
{
    // Both halves share this string, so the second message must replace the first and not be added
    // to it.
    std::string error;
    ClassBuilder noW("Quaternion", "Jetwash");
    noW.AddPrimitive("x", Primitive::Single(0))
        .AddPrimitive("y", Primitive::Single(0))
        .AddPrimitive("z", Primitive::Single(0));
    EXPECT_FALSE(QuaternionSurrogate::SetObjectData(ThroughAFile(std::move(noW)), &error));
    EXPECT_EQ(error, "class Quaternion has no member 'w'");

    ClassBuilder doubleY("Vector3", "Jetwash");
    // Only y has the wrong type. A double is refused and not narrowed to a float.
    doubleY.AddPrimitive("x", Primitive::Single(0))
        .AddPrimitive("y", Primitive::Double(0))
        .AddPrimitive("z", Primitive::Single(0));
    EXPECT_FALSE(Vector3Surrogate::SetObjectData(ThroughAFile(std::move(doubleY)), &error));
    EXPECT_EQ(error, "member 'y' of class Vector3 has the wrong type (Double)");
}

} // namespace
