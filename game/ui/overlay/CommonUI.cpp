/*
 * Runs the overlay that hides scene changes and shows short messages. A scene change raises the
 * loading panel, fills the bar over several frames and then asks the scene manager to load; if
 * that is refused, a fallback goes to the menu or lowers the panel. Messages share one panel, and
 * each show starts a timed hide whose id is kept in pendingHides, so that an explicit hide can
 * cancel it.
 */
#include "game/ui/overlay/CommonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Notices.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace jetwash
{

engine::Handle<CommonUI> CommonUI::instance;

namespace
{
constexpr float kLoadingTarget = 0.93f;
constexpr float kLoadingDuration = 0.5f;
constexpr double kResponseSeconds = 2.0;
constexpr int kMenuScene = 0;
} // namespace

void CommonUI::Awake()
{
    // Only the copy that wins the claim becomes the loading overlay; a later duplicate must not
    // replace the live one there.
    if (engine::ClaimSingleton(instance, *this))
    {
        LoadingOverlay::instance = this; // how a level reaches the overlay
    }
}

void CommonUI::SetTimeScale(int _res)
{
    engine::Time::SetTimeScale(static_cast<float>(_res));
}

void CommonUI::ShowLoadingPanel()
{
    if (loadingFillImgSlider)
    {
        // Emptied before the panel appears, so the last load's fill is not seen.
        loadingFillImgSlider->SetFillAmount(0.0f);
    }
    if (loadingPanel)
    {
        loadingPanel->SetActive(true);
    }
}

engine::Routine CommonUI::FillSliderAndLoadScene(int _index)
{
    ShowLoadingPanel();
    const float targetValue = kLoadingTarget;
    const float duration = kLoadingDuration;
    float elapsed = 0.0f;
    do
    {
        // Unscaled time keeps the bar moving while the time scale is 0. After 0.25 s the fill is
        // 0.93 * 0.5 = 0.465. The loop body runs before the test, so at least one frame passes
        // with the panel up.
        elapsed += engine::Time::unscaledDeltaTime();
        if (loadingFillImgSlider)
        {
            loadingFillImgSlider->SetFillAmount(targetValue * std::clamp(elapsed / duration, 0.0f, 1.0f));
        }
        co_await engine::NextFrame{};
    } while (elapsed < duration);
    if (loadingFillImgSlider)
    {
        loadingFillImgSlider->SetFillAmount(targetValue);
    }
    if (!engine::World::Current()->scenes().LoadScene(_index))
    {
        OnSceneNotLoaded(_index);
    }
}

void CommonUI::OnSceneNotLoaded(int _index)
{
    engine::Notices::ReportProblem("This level is not available yet (scene " + std::to_string(_index) +
                                   " is not in this build)");
    engine::SceneManager& scenes = engine::World::Current()->scenes();
    const bool inMenu = scenes.activeScene().buildIndex() == kMenuScene;
    // The menu is tried only from another scene and only if the menu was not itself the scene that
    // failed. Otherwise, or if the menu fails too, the panel comes down where the player is.
    if (!inMenu && _index != kMenuScene && scenes.LoadScene(kMenuScene))
    {
        return; // the menu takes the panel down at the end of its start-up, as after going home
    }
    HideLoadingPanel();
}

void CommonUI::HideLoadingPanel()
{
    if (loadingPanel)
    {
        loadingPanel->SetActive(false);
    }
}

void CommonUI::ShowInAppResponsePanel(const std::string& _headingTxt, const std::string& _msgTxt)
{
    if (inAppResponsePanelHeadingTxt)
    {
        inAppResponsePanelHeadingTxt->SetText(_headingTxt);
    }
    if (inAppResponsePanelMsgTxt)
    {
        inAppResponsePanelMsgTxt->SetText(_msgTxt);
    }
    if (inAppResponsePanel)
    {
        inAppResponsePanel->SetActive(true);
    }
    pendingHides.push_back(StartCoroutine(HideInAppResponsePanelWithDelay()));
}

void CommonUI::HideInAppResponsePanel()
{
    // A timer left running would close the next message early.
    for (const engine::Behaviour::RoutineId id : pendingHides)
    {
        StopCoroutine(id);
    }
    pendingHides.clear();
    if (inAppResponsePanel)
    {
        inAppResponsePanel->SetActive(false);
    }
}

engine::Routine CommonUI::HideInAppResponsePanelWithDelay()
{
    co_await engine::RealSeconds{kResponseSeconds};
    if (inAppResponsePanel)
    {
        inAppResponsePanel->SetActive(false);
    }
    if (!pendingHides.empty())
    {
        pendingHides.erase(pendingHides.begin()); // hides end in the order they were started
    }
}

} // namespace jetwash
