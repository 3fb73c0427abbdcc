/*
 * Maps the two saved records, the player's progress and a level's state, to .NET binary-format
 * object graphs and back. EncodeSaveFile picks PlayerGraph or LevelGraph, which fill a
 * GraphEncoder's graph from the leaves up and set its root, and the graph is then written out as
 * bytes. DecodeSaveFile reads bytes under kSaveLimits and lets the root's class name choose
 * between GraphDecoder's Player and Level. Reading finds members by name and checks their declared
 * types; the first failure is kept in the decoder's error and returned in place of a record.
 */
#include "game/core/SaveGraphs.h"

#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"
#include "game/core/SaveGraphsFormat.h"
#include "game/core/VectorSurrogates.h"

#include <limits>
#include <string_view>

namespace jetwash
{

using engine::nrbf::BinaryType;
using engine::nrbf::ClassBuilder;
using engine::nrbf::ClassNode;
using engine::nrbf::Graph;
using engine::nrbf::NodeId;
using engine::nrbf::ObjectArrayNode;
using engine::nrbf::Primitive;
using engine::nrbf::PrimitiveArrayNode;
using engine::nrbf::PrimitiveType;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;

namespace
{

const std::string kLibrary(save_names::kLibrary);
const std::string kListPrefix(save_names::kListPrefix);
const std::string kGunListName(save_names::kGunListName);
const std::string kIntListName(save_names::kIntListName);

// ReadGraph holds the raw file to these limits; maxValues serves a second time as GraphDecoder's
// budget for the list items it copies out.
constexpr engine::nrbf::ReadLimits kSaveLimits{.maxRecords = save_names::kMaxRecords,
                                               .maxValues = save_names::kMaxValues,
                                               .maxDepth = 8,
                                               .maxNameLength = save_names::kMaxNameLength,
                                               .maxMembers = 64};

// A list grown by Add calls only: capacity 0, then 4, doubling.
int ListCapacity(size_t _count)
{
    if (_count == 0)
    {
        return 0;
    }
    // Five items give 4, then 8, so the array is written with three unused slots after the items.
    size_t capacity = 4;
    while (capacity < _count)
    {
        capacity *= 2;
    }
    return static_cast<int>(capacity);
}

// Builds the graph of one record. Empty lists of one element type share one empty array, as
// .NET's lists share their static empty array.
class GraphEncoder
{
public:
    Graph graph;

    NodeId IntList(const std::vector<int>& _values)
    {
        NodeId items = 0;
        if (_values.empty())
        {
            // Added on first need, so a record without empty lists carries no stray empty array;
            // later empty lists refer to the same node.
            if (!emptyInts)
            {
                emptyInts = graph.Add(PrimitiveArrayNode{PrimitiveType::Int32, {}});
            }
            items = *emptyInts;
        }
        else
        {
            PrimitiveArrayNode array{PrimitiveType::Int32, {}};
            // The slots past the last item stay 0, as in a .NET list's spare capacity. The list's
            // _size tells a reader where the items end.
            array.values.assign(static_cast<size_t>(ListCapacity(_values.size())), Primitive::Int32(0));
            for (size_t i = 0; i < _values.size(); ++i)
            {
                array.values[i] = Primitive::Int32(_values[i]);
            }
            items = graph.Add(std::move(array));
        }
        return ListObject(kIntListName, TypeInfo::ForPrimitiveArray(PrimitiveType::Int32), items,
                          _values.size());
    }

    NodeId GunList(const std::vector<PurchasedGunData>& _guns)
    {
        // Entries first, so that building them cannot move the array being filled.
        std::vector<NodeId> entries;
        for (const PurchasedGunData& gun : _guns)
        {
            entries.push_back(Gun(gun));
        }
        NodeId items = 0;
        // The first empty list takes the else branch, where capacity 0 makes an empty array whose
        // id is kept; later empty lists reuse that id.
        if (_guns.empty() && emptyGuns)
        {
            items = *emptyGuns;
        }
        else
        {
            ObjectArrayNode array;
            array.elementType = TypeInfo::ForClass("PurchasedGunData", kLibrary);
            array.elements.assign(static_cast<size_t>(ListCapacity(_guns.size())), Value::Null());
            for (size_t i = 0; i < entries.size(); ++i)
            {
                array.elements[i] = Value::Ref(entries[i]);
            }
            items = graph.Add(std::move(array));
            if (_guns.empty())
            {
                emptyGuns = items;
            }
        }
        return ListObject(kGunListName, TypeInfo::ForClass("PurchasedGunData[]", kLibrary), items,
                          _guns.size());
    }

    NodeId Vector(const engine::Vector3& _value)
    {
        ClassBuilder vector("Vector3", kLibrary);
        // The surrogate adds the members here and reads them back in GraphDecoder::Vector, so the
        // layout of a vector is settled in one place.
        Vector3Surrogate::GetObjectData(_value, vector);
        return vector.Build(graph, true);
    }

private:
    NodeId Gun(const PurchasedGunData& _gun)
    {
        // Built before the gun itself, because the gun's member needs the list's id to refer to
        // it.
        const NodeId skins = IntList(_gun.purchasedSkinIndexes);
        return ClassBuilder("PurchasedGunData", kLibrary)
            .AddPrimitive("gunIndex", Primitive::Int32(_gun.gunIndex))
            .AddPrimitive("selectedSkinIndex", Primitive::Int32(_gun.selectedSkinIndex))
            .Add("purchasedSkinIndexes", TypeInfo::ForSystemClass(kIntListName), Value::Ref(skins))
            .Build(graph);
    }

    // Writes the three members that ListShape later asks for. A list of 3 guns gets _size 3 and
    // _version 3, while its _items array is 4 long.
    NodeId ListObject(const std::string& _name, TypeInfo _itemsType, NodeId _items, size_t _count)
    {
        const int count = static_cast<int>(_count);
        return ClassBuilder(_name, "")
            .Add("_items", std::move(_itemsType), Value::Ref(_items))
            .AddPrimitive("_size", Primitive::Int32(count))
            .AddPrimitive("_version", Primitive::Int32(count)) // one change per Add
            .Build(graph);
    }

    std::optional<NodeId> emptyInts;
    std::optional<NodeId> emptyGuns;
};

Graph PlayerGraph(const PlayerDynamicData& _player)
{
    GraphEncoder encoder;
    // The list goes into the graph ahead of the root, whose last member refers to it by id.
    const NodeId guns = encoder.GunList(_player.GetPurchasedGunData());
    // The members follow the record's save-file order. The decoder below finds them by name, so a
    // renamed member here must be renamed there too.
    encoder.graph.root =
        ClassBuilder("PlayerDynamicData", kLibrary)
            .AddPrimitive("coins", Primitive::Int32(_player.GetCoins()))
            .AddPrimitive("tickets", Primitive::Int32(_player.GetTickets()))
            .AddPrimitive("currentGunIndex", Primitive::Int32(_player.GetCurrentGunIndex()))
            .AddPrimitive("completedStoryLevel", Primitive::Int32(_player.GetCompletedStoryLevel()))
            .AddPrimitive("completedChallengeLevel", Primitive::Int32(_player.GetCompletedChallengeLevel()))
            .Add("purchasedGunData", TypeInfo::ForSystemClass(kGunListName), Value::Ref(guns))
            .Build(encoder.graph);
    // The move is needed: graph is a member of a local, not a local itself, so a plain return
    // would copy the whole graph.
    return std::move(encoder.graph);
}

Graph LevelGraph(const GameData& _level)
{
    GraphEncoder encoder;
    // A plain array rather than a list: it holds exactly one flag per object, with no spare slots
    // and no separate size.
    PrimitiveArrayNode flags{PrimitiveType::Boolean, {}};
    for (const bool cleaned : _level.cleanedObjects)
    {
        flags.values.push_back(Primitive::Boolean(cleaned));
    }
    // The root is added first only for readability of the graph; the writer orders records.
    const NodeId cleaned = encoder.graph.Add(std::move(flags));
    const NodeId position = encoder.Vector(_level.playerPos);
    const NodeId rotation = encoder.Vector(_level.playerRot);
    // Built after the flags and the two vectors, since it refers to all three by id.
    encoder.graph.root =
        ClassBuilder("GameData", kLibrary)
            .Add("cleanedObjects", TypeInfo::ForPrimitiveArray(PrimitiveType::Boolean), Value::Ref(cleaned))
            .Add("playerPos", TypeInfo::ForClass("Vector3", kLibrary), Value::Ref(position))
            .Add("playerRot", TypeInfo::ForClass("Vector3", kLibrary), Value::Ref(rotation))
            .AddPrimitive("isSit", Primitive::Boolean(_level.isSit))
            .Build(encoder.graph);
    return std::move(encoder.graph);
}

// --- reading ---------------------------------------------------------------------------------

// The generic argument's type name of a List`1 class name ("System.Int32" for a list of
// Int32), or empty if the name is not a generic list.
std::string_view ListElementName(std::string_view _className)
{
    if (!_className.starts_with(kListPrefix) || !_className.ends_with("]]"))
    {
        return {};
    }
    // Cuts off the prefix and the closing "]]". If "System.Int32, mscorlib" is left, the cut at
    // the first comma leaves "System.Int32", so the assembly part plays no role when element types
    // are compared.
    std::string_view argument =
        _className.substr(kListPrefix.size(), _className.size() - kListPrefix.size() - 2);
    const size_t comma = argument.find(',');
    if (comma != std::string_view::npos)
    {
        argument = argument.substr(0, comma);
    }
    while (!argument.empty() && argument.back() == ' ')
    {
        argument.remove_suffix(1);
    }
    return argument;
}

// Compares the kind and the class name but not the library, so a class counts as the same
// whichever library the file names for it.
bool IsClassType(const TypeInfo& _type, std::string_view _name)
{
    return (_type.kind == BinaryType::Class || _type.kind == BinaryType::SystemClass) &&
           _type.className == _name;
}

bool IsListType(const TypeInfo& _type, std::string_view _element)
{
    return (_type.kind == BinaryType::Class || _type.kind == BinaryType::SystemClass) &&
           ListElementName(_type.className) == _element;
}

// Turns the nodes of one graph into a record. Use a new decoder for each file: the error and the
// item budget carry over from call to call. Methods that fail leave their reason in error and
// return false, null or an empty optional.
class GraphDecoder
{
public:
    explicit GraphDecoder(const Graph& _graph) : graph(_graph) {}

    std::string error;

    std::optional<PlayerDynamicData> Player(const ClassNode& _node)
    {
        int coins = 0;
        int tickets = 0;
        int currentGun = 0;
        int story = 0;
        int challenge = 0;
        const ClassNode* list = nullptr;
        // The chain stops at the first member that fails, so the error names that member.
        if (!Int(_node, "coins", coins) || !Int(_node, "tickets", tickets) ||
            !Int(_node, "currentGunIndex", currentGun) || !Int(_node, "completedStoryLevel", story) ||
            !Int(_node, "completedChallengeLevel", challenge) ||
            !Object(
                _node, "purchasedGunData",
                [](const TypeInfo& _t) { return IsListType(_t, "PurchasedGunData"); }, list))
        {
            return std::nullopt;
        }
        std::vector<Value> entries;
        // A null list passes Object and reads as no guns; it is not an error.
        if (list && !ListItems(*list, "PurchasedGunData", entries))
        {
            return std::nullopt;
        }
        std::vector<PurchasedGunData> guns;
        for (const Value& entry : entries)
        {
            const ClassNode* gun = graph.Get<ClassNode>(entry);
            // The array's declared element type says nothing certain about the object behind each
            // reference, so every entry's own class is checked before its members are read.
            if (!gun || gun->layout->name != "PurchasedGunData")
            {
                Fail(entry.IsNull() ? "a null entry in purchasedGunData"
                                    : "purchasedGunData holds a class other than PurchasedGunData");
                return std::nullopt;
            }
            PurchasedGunData data;
            const ClassNode* skins = nullptr;
            if (!Int(*gun, "gunIndex", data.gunIndex) ||
                !Int(*gun, "selectedSkinIndex", data.selectedSkinIndex) ||
                !Object(
                    *gun, "purchasedSkinIndexes",
                    [](const TypeInfo& _t) { return IsListType(_t, "System.Int32"); }, skins))
            {
                return std::nullopt;
            }
            if (skins && !IntItems(*skins, data.purchasedSkinIndexes))
            {
                return std::nullopt;
            }
            guns.push_back(std::move(data));
        }
        // The numbers are passed on as the file has them. A gunIndex of 99 decodes without
        // complaint; comparing it with the gun catalogue is the work of CheckPlayerRecord.
        return PlayerDynamicData(coins, tickets, currentGun, story, challenge, std::move(guns));
    }

    std::optional<GameData> Level(const ClassNode& _node)
    {
        GameData level;
        const Value* flags =
            Member(_node, "cleanedObjects",
                   [](const TypeInfo& _t) {
                       return _t.kind == BinaryType::PrimitiveArray && _t.primitive == PrimitiveType::Boolean;
                   });
        if (!flags || !Vector(_node, "playerPos", level.playerPos) ||
            !Vector(_node, "playerRot", level.playerRot) || !Bool(_node, "isSit", level.isSit))
        {
            return std::nullopt;
        }
        // A null array adds no flags and still gives a level state.
        if (const auto* array = graph.Get<PrimitiveArrayNode>(*flags))
        {
            level.cleanedObjects.reserve(array->values.size());
            for (const Primitive& flag : array->values)
            {
                level.cleanedObjects.push_back(flag.AsBoolean());
            }
        }
        return level;
    }

    bool Fail(std::string _message)
    {
        // The first message wins. A failure deep in a list is reported with its own cause, and
        // whatever callers add on the way out is dropped. Returning false lets them write "return
        // Fail(...)".
        if (error.empty())
        {
            error = std::move(_message);
        }
        return false;
    }

private:
    // Finds a member by name and lets _fits judge its declared type. The value itself is not
    // looked at, so for a class or array member the result may still be a null value or refer to
    // another kind of node; callers check that.
    template <typename Fits> const Value* Member(const ClassNode& _node, std::string_view _name, Fits _fits)
    {
        const int index = _node.layout->IndexOf(_name);
        if (index < 0)
        {
            Fail("class " + _node.layout->name + " has no member '" + std::string(_name) + "'");
            return nullptr;
        }
        const auto& member = _node.layout->members[static_cast<size_t>(index)];
        if (!_fits(member.type))
        {
            Fail("member '" + member.name + "' of class " + _node.layout->name + " has the wrong type (" +
                 engine::nrbf::Describe(member.type) + ")");
            return nullptr;
        }
        return &_node.values[static_cast<size_t>(index)];
    }

    const Value* PrimitiveMember(const ClassNode& _node, std::string_view _name, PrimitiveType _type)
    {
        return Member(_node, _name, [_type](const TypeInfo& _t) { return _t.IsPrimitive(_type); });
    }

    bool Int(const ClassNode& _node, std::string_view _name, int& _out)
    {
        // _out is written only on success; a missing member or one of another type leaves it as it
        // was.
        const Value* value = PrimitiveMember(_node, _name, PrimitiveType::Int32);
        if (value)
        {
            _out = value->primitive.AsInt32();
        }
        return value != nullptr;
    }

    bool Bool(const ClassNode& _node, std::string_view _name, bool& _out)
    {
        const Value* value = PrimitiveMember(_node, _name, PrimitiveType::Boolean);
        if (value)
        {
            _out = value->primitive.AsBoolean();
        }
        return value != nullptr;
    }

    // A class-typed member; _out stays null for a null value.
    template <typename Fits>
    bool Object(const ClassNode& _node, std::string_view _name, Fits _fits, const ClassNode*& _out)
    {
        const Value* value = Member(_node, _name, _fits);
        if (!value)
        {
            return false;
        }
        _out = graph.Get<ClassNode>(*value);
        // Null has been let through as "no object". What fails here is a value that is there but
        // is not a class node, such as a reference to an array.
        if (!value->IsNull() && !_out)
        {
            return Fail("member '" + std::string(_name) + "' of class " + _node.layout->name +
                        " is not an object");
        }
        return true;
    }

    bool Vector(const ClassNode& _node, std::string_view _name, engine::Vector3& _out)
    {
        const ClassNode* vector = nullptr;
        if (!Object(
                _node, _name, [](const TypeInfo& _t) { return IsClassType(_t, "Vector3"); }, vector))
        {
            return false;
        }
        // Unlike a list, a position or rotation has no sensible empty form, so null is refused
        // here although Object accepts it.
        if (!vector)
        {
            return Fail("member '" + std::string(_name) + "' of class " + _node.layout->name + " is null");
        }
        // Object compared the declared type; this compares the class of the object actually
        // referred to.
        if (vector->layout->name != "Vector3")
        {
            return Fail("member '" + std::string(_name) + "' holds a " + vector->layout->name +
                        ", not a Vector3");
        }
        std::string reason;
        const std::optional<engine::Vector3> value = Vector3Surrogate::SetObjectData(*vector, &reason);
        if (!value)
        {
            // Passing the surrogate's reason through Fail keeps the rule that the earliest error
            // stands.
            return Fail(std::move(reason));
        }
        _out = *value;
        return true;
    }

    // The list's _size and its _items node; the items must be at least _size long.
    bool ListShape(const ClassNode& _list, std::string_view _element, size_t& _size, const Value*& _items,
                   bool _primitive)
    {
        // The owner's member only declares a list type, so the list object's own class name is
        // checked again before its members are used.
        if (ListElementName(_list.layout->name) != _element)
        {
            return Fail("expected a list of " + std::string(_element) + ", found " + _list.layout->name);
        }
        // The name GunList gives its array type: "PurchasedGunData[]" for guns. Lists of Int32
        // take the primitive branch below and do not use it.
        const std::string arrayName = std::string(_element) + "[]";
        _items = Member(_list, "_items",
                        [&](const TypeInfo& _t)
                        {
                            return _primitive ? _t.kind == BinaryType::PrimitiveArray &&
                                                    _t.primitive == PrimitiveType::Int32
                                              : IsClassType(_t, arrayName);
                        });
        int size = 0;
        int version = 0;
        // _version has to be present as an Int32, but its value is not used.
        if (!_items || !Int(_list, "_size", size) || !Int(_list, "_version", version))
        {
            return false;
        }
        // Checked before the cast, which would turn -1 into the largest size_t.
        if (size < 0)
        {
            return Fail("a list of " + std::string(_element) + " has a negative size");
        }
        _size = static_cast<size_t>(size);
        return true;
    }

    bool ListItems(const ClassNode& _list, std::string_view _element, std::vector<Value>& _out)
    {
        size_t size = 0;
        const Value* items = nullptr;
        if (!ListShape(_list, _element, size, items, false))
        {
            return false;
        }
        const auto* array = graph.Get<ObjectArrayNode>(*items);
        const size_t length = array ? array->elements.size() : 0;
        // A null _items counts as length 0, so it passes only with _size 0. A size of 3 in an
        // array of 4 is normal spare capacity; 5 in 4 is refused. A reference to something other
        // than an object array fails whatever the size.
        if ((items->IsNode() && !array) || size > length)
        {
            return Fail("a list of " + std::string(_element) + " holds " + std::to_string(size) +
                        " items in an array of " + std::to_string(length));
        }
        // Charged before the copy, so that a list over the budget costs no memory.
        if (!TakeItems(size))
        {
            return false;
        }
        if (array)
        {
            // Takes the first _size elements only. The spare slots behind them are null and would
            // make Player report a null entry.
            _out.assign(array->elements.begin(), array->elements.begin() + static_cast<std::ptrdiff_t>(size));
        }
        return true;
    }

    bool IntItems(const ClassNode& _list, std::vector<int>& _out)
    {
        size_t size = 0;
        const Value* items = nullptr;
        if (!ListShape(_list, "System.Int32", size, items, true))
        {
            return false;
        }
        const auto* array = graph.Get<PrimitiveArrayNode>(*items);
        const size_t length = array ? array->values.size() : 0;
        if (size > length)
        {
            return Fail("a list of System.Int32 holds " + std::to_string(size) + " items in an array of " +
                        std::to_string(length));
        }
        if (!TakeItems(size))
        {
            return false;
        }
        _out.clear();
        // If array is null, the length check above has already forced size to 0, so the loop does
        // not touch it.
        for (size_t i = 0; i < size; ++i)
        {
            _out.push_back(array->values[i].AsInt32());
        }
        return true;
    }

    // References let one list stand in many places, so a small file could decode to a huge
    // record; the items decoded in all are held to what a save file may hold.
    bool TakeItems(size_t _count)
    {
        // Comparing before subtracting keeps the unsigned budget from wrapping below zero. Each
        // use of a shared list is charged: 50 guns that refer to one list of 1,000 skins cost
        // 50,000 items, plus 50 for the guns.
        if (_count > itemBudget)
        {
            return Fail("the file's lists hold more than " + std::to_string(kSaveLimits.maxValues) +
                        " items in all");
        }
        itemBudget -= _count;
        return true;
    }

    // Held by reference, so the graph has to outlive the decoder.
    const Graph& graph;
    size_t itemBudget = kSaveLimits.maxValues;
};

} // namespace

engine::Bytes EncodeSaveFile(const SavedRecord& _record)
{
    // Whatever is not a player record is taken as level state. A further alternative in
    // SavedRecord needs a branch of its own, since std::get throws when the variant holds
    // something else.
    const Graph graph = std::holds_alternative<PlayerDynamicData>(_record)
                            ? PlayerGraph(std::get<PlayerDynamicData>(_record))
                            : LevelGraph(std::get<GameData>(_record));
    // Our own graphs always fit the format; an error here would be a fault in the mapping.
    return engine::nrbf::WriteGraph(graph).bytes;
}

DecodedSave DecodeSaveFile(const engine::Bytes& _bytes)
{
    DecodedSave result;
    engine::nrbf::ReadResult read = engine::nrbf::ReadGraph(_bytes, kSaveLimits);
    if (!read.graph)
    {
        result.error = std::move(read.error);
        return result;
    }
    const Graph& graph = *read.graph;
    const ClassNode* root = graph.Get<ClassNode>(graph.root);
    // A well-formed file may have an array or another node as its root, which has no class name to
    // choose by.
    if (!root)
    {
        result.error =
            "the file holds a " + engine::nrbf::DescribeNode(graph.at(graph.root)) + ", not a record";
        return result;
    }
    // The decoder refers to the graph inside read, which stays alive until this function returns.
    GraphDecoder decoder(graph);
    if (root->layout->name == "PlayerDynamicData")
    {
        if (auto player = decoder.Player(*root))
        {
            result.record = std::move(*player);
        }
    }
    else if (root->layout->name == "GameData")
    {
        if (auto level = decoder.Level(*root))
        {
            result.record = std::move(*level);
        }
    }
    else
    {
        decoder.Fail("the file holds a " + root->layout->name + ", not a player record or level state");
    }
    // An empty record means that Player, Level or the Fail call above has left a reason in the
    // decoder; a result therefore carries either a record or that error.
    if (!result.record)
    {
        result.error = std::move(decoder.error);
    }
    return result;
}

} // namespace jetwash
