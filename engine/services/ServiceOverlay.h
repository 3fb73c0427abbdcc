#pragma once

// What the player sees of the stand-ins, drawn over the game with the engine's UI: the consent
// (or privacy-options) dialog, a full-screen interstitial card whose close button shows after
// a countdown, a rewarded card with a progress bar and a close button that is always there,
// and banner strips. While the dialog or a card shows, a full-screen blocking canvas above
// every other canvas takes every touch, and the audio engine's master volume is lowered; both
// end when it closes. One dialog or card at a time.
//
// The objects live in the world's persistent scene, so scene loads do not take them away.
// Every button has a stable object name (ConsentAcceptButton, ConsentDeclineButton,
// ConsentPrivacyButton, AdCloseButton, AdLearnMoreButton, BannerAdButton) so tests and the
// automation can press them. Callbacks run from the button press or from Tick, on the main
// thread. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/services/ServicesConfig.h"

#include <functional>
#include <map>
#include <string>

namespace engine
{
class World;
class AudioEngine;
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace engine::services
{

struct CardCallbacks
{
    std::function<void()> onClicked;
    std::function<void()> onCompleted; // rewarded: the bar ran out
    std::function<void(bool _completed)> onClosed;
};

class ServiceOverlay
{
public:
    // The sort order of the blocking canvas: above anything the game uses.
    static constexpr int kSortingOrder = 1 << 20;

    ServiceOverlay(World& _world, float _duckedVolume);
    ~ServiceOverlay();
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    bool isShowing() const { return showing != Showing::Nothing; }
    bool isShowingDialog() const { return showing == Showing::Dialog; }

    // _onAnswer(true) for accept, (false) for decline; called once, then the dialog is gone.
    bool ShowDialog(const std::string& _title, const std::string& _body, bool _privacyButton,
                    std::function<void(bool _accepted)> _onAnswer);
    // Answers the open dialog as if its button were pressed.
    void AnswerDialog(bool _accepted);

    bool ShowInterstitial(const AdCreative& _creative, double _countdown, CardCallbacks _callbacks);
    bool ShowRewarded(const AdCreative& _creative, double _length, CardCallbacks _callbacks);
    // Closes the open card as if its close button were pressed.
    void CloseCard();

    // Banner strips: not blocking, drawn below the dialog and cards.
    int CreateBanner(const AdCreative& _creative, bool _top, const Color& _background,
                     std::function<void()> _onClicked);
    void SetBannerVisible(int _banner, bool _visible);
    void SetBannerBackground(int _banner, const Color& _background);
    void DestroyBanner(int _banner);

    // Advances the countdown and the progress bar to _now (real seconds).
    void Tick(double _now);

private:
    enum class Showing
    {
        Nothing,
        Dialog,
        Interstitial,
        Rewarded
    };

    GameObject& OpenPanel(const char* _name);
    void BuildCard(const AdCreative& _creative, bool _rewarded);
    void FinishCard();
    void ClosePanel();
    void Duck();
    void Restore();

    World& world;
    float duckedVolume;
    Handle<GameObject> canvasObject; // the blocking canvas
    Handle<GameObject> panel;        // the dialog or card on it
    Showing showing = Showing::Nothing;

    std::function<void(bool)> onAnswer;
    CardCallbacks card;
    double length = 0.0;     // countdown or video length
    double startedAt = -1.0; // real time of the first tick that showed the card
    bool completed = false;
    Handle<ui::Text> countdownText;
    Handle<ui::Image> progressFill;
    Handle<GameObject> closeButton;

    Handle<GameObject> bannerCanvas;
    std::map<int, Handle<GameObject>> banners;
    int nextBanner = 1;

    AudioEngine* duckedAudio = nullptr;
    float restoreVolume = 1.0f;
};

} // namespace engine::services
