/*
 * Translates between key names and engine key codes through one constant table, in which a code is
 * its name's index plus one. Both directions rely on that offset, so the table must keep the
 * enum's order. Neither keeps state.
 */
#include "KeyNames.h"

#include <array>
#include <cctype>

namespace jetwash
{

namespace
{
using engine::KeyCode;

// In KeyCode's order, from A on.
constexpr std::array<const char*, static_cast<int>(KeyCode::Count) - 1> kNames = {
    "A",          "B",        "C",         "D",         "E",          "F",           "G",
    "H",          "I",        "J",         "K",         "L",          "M",           "N",
    "O",          "P",        "Q",         "R",         "S",          "T",           "U",
    "V",          "W",        "X",         "Y",         "Z",          "Alpha0",      "Alpha1",
    "Alpha2",     "Alpha3",   "Alpha4",    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Space",    "Return",    "Escape",    "Backspace",  "Tab",         "LeftArrow",
    "RightArrow", "UpArrow",  "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt", "F1",        "F2",        "F3",         "F4",          "F5",
    "F6",         "F7",       "F8",        "F9",        "F10",        "F11",         "F12"};

// Compares sizes first, so a prefix such as "F1" does not match "F12" and the loop can index both
// views safely.
bool SameLetters(std::string_view _a, std::string_view _b)
{
    if (_a.size() != _b.size())
    {
        return false;
    }
    for (size_t i = 0; i < _a.size(); ++i)
    {
        // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte
        // in a script can be.
        if (std::tolower(static_cast<unsigned char>(_a[i])) !=
            std::tolower(static_cast<unsigned char>(_b[i])))
        {
            return false;
        }
    }
    return true;
}
} // namespace

std::optional<engine::KeyCode> KeyFromName(std::string_view _name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
    {
        if (SameLetters(_name, kNames[i]))
        {
            // "A" at index 0 gives code 1 and "Alpha0" at index 26 gives 27.
            return static_cast<KeyCode>(i + 1);
        }
    }
    return std::nullopt;
}

std::string KeyName(engine::KeyCode _key)
{
    // Code 0 becomes -1 here, which the range check below turns into "None".
    const int index = static_cast<int>(_key) - 1;
    return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(index)]
                                                                 : "None";
}

} // namespace jetwash
