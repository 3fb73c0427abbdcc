#pragma once

// The widgets every screen of the game builds with (the HUD, the menus, the gun inventory, the
// shop and the overlay), in the colours of game/ui/Palette.h: a root canvas that keeps the whole
// 1920 x 1080 layout on screen from 4:3 to 21:9, rounded cards, outlined captions, the coin and
// ticket counters of the top bars, pill and round buttons and a modal card (showing and hiding
// is in engine/core/Shown.h). Buttons are named after their handler.

#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/MenuArt.h"
#include "game/ui/Palette.h"

#include <string>

namespace engine
{
class Scene;
}

namespace jetwash::kit
{

// Sorting orders of the main menu's screens: home below its top bar, the screens from the bottom bar
// over both, the bottom bar over every screen, and the overlay (50) over everything.
inline constexpr int kHomeSortingOrder = 0;
inline constexpr int kHomeTopBarSortingOrder = 5;
inline constexpr int kShopSortingOrder = 8;
inline constexpr int kBottomBarSortingOrder = 20;

inline constexpr float kTopBarHeight = 120.0f;
inline constexpr float kBottomBarHeight = 140.0f;

// A root canvas laid out for 1920 x 1080 that shows all of it on any screen shape (ReferenceFit).
engine::ui::Canvas& ScreenCanvas(engine::Scene& _scene, const std::string& _name, int _sortingOrder);

// A nine-sliced rounded rectangle (cached by the sprite factory, so cheap to ask again), and one
// with its own fill and an optional border.
engine::ui::SpriteRef Rounded(float _radius);
engine::ui::SpriteRef Card(float _radius, const engine::Color& _fill, float _border = 0.0f,
                           const engine::Color& _edge = palette::kWhite);

// Outlined text.
engine::ui::Text& Caption(engine::GameObject& _parent, const std::string& _name, const std::string& _text,
                          int _size, const engine::Color& _color = palette::kWhite,
                          engine::ui::TextAnchor _alignment = engine::ui::TextAnchor::MiddleCenter);

// A counter pill: icon on the left, the number on the right. Returns the number's text.
engine::ui::Text& Counter(engine::GameObject& _parent, const std::string& _name, MenuIconKind _icon);

// A screen's top bar: a dark strip across the top of a 1920 x 1080 canvas with the title at its
// left (room for an icon or button before it, centred 80 in) and the coin and ticket counters at
// its right, in the same places on every screen.
struct TopBarParts
{
    engine::ui::Image& strip;
    engine::ui::Text& coins;
    engine::ui::Text& tickets;
};
TopBarParts TopBar(engine::GameObject& _parent, const std::string& _name, const std::string& _title,
                   const engine::Color& _titleColor);

// A raised pill with a bold label (and an icon before it, unless none).
engine::ui::Button& ActionButton(engine::GameObject& _parent, const std::string& _name,
                                 const std::string& _label, const engine::Color& _face,
                                 const engine::Color& _edge, int _fontSize = 52);

// A round glass button with a white icon.
engine::ui::Button& IconButton(engine::GameObject& _parent, const std::string& _name, MenuIconKind _icon,
                               float _size);

// How a modal card looks: the dimmer behind it; the card's corner radius, the colour drawn into
// its sprite (_fill, with an optional border) and the tint over it; a soft shadow _shadowMargin
// bigger than the card (none when _shadowBlur is 0). The default is the main menu's glass card.
struct ModalLook
{
    engine::Color dim = palette::kDim;
    float radius = 40.0f;
    engine::Color fill = palette::kModalCard;
    engine::Color tint = palette::kWhite;
    float border = 3.0f;
    engine::Color edge = palette::kModalEdge;
    float shadowBlur = 30.0f;
    float shadowMargin = 60.0f;
};

// A full-screen dimmer that swallows touches, with a centred card of the size. Returns the card;
// the dimmer, its parent, is the panel that shows and hides.
engine::ui::Image& ModalCard(engine::GameObject& _parent, const std::string& _name, engine::Vector2 _size,
                             const ModalLook& _look = {});

} // namespace jetwash::kit
