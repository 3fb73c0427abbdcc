#pragma once

// The player's graphics setting, kept in the settings store under "graphics": Auto (the
// default: the game picks the quality from the renderer and the frame times), or a fixed Low,
// Medium or High. A stored value that is none of these (a hand-edited or damaged settings
// file) reads as Auto. Main thread only; a read costs one settings-store look-up.

#include <string>

namespace jetwash
{

enum class GraphicsChoice
{
    Auto = 0,
    Low = 1,
    Medium = 2,
    High = 3
};

struct GraphicsSetting
{
    static constexpr const char* kKey = "graphics";

    static GraphicsChoice Get();
    static void Set(GraphicsChoice _choice);
    // The choice after _choice as the settings row cycles: Auto, Low, Medium, High, Auto.
    static GraphicsChoice Next(GraphicsChoice _choice);
    // As the settings row shows it: "AUTO", "LOW", "MEDIUM", "HIGH".
    static std::string Label(GraphicsChoice _choice);
};

} // namespace jetwash
