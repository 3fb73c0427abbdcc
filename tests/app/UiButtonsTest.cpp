// Buttons pressed by name as a finger would: only when a person could press them, and then
// with a real click through the UI's events.

#include "automation/UiButtons.h"

#include "Harness.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using namespace jetwash;

namespace
{

// One canvas with a button for each outcome: GoBtn in the clear, UnderBtn beneath an image, FarBtn
// far outside the screen. The tests then change one condition at a time.
class UiButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        // The builder runs when the scene loads, so the go, under and cover pointers are null
        // until LoadScene below. They point into that scene and are good only while it stays
        // loaded.
        harness.RegisterScene(0, "Buttons",
                              [this](Scene& _scene)
                              {
                                  Canvas& canvas = UiFactory::CreateCanvas(_scene, "Canvas");
                                  go = &Make(canvas.gameObject(), "GoBtn", {-300.0f, 0.0f});
                                  go->onClick.AddListener([this] { ++clicks; });
                                  under = &Make(canvas.gameObject(), "UnderBtn", {300.0f, 0.0f});
                                  // A later sibling draws on top and takes the hit.
                                  cover = &UiFactory::CreateImage(canvas.gameObject(), "Cover");
                                  // Spans x from 100 to 500 around the canvas centre, which takes
                                  // in all of UnderBtn (200 to 400) and leaves GoBtn (-400 to
                                  // -200) clear.
                                  cover->rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                              {300.0f, 0.0f}, {400.0f, 400.0f});
                                  Make(canvas.gameObject(), "FarBtn", {5000.0f, 0.0f});
                              });
        harness.LoadScene(0);
        harness.Step();
    }
    void TearDown() override { Input::Reset(); }

    // Anchors and pivot are all at the middle, so _at is the offset of the button's centre from
    // the centre of its parent.
    static Button& Make(GameObject& _parent, const char* _name, Vector2 _at)
    {
        Button& button = UiFactory::CreateButton(_parent, _name, nullptr, Color{0.2f, 0.4f, 1.0f, 1.0f});
        button.GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, _at,
                                                  {200.0f, 100.0f});
        return button;
    }
    std::string Problem(const char* _name) { return CheckButton(harness.world(), _name).problem; }

    testing_support::Harness harness;
    Button* go = nullptr;
    Button* under = nullptr;
    engine::ui::Image* cover = nullptr;
    int clicks = 0;
};

TEST_F(UiButtonsTest, OnlyAButtonAPersonCouldPressIsPressable)
{
    const ButtonCheck check = CheckButton(harness.world(), "GoBtn");
    EXPECT_TRUE(check.pressable) << check.problem;
    EXPECT_EQ(check.centre, go->GetComponent<RectTransform>()->screenRect().center());
    EXPECT_EQ(Problem("UnderBtn"), "it is covered by Cover");
    EXPECT_EQ(Problem("FarBtn"), "it is off the screen");
    EXPECT_EQ(Problem("Cover"), "it is not a button");
    EXPECT_EQ(Problem("Nothing"), "there is no object of that name");
    // Each condition is undone before the next is set, so the reported problem can have only one
    // cause.
    go->SetInteractable(false);
    EXPECT_EQ(Problem("GoBtn"), "it is not interactable");
    go->SetInteractable(true);
    go->gameObject().SetActive(false);
    EXPECT_EQ(Problem("GoBtn"), "it is not active");
    go->gameObject().SetActive(true);
    cover->gameObject().SetActive(false);
    // Gives the UI a frame without the cover before asking again what a press would hit.
    harness.Step();
    EXPECT_TRUE(CheckButton(harness.world(), "UnderBtn").pressable);
}

TEST_F(UiButtonsTest, ATapClicksThroughTheUiEventsOverTwoFrames)
{
    ButtonTap tap(7);
    // A refused Begin leaves the tap unused, so the same object can go on to press GoBtn.
    EXPECT_FALSE(tap.Begin(harness.world(), "UnderBtn").pressable);
    EXPECT_FALSE(tap.isDown()) << "no finger goes down on a covered button";
    ASSERT_TRUE(tap.Begin(harness.world(), "GoBtn").pressable);
    harness.Step();
    EXPECT_EQ(clicks, 0) << "down, not yet up";
    EXPECT_TRUE(tap.Lift());
    // The finger is already up, so a second Lift has nothing to release and says so.
    EXPECT_FALSE(tap.Lift());
    // Lift only feeds the release; the click arrives when the UI handles it in this frame.
    harness.Step();
    EXPECT_EQ(clicks, 1);
}

} // namespace
