#pragma once

// Pictures the menus draw in code until the real art arrives: a placeholder picture per level
// sprite name (a little scene whose sky, ground and subject follow from the name, so every
// level looks different and the same name always looks the same), and white icons for the
// menus to tint (coins, tickets, a lock, the bottom bar's tabs, settings and audio switches).
// Everything is cached by name; asking again is cheap and shares the texture. Main thread only.
//
// A level picture name stands for one sprite for the whole run: the images that show it see a
// real picture given later (a rendered level) at their next drawing, without being set again.

#include "engine/ui/Sprite.h"

#include <string>

namespace engine
{
class Scene;
}

namespace jetwash
{

// "levels/mossy_driveway_left" and the like; any name gets a picture: the one given to
// SetLevelPicture, else a drawn placeholder. The same name always gives the same sprite.
engine::ui::SpriteRef LevelPicture(const std::string& _spriteName);
// The real picture for a sprite name (a rendered level): the name's sprite takes its texture
// and rectangle, so menus built before show it too; an empty sprite brings the placeholder back.
void SetLevelPicture(const std::string& _spriteName, engine::ui::SpriteRef _sprite);

// The picture on a mode's card of the home screen (mode index as ModeType counts): drawn art of
// the mode's subject until SetModePicture gives it a real one; the same rules as level pictures.
engine::ui::SpriteRef ModePicture(int _mode);
void SetModePicture(int _mode, engine::ui::SpriteRef _sprite);

// From now on the placeholders are painted on a worker thread, so that building a menu does not
// wait for them: a name shows a coarse copy of its placeholder at once and the full one a frame
// or so later, delivered by an object added to _persistent (the scene kept across loads, which
// must outlive the menus). Without this call (tests, tools) placeholders are painted when first
// asked for. Once per run; later calls change nothing.
void PaintPlaceholdersInBackground(engine::Scene& _persistent);

enum class MenuIconKind
{
    Coin,
    Ticket,
    Lock,
    Home,
    Gun,
    Shop,
    Gear,
    Music,
    Sound,
    Power,
    Play,
    Close,
    Back, // an arrow pointing left
    Gift, // in colour, like the coin and the ticket
    Tick  // a white tick on a green disc: a level played to its end
};

// A square white icon (coins and tickets in their own colours) for an Image to tint.
engine::ui::SpriteRef MenuIcon(MenuIconKind _kind);

// The menus' full-screen backdrop: deep water blue with soft rising bubbles.
engine::ui::SpriteRef MenuBackdrop();
// An on/off switch: a green pill with its knob right, or a grey one with its knob left.
engine::ui::SpriteRef SwitchSprite(bool _on);

// The game's own icon, _size pixels square (1 to engine::Texture::kMaxSize): a yellow washer
// gun whose fan of water cuts through mud on a blue tile. Drawn afresh on every call; small
// sizes show a bigger gun and leave out the details that would only blur.
engine::ui::SpriteRef AppIcon(int _size);

} // namespace jetwash
