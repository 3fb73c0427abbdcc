// One spraying frame of a gameplay-sized HUD: a finger on the stick, the progress bar and the
// percentage changing, layout, hit tests and the draw lists refilled. Ours re-renders only the
// text that changed; the reference renders every text afresh each frame, as a UI that keeps
// no rendered text would. Both run the same world frame otherwise.

#include "bench/support/RatioReport.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiFactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image;

// Moves a handle after the finger, as a stick does.
class Stick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler
{
public:
    // Not owned, and used unchecked by all three handlers, so it must be set before the first
    // pointer event arrives.
    RectTransform* handle = nullptr;
    void OnPointerDown(PointerEventData& _e) override { OnDrag(_e); }
    void OnDrag(PointerEventData& _e) override
    {
        // The offset is taken from the press point and not from the previous event, so moves do
        // not add up: a press at x 260 with the finger now at 299 puts the handle at 39.
        handle->SetAnchoredPosition(_e.position - _e.pressPosition);
    }
    void OnPointerUp(PointerEventData&) override { handle->SetAnchoredPosition({0.0f, 0.0f}); }
};

// Points into objects of the scene and owns none of them, so it must not be used once the world is
// gone.
struct Hud
{
    Image* bar = nullptr;
    Text* percent = nullptr;
    // Every text BuildHud makes, the percentage included: 3 plain ones, 7 button labels and 8 gun
    // entries, 18 in all. A text left out would escape the reference's forced rendering.
    std::vector<Text*> texts;
};

Hud BuildHud(Scene& _scene)
{
    Hud hud;
    const SpriteRef panel = MakeRoundedRectSprite(RoundedRectStyle{});
    Canvas& canvas = UiFactory::CreateCanvas(_scene, "Hud");
    GameObject& root = canvas.gameObject();
    // Makes an outlined text and records it in the list as well as returning it, so callers need
    // not add it themselves.
    const auto text = [&](GameObject& _parent, const std::string& _value, Vector2 _at)
    {
        Text& t = UiFactory::CreateText(_parent, "Text", _value, 36);
        t.outline = true;
        t.rectTransform()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, _at, {360, 60});
        hud.texts.push_back(&t);
        return &t;
    };
    text(root, "12,450", {1700, 1020});
    text(root, "Garden Shed", {960, 1020});
    hud.percent = text(root, "0%", {960, 900});
    hud.bar = &UiFactory::CreateImage(root, "Bar", panel, Color{0.3f, 0.9f, 0.4f, 1.0f});
    hud.bar->type = ImageType::Filled;
    hud.bar->rectTransform()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {960, 960}, {600, 36});
    const char* labels[] = {"WASHER", "NOZZLE", "FAN", "JET", "LINE", "SIT", "DUST"};
    for (int i = 0; i < 7; ++i)
    {
        Button& b = UiFactory::CreateButton(root, labels[i], panel, Color{0.2f, 0.5f, 1.0f, 1.0f}, labels[i]);
        // The buttons stand 130 apart and are 110 high, which leaves gaps of 20; the centres run
        // from y 120 to 900 for the seventh.
        b.GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f},
                                             {1800, 120.0f + 130.0f * static_cast<float>(i)}, {200, 110});
        // Relies on the button having a child named Label that carries a Text; the result of Find
        // is not checked.
        hud.texts.push_back(b.gameObject().Find("Label")->GetComponent<Text>());
    }
    // Buttons are named after their labels, so this lookup needs DUST to stay in the list above.
    root.Find("DUST")->AddComponent<ShineEffect>();
    Image& background = UiFactory::CreateImage(root, "StickBackground", MakeCircleSprite(64.0f));
    background.rectTransform()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {260, 260}, {320, 320});
    Image& handle = UiFactory::CreateImage(background.gameObject(), "Handle", MakeCircleSprite(32.0f));
    handle.rectTransform()->SetSizeDelta({140, 140});
    // The component sits on the background and moves its child, so a press anywhere on the larger
    // circle can drive the handle.
    background.gameObject().AddComponent<Stick>().handle = handle.rectTransform();
    ScrollView guns = UiFactory::CreateScrollView(root, "Guns");
    guns.scroll.GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {960, 500}, {500, 500});
    guns.column.spacing = 10;
    for (int i = 0; i < 8; ++i)
    {
        Button& entry = UiFactory::CreateButton(guns.content.gameObject(), "Gun", panel, Color{1, 1, 1, 0.2f},
                                                "Washer " + std::to_string(i + 1), 30);
        entry.GetComponent<RectTransform>()->SetSizeDelta({100, 90});
        hud.texts.push_back(entry.gameObject().Find("Label")->GetComponent<Text>());
    }
    return hud;
}

void RunFrames(benchmark::State& _state, bool _renderEveryText)
{
    // Input and screen size are shared by the whole process, so they are reset before and after
    // each run to keep one benchmark from affecting the next.
    Input::Reset();
    Screen::SetSize(1920, 1080);
    // Time moves by exactly a sixtieth of a second per frame however long the frame really takes,
    // so both variants simulate the same thing.
    ManualClock clock;
    InputSystem input;
    // Clock and systems are declared outside the block so that they outlive the world that refers
    // to them.
    EventSystem events;
    {
        World world(clock);
        world.AddSystem(input);
        world.AddSystem(events);
        world.scenes().Register(0, "Bench", [](Scene&) {});
        world.scenes().LoadScene(0);
        clock.Advance(1.0 / 60.0);
        world.Frame();
        Hud hud = BuildHud(world.scenes().activeScene());
        // The finger goes down at the centre of the stick and one frame takes in the press before
        // timing starts; the loop then measures a drag that is already under way.
        Input::FeedTouch(0, TouchPhase::Began, {260, 260});
        clock.Advance(1.0 / 60.0);
        world.Frame();
        int frame = 0;
        for (auto _ : _state)
        {
            ++frame;
            // Climbs by a thousandth a frame and wraps: frame 250 gives 0.25, frame 1000 gives 0
            // again.
            const float share = static_cast<float>(frame % 1000) / 1000.0f;
            hud.bar->SetFillAmount(share);
            // Frame 257 gives 25 and 7, so "25.7%". The last digit differs from one frame to the
            // next, so this text has to be rendered again in both variants.
            hud.percent->SetText(std::to_string(frame % 1000 / 10) + "." + std::to_string(frame % 10) + "%");
            if (_renderEveryText)
            {
                for (Text* t : hud.texts)
                {
                    // The literal rounds to the next float above 1, so the two values compare
                    // unequal though the layout looks the same. Alternating them gives every text
                    // a changed value each frame; setting one constant would do so only once.
                    t->lineSpacing = frame % 2 ? 1.0f : 1.0000001f; // same lines, new render
                }
            }
            // Slides the finger from 0 to 39 to the right and then jumps back, which stays within
            // the 320 wide background and gives the handle a new place each frame.
            Input::FeedTouch(0, TouchPhase::Moved, {260.0f + static_cast<float>(frame % 40), 260.0f});
            clock.Advance(1.0 / 60.0);
            world.Frame();
        }
        // Taken out while world and systems are all still alive, in the reverse of the order they
        // were added.
        world.RemoveSystem(events);
        world.RemoveSystem(input);
    }
    Input::Reset();
    Screen::ResetToDefault();
}

void BM_OursHudFrame(benchmark::State& _state)
{
    RunFrames(_state, false);
}
// The closing line of main prints the recorded time as microseconds without converting it, so this
// unit must stay.
BENCHMARK(BM_OursHudFrame)->Unit(benchmark::kMicrosecond);

void BM_ReferenceEveryTextRendered(benchmark::State& _state)
{
    RunFrames(_state, true);
}
BENCHMARK(BM_ReferenceEveryTextRendered)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(
        _argc, _argv,
        [](const bench::RunTable& _runs)
        {
            // The names must match the registered functions exactly. The reference comes first, so
            // 2.0 means that rendering every text takes twice as long as ours.
            const double ratio = _runs.TimeRatio("BM_ReferenceEveryTextRendered", "BM_OursHudFrame");
            const bench::RunFigures* ours = _runs.Find("BM_OursHudFrame");
            // A benchmark filter on the command line can leave either run out; the ratio is then
            // negative and nothing is printed.
            if (ratio > 0.0 && ours)
            {
                std::printf("every text rendered / ours: %.1fx the time; ours %.0f us a "
                            "frame (budget for the whole frame: 2000 us)\n",
                            ratio, ours->realTime);
            }
        });
}
