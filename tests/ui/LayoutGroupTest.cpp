// Vertical and horizontal layout groups: where children land with padding, spacing and
// alignment, and the list-container height the menus compute for n buttons.

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"

#include "UiFixture.h"

#include <string>
#include <vector>

namespace ui_test
{
namespace
{

// Each test builds a canvas and a container, adds a group and sized children, then calls Layout
// before it reads any rectangle. Screen y grows upwards and a rectangle's y is its bottom edge, so
// a column's later children have smaller y.
class LayoutGroupTest : public UiFixture
{
protected:
    // A 400 x 600 container whose top-left corner is at pixel (100, 900).
    RectTransform& Container(Canvas& _canvas)
    {
        // Anchored to the canvas's bottom-left with a top-left pivot, the box spans x 100..500 and
        // y 300..900. Because of that pivot, a change of height moves the bottom edge and leaves
        // the top at 900.
        RectTransform& box = UiFactory::CreateRect(_canvas.gameObject(), "Container");
        Place(box, {0, 0}, {0, 0}, {0, 1}, {100, 900}, {400, 600});
        return box;
    }
    static std::vector<RectTransform*> AddChildren(RectTransform& _parent, const std::vector<Vector2>& _sizes)
    {
        std::vector<RectTransform*> children;
        for (std::size_t i = 0; i < _sizes.size(); ++i)
        {
            RectTransform& c = UiFactory::CreateRect(_parent.gameObject(), "Child" + std::to_string(i));
            c.SetSizeDelta(_sizes[i]);
            children.push_back(&c);
        }
        return children;
    }
};

// One group setup and the rectangles it must give, listed in child order as x, bottom y, width and
// height.
struct GroupCase
{
    std::string what;
    bool vertical;
    RectOffset padding; // left, right, top, bottom
    float spacing;
    TextAnchor alignment;
    std::vector<UiRect> expected; // pixels, for children of 100 x 50, 80 x 40 and 120 x 60
};

TEST_F(LayoutGroupTest, ChildrenStackWithPaddingSpacingAndAlignment)
{
    // In the first column x is 100 + 15 = 115. The first child's top is 900 - 20 = 880, so its
    // bottom is 830; the next bottoms are 830 - 8 - 40 = 782 and 782 - 8 - 60 = 714. At the bottom
    // right the last child sits at 300 + 5 and the others stack above it, with right edges at 495.
    // The middle row is 300 wide in 400, so it starts 50 in, at 150, and each child is centred on
    // y = 600.
    const std::vector<GroupCase> cases{
        {"column from the top-left",
         true,
         {15, 0, 20, 10},
         8,
         TextAnchor::UpperLeft,
         {{115, 830, 100, 50}, {115, 782, 80, 40}, {115, 714, 120, 60}}},
        {"column centred across",
         true,
         {0, 0, 0, 0},
         10,
         TextAnchor::UpperCenter,
         {{250, 850, 100, 50}, {260, 800, 80, 40}, {240, 730, 120, 60}}},
        {"column at the bottom right",
         true,
         {0, 5, 0, 5},
         0,
         TextAnchor::LowerRight,
         {{395, 405, 100, 50}, {415, 365, 80, 40}, {375, 305, 120, 60}}},
        {"row from the top-left",
         false,
         {10, 0, 5, 0},
         6,
         TextAnchor::UpperLeft,
         {{110, 845, 100, 50}, {216, 855, 80, 40}, {302, 835, 120, 60}}},
        {"row in the middle",
         false,
         {0, 0, 0, 0},
         0,
         TextAnchor::MiddleCenter,
         {{150, 575, 100, 50}, {250, 580, 80, 40}, {330, 570, 120, 60}}},
    };
    for (const GroupCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Canvas& canvas = NewCanvas();
        RectTransform& box = Container(canvas);
        // Both branches of the conditional need one common type, hence the cast to the base class.
        LayoutGroup& group =
            c.vertical ? static_cast<LayoutGroup&>(box.gameObject().AddComponent<VerticalLayoutGroup>())
                       : box.gameObject().AddComponent<HorizontalLayoutGroup>();
        group.padding = c.padding;
        group.spacing = c.spacing;
        group.childAlignment = c.alignment;
        // The sizes differ on both axes, so a wrong alignment across the stack shows as well as a
        // wrong position along it.
        const auto children = AddChildren(box, {{100, 50}, {80, 40}, {120, 60}});
        Layout();
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            EXPECT_EQ(Rounded(children[i]->screenRect()), c.expected[i]) << "child " << i;
        }
        // The cases share one fixture, so the finished canvas is switched off before the next one
        // is made.
        canvas.gameObject().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenLeaveNoGap)
{
    Canvas& canvas = NewCanvas();
    RectTransform& box = Container(canvas);
    auto& column = box.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    const auto children = AddChildren(box, {{100, 50}, {100, 50}, {100, 50}, {100, 50}});
    children[1]->gameObject().SetActive(false);
    children[2]->gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    children[2]->SetAnchoredPosition({7, 7});
    Layout();
    // Only child 0 and one spacing may lie above child 3, putting its top at 840. One more 50-high
    // child counted with its spacing would push it down to 780.
    EXPECT_EQ(children[3]->screenRect().yMax(), 900.0f - 50.0f - 10.0f);
    EXPECT_EQ(children[2]->anchoredPosition(), Vector2(7, 7)) << "an ignored child stays where it was put";
}

TEST_F(LayoutGroupTest, ControlledChildrenFillTheWidthAndShareTheSpareHeight)
{
    Canvas& canvas = NewCanvas();
    RectTransform& box = Container(canvas);
    auto& column = box.gameObject().AddComponent<VerticalLayoutGroup>();
    column.padding = {20, 20, 0, 0};
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    const auto children = AddChildren(box, {{10, 10}, {10, 10}});
    // The preferred height, not the child's own size of 10, is what the group must use once it
    // controls heights.
    children[0]->gameObject().AddComponent<LayoutElement>().preferredHeight = 100;
    LayoutElement& flexible = children[1]->gameObject().AddComponent<LayoutElement>();
    flexible.preferredHeight = 100;
    flexible.flexibleHeight = 1;
    Layout();
    // The width is 400 less 20 of padding on each side, 360. The two preferred heights take 200 of
    // the 600, and the spare 400 goes to the only flexible child: 100 + 400 = 500.
    EXPECT_EQ(Rounded(children[0]->screenRect()), (UiRect{120, 800, 360, 100}));
    EXPECT_EQ(Rounded(children[1]->screenRect()), (UiRect{120, 300, 360, 500}))
        << "the flexible child takes the rest";

    // A smaller container takes back what the flexible child was handed.
    box.SetSizeDelta({400, 300});
    Layout();
    // At 300 tall the spare is 100, so the child gets 200, not the 500 of the first pass. The top
    // stays at 900, which puts its bottom at 600.
    EXPECT_EQ(Rounded(children[1]->screenRect()), (UiRect{120, 600, 360, 200}));
}

// The menus size a list container for n buttons as
//   (top padding + bottom padding) + (spacing + button height) x n
// and the column must fit the n buttons inside that height, the last one ending one spacing
// plus the bottom padding above the container's bottom.
TEST_F(LayoutGroupTest, TheListHeightFormulaHoldsEveryButtonOfTheColumn)
{
    // Whole numbers this small add and multiply exactly in floats, so the checks below can ask for
    // equality.
    const RectOffset padding{0, 0, 24, 16};
    const float spacing = 12;
    const float buttonHeight = 90;
    for (const int n : {0, 1, 5, 12})
    {
        SCOPED_TRACE(std::to_string(n) + " buttons");
        Canvas& canvas = NewCanvas();
        RectTransform& content = Container(canvas);
        auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
        column.padding = padding;
        column.spacing = spacing;
        const std::vector<RectTransform*> buttons =
            AddChildren(content, std::vector<Vector2>(static_cast<std::size_t>(n), {300, buttonHeight}));

        // For 5 buttons this is 40 + 102 x 5 = 550; for none it is the padding alone, 40. For 12
        // it is 1264, taller than the container started.
        const float height = padding.vertical() + (spacing + buttonHeight) * static_cast<float>(n);
        content.SetSizeWithCurrentAnchors(Axis::Vertical, height);
        Layout();
        // The checks below measure from this box, so a wrong height ends the test here.
        ASSERT_EQ(content.size().y, height);
        const UiRect box = content.screenRect();
        for (int i = 0; i < n; ++i)
        {
            const UiRect b = buttons[static_cast<std::size_t>(i)]->screenRect();
            // Button 2, for example, has its top 24 + 2 x 102 = 228 below the box's top.
            EXPECT_EQ(b.yMax(), box.yMax() - padding.top - static_cast<float>(i) * (spacing + buttonHeight));
            EXPECT_GE(b.y, box.y);
        }
        if (n > 0)
        {
            // The formula counts a spacing for every button, but the column puts one only between
            // neighbours. The one left over joins the bottom padding: 12 + 16 = 28. With no
            // buttons, back() would have nothing to return.
            EXPECT_EQ(buttons.back()->screenRect().y - box.y, spacing + padding.bottom);
        }
        canvas.gameObject().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, AFitterGrowsTheContainerWithItsColumn)
{
    Canvas& canvas = NewCanvas();
    RectTransform& content = Container(canvas);
    auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    column.padding = {0, 0, 10, 10};
    column.spacing = 5;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    AddChildren(content, {{100, 50}, {100, 50}, {100, 50}});
    Layout();
    // Three children have two gaps, so the height is 180. The container started at 600, so this
    // value has to come from the fitter.
    EXPECT_EQ(content.size().y, 10 + 50 * 3 + 5 * 2 + 10);
    EXPECT_EQ(content.screenRect().yMax(), 900.0f) << "it grows downwards from its top pivot";
}

} // namespace
} // namespace ui_test
