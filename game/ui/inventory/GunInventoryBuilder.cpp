/*
 * Assembles the gun inventory screen in code and stores its parts in the controller's fields as it
 * goes. BuildGunInventory sets the looks first, because the builders copy sprites out of the
 * controller, then makes the 3D stage and the canvas, and last the bar, the lists and the panels.
 * No gun data is filled in: names and messages start empty, amounts at "0". Presses reach the
 * controller through handles, so they do nothing once it is gone.
 */
#include "game/ui/inventory/GunInventoryBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/Palette.h"
#include "game/ui/WidgetKit.h"
#include "game/ui/inventory/GunDisplayModels.h"
#include "game/ui/inventory/GunInventoryController.h"
#include "game/ui/inventory/GunSprites.h"
#include "game/ui/inventory/InventoryStage.h"

#include <algorithm>

namespace jetwash
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using Image = engine::ui::Image;
using Controller = GunInventoryController;

namespace
{
constexpr float kBottomBarRoom = 170.0f; // the main menu's bottom bar
// Caps the row at what still fits: eight buttons come out 62 wide, by the sum in BuildDetails.
constexpr int kMaxSkinButtons = 8;
// The order is tied to the rows[0] to rows[4] assignments in both panels that show ratings; moving
// a name here without them puts a caption beside the wrong rating.
constexpr const char* kPropertyNames[] = {"ANGLE", "PRESSURE", "EMBEDDED", "ACCURACY", "OILY"};

// Where the anchors differ along an axis, the size is added to the span between them, so a
// negative one leaves margins: {-60, 72} across a 660 wide panel gives 600 by 72. Where they
// coincide, it is the size itself.
void Place(Behaviour& _widget, Vector2 _anchorMin, Vector2 _anchorMax, Vector2 _pivot, Vector2 _position,
           Vector2 _size)
{
    _widget.GetComponent<RectTransform>()->Set(_anchorMin, _anchorMax, _pivot, _position, _size);
}

// Anchored at a point of the parent: a pivot and a size.
void At(Behaviour& _widget, Vector2 _anchor, Vector2 _position, Vector2 _size)
{
    // The anchor doubles as the pivot, so offsets run between matching edges: anchor {1, 0.5} with
    // x -360 puts the right edge 360 inside the parent's right edge.
    Place(_widget, _anchor, _anchor, _anchor, _position, _size);
}

Image& Panel(GameObject& _parent, const std::string& _name, float _radius = 36.0f,
             const Color& _color = kPanel)
{
    Image& panel = UiFactory::CreateImage(_parent, _name, Rounded(_radius), _color);
    panel.type = ImageType::Sliced;
    return panel;
}

Button& Action(GameObject& _parent, const std::string& _name, const std::string& _label, const Color& _color,
               int _fontSize = 40)
{
    Button& button = UiFactory::CreateButton(_parent, _name, Card(30.0f, kWhite), _color, _label, _fontSize);
    if (GameObject* label = button.gameObject().Find("Label"))
    {
        label->GetComponent<Text>()->outline = true;
    }
    return button;
}

void Wire(Button& _button, Controller& _controller, void (Controller::*_handler)())
{
    // The controller is held by handle, so a press after it is gone is ignored. void() gives both
    // arms of the conditional the same type.
    _button.onClick.AddListener([self = Handle<Controller>(&_controller), _handler]
                                { self ? (self.get()->*_handler)() : void(); });
}

// A coin or ticket mark with a number beside it; returns the number.
Text& Amount(GameObject& _parent, const std::string& _name, SpriteRef _icon, Vector2 _size, int _fontSize,
             const Color& _color = kWhite)
{
    RectTransform& row = UiFactory::CreateRect(_parent, _name);
    row.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, _size);
    Image& icon = UiFactory::CreateImage(row.gameObject(), "Icon", std::move(_icon));
    icon.preserveAspect = true;
    At(icon, {0.0f, 0.5f}, {0.0f, 0.0f}, {_size.y, _size.y});
    Text& number = Caption(row.gameObject(), "Amount", "0", _fontSize, _color, TextAnchor::MiddleLeft);
    // The number takes what the square icon and a gap of 14 leave: a row of 240 by 56 has the icon
    // at 0 to 56 and the number from 70, 170 wide.
    Place(number, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {_size.y + 14.0f, 0.0f},
          {-_size.y - 14.0f, 0.0f});
    return number;
}

// One rating: a caption and a row of five icons (children 0 to 4 of the returned object).
GameObject& PropertyRow(GameObject& _parent, const std::string& _name, const char* _label, float _y,
                        const Controller& _controller, float _width)
{
    // The caption hangs on the parent, not on the row, so that the row's children are the five
    // icons and nothing else. It spans x 40 to 280, where the row begins.
    Text& caption = Caption(_parent, _name + "Caption", _label, 30, kCaption, TextAnchor::MiddleLeft);
    Place(caption, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {40.0f, _y}, {240.0f, 44.0f});
    RectTransform& row = UiFactory::CreateRect(_parent, _name);
    row.Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {280.0f, _y}, {_width, 30.0f});
    const float gap = 10.0f;
    // Five icons and four gaps fill the width exactly: 340 gives icons of 60 at 0, 70, 140, 210
    // and 280, and 300 gives icons of 52.
    const float icon = (_width - 4.0f * gap) / 5.0f;
    for (int k = 0; k < 5; ++k)
    {
        Image& mark = UiFactory::CreateImage(row.gameObject(), "Icon" + std::to_string(k),
                                             _controller.inActivePropertySprite);
        mark.type = ImageType::Sliced;
        Place(mark, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {static_cast<float>(k) * (icon + gap), 0.0f},
              {icon, 26.0f});
    }
    return row.gameObject();
}

void BuildTopBar(GameObject& _canvas, Controller& _c)
{
    Image& bar = UiFactory::CreateImage(_canvas, "TopBar", nullptr,
                                        Color{0.03f, 0.06f, 0.13f, 1.0f}); // covers the home bar
    Place(bar, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, kTopBarHeight});
    Text& title = Caption(bar.gameObject(), "Title", "GUN INVENTORY", 58, kWhite, TextAnchor::MiddleLeft);
    title.bold = true;
    Place(title, {0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {60.0f, 0.0f}, {0.0f, 0.0f});

    Image& coins = Panel(bar.gameObject(), "CoinPill", 32.0f, Color{1.0f, 1.0f, 1.0f, 0.10f});
    // Measured from the right edge: the ticket pill covers 50 to 330 and this one 360 to 640,
    // which leaves 30 between them.
    At(coins, {1.0f, 0.5f}, {-360.0f, 0.0f}, {280.0f, 72.0f});
    Text& coinTxt = Amount(coins.gameObject(), "Coins", CoinSprite(), {240.0f, 56.0f}, 40, kGold);
    _c.inventoryTopCoinTxt = coinTxt;
    Image& tickets = Panel(bar.gameObject(), "TicketPill", 32.0f, Color{1.0f, 1.0f, 1.0f, 0.10f});
    At(tickets, {1.0f, 0.5f}, {-50.0f, 0.0f}, {280.0f, 72.0f});
    _c.inventoryTopTicketTxt = Amount(tickets.gameObject(), "Tickets", TicketSprite(), {240.0f, 56.0f}, 40);
    // The bar belongs to the canvas and not to the inventory panel, so the controller can show
    // either without the other.
    _c.topBarPanel = bar.gameObject();
}

// The template of a gun button: background and button, child 0 the icon, child 1 the lock.
Prefab GunButtonTemplate(Controller& _c)
{
    // The sprite is copied into the builder now, so a later change to defaultGunSprite doesn't
    // reach new buttons by itself.
    return Prefab("GunUIBox",
                  [defaultSprite = _c.defaultGunSprite](GameObject& _root)
                  {
                      Button& button = UiFactory::AddButton(_root, defaultSprite, kWhite);
                      button.GetComponent<RectTransform>()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                                                {0.0f, 0.0f}, {0.0f, 150.0f});
                      // The icon has to be made before the lock, as the two are told apart by
                      // child index. Neither takes the pointer, so presses land on the button
                      // beneath.
                      Image& icon = UiFactory::CreateImage(_root, "Icon");
                      icon.preserveAspect = true;
                      icon.raycastTarget = false;
                      UiFactory::Stretch(*icon.rectTransform(), RectOffset{24.0f, 24.0f, 18.0f, 18.0f});
                      Image& lock = UiFactory::CreateImage(_root, "Lock", Card(24.0f, kWhite),
                                                           Color{0.02f, 0.04f, 0.10f, 0.70f});
                      lock.type = ImageType::Sliced;
                      lock.raycastTarget = false;
                      UiFactory::Stretch(*lock.rectTransform());
                      // The padlock is a child of the lock's shade, so hiding the shade hides
                      // both, and the button's child order stays as it is.
                      Image& padlock = UiFactory::CreateImage(lock.gameObject(), "Padlock", PadlockSprite());
                      padlock.raycastTarget = false;
                      At(padlock, {0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f});
                  });
}

void BuildGunList(GameObject& _panel, Controller& _c)
{
    Image& list = Panel(_panel, "GunList");
    // The margins are 170 below and kTopBarHeight + 30 above. With the pivot in the middle, the
    // centre moves by half their difference and the height shrinks by their sum: were the bar 100
    // high, that is 20 up and 300 less.
    Place(list, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f},
          {40.0f, (kBottomBarRoom - kTopBarHeight - 30.0f) * 0.5f},
          {420.0f, -(kTopBarHeight + 30.0f) - kBottomBarRoom});
    Text& heading = Caption(list.gameObject(), "Heading", "GUNS", 34, kCaption);
    Place(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {0.0f, 56.0f});
    ScrollView view = UiFactory::CreateScrollView(list.gameObject(), "GunScroll", false);
    UiFactory::Stretch(*view.scroll.GetComponent<RectTransform>(), RectOffset{16.0f, 16.0f, 70.0f, 16.0f});
    view.column.padding = RectOffset{6.0f, 6.0f, 6.0f, 6.0f};
    view.column.spacing = 16.0f;
    view.column.childControlWidth = true;
    view.content.gameObject().SetName("GunUIContent");
    _c.gunUIContent = view.content.gameObject();
    _c.gunUIVerticalLayout = view.column;
    // No gun buttons are made here: the column starts empty and the controller gets the template
    // to fill it.
    _c.gunUIBoxPrefab = GunButtonTemplate(_c);
}

void BuildDetails(GameObject& _panel, Controller& _c, int _skinButtons)
{
    constexpr float kWidth = 660.0f;
    Image& details = Panel(_panel, "GunDetails");
    Place(details, {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f},
          {-40.0f, (kBottomBarRoom - kTopBarHeight - 30.0f) * 0.5f},
          {kWidth, -(kTopBarHeight + 30.0f) - kBottomBarRoom});
    GameObject& d = details.gameObject();
    Text& name = Caption(d, "GunName", "", 54, kWhite);
    name.bold = true;
    // Long gun names shrink from 54 down to 30 before they run out of room.
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 30;
    Place(name, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f}, {-60.0f, 72.0f});
    _c.gunNameTxt = name;

    GameObject* rows[5];
    for (int p = 0; p < 5; ++p)
    {
        // Row centres step down by 50, from -126 to -326, and the skins caption follows at -392.
        // The icons get 660 - 320 = 340.
        rows[p] = &PropertyRow(d, std::string(kPropertyNames[p]) + "Row", kPropertyNames[p],
                               -126.0f - 50.0f * static_cast<float>(p), _c, kWidth - 320.0f);
    }
    _c.anglePropertyParent = *rows[0];
    _c.pressurePropertyParent = *rows[1];
    _c.embeddedPropertyParent = *rows[2];
    _c.accuracyPropertyParent = *rows[3];
    _c.oilyPropertyParent = *rows[4];

    Text& skins = Caption(d, "SkinsCaption", "SKINS", 30, kCaption, TextAnchor::MiddleLeft);
    Place(skins, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {40.0f, -392.0f}, {240.0f, 44.0f});
    RectTransform& skinRow = UiFactory::CreateRect(d, "SkinParentBtns");
    skinRow.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -424.0f}, {-80.0f, 70.0f});
    const float gap = 12.0f;
    // Buttons share the 580 inside the margins, less the gaps, but stay at 150 or below: three
    // would get 185 and are cut to 150, four get 136, eight get 62. The count must be at least 1,
    // since it divides.
    const float width = std::min(150.0f, (kWidth - 80.0f - gap * static_cast<float>(_skinButtons - 1)) /
                                             static_cast<float>(_skinButtons));
    for (int k = 0; k < _skinButtons; ++k)
    {
        Button& skin =
            UiFactory::CreateButton(skinRow.gameObject(), "SkinBtn" + std::to_string(k),
                                    _c.defaultSkinBtnSprite, kWhite, "SKIN " + std::to_string(k + 1), 28);
        Place(skin, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {static_cast<float>(k) * (width + gap), 0.0f},
              {width, 64.0f});
        // The index is captured by value, so each button reports its own zero-based skin while its
        // label counts from 1.
        skin.onClick.AddListener([self = Handle<Controller>(&_c), k]
                                 { self ? self->OnSelectSkinBtnClicked(k) : void(); });
    }
    _c.skinParentBtns = skinRow.gameObject();

    Image& skinPrice = Panel(d, "SkinUnlockPrice", 26.0f, Color{1.0f, 1.0f, 1.0f, 0.08f});
    Place(skinPrice, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -512.0f}, {250.0f, 64.0f});
    _c.skinUnlockPriceTxt = Amount(skinPrice.gameObject(), "Price", CoinSprite(), {200.0f, 46.0f}, 36, kGold);
    _c.skinUnlockPrice = skinPrice.gameObject();
    Button& buySkin = Action(d, "BuySkinBtn", "BUY SKIN", kWarning, 34);
    Place(buySkin, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -512.0f}, {300.0f, 64.0f});
    Wire(buySkin, _c, &Controller::OnBuySkinBtnClicked);
    _c.skinUnlockBtn = buySkin.gameObject();

    Image& price = Panel(d, "GunPrice", 30.0f, Color{1.0f, 1.0f, 1.0f, 0.08f});
    Place(price, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {40.0f, 36.0f}, {250.0f, 96.0f});
    _c.gunPriceText = Amount(price.gameObject(), "Price", CoinSprite(), {210.0f, 56.0f}, 44, kGold);
    _c.gunPrice = price.gameObject();
    // A white tint leaves the sprite's own colour, so the controller can swap between the unlock
    // and select pictures.
    Button& select = UiFactory::CreateButton(d, "SelectBtn", _c.unlockBtnSprite, kWhite, "Unlock", 46);
    Place(select, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 36.0f}, {320.0f, 96.0f});
    Wire(select, _c, &Controller::SelectBtnClicked);
    _c.selectBtn = select.gameObject();
    _c.selectBtnText = select.gameObject().Find("Label")->GetComponent<Text>();
}

// A full-screen dim that takes the pointer, with a card in the middle.
Image& Modal(GameObject& _canvas, const std::string& _name, Vector2 _cardSize, Image** _card)
{
    ModalLook look;
    look.fill = kWhite;
    look.tint = kModalCard;
    look.border = 0.0f;
    look.edge = kWhite;
    look.shadowBlur = 0.0f;
    Image& card = ModalCard(_canvas, _name, _cardSize, look);
    *_card = &card;
    // ModalCard returns the card, whose parent is the dim. The dim is returned as the panel to
    // switch, and switching it takes the card along; callers put their content on the card.
    Image& dim = *card.gameObject().parent()->GetComponent<Image>();
    dim.gameObject().SetActive(false);
    return dim;
}

void BuildLockedPanel(GameObject& _canvas, Controller& _c)
{
    Image* card = nullptr;
    Image& panel = Modal(_canvas, "GunLockedPanel", {900.0f, 440.0f}, &card);
    Image& padlock = UiFactory::CreateImage(card->gameObject(), "Padlock", PadlockSprite());
    At(padlock, {0.5f, 1.0f}, {0.0f, -30.0f}, {100.0f, 100.0f});
    Text& msg = Caption(card->gameObject(), "Message", "", 40, kWhite);
    Place(msg, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {-100.0f, -250.0f});
    Button& ok = Action(card->gameObject(), "HideGunLockedPanelBtn", "OK", kAction);
    At(ok, {0.5f, 0.0f}, {0.0f, 36.0f}, {260.0f, 84.0f});
    Wire(ok, _c, &Controller::HideGunLockedPanel);
    _c.gunLockedPanel = panel.gameObject();
    _c.gunLockedPanelMsgTxt = msg;
}

void BuildConfirmationPanel(GameObject& _canvas, Controller& _c)
{
    Image* card = nullptr;
    Image& panel = Modal(_canvas, "ConfirmationPanel", {1000.0f, 560.0f}, &card);
    Image& frame = Panel(card->gameObject(), "PictureFrame", 28.0f, Color{1.0f, 1.0f, 1.0f, 0.08f});
    At(frame, {0.5f, 1.0f}, {0.0f, -36.0f}, {360.0f, 180.0f});
    Image& picture = UiFactory::CreateImage(frame.gameObject(), "Picture");
    picture.preserveAspect = true;
    UiFactory::Stretch(*picture.rectTransform(), RectOffset{20.0f, 20.0f, 16.0f, 16.0f});
    Text& msg = Caption(card->gameObject(), "Message", "", 40, kWhite);
    Place(msg, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -20.0f}, {-100.0f, -370.0f});
    // YES gets no listener here, unlike NO. The controller receives the Button itself, so what it
    // confirms can be set for each purchase.
    Button& yes = Action(card->gameObject(), "ConfirmBuyBtn", "YES", kGo);
    At(yes, {0.5f, 0.0f}, {170.0f, 36.0f}, {280.0f, 88.0f});
    Button& no = Action(card->gameObject(), "HideGunBuyConfirmPanelBtn", "NO", kDanger);
    At(no, {0.5f, 0.0f}, {-170.0f, 36.0f}, {280.0f, 88.0f});
    Wire(no, _c, &Controller::HideGunBuyConfirmPanelBtnClicked);
    _c.confirmationPanel = panel.gameObject();
    _c.confirmationMsg = msg;
    _c.buyGunConfirmPanelImg = picture;
    _c.confirmBuyBtn = yes;
}

void BuildResponsePanel(GameObject& _canvas, Controller& _c)
{
    // A bare card with no dim and no button: it neither covers the rest of the screen nor closes
    // on a press, so hiding it again is up to the controller.
    Image& card = Panel(_canvas, "ResponsePanel", 40.0f, Color{0.07f, 0.12f, 0.24f, 0.97f});
    At(card, {0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 340.0f});
    Text& heading = Caption(card.gameObject(), "Heading", "", 58, kWater);
    heading.bold = true;
    Place(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -36.0f}, {-60.0f, 80.0f});
    Text& msg = Caption(card.gameObject(), "Message", "", 38, kCaption);
    Place(msg, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -46.0f}, {-90.0f, -150.0f});
    card.gameObject().SetActive(false);
    _c.responsePanel = card.gameObject();
    _c.responsePanelHeadingTxt = heading;
    _c.responseMsgTxt = msg;
}

void BuildUpdateGunHintPanel(GameObject& _canvas, Controller& _c)
{
    // Everything in this view hangs on one full-size rect, so a single SetActive shows or hides it
    // all. The rect has no image of its own.
    RectTransform& hint = UiFactory::CreateRect(_canvas, "UpdateGunHintPanel");
    UiFactory::Stretch(hint);
    GameObject& h = hint.gameObject();

    Image& banner = Panel(h, "Banner", 36.0f, Color{0.55f, 0.12f, 0.10f, 0.90f});
    Place(banner, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {1300.0f, 130.0f});
    Text& msg = Caption(banner.gameObject(), "Message", "", 36, kWhite);
    UiFactory::Stretch(*msg.rectTransform(), RectOffset{40.0f, 40.0f, 12.0f, 12.0f});
    _c.msgTxtInUpdateGunPanel = msg;

    Image& coins = Panel(h, "CoinPill", 32.0f, Color{0.03f, 0.06f, 0.13f, 0.85f});
    At(coins, {1.0f, 1.0f}, {-40.0f, -60.0f}, {280.0f, 76.0f});
    _c.coinTxtInUpdateGunPanel =
        Amount(coins.gameObject(), "Coins", CoinSprite(), {240.0f, 56.0f}, 40, kGold);

    Image& card = Panel(h, "GunCard");
    Place(card, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {60.0f, -60.0f}, {640.0f, 560.0f});
    GameObject& c = card.gameObject();
    Text& name = Caption(c, "GunName", "", 52, kWhite);
    name.bold = true;
    name.resizeTextForBestFit = true;
    Place(name, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {-60.0f, 72.0f});
    _c.gunNameInUpdateGunPanel = name;
    GameObject* rows[5];
    for (int p = 0; p < 5; ++p)
    {
        rows[p] = &PropertyRow(c, std::string(kPropertyNames[p]) + "Row", kPropertyNames[p],
                               -130.0f - 52.0f * static_cast<float>(p), _c, 300.0f);
    }
    _c.anglePropertyParentInUpdatePanel = *rows[0];
    _c.pressurePropertyParentInUpdatePanel = *rows[1];
    _c.embeddedPropertyParentInUpdatePanel = *rows[2];
    _c.accuracyPropertyParentInUpdatePanel = *rows[3];
    _c.oilyPropertyParentInUpdatePanel = *rows[4];
    Image& price = Panel(c, "PriceObj", 30.0f, Color{1.0f, 1.0f, 1.0f, 0.08f});
    At(price, {0.5f, 0.0f}, {0.0f, 40.0f}, {280.0f, 90.0f});
    _c.gunPriceTxtInUpdateGunPanel =
        Amount(price.gameObject(), "Price", CoinSprite(), {230.0f, 56.0f}, 44, kGold);
    _c.priceObjInUpdateGunPanel = price.gameObject();

    Button& tryGun = Action(h, "TryGunBtn", "TRY FREE", kAction, 42);
    Place(tryGun, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-400.0f, 60.0f}, {320.0f, 110.0f});
    Image& video = UiFactory::CreateImage(tryGun.gameObject(), "VideoMark", Card(8.0f, kWhite), kWhite);
    // The top left corner of the mark is set 10 left of and 16 above the button's, so the badge
    // overhangs it.
    At(video, {0.0f, 1.0f}, {-10.0f, 16.0f}, {70.0f, 44.0f});
    Caption(video.gameObject(), "Ad", "AD", 24, kActionEdge).outline = false;
    Wire(tryGun, _c, &Controller::OnTryGunBtnClicked);
    Button& buy = Action(h, "BuyBtnInUpdatePanel", "BUY", kWarning, 46);
    Place(buy, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 60.0f}, {300.0f, 110.0f});
    Wire(buy, _c, &Controller::BuyBtnClickedInUpdatePanel);
    Button& use = Action(h, "UseGunBtnInUpdatePanel", "USE GUN", kGo, 46);
    // BUY and USE GUN share the bottom right corner, so whichever of them is active has to be the
    // only one.
    Place(use, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 60.0f}, {360.0f, 110.0f});
    Wire(use, _c, &Controller::UseGunBtnClicked);
    Button& close = Action(h, "HideUpdateGunHintPanelBtn", "X", kDanger, 48);
    At(close, {0.0f, 1.0f}, {40.0f, -40.0f}, {100.0f, 100.0f});
    Wire(close, _c, &Controller::HideUpdateGunHintPanelBtnClicked);
    _c.tryGunBtn = tryGun.gameObject();
    _c.buyBtnInUpdatePanel = buy.gameObject();
    _c.useGunBtnInUpdatePanel = use.gameObject();
    _c.updateGunHintPanel = h;
    // Hidden from the start; the children keep their own active state for when the controller
    // shows the view.
    h.SetActive(false);
}

// These sprites must be in place before any panel is built: rating marks, gun template, skin
// buttons and select button take theirs at build time, and an empty one would stay empty there
// until the controller replaces it.
void SetLooks(Controller& _c)
{
    _c.activeGunSprite = Card(26.0f, Color{0.20f, 0.42f, 0.80f, 1.0f}, 5.0f, Color{0.55f, 0.88f, 1.0f, 1.0f});
    _c.defaultGunSprite =
        Card(26.0f, Color{0.10f, 0.16f, 0.29f, 0.95f}, 2.0f, Color{0.26f, 0.36f, 0.56f, 1.0f});
    _c.activePropertySprite = Card(8.0f, kWater);
    _c.inActivePropertySprite = Card(8.0f, Color{1.0f, 1.0f, 1.0f, 0.14f});
    _c.activeSkinBtnSprite = Card(22.0f, Color{0.24f, 0.58f, 1.0f, 1.0f}, 3.0f, kWhite);
    _c.defaultSkinBtnSprite =
        Card(22.0f, Color{0.10f, 0.16f, 0.29f, 0.95f}, 2.0f, Color{0.30f, 0.42f, 0.62f, 1.0f});
    _c.defaultColorSkinBtn = kCaption;
    _c.selectBtnSprite = Card(30.0f, kGo);
    _c.unlockBtnSprite = Card(30.0f, kWarning);
    _c.selectBtnTextColor = Color{0.03f, 0.20f, 0.09f, 1.0f};
}

} // namespace

GunInventoryController& BuildGunInventory(Scene& _scene, const std::vector<GunData>& _guns)
{
    GameObject& root = _scene.CreateObject("GunInventory");
    Controller& c = root.AddComponent<Controller>();
    SetLooks(c);
    // The controller gets its models, materials and icons as functions, so it can fetch them by
    // name without knowing how they are made.
    c.gunModels = MakeGunDisplayPrefab;
    c.skinMaterials = GunDisplayMaterial;
    c.skinSprites = GunIconSprite;

    InventoryStage stage = BuildInventoryStage(root);
    c.inventoryCamera = stage.camera;
    c.gunInventoryPodiumObj = stage.podium;
    c.gunsSpawnParent = stage.gunsSpawnParent;

    Canvas& canvas = ScreenCanvas(_scene, "GunInventoryCanvas", kGunInventorySortingOrder);
    // Under the root, the stage and the canvas can be switched or removed as one object.
    canvas.gameObject().SetParent(&root, false);
    // The screen starts invisible while its objects stay active, as only the canvas component is
    // turned off.
    canvas.SetEnabled(false);
    c.inventoryCanvas = canvas;
    GameObject& top = canvas.gameObject();

    BuildTopBar(top, c);
    RectTransform& panel = UiFactory::CreateRect(top, "GunInventoryPanel");
    UiFactory::Stretch(panel);
    c.gunInventoryPanel = panel.gameObject();
    BuildGunList(panel.gameObject(), c);
    // Starting at 1 keeps the divisor in BuildDetails above zero when no gun has skins. Guns with
    // 3 and 5 skins give a row of 5 buttons; 11 would be cut to 8.
    int skins = 1;
    for (const GunData& gun : _guns)
    {
        skins = std::max(skins, static_cast<int>(gun.gunSkins.size()));
    }
    BuildDetails(panel.gameObject(), c, std::min(skins, kMaxSkinButtons));
    // These hang on the canvas beside the inventory panel, so they can show while that panel is
    // hidden.
    BuildUpdateGunHintPanel(top, c);
    BuildLockedPanel(top, c);
    BuildConfirmationPanel(top, c);
    BuildResponsePanel(top, c);
    return c;
}

} // namespace jetwash
