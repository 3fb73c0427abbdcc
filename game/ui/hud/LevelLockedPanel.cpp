/*
 * Shows a notice with a settable message; its OK button loads scene 0 without hiding the panel
 * first.
 */
#include "game/ui/hud/LevelLockedPanel.h"

#include "game/gameplay/ScreenCalls.h"

#include "game/gameplay/GameController.h"

namespace jetwash
{

void LevelLockedPanel::SetText(const std::string& _msg)
{
    jetwash::SetText(msgTxt, _msg);
}

void LevelLockedPanel::Show()
{
    SetShown(panel, true);
}

void LevelLockedPanel::OkBtnClicked()
{
    ButtonSound();
    if (GameController::instance)
    {
        GameController::instance->LoadScene(0); // the menu
    }
}

bool LevelLockedPanel::isOpen() const
{
    // False too when the panel itself is on but a parent is inactive.
    return panel && panel->activeInHierarchy();
}

} // namespace jetwash
