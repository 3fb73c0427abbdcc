#include "Harness.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

    SettingsStore::SetInt("canMusicPlay", 0);
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("canMusicPlay", 1), 0);
    SettingsStore::DeleteKey("canMusicPlay");
    EXPECT_EQ(SettingsStore::GetInt("canMusicPlay", 1), 1);
}

TEST_F(SettingsStoreTest, DamagedFilesReadAsDefaults)
{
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
    }
    SettingsStore::SetInt("key", 4);
    EXPECT_TRUE(SettingsStore::Save()) << "a damaged file is replaced by the next save";
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("key", 5), 4);
}

TEST_F(SettingsStoreTest, SaveReportsAFailure)
{
    const auto blocker = dir.path() / "file";
    ASSERT_TRUE(WriteFileAtomically(blocker, std::string("x")).ok);
    Application::SetPersistentDataPath((blocker / "sub").string()); // a directory cannot live under a file
    SettingsStore::SetInt("key", 1);
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_TRUE(log.Contains("cannot save the settings"));
}

TEST(DataPathTest, TheDataDirectoryIsNamedByTheAppAndAnOverrideStays)
{
    testing_support::TempDir home;
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    Application::SetProductName("");
    Application::SetPersistentDataPath("");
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
