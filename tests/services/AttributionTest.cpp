// Attribution: connecting, ad revenue from both SDKs and custom events land in the file, and
// no key or ad unit id is ever written or logged in the clear.

#include "ServicesFixture.h"

#include <nlohmann/json.hpp>

namespace services_test
{
namespace
{

// These markers are long and distinctive, so a match in the final search of the files and the log
// means the value itself leaked and not that an ordinary word happened to contain it.
const std::string kApiKey = "ATTRIBUTIONKEY_DO_NOT_PRINT_42";
const std::string kSdkKey = "UNITSDKKEY_DO_NOT_PRINT_77";
const std::string kInterUnit = "INTER_UNIT_DO_NOT_PRINT";
const std::string kRewardUnit = "REWARD_UNIT_DO_NOT_PRINT";
const std::string kObjectUnit = "OBJECT_UNIT_DO_NOT_PRINT";

class AttributionTest : public ServicesTest
{
protected:
    // The expected keys are the same constants the tests pass in, so connecting and SDK setup
    // succeed, while the searches for leaks look for exactly the values that were in use.
    static ServicesConfig Keys()
    {
        ServicesConfig config = Quick();
        config.attribution.expectedApiKey = kApiKey;
        config.unitAds.expectedSdkKey = kSdkKey;
        // With no countdown the interstitial can be closed two frames after it is shown.
        config.unitAds.interstitialCountdown = 0.0;
        return config;
    }
    // Every line is parsed on its own, so the file must hold one complete JSON object per line. A
    // broken line makes parse throw, which fails the test.
    std::vector<nlohmann::json> Records()
    {
        std::vector<nlohmann::json> records;
        for (const std::string& line : FileLines(Attribution::kFileName))
        {
            records.push_back(nlohmann::json::parse(line));
        }
        return records;
    }
};

TEST_F(AttributionTest, ConnectAndEventsAreRecorded)
{
    Start(Keys());
    AttributionInstance& attribution = services->attribution().GetInstance(kApiKey);
    // Compares addresses, not contents: a second lookup must return the very same object.
    EXPECT_EQ(&attribution, &services->attribution().GetInstance(kApiKey)) << "one instance per key";
    attribution.SetAppStoreType(AppStoreType::GooglePlay);
    EXPECT_TRUE(attribution.Connect());
    attribution.SendEvent("levelStart");
    const std::vector<nlohmann::json> records = Records();
    // This must be an ASSERT, since indexing below would run past the end of a shorter list.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "connect");
    EXPECT_EQ(records[0]["store"], "googleplay");
    EXPECT_EQ(records[1]["kind"], "event");
    EXPECT_EQ(records[1]["name"], "levelStart");

    // A wrong key still yields an instance; the refusal shows up as Connect returning false.
    AttributionInstance& wrong = services->attribution().GetInstance("some other key");
    EXPECT_FALSE(wrong.Connect());
    EXPECT_FALSE(services->attribution().GetInstance("").Connect());
    EXPECT_EQ(harness.log().Count("the apiKey setting"), 2);
}

TEST_F(AttributionTest, AdRevenueOfBothSdksIsRecordedWithoutSecrets)
{
    Start(Keys());
    AttributionInstance& attribution = services->attribution().GetInstance(kApiKey);
    attribution.Connect();
    attribution.SubscribeUnitAdsImpressions();
    attribution.SubscribeUnitAdsImpressions(); // twice: still one line per impression

    UnitAds& unitAds = services->unitAds();
    unitAds.SetSdkKey(kSdkKey);
    unitAds.InitializeSdk();
    // Initialisation and loading complete over time, so each stage is given frames to finish
    // before the next one depends on it.
    StepSeconds(0.2);
    unitAds.LoadInterstitial(kInterUnit);
    unitAds.LoadRewardedAd(kRewardUnit);
    StepSeconds(0.3);
    unitAds.ShowInterstitial(kInterUnit);
    Step(2);
    ASSERT_TRUE(Press("AdCloseButton"));
    Step();

    ObjectAds& objectAds = services->objectAds();
    objectAds.Initialize(nullptr);
    StepSeconds(0.2);
    std::shared_ptr<RewardedAd> rewarded;
    objectAds.LoadRewarded(kObjectUnit, AdRequest{},
                           [&](std::shared_ptr<RewardedAd> _ad, const std::optional<AdError>&)
                           { rewarded = _ad; });
    StepSeconds(0.3);
    ASSERT_TRUE(rewarded);
    // Subscribing has to come before Show, because the impression is reported once the ad is on
    // screen. The repeated call must not add a second record.
    attribution.SubscribeAdImpressions(rewarded, kObjectUnit);
    attribution.SubscribeAdImpressions(rewarded, kObjectUnit);
    attribution.SubscribeAdImpressions(nullptr, kObjectUnit); // the game may pass none
    rewarded->Show(nullptr);
    StepSeconds(3.2);
    ASSERT_TRUE(Press("AdCloseButton"));
    Step();

    std::vector<nlohmann::json> impressions;
    for (const nlohmann::json& record : Records())
    {
        if (record["kind"] == "impression")
        {
            impressions.push_back(record);
        }
    }
    // One interstitial plus one rewarded ad gives 2. A duplicate subscription that took effect
    // would raise this to 3 or 4.
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]["format"], "interstitial");
    EXPECT_EQ(impressions[0]["network"], "UnitAds");
    EXPECT_EQ(impressions[1]["format"], "rewarded");
    EXPECT_EQ(impressions[1]["network"], "ObjectAds");
    // EXPECT_DOUBLE_EQ tolerates a difference of a few last binary digits, so rounding on the way
    // through the JSON text does not matter.
    EXPECT_DOUBLE_EQ(impressions[1]["revenue"].get<double>(), 0.0015);
    EXPECT_EQ(impressions[1]["currency"], "USD");

    const std::vector<std::string> secrets{kApiKey, kSdkKey, kInterUnit, kRewardUnit, kObjectUnit};
    for (const char* file : {Attribution::kFileName, Analytics::kFileName})
    {
        for (const std::string& line : FileLines(file))
        {
            for (const std::string& secret : secrets)
            {
                EXPECT_EQ(line.find(secret), std::string::npos) << file << ": " << line;
            }
        }
    }
    // A loop over an empty log would pass without checking anything, so the log must first be
    // shown to have real content.
    ASSERT_GT(harness.log().lines().size(), 10u);
    for (const LogLine& line : harness.log().lines())
    {
        for (const std::string& secret : secrets)
        {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
}

} // namespace
} // namespace services_test
