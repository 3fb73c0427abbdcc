// Pointer events from touches: which widget takes a press, per-finger drags, clicks, buttons
// that are switched off, press feedback and replaceable click listeners.

#include "engine/render/Camera.h"
#include "engine/ui/RectMask2D.h"

#include "UiFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ui_test
{
namespace
{

// Writes every pointer event it gets, with the finger id, into a shared journal.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler
{
public:
    // Borrowed, not owned. It is null until set, and then events leave no line, although drags are
    // still added up.
    std::vector<std::string>* journal = nullptr;

    void OnPointerDown(PointerEventData& _e) override { Note("down", _e); }
    void OnPointerUp(PointerEventData& _e) override { Note("up", _e); }
    void OnPointerClick(PointerEventData& _e) override { Note("click", _e); }
    void OnBeginDrag(PointerEventData& _e) override { Note("begin", _e); }
    void OnDrag(PointerEventData& _e) override
    {
        Note("drag", _e);
        // The sum is kept even without a journal, so a test can check the total movement without
        // knowing how many drag events carried it.
        dragged += _e.delta;
    }
    void OnEndDrag(PointerEventData& _e) override { Note("end", _e); }

    Vector2 dragged{0.0f};

private:
    // Writes one line as name, event and finger id, such as "Stick end 3". The tests lean on this
    // shape: Clicks() cuts the name at the first space and the two-finger test reads the id from
    // the last character, so names need to be free of spaces and ids to be a single digit there.
    void Note(const char* _what, const PointerEventData& _e)
    {
        if (journal)
        {
            journal->push_back(gameObject().name() + " " + _what + " " + std::to_string(_e.pointerId));
        }
    }
};

class EventSystemTest : public UiFixture
{
public:
    // Anchors sit on the parent's bottom-left corner and the pivot is the middle, so _centre is
    // measured from that corner and not from the screen once boxes are nested. A child at (200,
    // 200) in a 400 x 400 parent centred on (500, 500) has its centre at 300 + 200 = 500 on both
    // axes.
    Image& Box(GameObject& _parent, const std::string& _name, Vector2 _centre, Vector2 _size)
    {
        Image& image = UiFactory::CreateImage(_parent, _name);
        Place(*image.rectTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, _centre, _size);
        return image;
    }
    // Every recorder made here writes to the fixture's one journal, so the order of events across
    // different widgets is kept. The returned reference lets a test read dragged or reach the
    // object.
    Recorder& Recording(Image& _image)
    {
        Recorder& r = _image.gameObject().AddComponent<Recorder>();
        r.journal = &journal;
        return r;
    }
    // Reduces the journal to the names of the clicked widgets, in click order and with repeats
    // kept: "Above click 0" becomes "Above".
    std::vector<std::string> Clicks() const
    {
        std::vector<std::string> clicks;
        for (const std::string& line : journal)
        {
            // The spaces on both sides match the event word alone, not a widget whose name happens
            // to contain "click".
            if (line.find(" click ") != std::string::npos)
            {
                clicks.push_back(line.substr(0, line.find(' ')));
            }
        }
        return clicks;
    }

    // Shared by the recorders of a test, which hold its address. Tests that run several cases have
    // to clear it between them.
    std::vector<std::string> journal;
};

struct TopmostCase
{
    std::string what;
    std::function<void(EventSystemTest&, Canvas&)> build; // widgets overlapping at (500, 500)
    std::string expected;                                 // the recorder that gets the click
};

// Each case builds its widgets on a fresh canvas, taps (500, 500) once and compares the whole list
// of clicks, so a second widget reacting to the same tap fails the case just as the wrong one
// does.
TEST_F(EventSystemTest, TheTopmostWidgetUnderTheFingerTakesThePress)
{
    using T = EventSystemTest;
    const std::vector<TopmostCase> cases{
        {"the later sibling is on top",
         [](T& _t, Canvas& _c)
         {
             _t.Recording(_t.Box(_c.gameObject(), "Below", {500, 500}, {200, 200}));
             // Shifted 20 to the right, it spans 420 to 620 across while the other spans 400 to
             // 600. Both cover x = 500, so only their order can decide.
             _t.Recording(_t.Box(_c.gameObject(), "Above", {520, 500}, {200, 200}));
         },
         "Above"},
        {"a child is above its parent",
         [](T& _t, Canvas& _c)
         {
             Image& parent = _t.Box(_c.gameObject(), "Parent", {500, 500}, {400, 400});
             _t.Recording(parent);
             // The parent's bottom-left corner is at (300, 300), which puts this child's centre
             // exactly on the tapped point.
             Image& child = _t.Box(parent.gameObject(), "Child", {200, 200}, {100, 100});
             _t.Recording(child);
         },
         "Child"},
        {"a canvas sorted higher wins though it came first",
         [](T& _t, Canvas& _c)
         {
             // The higher order is given to the canvas created first, so creation order and
             // sorting order disagree and the case shows which one counts.
             _c.sortingOrder = 5;
             _t.Recording(_t.Box(_c.gameObject(), "HighCanvas", {500, 500}, {200, 200}));
             Canvas& low = _t.NewCanvas(0);
             _t.Recording(_t.Box(low.gameObject(), "LowCanvas", {500, 500}, {200, 200}));
         },
         "HighCanvas"},
        {"a graphic that is no raycast target lets the press through",
         [](T& _t, Canvas& _c)
         {
             _t.Recording(_t.Box(_c.gameObject(), "Below", {500, 500}, {200, 200}));
             Image& glass = _t.Box(_c.gameObject(), "Glass", {500, 500}, {200, 200});
             glass.raycastTarget = false;
             // The glass records too, so a press it wrongly took would show up in the journal
             // under its own name.
             _t.Recording(glass);
         },
         "Below"},
        {"a label without handlers passes the press up to its button",
         [](T& _t, Canvas& _c)
         {
             Image& button = _t.Box(_c.gameObject(), "Button", {500, 500}, {300, 100});
             _t.Recording(button);
             // The button's corner is at (350, 450), so the icon is centred on (500, 500) and is
             // what the finger meets first. It gets no recorder, which leaves the parent as the
             // nearest handler.
             Image& icon = _t.Box(button.gameObject(), "Icon", {150, 50}, {60, 60});
             (void)icon;
         },
         "Button"},
        {"an inactive widget is not there",
         [](T& _t, Canvas& _c)
         {
             _t.Recording(_t.Box(_c.gameObject(), "Below", {500, 500}, {200, 200}));
             // As the later sibling in the same place it would win if it were active, as the first
             // case shows.
             _t.Recording(_t.Box(_c.gameObject(), "Hidden", {500, 500}, {200, 200}))
                 .gameObject()
                 .SetActive(false);
         },
         "Below"},
        {"a widget masked away by its viewport is not hit",
         [](T& _t, Canvas& _c)
         {
             _t.Recording(_t.Box(_c.gameObject(), "Below", {500, 500}, {200, 200}));
             Image& viewport = _t.Box(_c.gameObject(), "Viewport", {500, 800}, {200, 200});
             viewport.raycastTarget = false;
             viewport.gameObject().AddComponent<RectMask2D>();
             // The viewport spans 400 to 600 across and 700 to 900 up, with its corner at (400,
             // 700). This child therefore centres on (500, 500): its own rectangle covers the tap,
             // but that point lies outside the mask.
             _t.Recording(_t.Box(viewport.gameObject(), "ScrolledOut", {100, -200}, {200, 200}));
         },
         "Below"},
    };
    for (const TopmostCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        journal.clear();
        Canvas& canvas = NewCanvas();
        c.build(*this, canvas);
        Layout();
        Tap({500, 500});
        EXPECT_EQ(Clicks(), std::vector<std::string>{c.expected});
        // The cases share one fixture, so what they built has to be switched off before the next
        // tap. Going through all active root canvases also catches the second canvas that the
        // sorting case makes, which the local reference does not reach.
        for (Canvas* each : Canvas::ActiveRootCanvases())
        {
            each->gameObject().SetActive(false);
        }
    }
}

// Two canvases cover the same spot, the shop above the home screen. The widget that gets each tap
// thus tells whether the shop took part, and a shop without its camera must let the press through
// to the screen below.
TEST_F(EventSystemTest, AScreenShownWithItsOwnCameraTakesPressesOnlyWhileThatCameraIsOn)
{
    GameObject& cameraObject = scene().CreateObject("ShopCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    Canvas& shop = NewCanvas(3);
    shop.renderMode = RenderMode::ScreenSpaceCamera;
    shop.worldCamera = &cameraObject;
    Recording(Box(shop.gameObject(), "BuyButton", {500, 500}, {200, 200}));
    Canvas& home = NewCanvas(0);
    Recording(Box(home.gameObject(), "HomeButton", {500, 500}, {200, 200}));
    Layout();

    camera.SetEnabled(false);
    Tap({500, 500});
    // The overlay is read only after a rebuild, so that it reflects the camera's present state and
    // not the one before the switch.
    shop.Rebuild();
    EXPECT_TRUE(shop.overlay().empty()) << "not drawn without its camera";
    camera.SetEnabled(true);
    Tap({500, 500});
    shop.Rebuild();
    EXPECT_FALSE(shop.overlay().empty());
    // Switches off the whole camera object where the first step disabled just the component; both
    // must take the shop out of play.
    cameraObject.SetActive(false);
    Tap({500, 500});
    // One entry for each of the three taps: camera disabled, camera enabled, camera object
    // inactive.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"HomeButton", "BuyButton", "HomeButton"}));
}

TEST_F(EventSystemTest, TwoFingersDragTwoWidgetsAtOnce)
{
    Canvas& canvas = NewCanvas();
    Recorder& stick = Recording(Box(canvas.gameObject(), "Stick", {300, 300}, {300, 300}));
    Recorder& pad = Recording(Box(canvas.gameObject(), "Pad", {1400, 500}, {800, 800}));
    Layout();

    // Ids 3 and 7 are deliberately unlike the positions 0 and 1, so code that confused a finger's
    // id with its place in a list would not pass.
    Finger(3, TouchPhase::Began, {300, 300});
    Finger(7, TouchPhase::Began, {1400, 500});
    Frame();
    Finger(3, TouchPhase::Moved, {340, 300});
    Finger(7, TouchPhase::Moved, {1400, 560});
    Frame();
    Finger(3, TouchPhase::Moved, {360, 310});
    Finger(7, TouchPhase::Moved, {1380, 560});
    Frame();
    // The deltas add up from the press: (40, 0) + (20, 10) for the stick, (0, 60) + (-20, 0) for
    // the pad. The first move counts in full, with nothing taken off for the drag threshold.
    EXPECT_EQ(stick.dragged, Vector2(60, 10));
    EXPECT_EQ(pad.dragged, Vector2(-20, 60));

    // The stick's finger lifts; the pad's finger keeps dragging the pad alone.
    Finger(3, TouchPhase::Ended, {360, 310});
    Finger(7, TouchPhase::Moved, {1390, 570});
    Frame();
    Finger(7, TouchPhase::Moved, {1400, 580});
    Frame();
    EXPECT_EQ(stick.dragged, Vector2(60, 10));
    // Two more moves of (10, 10) each bring the pad from (-20, 60) to (0, 80), while the stick's
    // total stands still after its finger has lifted.
    EXPECT_EQ(pad.dragged, Vector2(0, 80));
    for (const std::string& line : journal)
    {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the line begins with "Stick".
        const bool stickLine = line.rfind("Stick", 0) == 0;
        EXPECT_EQ(line.back(), stickLine ? '3' : '7') << line << ": every event names its own finger";
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Stick end 3"), 1);
    // The pad's finger is still down when the test ends, so its drag has begun but must not have
    // been ended by the other finger lifting.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad end 7"), 0);
}

// A stick follows the finger from the first pixel: it asks for no drag threshold.
class EagerRecorder : public Recorder, public IInitializePotentialDragHandler
{
public:
    // The flag is set on the event data of the finger that pressed, so waiving the threshold here
    // leaves a drag by another finger on another widget under the usual rule.
    void OnInitializePotentialDrag(PointerEventData& _e) override { _e.useDragThreshold = false; }
};

// The pad is the control: both fingers make the same 3 pixel move, and only the stick may react to
// it.
TEST_F(EventSystemTest, AWidgetThatWaivesTheThresholdIsDraggedFromTheFirstPixel)
{
    Canvas& canvas = NewCanvas();
    Image& background = Box(canvas.gameObject(), "Stick", {300, 300}, {300, 300});
    EagerRecorder& stick = background.gameObject().AddComponent<EagerRecorder>();
    stick.journal = &journal;
    Recorder& pad = Recording(Box(canvas.gameObject(), "Pad", {1200, 500}, {600, 600}));
    Layout();

    Finger(0, TouchPhase::Began, {300, 300});
    Finger(1, TouchPhase::Began, {1200, 500});
    Frame();
    Finger(0, TouchPhase::Moved, {303, 300});
    Finger(1, TouchPhase::Moved, {1203, 500});
    Frame();
    EXPECT_EQ(stick.dragged, Vector2(3, 0));
    EXPECT_EQ(pad.dragged, Vector2(0, 0)) << "3 pixels are below the usual threshold";

    // Dragged off its own rectangle, the stick keeps the finger and gets the lift.
    Finger(0, TouchPhase::Moved, {700, 300});
    Frame();
    Finger(0, TouchPhase::Ended, {700, 300});
    Frame();
    // The drag total runs on from the earlier move: 3 + 397 = 400. The stick ends at x = 450, so a
    // finger at 700 is well outside it and still feeds it.
    EXPECT_EQ(stick.dragged, Vector2(400, 0));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Stick up 0"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Stick click 0"), 0) << "lifted outside it";
}

// The button spans 400 to 600 across and 450 to 550 up. Three touches follow: one that slides off
// to x = 900, one that is cancelled in place, and one tap away from the centre but still inside.
TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedWidget)
{
    Canvas& canvas = NewCanvas();
    Button& button = UiFactory::CreateButton(canvas.gameObject(), "Play", nullptr, Color{1, 1, 1, 1});
    Place(*button.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100});
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    Layout();

    Finger(0, TouchPhase::Began, {500, 500});
    Frame();
    Finger(0, TouchPhase::Moved, {900, 500});
    Frame();
    Finger(0, TouchPhase::Ended, {900, 500});
    Frame();
    EXPECT_EQ(clicks, 0) << "slid off before lifting";

    Finger(0, TouchPhase::Began, {500, 500});
    Frame();
    // The finger has not moved off the button, so only the phase separates this from a valid
    // click.
    Finger(0, TouchPhase::Canceled, {500, 500});
    Frame();
    EXPECT_EQ(clicks, 0) << "a cancelled touch clicks nothing";

    Tap({550, 520});
    EXPECT_EQ(clicks, 1);
}

// The two buttons overlap at the tapped point, with the disabled one on top. Counting clicks on
// both shows that a press on a disabled button is swallowed and not handed to the one beneath.
TEST_F(EventSystemTest, AButtonThatIsNotInteractableIgnoresPressesAndStillCoversWhatIsBelow)
{
    Canvas& canvas = NewCanvas();
    Button& below = UiFactory::CreateButton(canvas.gameObject(), "Below", nullptr, Color{1, 1, 1, 1});
    Place(*below.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {300, 300});
    Button& button = UiFactory::CreateButton(canvas.gameObject(), "Highlight", nullptr, Color{1, 1, 1, 1});
    Place(*button.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100});
    int clicks = 0;
    int belowClicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    below.onClick.AddListener([&belowClicks] { ++belowClicks; });
    Layout();

    button.SetInteractable(false);
    Finger(0, TouchPhase::Began, {500, 500});
    Frame();
    EXPECT_FALSE(button.isPressed());
    // The disabled tint is in place while the finger is down, so the press has not replaced it
    // with the pressed one.
    EXPECT_EQ(button.GetComponent<Image>()->tint(), button.colors.disabled);
    Finger(0, TouchPhase::Ended, {500, 500});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0);

    button.SetInteractable(true);
    // Checked with no frame in between: SetInteractable itself has to bring the tint up to date.
    EXPECT_EQ(button.GetComponent<Image>()->tint(), button.colors.normal);
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);

    // Switched off while held down: the release clicks nothing.
    Finger(0, TouchPhase::Began, {500, 500});
    Frame();
    button.SetInteractable(false);
    Finger(0, TouchPhase::Ended, {500, 500});
    Frame();
    // Still 1 from the tap before. Being interactable is needed at the release as well as at the
    // press.
    EXPECT_EQ(clicks, 1);
}

// Feedback goes through tint(), kept apart from color(), so releasing the button has no original
// colour to restore. The second button gives its feedback by scale instead.
TEST_F(EventSystemTest, PressFeedbackShowsWhileHeldAndLeavesTheOwnColourAlone)
{
    Canvas& canvas = NewCanvas();
    Button& tinted =
        UiFactory::CreateButton(canvas.gameObject(), "Tinted", nullptr, Color{0.2f, 0.6f, 1.0f, 1.0f});
    Place(*tinted.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 100});
    Button& springy = UiFactory::CreateButton(canvas.gameObject(), "Springy", nullptr, Color{1, 1, 1, 1});
    Place(*springy.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {900, 300}, {200, 100});
    springy.transition = Transition::Scale;
    Layout();
    Image& tintedImage = *tinted.GetComponent<Image>();

    // Both buttons are held by separate fingers in the same frame, so each must keep its own
    // pressed state.
    Finger(0, TouchPhase::Began, {300, 300});
    Finger(1, TouchPhase::Began, {900, 300});
    Frame();
    EXPECT_EQ(tintedImage.tint(), tinted.colors.pressed);
    EXPECT_EQ(tintedImage.color(), (Color{0.2f, 0.6f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(springy.transform().localScale().x, springy.pressedScale);

    Finger(0, TouchPhase::Ended, {300, 300});
    Finger(1, TouchPhase::Ended, {900, 300});
    Frame();
    EXPECT_EQ(tintedImage.tint(), tinted.colors.normal);
    EXPECT_FLOAT_EQ(springy.transform().localScale().x, 1.0f);
}

// The first tap runs only the first listener: the one it removes has not run yet and must be
// skipped, and the one it adds must wait for the next click. The second tap then runs just the
// replacement.
TEST_F(EventSystemTest, ClickListenersCanBeReplacedFromInsideAClick)
{
    Canvas& canvas = NewCanvas();
    Button& button = UiFactory::CreateButton(canvas.gameObject(), "Next", nullptr, Color{1, 1, 1, 1});
    Place(*button.GetComponent<RectTransform>(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100});
    Layout();
    std::vector<std::string> calls;
    button.onClick.AddListener(
        [&]
        {
            calls.push_back("first");
            button.onClick.RemoveAllListeners();
            // The running listener has already removed itself here and still uses its captured
            // button and calls, so the event must keep a listener alive until it returns.
            button.onClick.AddListener([&calls] { calls.push_back("second"); });
        });
    button.onClick.AddListener([&calls] { calls.push_back("removed before it ran"); });
    Tap({500, 500});
    Tap({500, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace ui_test
