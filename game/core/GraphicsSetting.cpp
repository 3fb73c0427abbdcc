/*
 * Stores one enum choice as an int in the settings store, and steps and names it for the settings
 * row; Get range-checks what it reads, Set writes its argument as given.
 */
#include "game/core/GraphicsSetting.h"

#include "engine/platform/SettingsStore.h"

namespace jetwash
{

GraphicsChoice GraphicsSetting::Get()
{
    const int stored = engine::SettingsStore::GetInt(kKey, static_cast<int>(GraphicsChoice::Auto));
    return stored >= static_cast<int>(GraphicsChoice::Auto) &&
                   stored <= static_cast<int>(GraphicsChoice::High)
               ? static_cast<GraphicsChoice>(stored)
               : GraphicsChoice::Auto;
}

void GraphicsSetting::Set(GraphicsChoice _choice)
{
    engine::SettingsStore::SetInt(kKey, static_cast<int>(_choice));
}

GraphicsChoice GraphicsSetting::Next(GraphicsChoice _choice)
{
    // Adding one works because the enumerators run from 0 to 3 without a gap: Medium (2) gives
    // High (3), and High wraps to Auto (0).
    return _choice == GraphicsChoice::High ? GraphicsChoice::Auto
                                           : static_cast<GraphicsChoice>(static_cast<int>(_choice) + 1);
}

std::string GraphicsSetting::Label(GraphicsChoice _choice)
{
    switch (_choice)
    {
    case GraphicsChoice::Low:
        return "LOW";
    case GraphicsChoice::Medium:
        return "MEDIUM";
    case GraphicsChoice::High:
        return "HIGH";
    case GraphicsChoice::Auto:
        break;
    }
    return "AUTO";
}

} // namespace jetwash
