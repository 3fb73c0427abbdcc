// Writes the seed corpus of the save reader's fuzz target: valid files made by our own
// writer, so the corpus is rebuilt from source and never committed as blobs.
//   fuzz_save_seeds DIR

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"
#include "game/core/SaveGraphs.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace jetwash;

using namespace engine::nrbf;

namespace
{

PlayerDynamicData PlayerWithGuns()
{
    PlayerDynamicData player;
    player.SetCoins(48250);
    player.SetTickets(7);
    player.SetCompletedStoryLevel(11);
    player.SetCompletedChallengeLevel(4);
    for (int gun = 1; gun < 8; ++gun)
    {
        for (int skin = 0; skin <= gun % 4; ++skin)
        {
            player.AddPurchasedGunSkin(gun, skin);
        }
    }
    player.SetSelectedSkinIndex(5, 0);
    player.SetCurrentGunIndex(6);
    return player;
}

GameData LevelState(int _objects)
{
    GameData level(_objects);
    for (int i = 0; i < _objects; i += 3)
    {
        level.cleanedObjects[static_cast<size_t>(i)] = true;
    }
    level.playerPos = {12.5f, 0.25f, -40.0f};
    level.playerRot = {0.0f, 215.5f, 0.0f};
    level.isSit = _objects % 2 == 1;
    return level;
}

// Records the two save types never hold, so the fuzzer starts from every record kind the
// reader knows: strings inline and shared, string and object arrays with null runs, a typed
// primitive in an Object member, an array of classes, primitives of every width, a struct
// inside a struct, and a class described once and reused.
Graph MixedGraph()
{
    Graph graph;
    const NodeId name = graph.Add(StringNode{"Jetwash yard"});
    const NodeId names = graph.Add(ObjectArrayNode{TypeInfo::ForString(), {Value::Ref(name), Value::Null()}});
    const NodeId inner = ClassBuilder("Vector3", "Jetwash")
                             .AddPrimitive("x", Primitive::Single(1.0f))
                             .AddPrimitive("y", Primitive::Single(-2.0f))
                             .AddPrimitive("z", Primitive::Single(3.5f))
                             .Build(graph, true);
    const NodeId pose = ClassBuilder("Pose", "Jetwash")
                            .Add("at", TypeInfo::ForClass("Vector3", "Jetwash"), Value::Ref(inner))
                            .AddPrimitive("scale", Primitive::Double(0.5))
                            .Build(graph, true);
    std::vector<Value> leaves;
    for (std::uint8_t i = 0; i < 3; ++i)
    {
        leaves.push_back(Value::Ref(ClassBuilder("Leaf", "Jetwash")
                                        .AddPrimitive("v", Primitive::Byte(i))
                                        .AddPrimitive("big", Primitive::Int64(-1 - i))
                                        .Build(graph)));
    }
    leaves.insert(leaves.end(), 300, Value::Null());
    const NodeId leafArray =
        graph.Add(ObjectArrayNode{TypeInfo::ForClass("Leaf", "Jetwash"), std::move(leaves)});
    std::vector<Value> loose(2, Value::Null());
    loose.push_back(Value::Of(Primitive::Int32(42)));
    loose.push_back(Value::Ref(name));
    const NodeId objects = graph.Add(ObjectArrayNode{TypeInfo::ForObject(), std::move(loose)});
    PrimitiveArrayNode shorts{PrimitiveType::Int16, {}};
    for (std::uint16_t v : {1, 2, 65535})
    {
        shorts.values.push_back({PrimitiveType::Int16, v});
    }
    const NodeId shortArray = graph.Add(std::move(shorts));
    graph.root = ClassBuilder("Mixed", "Jetwash")
                     .Add("title", TypeInfo::ForString(), Value::Ref(name))
                     .Add("names", TypeInfo::ForStringArray(), Value::Ref(names))
                     .Add("pose", TypeInfo::ForClass("Pose", "Jetwash"), Value::Ref(pose))
                     .Add("leaves", TypeInfo::ForClass("Leaf[]", "Jetwash"), Value::Ref(leafArray))
                     .Add("objects", TypeInfo::ForObjectArray(), Value::Ref(objects))
                     .Add("shorts", TypeInfo::ForPrimitiveArray(PrimitiveType::Int16), Value::Ref(shortArray))
                     .Add("boxed", TypeInfo::ForObject(), Value::Of(Primitive::Boolean(true)))
                     .AddPrimitive("flag", Primitive::Boolean(false))
                     .Build(graph);
    return graph;
}

// Graphs at the reader's limits, so the fuzzer starts next to them: structs nested past the
// depth limit and more values than any graph may hold. A file past the record limit is left
// out: at 64 KB and more it runs sixty times slower than the others and halves what a short
// run covers; the length cap lets the fuzzer grow towards it in long runs.
Graph DeepStructs(int _depth)
{
    Graph graph;
    NodeId inner =
        ClassBuilder("Link", "Jetwash").AddPrimitive("end", Primitive::Int32(7)).Build(graph, true);
    for (int i = 1; i < _depth; ++i)
    {
        inner =
            ClassBuilder("Link" + std::to_string(i), "Jetwash")
                .Add("next", TypeInfo::ForClass("Link" + std::to_string(i - 1), "Jetwash"), Value::Ref(inner))
                .Build(graph, true);
    }
    graph.root = ClassBuilder("Chain", "Jetwash")
                     .Add("first", TypeInfo::ForClass("Link" + std::to_string(_depth - 1), "Jetwash"),
                          Value::Ref(inner))
                     .Build(graph);
    return graph;
}

// An array longer than the value limit, with enough bytes of text that the null budget allows
// it: refused when its length is read, so the seed stays cheap to run.
Graph ManyValues(size_t _values)
{
    Graph graph;
    const NodeId padding = graph.Add(StringNode{std::string(_values / 60, 'p')});
    std::vector<Value> entries(_values, Value::Null());
    entries.front() = Value::Ref(padding);
    graph.root = graph.Add(ObjectArrayNode{TypeInfo::ForObject(), std::move(entries)});
    return graph;
}

bool Write(const std::filesystem::path& _dir, const std::string& _name, const engine::Bytes& _bytes)
{
    const engine::FileResult result = engine::WriteFileAtomically(_dir / _name, _bytes);
    if (!result.ok)
    {
        std::fprintf(stderr, "fuzz_save_seeds: cannot write %s: %s\n", _name.c_str(), result.error.c_str());
    }
    return result.ok;
}

} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_save_seeds DIR\n");
        return 2;
    }
    engine::Debug::SetLogEnabled(false); // the records log as they are made
    const std::filesystem::path dir = _argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    PlayerDynamicData noGuns(0, 0, 0, 0, 0, {});
    PlayerDynamicData noSkins(5, 1, 3, 2, 1, {PurchasedGunData{3, 0, {}}, PurchasedGunData{4, 0, {}}});
    const WriteResult mixed = WriteGraph(MixedGraph());
    if (!mixed.ok())
    {
        std::fprintf(stderr, "fuzz_save_seeds: cannot write the mixed graph: %s\n", mixed.error.c_str());
        return 1;
    }
    const ReadLimits limits;
    const WriteResult deep = WriteGraph(DeepStructs(static_cast<int>(limits.maxDepth) + 2));
    const WriteResult values = WriteGraph(ManyValues(limits.maxValues + 16));
    for (const WriteResult* written : {&deep, &values})
    {
        if (!written->ok())
        {
            std::fprintf(stderr, "fuzz_save_seeds: cannot write a graph at the limits: %s\n",
                         written->error.c_str());
            return 1;
        }
    }
    const bool ok = Write(dir, "deep_structs", deep.bytes) && Write(dir, "many_values", values.bytes) &&
                    Write(dir, "player_new", EncodeSaveFile(PlayerDynamicData())) &&
                    Write(dir, "player_guns", EncodeSaveFile(PlayerWithGuns())) &&
                    Write(dir, "player_no_guns", EncodeSaveFile(noGuns)) &&
                    Write(dir, "player_no_skins", EncodeSaveFile(noSkins)) &&
                    Write(dir, "level", EncodeSaveFile(LevelState(13))) &&
                    Write(dir, "level_empty", EncodeSaveFile(GameData())) && Write(dir, "mixed", mixed.bytes);
    return ok ? 0 : 1;
}
