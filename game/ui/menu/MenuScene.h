#pragma once

// The menu scene (scene 0) as the game builds it: the overlay, the game manager with the
// catalogues, the audio manager, the adverts and services, the gun inventory, the shop and a
// fresh main menu, linked the way each expects. On the first load the overlay adopts the gun
// inventory's canvas and the shop as the menu's screens 1 and 2, and the game manager is given
// the menu side's start-up in its order (main menu, gun inventory, shop cards). A reload
// (coming home from a level) brings copies of the persistent managers that remove themselves,
// and a main menu that initialises itself at once from the record already loaded.

#include <map>
#include <string>

namespace engine
{
class Scene;
}

namespace jetwash
{

struct GameContent;

// The content is read, not kept: it must outlive only this call (the managers copy it). The
// music is made only with _music.
void BuildMenuScene(engine::Scene& _scene, const GameContent& _content,
                    const std::map<std::string, std::string>& _adSettings, bool _music = true);

} // namespace jetwash
