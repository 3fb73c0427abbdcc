/*
 * Ties a panel to game time: opening it sets the time scale to 0, and resume and replay set it
 * back to 1. The music and sound buttons flip a switch in AudioManager, then redraw their picture
 * from the value read back, so the panel keeps no copy that could drift. Each singleton is checked
 * before use, and a missing one just skips its step.
 */
#include "game/ui/hud/PausePanel.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GunHintPanel.h"
#include "game/ui/overlay/CommonUI.h"

namespace jetwash
{

namespace
{
void SetTimeScale(int _scale)
{
    if (CommonUI::instance)
    {
        CommonUI::instance->SetTimeScale(_scale);
    }
}

void ShowSwitch(const engine::Handle<engine::ui::Image>& _image, bool _on,
                const engine::ui::SpriteRef& _onSprite, const engine::ui::SpriteRef& _offSprite)
{
    if (_image)
    {
        _image->SetSprite(_on ? _onSprite : _offSprite);
    }
}
} // namespace

void PausePanel::Open()
{
    SetTimeScale(0);
    SetShown(panel, true);
}

bool PausePanel::isOpen() const
{
    return panel && panel->activeInHierarchy();
}

void PausePanel::MusicBtnClicked()
{
    ButtonSound();
    if (AudioManager::instance)
    {
        AudioManager::instance->ToggleMusic();
    }
    UpdateMusicImg();
}

void PausePanel::SoundBtnClicked()
{
    ButtonSound();
    if (AudioManager::instance)
    {
        AudioManager::instance->ToggleSoundInGamePlay();
    }
    UpdateSoundImg();
}

void PausePanel::UpdateMusicImg() const
{
    if (AudioManager::instance)
    {
        ShowSwitch(musicImg, AudioManager::instance->GetCanMusicPlay(), audioOnSprite, audioOffSprite);
    }
}

void PausePanel::UpdateSoundImg() const
{
    if (AudioManager::instance)
    {
        ShowSwitch(soundImg, AudioManager::instance->GetCanGameSoundPlay(), audioOnSprite, audioOffSprite);
    }
}

void PausePanel::ReplyBtnClicked()
{
    ButtonSound();
    // Undoes the 0 set by Open before the level's scene is loaded again.
    SetTimeScale(1);
    SendEvent("replyBtnClick");
    if (GameController::instance && GameManager::instance)
    {
        // The index comes from GameManager, so both singletons are needed; without either, the
        // event is still sent but nothing loads.
        GameController::instance->LoadScene(GameManager::instance->levelManager.GetSceneIndex());
    }
}

void PausePanel::ResumeBtnClicked()
{
    ButtonSound();
    SetTimeScale(1);
    SetShown(panel, false);
    SendEvent("resumeBtnClick");
}

void PausePanel::GoToHomeBtnClicked(engine::Behaviour& _hud)
{
    ButtonSound();
    if (GunHintPanel::instance)
    {
        GunHintPanel::instance->StopInvokeGunUpdateMethod();
    }
    if (GameController::instance)
    {
        // Saves before the routine below starts, while the level is still loaded.
        GameController::instance->SaveGameData();
    }
    SendEvent("goHomeBtnClick");
    if (CommonUI::instance)
    {
        // Runs on _hud because this class is no Behaviour and has no StartCoroutine of its own.
        _hud.StartCoroutine(CommonUI::instance->FillSliderAndLoadScene(0));
    }
}

} // namespace jetwash
