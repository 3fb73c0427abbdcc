// The HUD template laid out on the phone screens it is made for, 16:9 and 20:9 held in
// landscape: the play buttons apart from each other and on screen, the stick under the left
// thumb, the look pad over the right half, and the end-of-level panels showing while the play
// controls are off.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/BaseJoystick.h"
#include "game/input/TouchPad.h"
#include "game/ui/hud/HudTemplate.h"
#include "game/ui/hud/UIController.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace jetwash;
using engine::ui::UiRect;

namespace
{

bool Overlap(const UiRect& _a, const UiRect& _b)
{
    return _a.x < _b.xMax() && _b.x < _a.xMax() && _a.y < _b.yMax() && _b.y < _a.yMax();
}

bool Inside(const UiRect& _inner, const UiRect& _outer, float _slack = 0.5f)
{
    return _inner.x >= _outer.x - _slack && _inner.y >= _outer.y - _slack &&
           _inner.xMax() <= _outer.xMax() + _slack && _inner.yMax() <= _outer.yMax() + _slack;
}

UiRect ScreenRectOf(engine::Behaviour& _component)
{
    return _component.GetComponent<engine::ui::RectTransform>()->screenRect();
}

// The HUD of a level in play (developer buttons on) on a screen of the given size.
UIController& LoadPlayingHud(testing_support::Harness& _harness, const std::vector<GunData>& _guns,
                             int _width, int _height)
{
    engine::Screen::SetSize(_width, _height);
    _harness.RegisterScene(
        1, "Level", [&_guns](engine::Scene& _scene) { MakeHudPrefab(_guns, {true}).Instantiate(_scene); });
    _harness.LoadScene(1);
    UIController& hud = *UIController::instance;
    hud.ShowGamePlayUI(true);
    return hud;
}

TEST(HudLayoutTest, PlayControlsStayApartAndOnScreenFromTabletsToTheWidestPhones)
{
    std::vector<GunData> guns(4);
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{2520, 1080},
                                        std::pair{1280, 720}, std::pair{1024, 768}, std::pair{900, 600}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        testing_support::Harness harness;
        UIController& hud = LoadPlayingHud(harness, guns, width, height);
        hud.EnableNozleBtn(true);
        harness.Step();
        engine::ui::Canvas::ForceUpdateCanvases();

        const UiRect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        std::vector<std::pair<std::string, UiRect>> buttons;
        for (engine::ui::Button* button : hud.gamePlayCanvas->GetComponentsInChildren<engine::ui::Button>())
        {
            if (button->gameObject().name() == "SprayOnBtn")
            {
                continue; // shares its place with the off look; one of the two shows
            }
            buttons.emplace_back(button->gameObject().name(), ScreenRectOf(*button));
        }
        ASSERT_EQ(buttons.size(), 12u); // with the developer buttons and the dirt finder
        // The top row's read-outs keep apart too: coins, the sprayed object, the level's share.
        for (const char* readOut : {"CoinCounter", "CurrentObject", "OverallProgress"})
        {
            engine::GameObject* object =
                harness.activeScene().Find(std::string("GamePlayUI/GamePlayCanvas/") + readOut);
            ASSERT_NE(object, nullptr) << readOut;
            buttons.emplace_back(readOut, object->GetComponent<engine::ui::RectTransform>()->screenRect());
        }
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            EXPECT_TRUE(Inside(buttons[i].second, screen)) << buttons[i].first << " off screen";
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
            {
                EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
                    << buttons[i].first << " overlaps " << buttons[j].first;
            }
        }

        const UiRect stick = ScreenRectOf(*hud.joystick);
        EXPECT_TRUE(
            Inside(stick, {0.0f, 0.0f, static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f}))
            << "bottom-left quarter";
        const UiRect pad = ScreenRectOf(*hud.touchPad);
        EXPECT_NEAR(pad.x, static_cast<float>(width) * 0.5f, 1.0f);
        EXPECT_NEAR(pad.xMax(), static_cast<float>(width), 1.0f);
        EXPECT_NEAR(pad.y, 0.0f, 1.0f);
        EXPECT_NEAR(pad.yMax(), static_cast<float>(height), 1.0f);
        EXPECT_LT(hud.touchPad->gameObject().siblingIndex(),
                  harness.activeScene().Find("GamePlayUI/GamePlayCanvas/SprayOffBtn")->siblingIndex())
            << "the pad lies behind the buttons";

        // With the play controls off the reward and locked panels still show.
        hud.ShowGamePlayUI(false);
        hud.ShowRewardPanel();
        hud.ShowLevelLockedPanel();
        EXPECT_TRUE(hud.rewardPanel->activeInHierarchy());
        EXPECT_TRUE(hud.levelLockedPanel->activeInHierarchy());
        EXPECT_FALSE(hud.joystick->gameObject().activeInHierarchy());
        EXPECT_FALSE(hud.overallCleaningProgressTxt->gameObject().activeInHierarchy());
    }
    engine::Screen::ResetToDefault();
}

// Every pill's caption stays on one line inside its pill (a wrapped caption spills over its
// neighbour), clear of the pill's icon.
TEST(HudLayoutTest, PillCaptionsFitOnOneLineInsideTheirPillsClearOfTheirIcons)
{
    std::vector<GunData> guns(4);
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1280, 720}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        testing_support::Harness harness;
        UIController& hud = LoadPlayingHud(harness, guns, width, height);
        for (const auto& panel :
             {hud.doubleRewardPanel, hud.rewardPanel, hud.pausePanel, hud.levelLockedPanel})
        {
            panel->SetActive(true);
        }
        harness.Step();
        engine::ui::Canvas::ForceUpdateCanvases();

        int pills = 0;
        for (engine::ui::Button* button :
             harness.activeScene().Find("GamePlayUI")->GetComponentsInChildren<engine::ui::Button>())
        {
            engine::GameObject* labelObject = button->gameObject().Find("Label");
            if (!labelObject)
            {
                continue;
            }
            ++pills;
            const std::string name = button->gameObject().name();
            engine::ui::Text& label = *labelObject->GetComponent<engine::ui::Text>();
            EXPECT_EQ(label.Layout().lines.size(), 1u) << name << " wraps";
            const UiRect box = ScreenRectOf(label);
            const float scale = box.width / label.rectTransform()->rect().width;
            const float textWidth = label.preferredWidth() * scale;
            const UiRect text{box.x + (box.width - textWidth) * 0.5f, box.y, textWidth, box.height};
            EXPECT_TRUE(Inside({text.x, text.y, text.width, 1.0f}, ScreenRectOf(*button))) << name;
            if (engine::GameObject* icon = button->gameObject().Find("Play"))
            {
                EXPECT_FALSE(Overlap(ScreenRectOf(*icon->GetComponent<engine::ui::Image>()), text))
                    << name << ": the icon covers the caption";
            }
        }
        EXPECT_GE(pills, 6);
    }
    engine::Screen::ResetToDefault();
}

} // namespace
