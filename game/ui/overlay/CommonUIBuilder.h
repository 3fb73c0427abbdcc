#pragma once

// Builds the overlay's object: a canvas above every screen with the loading panel (the game's
// name over a dark backdrop and a bar along the bottom) and the response card, both hidden,
// with the CommonUI component wired to them.

namespace engine
{
class Scene;
}

namespace jetwash
{

class CommonUI;

// Draws above the menus and the HUD, below the adverts and the consent dialog.
inline constexpr int kCommonUiSortingOrder = 50;

CommonUI& BuildCommonUI(engine::Scene& _scene);

} // namespace jetwash
