/*
 * Assembles the main menu in code: a home canvas with mode cards, a play button and level panels,
 * plus a top bar and a bottom tab bar on canvases of their own. BuildMainMenu creates the
 * MenuController first and passes it to each builder, which stores its widgets in the controller's
 * fields and wires clicks back to its methods. Cards and tabs are known to the controller by
 * index, so the order of creation is part of the contract. The click handlers hold the controller
 * by reference, so it must live as long as the buttons can be pressed.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/ShineEffect.h"
#include "game/levels/LevelManager.h"
#include "game/ui/MenuArt.h"
#include "game/ui/Palette.h"
#include "game/ui/WidgetKit.h"
#include "game/ui/menu/MenuBackKey.h"
#include "game/ui/menu/MenuBuilder.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/menu/MenuParts.h"

namespace jetwash
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using namespace jetwash::menu;
using Image = engine::ui::Image;

namespace
{
// Card size and gap feed both the row's width and each card's position, so a change here keeps the
// row centred. Five cards take 1694 units across.
constexpr Vector2 kModeCard{310.0f, 440.0f};
constexpr float kModeSpacing = 36.0f;

// The cards' colours, in ModeType order.
constexpr Color kModeColors[] = {
    {0.22f, 0.52f, 0.95f, 1.0f}, {0.93f, 0.45f, 0.16f, 1.0f}, {0.18f, 0.66f, 0.5f, 1.0f},
    {0.6f, 0.36f, 0.86f, 1.0f},  {0.9f, 0.3f, 0.5f, 1.0f},
};

// Makes one card per entry of kModeColors, not per entry of modesData. A card without mode data
// still appears, named "MODE " and its zero-based index, with 0 as its unlock level.
void BuildModeButtons(GameObject& _home, MenuController& _menu, const LevelManager& _levels)
{
    Text& title = Caption(_home, "ChooseMode", "CHOOSE A MODE", 56, palette::kCaption);
    title.bold = true;
    title.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 300.0f}, {1200.0f, 80.0f});
    const int count = static_cast<int>(std::size(kModeColors));
    // There is one gap fewer than there are cards: 310 * 5 + 36 * 4 = 1694.
    const float rowWidth = kModeCard.x * count + kModeSpacing * (count - 1);
    for (int m = 0; m < count; ++m)
    {
        const std::string name = static_cast<size_t>(m) < _levels.modesData.size()
                                     ? _levels.modesData[static_cast<size_t>(m)].modeName
                                     : std::string("MODE ") + std::to_string(m);
        RoundedRectStyle cardLook;
        cardLook.radius = 36.0f;
        cardLook.fill = kModeColors[m];
        cardLook.borderWidth = 4.0f;
        cardLook.border = Color{1.0f, 1.0f, 1.0f, 0.55f};
        Button& button = UiFactory::CreateButton(_home, "HomePanelBtn" + std::to_string(m),
                                                 MakeRoundedRectSprite(cardLook), palette::kWhite);
        button.transition = Transition::Scale;
        button.GetComponent<Image>()->type = ImageType::Sliced;
        // Positions are card centres measured from the middle of the canvas. With five cards the
        // first is at -847 + 155 = -692, each next one 346 further right, and the third exactly at
        // 0.
        const float x =
            -rowWidth * 0.5f + kModeCard.x * 0.5f + (kModeCard.x + kModeSpacing) * static_cast<float>(m);
        button.GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -10.0f},
                                                  kModeCard);

        // 0: the picture, which shines; 1: the lock; 2: the name.
        // The mode's first level once its picture is drawn, the drawn subject before.
        Image& picture = UiFactory::CreateImage(button.gameObject(), "Picture", ModePicture(m));
        // The picture stays out of pointer hits, so a press on it goes to the card's button. The
        // lock and its icon are set the same way.
        picture.raycastTarget = false;
        picture.preserveAspect = true;
        picture.rectTransform()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -22.0f},
                                     {266.0f, 266.0f});
        ShineEffect& shine = picture.gameObject().AddComponent<ShineEffect>();
        // The effect is attached but off, so a card doesn't shine until something enables it.
        shine.SetEnabled(false);

        // The shade covers the whole card and uses the card's own corner radius of 36, so it
        // doesn't stick out at the corners. Change the two radii together.
        Image& lock = UiFactory::CreateImage(button.gameObject(), "Lock", kit::Rounded(36.0f),
                                             Color{0.02f, 0.04f, 0.1f, 0.62f});
        lock.type = ImageType::Sliced;
        lock.raycastTarget = false;
        UiFactory::Stretch(*lock.rectTransform());
        Image& padlock = UiFactory::CreateImage(lock.gameObject(), "LockIcon", MenuIcon(MenuIconKind::Lock));
        padlock.raycastTarget = false;
        padlock.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f},
                                     {130.0f, 130.0f});
        // The unlock level is read once and baked into the text here, so a later change to
        // modesData doesn't reach a card that is already built.
        const int unlockAt = static_cast<size_t>(m) < _levels.modesData.size()
                                 ? _levels.modesData[static_cast<size_t>(m)].levelToUnlock
                                 : 0;
        Caption(lock.gameObject(), "LockText", "LEVEL " + std::to_string(unlockAt), 36, palette::kWhite)
            .rectTransform()
            ->Set({0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {0.0f, 50.0f});
        lock.gameObject().SetActive(false);

        Text& label = Caption(button.gameObject(), "Name", name, 38, palette::kWhite);
        label.bold = true;
        label.outlineWidth = 3.0f;
        // The name's box is 30 narrower than the card and takes the space from 30 to 140 above its
        // bottom edge. The picture ends 288 below the top of the 440 high card, which leaves 12
        // between them.
        label.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {-30.0f, 110.0f});

        // m is captured by value, so each card keeps its own index after the loop has moved on.
        button.onClick.AddListener([&_menu, m] { _menu.OnHomePanelBtnsPressed(m); });
        // Cards are added in loop order, so position m in this list, the index sent by the click
        // and the mode's index in modesData all agree.
        _menu.homeScreenModeBtns.emplace_back(&button);
    }
}

// A big PLAY under the modes straight into the next story level, with the level's name beside it.
void BuildPlayButton(GameObject& _home, MenuController& _menu)
{
    // The button's top edge is at -318 + 56 = -262, which is 32 below the cards' bottom edge at
    // -10 - 220 = -230. Raising it or making the cards taller uses up that gap.
    Button& play = ActionButton(_home, "PlayNextLevel", "PLAY", kGo, kGoEdge, 56);
    play.GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -318.0f},
                                            {440.0f, 112.0f});
    play.onClick.AddListener([&_menu] { _menu.PlayNextLevelBtnClicked(); });
    Text& line = Caption(_home, "PlayNextLevelTxt", "", 34, palette::kCaption, TextAnchor::MiddleLeft);
    // The pivot is on the text's left edge, so the line starts at 250 and grows to the right
    // whatever its length. The button ends at 220, leaving a gap of 30.
    line.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {250.0f, -318.0f}, {640.0f, 60.0f});
    _menu.playNextLevelBtn = &play.gameObject();
    _menu.playNextLevelTxt = line;
}

// The bar has a canvas to itself, and topBarPanel points at that canvas's object, so the
// controller can switch the whole bar with one object.
void BuildTopBar(Scene& _scene, MenuController& _menu)
{
    Canvas& canvas = ScreenCanvas(_scene, "HomeTopBar", kHomeTopBarSortingOrder);
    GameObject& bar = canvas.gameObject();
    const TopBarParts top = TopBar(bar, "Strip", "JETWASH", Color{0.36f, 0.78f, 1.0f, 1.0f});
    Button& settings = IconButton(top.strip.gameObject(), "SettingBtn", MenuIconKind::Gear, 92.0f);
    settings.GetComponent<RectTransform>()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {80.0f, 0.0f},
                                                {92.0f, 92.0f});
    settings.onClick.AddListener([&_menu] { _menu.SettingBtnClicked(); });

    _menu.topBarPanel = &bar;
    _menu.menuTopCoinTxt = top.coins;
    _menu.menuTopTicketTxt = top.tickets;
}

// Adds one MenuScreens entry per tab, in tab order, and so must run before anything indexes
// gameMenuScreens. The entries get their button, logo and name here, but no canvas.
void BuildBottomBar(Scene& _scene, MenuController& _menu)
{
    Canvas& canvas = ScreenCanvas(_scene, "BottomBar", kBottomBarSortingOrder);
    Image& strip =
        UiFactory::CreateImage(canvas.gameObject(), "Strip", nullptr, Color{0.01f, 0.04f, 0.1f, 0.9f});
    strip.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                               {0.0f, kBottomBarHeight});
    Image& edge =
        UiFactory::CreateImage(strip.gameObject(), "Edge", nullptr, Color{0.36f, 0.78f, 1.0f, 0.5f});
    edge.raycastTarget = false;
    edge.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 3.0f});

    RoundedRectStyle active;
    active.radius = 34.0f;
    active.fill = kGold;
    RoundedRectStyle idle;
    idle.radius = 34.0f;
    idle.fill = Color{1.0f, 1.0f, 1.0f, 0.1f};
    // Both sprites are stored in the controller before the loop, because the tabs take their first
    // background from these fields. The same pair then serves for moving the mark to another tab.
    _menu.bottomBtnActiveImg = MakeRoundedRectSprite(active);
    _menu.bottomBtnDefaultImg = MakeRoundedRectSprite(idle);

    struct Tab
    {
        const char* label;
        MenuIconKind icon;
    };
    const Tab tabs[] = {
        {"HOME", MenuIconKind::Home}, {"GUNS", MenuIconKind::Gun}, {"SHOP", MenuIconKind::Shop}};
    const Vector2 size{330.0f, 104.0f};
    const float spacing = 40.0f;
    const int count = static_cast<int>(std::size(tabs));
    const float rowWidth = size.x * count + spacing * (count - 1);
    for (int i = 0; i < count; ++i)
    {
        // The mark decides the background sprite, the shine and the logo and name colour together;
        // a tab changed later needs all of them switched to look the same.
        const bool marked = i == 0; // home is on show at start
        Button& button = UiFactory::CreateButton(
            strip.gameObject(), "BottomBtn" + std::to_string(i),
            marked ? _menu.bottomBtnActiveImg : _menu.bottomBtnDefaultImg, palette::kWhite);
        button.transition = Transition::Scale;
        Image& background = *button.GetComponent<Image>();
        background.type = ImageType::Sliced;
        ShineEffect& shine = button.gameObject().AddComponent<ShineEffect>();
        shine.brightness = 0.45f;
        shine.SetEnabled(marked);
        // Three tabs take 330 * 3 + 40 * 2 = 1070, so their centres fall at -370, 0 and 370.
        const float x = -rowWidth * 0.5f + size.x * 0.5f + (size.x + spacing) * static_cast<float>(i);
        button.GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -4.0f}, size);
        const Color mark = marked ? _menu.bottomBtnActicveTxtColor : palette::kWhite;
        Image& logo = UiFactory::CreateImage(button.gameObject(), "Logo", MenuIcon(tabs[i].icon), mark);
        logo.raycastTarget = false;
        logo.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {80.0f, 0.0f}, {70.0f, 70.0f});
        Text& name =
            UiFactory::CreateText(button.gameObject(), "Name", tabs[i].label, 42, TextAnchor::MiddleLeft);
        name.bold = true;
        name.SetColor(mark);
        // The name starts at 140, clear of the logo that ends at 115, and is 330 - 150 = 180 wide,
        // which leaves 10 at the tab's right end.
        name.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {140.0f, 0.0f}, {-150.0f, 0.0f});
        button.onClick.AddListener([&_menu, i] { _menu.OnBottomBtnPressed(i); });

        MenuScreens screen;
        screen.bottomBtnRef = background;
        screen.btnLogoRef = logo;
        screen.btnNameText = name;
        _menu.gameMenuScreens.push_back(screen);
    }
}
} // namespace

// The controller sits on the home canvas object itself, so it shares the lifetime of the widgets
// under it. It has to exist before the builders run, as they all write into it.
MenuController& BuildMainMenu(Scene& _scene, const LevelManager& _levels)
{
    GameObject& cameraObject = _scene.CreateObject("HomeCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color{0.03f, 0.09f, 0.19f, 1.0f};

    Canvas& canvas = ScreenCanvas(_scene, "HomeCanvas", kHomeSortingOrder);
    GameObject& home = canvas.gameObject();
    MenuController& menu = home.AddComponent<MenuController>();
    menu.homeCamera = &cameraObject;
    _scene.CreateObject("MenuBackKey").AddComponent<MenuBackKey>();

    Image& backdrop = UiFactory::CreateImage(home, "Backdrop", MenuBackdrop());
    UiFactory::Stretch(*backdrop.rectTransform());
    BuildModeButtons(home, menu, _levels);
    BuildPlayButton(home, menu);
    // The level panels come after the cards and the play button because they are full-size
    // siblings that must cover them when shown.
    BuildLevelPanels(home, menu, _levels);
    BuildTopBar(_scene, menu);
    BuildBottomBar(_scene, menu);
    // Needs BuildBottomBar to have run, since that fills gameMenuScreens; before it, index 0 would
    // be out of range. Entry 0 is the HOME tab, whose screen is this canvas.
    menu.gameMenuScreens[0].screenCanvasRef = &home;
    BuildMenuModals(_scene, menu);
    return menu;
}

} // namespace jetwash
