/*
 * Builds the shared widgets from UiFactory primitives: each widget function creates a small tree
 * of objects under the parent it is given, places the parts with anchors and returns the part that
 * callers go on to change. The larger widgets are made from the smaller ones, so TopBar calls
 * Counter, and both write their text through Caption. Nothing is remembered between calls; a
 * widget's state lives in the scene tree. Backdrops and icons that should not take touches have
 * raycastTarget turned off.
 */
#include "game/ui/WidgetKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/ReferenceFit.h"

namespace jetwash::kit
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::palette;
using Image = engine::ui::Image;

Canvas& ScreenCanvas(Scene& _scene, const std::string& _name, int _sortingOrder)
{
    Canvas& canvas = UiFactory::CreateCanvas(_scene, _name, _sortingOrder);
    canvas.gameObject().AddComponent<jetwash::ReferenceFit>(); // 4:3 to 21:9 show it whole
    return canvas;
}

SpriteRef Rounded(float _radius)
{
    // Only the radius is set; the functions here that use this sprite give the colour through the
    // Image that shows it.
    RoundedRectStyle roundedStyle;
    roundedStyle.radius = _radius;
    return MakeRoundedRectSprite(roundedStyle);
}

SpriteRef Card(float _radius, const Color& _fill, float _border, const Color& _edge)
{
    RoundedRectStyle look;
    look.radius = _radius;
    look.fill = _fill;
    look.borderWidth = _border;
    look.border = _edge;
    return MakeRoundedRectSprite(look);
}

Text& Caption(GameObject& _parent, const std::string& _name, const std::string& _text, int _size,
              const Color& _color, TextAnchor _alignment)
{
    Text& text = UiFactory::CreateText(_parent, _name, _text, _size, _alignment);
    text.SetColor(_color);
    // The outline is switched on for every caption; callers wanting another width or colour set it
    // on the returned text, as TopBar and ActionButton do.
    text.outline = true;
    return text;
}

Text& Counter(GameObject& _parent, const std::string& _name, MenuIconKind _icon)
{
    // The pill gets no size here. The caller places it through the parent rect of the returned
    // text, as TopBar does.
    Image& pill = UiFactory::CreateImage(_parent, _name, Rounded(36.0f), Color{0.0f, 0.03f, 0.1f, 0.55f});
    pill.type = ImageType::Sliced;
    pill.raycastTarget = false;
    Image& icon = UiFactory::CreateImage(pill.gameObject(), "Icon", MenuIcon(_icon));
    icon.raycastTarget = false;
    // Centred 36 in from the pill's left end and 84 wide, the icon spans -6 to 78, so it overhangs
    // the end a little.
    icon.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {36.0f, 0.0f}, {84.0f, 84.0f});
    Text& count = Caption(pill.gameObject(), "Count", "0", 44, kWhite, TextAnchor::MiddleRight);
    count.bold = true;
    // Stretched over the pill, 120 narrower and shifted 20 right: in a pill 280 wide the number
    // spans 80 to 240, clear of the icon that ends at 78.
    count.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {20.0f, 0.0f}, {-120.0f, 0.0f});
    return count;
}

TopBarParts TopBar(GameObject& _parent, const std::string& _name, const std::string& _title,
                   const Color& _titleColor)
{
    Image& strip = UiFactory::CreateImage(_parent, _name, nullptr, Color{0.0f, 0.03f, 0.09f, 0.55f});
    strip.raycastTarget = false;
    // Anchored to the whole top edge with the pivot on it, so the strip follows the parent's width
    // and hangs down kTopBarHeight.
    strip.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, kTopBarHeight});
    Text& title = Caption(strip.gameObject(), "Title", _title, 60, _titleColor, TextAnchor::MiddleLeft);
    title.bold = true;
    title.outlineWidth = 3.0f;
    title.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {150.0f, 0.0f}, {500.0f, 90.0f});
    Text& coins = Counter(strip.gameObject(), "CoinCounter", MenuIconKind::Coin);
    // Counter returns the number, so the pill to place is its parent. Measured from the right
    // edge, coins span -650 to -370 and tickets -330 to -50, which leaves a gap of 40.
    coins.rectTransform()->parentRect()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-370.0f, 0.0f},
                                             {280.0f, 80.0f});
    Text& tickets = Counter(strip.gameObject(), "TicketCounter", MenuIconKind::Ticket);
    tickets.rectTransform()->parentRect()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-50.0f, 0.0f},
                                               {280.0f, 80.0f});
    // Coins and tickets have the same type, so swapping them here would still compile; keep the
    // order of the struct's fields.
    return {strip, coins, tickets};
}

Button& ActionButton(GameObject& _parent, const std::string& _name, const std::string& _label,
                     const Color& _face, const Color& _edge, int _fontSize)
{
    Button& button = UiFactory::CreateButton(_parent, _name, Rounded(40.0f), _edge);
    button.transition = Transition::Scale;
    button.pressedScale = 0.94f;
    button.GetComponent<Image>()->type = ImageType::Sliced;
    Image& face = UiFactory::CreateImage(button.gameObject(), "Face", Rounded(40.0f), _face);
    face.type = ImageType::Sliced;
    face.raycastTarget = false;
    // The face leaves 10 units of the button uncovered along one side, and the edge colour showing
    // there makes the pill look raised.
    UiFactory::Stretch(*face.rectTransform(), RectOffset{0.0f, 0.0f, 0.0f, 10.0f});
    Text& label = Caption(face.gameObject(), "Label", _label, _fontSize);
    label.bold = true;
    label.outlineWidth = 3.0f;
    label.outlineColor = Color{0.0f, 0.0f, 0.0f, 0.45f};
    UiFactory::Stretch(*label.rectTransform());
    return button;
}

Button& IconButton(GameObject& _parent, const std::string& _name, MenuIconKind _icon, float _size)
{
    Button& button =
        UiFactory::CreateButton(_parent, _name, MakeCircleSprite(_size), Color{1.0f, 1.0f, 1.0f, 0.16f});
    button.transition = Transition::Scale;
    button.GetComponent<RectTransform>()->SetSizeDelta({_size, _size});
    Image& icon = UiFactory::CreateImage(button.gameObject(), "Icon", MenuIcon(_icon));
    icon.raycastTarget = false;
    // A fifth of the size is inset on each side, so a button of 100 holds an icon of 60.
    UiFactory::Stretch(*icon.rectTransform(),
                       RectOffset{_size * 0.2f, _size * 0.2f, _size * 0.2f, _size * 0.2f});
    return button;
}

Image& ModalCard(GameObject& _parent, const std::string& _name, Vector2 _size, const ModalLook& _look)
{
    Image& dimmer = UiFactory::CreateImage(_parent, _name, nullptr, _look.dim);
    UiFactory::Stretch(*dimmer.rectTransform());
    if (_look.shadowBlur > 0.0f)
    {
        // Made before the card and as its sibling, so that it lies beneath the card and not over
        // it.
        Image& shadow = UiFactory::CreateImage(dimmer.gameObject(), "Shadow",
                                               MakeShadowSprite(_look.radius, _look.shadowBlur));
        shadow.type = ImageType::Sliced;
        shadow.raycastTarget = false;
        // The margin is the total for both sides: the default 60 gives 30 a side, and the shift of
        // 12 down leaves 18 showing above the card and 42 below.
        shadow.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -12.0f},
                                    _size + Vector2(_look.shadowMargin));
    }
    Image& card = UiFactory::CreateImage(
        dimmer.gameObject(), "Card", Card(_look.radius, _look.fill, _look.border, _look.edge), _look.tint);
    card.type = ImageType::Sliced;
    card.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, _size);
    return card;
}

} // namespace jetwash::kit
