// Consent: the update, the form and its answers, injected failures, and the stored choice
// surviving a restart.

#include "ServicesFixture.h"

namespace services_test
{
namespace
{

// Callbacks from the consent service are turned into optional strings: no value means not called
// yet, "" means finished without an error, and other text is the error's message.
class ConsentTest : public ServicesTest
{
protected:
    // Runs the update and returns its outcome ("" for none, the error's message otherwise).
    std::string Update()
    {
        std::optional<std::string> outcome;
        services->consent().RequestConsentInfoUpdate({}, [&](const std::optional<FormError>& _error)
                                                     { outcome = _error ? _error->message : ""; });
        StepSeconds(0.2);
        EXPECT_TRUE(outcome.has_value()) << "the update completes";
        // The expectation above does not stop the test, so a value that matches no real outcome is
        // returned if the callback never came.
        return outcome.value_or("(none)");
    }
    // Asks for the form and runs one frame. If a dialog opens, formOutcome stays empty until a
    // button is pressed or the timed answer comes, and a later frame has run; with nothing to
    // show, it is set on return.
    void ShowForm()
    {
        // Clears the outcome of an earlier form, which would otherwise pass for this one.
        formOutcome.reset();
        services->consent().LoadAndShowConsentFormIfRequired(
            [this](const std::optional<FormError>& _error) { formOutcome = _error ? _error->message : ""; });
        Step();
    }
    // A member, not a local as in Update, because the form can end many frames after ShowForm
    // returns.
    std::optional<std::string> formOutcome;
};

TEST_F(ConsentTest, NotRequiredLetsAdsBeRequestedWithoutADialog)
{
    ServicesConfig config = Quick();
    config.consent.required = false;
    Start(config);
    // Even with consent not required, ads stay refused until the update has told the service so.
    EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(services->consent().CanRequestAds());

    EXPECT_EQ(Update(), "");
    EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(services->consent().CanRequestAds());
    ShowForm();
    EXPECT_EQ(formOutcome, "");
    EXPECT_FALSE(Shows("ConsentDialog"));
}

TEST_F(ConsentTest, ThePlayersAnswerSetsTheStatusAndEndsTheForm)
{
    // Either answer is a choice: the status is Obtained, and only an accept allows
    // personalised ads.
    for (const auto& [button, personalized] :
         {std::pair{"ConsentAcceptButton", true}, std::pair{"ConsentDeclineButton", false}})
    {
        SCOPED_TRACE(button);
        // The store outlives the services, so the answer from the first pass would leave the
        // second with no dialog to press.
        SettingsStore::DeleteAll();
        Start();
        EXPECT_EQ(Update(), "");
        EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Required);
        EXPECT_FALSE(ConsentService::PersonalizedAdsAllowed());
        ShowForm();
        ASSERT_TRUE(Shows("ConsentDialog"));
        EXPECT_TRUE(Shows("ServicesBlocker"));
        EXPECT_FALSE(Shows("ConsentPrivacyButton")) << "privacy options are not required";
        StepSeconds(5.0);
        EXPECT_FALSE(formOutcome.has_value()) << "the dialog waits for the player";

        ASSERT_TRUE(Press(button));
        EXPECT_FALSE(Shows("ConsentDialog"));
        EXPECT_FALSE(formOutcome.has_value()) << "completions come in a later frame";
        Step();
        EXPECT_EQ(formOutcome, "");
        EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(services->consent().CanRequestAds());
        EXPECT_EQ(ConsentService::PersonalizedAdsAllowed(), personalized);
        EXPECT_TRUE(harness.log().Contains("status Obtained"));
    }
}

TEST_F(ConsentTest, TheDialogCanAnswerByItself)
{
    for (const auto& [answer, personalized] :
         {std::pair{ConsentAnswer::Accept, true}, std::pair{ConsentAnswer::Decline, false}})
    {
        SettingsStore::DeleteAll();
        ServicesConfig config = Quick();
        config.consent.answer = answer;
        Start(config);
        Update();
        ShowForm();
        EXPECT_TRUE(Shows("ConsentDialog")) << "the player sees it first";
        // No button is pressed: the configured answer has to arrive within these 0.6 seconds.
        StepSeconds(0.6);
        EXPECT_EQ(formOutcome, "");
        EXPECT_FALSE(Shows("ConsentDialog"));
        EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(ConsentService::PersonalizedAdsAllowed(), personalized);
    }
}

TEST_F(ConsentTest, InjectedFailuresCompleteWithTheirMessages)
{
    ServicesConfig config = Quick();
    config.consent.updateError = InjectedError{2, "Network unreachable"};
    Start(config);
    EXPECT_EQ(Update(), "Network unreachable");
    EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Unknown) << "the status is untouched";

    // Starting again from Quick() drops updateError, so the update succeeds and the failure comes
    // from the form alone.
    config = Quick();
    config.consent.formError = InjectedError{3, "Form unavailable"};
    Start(config);
    EXPECT_EQ(Update(), "");
    ShowForm();
    EXPECT_EQ(formOutcome, "Form unavailable");
    EXPECT_FALSE(Shows("ConsentDialog"));
    // A form that failed gave no answer, so consent is still Required and ads stay refused.
    EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(services->consent().CanRequestAds());
}

TEST_F(ConsentTest, TheChoiceSurvivesARestartAndOnlyPrivacyOptionsChangeIt)
{
    for (const auto& [button, personalized] :
         {std::pair{"ConsentAcceptButton", true}, std::pair{"ConsentDeclineButton", false}})
    {
        SCOPED_TRACE(button);
        SettingsStore::DeleteAll();
        Start();
        Update();
        ShowForm();
        ASSERT_TRUE(Press(button));
        Step();

        // The first run's services are destroyed before the reload, so what Start finds next comes
        // from the store and not from live objects.
        services.reset();
        SettingsStore::Reload(); // a new process reads the store from disk
        Start();
        EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(services->consent().CanRequestAds());
        // The update must not put the status back to Required, or the player would be asked at
        // each start.
        EXPECT_EQ(Update(), "");
        EXPECT_EQ(services->consent().consentStatus(), ConsentStatus::Obtained)
            << "an update keeps the choice";
        EXPECT_EQ(ConsentService::PersonalizedAdsAllowed(), personalized);
        ShowForm();
        EXPECT_FALSE(Shows("ConsentDialog")) << "the choice stands";
        // The request still completes, without an error, when no dialog is needed, so a caller
        // waiting for the callback is not left hanging.
        EXPECT_EQ(formOutcome, "");

        // The privacy options still open the form, and the other answer replaces the choice.
        std::optional<std::string> closed;
        services->consent().ShowPrivacyOptionsForm([&](const std::optional<FormError>& _error)
                                                   { closed = _error ? _error->message : ""; });
        Step();
        ASSERT_TRUE(Shows("ConsentDialog"));
        // The opposite button is chosen, so in both passes the expected value flips from
        // personalized to !personalized.
        ASSERT_TRUE(Press(personalized ? "ConsentDeclineButton" : "ConsentAcceptButton"));
        Step();
        EXPECT_EQ(closed, "");
        EXPECT_EQ(ConsentService::PersonalizedAdsAllowed(), !personalized);
        services.reset();
        SettingsStore::Reload();
        // Asked with no services alive: the static call answers from the reloaded store.
        EXPECT_EQ(ConsentService::PersonalizedAdsAllowed(), !personalized) << "kept on disk";
    }
}

TEST_F(ConsentTest, PrivacyOptionsCanWithdrawConsentForPersonalisedAds)
{
    ServicesConfig config = Quick();
    config.consent.privacyOptionsRequired = true;
    Start(config);
    // Like the consent status, this requirement is unknown until the first update reports.
    EXPECT_EQ(services->consent().privacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Unknown);
    Update();
    EXPECT_EQ(services->consent().privacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);
    ShowForm();
    ASSERT_TRUE(Shows("ConsentPrivacyButton"));
    // The details are hidden until the privacy button is pressed, and opening them leaves the
    // accept button usable.
    EXPECT_FALSE(Shows("ConsentDetails"));
    ASSERT_TRUE(Press("ConsentPrivacyButton"));
    EXPECT_TRUE(Shows("ConsentDetails"));
    ASSERT_TRUE(Press("ConsentAcceptButton"));
    Step();
    // Withdrawal means something only if personalised ads were allowed first, so a failure here
    // ends the test.
    ASSERT_TRUE(ConsentService::PersonalizedAdsAllowed());

    std::optional<std::string> closed;
    services->consent().ShowPrivacyOptionsForm([&](const std::optional<FormError>& _error)
                                               { closed = _error ? _error->message : ""; });
    Step();
    ASSERT_TRUE(Shows("ConsentDialog"));
    ASSERT_TRUE(Press("ConsentDeclineButton"));
    Step();
    EXPECT_EQ(closed, "");
    EXPECT_TRUE(services->consent().CanRequestAds()) << "ads that use no personal data";
    EXPECT_FALSE(ConsentService::PersonalizedAdsAllowed());
}

} // namespace
} // namespace services_test
