/*
 * Runs the settings store against real files in a temporary directory and checks what survives a
 * reload, what a damaged or non-regular file reads as, and what a failed save reports. The store
 * and the application paths are process-wide static state, so the fixture redirects the data path
 * and then reloads before each of its tests. Reload discards what is only in memory, which is how
 * the tests tell a stored value from a saved one. The data path test uses no fixture and puts the
 * environment variable back itself.
 */
#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace engine;

namespace
{
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::SetPersistentDataPath(dir.path().string());
        SettingsStore::Reload();
    }
    // Drops values the test left in memory. The members, dir among them, are destroyed only after
    // TearDown.
    void TearDown() override { SettingsStore::Reload(); }
    testing_support::TempDir dir;
    testing_support::LogCapture log;
};
} // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAReloadOnlyOnceSaved)
{
    EXPECT_EQ(SettingsStore::GetInt("canMusicPlay", 1), 1) << "missing keys read as their default";
    SettingsStore::SetInt("canMusicPlay", 0);
    SettingsStore::SetInt("canGameSoundPlay", 1);
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("canMusicPlay")) << "nothing written before Save";

    // The reload above threw the earlier 0 away, so it has to be set again before saving.
    SettingsStore::SetInt("canMusicPlay", 0);
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("canMusicPlay", 1), 0);
    SettingsStore::DeleteKey("canMusicPlay");
    // The deletion shows at once, without a Save.
    EXPECT_EQ(SettingsStore::GetInt("canMusicPlay", 1), 1);
}

TEST_F(SettingsStoreTest, DamagedFilesReadAsDefaults)
{
    // 99999999999 does not fit a 32-bit int and reads as the default, while a null under another
    // key leaves the good 3 readable.
    const struct
    {
        const char* content;
        int expected;
    } cases[] = {
        {"", 5},
        {"{not json", 5},
        {"[1, 2]", 5},
        {"{\"key\": \"text\"}", 5},
        {"{\"key\": 99999999999}", 5},
        {"{\"key\": 3, \"other\": null}", 3},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(WriteFileAtomically(SettingsStore::FilePath(), std::string(c.content)).ok);
        SettingsStore::Reload();
        EXPECT_EQ(SettingsStore::GetInt("key", 5), c.expected) << c.content;
        // A file that is not a JSON object at all is kept aside; single bad values are only skipped.
        const bool whole = c.content[0] != '{' || c.content[1] == 'n';
        // Compares contents rather than asking whether the file exists, because the copy kept for
        // "[1, 2]" is still there during the later cases. For "" the first test already decides,
        // so content[1] is not read.
        EXPECT_EQ(ReadFileText(SettingsStore::FilePath() + ".damaged").value_or("<none>") == c.content, whole)
            << c.content;
    }
    SettingsStore::SetInt("key", 4);
    EXPECT_TRUE(SettingsStore::Save()) << "a damaged file is replaced by the next save";
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("key", 5), 4);
}

TEST_F(SettingsStoreTest, AFifoOrAnOversizedFileIsMovedAsideWithoutBlocking)
{
    const std::string path = SettingsStore::FilePath();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // The file is read on first use after a Reload, so the FIFO made since SetUp is found here. A
    // plain blocking open for reading would wait for a writer and hang the test.
    EXPECT_EQ(SettingsStore::GetInt("key", 5), 5);
    EXPECT_EQ(std::filesystem::symlink_status(path + ".damaged").type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(log.Contains("the settings file " + path + " is a FIFO, not a file: it was moved to " + path +
                             ".damaged"));

    // Valid JSON of just over 1 MiB, so its size is the only reason to refuse it.
    const std::string huge = "{\"key\": 1" + std::string(1u << 20, ' ') + "}";
    ASSERT_TRUE(WriteFileAtomically(path, huge).ok);
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("key", 5), 5);
    // The same name held the FIFO a moment ago; the newer file has taken its place.
    EXPECT_EQ(ReadFileText(path + ".damaged", 2u << 20), huge) << "only the newest is kept";
    EXPECT_TRUE(SettingsStore::Save());
}

TEST_F(SettingsStoreTest, SaveReportsAFailure)
{
    const auto blocker = dir.path() / "file";
    ASSERT_TRUE(WriteFileAtomically(blocker, std::string("x")).ok);
    Application::SetPersistentDataPath((blocker / "sub").string()); // a directory cannot live under a file
    SettingsStore::SetInt("key", 1);
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_TRUE(log.Contains("not saving the settings"));
    EXPECT_EQ(ReadFileText(blocker), "x");
}

TEST(DataPathTest, TheDataDirectoryIsNamedByTheAppAndAnOverrideStays)
{
    testing_support::TempDir home;
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards "before" serves
    // only as a null check.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    Application::SetProductName("");
    Application::SetPersistentDataPath("");
    // With no product name the directory is called "app", and an empty path means no override.
    EXPECT_EQ(Application::persistentDataPath(), (home.path() / "app").string());
    Application::SetProductName("washer");
    EXPECT_EQ(Application::persistentDataPath(), (home.path() / "washer").string());
    EXPECT_EQ(std::filesystem::path(SettingsStore::FilePath()).parent_path(), home.path() / "washer");

    Application::SetPersistentDataPath((home.path() / "chosen").string());
    Application::SetProductName("other");
    EXPECT_EQ(Application::persistentDataPath(), (home.path() / "chosen").string());

    Application::SetProductName("");
    Application::SetPersistentDataPath("");
    if (before)
    {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    else
    {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(SettingsStoreTest, TheQuitSnapshotWritesWhatSaveWould)
{
    SettingsStore::SetInt("canMusicPlay", 0);
    const std::optional<QuitSave> snapshot = SettingsStore::QuitSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->path, SettingsStore::FilePath());
    // The test writes the snapshot's bytes itself and never calls Save, so the value can only come
    // from the snapshot.
    ASSERT_TRUE(WriteFileAtomically(snapshot->path, snapshot->bytes).ok);
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("canMusicPlay", 1), 0);
}
