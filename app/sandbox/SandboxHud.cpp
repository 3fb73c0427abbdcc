/*
 * Builds the sandbox's canvas and keeps its read-outs in step with the cleaner. The builder
 * creates the HUD component first; the card, list and button builders then store widgets in it and
 * wire clicks back to it. Every late update pulls the share and the wash count from the cleaner,
 * and the texts are rewritten just when their number changes. Clicks travel the other way: the HUD
 * counts and sounds them, then forwards them to the cleaner or recolours the nozzle list.
 */
#include "sandbox/SandboxHud.h"

#include "sandbox/SandboxCleaner.h"

#include "game/ui/UiStyle.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/SoundRecipes.h"

#include <array>
#include <cmath>

namespace jetwash::sandbox
{

namespace
{
using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image;
using style::kCaption;
using style::kPanel;
using style::Rounded;

// The HUD's palette: deep blue glass panels, white outlined type, warm and cool actions.
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.40f};
constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.50f};
constexpr Color kFill{0.36f, 0.90f, 0.47f, 1.0f};
constexpr Color kHighlight{1.0f, 0.74f, 0.16f, 1.0f};
// Edge colours fill the base that shows below a button's face, and the label's outline is derived
// from them.
constexpr Color kHighlightEdge{0.78f, 0.47f, 0.05f, 1.0f};
constexpr Color kSheen = style::kAction;
constexpr Color kSheenEdge = style::kActionEdge;
// White at a tenth of full opacity, so the panel shows through entries that are not selected.
constexpr Color kItem{1.0f, 1.0f, 1.0f, 0.10f};
constexpr Color kItemSelected{0.24f, 0.58f, 1.0f, 0.95f};

// An entry's position here is the nozzle index used in the object names, the click callbacks and
// the selection, so reordering the names changes what an index means.
constexpr std::array<const char*, 12> kNozzles{
    "Pencil jet  0\u00B0",   "Narrow fan  15\u00B0", "Wash fan  25\u00B0", "Wide fan  40\u00B0",
    "Soap nozzle  65\u00B0", "Turbo rotor",          "Foam lance",         "Brush head",
    "Surface disc",          "Gutter wand",          "Lance +2 m",         "Lance +4 m"};

RectTransform& Placed(RectTransform& _rect, Vector2 _anchorMin, Vector2 _anchorMax, Vector2 _pivot,
                      Vector2 _position, Vector2 _size)
{
    _rect.Set(_anchorMin, _anchorMax, _pivot, _position, _size);
    return _rect;
}

// A rounded glass panel with a soft shadow a little below it, placed by one of its corners.
GameObject& Panel(GameObject& _parent, const std::string& _name, Vector2 _corner, Vector2 _position,
                  Vector2 _size)
{
    constexpr float kSpread = 12.0f; // the shadow reaches this far past the panel's edges
    const Vector2 drop(0.0f, -8.0f);
    Image& shadow =
        UiFactory::CreateImage(_parent, _name + "Shadow", MakeShadowSprite(28.0f, 18.0f, kShadow));
    // The shadow reaches past the panel, and without this its margin would catch presses meant for
    // whatever lies there.
    shadow.raycastTarget = false;
    // The pivot sits in the corner, so a larger size alone would grow the shadow away from that
    // corner only. The shift spreads the growth evenly: for the top-left corner (0, 1) it is (-12,
    // +12), which with 24 more in size gives 12 on each side, before the drop of 8.
    Placed(*shadow.rectTransform(), _corner, _corner, _corner,
           _position + drop - (Vector2(0.5f) - _corner) * 2.0f * kSpread, _size + Vector2(2.0f * kSpread));
    Image& panel = UiFactory::CreateImage(_parent, _name, Rounded(28.0f), kPanel);
    Placed(*panel.rectTransform(), _corner, _corner, _corner, _position, _size);
    return panel.gameObject();
}

// Text made here starts with an outline of 2; callers that want a heavier one change it on the
// returned reference.
Text& Label(GameObject& _parent, const std::string& _name, const std::string& _text, int _size,
            TextAnchor _align, const Color& _color, bool _bold)
{
    Text& text = UiFactory::CreateText(_parent, _name, _text, _size, _align);
    text.SetColor(_color);
    text.bold = _bold;
    text.outline = true;
    text.outlineWidth = 2.0f;
    return text;
}

// A chunky action button: a darker base under a lighter face that sits a little higher, a
// bold outlined label, and a squash while pressed.
Button& ActionButton(GameObject& _parent, const std::string& _name, const std::string& _label,
                     const Color& _face, const Color& _edge)
{
    // The button's own image is the dark base and the face is its child, so the scaling on a press
    // squashes base, face and label together.
    Button& button = UiFactory::CreateButton(_parent, _name, Rounded(30.0f), _edge);
    button.transition = Transition::Scale;
    button.pressedScale = 0.93f;
    Image& face = UiFactory::CreateImage(button.gameObject(), "Face", Rounded(30.0f), _face);
    // The inset of 10 at the bottom leaves a strip of the base uncovered, which reads as the
    // button's thickness.
    UiFactory::Stretch(*face.rectTransform(), RectOffset{0.0f, 0.0f, 0.0f, 10.0f});
    Text& label = Label(face.gameObject(), "Label", _label, 42, TextAnchor::MiddleCenter,
                        Color{1.0f, 1.0f, 1.0f, 1.0f}, true);
    label.outlineWidth = 3.0f;
    // Half of the edge colour: the highlight's edge (0.78, 0.47, 0.05) gives an outline of (0.39,
    // 0.235, 0.025).
    label.outlineColor = Color{_edge.r * 0.5f, _edge.g * 0.5f, _edge.b * 0.5f, 0.9f};
    UiFactory::Stretch(*label.rectTransform(), RectOffset{16.0f, 16.0f, 8.0f, 8.0f});
    return button;
}

void BuildProgressCard(SandboxHud& _hud, GameObject& _canvas)
{
    GameObject& card = Panel(_canvas, "ProgressCard", {0.0f, 1.0f}, {36.0f, -36.0f}, {660.0f, 200.0f});
    // The anchors stretch across the card, so a width of -68 means 68 less than the card's 660:
    // 592 units, with 34 free on either side.
    Label(card, "Title", "DIRTY CRATE", 34, TextAnchor::MiddleLeft, kCaption, true)
        .rectTransform()
        ->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -22.0f}, {-68.0f, 56.0f});
    // Title and percentage overlap in the same strip; opposite alignments keep them apart.
    Text& percent = Label(card, "Percent", "0%", 52, TextAnchor::MiddleRight, Color{1, 1, 1, 1}, true);
    percent.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {-68.0f, 64.0f});
    percent.outlineWidth = 3.0f;

    Image& track = UiFactory::CreateImage(card, "ProgressTrack", Rounded(22.0f), kTrack);
    // The radius of 22 is half the height of 44, which makes the ends half circles. The fill is
    // inset by 5 all round, so it is 34 high and uses 17 for the same reason.
    Placed(*track.rectTransform(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -92.0f}, {-68.0f, 44.0f});
    Image& fill = UiFactory::CreateImage(track.gameObject(), "ProgressFill", Rounded(17.0f), kFill);
    UiFactory::Stretch(*fill.rectTransform(), RectOffset{5.0f, 5.0f, 5.0f, 5.0f});
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillKeepsShape = true;
    fill.SetFillAmount(0.0f);

    Text& detail = Label(card, "Detail", "", 28, TextAnchor::MiddleLeft, kCaption, false);
    Placed(*detail.rectTransform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, {-68.0f, 44.0f});

    // LateUpdate writes through these three, so a widget left out here would never be refreshed.
    _hud.progressFill = &fill;
    _hud.percentText = &percent;
    _hud.detailText = &detail;
}

void BuildActions(SandboxHud& _hud, GameObject& _canvas)
{
    RectTransform& row = UiFactory::CreateRect(_canvas, "Actions");
    Placed(row, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-36.0f, 40.0f}, {780.0f, 150.0f});
    auto& layout = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    // The two buttons share what the gap leaves of the row: (780 - 28) / 2 = 376 units each.
    layout.spacing = 28.0f;
    layout.childControlWidth = layout.childControlHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;

    Button& highlight =
        ActionButton(row.gameObject(), "HighlightButton", "\u2605 HIGHLIGHT", kHighlight, kHighlightEdge);
    // The HUD is captured by reference, which relies on the button living under the canvas object
    // that carries the HUD.
    highlight.onClick.AddListener([&_hud] { _hud.HighlightBtnClicked(); });
    // The shine goes on the face, not on the base; the name must match the one that ActionButton
    // gives it.
    ShineEffect& shine = highlight.gameObject().Find("Face")->AddComponent<ShineEffect>();
    shine.brightness = 0.55f;

    Button& sheen = ActionButton(row.gameObject(), "SheenButton", "\u2726 SHEEN", kSheen, kSheenEdge);
    sheen.onClick.AddListener([&_hud] { _hud.SheenBtnClicked(); });
}

void BuildNozzleList(SandboxHud& _hud, GameObject& _canvas)
{
    GameObject& panel = Panel(_canvas, "NozzlePanel", {1.0f, 1.0f}, {-36.0f, -36.0f}, {420.0f, 640.0f});
    Label(panel, "Heading", "NOZZLES", 34, TextAnchor::MiddleLeft, kCaption, true)
        .rectTransform()
        ->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {-60.0f, 56.0f});
    ScrollView list = UiFactory::CreateScrollView(panel, "NozzleList");
    // The heading ends 76 below the panel's top (20 + 56), so the inset of 88 leaves a gap of 12
    // above the list.
    UiFactory::Stretch(*list.scroll.GetComponent<RectTransform>(), RectOffset{18.0f, 18.0f, 88.0f, 20.0f});
    list.column.spacing = 12.0f;
    list.column.padding = RectOffset{0.0f, 0.0f, 4.0f, 4.0f};
    for (int i = 0; i < static_cast<int>(kNozzles.size()); ++i)
    {
        Button& item =
            UiFactory::CreateButton(list.content.gameObject(), std::string("Nozzle") + std::to_string(i),
                                    Rounded(20.0f), kItem, kNozzles[static_cast<std::size_t>(i)], 30);
        // Twelve entries of 84 with 11 gaps of 12 and 8 of padding need 1148 units, while the
        // panel leaves 532 for the list, hence the scrolling.
        item.GetComponent<RectTransform>()->SetSizeDelta({100.0f, 84.0f});
        Text& text = *item.gameObject().Find("Label")->GetComponent<Text>();
        text.alignment = TextAnchor::MiddleLeft;
        text.bold = false;
        text.outline = true;
        UiFactory::Stretch(*text.rectTransform(), RectOffset{26.0f, 18.0f, 4.0f, 4.0f});
        // The index is captured by value, because the loop variable is gone by the time of a
        // click.
        item.onClick.AddListener([&_hud, i] { _hud.NozzleSelectedBtnClicked(i); });
        // Stored in index order, which ShowSelectedNozzle relies on when it compares positions
        // with the selected index.
        _hud.listButtons.emplace_back(&item);
    }
}
} // namespace

void SandboxHud::LateUpdate()
{
    const SandboxCleaner* washed = cleaner.get();
    // With no cleaner the read-outs keep what they last showed.
    if (!washed)
    {
        return;
    }
    if (Image* fill = progressFill.get())
    {
        fill->SetFillAmount(washed->progress());
    }
    // Rounds to the nearest whole number: a share of 0.994 shows 99 %, and 0.996 already shows 100
    // %.
    const int percent = static_cast<int>(std::lround(washed->progress() * 100.0f));
    // The remembered number starts at -1, which no share yields, so the first call writes even 0
    // %. The wash count below works the same way.
    if (percent != shownPercent && percentText)
    {
        shownPercent = percent;
        percentText->SetText(std::to_string(percent) + "%");
    }
    if (washed->cleanedCount() != shownCount && detailText)
    {
        shownCount = washed->cleanedCount();
        detailText->SetText(shownCount == 0 ? std::string("Washing the crate\u2026")
                                            : "Washed clean " + std::to_string(shownCount) +
                                                  (shownCount == 1 ? " time" : " times"));
    }
}

void SandboxHud::ButtonAudioPlay()
{
    // Counted before the sound is tried, so a press counts even when there is no source or clip.
    ++presses;
    if (AudioSource* source = sound.get(); source && clickClip)
    {
        source->PlayOneShot(clickClip);
    }
}

// The click is heard and counted even if the cleaner is gone; just the forwarding depends on it.
void SandboxHud::HighlightBtnClicked()
{
    ButtonAudioPlay();
    if (SandboxCleaner* c = cleaner.get())
    {
        c->HighlightBtnClicked();
    }
}

void SandboxHud::SheenBtnClicked()
{
    ButtonAudioPlay();
    if (SandboxCleaner* c = cleaner.get())
    {
        c->SheenBtnClicked();
    }
}

void SandboxHud::NozzleSelectedBtnClicked(int _index)
{
    ButtonAudioPlay();
    ShowSelectedNozzle(_index);
}

// Recolours the whole list on each call, so the previous choice need not be looked up. An index
// outside the list is stored too, but leaves no entry marked.
void SandboxHud::ShowSelectedNozzle(int _index)
{
    selected = _index;
    for (std::size_t i = 0; i < listButtons.size(); ++i)
    {
        if (Button* b = listButtons[i].get())
        {
            b->GetComponent<Image>()->SetColor(static_cast<int>(i) == selected ? kItemSelected : kItem);
        }
    }
}

SandboxHud& BuildSandboxHud(Scene& _scene, SandboxCleaner& _cleaner)
{
    Canvas& canvas = UiFactory::CreateCanvas(_scene, "SandboxHud", 10);
    GameObject& root = canvas.gameObject();
    SandboxHud& hud = root.AddComponent<SandboxHud>();
    hud.cleaner = &_cleaner;
    hud.sound = &root.AddComponent<AudioSource>();
    hud.clickClip = SoundRecipes::Click();
    // The listener shares the source's object, so no distance lies between them when a click
    // plays.
    root.AddComponent<AudioListener>();

    BuildProgressCard(hud, root);
    BuildNozzleList(hud, root);
    BuildActions(hud, root);
    // Needs the list built above, since it colours the stored buttons. Index 2 is the 25 degree
    // wash fan, and this direct call adds no press to the count.
    hud.ShowSelectedNozzle(2);
    // Fills the bar and the texts from the cleaner at once, so they do not wait for the first
    // frame's update.
    hud.LateUpdate();
    return hud;
}

} // namespace jetwash::sandbox
