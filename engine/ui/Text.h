#pragma once

// A text in a rectangle, drawn with DejaVu Sans through SDL2_ttf: font size in canvas units,
// colour, bold, alignment in the rectangle, line breaks ("\n") and word wrap at the
// rectangle's width, and an outline for reading over busy pictures. The laid-out string is
// rendered into a texture at the canvas's pixel size and re-rendered only when something
// that changes the pixels changes (text, size, weight, wrap width, alignment, outline, canvas
// scale); colours are applied when drawing. With best fit on, the size shrinks (down to
// resizeTextMinSize) until the text fits the rectangle. A text too big for a texture is
// clipped to one (kMaxTexturePixels at most); the work of laying it out is bounded by what is
// drawn, and that of best fit by the rectangle, however long the text.

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine::ui
{

enum class HorizontalWrapMode
{
    Wrap,
    Overflow
};

class Text : public Graphic, public ILayoutSource
{
public:
    // The most pixels a text's texture holds (a 4K screen's worth), so a runaway text costs a
    // bounded texture; its sides are also at most Texture::kMaxSize.
    static constexpr long long kMaxTexturePixels = 4096LL * 2048LL;

    const std::string& text() const { return content; }
    void SetText(std::string _text) { content = std::move(_text); }

    int fontSize = 32; // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.75f};
    float outlineWidth = 2.0f; // canvas units
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;

    // Canvas units: the widest line without wrapping, and the height at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    float PreferredSize(Axis _axis) const override;
    // The lines as they are drawn now (at the canvas's pixel size and current width).
    TextLayoutResult Layout() const;
    // The font size actually drawn (smaller than fontSize under best fit).
    int shownFontSize() const;

    // The rendered text (white, coverage in alpha) and its outline; null before the first draw
    // or for empty text. For tests and tools.
    const std::shared_ptr<Texture>& renderedTexture() const { return fillTexture; }
    int renderCount() const { return renders; }
    // Bytes of text this text's layouts have handed the font to measure: their work so far.
    std::size_t measuredBytes() const { return measured; }

    void Populate(DrawContext& _context) override;

private:
    struct Key
    {
        std::string text;
        int pixelSize = 0;
        int outlinePx = 0;
        bool bold = false;
        int wrapPx = 0;
        int align = 0;
        float lineSpacing = 1.0f;
        bool operator==(const Key&) const = default;
    };

    float CanvasScale() const;
    int PixelSizeFor(int _fontSize, float _scale) const;
    int WrapPixels(float _scale) const;
    int OutlinePixels(float _scale) const;
    TextLayoutResult DrawableLayout(const Font& _font, const std::string& _text, int _wrapPx,
                                    float _lineSpacing, int _outlinePx) const;
    int FitFontSize(float _scale) const;
    void Render(const Key& _key, float _scale);

    struct FitKey
    {
        std::string text;
        int fontSize = 0;
        int minSize = 0;
        Vector2 room{0.0f};
        int wrapPx = 0;
        bool bold = false;
        float lineSpacing = 1.0f;
        bool operator==(const FitKey&) const = default;
    };

    std::string content;
    mutable FitKey fitKey;
    mutable int fitSize = -1;
    Key renderedKey;
    bool hasRendered = false;
    std::shared_ptr<Texture> fillTexture;
    std::shared_ptr<Texture> outlineTexture;
    TextLayoutResult renderedLayout;
    int renders = 0;
    mutable std::size_t measured = 0;
};

} // namespace engine::ui
