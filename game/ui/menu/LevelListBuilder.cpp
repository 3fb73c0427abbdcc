/*
 * Builds the level selection panels and the button template their lists are filled from.
 * BuildLevelPanels first puts the template, its height and the two background sprites into the
 * controller, then calls BuildPanel once for the mode list and once for the challenge list. Each
 * call records the parts it makes in a LevelListPanel, which later fills and updates them through
 * those pointers. The template's child order is shared with LevelListPanel, which finds the parts
 * by index.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "game/levels/LevelManager.h"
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
// The height is used twice: as the template's own size and, through levelPrefabHeight, as the row
// height handed to the controller. Keeping it in one constant stops the two from drifting apart.
constexpr Vector2 kLevelButton{600.0f, 150.0f};
// Holds a 600 wide button with 10 of padding on both sides and 20 to spare. The heading and the
// details column are also placed from this width.
constexpr float kListWidth = 640.0f;

// The level button: 0 the picture, 1 the lock overlay, 2 the name holder with the name, 3 the
// tick of a level played to its end (where a locked level shows its padlock).
void BuildLevelButton(GameObject& _root)
{
    RectTransform& rect = _root.AddComponent<RectTransform>();
    rect.SetSizeDelta(kLevelButton);
    // The background has no sprite yet; LevelListPanel::Fill gives each copy the inactive one and
    // Select swaps it.
    Button& button = UiFactory::AddButton(_root, nullptr, palette::kWhite);
    button.transition = Transition::Scale;
    button.pressedScale = 0.97f;
    button.GetComponent<Image>()->type = ImageType::Sliced;

    // The order in which these four children are created fixes their indices, which Dress and
    // Refresh rely on. A new part belongs after the tick.
    Image& picture = UiFactory::CreateImage(_root, "Picture");
    picture.raycastTarget = false;
    picture.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {194.0f, 122.0f});

    Image& lock =
        UiFactory::CreateImage(_root, "Lock", kit::Rounded(26.0f), Color{0.01f, 0.02f, 0.06f, 0.6f});
    lock.type = ImageType::Sliced;
    lock.raycastTarget = false;
    UiFactory::Stretch(*lock.rectTransform());
    Image& padlock = UiFactory::CreateImage(lock.gameObject(), "LockIcon", MenuIcon(MenuIconKind::Lock));
    padlock.raycastTarget = false;
    padlock.rectTransform()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {76.0f, 76.0f});
    lock.gameObject().SetActive(false);

    RectTransform& holder = UiFactory::CreateRect(_root, "NameHolder");
    // The name runs from 226 to 496 on a 600 wide button, between the picture that ends at 208 and
    // the tick or padlock that starts at 500. Longer names shrink to fit, down to size 26.
    holder.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {226.0f, 0.0f}, {-330.0f, 0.0f});
    Text& name = Caption(holder.gameObject(), "Name", "", 40, palette::kWhite, TextAnchor::MiddleLeft);
    name.bold = true;
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 26;
    UiFactory::Stretch(*name.rectTransform());

    Image& tick = UiFactory::CreateImage(_root, "Done", MenuIcon(MenuIconKind::Tick));
    tick.raycastTarget = false;
    // This is the same spot and size as the padlock, so the two would overlap if both were shown.
    // Fill never turns on both for one level.
    tick.rectTransform()->Set({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {76.0f, 76.0f});
    tick.gameObject().SetActive(false);
}

// Builds one level list's panel on the home canvas and points _list at its parts.
void BuildPanel(GameObject& _home, const std::string& _prefix, const std::string& _heading,
                MenuController& _menu, LevelListPanel& _list)
{
    RoundedRectStyle look;
    look.radius = 44.0f;
    look.fill = Color{0.05f, 0.09f, 0.18f, 0.98f};
    look.borderWidth = 3.0f;
    look.border = Color{0.36f, 0.6f, 1.0f, 0.45f};
    // The panel covers the mode cards with the backdrop; its glass card holds the list.
    Image& panel = UiFactory::CreateImage(_home, _prefix + "LevelPanel", MenuBackdrop());
    UiFactory::Stretch(*panel.rectTransform());
    _list.panel = &panel.gameObject();
    Image& card = UiFactory::CreateImage(panel.gameObject(), "Card", MakeRoundedRectSprite(look));
    card.type = ImageType::Sliced;
    // The insets keep the card clear of the top and bottom bars, which are on other canvases and
    // so take no space in this layout. The panel behind it still fills the whole canvas.
    UiFactory::Stretch(*card.rectTransform(),
                       RectOffset{60.0f, 60.0f, kTopBarHeight + 24.0f, kBottomBarHeight + 28.0f});
    GameObject& root = card.gameObject();

    Text& heading = Caption(root, "Heading", _heading, 56, palette::kWhite, TextAnchor::MiddleLeft);
    heading.bold = true;
    heading.outlineWidth = 3.0f;
    heading.resizeTextForBestFit = true; // one line beside the back button
    heading.resizeTextMinSize = 36;
    // The heading starts 20 after the back button, which ends at 130, and is 560 wide. Both are 90
    // high and 20 below the card's top, so they line up.
    heading.rectTransform()->Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {150.0f, -20.0f},
                                 {kListWidth - 80.0f, 90.0f});
    _list.headingTxt = &heading;
    Button& back = IconButton(root, _prefix + "LevelListBackBtn", MenuIconKind::Back, 90.0f);
    back.GetComponent<RectTransform>()->Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -20.0f},
                                            {90.0f, 90.0f});
    back.onClick.AddListener([&_menu] { _menu.LevelListBackBtnClicked(); });

    ScrollView list = UiFactory::CreateScrollView(root, "LevelList", false);
    // The list stretches with the card: 140 less height and a shift of 50 down leave 120 free at
    // the top, for the heading row that ends at 110, and 20 at the bottom.
    list.scroll.GetComponent<RectTransform>()->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {40.0f, -50.0f},
                                                   {kListWidth, -140.0f});
    list.column.padding = RectOffset{10.0f, 10.0f, 10.0f, 10.0f};
    list.column.spacing = 16.0f;
    // Buttons keep the template's height instead of being stretched by the layout; SetHeight
    // counts on this when it sizes the content from the number of rows.
    list.column.childControlHeight = false;
    _list.content = &list.content.gameObject();
    _list.contentVerticalLayout = &list.column;

    RectTransform& details = UiFactory::CreateRect(root, "Details");
    // Shift and width together put the column from 740 after the card's left edge to 20 before its
    // right edge. The list ends at 680, so 60 lie between them.
    details.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(kListWidth + 80.0f) * 0.5f, 0.0f},
                {-(kListWidth + 80.0f) - 40.0f, -60.0f});
    GameObject& right = details.gameObject();

    Image& frame =
        UiFactory::CreateImage(right, "PictureFrame", kit::Rounded(24.0f), Color{1.0f, 1.0f, 1.0f, 0.9f});
    frame.type = ImageType::Sliced;
    frame.raycastTarget = false;
    frame.rectTransform()->Set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {570.0f, 390.0f});
    Image& picture = UiFactory::CreateImage(frame.gameObject(), "Picture");
    picture.raycastTarget = false;
    UiFactory::Stretch(*picture.rectTransform(), RectOffset{10.0f, 10.0f, 10.0f, 10.0f});
    _list.levelRightSprite = &picture;

    Text& name = Caption(right, "LevelName", "", 54, palette::kWhite, TextAnchor::UpperLeft);
    name.bold = true;
    name.outlineWidth = 3.0f;
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 32;
    // Name and location start at 610, which is 40 after the 570 wide picture frame, and take the
    // rest of the column's width.
    name.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {610.0f, -10.0f}, {-610.0f, 140.0f});
    _list.rightLevelNameTxt = &name;
    Text& location = Caption(right, "Location", "", 36, palette::kCaption, TextAnchor::UpperLeft);
    location.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {610.0f, -170.0f},
                                  {-610.0f, 120.0f});
    _list.levelLocationTxt = &location;
    Text& description = Caption(right, "Description", "", 36, palette::kWhite, TextAnchor::UpperLeft);
    description.outline = false;
    description.resizeTextForBestFit = true;
    description.resizeTextMinSize = 24;
    // The text begins 420 below the top, 30 under the frame, and runs to the column's bottom. The
    // 480 left free on the right keep it clear of the start button, which reaches 430 in from that
    // edge.
    description.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -420.0f},
                                     {-480.0f, -420.0f});
    _list.levelDescriptionTxt = &description;

    Button& start = ActionButton(right, _prefix + "LevelStartBtn", "START", kGo, kGoEdge, 60);
    start.GetComponent<RectTransform>()->Set({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-10.0f, 10.0f},
                                             {420.0f, 130.0f});
    start.onClick.AddListener([&_menu] { _menu.StartBtnClicked(); });
    _list.levelStartBtn = &start.gameObject();

    Image& soon = UiFactory::CreateImage(right, _prefix + "LevelSoon", kit::Rounded(40.0f),
                                         Color{1.0f, 1.0f, 1.0f, 0.12f});
    soon.type = ImageType::Sliced;
    // The notice has exactly the start button's place and size, because Select shows one in place
    // of the other. Move or resize them together.
    soon.rectTransform()->Set({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-10.0f, 10.0f}, {420.0f, 130.0f});
    Text& soonText = Caption(soon.gameObject(), "Label", "COMING SOON", 44, palette::kCaption);
    soonText.bold = true;
    UiFactory::Stretch(*soonText.rectTransform());
    soon.gameObject().SetActive(false);
    _list.levelSoonTxt = &soon.gameObject();

    // The panel is built complete but switched off; LevelListPanel::Show turns it on.
    panel.gameObject().SetActive(false);
}
} // namespace

// Both panels draw on the one template and sprite pair stored here, so a change to the look
// reaches both lists.
void BuildLevelPanels(GameObject& _homeCanvas, MenuController& _menu, const LevelManager& _levels)
{
    _menu.levelPrefab = Prefab("LevelButton", BuildLevelButton);
    _menu.levelPrefabHeight = kLevelButton.y;
    RoundedRectStyle active;
    active.radius = 26.0f;
    active.fill = Color{0.24f, 0.58f, 1.0f, 1.0f};
    active.borderWidth = 4.0f;
    active.border = kGold;
    RoundedRectStyle idle;
    idle.radius = 26.0f;
    idle.fill = Color{1.0f, 1.0f, 1.0f, 0.1f};
    _menu.activeLevelSprite = MakeRoundedRectSprite(active);
    _menu.inactiveLevelSprite = MakeRoundedRectSprite(idle);

    // This heading starts empty because the panel isn't tied to one mode; headingTxt keeps it
    // reachable for setting the text later.
    BuildPanel(_homeCanvas, "Mode", "", _menu, _menu.modeLevels);
    // The index is checked against modesData before it is read, so without challenge data the
    // panel is still built, with a fixed heading.
    const size_t challenge = static_cast<size_t>(ModeType::ChallengeMode);
    BuildPanel(_homeCanvas, "ChallengeMode",
               challenge < _levels.modesData.size() ? _levels.modesData[challenge].modeName : "CHALLENGES",
               _menu, _menu.challengeLevels);
}

} // namespace jetwash::menu
