#pragma once

// The HUD's panel for a next level that is still locked: the level controller sets its
// message at completion and shows it after the reward; its OK goes back to the menu. The
// fields are references into the HUD's tree (not owned). Main thread only.

#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class GameObject;
} // namespace engine

namespace engine::ui
{
class Text;
} // namespace engine::ui

namespace jetwash
{

class LevelLockedPanel
{
public:
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::ui::Text> msgTxt;

    void SetText(const std::string& _msg);
    void Show();
    void OkBtnClicked();
    bool isOpen() const;
};

} // namespace jetwash
