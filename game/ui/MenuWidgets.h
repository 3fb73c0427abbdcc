#pragma once

// Small pieces the menu screens share, in the game's look (game/ui/UiStyle.h): a root canvas
// that keeps the whole 1920 x 1080 layout on screen from 4:3 to 21:9, captions, the coin and ticket counters
// of the top bars, and a big pill-shaped action button. Buttons are named after their handler.

#include "engine/ui/UiFactory.h"
#include "game/ui/MenuArt.h"

#include <string>

namespace engine
{
class Scene;
}

namespace jetwash::menu
{

// Sorting orders of the menu screens: home below its top bar, the screens from the bottom bar
// over both, the bottom bar over every screen, and the overlay (50) over everything.
inline constexpr int kHomeSortingOrder = 0;
inline constexpr int kHomeTopBarSortingOrder = 5;
inline constexpr int kShopSortingOrder = 8;
inline constexpr int kBottomBarSortingOrder = 20;

inline constexpr float kTopBarHeight = 120.0f;
inline constexpr float kBottomBarHeight = 140.0f;

inline constexpr engine::Color kGold{1.0f, 0.8f, 0.22f, 1.0f};
inline constexpr engine::Color kGo{0.2f, 0.78f, 0.42f, 1.0f};
inline constexpr engine::Color kGoEdge{0.08f, 0.5f, 0.25f, 1.0f};
inline constexpr engine::Color kDanger{0.9f, 0.28f, 0.26f, 1.0f};
inline constexpr engine::Color kDangerEdge{0.6f, 0.12f, 0.12f, 1.0f};
inline constexpr engine::Color kDim{0.0f, 0.02f, 0.06f, 0.7f};

// A root canvas laid out for 1920 x 1080 that shows all of it on any screen shape (ReferenceFit).
engine::ui::Canvas& ScreenCanvas(engine::Scene& _scene, const std::string& _name, int _sortingOrder);

engine::ui::Text& Caption(engine::GameObject& _parent, const std::string& _name, const std::string& _text,
                          int _size, const engine::Color& _color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f},
                          engine::ui::TextAnchor _alignment = engine::ui::TextAnchor::MiddleCenter);

// A counter pill: icon on the left, the number on the right. Returns the number's text.
engine::ui::Text& Counter(engine::GameObject& _parent, const std::string& _name, MenuIconKind _icon);

// A raised pill with a bold label (and an icon before it, unless none).
engine::ui::Button& ActionButton(engine::GameObject& _parent, const std::string& _name,
                                 const std::string& _label, const engine::Color& _face,
                                 const engine::Color& _edge, int _fontSize = 52);

// A round glass button with a white icon.
engine::ui::Button& IconButton(engine::GameObject& _parent, const std::string& _name, MenuIconKind _icon,
                               float _size);

// A full-screen dimmer that swallows touches, with a centred glass card of the size.
engine::GameObject& ModalCard(engine::GameObject& _parent, const std::string& _name, engine::Vector2 _size,
                              engine::GameObject*& _card);

} // namespace jetwash::menu
