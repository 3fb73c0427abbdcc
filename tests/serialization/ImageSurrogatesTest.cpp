/*
 * Checks that a small image stored as a serialized class node comes back as the same texture, and
 * that a sprite can be read from that very node. GetObjectData fills a ClassBuilder, Build puts
 * the node into a graph, and SetObjectData turns a node back into an object. One test sends the
 * graph through written bytes first; the other alters the node in place to provoke a refusal.
 */
#include "game/core/ImageSurrogates.h"
#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"

#include <gtest/gtest.h>

using namespace jetwash;

using namespace engine::nrbf;

namespace
{

engine::Image Checker()
{
    // Three by two pixels of four bytes give 24 bytes. The second channel, 40 * i, differs for
    // each pixel and peaks at 200, so swapped pixels would show and the cast loses nothing.
    engine::Image image{3, 2, {}};
    for (int i = 0; i < 6; ++i)
    {
        const std::uint8_t v = i % 2 ? 255 : 0;
        image.rgba.insert(image.rgba.end(), {v, static_cast<std::uint8_t>(40 * i), 7, 255});
    }
    return image;
}

} // namespace

// Through a real file: the members survive writing and reading, and the pixels come back.
TEST(ImageSurrogates, TextureAndSpriteRoundTripThroughAFile)
{
    Graph graph;
    ClassBuilder info("SerializeTexture", "Jetwash");
    ASSERT_TRUE(TextureSurrogate::GetObjectData(Checker(), info));
    graph.root = info.Build(graph);
    const WriteResult written = WriteGraph(graph);
    ASSERT_TRUE(written.ok()) << written.error;
    const ReadResult read = ReadGraph(written.bytes);
    ASSERT_TRUE(read.graph) << read.error;
    const ClassNode& node = *read.graph->Get<ClassNode>(read.graph->root);
    EXPECT_EQ(node.layout->members[0].name, "x");
    EXPECT_EQ(node.layout->members[3].name, "byte0");
    // Three members come before the pixel bytes, which then take one member each: 24 + 3 = 27
    // values here.
    EXPECT_EQ(FindMember(node, "byteSize")->primitive.AsInt32() + 3, static_cast<int>(node.values.size()));

    std::string error;
    const auto texture = TextureSurrogate::SetObjectData(node, &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->rgba, Checker().rgba);
    const auto sprite = ImageSurrogate::SetObjectData(node, &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->rect, engine::Vector4(0, 0, 3, 2));
    EXPECT_EQ(sprite->pivot, engine::Vector2(0, 0));
}

TEST(ImageSurrogates, MemberOfTheWrongTypeIsAnInvalidCast)
{
    Graph graph;
    ClassBuilder info("SerializeTexture", "Jetwash");
    ASSERT_TRUE(TextureSurrogate::GetObjectData(Checker(), info));
    NodeId id = info.Build(graph);
    auto& node = std::get<ClassNode>(graph.at(id));
    // The layout is held through a shared pointer, so the change goes into a copy that only this
    // node uses.
    auto layout = std::make_shared<ClassLayout>(*node.layout);
    layout->members[4].type = TypeInfo::ForPrimitive(PrimitiveType::Int32);
    node.layout = layout;
    // byte0 sits at index 3, so index 4 is byte1. Its value changes together with its declared
    // type, keeping the node consistent in itself.
    node.values[4] = Value::Of(Primitive::Int32(1));

    std::string error;
    EXPECT_FALSE(TextureSurrogate::SetObjectData(node, &error));
    EXPECT_EQ(error, "invalid cast: member 'byte1' is Int32, not Byte");
    EXPECT_FALSE(ImageSurrogate::SetObjectData(node, &error));
}
