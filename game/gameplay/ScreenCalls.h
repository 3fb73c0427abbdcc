#pragma once

// The small calls every screen of the game makes (the HUD, the menus, the gun inventory and its
// hint): the button sound, an analytics event, showing an object (engine/core/Shown.h) and setting
// a text, each skipped when its target is not there (a manager missing in a test scene, a designer reference
// left empty). Constant time.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Shown.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

#include <string>

namespace jetwash
{

inline void ButtonSound()
{
    if (AudioManager::instance)
    {
        AudioManager::instance->ButtonAudioPlay();
    }
}

inline void SendEvent(const std::string& _name)
{
    if (GameManager::instance)
    {
        GameManager::instance->SendFirebaseEvent(_name);
    }
}

using engine::SetShown;

inline void SetText(const engine::Handle<engine::ui::Text>& _text, const std::string& _value)
{
    if (_text)
    {
        _text->SetText(_value);
    }
}

} // namespace jetwash
