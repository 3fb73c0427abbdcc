#pragma once

// What the process tests ask of a screenshot: that it shows something (not a blank or
// washed-out frame) and that it differs from the picture before it.

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace picture_checks
{

inline std::optional<engine::Image> ReadPicture(const std::filesystem::path& _file)
{
    const auto bytes = engine::ReadFileBytes(_file);
    return bytes ? engine::DecodeImage(*bytes) : std::nullopt;
}

// Spread of the mean luminance over 16 x 9 cells: a blank frame has none.
inline float Spread(const engine::Image& _image)
{
    float low = 1.0f;
    float high = 0.0f;
    const int cw = _image.width / 16;
    const int ch = _image.height / 9;
    for (int cy = 0; cy < 9; ++cy)
    {
        for (int cx = 0; cx < 16; ++cx)
        {
            double sum = 0.0;
            for (int y = cy * ch; y < (cy + 1) * ch; y += 2)
            {
                for (int x = cx * cw; x < (cx + 1) * cw; x += 2)
                {
                    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_image.width) +
                                       static_cast<size_t>(x)) *
                                      4;
                    sum += 0.2126 * _image.rgba[at] + 0.7152 * _image.rgba[at + 1] +
                           0.0722 * _image.rgba[at + 2];
                }
            }
            const float mean = static_cast<float>(sum / ((cw / 2.0) * (ch / 2.0)) / 255.0);
            low = std::min(low, mean);
            high = std::max(high, mean);
        }
    }
    return high - low;
}

// Mean absolute difference per channel, 0 to 255.
inline double Difference(const engine::Image& _a, const engine::Image& _b)
{
    double sum = 0.0;
    for (size_t i = 0; i < _a.rgba.size(); i += 4 * 7)
    {
        for (size_t c = 0; c < 3; ++c)
        {
            sum += std::abs(static_cast<int>(_a.rgba[i + c]) - static_cast<int>(_b.rgba[i + c]));
        }
    }
    return sum / (3.0 * static_cast<double>(_a.rgba.size() / (4 * 7)));
}

} // namespace picture_checks
