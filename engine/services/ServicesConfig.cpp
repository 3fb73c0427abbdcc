/*
 * Fills in the two networks' defaults and checks a whole configuration. Validate walks the
 * sections in turn, handing a path down through CheckNetwork, CheckKind and CheckDelay, which
 * append the field's name to it. A bad value comes back as a message that callers pass up at once,
 * so nothing after it is checked. No value is corrected.
 */
#include "engine/services/ServicesConfig.h"

#include <cmath>

namespace engine::services
{

// The name has no default of its own, and CheckNetwork refuses an empty one, so it has to be set
// here.
AdNetworkConfig ServicesConfig::ObjectAdsDefaults()
{
    AdNetworkConfig network;
    network.name = "ObjectAds";
    return network;
}

AdNetworkConfig ServicesConfig::UnitAdsDefaults()
{
    AdNetworkConfig network;
    network.name = "UnitAds";
    // Pointers let the loop change the three members in place; copies would leave network with
    // failure code 3 and "No fill.".
    for (AdKindConfig* kind : {&network.interstitial, &network.rewarded, &network.banner})
    {
        kind->failureCode = 204;
        kind->failureMessage = "No Fill";
    }
    return network;
}

namespace
{
// Both ends pass: 0 and 3600 are delays, while -0.1, 3600.5, NaN and infinity are not.
bool IsDelay(double _seconds)
{
    return std::isfinite(_seconds) && _seconds >= 0.0 && _seconds <= 3600.0;
}

bool IsShare(double _share)
{
    return std::isfinite(_share) && _share >= 0.0 && _share <= 1.0;
}

std::optional<std::string> CheckDelay(const std::string& _field, double _seconds)
{
    if (!IsDelay(_seconds))
    {
        return _field + " must be a delay of 0..3600 seconds";
    }
    return std::nullopt;
}

std::optional<std::string> CheckKind(const std::string& _path, const AdKindConfig& _kind)
{
    if (!IsShare(_kind.fillRate))
    {
        return _path + ".fillRate must be within 0..1";
    }
    if (!IsShare(_kind.showFailureRate))
    {
        return _path + ".showFailureRate must be within 0..1";
    }
    if (auto bad = CheckDelay(_path + ".loadDelay", _kind.loadDelay))
    {
        return bad;
    }
    if (_kind.failureMessage.empty())
    {
        return _path + ".failureMessage must not be empty";
    }
    return std::nullopt;
}

std::optional<std::string> CheckNetwork(const std::string& _path, const AdNetworkConfig& _network)
{
    if (_network.name.empty())
    {
        return _path + ".name must not be empty";
    }
    if (auto bad = CheckDelay(_path + ".initDelay", _network.initDelay))
    {
        return bad;
    }
    if (auto bad = CheckKind(_path + ".interstitial", _network.interstitial))
    {
        return bad;
    }
    if (auto bad = CheckKind(_path + ".rewarded", _network.rewarded))
    {
        return bad;
    }
    if (auto bad = CheckKind(_path + ".banner", _network.banner))
    {
        return bad;
    }
    if (auto bad = CheckDelay(_path + ".interstitialCountdown", _network.interstitialCountdown))
    {
        return bad;
    }
    // IsDelay lets 0 through, so the second test is what refuses it; interstitialCountdown above
    // may be 0.
    if (!IsDelay(_network.rewardedLength) || _network.rewardedLength <= 0.0)
    {
        return _path + ".rewardedLength must be more than 0 and at most 3600 seconds";
    }
    if (!std::isfinite(_network.rewardAmount) || _network.rewardAmount < 0.0)
    {
        return _path + ".rewardAmount must be a number of 0 or more";
    }
    if (_network.currency.size() != 3)
    {
        return _path + ".currency must be a three-letter currency code";
    }
    if (_network.paidValue < 0)
    {
        return _path + ".paidValue must be 0 or more";
    }
    // An empty list passes, as the loop has nothing to visit; a single empty entry refuses the
    // configuration.
    for (const std::string& id : _network.validUnitIds)
    {
        if (id.empty())
        {
            return _path + ".validUnitIds must not hold an empty id";
        }
    }
    return std::nullopt;
}
} // namespace

// The order here decides which field is named: with answerDelay at -1 and duckedVolume at 2, only
// consent.answerDelay is reported.
std::optional<std::string> Validate(const ServicesConfig& _config)
{
    const ConsentConfig& consent = _config.consent;
    if (auto bad = CheckDelay("consent.answerDelay", consent.answerDelay))
    {
        return bad;
    }
    if (auto bad = CheckDelay("consent.updateDelay", consent.updateDelay))
    {
        return bad;
    }
    // An absent error passes; one that is set needs a message, while its code may be any int.
    if (consent.updateError && consent.updateError->message.empty())
    {
        return std::string("consent.updateError.message must not be empty");
    }
    if (consent.formError && consent.formError->message.empty())
    {
        return std::string("consent.formError.message must not be empty");
    }
    if (auto bad = CheckNetwork("objectAds", _config.objectAds))
    {
        return bad;
    }
    if (auto bad = CheckNetwork("unitAds", _config.unitAds))
    {
        return bad;
    }
    const AnalyticsConfig& analytics = _config.analytics;
    // A cast can put other ints in the enum, so its number is checked against 0..7. An enumerator
    // added after UnavailableOther would be refused until the bound below moves.
    const int status = static_cast<int>(analytics.dependencyStatus);
    if (status < 0 || status > static_cast<int>(DependencyStatus::UnavailableOther))
    {
        return std::string("analytics.dependencyStatus is not a known status");
    }
    if (auto bad = CheckDelay("analytics.checkDelay", analytics.checkDelay))
    {
        return bad;
    }
    if (auto bad = CheckDelay("analytics.fetchDelay", analytics.fetchDelay))
    {
        return bad;
    }
    if (auto bad = CheckDelay("analytics.activationDelay", analytics.activationDelay))
    {
        return bad;
    }
    if (auto bad = CheckDelay("analytics.setDefaultsDelay", analytics.setDefaultsDelay))
    {
        return bad;
    }
    if (analytics.failingFetches < 0)
    {
        return std::string("analytics.failingFetches must be 0 or more");
    }
    for (const auto& [key, value] : analytics.remoteValues)
    {
        if (key.empty())
        {
            return std::string("analytics.remoteValues must not hold an empty key");
        }
        // get_if gives null for the other alternatives, so an integer, bool, string or empty value
        // passes.
        if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number))
        {
            return "analytics.remoteValues." + key + " must be a finite number";
        }
    }
    if (!std::isfinite(_config.duckedVolume) || _config.duckedVolume < 0.0f || _config.duckedVolume > 1.0f)
    {
        return std::string("duckedVolume must be within 0..1");
    }
    return std::nullopt;
}

} // namespace engine::services
