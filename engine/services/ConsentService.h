#pragma once

// The stand-in for the consent SDK: the stored consent status (kept in the settings store, so
// it survives a restart), the consent-information update, whether ads may be requested, the
// privacy-options requirement, the consent form shown when required and the privacy-options
// form. Completions arrive later on the main thread through the services' queue, each exactly
// once. Any answer is a choice that is kept: the status becomes Obtained, and beside it the
// store keeps whether that choice allows personalised ads (declining does not), so the form
// comes back only through the privacy options. Main thread only.

#include "engine/services/ServiceContext.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services
{

enum class ConsentStatus
{
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    Obtained = 3
};

// "Unknown", "NotRequired", "Required", "Obtained".
std::string_view ConsentStatusName(ConsentStatus _status);

enum class PrivacyOptionsRequirementStatus
{
    Unknown = 0,
    NotRequired = 1,
    Required = 2
};

struct ConsentRequestParameters
{
    bool tagForUnderAgeOfConsent = false;
    bool debugGeography = false;
};

struct FormError
{
    int code = 0;
    std::string message;
};

using ConsentCompletion = std::function<void(const std::optional<FormError>& _error)>;

class ConsentService
{
public:
    // The settings-store key of the stored status.
    static constexpr const char* kStatusKey = "services.consentStatus";
    // The settings-store key of the choice about personalised ads (1 allowed, 0 declined).
    static constexpr const char* kPersonalizedKey = "services.consentPersonalizedAds";

    explicit ConsentService(ServiceContext& _context);

    ConsentStatus consentStatus() const;
    bool CanRequestAds() const;
    // Whether ads may use this device's data: when consent is not required, or obtained by an
    // accept. The ad SDKs read it from the store as they fill, as real ones read the consent
    // string.
    static bool PersonalizedAdsAllowed();
    PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const { return privacy; }

    void RequestConsentInfoUpdate(const ConsentRequestParameters& _parameters, ConsentCompletion _done);
    // Shows the form when the status is Required; completes once it is dismissed (or at once
    // when nothing needed showing).
    void LoadAndShowConsentFormIfRequired(ConsentCompletion _done);
    void ShowPrivacyOptionsForm(ConsentCompletion _done);
    // Forgets the stored status (a tester's reset).
    void Reset();

private:
    void Store(ConsentStatus _status);
    void StoreChoice(bool _accepted);
    void ShowForm(bool _privacyForm, ConsentCompletion _done);
    void Complete(ConsentCompletion _done, std::optional<FormError> _error);

    ServiceContext& context;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    bool updated = false;
    int formCount = 0; // tells an automatic answer which form it was meant for
};

} // namespace engine::services
