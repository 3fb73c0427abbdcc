/*
 * Draws the consent dialog, the full-screen ad cards and the banner strips over the game. Dialog
 * and cards share one canvas and one panel slot: a Show call is refused while something is
 * showing, otherwise OpenPanel blocks the game's input and lowers the volume, and ClosePanel
 * undoes both. Tick drives a card's countdown and calls FinishCard when it runs out; CloseCard
 * then reports to the caller whether the card had finished. Banners live apart on a lower canvas,
 * are addressed by id and neither block input nor touch the volume.
 */
#include "engine/services/ServiceOverlay.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Lifecycle.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiFactory.h"

#include <algorithm>
#include <cmath>

namespace engine::services
{

using namespace engine::ui;
using Image = engine::ui::Image;

namespace
{
// Red, green, blue and alpha from 0 to 1. The shade's alpha of 0.62 leaves the game dimly visible
// behind a panel.
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Color kPanel{0.07f, 0.10f, 0.17f, 0.97f};
constexpr Color kCard{0.10f, 0.12f, 0.20f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCaption{0.74f, 0.80f, 0.92f, 1.0f};
constexpr Color kAccept{0.20f, 0.62f, 0.34f, 1.0f};
constexpr Color kDecline{0.34f, 0.37f, 0.45f, 1.0f};
constexpr Color kOptions{0.20f, 0.40f, 0.80f, 1.0f};
constexpr Color kBadge{0.98f, 0.78f, 0.16f, 1.0f};
constexpr Color kBadgeText{0.10f, 0.08f, 0.02f, 1.0f};
constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color kFill{0.98f, 0.78f, 0.16f, 1.0f};

SpriteRef Rounded(float _radius)
{
    RoundedRectStyle style;
    style.radius = _radius;
    return MakeRoundedRectSprite(style);
}

void Place(Behaviour& _widget, Vector2 _anchorMin, Vector2 _anchorMax, Vector2 _pivot, Vector2 _position,
           Vector2 _size)
{
    _widget.GetComponent<RectTransform>()->Set(_anchorMin, _anchorMax, _pivot, _position, _size);
}

Text& Label(GameObject& _parent, const char* _name, const std::string& _text, int _size, const Color& _color,
            TextAnchor _alignment = TextAnchor::MiddleCenter)
{
    Text& text = UiFactory::CreateText(_parent, _name, _text, _size, _alignment);
    text.SetColor(_color);
    return text;
}

Button& PanelButton(GameObject& _parent, const char* _name, const std::string& _label, const Color& _color,
                    int _fontSize = 40)
{
    Button& button = UiFactory::CreateButton(_parent, _name, Rounded(28.0f), _color, _label, _fontSize);
    if (Text* label = button.gameObject().GetComponentInChildren<Text>())
    {
        label->bold = true;
        label->SetColor(kWhite);
    }
    return button;
}

// Rounds up, so 4.2 seconds left reads as 5 and the count does not show 0 while time remains. The
// small subtraction keeps floating-point noise from adding a second: 3.0000000001 still reads as
// 3. Negative input counts as 0.
std::string SecondsLeft(double _seconds)
{
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, _seconds) - 1e-9)));
}
} // namespace

ServiceOverlay::ServiceOverlay(World& _world, float _duckedVolume)
    : world(_world), duckedVolume(_duckedVolume)
{
}

ServiceOverlay::~ServiceOverlay()
{
    // Removes the panel's handlers, which capture this. An open dialog or card goes away without
    // its answer or closed callback being called.
    ClosePanel();
    // ClosePanel has already restored the volume if a panel was showing; a second call finds no
    // ducked engine and does nothing.
    Restore();
    if (GameObject* canvas = canvasObject.get())
    {
        Destroy(*canvas);
    }
    // The click handlers came from the banners' owners, so they are dropped before the canvas goes
    // and no late press can call into them.
    for (auto& [id, banner] : banners)
    {
        if (GameObject* strip = banner.get())
        {
            for (Button* button : strip->GetComponentsInChildren<Button>(true))
            {
                button->onClick.RemoveAllListeners();
            }
        }
    }
    if (GameObject* canvas = bannerCanvas.get())
    {
        Destroy(*canvas);
    }
}

// Prepares the shared canvas and an empty panel for the caller to fill. It does not set showing:
// the caller must do that straight after, because ClosePanel restores the volume only when showing
// is not Nothing.
GameObject& ServiceOverlay::OpenPanel(const char* _name)
{
    // The canvas and its blocker are built on first use and kept. ClosePanel only deactivates
    // them, so later panels reuse them.
    if (!canvasObject)
    {
        Canvas& canvas =
            UiFactory::CreateCanvas(world.scenes().persistentScene(), "ServicesOverlay", kSortingOrder);
        // Takes every touch, so nothing of the game below reacts while a dialog or card shows.
        Image& blocker = UiFactory::CreateImage(canvas.gameObject(), "ServicesBlocker", nullptr, kShade);
        UiFactory::Stretch(*blocker.rectTransform());
        canvasObject = &canvas.gameObject();
    }
    canvasObject->SetActive(true);
    Input::SetModalOverlayShown(true);
    GameObject& created = UiFactory::CreateRect(*canvasObject, _name).gameObject();
    panel = &created;
    completed = false;
    // A negative start means the clock is not running yet; the first Tick sets it.
    startedAt = -1.0;
    Duck();
    return created;
}

// Returns false while another panel is up, and then _onAnswer is dropped without being called.
// Once shown, the dialog has no timeout: it stays until AnswerDialog runs or the overlay is
// destroyed.
bool ServiceOverlay::ShowDialog(const std::string& _title, const std::string& _body, bool _privacyButton,
                                std::function<void(bool)> _onAnswer)
{
    if (isShowing())
    {
        return false;
    }
    GameObject& root = OpenPanel("ConsentDialog");
    showing = Showing::Dialog;
    onAnswer = std::move(_onAnswer);
    Image& box = UiFactory::AddImage(root, Rounded(40.0f), kPanel);
    box.type = ImageType::Sliced;
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1120.0f, 640.0f});

    Text& title = Label(root, "ConsentTitle", _title, 64, kWhite);
    title.bold = true;
    Place(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {-100.0f, 90.0f});
    Text& body = Label(root, "ConsentBody", _body, 36, kCaption, TextAnchor::UpperCenter);
    Place(body, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {-140.0f, 220.0f});
    Text& details = Label(root, "ConsentDetails",
                          "Accept lets our partners use this device's data for the ads you see. "
                          "Decline keeps it to yourself.",
                          30, kCaption, TextAnchor::UpperCenter);
    Place(details, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -370.0f}, {-140.0f, 90.0f});
    // Hidden until the Options button shows it; without that button the text stays hidden.
    details.gameObject().SetActive(false);

    const float y = 60.0f;
    Button& decline = PanelButton(root, "ConsentDeclineButton", "Decline", kDecline);
    Button& accept = PanelButton(root, "ConsentAcceptButton", "Accept", kAccept);
    decline.onClick.AddListener([this] { AnswerDialog(false); });
    accept.onClick.AddListener([this] { AnswerDialog(true); });
    if (_privacyButton)
    {
        Button& options = PanelButton(root, "ConsentPrivacyButton", "Options", kOptions);
        Place(options, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {300.0f, 110.0f});
        // The handler holds a handle instead of a reference, so it checks that the text object
        // still exists before toggling it. Options does not answer the dialog.
        Handle<GameObject> shown = &details.gameObject();
        options.onClick.AddListener(
            [shown]
            {
                if (GameObject* d = shown.get())
                {
                    d->SetActive(!d->activeSelf());
                }
            });
        Place(decline, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {-350.0f, y}, {300.0f, 110.0f});
        Place(accept, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {350.0f, y}, {300.0f, 110.0f});
    }
    else
    {
        Place(decline, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {-200.0f, y}, {340.0f, 110.0f});
        Place(accept, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {200.0f, y}, {340.0f, 110.0f});
    }
    return true;
}

void ServiceOverlay::AnswerDialog(bool _accepted)
{
    if (showing != Showing::Dialog)
    {
        return;
    }
    // The answer is moved out and the panel closed before the call, so the handler finds the
    // overlay free and may open the next dialog or card at once. Clearing onAnswer matters because
    // a moved-from std::function has an unspecified value.
    std::function<void(bool)> answer = std::move(onAnswer);
    onAnswer = nullptr;
    ClosePanel();
    if (answer)
    {
        answer(_accepted);
    }
}

// Builds the card for both ad kinds. It reads length for the first countdown text and for the
// close button's state, so the Show methods must set length and card before calling it.
void ServiceOverlay::BuildCard(const AdCreative& _creative, bool _rewarded)
{
    GameObject& root = OpenPanel(_rewarded ? "RewardedAdCard" : "InterstitialAdCard");
    showing = _rewarded ? Showing::Rewarded : Showing::Interstitial;
    Image& cardImage = UiFactory::AddImage(root, Rounded(48.0f), kCard);
    cardImage.type = ImageType::Sliced;
    UiFactory::Stretch(*cardImage.rectTransform(), RectOffset{40.0f, 40.0f, 40.0f, 40.0f});

    Image& badge = UiFactory::CreateImage(root, "AdBadge", Rounded(18.0f), kBadge);
    badge.type = ImageType::Sliced;
    Place(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {50.0f, -50.0f}, {120.0f, 72.0f});
    Text& badgeText = Label(badge.gameObject(), "Label", "Ad", 44, kBadgeText);
    badgeText.bold = true;
    UiFactory::Stretch(*badgeText.rectTransform());

    const bool hasSprite = _creative.sprite != nullptr;
    if (hasSprite)
    {
        Image& picture = UiFactory::CreateImage(root, "AdSprite", _creative.sprite);
        picture.preserveAspect = true;
        picture.raycastTarget = false;
        Place(picture, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {160.0f, 20.0f}, {560.0f, 560.0f});
    }
    // With a picture the text starts at 780, past the picture that spans 160 to 720; without one
    // it starts at 120 and is centred. The width offset of -textLeft - 120 is then -900 or -240,
    // which keeps a margin of 120 on the right.
    const float textLeft = hasSprite ? 780.0f : 120.0f;
    const TextAnchor align = hasSprite ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
    Text& title = Label(root, "AdTitle", _creative.title, 96, kWhite, align);
    title.bold = true;
    title.resizeTextForBestFit = true;
    title.resizeTextMinSize = 40;
    Place(title, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {textLeft, 170.0f}, {-textLeft - 120.0f, 130.0f});
    Text& line = Label(root, "AdLine", _creative.line, 48, kCaption, align);
    Place(line, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {textLeft, 30.0f}, {-textLeft - 120.0f, 130.0f});

    Button& learnMore = PanelButton(root, "AdLearnMoreButton", "Learn more", kOptions, 44);
    if (hasSprite)
    {
        Place(learnMore, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {textLeft, -130.0f}, {440.0f, 120.0f});
    }
    else
    {
        Place(learnMore, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -130.0f}, {440.0f, 120.0f});
    }
    // A press only reports the click; the card stays open and its countdown goes on.
    learnMore.onClick.AddListener(
        [this]
        {
            if (card.onClicked)
            {
                card.onClicked();
            }
        });

    Text& countdown = Label(root, "AdCountdown", "", 40, kCaption, TextAnchor::MiddleRight);
    Place(countdown, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-190.0f, -62.0f}, {520.0f, 72.0f});
    countdownText = &countdown;

    Button& close = UiFactory::CreateButton(root, "AdCloseButton", MakeCircleSprite(96.0f),
                                            Color{0.0f, 0.0f, 0.0f, 0.55f}, "X", 48);
    if (Text* label = close.gameObject().GetComponentInChildren<Text>())
    {
        label->bold = true;
        label->SetColor(kWhite);
    }
    Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-60.0f, -50.0f}, {96.0f, 96.0f});
    close.onClick.AddListener([this] { CloseCard(); });
    closeButton = &close.gameObject();

    // A rewarded card keeps its close button from the start, so it can be closed early, which
    // reports an unfinished view. An interstitial hides the button until the countdown ends,
    // unless its length is 0 or less.
    if (_rewarded)
    {
        Image& track = UiFactory::CreateImage(root, "AdProgressBar", Rounded(18.0f), kTrack);
        track.type = ImageType::Sliced;
        Place(track, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 110.0f}, {1500.0f, 36.0f});
        Image& fill = UiFactory::CreateImage(track.gameObject(), "AdProgressFill", Rounded(18.0f), kFill);
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        fill.fillKeepsShape = true;
        fill.SetFillAmount(0.0f);
        fill.raycastTarget = false;
        UiFactory::Stretch(*fill.rectTransform());
        progressFill = &fill;
        countdown.SetText("Reward in " + SecondsLeft(length) + " s");
    }
    else
    {
        close.gameObject().SetActive(length <= 0.0);
        countdown.SetText(length > 0.0 ? "Close in " + SecondsLeft(length) : "");
    }
}

bool ServiceOverlay::ShowInterstitial(const AdCreative& _creative, double _countdown,
                                      CardCallbacks _callbacks)
{
    if (isShowing())
    {
        return false;
    }
    card = std::move(_callbacks);
    length = _countdown;
    BuildCard(_creative, false);
    return true;
}

bool ServiceOverlay::ShowRewarded(const AdCreative& _creative, double _length, CardCallbacks _callbacks)
{
    if (isShowing())
    {
        return false;
    }
    card = std::move(_callbacks);
    length = _length;
    BuildCard(_creative, true);
    return true;
}

// Runs once per card, from Tick. It brings the close button into view for interstitials and
// reports completion for rewarded cards only, while the card is still open; the closed callback
// follows later from CloseCard.
void ServiceOverlay::FinishCard()
{
    // Set first, so further Ticks return early and the reward callback cannot run twice.
    completed = true;
    if (Image* fill = progressFill.get())
    {
        fill->SetFillAmount(1.0f);
    }
    if (Text* countdown = countdownText.get())
    {
        countdown->SetText(showing == Showing::Rewarded ? "Reward granted" : "");
    }
    if (GameObject* close = closeButton.get())
    {
        close->SetActive(true);
    }
    if (showing == Showing::Rewarded && card.onCompleted)
    {
        // Called last, so nothing here touches the card after a handler that may have closed it.
        card.onCompleted();
    }
}

void ServiceOverlay::CloseCard()
{
    if (showing != Showing::Interstitial && showing != Showing::Rewarded)
    {
        return;
    }
    if (GameObject* close = closeButton.get(); close && !close->activeSelf())
    {
        return; // the countdown has not run out
    }
    // Callbacks and result are taken out before the panel closes. onClosed may open another card,
    // which overwrites card and resets completed, and the running callback must not be replaced
    // under itself.
    CardCallbacks ended = std::move(card);
    card = {};
    const bool finished = completed;
    ClosePanel();
    if (ended.onClosed)
    {
        ended.onClosed(finished);
    }
}

void ServiceOverlay::Tick(double _now)
{
    if (showing != Showing::Interstitial && showing != Showing::Rewarded)
    {
        return;
    }
    // Counting starts at the first Tick after opening, so time spent before that frame does not
    // shorten the countdown.
    if (startedAt < 0.0)
    {
        startedAt = _now;
    }
    if (completed)
    {
        return;
    }
    const double elapsed = _now - startedAt;
    if (elapsed >= length)
    {
        FinishCard();
        return;
    }
    const std::string left = SecondsLeft(length - elapsed);
    if (showing == Showing::Rewarded)
    {
        if (Image* fill = progressFill.get())
        {
            // Elapsed is below length here, so a zero length has already finished above and never
            // becomes the divisor.
            fill->SetFillAmount(static_cast<float>(elapsed / length));
        }
        if (Text* countdown = countdownText.get())
        {
            countdown->SetText("Reward in " + left + " s");
        }
    }
    else if (Text* countdown = countdownText.get())
    {
        countdown->SetText("Close in " + left);
    }
}

// Tears down whatever panel is open and may also be called when none is, as the destructor does.
// It calls no callback; AnswerDialog and CloseCard save theirs beforehand and call them
// afterwards.
void ServiceOverlay::ClosePanel()
{
    if (GameObject* shown = panel.get())
    {
        // No press may reach this overlay once the panel is on its way out.
        for (Button* button : shown->GetComponentsInChildren<Button>(true))
        {
            button->onClick.RemoveAllListeners();
        }
        shown->SetActive(false);
        Destroy(*shown);
    }
    panel = nullptr;
    countdownText = nullptr;
    progressFill = nullptr;
    closeButton = nullptr;
    if (GameObject* canvas = canvasObject.get())
    {
        canvas->SetActive(false);
    }
    Input::SetModalOverlayShown(false);
    // Must come before showing is cleared, since showing tells whether a panel had lowered the
    // volume.
    if (showing != Showing::Nothing)
    {
        Restore();
    }
    showing = Showing::Nothing;
}

// Builds a hidden strip and returns the id that the other banner methods take; SetBannerVisible
// has to be called before it appears. Ids count up and are not reused after DestroyBanner.
int ServiceOverlay::CreateBanner(const AdCreative& _creative, bool _top, const Color& _background,
                                 std::function<void()> _onClicked)
{
    if (!bannerCanvas)
    {
        // One step below the panel canvas in sorting order, so dialogs and cards cover the
        // banners.
        Canvas& canvas =
            UiFactory::CreateCanvas(world.scenes().persistentScene(), "ServicesBanners", kSortingOrder - 1);
        bannerCanvas = &canvas.gameObject();
    }
    Button& strip = UiFactory::CreateButton(*bannerCanvas, "BannerAdButton", nullptr, _background);
    // The same y serves as anchor and pivot, so the strip sits flush with the top edge at 1 and
    // the bottom edge at 0.
    const float y = _top ? 1.0f : 0.0f;
    Place(strip, {0.5f, y}, {0.5f, y}, {0.5f, y}, {0.0f, 0.0f}, {960.0f, 150.0f});
    Image& badge = UiFactory::CreateImage(strip.gameObject(), "AdBadge", Rounded(12.0f), kBadge);
    badge.type = ImageType::Sliced;
    // The badge takes no touches itself, leaving presses there to the strip's button.
    badge.raycastTarget = false;
    Place(badge, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {80.0f, 52.0f});
    Text& badgeText = Label(badge.gameObject(), "Label", "Ad", 32, kBadgeText);
    badgeText.bold = true;
    UiFactory::Stretch(*badgeText.rectTransform());
    Text& title = Label(strip.gameObject(), "AdTitle", _creative.title + "  " + _creative.line, 36, kWhite,
                        TextAnchor::MiddleLeft);
    // On the 960 wide strip this leaves 780, shifted 70 to the right: from 160 to 940, clear of
    // the badge that ends at 100.
    Place(title, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {70.0f, 0.0f}, {-180.0f, 0.0f});
    strip.onClick.AddListener(std::move(_onClicked));
    strip.gameObject().SetActive(false);
    const int id = nextBanner++;
    banners[id] = &strip.gameObject();
    return id;
}

void ServiceOverlay::SetBannerVisible(int _banner, bool _visible)
{
    const auto it = banners.find(_banner);
    // An unknown id and a strip that no longer exists are both ignored.
    if (it != banners.end() && it->second)
    {
        it->second->SetActive(_visible);
    }
}

void ServiceOverlay::SetBannerBackground(int _banner, const Color& _background)
{
    const auto it = banners.find(_banner);
    if (it != banners.end() && it->second)
    {
        if (Image* image = it->second->GetComponent<Image>())
        {
            image->SetColor(_background);
        }
    }
}

// An unknown id does nothing, so destroying a banner twice is harmless. The entry is erased even
// when its strip is already gone.
void ServiceOverlay::DestroyBanner(int _banner)
{
    const auto it = banners.find(_banner);
    if (it == banners.end())
    {
        return;
    }
    if (GameObject* strip = it->second.get())
    {
        for (Button* button : strip->GetComponentsInChildren<Button>(true))
        {
            button->onClick.RemoveAllListeners();
        }
        strip->SetActive(false);
        Destroy(*strip);
    }
    banners.erase(it);
}

void ServiceOverlay::Duck()
{
    // Already ducked: reading the volume again would store the lowered value as the one to
    // restore.
    if (duckedAudio)
    {
        return;
    }
    if (AudioEngine* audio = AudioEngine::Current())
    {
        duckedAudio = audio;
        restoreVolume = audio->masterVolume();
        // With a master volume of 0.8 and a ducked volume of 0.25 the game plays at 0.2 until
        // Restore sets 0.8 again. Without a current engine nothing is recorded and Restore has
        // nothing to do.
        audio->SetMasterVolume(restoreVolume * duckedVolume);
    }
}

void ServiceOverlay::Restore()
{
    // The pointer is used only while it is still the current engine; if another has taken its
    // place, the old one is not touched and the new one keeps its own volume.
    if (duckedAudio && AudioEngine::Current() == duckedAudio)
    {
        duckedAudio->SetMasterVolume(restoreVolume);
    }
    duckedAudio = nullptr;
}

} // namespace engine::services
