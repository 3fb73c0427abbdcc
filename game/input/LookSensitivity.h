#pragma once

// The player's look sensitivity setting: a level from 1 to 10 kept in the settings store under
// "lookSensitivity" (default 5, the body template's own sensitivities), turned into the offset
// the first-person controller adds to its recorded sensitivities. A stored value outside 1..10
// (a hand-edited or damaged settings file) reads as the default. Main thread only; each call
// costs one settings-store look-up at most.

namespace jetwash
{

class FirstPersonController;

struct LookSensitivity
{
    static constexpr const char* kKey = "lookSensitivity";
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 10;
    static constexpr int kDefaultLevel = 5;
    // Degrees per pixel factor added per level away from the default.
    static constexpr float kStep = 0.25f;

    // The stored level, or the default when none or a bad one is stored.
    static int Level();
    // Stores _level clamped to 1..10 and applies it to the live player, if any; returns what
    // was stored. Written to disk with the rest of the store (on pause and quit).
    static int SetLevel(int _level);
    // The offset for the controller's UpdateSensitivity: 0 at the default level.
    static float Offset(int _level);
    // Hands the stored level to a player body, as the level controller does when it spawns one.
    static void ApplyTo(FirstPersonController& _player);
};

} // namespace jetwash
