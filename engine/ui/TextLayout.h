#pragma once

// Breaks a text into lines for a font: at every '\n', and, with a wrap width above 0, at the
// last space that keeps a line within the width (a word longer than the width is broken
// between characters). Spaces at a wrap are dropped. Widths are pixels of the font.
// Within limits: a line wider than maxWidth is cut after the last character that fits, and
// lines that would pass maxHeight are left out. The work is then bounded by what fits the
// limits (lines times words per line), however long the text is.

#include "engine/ui/Font.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui
{

struct TextLine
{
    std::string text;
    int width = 0;
};

struct TextLayoutLimits
{
    int maxWidth = std::numeric_limits<int>::max();
    int maxHeight = std::numeric_limits<int>::max();
};

struct TextLayoutResult
{
    std::vector<TextLine> lines;
    int width = 0;                 // the widest line
    int height = 0;                // lines x line step (last line at the font's height)
    int lineStep = 0;              // pixels from one line's top to the next
    bool clipped = false;          // a line was cut or left out to stay within the limits
    std::size_t measuredBytes = 0; // bytes handed to the font for measuring: the layout's work
};

TextLayoutResult LayoutText(const Font& _font, std::string_view _text, int _wrapWidth,
                            float _lineSpacing = 1.0f, TextLayoutLimits _limits = {});

} // namespace engine::ui
