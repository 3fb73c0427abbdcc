#include "game/core/SerializationManager.h"

#include "Harness.h"

#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace jetwash;

namespace
{

// Record n of the sequence the child writes: its size grows with n, so a file mixing two
// records would not read back as any record of the sequence.
PlayerDynamicData Nth(int _n)
{
    PlayerDynamicData record;
    record.SetCoins(_n);
    record.SetTickets(_n * 3);
    for (int gun = 1; gun <= _n % 7; ++gun)
    {
        for (int skin = 0; skin <= gun; ++skin)
        {
            record.AddPurchasedGunSkin(gun, skin);
        }
    }
    return record;
}

TEST(SaveCrash, AKillAtAnyMomentLeavesTheOldOrTheNewRecord)
{
    testing_support::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path().string());
    ASSERT_TRUE(SerializationManager::Save("pl", "pldata", Nth(0)).ok);

    // Kills fall anywhere in the first few saves, however slow the disk is today.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(SerializationManager::Save("pl", "pldata", Nth(0)).ok);
    }
    const auto perSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
    const int window = static_cast<int>(std::max<std::int64_t>(2000, 4 * perSave.count()));

    std::mt19937 random(std::random_device{}());
    int lastSeen = 0;
    int advanced = 0;
    int midSave = 0;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round)
    {
        const int first = lastSeen + 1;
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(started[0]);
            const char ready = 1;
            [[maybe_unused]] const ssize_t told = ::write(started[1], &ready, 1);
            for (int n = first;; ++n)
            {
                SerializationManager::Save("pl", "pldata", Nth(n));
            }
        }
        ::close(started[1]);
        char ready = 0;
        ASSERT_EQ(::read(started[0], &ready, 1), 1);
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, window)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // A temporary file left behind shows the kill came in the middle of a save.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "pl"))
        {
            if (entry.path().filename() != "pldata")
            {
                std::filesystem::remove(entry.path());
                ++midSave;
            }
        }
        const std::optional<PlayerDynamicData> loaded =
            SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
        ASSERT_TRUE(loaded) << "round " << round;
        const int n = loaded->GetCoins() - 100;
        ASSERT_GE(n, lastSeen) << "round " << round;
        ASSERT_EQ(*loaded, Nth(n)) << "round " << round;
        advanced += n > lastSeen ? 1 : 0;
        lastSeen = n;
    }
    // Some kills came between saves and some inside one.
    EXPECT_GT(advanced, 0);
    EXPECT_GT(midSave, 0);
    engine::Application::SetPersistentDataPath("");
}

} // namespace
