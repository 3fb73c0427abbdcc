#pragma once

// The sandbox's on-screen interface, built in code the way the game's menus are: a progress
// card (the crate's name, a filled bar and the cleaned share), a scrolling list of nozzles,
// and two big buttons that start the crate's dirt highlight and its clean sheen. Every
// press clicks through an audio source. The HUD reads the cleaner each frame; it owns
// nothing but its widgets, which live on its canvas object. Objects by name, for tests and
// screenshots: "ProgressFill" (filled image), "Percent" and "Detail" (texts), "HighlightButton",
// "SheenButton", and "NozzleList" with the entries "Nozzle0" to "Nozzle11".

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class Scene;
} // namespace engine

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace jetwash::sandbox
{

class SandboxCleaner;

class SandboxHud : public engine::Behaviour
{
public:
    engine::Handle<SandboxCleaner> cleaner;
    engine::Handle<engine::ui::Image> progressFill;
    engine::Handle<engine::ui::Text> percentText;
    engine::Handle<engine::ui::Text> detailText;
    engine::Handle<engine::AudioSource> sound;
    engine::AudioClipPtr clickClip;
    std::vector<engine::Handle<engine::ui::Button>> listButtons;

    // After the frame's routines, so the read-outs show this frame's washing.
    void LateUpdate() override;

    // Wired to the buttons.
    void HighlightBtnClicked();
    void SheenBtnClicked();
    void NozzleSelectedBtnClicked(int _index);
    // Marks a list entry as chosen, without a sound.
    void ShowSelectedNozzle(int _index);

    int selectedNozzle() const { return selected; }
    int pressCount() const { return presses; }

private:
    void ButtonAudioPlay();

    int selected = 0;
    int presses = 0;
    int shownPercent = -1;
    int shownCount = -1;
};

// Builds the HUD canvas in the scene for the cleaner; returns the HUD.
SandboxHud& BuildSandboxHud(engine::Scene& _scene, SandboxCleaner& _cleaner);

} // namespace jetwash::sandbox
