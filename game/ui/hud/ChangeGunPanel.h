#pragma once

// The HUD's change-gun panel: one entry per catalogue gun (child i for gun i, hidden until the
// player owns it), each owned one dressed in its selected skin's picture on the background of
// the gun in hand or of the others; picking a gun puts it in the player's hands and makes it
// the player's current gun. Remembers the last gun picked, or -1 while a trial gun is in hand.
// The fields are references into the HUD's tree (not owned). Main thread only; a fill walks
// the owned guns.

#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

namespace engine
{
class GameObject;
} // namespace engine

namespace jetwash
{

class ChangeGunPanel
{
public:
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::GameObject> content; // child i: the entry of gun i
    engine::ui::SpriteRef activeGunSprite;
    engine::ui::SpriteRef inActiveGunSprite;
    int tryGunIndex = 0; // the last gun picked here; -1 while a trial gun is in hand

    // Shows and dresses the owned guns' entries (SettingForChangeGunPanel).
    void Fill();
    // Picking the gun already in hand (no trial gun) changes nothing; any other gun goes into
    // the player's hands, spraying at once when _washerOn, and the panel closes.
    void Select(int _gunIndex, bool _washerOn);
    // Closes the panel and asks for an interstitial.
    void Close();
    void Show(bool _shown);
    bool isOpen() const;
};

} // namespace jetwash
