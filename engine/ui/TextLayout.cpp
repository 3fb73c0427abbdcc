/*
 * Splits a text into measured lines. LayoutText cuts it at line breaks and hands each paragraph to
 * one LineBreaker, which packs words greedily into lines and appends them to the shared result
 * through PushLine, the place where the limits are applied. When a line would pass the height
 * limit, PushLine sets isFull, which ends the loops that feed it, so the rest of the text is not
 * laid out.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
// Texts up to this length are measured whole; longer ones in growing prefixes, so that a
// runaway text costs what fits a line rather than its length.
constexpr std::size_t kWholeMeasureBytes = 1024;
constexpr std::size_t kFirstProbeBytes = 64;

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
    return std::min(n, _text.size() - _at);
}

// _at moved back to the start of its character (at most three continuation bytes).
std::size_t CharacterStart(std::string_view _text, std::size_t _at)
{
    for (int i = 0;
         i < 3 && _at > 0 && _at < _text.size() && (static_cast<unsigned char>(_text[_at]) & 0xC0) == 0x80;
         ++i)
    {
        --_at;
    }
    return _at;
}

// A line cut for width sets only clipped and the work goes on; a line refused for height sets
// isFull as well, after which nothing more is added.
class LineBreaker
{
public:
    LineBreaker(const Font& _font, int _wrap, TextLayoutLimits _limits, TextLayoutResult& _out)
        : font(_font), wrap(_wrap), limits(_limits), out(_out)
    {
    }

    bool full() const { return isFull; }

    void WrapParagraph(std::string_view _paragraph)
    {
        if (wrap <= 0 || FitsWithin(_paragraph, wrap))
        {
            PushLine(_paragraph);
            return;
        }
        const std::size_t before = out.lines.size();
        std::string line;
        std::size_t at = 0;
        // Equality is allowed so that a space at the end still yields a last, empty word.
        while (at <= _paragraph.size() && !isFull)
        {
            const std::size_t space = _paragraph.find(' ', at);
            const std::size_t end = space == std::string_view::npos ? _paragraph.size() : space;
            std::string_view word = _paragraph.substr(at, end - at);
            std::string candidate = line;
            if (!line.empty())
            {
                candidate += ' ';
            }
            candidate += word;
            if (FitsWithin(candidate, wrap))
            {
                line = std::move(candidate);
            }
            else
            {
                // With room for "aa bb" but not "aa bb cc", "aa bb" is pushed and "cc" starts the
                // next line.
                if (!line.empty())
                {
                    PushLine(line);
                }
                line = std::string(BreakLongWord(word));
            }
            if (space == std::string_view::npos)
            {
                break;
            }
            at = space + 1;
        }
        // Pushes the line still being built. A paragraph of nothing but spaces, too wide for the
        // wrap, has none and gets one empty line so it keeps its place.
        if (!isFull && (!line.empty() || out.lines.size() == before))
        {
            PushLine(line);
        }
    }

private:
    int Measure(std::string_view _text)
    {
        out.measuredBytes += _text.size();
        return font.MeasureWidth(_text);
    }

    // The text's width, or -1 when it is wider than _width: a long text is given up on as
    // soon as a prefix is too wide.
    int WidthWithin(std::string_view _text, int _width)
    {
        // Relies on a prefix being no wider than the whole. A text of 5000 bytes is tried at 1024,
        // 2048 and 4096 bytes before it is measured in full.
        for (std::size_t probe = kWholeMeasureBytes; probe < _text.size(); probe *= 2)
        {
            if (Measure(_text.substr(0, CharacterStart(_text, probe))) > _width)
            {
                return -1;
            }
        }
        const int width = Measure(_text);
        return width <= _width ? width : -1;
    }
    bool FitsWithin(std::string_view _text, int _width) { return WidthWithin(_text, _width) >= 0; }

    // The bytes of the longest prefix of whole characters at most _width wide: doubling
    // prefixes until one is too wide, then halving the gap.
    std::size_t FittingPrefix(std::string_view _text, int _width)
    {
        // Throughout, fits bytes are known to fit and over bytes are too wide, or over lies past
        // the end while nothing has failed.
        std::size_t fits = 0;
        std::size_t over = _text.size() + 1;
        for (std::size_t probe = std::min(kFirstProbeBytes, _text.size()); fits < _text.size();
             probe = std::min(probe * 2, _text.size()))
        {
            // At least one whole character beyond fits, or the loop would not advance.
            probe = std::max(CharacterStart(_text, probe), fits + SequenceLength(_text, fits));
            if (Measure(_text.substr(0, probe)) > _width)
            {
                over = probe;
                break;
            }
            fits = probe;
        }
        // If 200 of 300 single-byte characters fit, the doubling stops with fits 128 and over 256,
        // and halving then tries 192, 224, 208 and 200 before closing in.
        while (fits < _text.size())
        {
            std::size_t mid = CharacterStart(_text, fits + (over - fits) / 2);
            if (mid <= fits)
            {
                mid = fits + SequenceLength(_text, fits);
            }
            // No whole character lies between the two, so fits is the answer.
            if (mid >= over)
            {
                break;
            }
            if (Measure(_text.substr(0, mid)) <= _width)
            {
                fits = mid;
            }
            else
            {
                over = mid;
            }
        }
        return fits;
    }

    void PushLine(std::string_view _line)
    {
        // Counts this line too, by the same sum as the final height: with step 20, font height 24
        // and a limit of 60, lines need 24, 44 and 64, so the third is refused.
        const int count = static_cast<int>(out.lines.size()) + 1;
        if (static_cast<long long>(out.lineStep) * (count - 1) + font.height() > limits.maxHeight)
        {
            out.clipped = true;
            isFull = true;
            return;
        }
        int width = WidthWithin(_line, limits.maxWidth);
        if (width < 0)
        {
            out.clipped = true;
            _line = _line.substr(0, FittingPrefix(_line, limits.maxWidth));
            width = Measure(_line);
        }
        TextLine line{std::string(_line), width};
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }

    // Splits a word too wide for a line between characters; returns the part that is left.
    std::string_view BreakLongWord(std::string_view _word)
    {
        // A word of 250 bytes with 100 to a line pushes two lines of 100 and returns 50, which the
        // caller goes on filling with words.
        while (!_word.empty() && !isFull)
        {
            std::size_t fit = FittingPrefix(_word, wrap);
            if (fit == _word.size())
            {
                return _word;
            }
            if (fit == 0)
            {
                fit = SequenceLength(_word, 0); // not even one character fits: one per line
            }
            PushLine(_word.substr(0, fit));
            _word.remove_prefix(fit);
        }
        return isFull ? std::string_view{} : _word;
    }

    const Font& font;
    int wrap;
    TextLayoutLimits limits;
    TextLayoutResult& out;
    bool isFull = false;
};
} // namespace

TextLayoutResult LayoutText(const Font& _font, std::string_view _text, int _wrapWidth, float _lineSpacing,
                            TextLayoutLimits _limits)
{
    TextLayoutResult out;
    const float spacing = std::isfinite(_lineSpacing) && _lineSpacing > 0.0f ? _lineSpacing : 1.0f;
    out.lineStep = std::max(1, static_cast<int>(std::lround(static_cast<float>(_font.lineSkip()) * spacing)));
    LineBreaker breaker(_font, _wrapWidth, _limits, out);
    std::size_t at = 0;
    // Runs at least once, so an empty text gives one empty line if the height allows, and "a\n"
    // gives two: the search from the end finds nothing and leaves an empty paragraph.
    while (!breaker.full())
    {
        const std::size_t newline = _text.find('\n', at);
        std::string_view paragraph =
            _text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
        // Drops the carriage return of a CRLF line end, which would otherwise reach the font.
        if (!paragraph.empty() && paragraph.back() == '\r')
        {
            paragraph.remove_suffix(1);
        }
        breaker.WrapParagraph(paragraph);
        if (newline == std::string_view::npos)
        {
            break;
        }
        at = newline + 1;
    }
    const int count = static_cast<int>(out.lines.size());
    out.height = count > 0 ? out.lineStep * (count - 1) + _font.height() : 0;
    return out;
}

} // namespace engine::ui
