#pragma once

// The colours of the game's own screens (the HUD, the menus, the gun inventory, the shop and
// the overlay), named for what they are used for: deep blue glass panels, pale captions, white
// outlined type, the water's blue and the coins' gold.

#include "engine/core/Math.h"

namespace jetwash::palette
{

constexpr engine::Color kPanel{0.06f, 0.09f, 0.16f, 0.80f};
constexpr engine::Color kModalCard{0.07f, 0.12f, 0.24f, 0.97f}; // a modal card over the dimmer
constexpr engine::Color kModalEdge{0.4f, 0.65f, 1.0f, 0.6f};
constexpr engine::Color kGlass{0.06f, 0.10f, 0.18f, 0.72f}; // HUD pills and round buttons
constexpr engine::Color kBackdrop{0.03f, 0.07f, 0.14f, 1.0f};
constexpr engine::Color kCaption{0.72f, 0.80f, 0.93f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr engine::Color kAction{0.24f, 0.58f, 1.0f, 1.0f};
constexpr engine::Color kActionEdge{0.10f, 0.33f, 0.78f, 1.0f};
constexpr engine::Color kMuted{0.30f, 0.36f, 0.46f, 1.0f}; // a button that declines or closes

constexpr engine::Color kWater{0.36f, 0.78f, 1.0f, 1.0f}; // fills, the chosen thing, the title
constexpr engine::Color kGold{1.0f, 0.8f, 0.22f, 1.0f};   // coins, rewards, what is lit
constexpr engine::Color kGo{0.2f, 0.78f, 0.42f, 1.0f};    // play, claim, buy
constexpr engine::Color kGoEdge{0.08f, 0.5f, 0.25f, 1.0f};
constexpr engine::Color kDanger{0.9f, 0.28f, 0.26f, 1.0f};
constexpr engine::Color kDangerEdge{0.6f, 0.12f, 0.12f, 1.0f};
constexpr engine::Color kWarning{1.0f, 0.60f, 0.16f, 1.0f};

constexpr engine::Color kDim{0.0f, 0.02f, 0.06f, 0.7f};  // behind a modal card
constexpr engine::Color kTrack{1.0f, 1.0f, 1.0f, 0.16f}; // the empty part of a bar

} // namespace jetwash::palette
