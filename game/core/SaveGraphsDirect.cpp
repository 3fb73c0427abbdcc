/*
 * Writes and reads save files in one pass over the bytes, without a graph. The encoders append to
 * an Out buffer, working out object ids in advance from the number of guns so that a reference can
 * precede the object it names. The decoders move an In cursor through the one layout they know; a
 * mismatch clears In's ok flag, which nothing sets again, and the result is empty. Fields are
 * consumed strictly in file order, and In::Finish comes last, as it checks the end marker,
 * leftover bytes and repeated ids. An empty result makes DecodeSaveFile turn to the graph.
 */
#include "game/core/SaveGraphsDirect.h"

#include "engine/serialization/ObjectGraph.h"
#include "engine/serialization/RecordTypes.h"
#include "game/core/SaveGraphsFormat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace jetwash
{

using engine::nrbf::BinaryType;
using engine::nrbf::PrimitiveType;
using engine::nrbf::RecordType;
using namespace save_names;

namespace
{

constexpr std::int32_t kLibraryId = 2; // the first id after the root's, as the writer counts

// Each table is used by the encoder and the decoder alike, and its order is the order of the
// values in the file. Reordering a table without the value calls would put numbers under the wrong
// names.
constexpr std::string_view kPlayerMembers[] = {
    "coins",           "tickets", "currentGunIndex", "completedStoryLevel", "completedChallengeLevel",
    "purchasedGunData"};
constexpr std::string_view kGunMembers[] = {"gunIndex", "selectedSkinIndex", "purchasedSkinIndexes"};
constexpr std::string_view kListMembers[] = {"_items", "_size", "_version"};
constexpr std::string_view kLevelMembers[] = {"cleanedObjects", "playerPos", "playerRot", "isSit"};
constexpr std::string_view kVectorMembers[] = {"x", "y", "z"};

constexpr std::uint8_t Code(RecordType _type)
{
    return static_cast<std::uint8_t>(_type);
}
constexpr std::uint8_t Code(BinaryType _type)
{
    return static_cast<std::uint8_t>(_type);
}
constexpr std::uint8_t Code(PrimitiveType _type)
{
    return static_cast<std::uint8_t>(_type);
}

// The capacity a list grown by Add calls has: 0, then 4, doubling.
size_t ListCapacity(size_t _count)
{
    // Has to agree with the copy in SaveGraphs.cpp: 9 entries go 4, 8, 16, and both paths then
    // write an array of 16.
    size_t capacity = _count == 0 ? 0 : 4;
    while (capacity < _count)
    {
        capacity *= 2;
    }
    return capacity;
}

// --- writing ---------------------------------------------------------------------------------

class Out
{
public:
    explicit Out(size_t _expected) { bytes.reserve(_expected); }

    // Returns the buffer itself so that calls chain in file order; the chain reads as the byte
    // layout.
    Out& U8(std::uint8_t _value)
    {
        bytes.push_back(_value);
        return *this;
    }
    Out& U8(RecordType _type) { return U8(Code(_type)); }
    Out& I32(std::int32_t _value)
    {
        const auto bits = static_cast<std::uint32_t>(_value);
        // Shifting out the bytes gives little-endian order on any host: 258 becomes 2, 1, 0, 0.
        const std::uint8_t le[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                    static_cast<std::uint8_t>(bits >> 16),
                                    static_cast<std::uint8_t>(bits >> 24)};
        bytes.insert(bytes.end(), le, le + 4);
        return *this;
    }
    Out& I32(size_t _value) { return I32(static_cast<std::int32_t>(_value)); }
    Out& F32(float _value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &_value, sizeof bits);
        return I32(static_cast<std::int32_t>(bits));
    }
    Out& Str(std::string_view _text)
    {
        size_t length = _text.size();
        do
        {
            // Seven bits per byte, lowest first, with the top bit set while more follow: a length
            // of 200 is written as 0xC8, 0x01. The do loop gives an empty text its one zero byte.
            std::uint8_t byte = length & 0x7f;
            length >>= 7;
            if (length != 0)
            {
                byte |= 0x80;
            }
            bytes.push_back(byte);
        } while (length != 0);
        bytes.insert(bytes.end(), _text.begin(), _text.end());
        return *this;
    }
    template <size_t N> Out& Names(const std::string_view (&_names)[N])
    {
        I32(static_cast<std::int32_t>(N));
        for (std::string_view name : _names)
        {
            Str(name);
        }
        return *this;
    }
    // Root id 1, header id -1, format version 1.0. The decoder takes any nonzero root id and any
    // header id but insists on the version.
    Out& Header() { return U8(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(1).I32(0); }
    Out& NullRun(size_t _run)
    {
        // Picks the shortest record for the run: 1 null takes one byte, 2 to 255 take two, more
        // take five, and 0 writes nothing. With 5 guns in 8 slots the run is 3.
        if (_run == 1)
        {
            return U8(RecordType::ObjectNull);
        }
        if (_run > 1 && _run < 256)
        {
            return U8(RecordType::ObjectNullMultiple256).U8(static_cast<std::uint8_t>(_run));
        }
        return _run == 0 ? *this : U8(RecordType::ObjectNullMultiple).I32(_run);
    }

    engine::Bytes bytes;
};

// Ids as the graph writer hands them out: root 1, library 2, then the gun list, its array, the
// guns, their skin lists, and the skin arrays in the order the lists first name them (every
// empty list sharing one empty array).
engine::Bytes EncodePlayer(const PlayerDynamicData& _player)
{
    const std::vector<PurchasedGunData>& guns = _player.GetPurchasedGunData();
    const size_t n = guns.size();
    // An estimate for the reservation only: a fixed part, a share per gun and four bytes per skin
    // slot. A wrong guess costs a reallocation or spare memory, not a wrong file.
    size_t expected = 600 + n * 48;
    for (const PurchasedGunData& gun : guns)
    {
        expected += 4 * ListCapacity(gun.purchasedSkinIndexes.size());
    }
    Out out(expected);
    out.Header().U8(RecordType::BinaryLibrary).I32(kLibraryId).Str(kLibrary);

    out.U8(RecordType::ClassWithMembersAndTypes).I32(1).Str("PlayerDynamicData").Names(kPlayerMembers);
    // A kind for each member comes first, then the details in the same order for each. 0 is the
    // primitive kind, detailed by a type code, where 8 is Int32; the system class is detailed by
    // its name. The library id closes the description and the values follow.
    out.U8(0).U8(0).U8(0).U8(0).U8(0).U8(Code(BinaryType::SystemClass));
    out.U8(Code(PrimitiveType::Int32)).U8(8).U8(8).U8(8).U8(8).Str(kGunListName).I32(kLibraryId);
    out.I32(_player.GetCoins()).I32(_player.GetTickets()).I32(_player.GetCurrentGunIndex());
    out.I32(_player.GetCompletedStoryLevel()).I32(_player.GetCompletedChallengeLevel());
    out.U8(RecordType::MemberReference).I32(3);

    out.U8(RecordType::SystemClassWithMembersAndTypes).I32(3).Str(kGunListName).Names(kListMembers);
    out.U8(Code(BinaryType::Class)).U8(0).U8(0).Str("PurchasedGunData[]").I32(kLibraryId).U8(8).U8(8);
    // Both numbers are the gun count: _size, then _version, as if every gun had been added by one
    // call.
    out.U8(RecordType::MemberReference).I32(4).I32(n).I32(n);

    const size_t capacity = ListCapacity(n);
    out.U8(RecordType::BinaryArray).I32(4).U8(engine::nrbf::kBinaryArraySingle).I32(1).I32(capacity);
    out.U8(Code(BinaryType::Class)).Str("PurchasedGunData").I32(kLibraryId);
    // Ids run in blocks. With two guns, 3 is the list, 4 its array, 5 and 6 the guns, 7 and 8
    // their skin lists, and skin arrays start at 9. The blocks let the references be written
    // before the records.
    const size_t firstGun = 5;
    for (size_t k = 0; k < n; ++k)
    {
        out.U8(RecordType::MemberReference).I32(firstGun + k);
    }
    out.NullRun(capacity - n);

    const size_t firstList = firstGun + n;
    for (size_t k = 0; k < n; ++k)
    {
        if (k == 0)
        {
            out.U8(RecordType::ClassWithMembersAndTypes)
                .I32(firstGun)
                .Str("PurchasedGunData")
                .Names(kGunMembers);
            out.U8(0).U8(0).U8(Code(BinaryType::SystemClass)).U8(8).U8(8).Str(kIntListName).I32(kLibraryId);
        }
        else
        {
            // Later guns name the first gun's record as their class, so members and types are not
            // repeated; only the values follow.
            out.U8(RecordType::ClassWithId).I32(firstGun + k).I32(firstGun);
        }
        out.I32(guns[k].gunIndex).I32(guns[k].selectedSkinIndex);
        out.U8(RecordType::MemberReference).I32(firstList + k);
    }

    // Which gun's skins each array holds, in id order; n stands for the shared empty one.
    std::vector<size_t> arrays;
    arrays.reserve(n);
    size_t nextId = firstList + n;
    size_t emptyId = 0;
    // Ids are given out here in the order of first use, and arrays records the same order for the
    // loop below. If gun 0 owns two skins and gun 1 none, gun 0 gets 9, gun 1 gets 10, and arrays
    // holds 0, 2.
    for (size_t k = 0; k < n; ++k)
    {
        if (k == 0)
        {
            out.U8(RecordType::SystemClassWithMembersAndTypes)
                .I32(firstList)
                .Str(kIntListName)
                .Names(kListMembers);
            out.U8(Code(BinaryType::PrimitiveArray)).U8(0).U8(0).U8(8).U8(8).U8(8);
        }
        else
        {
            out.U8(RecordType::ClassWithId).I32(firstList + k).I32(firstList);
        }
        const size_t size = guns[k].purchasedSkinIndexes.size();
        size_t items = 0;
        if (size == 0)
        {
            if (emptyId == 0)
            {
                emptyId = nextId++;
                arrays.push_back(n);
            }
            items = emptyId;
        }
        else
        {
            items = nextId++;
            arrays.push_back(k);
        }
        out.U8(RecordType::MemberReference).I32(items).I32(size).I32(size);
    }
    // Counts again from the id the first array got above; one record per entry of arrays keeps the
    // ids in step with the references already written.
    size_t id = firstList + n;
    for (const size_t k : arrays)
    {
        static const std::vector<int> kNone;
        const std::vector<int>& skins = k < n ? guns[k].purchasedSkinIndexes : kNone;
        const size_t length = ListCapacity(skins.size());
        out.U8(RecordType::ArraySinglePrimitive).I32(id++).I32(length).U8(Code(PrimitiveType::Int32));
        for (const int skin : skins)
        {
            out.I32(skin);
        }
        // The spare slots of the capacity are zeros, which the list's _size keeps out of the data.
        for (size_t i = skins.size(); i < length; ++i)
        {
            out.I32(0);
        }
    }
    out.U8(RecordType::MessageEnd);
    return std::move(out.bytes);
}

// Root 1, library 2, the flags array 3, the two vectors inline as -4 and -5.
engine::Bytes EncodeLevel(const GameData& _level)
{
    Out out(320 + _level.cleanedObjects.size());
    out.Header().U8(RecordType::BinaryLibrary).I32(kLibraryId).Str(kLibrary);
    out.U8(RecordType::ClassWithMembersAndTypes).I32(1).Str("GameData").Names(kLevelMembers);
    out.U8(Code(BinaryType::PrimitiveArray)).U8(Code(BinaryType::Class)).U8(Code(BinaryType::Class)).U8(0);
    out.U8(Code(PrimitiveType::Boolean)).Str("Vector3").I32(kLibraryId).Str("Vector3").I32(kLibraryId);
    out.U8(Code(PrimitiveType::Boolean)).I32(kLibraryId);
    // Only the flags are a reference; the vectors are written in place between it and isSit, so
    // the array has to come after the whole record.
    out.U8(RecordType::MemberReference).I32(3);
    out.U8(RecordType::ClassWithMembersAndTypes).I32(-4).Str("Vector3").Names(kVectorMembers);
    out.U8(0).U8(0).U8(0).U8(Code(PrimitiveType::Single)).U8(Code(PrimitiveType::Single));
    out.U8(Code(PrimitiveType::Single)).I32(kLibraryId);
    out.F32(_level.playerPos.x).F32(_level.playerPos.y).F32(_level.playerPos.z);
    // The second vector borrows the description of the first through its id, -4.
    out.U8(RecordType::ClassWithId).I32(-5).I32(-4);
    out.F32(_level.playerRot.x).F32(_level.playerRot.y).F32(_level.playerRot.z);
    out.U8(_level.isSit ? 1 : 0);
    out.U8(RecordType::ArraySinglePrimitive).I32(3).I32(_level.cleanedObjects.size());
    out.U8(Code(PrimitiveType::Boolean));
    for (const bool cleaned : _level.cleanedObjects)
    {
        out.U8(cleaned ? 1 : 0);
    }
    out.U8(RecordType::MessageEnd);
    return std::move(out.bytes);
}

// --- reading ---------------------------------------------------------------------------------

std::uint32_t LittleEndian32(const std::uint8_t* _at)
{
    return static_cast<std::uint32_t>(_at[0]) | (static_cast<std::uint32_t>(_at[1]) << 8) |
           (static_cast<std::uint32_t>(_at[2]) << 16) | (static_cast<std::uint32_t>(_at[3]) << 24);
}

// Reads the known layout. Every check that fails declines the file; nothing here decides that a
// file is bad, only that it is not one this reader vouches for. What the graph reader would
// refuse in the layout (a list longer than its array, a negative size, ids defined twice, a
// library used before it is declared, names it would not take) is declined too.
class In
{
public:
    explicit In(std::span<const std::uint8_t> _bytes) : p(_bytes.data()), end(_bytes.data() + _bytes.size())
    {
    }

    // Starts true and is only ever cleared. Reads may go on after a failure, within the bytes, so
    // callers can read several fields and test ok once, before a value is used as a size or an
    // index.
    bool ok = true;

    bool Decline() { return ok = false; }
    size_t Remaining() const { return static_cast<size_t>(end - p); }
    bool AtEnd() const { return p == end; }

    std::uint8_t U8()
    {
        if (p == end)
        {
            Decline();
            return 0;
        }
        return *p++;
    }
    std::int32_t I32()
    {
        if (Remaining() < 4)
        {
            Decline();
            // Moving to the end discards the odd bytes, so no later read picks them up as
            // something else.
            p = end;
            return 0;
        }
        const std::uint32_t bits = LittleEndian32(p);
        p += 4;
        return static_cast<std::int32_t>(bits);
    }
    // The next _count bytes, checked to be there.
    const std::uint8_t* Take(size_t _count)
    {
        if (Remaining() < _count)
        {
            Decline();
            p = end;
            return p;
        }
        const std::uint8_t* start = p;
        p += _count;
        return start;
    }
    float F32()
    {
        const auto bits = static_cast<std::uint32_t>(I32());
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void Expect(std::uint8_t _value)
    {
        if (U8() != _value)
        {
            Decline();
        }
    }
    void Expect(RecordType _type) { Expect(Code(_type)); }
    void ExpectI32(std::int32_t _value)
    {
        if (I32() != _value)
        {
            Decline();
        }
    }
    // Whether the string comes next (with the shortest length prefix, as every writer of the
    // format writes it); taken only if it does.
    bool TakeStr(std::string_view _text)
    {
        // Five bytes of seven bits hold any 32-bit length. The prefix is built as Out::Str writes
        // it and compared as bytes, so a longer spelling of the same length does not match.
        std::uint8_t prefix[5];
        size_t prefixLength = 0;
        size_t length = _text.size();
        do
        {
            std::uint8_t byte = length & 0x7f;
            length >>= 7;
            if (length != 0)
            {
                byte |= 0x80;
            }
            prefix[prefixLength++] = byte;
        } while (length != 0 && prefixLength < sizeof prefix);
        // A mismatch leaves the position and ok as they were, which lets DecodeSaveFileDirect try
        // one class name after another; ExpectStr is the form that declines.
        if (!ok || Remaining() < prefixLength + _text.size() || std::memcmp(p, prefix, prefixLength) != 0 ||
            std::memcmp(p + prefixLength, _text.data(), _text.size()) != 0)
        {
            return false;
        }
        p += prefixLength + _text.size();
        return true;
    }
    void ExpectStr(std::string_view _text)
    {
        if (!TakeStr(_text))
        {
            Decline();
        }
    }
    template <size_t N> void ExpectNames(const std::string_view (&_names)[N])
    {
        ExpectI32(static_cast<std::int32_t>(N));
        for (std::string_view name : _names)
        {
            ExpectStr(name);
        }
    }
    // The next record's type, after any libraries declared before it.
    std::uint8_t Record()
    {
        // Libraries may be declared in front of a record that starts through here; where a decoder
        // uses Expect for the record type instead, a library there declines the file.
        std::uint8_t type = U8();
        while (ok && type == Code(RecordType::BinaryLibrary))
        {
            Library();
            type = U8();
        }
        return type;
    }
    // A library id the file has declared.
    void ExpectLibrary()
    {
        const std::int32_t id = I32();
        if (std::find(libraries, libraries + libraryCount, id) == libraries + libraryCount)
        {
            Decline();
        }
    }
    // A class record's id, or an array's: kept to check at the end that none is used twice.
    std::int32_t Define(std::int32_t _id)
    {
        // 0 stands for null in Reference, so an object may not carry it. Repeats are only noticed
        // in Finish, which has to run before a result is believed.
        if (_id == 0)
        {
            Decline();
        }
        ids.push_back(_id);
        return _id;
    }
    bool IdsDistinct()
    {
        // Sorting brings equal ids next to each other, and the order of definition is lost; fine
        // at the end, where nothing needs it.
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    }
    bool Finish()
    {
        if (Record() != Code(RecordType::MessageEnd) || !AtEnd() || !IdsDistinct())
        {
            Decline();
        }
        return ok;
    }

private:
    // Names in plain ASCII only: valid UTF-8 without a second look.
    void Library()
    {
        const std::int32_t id = I32();
        const std::uint8_t length = U8();
        // A length below 0x80 fits its one-byte prefix; longer names decline. The name itself is
        // not compared with an expected one, but an id declared twice or a ninth library declines
        // the file.
        if (!ok || length == 0 || length >= 0x80 || length > kMaxNameLength || Remaining() < length ||
            libraryCount == std::size(libraries) ||
            std::find(libraries, libraries + libraryCount, id) != libraries + libraryCount)
        {
            Decline();
            return;
        }
        for (std::uint8_t i = 0; i < length; ++i)
        {
            if (p[i] >= 0x80)
            {
                Decline();
                return;
            }
        }
        p += length;
        libraries[libraryCount++] = id;
    }

    const std::uint8_t* p;
    const std::uint8_t* end;
    std::int32_t libraries[8] = {};
    size_t libraryCount = 0;
    std::vector<std::int32_t> ids;
};

// A member holding a reference or null: the referenced id, or 0 for null.
std::int32_t Reference(In& _in)
{
    // Also returns 0 when it declines, so a caller must look at ok before taking 0 for null.
    const std::uint8_t type = _in.U8();
    if (type == Code(RecordType::ObjectNull))
    {
        return 0;
    }
    if (type != Code(RecordType::MemberReference))
    {
        _in.Decline();
        return 0;
    }
    const std::int32_t id = _in.I32();
    if (id == 0)
    {
        _in.Decline(); // never defined: the graph reader refuses it
    }
    return id;
}

// One List<T> record: the id of its items (0 for none) and its size.
struct ListRecord
{
    std::int32_t items = 0;
    size_t size = 0;
};

ListRecord ListValues(In& _in)
{
    ListRecord list;
    list.items = Reference(_in);
    const std::int32_t size = _in.I32();
    _in.I32(); // _version: any
    // A list without an array can only be empty. The clamp below keeps a negative size from
    // turning into a huge size_t while the failure is on its way to the caller.
    if (size < 0 || (list.items == 0 && size != 0))
    {
        _in.Decline();
    }
    list.size = static_cast<size_t>(std::max(size, 0));
    return list;
}

// Takes over behind the class name, which the caller has read. Records are expected in the order
// EncodePlayer writes them: root, gun list, gun array, guns, skin lists, skin arrays; a file with
// another order is left to the graph decoder.
std::optional<SavedRecord> DecodePlayer(In& _in, size_t _fileSize)
{
    _in.ExpectNames(kPlayerMembers);
    for (int i = 0; i < 5; ++i)
    {
        _in.Expect(0);
    }
    _in.Expect(Code(BinaryType::SystemClass));
    for (int i = 0; i < 5; ++i)
    {
        _in.Expect(Code(PrimitiveType::Int32));
    }
    _in.ExpectStr(kGunListName);
    _in.ExpectLibrary();
    const int coins = _in.I32();
    const int tickets = _in.I32();
    const int currentGun = _in.I32();
    const int story = _in.I32();
    const int challenge = _in.I32();
    const std::int32_t listId = Reference(_in);
    std::vector<PurchasedGunData> guns;
    if (!_in.ok)
    {
        return std::nullopt;
    }
    if (listId != 0)
    {
        if (_in.Record() != Code(RecordType::SystemClassWithMembersAndTypes))
        {
            return std::nullopt;
        }
        // The argument is evaluated before the read, so the id the reference announced is
        // registered and then compared with the id in the record.
        _in.ExpectI32(_in.Define(listId));
        _in.ExpectStr(kGunListName);
        _in.ExpectNames(kListMembers);
        _in.Expect(Code(BinaryType::Class));
        _in.Expect(0);
        _in.Expect(0);
        _in.ExpectStr("PurchasedGunData[]");
        _in.ExpectLibrary();
        _in.Expect(Code(PrimitiveType::Int32));
        _in.Expect(Code(PrimitiveType::Int32));
        const ListRecord list = ListValues(_in);
        if (!_in.ok)
        {
            return std::nullopt;
        }
        // The guns' ids, in the order the array names them and their records follow.
        std::vector<std::int32_t> gunIds;
        if (list.items != 0)
        {
            if (_in.Record() != Code(RecordType::BinaryArray))
            {
                return std::nullopt;
            }
            _in.ExpectI32(_in.Define(list.items));
            _in.Expect(engine::nrbf::kBinaryArraySingle);
            _in.ExpectI32(1);
            const std::int32_t length = _in.I32();
            _in.Expect(Code(BinaryType::Class));
            _in.ExpectStr("PurchasedGunData");
            _in.ExpectLibrary();
            // Longer than the file: not a list any writer made, and a size the limits must judge.
            if (!_in.ok || length < 0 || static_cast<size_t>(length) < list.size ||
                static_cast<size_t>(length) > _fileSize)
            {
                return std::nullopt;
            }
            // list.size is at most length, and length at most the file size, so the reservation
            // stays in proportion to the file.
            gunIds.reserve(list.size);
            for (size_t i = 0; i < list.size && _in.ok; ++i)
            {
                _in.Expect(RecordType::MemberReference);
                gunIds.push_back(_in.I32());
            }
            // The spare room: nulls only.
            for (size_t slot = list.size; slot < static_cast<size_t>(length) && _in.ok;)
            {
                const std::uint8_t type = _in.U8();
                size_t run = 0;
                if (type == Code(RecordType::ObjectNull))
                {
                    run = 1;
                }
                else if (type == Code(RecordType::ObjectNullMultiple256))
                {
                    run = _in.U8();
                }
                else if (type == Code(RecordType::ObjectNullMultiple))
                {
                    const std::int32_t count = _in.I32();
                    run = count > 0 ? static_cast<size_t>(count) : 0;
                }
                // An unknown record type leaves run at 0 and is declined with the empty runs,
                // which would never advance slot. A run may end exactly at length but not pass it:
                // with slot 5 of 8, 3 is the most.
                if (run == 0 || run > static_cast<size_t>(length) - slot)
                {
                    _in.Decline();
                }
                slot += run;
            }
        }
        guns.resize(list.size);
        std::vector<std::int32_t> skinListIds(list.size);
        std::int32_t gunClass = 0;
        for (size_t k = 0; k < list.size && _in.ok; ++k)
        {
            const std::uint8_t type = _in.Record();
            if (k == 0 && type == Code(RecordType::ClassWithMembersAndTypes))
            {
                gunClass = _in.Define(_in.I32());
                _in.ExpectStr("PurchasedGunData");
                _in.ExpectNames(kGunMembers);
                _in.Expect(0);
                _in.Expect(0);
                _in.Expect(Code(BinaryType::SystemClass));
                _in.Expect(Code(PrimitiveType::Int32));
                _in.Expect(Code(PrimitiveType::Int32));
                _in.ExpectStr(kIntListName);
                _in.ExpectLibrary();
                if (gunClass != gunIds[k])
                {
                    _in.Decline();
                }
            }
            else if (k > 0 && type == Code(RecordType::ClassWithId))
            {
                // Guns must follow in the order the array named them. An array naming one gun
                // twice would need its record twice, which Finish rejects as a repeated id.
                _in.ExpectI32(_in.Define(gunIds[k]));
                _in.ExpectI32(gunClass);
            }
            else
            {
                return std::nullopt;
            }
            guns[k].gunIndex = _in.I32();
            guns[k].selectedSkinIndex = _in.I32();
            skinListIds[k] = Reference(_in);
        }
        // The skin lists, in the guns' order; then their arrays in the order they are named.
        std::vector<ListRecord> skinLists(list.size);
        std::vector<std::int32_t> arrayIds;
        std::int32_t listClass = 0;
        // The total starts with the guns and adds every list's size, matching the budget
        // GraphDecoder::TakeItems keeps. A shared array counts once per list, because each list
        // gets its own copy.
        size_t items = list.size;
        for (size_t k = 0; k < list.size && _in.ok; ++k)
        {
            // A null list has no record in the file, so nothing is read and the gun keeps its
            // empty skins. For the same reason the class description comes with the first list
            // present, tested by listClass, not with k 0.
            if (skinListIds[k] == 0)
            {
                continue;
            }
            const std::uint8_t type = _in.Record();
            if (listClass == 0 && type == Code(RecordType::SystemClassWithMembersAndTypes))
            {
                _in.ExpectI32(listClass = _in.Define(skinListIds[k]));
                _in.ExpectStr(kIntListName);
                _in.ExpectNames(kListMembers);
                _in.Expect(Code(BinaryType::PrimitiveArray));
                _in.Expect(0);
                _in.Expect(0);
                _in.Expect(Code(PrimitiveType::Int32));
                _in.Expect(Code(PrimitiveType::Int32));
                _in.Expect(Code(PrimitiveType::Int32));
            }
            else if (listClass != 0 && type == Code(RecordType::ClassWithId))
            {
                _in.ExpectI32(_in.Define(skinListIds[k]));
                _in.ExpectI32(listClass);
            }
            else
            {
                return std::nullopt;
            }
            skinLists[k] = ListValues(_in);
            items += skinLists[k].size;
            const std::int32_t array = skinLists[k].items;
            // Arrays follow in the order they are first named, once each, so a repeated id is
            // skipped: items 9, 10, 9 leave 9, 10.
            if (array != 0 && std::find(arrayIds.begin(), arrayIds.end(), array) == arrayIds.end())
            {
                arrayIds.push_back(array);
            }
        }
        if (!_in.ok || items > kMaxValues)
        {
            return std::nullopt;
        }
        // Each array once, and every list of it filled from it.
        for (const std::int32_t array : arrayIds)
        {
            if (_in.Record() != Code(RecordType::ArraySinglePrimitive))
            {
                return std::nullopt;
            }
            _in.ExpectI32(_in.Define(array));
            const std::int32_t length = _in.I32();
            _in.Expect(Code(PrimitiveType::Int32));
            // Dividing the bytes left avoids multiplying an unchecked length; with 10 bytes left,
            // a length of 2 passes and 3 does not. Take below then cannot fail.
            if (!_in.ok || length < 0 || static_cast<size_t>(length) > _in.Remaining() / 4)
            {
                return std::nullopt;
            }
            const std::uint8_t* values = _in.Take(4 * static_cast<size_t>(length));
            for (size_t k = 0; k < list.size; ++k)
            {
                if (skinListIds[k] == 0 || skinLists[k].items != array)
                {
                    continue;
                }
                if (skinLists[k].size > static_cast<size_t>(length))
                {
                    return std::nullopt;
                }
                std::vector<int>& skins = guns[k].purchasedSkinIndexes;
                // Only _size values are copied; the spare slots were skipped along with the array
                // by Take.
                skins.resize(skinLists[k].size);
                for (size_t i = 0; i < skins.size(); ++i)
                {
                    skins[i] = static_cast<int>(LittleEndian32(values + 4 * i));
                }
            }
        }
    }
    if (!_in.Finish())
    {
        return std::nullopt;
    }
    return SavedRecord(PlayerDynamicData(coins, tickets, currentGun, story, challenge, std::move(guns)));
}

engine::Vector3 VectorValues(In& _in)
{
    const float x = _in.F32();
    const float y = _in.F32();
    const float z = _in.F32();
    return {x, y, z};
}

// Starts behind the class name, like DecodePlayer. Failed reads run on until the next test of ok,
// at the flags array or in Finish.
std::optional<SavedRecord> DecodeLevel(In& _in)
{
    _in.ExpectNames(kLevelMembers);
    _in.Expect(Code(BinaryType::PrimitiveArray));
    _in.Expect(Code(BinaryType::Class));
    _in.Expect(Code(BinaryType::Class));
    _in.Expect(0);
    _in.Expect(Code(PrimitiveType::Boolean));
    _in.ExpectStr("Vector3");
    _in.ExpectLibrary();
    _in.ExpectStr("Vector3");
    _in.ExpectLibrary();
    _in.Expect(Code(PrimitiveType::Boolean));
    _in.ExpectLibrary();
    GameData level;
    const std::int32_t flagsId = Reference(_in);
    // Both vectors inline: the first describes the class, the second names it.
    _in.Expect(RecordType::ClassWithMembersAndTypes);
    // The first vector may have any nonzero id; the second must name that id as its class.
    const std::int32_t vectorClass = _in.Define(_in.I32());
    _in.ExpectStr("Vector3");
    _in.ExpectNames(kVectorMembers);
    for (int i = 0; i < 3; ++i)
    {
        _in.Expect(0);
    }
    for (int i = 0; i < 3; ++i)
    {
        _in.Expect(Code(PrimitiveType::Single));
    }
    _in.ExpectLibrary();
    level.playerPos = VectorValues(_in);
    _in.Expect(RecordType::ClassWithId);
    _in.Define(_in.I32());
    _in.ExpectI32(vectorClass);
    level.playerRot = VectorValues(_in);
    level.isSit = _in.U8() != 0;
    // Null flags have no array record, and cleanedObjects stays empty.
    if (flagsId != 0)
    {
        if (_in.Record() != Code(RecordType::ArraySinglePrimitive))
        {
            return std::nullopt;
        }
        _in.ExpectI32(_in.Define(flagsId));
        const std::int32_t length = _in.I32();
        _in.Expect(Code(PrimitiveType::Boolean));
        // One byte per flag, so the length is held to the bytes left before the vector is resized.
        if (!_in.ok || length < 0 || static_cast<size_t>(length) > _in.Remaining())
        {
            return std::nullopt;
        }
        level.cleanedObjects.resize(static_cast<size_t>(length));
        for (std::int32_t i = 0; i < length; ++i)
        {
            level.cleanedObjects[static_cast<size_t>(i)] = _in.U8() != 0;
        }
    }
    if (!_in.Finish())
    {
        return std::nullopt;
    }
    return SavedRecord(std::move(level));
}

} // namespace

engine::Bytes EncodeSaveFileDirect(const SavedRecord& _record)
{
    if (const auto* player = std::get_if<PlayerDynamicData>(&_record))
    {
        return EncodePlayer(*player);
    }
    return EncodeLevel(std::get<GameData>(_record));
}

std::optional<SavedRecord> DecodeSaveFileDirect(std::span<const std::uint8_t> _bytes)
{
    // Every record takes a byte at least, so a file this small cannot pass the record limit,
    // nor (with arrays no longer than the file) the limit on values.
    if (_bytes.size() > kMaxRecords)
    {
        return std::nullopt;
    }
    In in(_bytes);
    in.Expect(RecordType::SerializedStreamHeader);
    const std::int32_t rootId = in.I32();
    in.I32(); // the header's own id: any
    in.ExpectI32(1);
    in.ExpectI32(0);
    if (in.Record() != Code(RecordType::ClassWithMembersAndTypes))
    {
        return std::nullopt;
    }
    // The header announced the root's id, and the first class record must carry it.
    in.ExpectI32(in.Define(rootId));
    if (!in.ok)
    {
        return std::nullopt;
    }
    if (in.TakeStr("PlayerDynamicData"))
    {
        return DecodePlayer(in, _bytes.size());
    }
    return in.TakeStr("GameData") ? DecodeLevel(in) : std::nullopt;
}

} // namespace jetwash
