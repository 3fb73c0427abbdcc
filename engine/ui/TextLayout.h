#pragma once

// Breaks a text into lines for a font: at every '\n', and, with a wrap width above 0, at the
// last space that keeps a line within the width (a word longer than the width is broken
// between characters). Spaces at a wrap are dropped. Widths are pixels of the font.
// Cost: roughly the text's length times the words per line (texts are short).

#include "engine/ui/Font.h"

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

struct TextLayoutResult
{
    std::vector<TextLine> lines;
    int width = 0;    // the widest line
    int height = 0;   // lines x line step (last line at the font's height)
    int lineStep = 0; // pixels from one line's top to the next
};

TextLayoutResult LayoutText(const Font& _font, std::string_view _text, int _wrapWidth,
                            float _lineSpacing = 1.0f);

} // namespace engine::ui
