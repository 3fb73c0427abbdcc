/*
 * Wraps the platform's consent service in callbacks that end in one text message, empty when there
 * was no error. Gathering runs in two asynchronous steps, an information update and then, if ads
 * still may not be requested, the consent form. The service is looked up again at each use, and
 * callbacks hold a handle to the component, so either may disappear while a request is pending.
 * The privacy button is recomputed from the service's status after each answer, so no copy of that
 * status is kept here.
 */
#include "game/ads/GoogleMobileAdsConsentController.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"

namespace jetwash
{

using engine::services::ConsentService;
using engine::services::FormError;
using engine::services::Services;

namespace
{
// Null while no services object exists, so each caller has to test the result.
ConsentService* Consent()
{
    Services* services = Services::Current();
    return services ? &services->consent() : nullptr;
}

// Not tagged as under the age of consent, no debug geography.
engine::services::ConsentRequestParameters ConsentRequest()
{
    engine::services::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.debugGeography = false;
    return request;
}

// Turns "no error" into the empty text that Completion defines as finishing without one.
std::string MessageOf(const std::optional<FormError>& _error)
{
    return _error ? _error->message : std::string();
}
} // namespace

bool GoogleMobileAdsConsentController::CanRequestAds() const
{
    const ConsentService* consent = Consent();
    // A missing service counts as "no", so ads are not requested without an answer.
    return consent && consent->CanRequestAds();
}

std::string GoogleMobileAdsConsentController::ConsentStatusName() const
{
    const ConsentService* consent = Consent();
    return std::string(engine::services::ConsentStatusName(
        consent ? consent->consentStatus() : engine::services::ConsentStatus::Unknown));
}

// The completion receives the update's error text, an empty text if ads may already be requested
// after the update, or the form's result. An empty text means only that no error occurred; whether
// ads may be requested has to be asked of CanRequestAds.
void GoogleMobileAdsConsentController::GatherConsent(Completion _onComplete)
{
    ConsentService* consent = Consent();
    if (!consent)
    {
        if (_onComplete)
        {
            // This call happens before GatherConsent returns, so the caller must be ready for its
            // completion to run at once.
            _onComplete("Consent service not available.");
        }
        return;
    }
    // The handle tests false once the component is gone, which a captured this pointer could not
    // reveal.
    engine::Handle<GoogleMobileAdsConsentController> self(this);
    consent->RequestConsentInfoUpdate(ConsentRequest(),
                                      [self, _onComplete](const std::optional<FormError>& _updateError)
                                      {
                                          if (!self)
                                          {
                                              return;
                                          }
                                          // Done before the error check, so the button follows the
                                          // service's status after a failed update too.
                                          self->UpdatePrivacyButton();
                                          engine::Debug::Log("Consent Update Response Received");
                                          if (_updateError)
                                          {
                                              if (_onComplete)
                                              {
                                                  _onComplete(_updateError->message);
                                              }
                                              return;
                                          }
                                          // Consent from an earlier run, or a status that needs
                                          // none, ends the gathering here without a form.
                                          if (self->CanRequestAds())
                                          {
                                              if (_onComplete)
                                              {
                                                  _onComplete({});
                                              }
                                              return;
                                          }
                                          ConsentService* service = Consent();
                                          if (!service)
                                          {
                                              return;
                                          }
                                          service->LoadAndShowConsentFormIfRequired(
                                              [self, _onComplete](const std::optional<FormError>& _formError)
                                              {
                                                  // Only the button refresh needs the component. The
                                                  // completion runs even if the component has gone, so
                                                  // it must guard whatever it captured itself.
                                                  if (self)
                                                  {
                                                      self->UpdatePrivacyButton();
                                                  }
                                                  if (_onComplete)
                                                  {
                                                      _onComplete(MessageOf(_formError));
                                                  }
                                              });
                                      });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion _onComplete)
{
    engine::Debug::Log("Showing privacy options form.");
    ConsentService* consent = Consent();
    if (!consent)
    {
        return;
    }
    engine::Handle<GoogleMobileAdsConsentController> self(this);
    consent->ShowPrivacyOptionsForm(
        [self, _onComplete](const std::optional<FormError>& _error)
        {
            if (self)
            {
                self->UpdatePrivacyButton();
            }
            if (_onComplete)
            {
                _onComplete(MessageOf(_error));
            }
        });
}

// Sets the button from the status known now, then asks for an update only if that status is still
// Unknown. Once it is known, handing in another button makes no further request.
void GoogleMobileAdsConsentController::SetPrivacyButton(engine::Handle<engine::ui::Button> _button)
{
    privacyButton = _button;
    UpdatePrivacyButton();
    ConsentService* consent = Consent();
    if (!consent || consent->privacyOptionsRequirementStatus() !=
                        engine::services::PrivacyOptionsRequirementStatus::Unknown)
    {
        return;
    }
    // Consent given on an earlier run skips this run's information update, and without one the
    // consent service knows neither whether privacy options apply nor how to show them.
    engine::Handle<GoogleMobileAdsConsentController> self(this);
    // The error is ignored because the refresh reads the status from the service either way; if it
    // is still Unknown, the button stays disabled.
    consent->RequestConsentInfoUpdate(ConsentRequest(),
                                      [self](const std::optional<FormError>&)
                                      {
                                          if (self)
                                          {
                                              self->UpdatePrivacyButton();
                                          }
                                      });
}

// Any status other than Required, Unknown included, disables the button. Without a button or a
// service nothing changes.
void GoogleMobileAdsConsentController::UpdatePrivacyButton()
{
    const ConsentService* consent = Consent();
    if (privacyButton && consent)
    {
        privacyButton->SetInteractable(consent->privacyOptionsRequirementStatus() ==
                                       engine::services::PrivacyOptionsRequirementStatus::Required);
    }
}

} // namespace jetwash
