#pragma once

// How finely the 3D scene is drawn: multisampling, the sun's shadow map and the scene's
// resolution against the window's (the HUD and menus are always drawn at the window's own).
// The steps run from today's look (High) to the cheapest; Medium and Low are named steps of
// the same ladder, and the steps between them (and one below Low) are there for an automatic
// choice to stop at.

#include <span>
#include <string_view>

namespace engine
{

struct RenderQuality
{
    int samples = 4;          // multisampling of the 3D scene; 0 for none
    int shadowMapSize = 2048; // texels a side
    float sceneScale = 1.0f;  // the 3D scene's width and height against the window's, 0 < s <= 1

    bool operator==(const RenderQuality&) const = default;
};

// The steps from the best (index 0) to the cheapest.
std::span<const RenderQuality> QualitySteps();

constexpr int kHighQualityStep = 0;
constexpr int kMediumQualityStep = 2;
constexpr int kLowQualityStep = 4;

// Whether a GL renderer string names a software rasteriser (llvmpipe, softpipe, swrast), where
// every pixel is shaded on the CPU.
bool IsSoftwareRenderer(std::string_view _renderer);

} // namespace engine
