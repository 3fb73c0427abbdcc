/*
 * Turns a text into measured lines in three steps: LayoutText cuts it at newlines, WrapParagraph
 * fills lines word by word, and BreakLongWord cuts words that are too wide on their own. The steps
 * append to one result through PushLine, which also keeps the widest width. The height is worked
 * out last, from the final number of lines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
// Length of the UTF-8 sequence starting at _text[_at] (1 for stray continuation bytes).
std::size_t SequenceLength(std::string_view _text, std::size_t _at)
{
    const auto c = static_cast<unsigned char>(_text[_at]);
    std::size_t n = 1;
    if (c >= 0xF0)
    {
        n = 4;
    }
    else if (c >= 0xE0)
    {
        n = 3;
    }
    else if (c >= 0xC0)
    {
        n = 2;
    }
    // Capped at the bytes left, so a sequence cut off at the end of the text is not read past.
    return std::min(n, _text.size() - _at);
}

void PushLine(TextLayoutResult& _out, const Font& _font, std::string_view _line)
{
    TextLine line{std::string(_line), _font.MeasureWidth(_line)};
    _out.width = std::max(_out.width, line.width);
    _out.lines.push_back(std::move(line));
}

// Splits a word too wide for a line between characters; returns the part that is left.
std::string_view BreakLongWord(TextLayoutResult& _out, const Font& _font, std::string_view _word, int _wrap)
{
    // Each pass removes at least one character, so the loop ends even when the wrap width is
    // smaller than a glyph.
    while (!_word.empty() && _font.MeasureWidth(_word) > _wrap)
    {
        std::size_t fit = 0;
        std::size_t at = 0;
        while (at < _word.size())
        {
            const std::size_t next = at + SequenceLength(_word, at);
            if (_font.MeasureWidth(_word.substr(0, next)) > _wrap)
            {
                break;
            }
            fit = next;
            at = next;
        }
        if (fit == 0)
        {
            fit = SequenceLength(_word, 0); // not even one character fits: one per line
        }
        PushLine(_out, _font, _word.substr(0, fit));
        _word.remove_prefix(fit);
    }
    return _word;
}

void WrapParagraph(TextLayoutResult& _out, const Font& _font, std::string_view _paragraph, int _wrap)
{
    if (_wrap <= 0 || _font.MeasureWidth(_paragraph) <= _wrap)
    {
        PushLine(_out, _font, _paragraph);
        return;
    }
    const std::size_t before = _out.lines.size();
    std::string line;
    std::size_t at = 0;
    // After a trailing space, at equals the size; substr allows that and yields an empty last
    // word.
    while (at <= _paragraph.size())
    {
        const std::size_t space = _paragraph.find(' ', at);
        const std::size_t end = space == std::string_view::npos ? _paragraph.size() : space;
        std::string_view word = _paragraph.substr(at, end - at);
        // If only "aa bb" fits, "aa bb cc" fails as a candidate, "aa bb" is pushed and "cc" starts
        // the next line.
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (_font.MeasureWidth(candidate) <= _wrap)
        {
            line = candidate;
        }
        else
        {
            if (!line.empty())
            {
                PushLine(_out, _font, line);
            }
            // The rest of a broken word stays open as the current line, so following words can
            // join it.
            word = BreakLongWord(_out, _font, word, _wrap);
            line = std::string(word);
        }
        if (space == std::string_view::npos)
        {
            break;
        }
        at = space + 1;
    }
    // A paragraph of nothing but spaces leaves line empty; the second test still gives it one
    // line, so its height is kept.
    if (!line.empty() || _out.lines.size() == before)
    {
        PushLine(_out, _font, line);
    }
}
} // namespace

TextLayoutResult LayoutText(const Font& _font, std::string_view _text, int _wrapWidth, float _lineSpacing)
{
    TextLayoutResult out;
    // Zero, negative or non-finite spacing counts as 1.
    const float spacing = std::isfinite(_lineSpacing) && _lineSpacing > 0.0f ? _lineSpacing : 1.0f;
    out.lineStep = std::max(1, static_cast<int>(std::lround(_font.lineSkip() * spacing)));
    std::size_t at = 0;
    while (true)
    {
        const std::size_t newline = _text.find('\n', at);
        std::string_view paragraph =
            _text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
        // Drops the '\r' of a "\r\n" break so that it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == '\r')
        {
            paragraph.remove_suffix(1);
        }
        WrapParagraph(out, _font, paragraph, _wrapWidth);
        if (newline == std::string_view::npos)
        {
            break;
        }
        at = newline + 1;
    }
    const int count = static_cast<int>(out.lines.size());
    // Three lines with a step of 20 and a font height of 24 make 20 * 2 + 24 = 64.
    out.height = count > 0 ? out.lineStep * (count - 1) + _font.height() : 0;
    return out;
}

} // namespace engine::ui
