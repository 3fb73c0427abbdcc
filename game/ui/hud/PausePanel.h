#pragma once

// The HUD's pause panel: stops game time while open, switches music and game sounds with
// pictures that follow the switches, and offers resume, replay (the level's scene again, its
// state neither saved nor deleted) and home (the state saved, then the menu). The fields are
// references into the HUD's tree (not owned). Main thread only.

#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

namespace engine
{
class Behaviour;
class GameObject;
} // namespace engine

namespace engine::ui
{
class Image;
} // namespace engine::ui

namespace jetwash
{

class PausePanel
{
public:
    engine::Handle<engine::GameObject> panel;
    engine::ui::SpriteRef audioOnSprite;
    engine::ui::SpriteRef audioOffSprite;
    engine::Handle<engine::ui::Image> musicImg;
    engine::Handle<engine::ui::Image> soundImg;

    // Game time stops and the panel shows (the caller plays the button sound, if any).
    void Open();
    bool isOpen() const;

    void MusicBtnClicked();
    void SoundBtnClicked();
    void UpdateMusicImg() const;
    void UpdateSoundImg() const;
    void ReplyBtnClicked();
    void ResumeBtnClicked();
    // The menu loads through a routine on _hud, in real time since game time stays stopped.
    void GoToHomeBtnClicked(engine::Behaviour& _hud);
};

} // namespace jetwash
