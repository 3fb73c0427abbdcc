/*
 * Saves, loads, deletes and clears records through SerializationManager in a temporary directory,
 * then inspects the disk and the captured log to see what the call left behind. The fixture points
 * the application's data path at that directory, so the manager and the test's own file helpers
 * work on the same tree. Tests often plant a file, a pipe or a directory by hand, call the
 * manager, and compare the bytes that remain. Two outcomes of an unsuccessful load matter for
 * later saves: a damaged item is moved aside and its name is free again, while an unreadable one
 * is kept and saving to it is refused.
 */
#include "game/core/SerializationManager.h"

#include "Harness.h"
#include "SaveSamples.h"

#include "engine/core/Notices.h"
#include "engine/platform/Application.h"
#include "engine/platform/DirectoryLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace jetwash;

namespace fs = std::filesystem;

namespace
{

// The data path is global to the process while the directory belongs to one test, so the fixture
// sets the path on construction and resets it on destruction. Tests must go through Root() to look
// at what the manager wrote.
class SaveStorage : public testing::Test
{
protected:
    // Members are constructed before this body runs, so the directory already has its path here.
    SaveStorage() { engine::Application::SetPersistentDataPath(dir.path().string()); }
    // The body runs before the members are destroyed, so the path is reset while the directory
    // object still exists.
    ~SaveStorage() override { engine::Application::SetPersistentDataPath(""); }

    fs::path Root() const { return dir.path(); }
    static std::string Text(const fs::path& _path) { return engine::ReadFileText(_path).value_or("<none>"); }
    // An output stream does not create directories, hence the first step. The stream is a
    // temporary that closes at the end of its statement, so the bytes are in the file before the
    // manager is called. Existing content is replaced.
    static void WriteText(const fs::path& _path, const std::string& _text)
    {
        fs::create_directories(_path.parent_path());
        std::ofstream(_path, std::ios::binary) << _text;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
};

using testing_support::SampleLevel;
using testing_support::SamplePlayer;

TEST_F(SaveStorage, SaveCreatesTheDirectoryAndLoadReturnsTheRecord)
{
    ASSERT_FALSE(fs::exists(Root() / "st"));
    ASSERT_TRUE(SerializationManager::Save("st", "4stdata", SampleLevel()).ok);
    EXPECT_TRUE(fs::is_regular_file(Root() / "st" / "4stdata"));
    // An optional compared with a plain value is unequal when empty, so a failed load fails here
    // without being dereferenced.
    EXPECT_EQ(SerializationManager::LoadRecord<GameData>("st", "4stdata"), SampleLevel());

    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", SamplePlayer()).ok);
    const std::optional<PlayerDynamicData> player =
        SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    ASSERT_TRUE(player);
    EXPECT_EQ(*player, SamplePlayer());
    // The first numbers run 0, 5, 2, 7, so loading must keep the order of the list and not sort
    // it. The entry for 2 covers an empty inner list.
    EXPECT_EQ(
        player->GetPurchasedGunData(),
        (std::vector<PurchasedGunData>{{0, 0, {0}}, {5, 3, {1, 3}}, {2, 0, {}}, {7, 2, {0, 1, 2, 3, 4}}}));
}

TEST_F(SaveStorage, SavingAgainLeavesOnlyTheNewContent)
{
    PlayerDynamicData first;
    PlayerDynamicData second;
    // SetCoins adds to the balance, which starts at 100, so -100 brings this record to 0 and makes
    // it differ from the first.
    second.SetCoins(-100);
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", first).ok);
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", second).ok);
    EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata"), second);
    // One entry means that neither a temporary file nor a set-aside copy stays next to the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "pl"), fs::directory_iterator()), 1);
}

TEST_F(SaveStorage, MissingFileLoadsAsNothingWithoutALogLine)
{
    EXPECT_FALSE(SerializationManager::Load("ch", "2chdata"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveStorage, DamagedFilesAreMovedAsideIntactAndOnlyTheNewestIsKept)
{
    // The last sample passes its length, 10, because it contains zero bytes and a plain C string
    // would end at the first of them.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"text", "not a save file"},
        {"cut", std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01", 10)}};
    for (const auto& [name, bytes] : damaged)
    {
        SCOPED_TRACE(name);
        WriteText(Root() / "pl" / "pldata", bytes);
        log.Clear();
        engine::Notices::Clear(); // the same problem again would reach stderr only once
        // Starts as the opposite of the expected result, so the check below also proves that Load
        // writes the state.
        SerializationManager::LoadState state = SerializationManager::LoadState::Loaded;
        EXPECT_FALSE(SerializationManager::Load("pl", "pldata", &state));
        EXPECT_EQ(state, SerializationManager::LoadState::SetAside);
        EXPECT_EQ(log.Count("Failed to load Data"), 1);
        EXPECT_FALSE(fs::exists(Root() / "pl" / "pldata"));
        // From the second round on, a copy from the round before already has this name and must
        // give way to the new bytes.
        EXPECT_EQ(Text(Root() / "pl" / "pldata.damaged"), bytes);
        EXPECT_TRUE(log.Contains("moved to " + (Root() / "pl" / "pldata.damaged").string()));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "pl"), fs::directory_iterator()), 1);
    // Setting a file aside does not block its name, unlike a file that is kept unread.
    EXPECT_TRUE(SerializationManager::Save("pl", "pldata", SamplePlayer()).ok);
}

// The three steps share one target name, so order matters: the directory has to replace the pipe,
// and the large file has to replace a directory that is not empty, which a plain rename cannot do.
TEST_F(SaveStorage, WhatIsNotAFileOrIsFarTooLargeIsMovedAsideToo)
{
    const fs::path player = Root() / "pl" / "pldata";
    fs::create_directories(player.parent_path());
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so an
    // ordinary open would hang the test.
    ASSERT_EQ(::mkfifo(player.c_str(), 0644), 0);
    EXPECT_FALSE(
        SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata")); // returns, never blocks
    EXPECT_EQ(fs::symlink_status(Root() / "pl" / "pldata.damaged").type(), fs::file_type::fifo);

    fs::create_directories(player / "inner");
    EXPECT_FALSE(SerializationManager::Load("pl", "pldata"));
    EXPECT_TRUE(fs::is_directory(Root() / "pl" / "pldata.damaged" / "inner"));

    // 4 << 20 is 4194304, so this file is a single byte over 4 MiB.
    WriteText(player, std::string((4u << 20) + 1, 'x'));
    EXPECT_FALSE(SerializationManager::Load("pl", "pldata"));
    EXPECT_EQ(fs::file_size(Root() / "pl" / "pldata.damaged"), (4u << 20) + 1);
    EXPECT_FALSE(fs::exists(player));
}

TEST_F(SaveStorage, AFileThatCannotBeReadIsKeptAndNeverSavedOver)
{
    // Reading under a file fails for everyone, root included (mode bits would not stop root).
    WriteText(Root() / "pl", "in the way");
    SerializationManager::LoadState state = SerializationManager::LoadState::Loaded;
    EXPECT_FALSE(SerializationManager::Load("pl", "pldata", &state));
    EXPECT_EQ(state, SerializationManager::LoadState::Kept);
    EXPECT_TRUE(SerializationManager::IsKeptUnread("pl", "pldata"));
    EXPECT_TRUE(log.Contains("progress will not be saved"));

    // Even once the way is clear, this run leaves the file alone.
    fs::remove(Root() / "pl");
    // The blocking file had to be removed first, since "pl" must now be a directory. The item is
    // readable from here on, so only the remembered mark can make the save fail.
    WriteText(Root() / "pl" / "pldata", "whatever it was");
    const engine::FileResult saved = SerializationManager::Save("pl", "pldata", SamplePlayer());
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(Text(Root() / "pl" / "pldata"), "whatever it was");
    EXPECT_TRUE(log.Contains("not saving " + (Root() / "pl" / "pldata").string()));
    // The mark belongs to one item, so a neighbour in the same directory still saves.
    EXPECT_TRUE(SerializationManager::Save("pl", "other", SamplePlayer()).ok);
}

TEST_F(SaveStorage, AFailedSaveIsReportedAndLeavesWhatWasThere)
{
    // A file where the directory should be: nothing can be written under it.
    WriteText(Root() / "pl", "in the way");
    const engine::FileResult result = SerializationManager::Save("pl", "pldata", PlayerDynamicData());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Text(Root() / "pl"), "in the way");
}

TEST_F(SaveStorage, ADiskThatFillsPartWayKeepsTheOldSave)
{
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", SamplePlayer()).ok);
    // Raw bytes are kept, not the loaded record, so even a change that still loads as the same
    // record would show.
    const std::string before = Text(Root() / "pl" / "pldata");

    // Files may grow to 64 bytes only, so the new save runs out of room in the middle.
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which is the path under test, so it must be set before the limit.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = original;
    // Only the soft limit drops. The hard limit stays as it was, so the process may raise the soft
    // one again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    PlayerDynamicData richer = SamplePlayer();
    richer.SetCoins(1);
    // The result is only stored here and checked after the limit and the handler are restored,
    // because a failed ASSERT would leave the function with the limit still in force.
    const engine::FileResult result = SerializationManager::Save("pl", "pldata", richer);
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot write"), std::string::npos) << result.error;
    EXPECT_EQ(Text(Root() / "pl" / "pldata"), before);
    // The half-written file must be gone too, not just the old save intact.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "pl"), fs::directory_iterator()), 1);
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", richer).ok);
    EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata"), richer);
}

TEST_F(SaveStorage, NamesThatCouldLeaveTheDataDirectoryAreRefused)
{
    // Besides empty names and "..", the list has a separator inside a name, an absolute directory,
    // which would replace the root when joined to it, and ".", which would put the item straight
    // into the root.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"", "pldata"},     {"pl", ""},    {"..", "pldata"}, {"pl", ".."},
        {"../x", "pldata"}, {"pl", "a/b"}, {"/tmp", "x"},    {".", "x"}};
    for (const auto& [directory, item] : paths)
    {
        EXPECT_FALSE(SerializationManager::Save(directory, item, PlayerDynamicData()).ok)
            << directory << "|" << item;
        EXPECT_FALSE(SerializationManager::SaveAsset(directory, item, engine::Bytes{1, 2}).ok)
            << directory << "|" << item;
        EXPECT_FALSE(SerializationManager::Load(directory, item)) << directory << "|" << item;
    }
    // Refusal has to come before any directory is made: the pair "pl" and "a/b" must not even
    // leave "pl" behind.
    EXPECT_TRUE(fs::is_empty(Root()));
    EXPECT_FALSE(fs::exists(Root().parent_path() / "x"));
}

TEST_F(SaveStorage, DeletingLogsWhetherTheFileWasThere)
{
    SerializationManager::DeleteFileInDirectory("ch", "2chdata");
    EXPECT_TRUE(log.Contains("File '2chdata' does not exist in directory 'ch'."));
    // Deleting must not create the directory it looks in.
    EXPECT_FALSE(fs::exists(Root() / "ch"));

    ASSERT_TRUE(SerializationManager::Save("ch", "2chdata", SampleLevel()).ok);
    SerializationManager::DeleteFileInDirectory("ch", "2chdata");
    EXPECT_TRUE(log.Contains("File '2chdata' deleted successfully from directory 'ch'."));
    EXPECT_FALSE(fs::exists(Root() / "ch" / "2chdata"));
}

TEST_F(SaveStorage, ClearingRemovesFilesAndDirectories)
{
    WriteText(Root() / "st" / "1stdata", "a");
    WriteText(Root() / "st" / "2stdata", "b");
    WriteText(Root() / "ch" / "keep" / "inner", "c");
    WriteText(Root() / "ch" / "0chdata", "d");
    SerializationManager::ClearDirectory("st");
    EXPECT_FALSE(fs::exists(Root() / "st"));
    // Not recursive: the directory with a sub-directory stays, its own files go.
    SerializationManager::ClearDirectory("ch");
    EXPECT_FALSE(fs::exists(Root() / "ch" / "0chdata"));
    EXPECT_TRUE(fs::exists(Root() / "ch" / "keep" / "inner"));
    SerializationManager::ClearDirectory("none");

    WriteText(Root() / "settings.json", "{}");
    WriteText(Root() / engine::kDirectoryLockName, "");
    SerializationManager::ClearAllData();
    EXPECT_TRUE(log.Contains("Persistent data path cleared successfully."));
    EXPECT_TRUE(fs::is_directory(Root()));
    // The running game's lock stays, or a second game could start on the directory.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(Root()), {}),
              std::vector<fs::path>{Root() / engine::kDirectoryLockName});

    // With the root itself gone, clearing has to report that and return.
    fs::remove_all(Root());
    SerializationManager::ClearAllData();
    EXPECT_TRUE(log.Contains("Persistent data path does not exist."));
}

TEST_F(SaveStorage, ImagesComeBackAsTheyWereSaved)
{
    engine::Image image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i)
    {
        // Red rises by 40 and blue falls by 1 per pixel, so the last pixel is 200, 7, 250, 255.
        // Values stay within a byte, and swapped channels or reordered pixels would show in the
        // comparison.
        image.rgba.insert(image.rgba.end(),
                          {static_cast<uint8_t>(40 * i), 7, static_cast<uint8_t>(255 - i), 255});
    }
    ASSERT_TRUE(SerializationManager::SaveAsset("img", "shot", engine::EncodePng(image)).ok);
    const std::optional<engine::Image> loaded = SerializationManager::LoadImage("img", "shot");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 2);
    EXPECT_EQ(loaded->rgba, image.rgba);

    // SaveAsset stores bytes without checking that they form a picture, so the refusal has to come
    // from LoadImage.
    ASSERT_TRUE(SerializationManager::SaveAsset("img", "junk", engine::Bytes{1, 2, 3}).ok);
    EXPECT_FALSE(SerializationManager::LoadImage("img", "junk"));
    EXPECT_FALSE(SerializationManager::LoadImage("img", "none"));
    EXPECT_FALSE(SerializationManager::LoadImage("nodir", "shot"));
}

// A picture's size is read from its header before anything is decoded: a wrong size or one
// far beyond what the game stores is refused without the memory its pixels would take.
TEST_F(SaveStorage, ImagesOfTheWrongOrAnAbsurdSizeAreRefusedFromTheirHeader)
{
    // The signature and an IHDR chunk claiming 16000 x 16000 RGBA; no pixel data at all.
    const engine::Bytes huge = {0x89, 'P',  'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,    0, 0,
                                13,   'I',  'H', 'D', 'R',  0,    0,    0x3e, 0x80, 0, 0,
                                0x3e, 0x80, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    // PNG stores sizes with the high byte first: 0x3e80 is 62 * 256 + 128 = 16000.
    EXPECT_EQ(engine::ReadImageSize(huge), (engine::ImageSize{16000, 16000}));

    engine::Image wide;
    // One pixel over the bound in width but only one row high, so the test itself needs little
    // memory.
    wide.width = engine::kMaxStoredImageSide + 1;
    wide.height = 1;
    wide.rgba.assign(static_cast<size_t>(wide.width) * 4u, 200);
    engine::Image small;
    small.width = 8;
    small.height = 8;
    small.rgba.assign(8u * 8u * 4u, 90);
    ASSERT_TRUE(SerializationManager::SaveAsset("img", "wide", engine::EncodePng(wide)).ok);
    ASSERT_TRUE(SerializationManager::SaveAsset("img", "small", engine::EncodePng(small)).ok);

    EXPECT_FALSE(SerializationManager::LoadImage("img", "wide")) << "over the bound";
    // 8 x 8 is well within the bound, so it is the size the caller asks for that refuses it here.
    EXPECT_FALSE(SerializationManager::LoadImage("img", "small", engine::ImageSize{512, 288}));
    EXPECT_TRUE(SerializationManager::LoadImage("img", "small", engine::ImageSize{8, 8}));
}

} // namespace
