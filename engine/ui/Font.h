#pragma once

// The UI's fonts: DejaVu Sans (regular and bold) through SDL2_ttf, opened once per pixel size
// and outline width and kept for the run. The files are looked for in the usual system
// places (Debian's fonts-dejavu-core first) and in the folders added with AddSearchFolder.
// When no font file can be found one clear error is logged and texts draw nothing.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui
{

enum class FontWeight
{
    Regular,
    Bold
};

class Font
{
public:
    // A font at a pixel size (clamped to 1..512) with an outline of _outline pixels (0 = none),
    // or nullptr when no font file is available. The font stays valid for the run.
    static const Font* Get(FontWeight _weight, int _pixelSize, int _outline = 0);

    // Extra places to look for DejaVuSans.ttf / DejaVuSans-Bold.ttf, searched first.
    static void AddSearchFolder(const std::string& _folder);
    // Replaces the system places (for a build that ships its fonts in its own folder), or
    // restores them. Fonts already opened stay open.
    static void SetSystemFolders(std::vector<std::string> _folders);
    static void RestoreSystemFolders();
    // The file used for the weight, or empty when none is found.
    static std::string FindFile(FontWeight _weight);

    int pixelSize() const { return size; }
    int outline() const { return outlinePx; }
    int lineSkip() const;
    int height() const;
    // Width in pixels of one line of UTF-8 text (no line breaks), as it renders.
    int MeasureWidth(std::string_view _utf8) const;

    // Renders one line white with coverage in alpha into an RGBA buffer of _width x _height
    // (top row first) at _x, _y (top-left). Pixels outside the buffer are dropped.
    void RenderLine(std::string_view _utf8, std::vector<unsigned char>& _rgba, int _width, int _height,
                    int _x, int _y) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Face;

private:
    Font(std::unique_ptr<Face> _face, int _size, int _outline);

    std::unique_ptr<Face> face;
    int size;
    int outlinePx;
};

} // namespace engine::ui
