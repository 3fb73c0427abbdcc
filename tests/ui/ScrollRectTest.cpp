// Scroll views: a finger drags a long list, taps still press its buttons, the ends stretch
// and spring back or stop, flicks glide, and the wheel scrolls.

#include "UiFixture.h"

#include <string>
#include <vector>

namespace ui_test
{
namespace
{

class ScrollRectTest : public UiFixture
{
protected:
    // A 400 x 300 view at pixels (300..700, 300..600) holding ten 80-unit buttons 10 apart:
    // the content is 890 tall, 590 of it hidden.
    void SetUp() override
    {
        UiFixture::SetUp();
        Canvas& canvas = NewCanvas();
        ScrollView view = UiFactory::CreateScrollView(canvas.gameObject(), "List");
        Place(*view.scroll.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0, 0}, {300, 300}, {400, 300});
        view.column.spacing = 10;
        for (int i = 0; i < 10; ++i)
        {
            Button& b = UiFactory::CreateButton(view.content.gameObject(), "Item" + std::to_string(i),
                                                nullptr, Color{1, 1, 1, 1});
            b.GetComponent<RectTransform>()->SetSizeDelta({100, 80});
            b.onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll = &view.scroll;
        content = &view.content;
        Layout();
    }

    float Offset() const { return content->anchoredPosition().y; }
    void Drag(int _finger, Vector2 _from, const std::vector<Vector2>& _path, bool _lift = true)
    {
        Finger(_finger, TouchPhase::Began, _from);
        Frame();
        for (const Vector2& p : _path)
        {
            Finger(_finger, TouchPhase::Moved, p);
            Frame();
        }
        if (_lift)
        {
            Finger(_finger, TouchPhase::Ended, _path.back());
            Frame();
        }
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollRectTest, TheFirstItemsShowAtTheTopAndTapsPressTheItemUnderTheFinger)
{
    EXPECT_EQ(Rounded(content->screenRect()), (UiRect{300, -290, 400, 890}));
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    Tap({500, 470}); // the second item spans 430..510
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(ScrollRectTest, DraggingMovesTheListWithTheFingerAndClicksNothing)
{
    // The drag takes over once the finger has moved 10 pixels, and follows it from there.
    Drag(0, {500, 560}, {{500, 580}, {500, 610}, {500, 660}}, false);
    EXPECT_EQ(Offset(), 80.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 80.0f / 590.0f, 1e-5f);
    Finger(0, TouchPhase::Ended, {500, 660});
    Frame();
    EXPECT_TRUE(clicked.empty()) << "the item under the finger lets go without a click";
}

TEST_F(ScrollRectTest, OnADenseScreenTheFingerMayWobbleFurtherBeforeATapBecomesADrag)
{
    Screen::SetSize(1920, 1080, 2.0f); // 10 points are 20 pixels
    Drag(0, {500, 470}, {{500, 485}});
    EXPECT_EQ(clicked, std::vector<int>{1}) << "15 pixels is still a tap";
    Drag(0, {500, 470}, {{500, 495}});
    EXPECT_EQ(clicked, std::vector<int>{1}) << "25 pixels scrolls";
}

TEST_F(ScrollRectTest, PulledPastTheTopTheListStretchesLessAndSpringsBack)
{
    scroll->inertia = false;
    Drag(0, {500, 500}, {{500, 480}, {500, 280}}, false);
    EXPECT_LT(Offset(), 0.0f);
    EXPECT_GT(Offset(), -200.0f) << "rubber band: less than the finger's 200";
    Finger(0, TouchPhase::Ended, {500, 280});
    harness.StepSeconds(1.0);
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AClampedListStopsAtItsEnds)
{
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    Drag(0, {500, 320}, {{500, 340}, {500, 1040}});
    EXPECT_EQ(Offset(), 590.0f);
    Drag(0, {500, 580}, {{500, 560}, {500, -500}});
    EXPECT_EQ(Offset(), 0.0f);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndComesToRestInsideTheList)
{
    Drag(0, {500, 320}, {{500, 340}, {500, 370}, {500, 400}, {500, 430}});
    const float released = Offset();
    Frame(5);
    EXPECT_GT(Offset(), released) << "keeps moving after the finger lifts";
    harness.StepSeconds(8.0);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    EXPECT_GE(Offset(), 0.0f);
    EXPECT_LE(Offset(), 590.0f);
}

TEST_F(ScrollRectTest, ScrolledToTheBottomTheLastItemsTakeTheTaps)
{
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(Offset(), 590.0f);
    Layout();
    Tap({500, 340}); // the last item now spans 300..380
    Tap({500, 590}); // the seventh item spans 570..650, half hidden above the view
    Tap({500, 620}); // above the view: the hidden part of the same item takes nothing
    EXPECT_EQ(clicked, (std::vector<int>{9, 6}));
}

TEST_F(ScrollRectTest, TheWheelScrollsTheListUnderTheMouse)
{
    Input::FeedMouseMove({500, 450});
    Input::FeedMouseWheel({0.0f, -2.0f}); // towards the user: further down the list
    Frame();
    EXPECT_EQ(Offset(), 2.0f * scroll->scrollSensitivity);
    Input::FeedMouseWheel({0.0f, 10.0f});
    Frame();
    EXPECT_EQ(Offset(), 0.0f) << "the wheel stops at the top";
}

} // namespace
} // namespace ui_test

namespace ui_test
{
namespace
{

// A menu's level list: the content's height set by the list formula instead of a fitter.
TEST_F(UiFixture, AListSizedByTheMenuFormulaScrollsToShowItsLastButtonWhole)
{
    Canvas& canvas = NewCanvas();
    ScrollView view = UiFactory::CreateScrollView(canvas.gameObject(), "Levels", false);
    Place(*view.scroll.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0, 0}, {300, 300}, {400, 300});
    view.column.padding = RectOffset{0, 0, 20, 30};
    view.column.spacing = 15;
    const int n = 7;
    for (int i = 0; i < n; ++i)
    {
        UiFactory::CreateButton(view.content.gameObject(), "Level" + std::to_string(i), nullptr,
                                Color{1, 1, 1, 1})
            .GetComponent<RectTransform>()
            ->SetSizeDelta({100, 120});
    }
    const float height = view.column.padding.vertical() + (view.column.spacing + 120.0f) * n;
    view.content.SetSizeWithCurrentAnchors(Axis::Vertical, height);
    Layout();
    view.scroll.SetVerticalNormalizedPosition(0.0f);
    Layout();
    EXPECT_EQ(view.content.size().y, height) << "no fitter overrides the menu's height";
    const UiRect last = view.content.gameObject().child(n - 1)->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(last.y, 300.0f + 15.0f + 30.0f, 1e-3f) << "spacing and bottom padding under the last button";
}

} // namespace
} // namespace ui_test
