// Bad settings are named by their field; the defaults are what a tester expects; a mistake in
// services.json is told by its line and the file's own name for the field.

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
    // The next test relies on this: it spoils one field of a default config, so the defaults must
    // pass Validate by themselves.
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
    // spoil breaks one field of a default config, and field is the path Validate must begin its
    // message with. Paths follow the C++ members, not the spelling in services.json.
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
             // An injected error needs a message, so an empty one is refused although the code is
             // set.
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
        // rfind with position 0 can match at the start alone, so this is a starts-with test; the
        // wording after the field name is left free.
        EXPECT_EQ(bad->rfind(c.field, 0), 0u) << *bad;
    }
}

// Each mistake, whichever check finds it, reads "file:line: field: what is wrong", with the
// field as the file spells it and the range as the file can use it.
TEST(ServicesFileTest, EveryMistakeNamesItsLineAndTheFilesField)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\n \"networks\": {\n  \"admob\": {\n   \"initDelay\": -1\n  }\n }\n}",
         "services.json:4: networks.admob.initDelay: must be a delay of 0..3600 seconds"},
        {"{\n \"networks\": {\"admob\": {\n  \"initDelay\": 5000}}\n}",
         "services.json:3: networks.admob.initDelay: must be a delay of 0..3600 seconds"},
        {"{\n \"networks\": {\"max\": {\n  \"rewardedLength\": 0}}\n}",
         "services.json:3: networks.max.rewardedLength: must be more than 0 and at most 3600 seconds"},
        {"{\n \"networks\": {\"admob\": {\n  \"currency\": \"DOLLARS\"}}\n}",
         "services.json:3: networks.admob.currency: must be a three-letter currency code"},
        {"{\n \"networks\": {\"max\": {\"banner\": {\n  \"fillRate\": 1.5}}}\n}",
         "services.json:3: networks.max.banner.fillRate: must be within 0..1"},
        {"{\n \"networks\": {\"max\": {\"banner\": {\n  \"fillRate\": -0.5}}}\n}",
         "services.json:3: networks.max.banner.fillRate: must be within 0..1"},
        {"{\n \"networks\": {\"max\": {\n  \"validUnitIds\": [\"a\", \"\"]}}\n}",
         "services.json:3: networks.max.validUnitIds: must not hold an empty id"},
        {"{\n \"networks\": {\"admob\": {\n  \"rewardAmount\": -2}}\n}",
         "services.json:3: networks.admob.rewardAmount: expected a number from 0 to 1000000000"},
        {"{\n \"networks\": {\"admob\": {\n  \"paidValue\": -5}}\n}",
         "services.json:3: networks.admob.paidValue: must be 0 or more"},
        {"{\n \"consent\": {\n  \"answerDelay\": -0.1}\n}",
         "services.json:3: consent.answerDelay: must be a delay of 0..3600 seconds"},
        {"{\n \"consent\": {\n  \"formError\": {\"code\": 1}}\n}",
         "services.json:3: consent.formError.message: missing (expected a non-empty string)"},
        {"{\n \"analytics\": {\n  \"fetchDelay\": \"soon\"}\n}",
         "services.json:3: analytics.fetchDelay: expected a number"},
        {"{\n \"analytics\": {\"remoteValues\": {\n  \"\": 1}}\n}",
         "services.json:2: analytics.remoteValues: must not hold an empty key"},
        {"{\n \"duckedVolume\": 2\n}", "services.json:2: duckedVolume: must be within 0..1"},
        {"{\n \"seed\": -1\n}", "services.json:2: seed: expected an integer of at least 0"},
    };
    for (const Case& c : cases)
    {
        const LoadedServicesFile bad = ParseServicesFile(c.text, "services.json");
        EXPECT_FALSE(bad.file) << c.text;
        // The whole message is compared, so new wording or new limits have to be changed here too.
        EXPECT_EQ(bad.error, c.error) << c.text;
    }

    // Values the fields' types hold are taken whole.
    const LoadedServicesFile big = ParseServicesFile(
        R"({"seed": 5000000000, "networks": {"admob": {"paidValue": 3000000000}}})", "services.json");
    ASSERT_TRUE(big.file) << big.error;
    // Neither number fits a 32-bit int: 5000000000 is above even the unsigned limit 4294967295 and
    // would wrap to 705032704, and 3000000000 is above the signed limit 2147483647. The second
    // also shows that networks.admob in the file fills objectAds in the config.
    EXPECT_EQ(big.file->config.seed, 5000000000u);
    EXPECT_EQ(big.file->config.objectAds.paidValue, 3000000000);
}

// The dialog draws the consent texts, so services.json bounds them like designer texts.
TEST(ServicesFileTest, OverLongTextsAreRefusedNamingTheirLineAndField)
{
    // Repeats _word _count times. A word written with \\n carries a backslash and an n, which JSON
    // parsing turns into one newline byte.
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
    // Sizes are counted after the JSON escapes are decoded: 12 times "line" plus newline is 12 * 5
    // = 60 bytes, and the last newline opens a 13th line, one over the limit. The first case sits
    // exactly on the 1200-byte limit and passes; the title of 257 is one byte over 256.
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
        // Success and error exclude each other: a file is returned exactly when the expected
        // message is empty.
        EXPECT_EQ(loaded.file.has_value(), c.message.empty()) << c.message;
    }
}

} // namespace
