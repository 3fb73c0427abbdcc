#pragma once

// Settings of the in-process stand-ins for the outside SDKs: how the consent dialog answers,
// how each ad network fills and fails, what the analytics and remote configuration report,
// and what the cards show. Plain values; Validate names the first bad field. Keys and ad unit
// ids are secrets: they are compared, never logged or shown.

#include "engine/ui/Sprite.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::services
{

// What the consent dialog does by itself.
enum class ConsentAnswer
{
    Ask,    // waits for the player's press
    Accept, // accepts after answerDelay
    Decline // declines after answerDelay
};

struct InjectedError
{
    int code = 0;
    std::string message;
};

struct ConsentConfig
{
    bool required = true;
    ConsentAnswer answer = ConsentAnswer::Ask;
    double answerDelay = 0.5; // real seconds before an automatic answer
    double updateDelay = 0.1; // real seconds for the consent-information update
    bool privacyOptionsRequired = false;
    std::optional<InjectedError> updateError; // every update fails with it
    std::optional<InjectedError> formError;   // every form load fails with it
    std::string title = "Your privacy";
    std::string body = "We and our partners use data from this device to show ads that suit you. "
                       "You can change your choice at any time.";
};

struct AdKindConfig
{
    double fillRate = 1.0;  // 0..1: share of loads that get an ad
    double loadDelay = 0.5; // real seconds
    int failureCode = 3;    // reported when a load gets no fill
    std::string failureMessage = "No fill.";
    double showFailureRate = 0.0; // 0..1: share of shows that fail
};

// What the cards show; the game supplies its own.
struct AdCreative
{
    std::string title = "Sponsored";
    std::string line = "A message from our partners";
    engine::ui::SpriteRef sprite; // optional
};

struct AdNetworkConfig
{
    std::string name;       // shown in log lines and the attribution file
    double initDelay = 0.2; // real seconds
    AdKindConfig interstitial;
    AdKindConfig rewarded;
    AdKindConfig banner;
    double interstitialCountdown = 3.0; // real seconds before the close button shows
    double rewardedLength = 5.0;        // real seconds of the rewarded video
    std::string rewardType = "reward";
    double rewardAmount = 1.0;
    std::string currency = "USD";
    std::int64_t paidValue = 1500;         // whole number (micros of the currency)
    std::string expectedSdkKey;            // unit-id network only: empty accepts any non-empty key
    std::vector<std::string> validUnitIds; // empty: every non-empty id is served
};

// A configured remote value of any JSON type.
using RemoteValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

enum class DependencyStatus
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7
};

struct AnalyticsConfig
{
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double checkDelay = 0.2; // real seconds before the worker reports
    std::map<std::string, RemoteValue> remoteValues;
    double fetchDelay = 0.3;      // real seconds
    int failingFetches = 0;       // the first this many fetches fail
    double activationDelay = 0.1; // real seconds
    double setDefaultsDelay = 0.0;
};

struct AttributionConfig
{
    std::string expectedApiKey; // empty accepts any non-empty key
};

struct ServicesConfig
{
    std::uint64_t seed = 1; // every random outcome comes from this
    ConsentConfig consent;
    AdNetworkConfig objectAds = ObjectAdsDefaults();
    AdNetworkConfig unitAds = UnitAdsDefaults();
    AnalyticsConfig analytics;
    AttributionConfig attribution;
    std::vector<AdCreative> creatives; // taken in turn; a neutral one when empty
    float duckedVolume = 0.2f;         // master volume while a dialog or card shows

    static AdNetworkConfig ObjectAdsDefaults();
    static AdNetworkConfig UnitAdsDefaults();
};

// The first bad field by its path ("unitAds.rewarded.fillRate must be within 0..1"), or none.
std::optional<std::string> Validate(const ServicesConfig& _config);

} // namespace engine::services
