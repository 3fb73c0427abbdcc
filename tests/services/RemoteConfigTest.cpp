// Remote configuration: defaults, fetches that fail and then succeed, activation, values of any
// type read as 64-bit integers, and the hand-over to the main thread.

#include "ServicesFixture.h"

#include "engine/time/Time.h"

#include <cmath>
#include <thread>

namespace services_test
{
namespace
{

// These tests drive the remote configuration through its asynchronous steps on a manual clock, so
// a task finishes only as the test runs frames. The usual path is to build services from a quick
// config holding the "remote" values, set the defaults, fetch, activate, and then read values
// along with their source. The helpers leave the defaults to the caller and report a failed fetch
// by returning false before anything is activated. Each step waits slightly longer than the delay
// configured for it.
class RemoteConfigTest : public ServicesTest
{
protected:
    // Sets the defaults, fetches, activates; returns whether the fetch succeeded.
    bool FetchAndActivate()
    {
        RemoteConfig& config = services->remoteConfig();
        Task<> fetch = config.FetchAsync(0.0);
        // No frame has run since the request, so the status must already be Pending here. The 0.3
        // seconds that follow cover the fetch delay of 0.2.
        EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Pending);
        StepSeconds(0.3);
        EXPECT_TRUE(fetch.IsCompleted());
        if (fetch.IsFaulted())
        {
            return false;
        }
        Task<bool> activation = config.ActivateAsync();
        StepSeconds(0.2);
        EXPECT_TRUE(activation.IsCompleted());
        return true;
    }
    void SetDefaults()
    {
        Task<> defaults = services->remoteConfig().SetDefaultsAsync({{"mediation", std::int64_t{0}}});
        Step();
        EXPECT_TRUE(defaults.IsCompleted());
    }
};

TEST_F(RemoteConfigTest, ValuesOfAnyTypeReadAsWholeNumbersOrTheDefault)
{
    struct Case
    {
        const char* name;
        std::optional<RemoteValue> remote;
        std::int64_t expected;
    };
    // The default is 0, so a row expecting 0 for a remote value other than zero shows that it was
    // not converted. The 32nd power, 4294967296, would become 0 if it passed through 32 bits. Text
    // converts when it holds digits, while true does not become 1.
    const Case cases[] = {
        {"zero", RemoteValue{std::int64_t{0}}, 0},
        {"missing", std::nullopt, 0},
        {"one", RemoteValue{std::int64_t{1}}, 1},
        {"two", RemoteValue{std::int64_t{2}}, 2},
        {"two to the 32nd", RemoteValue{std::int64_t{1} << 32}, std::int64_t{1} << 32},
        {"not whole", RemoteValue{1.5}, 0},
        {"whole double", RemoteValue{3.0}, 3},
        {"text", RemoteValue{std::string("abc")}, 0},
        {"digits as text", RemoteValue{std::string("7")}, 7},
        {"true", RemoteValue{true}, 0},
        {"null", RemoteValue{}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServicesConfig config = Quick();
        if (c.remote)
        {
            // A missing value leaves the key out altogether and the source is then Default. The
            // "null" row does store the key, so its source is Remote although it also reads as 0.
            config.analytics.remoteValues["mediation"] = *c.remote;
        }
        // Start destroys the previous services first, so values activated for one row cannot leak
        // into the next.
        Start(config);
        SetDefaults();
        ASSERT_TRUE(FetchAndActivate());
        EXPECT_EQ(services->remoteConfig().GetValue("mediation").LongValue(), c.expected);
        EXPECT_EQ(services->remoteConfig().GetValue("mediation").source(),
                  c.remote ? ValueSource::Remote : ValueSource::Default);
    }
}

TEST_F(RemoteConfigTest, ANonNumberFallsBackToTheDefaultItself)
{
    ServicesConfig config = Quick();
    // A default of 5 separates the two fallbacks: unreadable text yields 5, while a key with
    // neither a remote value nor a default yields 0 with the source Static.
    config.analytics.remoteValues["mediation"] = std::string("abc");
    Start(config);
    services->remoteConfig().SetDefaultsAsync({{"mediation", std::int64_t{5}}});
    Step();
    ASSERT_TRUE(FetchAndActivate());
    EXPECT_EQ(services->remoteConfig().GetValue("mediation").LongValue(), 5);
    EXPECT_EQ(services->remoteConfig().GetValue("nothing").LongValue(), 0);
    EXPECT_EQ(services->remoteConfig().GetValue("nothing").source(), ValueSource::Static);
}

TEST_F(RemoteConfigTest, AFetchFailsOnceThenSucceeds)
{
    ServicesConfig config = Quick();
    // Only the first fetch fails. Both fetches must go to the same services, so Start is not
    // called again between them.
    config.analytics.failingFetches = 1;
    config.analytics.remoteValues["mediation"] = std::int64_t{1};
    Start(config);
    SetDefaults();
    EXPECT_FALSE(FetchAndActivate());
    EXPECT_EQ(services->remoteConfig().info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(services->remoteConfig().GetValue("mediation").LongValue(), 0) << "the default meanwhile";
    EXPECT_EQ(services->remoteConfig().info().fetchTimeMs, 0);

    EXPECT_TRUE(FetchAndActivate());
    EXPECT_EQ(services->remoteConfig().info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_GT(services->remoteConfig().info().fetchTimeMs, 0);
    EXPECT_EQ(services->remoteConfig().GetValue("mediation").LongValue(), 1);
}

TEST_F(RemoteConfigTest, ContinuationsRunOnTheMainThreadInALaterFrame)
{
    Start();
    Task<> fetch = services->remoteConfig().FetchAsync(0.0);
    // A default-constructed id matches no running thread and -1 is no valid frame, so a
    // continuation that never ran fails both checks below.
    std::thread::id ranOn;
    int frameRan = -1;
    services->remoteConfig().ContinueWithOnMainThread(fetch,
                                                      [&](const Task<>&)
                                                      {
                                                          ranOn = std::this_thread::get_id();
                                                          frameRan = Time::frameCount();
                                                      });
    StepSeconds(0.3);
    ASSERT_TRUE(fetch.IsCompleted());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_GT(frameRan, 0);

    // A fetch within the cache's age reuses the last one at once.
    Task<> cached = services->remoteConfig().FetchAsync(3600.0);
    // One frame is about 0.017 seconds, far less than the 0.2 a real fetch takes, so completing
    // here shows that the earlier result was reused.
    Step();
    EXPECT_TRUE(cached.IsCompleted());
    EXPECT_FALSE(cached.IsFaulted());
}

} // namespace
} // namespace services_test
