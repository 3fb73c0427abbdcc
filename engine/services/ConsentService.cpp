/*
 * Runs the consent flow from configured outcomes: an information update settles the status, a form
 * asks the player when that status is Required, and the answer is kept. The status and the ads
 * choice live in SettingsStore, so the static check and a later run read the same values, while
 * the privacy requirement and the updated flag last only as long as the object.
 * RequestConsentInfoUpdate comes first, since the privacy options form is refused until one update
 * has succeeded. Both public form calls meet in ShowForm, and completions go out through Complete.
 */
#include "engine/services/ConsentService.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace engine::services
{

std::string_view ConsentStatusName(ConsentStatus _status)
{
    switch (_status)
    {
    case ConsentStatus::NotRequired:
        return "NotRequired";
    case ConsentStatus::Required:
        return "Required";
    case ConsentStatus::Obtained:
        return "Obtained";
    case ConsentStatus::Unknown:
        break;
    }
    return "Unknown";
}

namespace
{
// Range-checks the stored number before the cast, so a damaged or foreign value cannot become an
// enumerator that does not exist: 3 gives Obtained, 7 or -1 gives Unknown.
ConsentStatus StoredStatus()
{
    const int stored =
        SettingsStore::GetInt(ConsentService::kStatusKey, static_cast<int>(ConsentStatus::Unknown));
    if (stored < static_cast<int>(ConsentStatus::Unknown) ||
        stored > static_cast<int>(ConsentStatus::Obtained))
    {
        return ConsentStatus::Unknown;
    }
    return static_cast<ConsentStatus>(stored);
}
} // namespace

ConsentService::ConsentService(ServiceContext& _context) : context(_context)
{
}

ConsentStatus ConsentService::consentStatus() const
{
    return StoredStatus();
}

// Static and read from the store on each call, so ad code needs no ConsentService instance.
// Unknown and Required both count as a no.
bool ConsentService::PersonalizedAdsAllowed()
{
    switch (StoredStatus())
    {
    case ConsentStatus::NotRequired:
        return true;
    case ConsentStatus::Obtained:
        // A store from before the choice was kept beside the status held Obtained only after an
        // accept.
        return SettingsStore::GetInt(kPersonalizedKey, 1) == 1;
    case ConsentStatus::Unknown:
    case ConsentStatus::Required:
        break;
    }
    return false;
}

// Stays true after a decline, because StoreChoice records Obtained for either answer; a decline
// only turns PersonalizedAdsAllowed off.
bool ConsentService::CanRequestAds() const
{
    const ConsentStatus status = consentStatus();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void ConsentService::Store(ConsentStatus _status)
{
    // A missing key also reads as Unknown, so HasKey tells "nothing stored" from "Unknown stored".
    // An unchanged status skips the save.
    if (SettingsStore::HasKey(kStatusKey) && consentStatus() == _status)
    {
        return;
    }
    SettingsStore::SetInt(kStatusKey, static_cast<int>(_status));
    SettingsStore::Save(); // a choice the player made must survive a crash
}

void ConsentService::StoreChoice(bool _accepted)
{
    // Both keys are set before the one Save. Obtained without the choice beside it would read as
    // an accept, because PersonalizedAdsAllowed defaults to 1.
    SettingsStore::SetInt(kPersonalizedKey, _accepted ? 1 : 0);
    SettingsStore::SetInt(kStatusKey, static_cast<int>(ConsentStatus::Obtained));
    SettingsStore::Save();
}

void ConsentService::Complete(ConsentCompletion _done, std::optional<FormError> _error)
{
    if (!_done)
    {
        return;
    }
    // Posted even when the result is already known, so the callback never runs inside the call
    // that asked for it. The closure owns the callback and the error, and needs nothing from this
    // object.
    context.queue.Post([done = std::move(_done), error = std::move(_error)] { done(error); });
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& /*_parameters*/,
                                              ConsentCompletion _done)
{
    // The closure holds a bare this, so the service must still exist when the queue runs it. It is
    // mutable so that the callback can be moved on to Complete.
    context.queue.Post(
        context.config.consent.updateDelay,
        [this, done = std::move(_done)]() mutable
        {
            const ConsentConfig& config = context.config.consent;
            // A failed update returns before touching the status, the privacy requirement or the
            // updated flag, so whatever an earlier update or run left stays in force.
            if (config.updateError)
            {
                Debug::LogWarning("Consent: information update failed: " + config.updateError->message);
                Complete(std::move(done), FormError{config.updateError->code, config.updateError->message});
                return;
            }
            if (!config.required)
            {
                // Replaces even an Obtained status. If consent becomes required again later, the
                // status is no longer Obtained and the player is asked anew.
                Store(ConsentStatus::NotRequired);
            }
            else if (consentStatus() != ConsentStatus::Obtained)
            {
                // Reached from Unknown, NotRequired or Required; an earlier answer is left alone
                // so the form does not come back.
                Store(ConsentStatus::Required);
            }
            privacy = config.privacyOptionsRequired ? PrivacyOptionsRequirementStatus::Required
                                                    : PrivacyOptionsRequirementStatus::NotRequired;
            updated = true;
            Debug::Log("Consent: information updated, status " +
                       std::string(ConsentStatusName(consentStatus())));
            Complete(std::move(done), std::nullopt);
        });
}

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentCompletion _done)
{
    // Looks only at the stored status, so a Required left by an earlier run shows the form even
    // before this run's update.
    if (consentStatus() != ConsentStatus::Required)
    {
        Complete(std::move(_done), std::nullopt);
        return;
    }
    ShowForm(false, std::move(_done));
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCompletion _done)
{
    if (!updated)
    {
        Complete(std::move(_done), FormError{1, "The consent information has not been updated."});
        return;
    }
    Debug::Log("Consent: showing the privacy options form");
    ShowForm(true, std::move(_done));
}

void ConsentService::ShowForm(bool _privacyForm, ConsentCompletion _done)
{
    const ConsentConfig& config = context.config.consent;
    if (config.formError)
    {
        Debug::LogWarning("Consent: the form could not be loaded: " + config.formError->message);
        Complete(std::move(_done), FormError{config.formError->code, config.formError->message});
        return;
    }
    // The overlay is shared with full-screen ads, and ObjectAds::Show makes the same check from
    // its side.
    if (context.overlay.isShowing())
    {
        Complete(std::move(_done), FormError{2, "Another form or advert is showing."});
        return;
    }
    const std::string title = _privacyForm ? "Privacy options" : config.title;
    context.overlay.ShowDialog(title, config.body, privacy == PrivacyOptionsRequirementStatus::Required,
                               [this, done = std::move(_done)](bool _accepted) mutable
                               {
                                   // Stored before the completion is posted, so the callback
                                   // already sees the new status.
                                   StoreChoice(_accepted);
                                   Debug::Log(std::string("Consent: ") +
                                              (_accepted ? "accepted" : "declined") + ", status " +
                                              std::string(ConsentStatusName(consentStatus())) +
                                              (_accepted ? ", personalised ads" : ", no personalised ads"));
                                   Complete(std::move(done), std::nullopt);
                               });
    if (config.answer != ConsentAnswer::Ask)
    {
        const bool accept = config.answer == ConsentAnswer::Accept;
        // Numbers the form for its delayed answer. If form 1 is answered by hand and form 2 opens
        // before the delay ends, the first answer finds 1 against a count of 2 and does nothing;
        // the dialog check covers form 1 closed with no successor.
        const int form = ++formCount;
        context.queue.Post(config.answerDelay,
                           [this, accept, form]
                           {
                               if (form == formCount && context.overlay.isShowingDialog())
                               {
                                   context.overlay.AnswerDialog(accept);
                               }
                           });
    }
}

void ConsentService::Reset()
{
    // Removing both keys makes the status read as Unknown again, and clearing the updated flag
    // means the privacy options need a fresh update.
    SettingsStore::DeleteKey(kStatusKey);
    SettingsStore::DeleteKey(kPersonalizedKey);
    SettingsStore::Save();
    privacy = PrivacyOptionsRequirementStatus::Unknown;
    updated = false;
}

} // namespace engine::services
