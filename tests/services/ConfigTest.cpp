// Bad settings are named by their field; the defaults are what a tester expects.

#include "engine/services/ServicesConfig.h"
#include "engine/services/ServicesFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using namespace engine::services;

TEST(ServicesConfigTest, TheDefaultsAreValidAndFriendly)
{
    const ServicesConfig config;
    EXPECT_EQ(Validate(config), std::nullopt);
    EXPECT_TRUE(config.consent.required);
    EXPECT_EQ(config.consent.answer, ConsentAnswer::Ask);
    EXPECT_EQ(config.objectAds.interstitial.fillRate, 1.0);
    EXPECT_EQ(config.unitAds.rewarded.fillRate, 1.0);
    EXPECT_EQ(config.unitAds.rewarded.failureCode, 204);
    EXPECT_LT(config.objectAds.rewarded.loadDelay, 2.0);
}

TEST(ServicesConfigTest, ValidateNamesTheBadField)
{
    struct Case
    {
        std::function<void(ServicesConfig&)> spoil;
        const char* field;
    };
    const Case cases[] = {
        {[](ServicesConfig& _c) { _c.unitAds.rewarded.fillRate = 1.5; }, "unitAds.rewarded.fillRate"},
        {[](ServicesConfig& _c) { _c.objectAds.interstitial.showFailureRate = -0.1; },
         "objectAds.interstitial.showFailureRate"},
        {[](ServicesConfig& _c) { _c.objectAds.banner.loadDelay = -1.0; }, "objectAds.banner.loadDelay"},
        {[](ServicesConfig& _c) { _c.unitAds.rewardedLength = 0.0; }, "unitAds.rewardedLength"},
        {[](ServicesConfig& _c) { _c.consent.answerDelay = std::numeric_limits<double>::quiet_NaN(); },
         "consent.answerDelay"},
        {[](ServicesConfig& _c) {
             _c.consent.formError = InjectedError{1, ""};
         },
         "consent.formError.message"},
        {[](ServicesConfig& _c) { _c.analytics.failingFetches = -1; }, "analytics.failingFetches"},
        {[](ServicesConfig& _c)
         { _c.analytics.remoteValues["mediation"] = std::numeric_limits<double>::infinity(); },
         "analytics.remoteValues.mediation"},
        {[](ServicesConfig& _c) { _c.objectAds.currency = "DOLLARS"; }, "objectAds.currency"},
        {[](ServicesConfig& _c) { _c.unitAds.validUnitIds = {""}; }, "unitAds.validUnitIds"},
        {[](ServicesConfig& _c) { _c.duckedVolume = 2.0f; }, "duckedVolume"},
    };
    for (const Case& c : cases)
    {
        ServicesConfig config;
        c.spoil(config);
        const std::optional<std::string> bad = Validate(config);
        ASSERT_TRUE(bad.has_value()) << c.field;
        EXPECT_EQ(bad->rfind(c.field, 0), 0u) << *bad;
    }
}

// The dialog draws the consent texts, so services.json bounds them like designer texts.
TEST(ServicesFileTest, OverLongTextsAreRefusedNamingTheirLineAndField)
{
    const auto words = [](const char* _word, int _count)
    {
        std::string text;
        for (int i = 0; i < _count; ++i)
        {
            text += _word;
        }
        return text;
    };
    struct Case
    {
        std::string field;   // JSON source of the consent fields (line 2)
        std::string message; // empty when accepted
    };
    const Case cases[] = {
        {"\"title\": \"Privacy\", \"body\": \"" + words("x", 1200) + "\"", ""},
        {"\"body\": \"" + words("consent ", 8000) + "\"",
         "services.json:2: consent.body: expected a text of at most 1200 bytes on 12 lines (this one has "
         "64000 "
         "bytes on 1 line)"},
        {"\"body\": \"" + words("line\\n", 12) + "\"",
         "services.json:2: consent.body: expected a text of at most 1200 bytes on 12 lines (this one has 60 "
         "bytes on 13 lines)"},
        {"\"title\": \"" + words("T", 257) + "\"",
         "services.json:2: consent.title: expected a text of at most 256 bytes on 3 lines (this one has 257 "
         "bytes on 1 line)"},
        {"\"formError\": {\"code\": 1, \"message\": \"" + words("no\\n", 3) + "\"}",
         "services.json:2: consent.formError.message: expected a text of at most 256 bytes on 3 lines (this "
         "one "
         "has 9 bytes on 4 lines)"},
    };
    for (const Case& c : cases)
    {
        const LoadedServicesFile loaded =
            ParseServicesFile("{\"consent\": {\n" + c.field + "\n}}", "services.json");
        EXPECT_EQ(loaded.error, c.message);
        EXPECT_EQ(loaded.file.has_value(), c.message.empty()) << c.message;
    }
}

} // namespace
