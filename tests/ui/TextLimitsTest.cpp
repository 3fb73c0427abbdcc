// Texts far beyond what a screen shows: drawn clipped to a texture of bounded size, and sized
// by best fit with work bounded by what can be visible, however long the text is.

#include "engine/render/Texture.h"

#include "UiFixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui_test
{
namespace
{

// Feeds texts of 7,000 characters up to a mebibyte to the UI's text component and checks that the
// texture and the measuring work stay bounded. Each test walks a table of cases, and each case
// gets a text on a canvas of its own, in the scene the fixture loads. Properties are set first,
// then the canvas is laid out and rebuilt, and only then is the rendered texture read.
std::string Repeat(std::string_view _piece, std::size_t _count)
{
    std::string text;
    text.reserve(_piece.size() * _count);
    for (std::size_t i = 0; i < _count; ++i)
    {
        text += _piece;
    }
    return text;
}

// One row of a test's table. Rows are filled by position, so reordering the fields means
// reordering the tables too.
struct HugeText
{
    const char* what;
    std::string text;
    HorizontalWrapMode wrap;
    bool outline;
};

class TextLimitsTest : public UiFixture
{
protected:
    Text& NewText(const HugeText& _case, int _fontSize, Vector2 _size)
    {
        Canvas& canvas = NewCanvas();
        Text& text =
            UiFactory::CreateText(canvas.gameObject(), "Huge", _case.text, _fontSize, TextAnchor::UpperLeft);
        Place(*text.rectTransform(), {0, 0}, {0, 0}, {0, 1}, {100, 1000}, _size);
        text.horizontalOverflow = _case.wrap;
        text.outline = _case.outline;
        return text;
    }
    // Updates just the canvas that holds the text, without stepping a frame. Layout comes before
    // the rebuild, and tests read the texture only after both.
    static void Draw(Text& _text)
    {
        Canvas& canvas = *_text.rectTransform()->rootCanvas();
        canvas.UpdateLayout();
        canvas.Rebuild();
    }
    static void ExpectWithinATexture(const Text& _text)
    {
        // Guards the dereference below. A fatal assertion returns from this helper alone, so the
        // calling test carries on.
        ASSERT_TRUE(_text.renderedTexture());
        const Texture& pixels = *_text.renderedTexture();
        EXPECT_LE(pixels.width(), Texture::kMaxSize);
        EXPECT_LE(pixels.height(), Texture::kMaxSize);
        // Widened before multiplying, so the product cannot overflow an int.
        EXPECT_LE(static_cast<long long>(pixels.width()) * pixels.height(), Text::kMaxTexturePixels);
    }
};

TEST_F(TextLimitsTest, TextsBeyondATextureAreClippedToOneAndStillShowTheirStart)
{
    const std::vector<HugeText> cases{
        {"a thousand lines", Repeat("Task line\n", 1000), HorizontalWrapMode::Overflow, false},
        {"one line of 7,000 characters", Repeat("Washer ", 1000), HorizontalWrapMode::Overflow, true},
        {"8,000 words wrapped at the rectangle", Repeat("consent ", 8000), HorizontalWrapMode::Wrap, true},
        {"one word of 100,000 characters wrapped", std::string(100000, 'W'), HorizontalWrapMode::Wrap, false},
    };
    for (const HugeText& c : cases)
    {
        SCOPED_TRACE(c.what);
        Text& text = NewText(c, 40, {900, 200});
        Draw(text);
        ExpectWithinATexture(text);
        const TextLayoutResult layout = text.Layout();
        EXPECT_TRUE(layout.clipped);
        ASSERT_FALSE(layout.lines.empty());
        // Searching backwards from position 0 can match only there, so this is a prefix test that
        // never scans the long text.
        EXPECT_EQ(c.text.rfind(layout.lines[0].text, 0), 0u) << "the first line is the text's start";
        // The glyphs of the first line are there (textures keep the bottom row first).
        const Texture& pixels = *text.renderedTexture();
        float coverage = 0.0f;
        // The first line fills the topmost lineStep rows: with a height of 200 and a step of 46,
        // rows 154 to 199.
        for (int y = pixels.height() - layout.lineStep; y < pixels.height(); ++y)
        {
            for (int x = 0; x < std::min(pixels.width(), 400); ++x)
            {
                coverage += pixels.GetPixel(x, y).a;
            }
        }
        EXPECT_GT(coverage, 100.0f);
        text.gameObject().SetActive(false);
    }
}

TEST_F(TextLimitsTest, BestFitOnAMebibyteMeasuresOnlyWhatCanBeVisible)
{
    const std::size_t mebibyte = 1u << 20;
    // The 16-character phrase repeated 65,536 times gives exactly one mebibyte.
    const std::vector<HugeText> cases{
        {"words", Repeat("BUCKET OF COINS ", mebibyte / 16), HorizontalWrapMode::Wrap, false},
        {"one word", std::string(mebibyte, 'C'), HorizontalWrapMode::Wrap, false},
        {"one line, unwrapped", Repeat("BUCKET OF COINS ", mebibyte / 16), HorizontalWrapMode::Overflow,
         true},
        {"only line breaks", std::string(mebibyte, '\n'), HorizontalWrapMode::Wrap, false},
    };
    for (const HugeText& c : cases)
    {
        SCOPED_TRACE(c.what);
        Text& text = NewText(c, 60, {400, 100});
        text.resizeTextForBestFit = true;
        text.resizeTextMinSize = 10;
        // The counter is compared as a difference around the size query, before drawing, so the
        // limit covers best fit alone: 64 KiB is a sixteenth of the text.
        const std::size_t before = text.measuredBytes();
        EXPECT_EQ(text.shownFontSize(), 10) << "nothing fits, so the smallest size";
        EXPECT_LT(text.measuredBytes() - before, 64u * 1024u) << "a fraction of the text was measured";
        Draw(text);
        // Line breaks alone leave no glyphs to draw, so that case is not required to have a
        // texture.
        if (c.text.front() != '\n')
        {
            ExpectWithinATexture(text);
        }
        text.gameObject().SetActive(false);
    }
}

} // namespace
} // namespace ui_test
