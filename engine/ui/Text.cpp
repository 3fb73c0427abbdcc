/*
 * Lays out a string, renders it into a fill texture and an optional outline texture, and draws
 * them as quads. For each draw, Populate turns the settings into pixel values, gathers them in a
 * Key and calls Render only when that key differs from the last one rendered. Layout takes the
 * same path through FitFontSize and DrawableLayout, at the canvas's own scale. These const methods
 * still write mutable state: the best-fit cache and the count of measured bytes.
 */
#include "engine/ui/Text.h"

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui
{

namespace
{
FontWeight WeightOf(bool _bold)
{
    return _bold ? FontWeight::Bold : FontWeight::Regular;
}

// Pixels of room as a layout limit: none for a size that is no number or negative, and no more
// than a texture's side.
int RoomLimit(float _pixels)
{
    // The negated test also catches NaN, for which every comparison is false. A limit of -1 lets
    // nothing fit, since even a line of width 0 is above it.
    if (!(_pixels >= 0.0f))
    {
        return -1;
    }
    // Capped before the cast, so an infinite or huge size cannot overflow the int; 99.6 pixels
    // become 100.
    return static_cast<int>(std::min(std::floor(_pixels + 0.5f), static_cast<float>(Texture::kMaxSize)));
}
} // namespace

float Text::CanvasScale() const
{
    const RectTransform* rt = rectTransform();
    const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    return canvas ? canvas->scaleFactor() : 1.0f;
}

int Text::PixelSizeFor(int _fontSize, float _scale) const
{
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(1, _fontSize)) * _scale)));
}

int Text::WrapPixels(float _scale) const
{
    const RectTransform* rt = rectTransform();
    if (horizontalOverflow != HorizontalWrapMode::Wrap || !rt)
    {
        return 0;
    }
    // Below, the product is rounded down to keep lines inside the rectangle, with 0.001 added so
    // that 99.9999 still counts as 100. It is at least 1, because 0 would turn wrapping off.
    const float width = rt->size().x;
    // A collapsed rectangle wraps nothing rather than breaking every character.
    return width > 0.0f ? std::max(1, static_cast<int>(std::floor(width * _scale + 1e-3f))) : 0;
}

int Text::OutlinePixels(float _scale) const
{
    // As wide as the fonts allow (64 pixels); a wild width must not size a wild texture.
    const float pixels = std::isfinite(outlineWidth) ? std::clamp(outlineWidth * _scale, 1.0f, 64.0f) : 1.0f;
    return outline ? static_cast<int>(std::lround(pixels)) : 0;
}

TextLayoutResult Text::DrawableLayout(const Font& _font, const std::string& _text, int _wrapPx,
                                      float _lineSpacing, int _outlinePx) const
{
    // Sides of a texture, and at most kMaxTexturePixels: a line as wide as leaves room for
    // one line's height, then as many lines as the width leaves room for.
    const long long margin = 2LL * _outlinePx;
    const long long lineRows = std::max(1, _font.height()) + margin;
    const int maxWidth =
        static_cast<int>(std::min<long long>(Texture::kMaxSize, kMaxTexturePixels / lineRows) - margin);
    const int maxHeight = static_cast<int>(Texture::kMaxSize - margin);
    TextLayoutResult layout = LayoutText(_font, _text, _wrapPx, _lineSpacing, {maxWidth, maxHeight});
    const long long width = layout.width + margin;
    // Each side is within bounds, but their product may not be. The second pass keeps the width
    // limit and cuts rows: a block 4000 wide with margin 4 gets 8388608 / 4000 - 4 = 2093 pixels
    // of height. maxWidth was chosen so that one line still fits.
    if (width * (layout.height + margin) > kMaxTexturePixels)
    {
        const std::size_t work = layout.measuredBytes;
        layout = LayoutText(_font, _text, _wrapPx, _lineSpacing,
                            {maxWidth, static_cast<int>(kMaxTexturePixels / width - margin)});
        layout.measuredBytes += work;
    }
    measured += layout.measuredBytes;
    return layout;
}

int Text::FitFontSize(float _scale) const
{
    const RectTransform* rt = rectTransform();
    if (!resizeTextForBestFit || !rt || content.empty())
    {
        return fontSize;
    }
    const Vector2 room = rt->size() * _scale;
    const int wrap = WrapPixels(_scale);
    const FitKey key{content, fontSize, resizeTextMinSize, room, wrap, bold, lineSpacing};
    if (fitSize > 0 && key == fitKey)
    {
        return fitSize;
    }
    fitKey = key;
    // Laid out only as far as the room reaches, so the search costs what the room shows.
    const TextLayoutLimits limits{RoomLimit(room.x), RoomLimit(room.y)};
    // A size fits when the layout within the room reports no clipping, in width or height. A size
    // without a font passes as fitting.
    const auto fits = [&](int _size)
    {
        const Font* font = Font::Get(WeightOf(bold), PixelSizeFor(_size, _scale));
        if (!font)
        {
            return true;
        }
        const TextLayoutResult r = LayoutText(*font, content, wrap, lineSpacing, limits);
        measured += r.measuredBytes;
        return !r.clipped;
    };
    // A minimum above fontSize is lowered to it, so best fit only ever shrinks text.
    int low = std::max(1, std::min(resizeTextMinSize, fontSize));
    int high = std::max(low, fontSize);
    if (fits(high))
    {
        fitSize = high;
        return high;
    }
    // The largest size that fits; the minimum when none does.
    while (low < high)
    {
        // Rounded up so that low = mid always moves: between 10 and 11, rounding down would try 10
        // forever. From 10 to 32 with 20 the largest fit, the tries are 21, 15, 18, 19, 20.
        const int mid = (low + high + 1) / 2;
        if (fits(mid))
        {
            low = mid;
        }
        else
        {
            high = mid - 1;
        }
    }
    fitSize = low;
    return low;
}

int Text::shownFontSize() const
{
    return FitFontSize(CanvasScale());
}

TextLayoutResult Text::Layout() const
{
    const float scale = CanvasScale();
    const Font* font = Font::Get(WeightOf(bold), PixelSizeFor(FitFontSize(scale), scale));
    return font ? DrawableLayout(*font, content, WrapPixels(scale), lineSpacing, OutlinePixels(scale))
                : TextLayoutResult{};
}

// Measured at fontSize rather than the best-fit size, so the result does not shrink with the
// rectangle, and with wrapping off; line breaks in the text still count.
float Text::preferredWidth() const
{
    const float scale = CanvasScale();
    const Font* font = Font::Get(WeightOf(bold), PixelSizeFor(fontSize, scale));
    return font ? static_cast<float>(DrawableLayout(*font, content, 0, lineSpacing, 0).width) / scale : 0.0f;
}

// Wraps at the rectangle's present width, so that width has to be settled before this height means
// anything.
float Text::preferredHeight() const
{
    const float scale = CanvasScale();
    const Font* font = Font::Get(WeightOf(bold), PixelSizeFor(fontSize, scale));
    return font ? static_cast<float>(
                      DrawableLayout(*font, content, WrapPixels(scale), lineSpacing, 0).height) /
                      scale
                : 0.0f;
}

float Text::PreferredSize(Axis _axis) const
{
    return _axis == Axis::Horizontal ? preferredWidth() : preferredHeight();
}

void Text::Render(const Key& _key, float /*_scale*/)
{
    // Recorded before any early return, so a missing font or an empty result is not tried again on
    // each draw until the key changes.
    renderedKey = _key;
    hasRendered = true;
    fillTexture.reset();
    outlineTexture.reset();
    renderedLayout = {};
    const Font* font = Font::Get(WeightOf(_key.bold), _key.pixelSize);
    if (!font || _key.text.empty())
    {
        return;
    }
    ++renders;
    renderedLayout = DrawableLayout(*font, _key.text, _key.wrapPx, _key.lineSpacing, _key.outlinePx);
    if (renderedLayout.width <= 0 || renderedLayout.height <= 0)
    {
        return;
    }
    // A block of 100 x 40 with a 2 pixel outline needs a buffer of 104 x 44.
    const int o = _key.outlinePx;
    const int w = renderedLayout.width + 2 * o;
    const int h = renderedLayout.height + 2 * o;
    const float hf = HorizontalFactor(static_cast<TextAnchor>(_key.align));
    const Font* outlineFont = o > 0 ? Font::Get(WeightOf(_key.bold), _key.pixelSize, o) : nullptr;

    const auto toTexture = [w, h](const std::vector<unsigned char>& _rgba)
    {
        auto texture = std::make_shared<Texture>(w, h);
        texture->SetWrapMode(TextureWrapMode::Clamp);
        // The layout keeps within a texture; copying no more than the texture holds makes sure.
        const int rows = std::min(h, texture->height());
        const std::size_t stride = static_cast<std::size_t>(w) * 4;
        const std::size_t copied = std::min(stride, static_cast<std::size_t>(texture->rowStride()));
        for (int row = 0; row < rows; ++row)
        {
            // The buffer is top row first; textures keep the bottom row first.
            std::memcpy(texture->data() + static_cast<std::size_t>(rows - 1 - row) *
                                              static_cast<std::size_t>(texture->rowStride()),
                        _rgba.data() + static_cast<std::size_t>(row) * stride, copied);
        }
        texture->MarkAllDirty();
        texture->Apply();
        return texture;
    };

    std::vector<unsigned char> fill(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    std::vector<unsigned char> rim;
    if (outlineFont)
    {
        rim.assign(fill.size(), 0);
    }
    for (std::size_t i = 0; i < renderedLayout.lines.size(); ++i)
    {
        const TextLine& line = renderedLayout.lines[i];
        // Shorter lines are placed inside the widest one: 60 of 100 pixels, centred, with outline
        // 2, starts at 2 + 40 * 0.5 = 22.
        const int x =
            o + static_cast<int>(std::lround(static_cast<float>(renderedLayout.width - line.width) * hf));
        const int y = o + static_cast<int>(i) * renderedLayout.lineStep;
        font->RenderLine(line.text, fill, w, h, x, y);
        if (outlineFont)
        {
            // Outlined glyphs reach o pixels further on each side, so they start that much further
            // left and up to surround the fill.
            outlineFont->RenderLine(line.text, rim, w, h, x - o, y - o);
        }
    }
    fillTexture = toTexture(fill);
    if (outlineFont)
    {
        outlineTexture = toTexture(rim);
    }
}

void Text::Populate(DrawContext& _context)
{
    const RectTransform* rt = rectTransform();
    if (!rt || content.empty())
    {
        return;
    }
    const float scale = _context.scale > 0.0f ? _context.scale : 1.0f;
    Key key;
    key.text = content;
    key.pixelSize = PixelSizeFor(FitFontSize(scale), scale);
    key.outlinePx = OutlinePixels(scale);
    key.bold = bold;
    key.wrapPx = WrapPixels(scale);
    key.align = static_cast<int>(alignment);
    key.lineSpacing = lineSpacing;
    if (!hasRendered || !(key == renderedKey))
    {
        Render(key, scale);
    }
    if (!fillTexture)
    {
        return;
    }
    const UiRect r = rt->rect();
    const float blockW = static_cast<float>(renderedLayout.width) / scale;
    const float blockH = static_cast<float>(renderedLayout.height) / scale;
    const float margin = static_cast<float>(renderedKey.outlinePx) / scale;
    // The block is placed without its outline, which the quad adds around it afterwards. A block
    // larger than the rectangle gives a negative difference: 140 in 100, centred, starts 20 left
    // of the edge.
    const float x = r.x + (r.width - blockW) * HorizontalFactor(alignment);
    const float top = r.yMax() - (r.height - blockH) * VerticalFactorFromTop(alignment);
    UiRect quad{x - margin, top - blockH - margin, static_cast<float>(fillTexture->width()) / scale,
                static_cast<float>(fillTexture->height()) / scale};
    // Land on whole pixels so the glyphs stay as sharp as they were rendered.
    const Transform& t = gameObject().transform();
    const Vector3 corner = t.TransformPoint({quad.x, quad.y, 0.0f});
    const float pixelsPerUnit = t.lossyScale().x;
    // The shift is found after the transform and divided back into local units: a corner at 10.3
    // with scale 2 moves by -0.15. A scale of about zero or below skips the step.
    if (pixelsPerUnit > 1e-4f)
    {
        quad.x += (std::round(corner.x) - corner.x) / pixelsPerUnit;
        quad.y += (std::round(corner.y) - corner.y) / std::max(1e-4f, t.lossyScale().y);
    }
    const Vector4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (outlineTexture)
    {
        // Drawn first so the fill covers its inner part. The text's own alpha is multiplied in, so
        // the outline fades with it.
        Color rim = outlineColor * tint();
        rim.a *= color().a;
        AddLocalQuad(_context, quad, uv, rim, outlineTexture);
    }
    AddLocalQuad(_context, quad, uv, drawColor(), fillTexture);
}

} // namespace engine::ui
