#pragma once

#include <optional>
#include <string>

namespace jetwash
{

struct Options
{
    std::string dataDir;
    std::string contentDir;   // designer content; empty: FindContentDirectory()'s choice
    std::string servicesFile; // the stand-in services' settings; empty: the usual places
    bool verbose = false;
    bool headless = false;
    std::optional<long long> frames; // stop after this many frames
    int windowWidth = 1280;          // points
    int windowHeight = 720;
    bool fullscreen = false;
    std::string screenshot; // PNG of the last frame, written on exit
    std::string level;      // "MODE:N": play this level straight away
    bool dev = false;       // developer buttons on the HUD
    std::string script;     // timed input to replay
    bool autoplay = false;  // the game plays itself
    std::string record;     // with autoplay: write what it plays as a script
};

// The limits the command line holds flags to.
inline constexpr long long kMaxFrames = 1000000000;
inline constexpr int kMinWindowSide = 64; // points
inline constexpr int kMaxWindowSide = 16384;

// "WxH" with each side kMinWindowSide..kMaxWindowSide. Empty on success; otherwise what is
// allowed and what was given (the sizes are then untouched).
std::string ParseWindowSize(const std::string& _text, int& _width, int& _height);

// A whole number 0.._max written in decimal digits alone. Empty on success; otherwise what is
// allowed and what was given.
std::string ParseWholeNumber(const std::string& _text, long long _max, long long& _value);

} // namespace jetwash
