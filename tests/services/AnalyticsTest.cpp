// Analytics: the dependency check reporting from a worker thread, the event file's lines, and
// events that cannot be written or should not be sent.

#include "ServicesFixture.h"

#include "engine/services/JsonLines.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace services_test
{
namespace
{

// Check leaves its mark on a test that calls it: with an Available status, collection is on and
// the event file already holds the line for "ready".
class AnalyticsTest : public ServicesTest
{
protected:
    // Runs the check and waits (without sleeping) for the worker to report. The continuation
    // does what the game's does on that thread: switch collection on, set the remote defaults,
    // send an event, while the main thread keeps running frames.
    DependencyStatus Check()
    {
        // The continuation holds this promise by reference, so Check must not return before it is
        // fulfilled; done.get() below sees to that.
        std::promise<std::thread::id> reported;
        Task<DependencyStatus> task = services->analytics().CheckAndFixDependenciesAsync();
        Services* running = services.get();
        task.ContinueWith(
            [&reported, running](const Task<DependencyStatus>& _task)
            {
                if (_task.Result() == DependencyStatus::Available)
                {
                    running->analytics().SetAnalyticsCollectionEnabled(true);
                    running->remoteConfig().SetDefaultsAsync({{"mediation", std::int64_t{0}}});
                    running->analytics().LogEvent("ready", "ready_prm", 1);
                }
                // Set last, so once the main thread has the id, the calls above have returned and
                // the "ready" event has been handed over.
                reported.set_value(std::this_thread::get_id());
            });
        EXPECT_FALSE(task.IsCompleted());
        StepSeconds(0.2);
        std::future<std::thread::id> done = reported.get_future();
        // A zero timeout polls without blocking, so frames keep running while the worker finishes.
        // After 30 frames the loop gives up and get() waits for as long as the worker needs.
        for (int frame = 0; frame < 30 && done.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
             ++frame)
        {
            Step();
        }
        workerThread = done.get();
        return task.Result();
    }
    std::thread::id workerThread;
};

TEST_F(AnalyticsTest, TheDependencyCheckReportsOnAnotherThread)
{
    Start();
    EXPECT_EQ(Check(), DependencyStatus::Available);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_TRUE(services->analytics().isAvailable());

    ServicesConfig config = Quick();
    config.analytics.dependencyStatus = DependencyStatus::UnavailableUpdateRequired;
    Start(config);
    EXPECT_EQ(Check(), DependencyStatus::UnavailableUpdateRequired);
    EXPECT_FALSE(services->analytics().LogEvent("washerBtnClick", "washerBtnClick_prm", 1));
}

// On the manual clock the worker's report is in before the frame that runs the check ends, so
// what it hands to the main thread runs on the next frame, every run alike.
TEST_F(AnalyticsTest, OnAManualClockTheReportLandsOnAFixedFrame)
{
    Start();
    const double due = harness.world().time().realtimeSinceStartup + Quick().analytics.checkDelay;
    const Task<DependencyStatus> task = services->analytics().CheckAndFixDependenciesAsync();
    int reportedOn = -1;
    task.ContinueWithOnMainThread(services->mainThread(), [&reportedOn](const Task<DependencyStatus>&)
                                  { reportedOn = Time::frameCount(); });
    // Each pass sees the task incomplete before stepping, so the loop ends right after the first
    // frame whose clock reaches due, and that frame must have run the check.
    while (harness.world().time().realtimeSinceStartup < due) // as the queue compares
    {
        EXPECT_FALSE(task.IsCompleted());
        Step();
    }
    const int checkedOn = Time::frameCount();
    EXPECT_TRUE(task.IsCompleted()) << "the frame that ran the check waited for its report";
    // The task is complete, yet its main-thread continuation is still queued: -1 means it has not
    // run. The next Step must run it, which makes the frame number checkedOn + 1.
    EXPECT_EQ(reportedOn, -1);
    Step();
    EXPECT_EQ(reportedOn, checkedOn + 1);
}

TEST_F(AnalyticsTest, EventsAreAppendedOneJsonObjectALine)
{
    Start();
    EXPECT_FALSE(services->analytics().LogEvent("tooEarly", "tooEarly_prm", 1)) << "before the check";
    Check();
    services->analytics().SetAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(services->analytics().LogEvent("storySceneLoad_3", "storySceneLoad_3_prm", 1));
    EXPECT_TRUE(services->analytics().LogEvent("fourMntEvent_8", "fourMntEvent_8_prm", -42));
    EXPECT_FALSE(services->analytics().LogEvent("bad name\"", "p", 1)) << "the service refuses such names";
    services->analytics().SetAnalyticsCollectionEnabled(false);
    EXPECT_FALSE(services->analytics().LogEvent("collectionOff", "collectionOff_prm", 1));

    std::vector<std::string> lines = FileLines(Analytics::kFileName);
    // The three lines are "ready" from Check and the two accepted events. The calls refused before
    // the check, for the name and with collection off leave nothing behind.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "ready") << "sent from the worker";
    lines.erase(lines.begin());
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "storySceneLoad_3");
    EXPECT_EQ(first["parameter"], "storySceneLoad_3_prm");
    EXPECT_EQ(first["value"], 1);
    const std::string time = first["time"];
    // Ten characters of date, the T at index 10 and eight of time put the dot at 10 + 1 + 8 = 19;
    // three digits and Z make 24.
    ASSERT_EQ(time.size(), 24u) << time; // 2026-12-24T10:13:39.123Z
    EXPECT_EQ(time[10], 'T');
    EXPECT_EQ(time[19], '.');
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(nlohmann::json::parse(lines[1])["value"], -42);
}

TEST_F(AnalyticsTest, AnUnwritableFileDropsTheEventWithOneLogLine)
{
    Start();
    Check();
    // Check's "ready" event created the file, and a folder cannot take the name until it is gone.
    std::filesystem::remove(harness.dataDir() / Analytics::kFileName);
    std::filesystem::create_directories(harness.dataDir() / Analytics::kFileName); // a folder in its way
    harness.log().Clear();
    EXPECT_FALSE(services->analytics().LogEvent("claimBtnClick", "claimBtnClick_prm", 1));
    EXPECT_EQ(harness.log().Count("dropped"), 1);
    EXPECT_EQ(harness.log().lines().size(), 1u);
    Step(); // the game goes on
}

TEST_F(AnalyticsTest, TheEventFileIsNeverWrittenThroughALinkOrAFifo)
{
    Start();
    Check();
    const std::filesystem::path file = harness.dataDir() / Analytics::kFileName;
    const std::filesystem::path outside =
        harness.dataDir().parent_path() / (harness.dataDir().filename().string() + "-outside.txt");
    std::ofstream(outside) << "keep me\n";
    std::filesystem::remove(file);
    std::filesystem::create_symlink(outside, file);
    harness.log().Clear();
    EXPECT_FALSE(services->analytics().LogEvent("claimBtnClick", "claimBtnClick_prm", 1));
    EXPECT_EQ(harness.log().Count("it is a symbolic link, not a regular file"), 1);
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me\n");
    std::filesystem::remove(outside);

    std::filesystem::remove(file);
    // Opening a FIFO for writing normally blocks until a reader comes, and here none does, so a
    // plain open would stop the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_FALSE(services->analytics().LogEvent("claimBtnClick", "claimBtnClick_prm", 1)) << "and no hang";
}

TEST_F(AnalyticsTest, ACutOffLastLineDoesNotSpoilTheNextEvent)
{
    Start();
    Check();
    {
        // Opening without append mode drops the "ready" line, leaving just a fragment with no
        // newline. The inner scope closes the stream, so the fragment is on disk before LogEvent
        // runs.
        std::ofstream damaged(harness.dataDir() / Analytics::kFileName, std::ios::binary);
        damaged << "{\"event\":\"half";
    }
    EXPECT_TRUE(services->analytics().LogEvent("resumeBtnClick", "resumeBtnClick_prm", 1));
    const std::vector<std::string> lines = FileLines(Analytics::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "resumeBtnClick");
}

TEST(JsonLineTest, EscapesWhatJsonNeedsEscaped)
{
    JsonLine line;
    // JSON forbids raw control characters in strings, so the parser would throw on an unescaped
    // tab, newline or 0x07. 0.5 is exact in binary, which lets it be compared with ==.
    line.Add("text", "quote \" back \\ tab \t nl \n bell \x07 é").Add("n", std::int64_t{-3}).Add("x", 0.5);
    const nlohmann::json parsed = nlohmann::json::parse(line.str());
    EXPECT_EQ(parsed["text"], "quote \" back \\ tab \t nl \n bell \x07 é");
    EXPECT_EQ(parsed["n"], -3);
    EXPECT_EQ(parsed["x"], 0.5);
}

} // namespace
} // namespace services_test
