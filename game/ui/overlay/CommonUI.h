#pragma once

// The overlay kept across every scene load: the loading panel with its bar and the scene change
// that runs behind it, a response panel that tells the outcome of an action for two seconds,
// the global time scale, and the menu-screen canvases that survive loads. Reached through
// `instance`; a copy brought by a reloaded menu scene removes itself. Main thread only.
// The panels are designer references into the overlay's own tree (not owned).

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/LoadingOverlay.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

namespace jetwash
{

class CommonUI : public LoadingOverlay
{
public:
    static engine::Handle<CommonUI> instance;

    std::vector<engine::Handle<engine::GameObject>> dontDestoryCanvases;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::ui::Image> loadingFillImgSlider;
    engine::Handle<engine::GameObject> inAppResponsePanel;
    engine::Handle<engine::ui::Text> inAppResponsePanelHeadingTxt;
    engine::Handle<engine::ui::Text> inAppResponsePanelMsgTxt;

    void Awake() override;

    // 0 pauses game time, 1 runs it at normal speed.
    void SetTimeScale(int _res) override;
    void ShowLoadingPanel();
    // Fills the bar to 0.93 over half a second of real time, then loads the scene. The caller
    // starts it on one of its own components. A scene that is not in the build is told to the
    // player as a notice and leads back to the menu (or leaves it up), so the panel never stays.
    engine::Routine FillSliderAndLoadScene(int _index) override;
    void HideLoadingPanel() override;
    // Shows the heading and message; each show hides the panel two seconds of real time later.
    void ShowInAppResponsePanel(const std::string& _headingTxt, const std::string& _msgTxt);
    // Cancels every pending hide and hides the panel now.
    void HideInAppResponsePanel();

private:
    engine::Routine HideInAppResponsePanelWithDelay();
    void OnSceneNotLoaded(int _index);

    std::vector<engine::Behaviour::RoutineId> pendingHides;
};

} // namespace jetwash
