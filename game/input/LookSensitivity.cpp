/*
 * Reads, clamps and stores the look sensitivity level, and turns it into the offset passed to the
 * player's controller.
 */
#include "game/input/LookSensitivity.h"

#include "engine/platform/SettingsStore.h"
#include "game/input/FirstPersonController.h"

#include <algorithm>

namespace jetwash
{

int LookSensitivity::Level()
{
    const int stored = engine::SettingsStore::GetInt(kKey, kDefaultLevel);
    // An out-of-range value falls back to the default, not to the nearest limit: a stored 12 reads
    // as 5.
    return stored < kMinLevel || stored > kMaxLevel ? kDefaultLevel : stored;
}

int LookSensitivity::SetLevel(int _level)
{
    const int level = std::clamp(_level, kMinLevel, kMaxLevel);
    // Stored before ApplyTo, which reads the level back from the store.
    engine::SettingsStore::SetInt(kKey, level);
    if (FirstPersonController::instance)
    {
        ApplyTo(*FirstPersonController::instance);
    }
    return level;
}

float LookSensitivity::Offset(int _level)
{
    // Level 8 gives (8 - 5) * 0.25 = 0.75, level 1 gives -1.0.
    return static_cast<float>(_level - kDefaultLevel) * kStep;
}

void LookSensitivity::ApplyTo(FirstPersonController& _player)
{
    _player.UpdateSensitivity(Offset(Level()));
}

} // namespace jetwash
