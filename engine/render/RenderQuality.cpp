#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine
{

std::span<const RenderQuality> QualitySteps()
{
    // Multisampling goes first (on a software rasteriser it doubles the fill), then the shadow
    // map, then the scene's resolution.
    static constexpr std::array<RenderQuality, 6> steps = {{
        {4, 2048, 1.0f},
        {0, 2048, 1.0f},
        {0, 1024, 1.0f},
        {0, 512, 0.75f},
        {0, 512, 0.5f},
        {0, 256, 0.35f}, // below Low, for Auto alone: a machine that cannot hold the rate at Low
    }};
    return steps;
}

bool IsSoftwareRenderer(std::string_view _renderer)
{
    std::string lower(_renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char _c) { return static_cast<char>(std::tolower(_c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    {
        if (lower.find(name) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace engine
