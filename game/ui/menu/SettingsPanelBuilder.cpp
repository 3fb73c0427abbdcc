/*
 * Builds two modal panels, settings and level locked, on one shared canvas and wires them to the
 * menu controller. Row helpers lay out an icon and a name, add the control on the right and hand
 * back whatever the menu has to update later. The panel builders store those pieces in the
 * controller's fields, bind each button to a controller method and leave the panel inactive. The
 * listeners capture the controller by reference, so it has to live as long as the buttons can be
 * clicked.
 */
#include "engine/core/GameObject.h"
#include "game/ui/Palette.h"
#include "game/ui/WidgetKit.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/menu/MenuParts.h"

namespace jetwash::menu
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using Image = engine::ui::Image;

namespace
{
// Over the bottom bar, under the overlay's loading and response panels.
constexpr int kModalSortingOrder = 30;

// One row of the settings card, the icon and name on its left; its control goes on the right.
GameObject& SettingRow(GameObject& _card, const std::string& _name, const std::string& _label,
                       MenuIconKind _icon, float _y)
{
    RectTransform& rect = UiFactory::CreateRect(_card, _name + "Row");
    // The row hangs from the card's top edge and is 120 narrower than the card: 780 wide on the
    // 900 settings card. _y is negative and measures down to the row's top.
    rect.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, _y}, {-120.0f, 120.0f});
    GameObject& row = rect.gameObject();
    Image& icon = UiFactory::CreateImage(row, "Icon", MenuIcon(_icon), palette::kCaption);
    // The icon is decoration, so it must not take touches.
    icon.raycastTarget = false;
    icon.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f});
    Text& label = Caption(row, "Label", _label, 50, palette::kWhite, TextAnchor::MiddleLeft);
    label.bold = true;
    // The label stretches with the row, starting 120 in to clear the 84 wide icon. In a 780 row it
    // is 780 - 360 = 420 wide, so it ends 240 before the right edge.
    label.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {120.0f, 0.0f}, {-360.0f, 0.0f});
    return row;
}

// A row with a switch, whose button is returned.
Button& SwitchRow(GameObject& _card, const std::string& _name, const std::string& _label, MenuIconKind _icon,
                  float _y)
{
    GameObject& row = SettingRow(_card, _name, _label, _icon, _y);
    // The "on" picture is just the starting face; the menu receives this button's image and both
    // switch sprites in BuildSettingPanel, so it can change the face.
    Button& toggle = UiFactory::CreateButton(row, _name + "Btn", SwitchSprite(true), palette::kWhite);
    toggle.transition = Transition::Scale;
    toggle.GetComponent<RectTransform>()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                                              {200.0f, 100.0f});
    return toggle;
}

// The look sensitivity row: icon, name, and - value + on the right. Returns the value's text.
Text& SensitivityRow(GameObject& _card, MenuController& _menu, float _y)
{
    GameObject& row = SettingRow(_card, "LookSensitivity", "LOOK", MenuIconKind::Gear, _y);

    // Makes one square button, with _x as the offset of its right edge from the row's right edge.
    // The lambda captures the row by reference, which is fine because it is used only inside this
    // function.
    const auto step = [&](const std::string& _name, const std::string& _sign, float _x)
    {
        Button& button = ActionButton(row, _name, _sign, palette::kAction, palette::kActionEdge, 56);
        button.GetComponent<RectTransform>()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {_x, 0.0f},
                                                  {100.0f, 100.0f});
        return &button;
    };
    step("LookSensitivityDownBtn", "-", -220.0f)
        ->onClick.AddListener([&_menu] { _menu.LookSensitivityDownBtnClicked(); });
    step("LookSensitivityUpBtn", "+", 0.0f)
        ->onClick.AddListener([&_menu] { _menu.LookSensitivityUpBtnClicked(); });
    // The text starts empty and is returned for the menu to fill. Counting from the row's right
    // edge, "+" takes 0 to 100, the value 100 to 220 and "-" 220 to 320, so the three touch
    // without overlapping. Changing one width means moving its neighbours.
    Text& value = Caption(row, "LookSensitivityTxt", "", 56, palette::kWhite);
    value.bold = true;
    value.rectTransform()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-100.0f, 0.0f}, {120.0f, 100.0f});
    return value;
}

// The privacy row: icon, name, and a button that opens the advert consent's options.
Button& PrivacyRow(GameObject& _card, MenuController& _menu, float _y)
{
    GameObject& row = SettingRow(_card, "Privacy", "PRIVACY", MenuIconKind::Lock, _y);
    Button& options = ActionButton(row, "PrivacyBtn", "OPTIONS", palette::kAction, palette::kActionEdge, 40);
    options.GetComponent<RectTransform>()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                                               {320.0f, 100.0f});
    // The row only forwards the click; the button is returned so that the menu can keep it in
    // privacyBtn.
    options.onClick.AddListener([&_menu] { _menu.PrivacyBtnClicked(); });
    return options;
}

// The graphics row: icon, name, and a button that moves the setting on, showing it. Returns the
// button's text.
Text& GraphicsRow(GameObject& _card, MenuController& _menu, float _y)
{
    GameObject& row = SettingRow(_card, "Graphics", "GRAPHICS", MenuIconKind::Gear, _y);
    Button& choice = ActionButton(row, "GraphicsBtn", "AUTO", palette::kAction, palette::kActionEdge, 40);
    choice.GetComponent<RectTransform>()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                                              {320.0f, 100.0f});
    choice.onClick.AddListener([&_menu] { _menu.GraphicsBtnClicked(); });
    // ActionButton returns the button, not its label, so the text is looked up beneath it. This
    // relies on the button having a text child, since the result is dereferenced unchecked. "AUTO"
    // is a first label that the menu can overwrite through this reference.
    return *choice.gameObject().GetComponentInChildren<Text>();
}

void BuildSettingPanel(GameObject& _canvas, MenuController& _menu)
{
    // ModalCard returns the inner card, but the object to show and hide is its parent. Switching
    // off the card alone would leave the parent on screen.
    GameObject* card = &ModalCard(_canvas, "SettingPanel", {900.0f, 980.0f}).gameObject();
    GameObject& panel = *card->parent();
    Text& title = Caption(*card, "Title", "SETTINGS", 64, palette::kWhite);
    title.bold = true;
    title.outlineWidth = 3.0f;
    // The title is 200 narrower than the card, 100 on each side, which keeps it clear of the close
    // button in the corner.
    title.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {-200.0f, 90.0f});
    Button& close = IconButton(*card, "HideSettingPanelBtn", MenuIconKind::Close, 90.0f);
    // The pivot is the button's centre, placed 30 in from the corner. Half of 90 is 45, so the
    // button sticks out 15 past the card's top and right edges.
    close.GetComponent<RectTransform>()->Set({1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-30.0f, -30.0f},
                                             {90.0f, 90.0f});
    close.GetComponent<Image>()->SetColor(kDanger);
    close.onClick.AddListener([&_menu] { _menu.HideSettingPanelBtnClicked(); });

    // Rows are 120 high and start 125 apart, which leaves a gap of 5. The last one starts at 660
    // and ends at 780 below the card's top. The quit button reaches 50 + 120 = 170 up from the
    // bottom, which is 810 down on a 980 card, so 30 is free. Another row needs a taller card.
    Button& music = SwitchRow(*card, "Music", "MUSIC", MenuIconKind::Music, -160.0f);
    music.onClick.AddListener([&_menu] { _menu.MusicBtnClicked(); });
    Button& sound = SwitchRow(*card, "Sound", "SOUND", MenuIconKind::Sound, -285.0f);
    sound.onClick.AddListener([&_menu] { _menu.SoundBtnClicked(); });
    _menu.lookSensitivityTxt = SensitivityRow(*card, _menu, -410.0f);
    _menu.graphicsTxt = GraphicsRow(*card, _menu, -535.0f);
    _menu.privacyBtn = &PrivacyRow(*card, _menu, -660.0f);

    Button& quit = ActionButton(*card, "QuitGameBtn", "QUIT GAME", kDanger, kDangerEdge, 48);
    quit.GetComponent<RectTransform>()->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 50.0f},
                                            {440.0f, 120.0f});
    quit.onClick.AddListener([&_menu] { _menu.QuitGameBtnClicked(); });

    // From here on the controller can reach the panel and the parts it changes. The switch images
    // are taken from the buttons themselves, so setting a sprite on them changes what the player
    // sees.
    _menu.settingPanel = &panel;
    _menu.audioOnSprite = SwitchSprite(true);
    _menu.audioOffSprite = SwitchSprite(false);
    _menu.musicImg = music.GetComponent<Image>();
    _menu.soundImg = sound.GetComponent<Image>();
    // Deactivated last, once all the children exist and the fields are set.
    panel.SetActive(false);
}

// The pieces are stacked by hand on the 520 high card. Measured from its top, the padlock takes 20
// to 140, the title 150 to 230, the message 240 to 360 and the button 370 to 480. With gaps of
// only 10, making one piece taller means moving the others.
void BuildLockedPanel(GameObject& _canvas, MenuController& _menu)
{
    GameObject* card = &ModalCard(_canvas, "LevelLockedPanel", {980.0f, 520.0f}).gameObject();
    GameObject& panel = *card->parent();
    Image& padlock = UiFactory::CreateImage(*card, "LockIcon", MenuIcon(MenuIconKind::Lock), kGold);
    padlock.raycastTarget = false;
    padlock.rectTransform()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -80.0f}, {120.0f, 120.0f});
    Text& title = Caption(*card, "Title", "LOCKED", 60, palette::kWhite);
    title.bold = true;
    title.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -150.0f}, {-100.0f, 80.0f});
    // Left empty here; the controller gets this text in levelLockedPanelMsgTxt and can write the
    // reason for the lock before showing the panel.
    Text& message = Caption(*card, "Message", "", 40, palette::kCaption);
    message.rectTransform()->Set({0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {-140.0f, 120.0f});
    Button& ok =
        ActionButton(*card, "HideLevelLockedPanelBtn", "OK", palette::kAction, palette::kActionEdge, 52);
    ok.GetComponent<RectTransform>()->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f},
                                          {320.0f, 110.0f});
    ok.onClick.AddListener([&_menu] { _menu.HideLevelLockedPanel(); });

    _menu.levelLockedPanel = &panel;
    _menu.levelLockedPanelMsgTxt = message;
    panel.SetActive(false);
}
} // namespace

// Both builders leave their panel inactive, so the canvas shows nothing until the controller
// activates one.
void BuildMenuModals(Scene& _scene, MenuController& _menu)
{
    Canvas& canvas = ScreenCanvas(_scene, "MenuModals", kModalSortingOrder);
    BuildSettingPanel(canvas.gameObject(), _menu);
    BuildLockedPanel(canvas.gameObject(), _menu);
}

} // namespace jetwash::menu
