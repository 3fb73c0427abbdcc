/*
 * Builds the HUD's whole object tree in code and returns it as a prefab. The prefab's builder puts
 * the canvas and the UIController on the root, then runs the Build functions, which create the
 * objects, store references to them in the controller's fields and connect the buttons to its
 * methods. The controller must therefore exist before them. Later siblings draw over earlier ones
 * and get touches first, so the order of the calls matters as well. Play controls hang under
 * GamePlayCanvas and hide with it, while the notices and the other panels sit beside it on the
 * root.
 */
#include "game/ui/hud/HudTemplate.h"

#include "game/ui/hud/DirtMarker.h"
#include "game/ui/hud/HudBindings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFactory.h"
#include "game/input/FixedJoystick.h"
#include "game/input/TouchPad.h"
#include "game/ui/Palette.h"
#include "game/ui/ReferenceFit.h"
#include "game/ui/WidgetKit.h"
#include "game/ui/hud/HudIcons.h"
#include "game/ui/hud/UIController.h"

#include <functional>
#include <string>

namespace jetwash
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using hud_icons::Icon;
using Image = engine::ui::Image;

namespace
{
// Above the level's own canvases, below the overlay (loading, response card) and the adverts.
constexpr int kHudSortingOrder = 10;

// Anchors and pivot at one point of the parent, at _position from it, _size big.
void Place(RectTransform& _rect, Vector2 _anchor, Vector2 _position, Vector2 _size)
{
    // The same point serves as anchor and pivot, so the position is the distance between matching
    // corners. Anchor (1, 0) with (-120, 110) puts the lower right corner 120 left of and 110
    // above the parent's.
    _rect.Set(_anchor, _anchor, _anchor, _position, _size);
}

Image& Picture(GameObject& _parent, const std::string& _name, SpriteRef _sprite, float _size,
               const Color& _color = kWhite)
{
    Image& image = UiFactory::CreateImage(_parent, _name, std::move(_sprite), _color);
    // A picture lies on top of its button or card; as a touch target it would take the press meant
    // for what is below.
    image.raycastTarget = false;
    image.preserveAspect = true;
    Place(*image.rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {_size, _size});
    return image;
}

// Gives the button back, so creating, connecting and naming it fit in one expression.
Button& Wire(Button& _button, std::function<void()> _click)
{
    _button.onClick.AddListener(std::move(_click));
    return _button;
}

// A round glass button with a white picture in it.
Button& RoundButton(GameObject& _parent, const std::string& _name, Icon _icon, float _diameter,
                    const Color& _fill = kGlass)
{
    Button& button = UiFactory::CreateButton(_parent, _name, MakeCircleSprite(_diameter), _fill);
    button.GetComponent<Image>()->type = ImageType::Sliced;
    // The child's name matters: the sit/stand, music and sound buttons find this image by "Icon"
    // and use it without a null check. At 0.62 of the diameter, a button of 120 gets a picture of
    // about 74.
    Picture(button.gameObject(), "Icon", hud_icons::Get(_icon), _diameter * 0.62f);
    return button;
}

// A pill with a caption, for the panels' actions.
Button& PillButton(GameObject& _parent, const std::string& _name, const std::string& _label,
                   const Color& _fill, Vector2 _size)
{
    // A radius of half the height makes the ends half circles: 55 for a pill 110 high.
    Button& button = UiFactory::CreateButton(_parent, _name, Rounded(_size.y * 0.5f), _fill);
    button.GetComponent<Image>()->type = ImageType::Sliced;
    // Other functions look this child up by the name "Label" to change its font size or its
    // rectangle.
    Text& label = Caption(button.gameObject(), "Label", _label, 44);
    label.bold = true;
    UiFactory::Stretch(*label.rectTransform());
    RectTransform& rect = *button.GetComponent<RectTransform>();
    // The size alone is set here; callers follow with Place, which sets the anchors and the
    // position too.
    rect.SetSizeDelta(_size);
    return button;
}

// Needs a component on an object with a RectTransform, as the result is used without a check.
RectTransform& RectOf(Behaviour& _component)
{
    return *_component.GetComponent<RectTransform>();
}

// A full-screen dimmer that takes every touch, with a card in the middle. Returns the card;
// the dimmer (the card's parent) is the panel that shows and hides.
Image& Modal(GameObject& _parent, const std::string& _name, Vector2 _cardSize, const std::string& _title)
{
    ModalLook look;
    look.radius = 48.0f;
    look.fill = kWhite;
    look.tint = kPanel;
    look.border = 0.0f;
    look.edge = kWhite;
    look.shadowBlur = 36.0f;
    look.shadowMargin = 72.0f;
    Image& card = ModalCard(_parent, _name, _cardSize, look);
    // With an empty title there is no Title object, and the caller lays out the top of the card
    // itself.
    if (!_title.empty())
    {
        Text& title = Caption(card.gameObject(), "Title", _title, 66);
        title.bold = true;
        // Anchored along the whole top edge, so the width is relative to the card: -80 leaves 40
        // free on both sides. The strip starts 36 below the top and is 90 high.
        title.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -36.0f}, {-80.0f, 90.0f});
    }
    // Acts on the dimmer, so the card goes with it. Panels start closed, and the controller's
    // field must hold this parent, not the card.
    card.gameObject().parent()->SetActive(false);
    return card;
}

void BuildJoystick(GameObject& _play, UIController& _ui)
{
    // The clear area is what takes the touch. At 380 it reaches 30 beyond the visible disc of 320
    // on every side, so a thumb slightly off the disc still counts.
    Image& area = UiFactory::CreateImage(_play, "Joystick", nullptr, kClear);
    Place(*area.rectTransform(), {0.0f, 0.0f}, {90.0f, 70.0f}, {380.0f, 380.0f});
    Image& back = UiFactory::CreateImage(area.gameObject(), "Background", MakeCircleSprite(320.0f),
                                         Color{1.0f, 1.0f, 1.0f, 0.16f});
    back.type = ImageType::Sliced;
    // The disc, the ring and the knob take no touches, so these reach the area below, which
    // carries the FixedJoystick.
    back.raycastTarget = false;
    Place(*back.rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 320.0f});
    Image& ring = UiFactory::CreateImage(back.gameObject(), "Ring",
                                         []
                                         {
                                             RoundedRectStyle ringStyle;
                                             // Half of the disc's 320, so the rounded rectangle
                                             // becomes a circle. Its fill is clear and the border
                                             // alone shows.
                                             ringStyle.radius = 160.0f;
                                             ringStyle.fill = Color{1.0f, 1.0f, 1.0f, 0.0f};
                                             ringStyle.borderWidth = 5.0f;
                                             ringStyle.border = Color{1.0f, 1.0f, 1.0f, 0.55f};
                                             return MakeRoundedRectSprite(ringStyle);
                                         }());
    ring.type = ImageType::Sliced;
    ring.raycastTarget = false;
    UiFactory::Stretch(*ring.rectTransform());
    // A child of the disc, so its position is measured from the disc's centre, where it rests.
    Image& knob = UiFactory::CreateImage(back.gameObject(), "Handle", MakeCircleSprite(140.0f),
                                         Color{1.0f, 1.0f, 1.0f, 0.85f});
    knob.type = ImageType::Sliced;
    knob.raycastTarget = false;
    Place(*knob.rectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});

    // The stick needs both rectangles, so it comes after the pictures are built.
    FixedJoystick& stick = area.gameObject().AddComponent<FixedJoystick>();
    stick.background = back.rectTransform();
    stick.handle = knob.rectTransform();
    _ui.joystick = stick;
}

void BuildReadOuts(GameObject& _play, UIController& _ui)
{
    // Coins, top left beside the pause button.
    Image& coins = UiFactory::CreateImage(_play, "CoinCounter", Rounded(45.0f), kGlass);
    coins.type = ImageType::Sliced;
    coins.raycastTarget = false;
    // The pause button ends at 40 + 120 = 160, so 30 stay free between them. Both have their
    // middle 100 below the top edge.
    Place(*coins.rectTransform(), {0.0f, 1.0f}, {190.0f, -55.0f}, {280.0f, 90.0f});
    Image& coin = Picture(coins.gameObject(), "CoinIcon", hud_icons::Get(Icon::Coin), 76.0f);
    Place(*coin.rectTransform(), {0.0f, 0.5f}, {8.0f, 0.0f}, {76.0f, 76.0f});
    coin.rectTransform()->SetPivot({0.0f, 0.5f});
    Text& coinText = Caption(coins.gameObject(), "CoinTxt", "0", 48, kGold, TextAnchor::MiddleLeft);
    coinText.bold = true;
    // Five digits and more shrink to fit the pill rather than break onto a second line.
    coinText.horizontalOverflow = HorizontalWrapMode::Overflow;
    coinText.resizeTextForBestFit = true;
    coinText.resizeTextMinSize = 20;
    // The text is 280 - 120 = 160 wide and moved 50 to the right, so it covers 110 to 270 of the
    // pill. The coin ends at 84.
    coinText.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {50.0f, 0.0f}, {-120.0f, 0.0f});
    _ui.gamePlayTopCoinTxt = coinText;

    // The object being sprayed: its name over its bar, top centre.
    Image& object = UiFactory::CreateImage(_play, "CurrentObject", Rounded(30.0f), kGlass);
    object.type = ImageType::Sliced;
    object.raycastTarget = false;
    Place(*object.rectTransform(), {0.5f, 1.0f}, {0.0f, -30.0f}, {640.0f, 124.0f});
    Text& name = Caption(object.gameObject(), "ObjectName", "", 38);
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 24;
    // Takes 10 to 64 from the top of the box; the bar below covers 72 to 104. Moving one means
    // checking the other.
    name.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {-60.0f, 54.0f});
    _ui.currentObjectNameTxt = name;
    Image& track = UiFactory::CreateImage(object.gameObject(), "Bar", Rounded(16.0f), kTrack);
    track.type = ImageType::Sliced;
    track.raycastTarget = false;
    track.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {-60.0f, 32.0f});
    Image& fill = UiFactory::CreateImage(track.gameObject(), "Fill", Rounded(16.0f), kWater);
    // The picture is cut to a share of its width instead of being resized, so the fill can stay
    // stretched over the track and the controller sets the amount alone.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillKeepsShape = true;
    fill.raycastTarget = false;
    fill.SetFillAmount(0.0f);
    UiFactory::Stretch(*fill.rectTransform());
    _ui.currentObjectCleaningSlider = fill;

    // The level's progress, top right.
    Image& overall = UiFactory::CreateImage(_play, "OverallProgress", Rounded(30.0f), kGlass);
    overall.type = ImageType::Sliced;
    overall.raycastTarget = false;
    Place(*overall.rectTransform(), {1.0f, 1.0f}, {-40.0f, -40.0f}, {300.0f, 120.0f});
    Caption(overall.gameObject(), "Caption", "CLEANED", 28, kCaption)
        .rectTransform()
        ->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {0.0f, 40.0f});
    // Starts as "0%"; the controller holds the handle to change it.
    Text& percent = Caption(overall.gameObject(), "OverallCleaningTxt", "0%", 60, kWhite);
    percent.bold = true;
    percent.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {0.0f, 76.0f});
    _ui.overallCleaningProgressTxt = percent;

    // Where the jet lands: the camera looks along the gun, so the screen's centre.
    Image& aim =
        Picture(_play, "AimMark", hud_icons::Get(Icon::AimMark), 72.0f, Color{1.0f, 1.0f, 1.0f, 0.8f});
    (void)aim;
}

void BuildPlayButtons(GameObject& _play, UIController& _ui)
{
    // The lambdas copy this pointer, so they stay usable after the function returns. The
    // controller sits on the root of the same tree as the buttons.
    UIController* ui = &_ui;
    const Vector2 bottomRight{1.0f, 0.0f};
    const Vector2 topRight{1.0f, 1.0f};

    Button& pause =
        Wire(RoundButton(_play, "PauseBtn", Icon::Pause, 120.0f), [ui] { ui->PauseBtnClicked(); });
    Place(RectOf(pause), {0.0f, 1.0f}, {40.0f, -40.0f}, {120.0f, 120.0f});

    // The washer: the big button under the right thumb, one look for each state.
    Button& on = Wire(RoundButton(_play, "SprayOnBtn", Icon::WasherOn, 230.0f, kWater),
                      [ui] { ui->EnableWaterParticleBtnClicked(); });
    Place(RectOf(on), bottomRight, {-120.0f, 110.0f}, {230.0f, 230.0f});
    // Both looks share one place, one size and one handler, so they must take turns. The off look
    // is the one shown at the start.
    on.gameObject().SetActive(false);
    Button& off = Wire(RoundButton(_play, "SprayOffBtn", Icon::WasherOff, 230.0f, kMuted),
                       [ui] { ui->EnableWaterParticleBtnClicked(); });
    Place(RectOf(off), bottomRight, {-120.0f, 110.0f}, {230.0f, 230.0f});
    // HudBindings reads these two: when they are wired, the washer key works while one of them is
    // shown.
    _ui.sprayOnBtn = on.gameObject();
    _ui.sprayOffBtn = off.gameObject();

    // The spray shapes in a row above it; the chosen one glows in the water's colour.
    const struct
    {
        const char* name;
        Icon icon;
        // The handler to call, as a pointer to a member function.
        void (UIController::*click)();
        // The controller's field that receives this button's glow.
        Handle<GameObject> UIController::*mark;
        // From the right edge. Steps of 130 with buttons of 110 leave 20 between them, and the
        // last one lines up with the washer's right side at 120.
        float x;
    } shapes[] = {
        {"HorizontalSprayBtn", Icon::SprayHorizontal, &UIController::HorizontalWaterSprayBtnClicked,
         &UIController::horizontalSprayMark, -380.0f},
        {"VerticalSprayBtn", Icon::SprayVertical, &UIController::VerticalWaterSprayBtnClicked,
         &UIController::verticalSprayMark, -250.0f},
        {"StraightSprayBtn", Icon::SprayStraight, &UIController::StraightWaterSprayBtnClicked,
         &UIController::straightSprayMark, -120.0f},
    };
    for (const auto& shape : shapes)
    {
        // The handler is copied into the lambda, since the table is gone once this function
        // returns.
        Button& button = Wire(RoundButton(_play, shape.name, shape.icon, 110.0f),
                              [ui, click = shape.click] { (ui->*click)(); });
        // The washer button reaches 110 + 230 = 340 above the bottom, so the row starts 40 over
        // it.
        Place(RectOf(button), bottomRight, {shape.x, 380.0f}, {110.0f, 110.0f});
        // RoundButton has already added the icon, so a new child would cover it; that is why the
        // glow is moved to the front of the child list.
        Image& mark =
            UiFactory::CreateImage(button.gameObject(), "Selected", MakeCircleSprite(110.0f), kWater);
        mark.type = ImageType::Sliced;
        mark.raycastTarget = false;
        UiFactory::Stretch(*mark.rectTransform());
        mark.gameObject().SetSiblingIndex(0); // under the icon
        // All three start dark; nothing here chooses a first shape.
        mark.gameObject().SetActive(false);
        // shape.mark is read first, then applied to _ui, so each pass fills a different field.
        _ui.*shape.mark = mark.gameObject();
    }

    Button& nozzle = Wire(RoundButton(_play, "NozleRotateBtn", Icon::Nozzle, 130.0f),
                          [ui] { ui->NozleRotateBtnClicked(); });
    // Covers 380 to 510 from the right edge; the washer ends at 350, leaving 30.
    Place(RectOf(nozzle), bottomRight, {-380.0f, 110.0f}, {130.0f, 130.0f});
    // Hidden at first. HudBindings lets the nozzle key through only while this object is shown, so
    // hiding it turns off the key too.
    nozzle.gameObject().SetActive(false);
    _ui.rotateNozleBtn = nozzle.gameObject();

    // On a canvas 1080 high this button ends 500 above the bottom, while the spray row reaches
    // 490. With just 10 to spare, moving either one can make them overlap.
    Button& sitStand =
        Wire(RoundButton(_play, "SitStandBtn", Icon::Sit, 120.0f), [ui] { ui->SitStandBtnClicked(); });
    // In the right-hand column above the spray row: the lower right is where the gun is held.
    Place(RectOf(sitStand), topRight, {-40.0f, -460.0f}, {120.0f, 120.0f});
    // The picture inside the button, not the button's own round image, so swapping in the sprites
    // below leaves the glass as it is.
    _ui.sitStandImg = *sitStand.gameObject().Find("Icon")->GetComponent<Image>();
    _ui.sitSprite = hud_icons::Get(Icon::Sit);
    _ui.standSprite = hud_icons::Get(Icon::Stand);

    // The dust highlight; its first child is the advert badge, hidden while the next one is free.
    Button& highlight = UiFactory::CreateButton(_play, "HighlightDustBtn", MakeCircleSprite(120.0f), kGlass);
    highlight.GetComponent<Image>()->type = ImageType::Sliced;
    Wire(highlight, [ui] { ui->HighlightDustBtnClicked(); });
    // The right-hand column goes in steps of 140 from 180: highlight, change gun at 320, sit/stand
    // at 460. With buttons of 120 that leaves 20 between them, and 20 below the progress box,
    // which ends at 160.
    Place(RectOf(highlight), topRight, {-40.0f, -180.0f}, {120.0f, 120.0f});
    // Created before the icon so that it is child 0. RoundButton would add its icon at once and
    // take that place, so this button is put together step by step.
    Image& badge = UiFactory::CreateImage(highlight.gameObject(), "AdBadge", Rounded(20.0f), kGold);
    badge.type = ImageType::Sliced;
    badge.raycastTarget = false;
    // Sticks out 14 to the left and 10 above the button's corner, clear of the icon in the middle.
    Place(*badge.rectTransform(), {0.0f, 1.0f}, {-14.0f, 10.0f}, {64.0f, 40.0f});
    Picture(badge.gameObject(), "Play", hud_icons::Get(Icon::Play), 30.0f, kPanel);
    badge.gameObject().SetActive(false);
    // The same size RoundButton would give, 0.62 of 120, so it matches its neighbours.
    Picture(highlight.gameObject(), "Icon", hud_icons::Get(Icon::Highlight), 74.0f);
    _ui.highlightDustBtn = highlight;

    Button& changeGun = Wire(RoundButton(_play, "ChangeGunBtn", Icon::ChangeGun, 120.0f),
                             [ui] { ui->ChangeGunPanelBtnClicked(); });
    Place(RectOf(changeGun), topRight, {-40.0f, -320.0f}, {120.0f, 120.0f});
}

// The remaining-dirt marker over the view (under the controls; it takes no touches) and its
// finder button under the pause button.
void BuildDirtMarker(GameObject& _root, GameObject& _play)
{
    // The component sits on the root, but all it shows is under the play canvas and disappears
    // with it.
    DirtMarker& marker = _root.AddComponent<DirtMarker>();
    RectTransform& area = UiFactory::CreateRect(_play, "DirtMarker");
    // Covers the whole canvas, so positions inside it can reach any place on the screen.
    UiFactory::Stretch(area);
    marker.area = area;
    Image& ring = Picture(area.gameObject(), "DirtRing", hud_icons::Get(Icon::DirtRing), 150.0f, kGold);
    // The ring and the arrow are both hidden until the marker has something to show.
    ring.gameObject().SetActive(false);
    marker.ring = ring;
    // Direction 0 points right; the same function gives the other fifteen directions.
    Image& arrow = Picture(area.gameObject(), "DirtArrow", hud_icons::DirtArrow(0), 120.0f, kGold);
    arrow.gameObject().SetActive(false);
    marker.arrow = arrow;

    DirtMarker* finder = &marker;
    Button& button = Wire(RoundButton(_play, "FindDirtBtn", Icon::FindDirt, 120.0f),
                          [finder] { finder->FindDirtBtnClicked(); });
    // The pause button above ends at 160, so 20 stay free.
    Place(RectOf(button), {0.0f, 1.0f}, {40.0f, -180.0f}, {120.0f, 120.0f});
    marker.findDirtBtn = button.gameObject();
    marker.findDirtBtnImg = *button.GetComponent<Image>();
    // The same fill RoundButton gave the button, so the idle colour matches its first look.
    marker.idleColor = kGlass;
    marker.litColor = Color{kGold.r, kGold.g, kGold.b, 0.85f};
}

void BuildDeveloperButtons(GameObject& _play, UIController& _ui)
{
    UIController* ui = &_ui;
    const Color developer{0.70f, 0.25f, 0.55f, 0.9f};
    // Wide enough for "CLEAN ALL" on one line: a wrapped caption spills over FINISH.
    const Vector2 size{300.0f, 80.0f};
    Button& remove = Wire(PillButton(_play, "RemoveDustBtn", "CLEAN ALL", developer, size),
                          [ui] { ui->RemoveDustBtnClicked(); });
    // Anchored to the middle of the left edge: this pill covers 20 to 100 above the middle and the
    // next one 120 to 200, so FINISH is the upper one.
    Place(RectOf(remove), {0.0f, 0.5f}, {40.0f, 60.0f}, size);
    Button& complete = Wire(PillButton(_play, "CompleteLevelBtn", "FINISH", developer, size),
                            [ui] { ui->TestBtnOnLevelComplete(); });
    Place(RectOf(complete), {0.0f, 0.5f}, {40.0f, 160.0f}, size);
    for (Button* pill : {&remove, &complete})
    {
        // Down from the 44 PillButton sets, which the capital captions need to fit the width.
        pill->gameObject().Find("Label")->GetComponent<Text>()->fontSize = 38;
    }
}

void BuildChangeGunPanel(GameObject& _play, UIController& _ui, const std::vector<GunData>& _guns)
{
    UIController* ui = &_ui;
    // Unlike the other panels this one hangs under the play canvas, so it disappears when play is
    // hidden.
    Image& card = Modal(_play, "ChangeGunPanel", {1500.0f, 580.0f}, "CHANGE GUN");
    // The dimmer, not the card: switching the card alone would leave the screen dark and blocked.
    _ui.changeGunPanel = card.gameObject().parent();

    Button& close = Wire(RoundButton(card.gameObject(), "CloseChangeGunPanelBtn", Icon::Close, 96.0f, kMuted),
                         [ui] { ui->CloseChangeGunPanelBtnClicked(); });
    Place(RectOf(close), {1.0f, 1.0f}, {-24.0f, -24.0f}, {96.0f, 96.0f});

    // The guns in a row that scrolls sideways; only the owned ones are shown.
    Image& hitArea = UiFactory::CreateImage(card.gameObject(), "GunList", nullptr, kClear);
    // 1420 by 430 on a card of 1500 by 580, moved 55 down, so it covers 130 to 560 from the top.
    // The title ends at 126 and the close button at 120. Being a clear image and still a touch
    // target, it also catches drags that start between the guns.
    hitArea.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -55.0f}, {-80.0f, -150.0f});
    RectTransform& viewport = UiFactory::CreateRect(hitArea.gameObject(), "Viewport");
    UiFactory::Stretch(viewport);
    // Cuts off the entries that stick out past the list while it scrolls.
    viewport.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = UiFactory::CreateRect(viewport.gameObject(), "Content");
    // As high as the viewport and fixed to its left edge, with no width of its own: the fitter
    // below sets it from the row. The pivot on the left makes it grow to the right, so the first
    // gun stays at the start.
    content.Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    HorizontalLayoutGroup& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 30.0f;
    row.padding = RectOffset{10.0f, 10.0f, 0.0f, 0.0f};
    row.childAlignment = TextAnchor::MiddleLeft;
    content.gameObject().AddComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
    ScrollRect& scroll = hitArea.gameObject().AddComponent<ScrollRect>();
    scroll.viewport = &viewport;
    scroll.content = &content;
    scroll.horizontal = true;
    scroll.vertical = false;
    // The parent of the entries, whose child i is gun i of the catalogue.
    _ui.changeGunPanelContent = content.gameObject();

    RoundedRectStyle active;
    active.radius = 32.0f;
    active.fill = Color{0.14f, 0.36f, 0.70f, 1.0f};
    active.borderWidth = 6.0f;
    active.border = kWater;
    // Copied after the radius and the border width are set, so the two looks differ in colour
    // alone and swapping them does not change the outline.
    RoundedRectStyle inactive = active;
    inactive.fill = Color{0.10f, 0.14f, 0.24f, 1.0f};
    inactive.border = Color{1.0f, 1.0f, 1.0f, 0.18f};
    _ui.activeGunSpriteInChangePanel = MakeRoundedRectSprite(active);
    _ui.inActiveGunSpriteInChangePanel = MakeRoundedRectSprite(inactive);

    // Builds an entry for every gun, owned or not, which keeps child numbers and gun numbers the
    // same.
    for (std::size_t i = 0; i < _guns.size(); ++i)
    {
        const int gunIndex = static_cast<int>(i);
        // All entries start with the inactive look; the white tint leaves the sprite's own colours
        // alone.
        Button& entry = UiFactory::CreateButton(content.gameObject(), "GunEntry" + std::to_string(i),
                                                _ui.inActiveGunSpriteInChangePanel, kWhite);
        entry.GetComponent<Image>()->type = ImageType::Sliced;
        Wire(entry, [ui, gunIndex] { ui->GunSelectedBtnClicked(gunIndex); });
        // Just the size: the layout group on the parent decides the position.
        RectOf(entry).SetSizeDelta({250.0f, 340.0f});
        // A gun without skins gets an empty sprite, as front() on an empty list is undefined.
        const SpriteRef firstSkin =
            _guns[i].gunSkins.empty() ? SpriteRef{} : GunSkinIcon(_guns[i].gunSkins.front().skinSprite);
        Image& picture = Picture(entry.gameObject(), "Picture", firstSkin, 200.0f);
        Place(*picture.rectTransform(), {0.5f, 1.0f}, {0.0f, -20.0f}, {200.0f, 200.0f});
        Text& name = Caption(entry.gameObject(), "Name", _guns[i].gunName, 32);
        name.bold = true;
        // A long name shrinks from 32 down to 20 to fit the entry.
        name.resizeTextForBestFit = true;
        name.resizeTextMinSize = 20;
        name.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {-24.0f, 70.0f});
        Caption(entry.gameObject(), "Stain", "STAIN LEVEL " + std::to_string(_guns[i].stainLevel), 24,
                kCaption)
            .rectTransform()
            ->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {-24.0f, 40.0f});
        entry.gameObject().SetActive(false);
    }
}

void BuildNotices(GameObject& _root, UIController& _ui)
{
    Image& ad = UiFactory::CreateImage(_root, "AdNotification", Rounded(35.0f), kGlass);
    ad.type = ImageType::Sliced;
    ad.raycastTarget = false;
    // The object box above ends at 30 + 124 = 154, so this starts 22 below it and ends at 246. The
    // message line follows at 270, so both notices can be up together without overlapping.
    Place(*ad.rectTransform(), {0.5f, 1.0f}, {0.0f, -176.0f}, {560.0f, 70.0f});
    Text& adText = Caption(ad.gameObject(), "AdTimerTxt", "", 38, kGold);
    adText.bold = true;
    UiFactory::Stretch(*adText.rectTransform());
    ad.gameObject().SetActive(false);
    _ui.adNotification = ad.gameObject();
    _ui.adNotificationTimerTxt = adText;

    Image& line =
        UiFactory::CreateImage(_root, "Notification", Rounded(40.0f), Color{0.05f, 0.06f, 0.10f, 0.85f});
    line.type = ImageType::Sliced;
    // Neither notice takes touches, so the controls and the look pad work through them.
    line.raycastTarget = false;
    Place(*line.rectTransform(), {0.5f, 1.0f}, {0.0f, -270.0f}, {980.0f, 80.0f});
    Text& message = Caption(line.gameObject(), "NotificationMsgTxt", "", 40);
    message.bold = true;
    UiFactory::Stretch(*message.rectTransform(), RectOffset{30.0f, 30.0f, 0.0f, 0.0f});
    line.gameObject().SetActive(false);
    _ui.notification = line.gameObject();
    _ui.notificationMsgTxt = message;
}

// An icon button with its caption below, for the pause card.
Button& CardIconButton(GameObject& _card, const std::string& _name, Icon _icon, const std::string& _caption,
                       float _x, const Color& _fill)
{
    Button& button = RoundButton(_card, _name, _icon, 150.0f, _fill);
    // The button and its caption share _x, which keeps them centred on each other. The button's
    // lower edge is at 40 - 75 = -35 and the caption's upper edge at -70 + 22 = -48, a gap of 13.
    Place(RectOf(button), {0.5f, 0.5f}, {_x, 40.0f}, {150.0f, 150.0f});
    Caption(_card, _name + "Caption", _caption, 30, kCaption)
        .rectTransform()
        ->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {_x, -70.0f}, {220.0f, 44.0f});
    return button;
}

void BuildPausePanel(GameObject& _root, UIController& _ui)
{
    UIController* ui = &_ui;
    Image& card = Modal(_root, "PausePanel", {1100.0f, 640.0f}, "PAUSED");
    _ui.pausePanel = card.gameObject().parent();
    // One pair of pictures serves both music and sound.
    _ui.audioOnSprite = hud_icons::Get(Icon::AudioOn);
    _ui.audioOffSprite = hud_icons::Get(Icon::AudioOff);

    GameObject& c = card.gameObject();
    // The four buttons stand 260 apart, at -390, -130, 130 and 390. The outer ones end 465 from
    // the middle of a card whose half width is 550.
    Button& music = Wire(CardIconButton(c, "MusicBtn", Icon::AudioOn, "MUSIC", -390.0f, kGlass),
                         [ui] { ui->MusicBtnClicked(); });
    Button& sound = Wire(CardIconButton(c, "SoundBtn", Icon::AudioOn, "SOUND", -130.0f, kGlass),
                         [ui] { ui->SoundBtnClicked(); });
    // The music button carries a note over its speaker so the two read apart.
    Caption(music.gameObject(), "Note", "\xE2\x99\xAA", 46)
        .rectTransform()
        ->Set({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {4.0f, 4.0f}, {56.0f, 56.0f});
    // Both start with the AudioOn picture whatever the settings are. With the images and both
    // sprites in hand, the controller can show the real state.
    _ui.musicImg = *music.gameObject().Find("Icon")->GetComponent<Image>();
    _ui.soundImg = *sound.gameObject().Find("Icon")->GetComponent<Image>();
    Wire(CardIconButton(c, "ReplyBtn", Icon::Replay, "RESTART", 130.0f, kGlass),
         [ui] { ui->ReplyBtnClicked(); });
    Wire(CardIconButton(c, "HomeBtn", Icon::Home, "HOME", 390.0f, kGlass),
         [ui] { ui->GoToHomeBtnClicked(); });

    Button& resume = Wire(PillButton(c, "ResumeBtn", "RESUME", kAction, {520.0f, 110.0f}),
                          [ui] { ui->ResumeBtnClicked(); });
    Place(RectOf(resume), {0.5f, 0.0f}, {0.0f, 50.0f}, {520.0f, 110.0f});
}

// A currency line on the reward card: its picture and its amount.
Text& RewardLine(GameObject& _card, const std::string& _name, Icon _icon, float _x, const Color& _color)
{
    // The icon stands left of _x and the amount begins just right of it. For coins at -170 the
    // icon covers -315 to -205 and the text -190 to 70; the ticket's icon at 250 starts at 105, so
    // the two lines stay apart.
    Image& icon = Picture(_card, _name + "Icon", hud_icons::Get(_icon), 110.0f);
    Place(*icon.rectTransform(), {0.5f, 0.5f}, {_x - 90.0f, 30.0f}, {110.0f, 110.0f});
    Text& amount = Caption(_card, _name, "0", 76, _color, TextAnchor::MiddleLeft);
    amount.bold = true;
    // The pivot is on the left, so the text starts at a fixed place and longer amounts run to the
    // right.
    amount.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {_x - 20.0f, 30.0f},
                                {260.0f, 110.0f});
    return amount;
}

void BuildRewardPanels(GameObject& _root, UIController& _ui)
{
    UIController* ui = &_ui;

    Image& reward = Modal(_root, "RewardPanel", {1000.0f, 600.0f}, "LEVEL COMPLETE!");
    _ui.rewardPanel = reward.gameObject().parent();
    _ui.coinTxtInRewardPanel = RewardLine(reward.gameObject(), "CoinTxt", Icon::Coin, -170.0f, kGold);
    _ui.ticketTxtInRewardPanel =
        RewardLine(reward.gameObject(), "TicketTxt", Icon::Ticket, 250.0f, Color{1.0f, 0.62f, 0.70f, 1.0f});
    Button& claim = Wire(PillButton(reward.gameObject(), "RewardClaimBtn", "CLAIM", kGo, {460.0f, 120.0f}),
                         [ui] { ui->RewardClaimBtnClicked(); });
    Place(RectOf(claim), {0.5f, 0.0f}, {0.0f, 50.0f}, {460.0f, 120.0f});

    Image& offer = Modal(_root, "DoubleRewardPanel", {1000.0f, 600.0f}, "TRIPLE YOUR REWARD!");
    _ui.doubleRewardPanel = offer.gameObject().parent();
    // The title and this text have to agree: the reward once, plus twice the same on top, is three
    // times.
    Caption(offer.gameObject(), "Message", "Watch a short video and get\ntwice the coins and tickets on top.",
            42, kCaption)
        .rectTransform()
        ->Set({0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {-120.0f, 150.0f});
    Button& watch =
        Wire(PillButton(offer.gameObject(), "DoubleRewardRVBtn", "WATCH AD", kGo, {420.0f, 120.0f}),
             [ui] { ui->RVBtnClickedOnDoubleRewardPanel(); });
    // Covers -440 to -20 from the card's middle; the decline button covers 40 to 420, so 60 lie
    // between the two.
    Place(RectOf(watch), {0.5f, 0.0f}, {-230.0f, 50.0f}, {420.0f, 120.0f});
    Image& play = Picture(watch.gameObject(), "Play", hud_icons::Get(Icon::Play), 56.0f);
    Place(*play.rectTransform(), {0.0f, 0.5f}, {44.0f, 0.0f}, {56.0f, 56.0f});
    // The caption centres in the room right of the icon, so the icon never covers its first letter.
    constexpr float kCaptionLeft = 44.0f + 56.0f + 8.0f;
    // Replaces the stretched rectangle PillButton gave the label. kCaptionLeft is 108, so on the
    // 420-wide button the label is 312 wide, moved 54 to the right, and covers 108 to 420.
    watch.gameObject().Find("Label")->GetComponent<RectTransform>()->Set(
        {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {kCaptionLeft * 0.5f, 0.0f}, {-kCaptionLeft, 0.0f});
    Button& decline = Wire(
        PillButton(offer.gameObject(), "HideDoubleRewardPanelBtn", "NO THANKS", kMuted, {380.0f, 120.0f}),
        [ui] { ui->HideDoubleRewardPanelBtnClicked(); });
    Place(RectOf(decline), {0.5f, 0.0f}, {230.0f, 50.0f}, {380.0f, 120.0f});

    // Modal gives back no handle to a title it makes, so the changing heading is a Text of its own
    // that the controller can reach. This panel has no button.
    Image& response = Modal(_root, "RvResponsePanel", {1000.0f, 420.0f}, "");
    _ui.rvResponsePanel = response.gameObject().parent();
    Text& heading = Caption(response.gameObject(), "Heading", "", 64, kWhite);
    heading.bold = true;
    heading.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {-80.0f, 90.0f});
    Text& message = Caption(response.gameObject(), "Message", "", 40, kCaption);
    // 900 by 250, covering 130 to 380 from the card's top. It begins right where the heading ends,
    // at 40 + 90.
    message.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -45.0f},
                                 {-100.0f, -170.0f});
    _ui.rvResponsePanelHeadingTxt = heading;
    _ui.rvResponsePanelMsgTxt = message;

    Image& locked = Modal(_root, "LevelLockedPanel", {1000.0f, 620.0f}, "");
    _ui.levelLockedPanel = locked.gameObject().parent();
    Image& lock = Picture(locked.gameObject(), "Lock", hud_icons::Get(Icon::Lock), 130.0f, kGold);
    Place(*lock.rectTransform(), {0.5f, 1.0f}, {0.0f, -30.0f}, {130.0f, 130.0f});
    Text& lockedText = Caption(locked.gameObject(), "Message", "", 44);
    // 280 high and centred, so it covers 170 to 450 from the top. The lock ends at 160 and the OK
    // button begins at 450: there is no spare room, and a change to the card's height or the
    // button has to be carried over here.
    lockedText.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                    {-100.0f, -340.0f});
    _ui.levelLockedPanelMsgTxt = lockedText;
    Button& ok = Wire(PillButton(locked.gameObject(), "LockedPanelOkBtn", "OK", kAction, {360.0f, 120.0f}),
                      [ui] { ui->LockedPanelOkBtnClicked(); });
    Place(RectOf(ok), {0.5f, 0.0f}, {0.0f, 50.0f}, {360.0f, 120.0f});
}
} // namespace

engine::Prefab MakeHudPrefab(const std::vector<GunData>& _guns, const HudOptions& _options)
{
    // The builder is stored in the prefab and can run after this call has returned, so it holds
    // its own copies of the guns and the options.
    return engine::Prefab(
        "GamePlayUI",
        [_guns, _options](GameObject& _root)
        {
            _root.AddComponent<RectTransform>();
            CanvasScaler& scaler = _root.AddComponent<CanvasScaler>();
            scaler.referenceResolution = {1920.0f, 1080.0f};
            // Follow the height: a wider phone gets more room at the sides,
            // the controls keep their size and stay on their corners. A tablet
            // follows the width, so the top row's read-outs keep apart.
            scaler.matchWidthOrHeight = 1.0f;
            _root.AddComponent<ReferenceFit>();
            Canvas& canvas = _root.AddComponent<Canvas>();
            canvas.sortingOrder = kHudSortingOrder;
            // Added before the Build functions run, since they write into its fields and their
            // buttons call it.
            UIController& ui = _root.AddComponent<UIController>();

            RectTransform& play = UiFactory::CreateRect(_root, "GamePlayCanvas");
            UiFactory::Stretch(play);
            GameObject& p = play.gameObject();
            // HudBindings treats the game as in play only while this object is shown, so hiding it
            // stops the play keys together with the controls.
            ui.gamePlayCanvas = p;

            // The look pad lies under everything else on the right half.
            Image& pad = UiFactory::CreateImage(p, "TouchPad", nullptr, kClear);
            // Anchors from 0.5 to 1 with no extra size cover exactly the right half at any screen
            // width. Being the first child, it gets just the touches that no control above it
            // takes.
            pad.rectTransform()->Set({0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
            TouchPad& touchPad = pad.gameObject().AddComponent<TouchPad>();
            // The player's look reads these axes.
            touchPad.horizontalAxisName = "Mouse X";
            touchPad.verticalAxisName = "Mouse Y";
            ui.touchPad = touchPad;

            BuildDirtMarker(_root, p);
            BuildJoystick(p, ui);
            BuildReadOuts(p, ui);
            BuildPlayButtons(p, ui);
            // Without the option these two buttons are never created, not merely hidden.
            if (_options.developerButtons)
            {
                BuildDeveloperButtons(p, ui);
            }
            // Last under the play canvas, so its dimmer covers all the controls built before it.
            BuildChangeGunPanel(p, ui, _guns);

            // The order here decides what covers what: notices over play, then pause, reward,
            // double reward, advert response, and level locked on top. HudBindings picks the
            // topmost open panel in the same order, so a panel moved here must be moved there too,
            // or the keys would act on one that is covered.
            BuildNotices(_root, ui);
            BuildPausePanel(_root, ui);
            BuildRewardPanels(_root, ui);
            AddHudBindings(_root); // keys and a gamepad press the same handlers as the buttons
        });
}

} // namespace jetwash
