#pragma once

#include <optional>
#include <string>

namespace jetwash
{

struct Options
{
    std::string dataDir;
    std::string contentDir; // designer content; empty: DefaultContentDirectory()
    bool verbose = false;
    bool headless = false;
    std::optional<long long> frames; // stop after this many frames
    int windowWidth = 1280;          // points
    int windowHeight = 720;
    bool fullscreen = false;
    std::string screenshot;     // PNG of the last frame, written on exit
    bool sandbox = false;       // the rendering sandbox instead of the game
    int sandboxSprayFrames = 0; // sandbox automation: spray the crate for this many frames
};

// "WxH" with each side 64..16384; false (and the sizes untouched) otherwise.
bool ParseWindowSize(const std::string& _text, int& _width, int& _height);

} // namespace jetwash
