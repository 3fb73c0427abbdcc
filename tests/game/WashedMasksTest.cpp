// The washed masks of part-cleaned objects saved beside a level's state and put back on resume,
// and what becomes of a file or an entry that cannot be used.

#include "CleaningFixture.h"

#include "game/gameplay/WashedMaskFile.h"
#include "game/gameplay/WashedMasks.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

using namespace engine;
using namespace jetwash;
namespace fs = std::filesystem;

namespace
{

// Washes objects of a three-object level, saves their masks, loads the level afresh and checks
// what the restore brings back. The fixture saves through SaveWashedMasks and notes the clean
// texels, counts and shares of the first two objects; Resume then reloads the level and restores,
// and Restored and Fresh compare the live objects with those notes. One test does this with an
// intact file, one with a checkerboard wash, and one runs a table of damaged files and changed
// levels. Byte offsets used for the damage come from EntryOffsets, which walks the file's entries.
const std::vector<ObjectSetup> kLevel = {{"Car", 64, 32}, {"Bin", 16, 16}, {"Shed", 32, 32}};

// Collects positions rather than a count, so two masks with equally many clean texels in different
// places do not compare equal.
std::set<std::pair<int, int>> CleanSet(const DirtyObject& _object)
{
    std::set<std::pair<int, int>> texels;
    for (int y = 0; y < _object.templateDirtMask->height(); ++y)
    {
        for (int x = 0; x < _object.templateDirtMask->width(); ++x)
        {
            if (!_object.IsDirtAt(x, y))
            {
                texels.insert({x, y});
            }
        }
    }
    return texels;
}

// Stream buffer iterators take each byte as it is, without skipping whitespace. A file that cannot
// be opened gives an empty result.
Bytes ReadAll(const fs::path& _path)
{
    std::ifstream in(_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters for the cases that shorten the file: the old tail must not remain behind the
// new bytes.
void WriteAll(const fs::path& _path, const Bytes& _bytes)
{
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(_bytes.data()), static_cast<std::streamsize>(_bytes.size()));
}

// Where each entry of a sound file starts (its length field).
std::vector<size_t> EntryOffsets(const Bytes& _bytes)
{
    std::vector<size_t> offsets;
    // Entries start after a 9-byte header. Each is a 4-byte length, a body of that length and a
    // 4-byte checksum, so a 20-byte body in the first entry puts the second at 9 + 4 + 20 + 4 =
    // 37.
    for (size_t at = 9; at + 4 <= _bytes.size();)
    {
        offsets.push_back(at);
        size_t length = 0;
        // The length is little-endian: bytes 2c 01 00 00 give 0x2c + (0x01 << 8) = 300.
        for (size_t i = 0; i < 4; ++i)
        {
            length |= static_cast<size_t>(_bytes[at + i]) << (8 * i);
        }
        at += 4 + length + 4;
    }
    return offsets;
}

class WashedMasksTest : public CleaningFixture
{
protected:
    // Must agree with the folder and name passed to SaveWashedMasks and RestoreWashedMasks, or the
    // damage would go to a file the restore does not read.
    fs::path MasksFile() const { return harness.dataDir() / "st" / "4stdata.masks"; }

    // The car washed in strokes, the bin in a spot, the shed finished.
    void WashAndSave()
    {
        LoadLevel(kLevel);
        object(0).UpdateOvalWidthAndHeight(6, 3);
        for (int x = 4; x < 40; x += 5)
        {
            DirtyObjectTestAccess::Brush(object(0), x, 10);
        }
        DirtyObjectTestAccess::EndCallback(object(0));
        object(1).UpdateOvalWidthAndHeight(2, 2);
        DirtyObjectTestAccess::Brush(object(1), 8, 8);
        DirtyObjectTestAccess::EndCallback(object(1));
        object(2).SetDirtMaskToBlack();
        ASSERT_TRUE(SaveWashedMasks("st", "4stdata", *manager).ok);
        // Just the car and the bin are noted, so Restored may be called with index 0 or 1 only.
        // The vectors grow on each call and need clearing before another.
        for (size_t i = 0; i < 2; ++i)
        {
            washed.push_back(CleanSet(object(i)));
            cleaned.push_back(object(i).cleanedPixels);
            shares.push_back(object(i).cleanedPercentage);
        }
    }

    // A new run of the level, with its objects as given, and the masks put back.
    int Resume(const std::vector<ObjectSetup>& _objects = kLevel)
    {
        LoadLevel(_objects);
        return RestoreWashedMasks("st", "4stdata", *manager);
    }

    // The share is compared exactly, so even a rounding difference in the restored percentage
    // counts as not restored.
    bool Restored(size_t _i)
    {
        return object(_i).cleanedPixels == cleaned[_i] && CleanSet(object(_i)) == washed[_i] &&
               object(_i).cleanedPercentage == shares[_i];
    }
    bool Fresh(size_t _i) { return object(_i).cleanedPixels == 0 && CleanSet(object(_i)).empty(); }

    std::vector<std::set<std::pair<int, int>>> washed;
    std::vector<int> cleaned;
    std::vector<float> shares;
};

TEST_F(WashedMasksTest, PartWashedObjectsComeBackTexelForTexelWithTheirShares)
{
    WashAndSave();
    // Without washed texels an object would pass as restored and fresh alike, and the checks below
    // would prove nothing.
    ASSERT_GT(cleaned[0], 0);
    ASSERT_GT(cleaned[1], 0);
    const Bytes file = ReadAll(MasksFile());
    EXPECT_EQ(EntryOffsets(file).size(), 2u) << "a finished or untouched object needs no entry";
    EXPECT_LT(file.size(), (64u * 32u + 16u * 16u) / 8u) << "smaller than a bit a texel";

    EXPECT_EQ(Resume(), 2);
    EXPECT_TRUE(Restored(0));
    EXPECT_TRUE(Restored(1));
    EXPECT_TRUE(Fresh(2)) << "a finished object comes back black through the state, not the masks";
    EXPECT_FALSE(object(0).isCompleted);
}

// A mask washed texel by texel in a scattered pattern is stored as bits, not runs, and still
// comes back exactly.
TEST_F(WashedMasksTest, AScatteredWashIsKeptAsExactly)
{
    LoadLevel({{"Fence", 64, 64}});
    for (int y = 0; y < 64; ++y)
    {
        // Even rows start at 0 and odd rows at 1, so no two neighbours in a row are both clean and
        // every run is one texel long. That leaves 32 clean texels in each of 64 rows.
        for (int x = (y % 2); x < 64; x += 2)
        {
            DirtyObjectTestAccess::Pixel(object(0), x, y);
        }
    }
    const std::set<std::pair<int, int>> checker = CleanSet(object(0));
    ASSERT_TRUE(SaveWashedMasks("st", "4stdata", *manager).ok);
    // One bit a texel is 64 * 64 / 8 = 512 bytes; the other 32 leave room for the header and the
    // entry's own fields.
    EXPECT_LE(fs::file_size(MasksFile()), 64u * 64u / 8u + 32u);
    EXPECT_EQ(Resume({{"Fence", 64, 64}}), 1);
    EXPECT_EQ(CleanSet(object(0)), checker);
    EXPECT_EQ(object(0).cleanedPixels, 64 * 32);
}

TEST_F(WashedMasksTest, AFileOrEntryThatCannotBeUsedLeavesFreshMasksAndALogLine)
{
    struct Case
    {
        const char* name;
        // Null leaves the saved file intact, for cases where only the level has changed.
        std::function<void(const fs::path&)> damage;
        std::vector<ObjectSetup> resumed; // the level as it is on resume
        bool car;                         // restored, else fresh
        bool bin;
    };
    // Turns a change to the bytes into a read, change and write back of the whole file. The change
    // is captured by copy because the returned function outlives the parameter.
    const auto edit = [](std::function<void(Bytes&)> _change)
    {
        return [_change](const fs::path& _file)
        {
            Bytes bytes = ReadAll(_file);
            _change(bytes);
            WriteAll(_file, bytes);
        };
    };
    const auto entry = [](const Bytes& _bytes, size_t _i)
    {
        return EntryOffsets(_bytes).at(_i);
    };
    // An entry is judged by itself as long as the next can be found. The flipped byte lies 6
    // before the second entry, past the 4 checksum bytes and one more, so it is in the first body:
    // the car is lost, but its length still leads to the bin. A huge length loses both.
    const Case cases[] = {
        {"not a masks file", edit([](Bytes& _b) { _b.assign(40, 'x'); }), kLevel, false, false},
        {"empty", edit([](Bytes& _b) { _b.clear(); }), kLevel, false, false},
        {"an unknown version", edit([](Bytes& _b) { _b[4] = 9; }), kLevel, false, false},
        {"cut inside the second entry", edit([&](Bytes& _b) { _b.resize(entry(_b, 1) + 9); }), kLevel, true,
         false},
        {"cut after the first entry", edit([&](Bytes& _b) { _b.resize(entry(_b, 1)); }), kLevel, true, false},
        {"a texel run of the first entry flipped", edit([&](Bytes& _b) { _b[entry(_b, 1) - 6] ^= 0x01; }),
         kLevel, false, true},
        {"the first entry's length made huge", edit([&](Bytes& _b) { _b[entry(_b, 0) + 3] = 0x7f; }), kLevel,
         false, false},
        {"checksummed runs that overrun the mask",
         edit(
             [&](Bytes& _b)
             {
                 // All texels alike make a single run of 64 * 32 = 2048, while the relabelled mask
                 // holds 64 * 16 = 1024. The resumed car is 64 by 16 too, so a size mismatch
                 // cannot be what rejects the entry.
                 WashedMask big{"Car", 64, 32, std::vector<std::uint8_t>(64 * 32, 1)};
                 Bytes whole = EncodeWashedMasks({big});
                 // Re-label the one entry as 16 rows high: its single run is now too long.
                 whole[9 + 4 + 1 + 3 + 2] = 16;
                 // Takes off the 9-byte header, the 4-byte length and the 4-byte checksum, leaving
                 // the body that starts at byte 13.
                 const size_t bodyLength = whole.size() - 9 - 8;
                 // The checksum is FNV-1a over the body, recomputed after the relabelling so that
                 // the entry passes it and the run check is what gets tested.
                 std::uint32_t hash = 2166136261u;
                 for (size_t i = 0; i < bodyLength; ++i)
                 {
                     hash = (hash ^ whole[13 + i]) * 16777619u;
                 }
                 for (size_t i = 0; i < 4; ++i)
                 {
                     whole[13 + bodyLength + i] = static_cast<std::uint8_t>(hash >> (8 * i));
                 }
                 _b = whole;
             }),
         {{"Car", 64, 16}, {"Bin", 16, 16}, {"Shed", 32, 32}},
         false,
         false},
        {"oversized", edit([](Bytes& _b) { _b.resize((8u << 20) + 1, 0); }), kLevel, false, false},
        {"a directory in its place",
         [](const fs::path& _file)
         {
             fs::remove(_file);
             fs::create_directory(_file);
         },
         kLevel, false, false},
        {"a FIFO in its place",
         [](const fs::path& _file)
         {
             // Opening a FIFO for reading normally blocks until a writer appears, and none does
             // here, so a restore that simply opened the path would hang.
             fs::remove(_file);
             ASSERT_EQ(mkfifo(_file.c_str(), 0600), 0);
         },
         kLevel, false, false},
        {"the car's mask is bigger now",
         nullptr,
         {{"Car", 64, 64}, {"Bin", 16, 16}, {"Shed", 32, 32}},
         false,
         true},
        {"the car was renamed", nullptr, {{"Van", 64, 32}, {"Bin", 16, 16}, {"Shed", 32, 32}}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        washed.clear();
        cleaned.clear();
        shares.clear();
        WashAndSave();
        if (c.damage)
        {
            c.damage(MasksFile());
        }
        // Cleared after the save, so the line looked for below must come from this resume.
        harness.log().Clear();
        Resume(c.resumed);
        EXPECT_EQ(Restored(0), c.car);
        // Checked beside Restored because a half-filled mask is neither restored nor fresh and has
        // to fail.
        EXPECT_EQ(Fresh(0), !c.car);
        EXPECT_EQ(Restored(1), c.bin);
        EXPECT_EQ(Fresh(1), !c.bin);
        EXPECT_TRUE(harness.log().Contains("washed masks " + MasksFile().string()));
        // Also removes the directory or FIFO that a case left, so the next round can save to this
        // path.
        fs::remove_all(MasksFile());
    }
}

} // namespace
