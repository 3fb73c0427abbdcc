#pragma once

// The consent form's integration: asks the consent service whether ads may be requested,
// gathers consent (an information update, then the form when one is required) and shows the
// privacy-options form. Keeps the privacy-options button interactable exactly when privacy
// options are required. Sits on the ads object of the menu scene.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

namespace engine::ui
{
class Button;
}

namespace jetwash
{

class GoogleMobileAdsConsentController : public engine::Behaviour
{
public:
    // Empty message: finished without an error.
    using Completion = std::function<void(const std::string& _error)>;

    // A button in the settings that opens the privacy options (not owned; may be empty).
    engine::Handle<engine::ui::Button> privacyButton;

    // True when the stored consent status is obtained or not required.
    bool CanRequestAds() const;
    void GatherConsent(Completion _onComplete);
    void ShowPrivacyOptionsForm(Completion _onComplete);
    // A settings screen built after consent was gathered hands in its button here.
    void SetPrivacyButton(engine::Handle<engine::ui::Button> _button);
    // The consent service's name of the current status.
    std::string ConsentStatusName() const;

private:
    void UpdatePrivacyButton();
};

} // namespace jetwash
