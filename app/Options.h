#pragma once

#include <optional>
#include <string>

namespace jetwash
{

struct Options
{
    std::string dataDir;
    bool verbose = false;
    bool headless = false;
    std::optional<long long> frames; // stop after this many frames
};

} // namespace jetwash
