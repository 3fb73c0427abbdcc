/*
 * Proves that save files pass both ways between this program and .NET's BinaryFormatter running
 * under mono, and that the two produce the same bytes for the same records. The fixture builds the
 * C# peer and gives each test a temporary directory, which is the one place where the two sides
 * meet. One test decodes what the peer wrote, one has the peer check what we wrote, and one
 * compares raw bytes without decoding.
 */
#include "MonoPeer.h"
#include "SaveSamples.h"

#include "engine/platform/Files.h"
#include "game/core/SaveGraphs.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace jetwash;

namespace
{

// The records JetwashPeer.cs builds, by the same operations.
using testing_support::SampleLevel;
using testing_support::SamplePlayer;

class MonoInterop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        peer = interop::BuildPeer(JETWASH_PEER_SOURCE, JETWASH_PEER_DIR, error);
        // A fatal failure here skips the test body, so the tests may dereference peer unchecked;
        // TearDown still runs.
        ASSERT_TRUE(peer) << error;
        // The process id and the test name keep parallel processes and different tests out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("jetwash-interop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // With an error code the removal reports failure instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    engine::Bytes MonoFile(const std::string& _name)
    {
        // One "write" run produces all the mono files, so only the first call in a test starts the
        // peer. The flag is set even when the run fails, so later calls do not repeat it.
        if (!written)
        {
            const interop::PeerRun run = interop::RunPeer(*peer, {"write", dir.string()});
            EXPECT_EQ(run.exitCode, 0) << run.output;
            written = true;
        }
        const std::optional<engine::Bytes> bytes = engine::ReadFileBytes(dir / _name);
        EXPECT_TRUE(bytes) << "mono did not write " << _name;
        return bytes.value_or(engine::Bytes{});
    }

    template <typename T> T Decoded(const std::string& _name)
    {
        const DecodedSave decoded = DecodeSaveFile(MonoFile(_name));
        EXPECT_TRUE(decoded.record) << _name << ": " << decoded.error;
        // Both conditions are tested before std::get, which would throw on a record of another
        // type; the caller gets a default T and the test goes on.
        if (!decoded.record || !std::holds_alternative<T>(*decoded.record))
        {
            ADD_FAILURE() << _name << " does not hold the expected record";
            return T{};
        }
        return std::get<T>(*decoded.record);
    }

    std::optional<std::filesystem::path> peer;
    std::filesystem::path dir;
    bool written = false;
};

} // namespace

TEST_F(MonoInterop, FilesWrittenByBinaryFormatterLoad)
{
    EXPECT_EQ(Decoded<PlayerDynamicData>("mono_player_new.bin"), PlayerDynamicData());
    EXPECT_EQ(Decoded<PlayerDynamicData>("mono_player_guns.bin"), SamplePlayer());
    // Lists made with a capacity of 16 hold more slots than entries.
    EXPECT_EQ(Decoded<PlayerDynamicData>("mono_player_roomy.bin"), SamplePlayer());
    EXPECT_EQ(Decoded<GameData>("mono_level.bin"), SampleLevel());
    GameData empty;
    EXPECT_EQ(Decoded<GameData>("mono_level_empty.bin"), empty);
}

TEST_F(MonoInterop, FilesWeWriteLoadInBinaryFormatterWithEveryField)
{
    const std::vector<std::pair<std::string, SavedRecord>> files = {
        {"ours_player_new.bin", PlayerDynamicData()},
        {"ours_player_guns.bin", SamplePlayer()},
        {"ours_level.bin", SampleLevel()},
        {"ours_level_empty.bin", GameData()},
    };
    for (const auto& [name, record] : files)
    {
        ASSERT_TRUE(engine::WriteFileAtomically(dir / name, EncodeSaveFile(record)).ok);
    }
    const interop::PeerRun run = interop::RunPeer(*peer, {"check", dir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("all fields match"), std::string::npos) << run.output;
}

// For records built the way the game builds them, our bytes are BinaryFormatter's bytes.
TEST_F(MonoInterop, OurBytesAreBinaryFormattersBytes)
{
    EXPECT_EQ(EncodeSaveFile(PlayerDynamicData()), MonoFile("mono_player_new.bin"));
    EXPECT_EQ(EncodeSaveFile(SamplePlayer()), MonoFile("mono_player_guns.bin"));
    EXPECT_EQ(EncodeSaveFile(SampleLevel()), MonoFile("mono_level.bin"));
    EXPECT_EQ(EncodeSaveFile(GameData()), MonoFile("mono_level_empty.bin"));
}
