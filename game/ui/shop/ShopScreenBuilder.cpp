/*
 * Builds the shop's object tree once, closed, and hands its parts to a ShopManager placed on the
 * canvas's own object. BuildShop creates the manager first because the helpers below write what
 * they build straight into its fields. Category buttons, panels, strips and layout groups are
 * linked by index alone, so entry k of each vector must mean the same category. The manager's
 * strips are left empty here; BuildCard is the recipe for the cards that go into them, and its
 * child order is a contract with the manager.
 */
#include "game/ui/shop/ShopScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ShineEffect.h"
#include "game/ui/Palette.h"
#include "game/ui/WidgetKit.h"
#include "game/ui/shop/ShopManager.h"

namespace jetwash
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using Image = engine::ui::Image;

namespace
{
// The template's size, whose width is also given to the manager, so the card and the strip widths
// computed from it change together.
constexpr Vector2 kCard{400.0f, 560.0f};
// Measured down from the canvas's top edge; the panels start below the row by using this same
// value.
constexpr float kCategoryRowTop = kTopBarHeight + 30.0f;
constexpr Vector2 kCategoryButton{320.0f, 96.0f};

// 0 heading holder, 1 centre picture, 2 amount holder, 3 price area (unused, inactive),
// 4 free badge (inactive). The template's own texts are a hand-made bundle's.
void BuildCard(GameObject& _root)
{
    _root.AddComponent<RectTransform>().SetSizeDelta(kCard);
    RoundedRectStyle look;
    look.radius = 40.0f;
    look.fill = Color{0.08f, 0.14f, 0.28f, 0.96f};
    look.borderWidth = 4.0f;
    look.border = Color{0.4f, 0.68f, 1.0f, 0.7f};
    Button& button = UiFactory::AddButton(_root, MakeRoundedRectSprite(look), palette::kWhite);
    button.transition = Transition::Scale;
    button.pressedScale = 0.96f;

    // Children are found by position, so a new piece must be added after the badge or the
    // manager's indices shift. Stretched across the card's top with a size of -36, the holder is
    // 400 - 36 = 364 wide and lies 18 to 108 below the top edge.
    Image& headingHolder =
        UiFactory::CreateImage(_root, "HeadingHolder", kit::Rounded(30.0f), Color{0.24f, 0.58f, 1.0f, 1.0f});
    headingHolder.type = ImageType::Sliced;
    headingHolder.raycastTarget = false;
    headingHolder.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f},
                                       {-36.0f, 90.0f});
    Text& heading = Caption(headingHolder.gameObject(), "Heading", "MEGA BUNDLE", 38, palette::kWhite);
    heading.bold = true;
    // Longer headings shrink from 38 to no less than 24 to stay within the holder, which is 14
    // narrower on each side for the text.
    heading.resizeTextForBestFit = true;
    heading.resizeTextMinSize = 24;
    UiFactory::Stretch(*heading.rectTransform(), RectOffset{14.0f, 14.0f, 0.0f, 0.0f});

    // Centred 10 below the card's middle, the picture covers 180 to 400 from the top, between the
    // badge's place and the amount holder, which starts at 440.
    Image& picture = UiFactory::CreateImage(_root, "CenterPicture", MenuIcon(MenuIconKind::Gift));
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    picture.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {220.0f, 220.0f});

    Image& amountHolder = UiFactory::CreateImage(_root, "AmountHolder", kit::Rounded(34.0f), kGo);
    amountHolder.type = ImageType::Sliced;
    amountHolder.raycastTarget = false;
    amountHolder.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f},
                                      {-48.0f, 96.0f});
    Text& amount = Caption(amountHolder.gameObject(), "Amount", "GET REWARDS", 36, palette::kWhite);
    amount.bold = true;
    amount.resizeTextForBestFit = true;
    amount.resizeTextMinSize = 22;
    UiFactory::Stretch(*amount.rectTransform(), RectOffset{12.0f, 12.0f, 0.0f, 0.0f});

    Image& price = UiFactory::CreateImage(_root, "PriceArea", kit::Rounded(20.0f), Color{0, 0, 0, 0.4f});
    price.raycastTarget = false;
    price.rectTransform()->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 130.0f}, {200.0f, 50.0f});
    // Inactive but still a child, which keeps the badge at index 4.
    price.gameObject().SetActive(false);

    Image& badge =
        UiFactory::CreateImage(_root, "FreeBadge", kit::Rounded(26.0f), Color{0.95f, 0.3f, 0.4f, 1.0f});
    badge.type = ImageType::Sliced;
    badge.raycastTarget = false;
    // The pivot is the badge's middle, so it spans 150 - 28 = 122 to 178 below the card's top,
    // fitting between the heading (ending at 108) and the picture (starting at 180).
    badge.rectTransform()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -150.0f}, {330.0f, 56.0f});
    Image& badgeIcon = UiFactory::CreateImage(badge.gameObject(), "Icon", MenuIcon(MenuIconKind::Play));
    badgeIcon.raycastTarget = false;
    badgeIcon.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {40.0f, 40.0f});
    Text& badgeText = Caption(badge.gameObject(), "Text", "FREE", 30, palette::kWhite);
    badgeText.bold = true;
    // Room for the icon: 330 - 70 leaves 260 of width, and the shift of 26 puts the text's left
    // edge at 35 + 26 = 61, past the icon's right edge at 14 + 40 = 54.
    badgeText.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {26.0f, 0.0f}, {-70.0f, 0.0f});
    badge.gameObject().AddComponent<ShineEffect>().brightness = 0.5f;
    badge.gameObject().SetActive(false);
}

// Takes the count texts from the parts TopBar returns, so the manager writes into the bar itself.
// The strip has its own active flag and starts off, separately from the canvas.
void BuildTopBar(GameObject& _canvas, ShopManager& _shop)
{
    const TopBarParts top = TopBar(_canvas, "ShopTopBar", "SHOP", kGold);
    Image& icon = UiFactory::CreateImage(top.strip.gameObject(), "Icon", MenuIcon(MenuIconKind::Shop), kGold);
    icon.raycastTarget = false;
    icon.rectTransform()->Set({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {80.0f, 0.0f}, {80.0f, 80.0f});
    _shop.topBarShopPanel = &top.strip.gameObject();
    _shop.coinTxtInShopPanel = top.coins;
    _shop.ticketTxtInShopPanel = top.tickets;
    top.strip.gameObject().SetActive(false);
}

// A panel with one strip of cards that scrolls sideways.
void BuildCategoryPanel(GameObject& _canvas, ShopManager& _shop, int _index)
{
    RectTransform& panel = UiFactory::CreateRect(_canvas, "ShopCategoryPanel" + std::to_string(_index));
    // The top inset clears the bar, the button row and a gap of 20; the bottom inset does the same
    // for the bottom bar.
    UiFactory::Stretch(
        panel, RectOffset{0.0f, 0.0f, kCategoryRowTop + kCategoryButton.y + 20.0f, kBottomBarHeight + 20.0f});
    // Invisible through its zero alpha, it gives the whole panel a surface to drag on, including
    // the gaps between cards.
    Image& hitArea = UiFactory::AddImage(panel.gameObject(), nullptr, Color{1.0f, 1.0f, 1.0f, 0.0f});
    (void)hitArea;
    RectTransform& viewport = UiFactory::CreateRect(panel.gameObject(), "Viewport");
    UiFactory::Stretch(viewport);
    viewport.gameObject().AddComponent<RectMask2D>();
    RectTransform& strip = UiFactory::CreateRect(viewport.gameObject(), "Strip");
    // Pinned to the viewport's left edge at full height with the pivot on that edge, so the strip
    // grows to the right. Its width starts at zero and has to be set for the cards: three need 80
    // + 3 * 400 + 2 * 44 + 80 = 1448.
    strip.Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    HorizontalLayoutGroup& row = strip.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.padding = RectOffset{80.0f, 80.0f, 0.0f, 0.0f};
    row.spacing = 44.0f;
    row.childAlignment = TextAnchor::MiddleLeft;
    ScrollRect& scroll = panel.gameObject().AddComponent<ScrollRect>();
    scroll.viewport = &viewport;
    scroll.content = &strip;
    scroll.horizontal = true;
    scroll.vertical = false;
    // Appended in step, so the builder must be called once per category in ascending order for
    // positions to equal _index.
    _shop.shopCategoriesContent.emplace_back(&strip.gameObject());
    _shop.shopContentHorizontalLayout.emplace_back(&row);
    _shop.shopCategoriesPanel.emplace_back(&panel.gameObject());
    panel.gameObject().SetActive(_index == 0); // "all" is on show until a category is picked
}

// Lays the buttons out as one centred row and stores both background sprites in the manager for
// later selection changes. Button 0 starts in the selected look, matching the manager's initial
// categorySelected and the one panel left active.
void BuildCategoryButtons(GameObject& _canvas, ShopManager& _shop)
{
    RoundedRectStyle active;
    active.radius = 32.0f;
    active.fill = kGold;
    RoundedRectStyle idle;
    idle.radius = 32.0f;
    idle.fill = Color{1.0f, 1.0f, 1.0f, 0.12f};
    _shop.selectionActiveBtnSprite = MakeRoundedRectSprite(active);
    _shop.selectionInActiveBtnSprite = MakeRoundedRectSprite(idle);
    // One label per category, in index order; a larger count without a new label here would leave
    // a null pointer in the array.
    const char* labels[kShopCategoryCount] = {"ALL", "COINS", "TICKETS"};
    const float spacing = 30.0f;
    const float rowWidth = kCategoryButton.x * kShopCategoryCount + spacing * (kShopCategoryCount - 1);
    for (int k = 0; k < kShopCategoryCount; ++k)
    {
        const bool selected = k == 0;
        Button& button = UiFactory::CreateButton(
            _canvas, "CategorySelectedBtn" + std::to_string(k),
            selected ? _shop.selectionActiveBtnSprite : _shop.selectionInActiveBtnSprite, palette::kWhite);
        button.transition = Transition::Scale;
        // Centre of button k, measured from the canvas's middle. With three buttons the row is 3 *
        // 320 + 2 * 30 = 1020 wide, which gives -350, 0 and 350.
        const float x = -rowWidth * 0.5f + kCategoryButton.x * 0.5f +
                        (kCategoryButton.x + spacing) * static_cast<float>(k);
        button.GetComponent<RectTransform>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                                  {x, -kCategoryRowTop}, kCategoryButton);
        Text& label = UiFactory::CreateText(button.gameObject(), "Label", labels[k], 42);
        label.bold = true;
        label.SetColor(selected ? Color{0.0f, 0.0f, 0.0f, 1.0f} : Color{0.79f, 0.8f, 0.8f, 1.0f});
        UiFactory::Stretch(*label.rectTransform());
        // k is copied because the loop variable is gone when the click comes. The manager is held
        // by reference, and sits on the canvas object that is the button's parent.
        button.onClick.AddListener([&_shop, k] { _shop.CategorySelected(k); });
        _shop.shopCategoiesBtn.emplace_back(&button.gameObject());
    }
}
} // namespace

// Takes the categories by value and moves them into the manager, which owns them from then on. The
// returned reference is to a component owned by the scene object, not by the caller.
ShopManager& BuildShop(Scene& _scene, std::vector<ShopCategories> _categories)
{
    Canvas& canvas = ScreenCanvas(_scene, "ShopCanvas", kShopSortingOrder);
    GameObject& root = canvas.gameObject();
    ShopManager& shop = root.AddComponent<ShopManager>();
    shop.shopCanvas = canvas;
    shop.shopCategories = std::move(_categories);
    shop.shopContentPrefab = Prefab("ShopCard", BuildCard);
    shop.shopContentPrefabWidth = kCard.x;
    shop.centerCoinSprite = MenuIcon(MenuIconKind::Coin);
    shop.centerTicketSprite = MenuIcon(MenuIconKind::Ticket);

    GameObject& cameraObject = root.CreateChild("ShopCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color{0.04f, 0.07f, 0.16f, 1.0f};
    // Off while the shop is closed, so its solid background does not clear the picture of the
    // menu's camera.
    cameraObject.SetActive(false);
    shop.shopCamera = &cameraObject;

    // Created before the other widgets, so as the earliest sibling it is drawn behind them.
    Image& backdrop =
        UiFactory::CreateImage(root, "Backdrop", MenuBackdrop(), Color{1.0f, 0.92f, 0.85f, 1.0f});
    UiFactory::Stretch(*backdrop.rectTransform());
    BuildTopBar(root, shop);
    BuildCategoryButtons(root, shop);
    for (int k = 0; k < kShopCategoryCount; ++k)
    {
        BuildCategoryPanel(root, shop, k);
    }
    // Only the canvas component is disabled; the object stays active, since it also carries the
    // manager.
    canvas.SetEnabled(false);
    return shop;
}

} // namespace jetwash
