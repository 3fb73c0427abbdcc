/*
 * Finds a DejaVu Sans file, opens it through SDL_ttf, and measures and draws lines of text with
 * it. Font::Get clamps the request and looks in the cache; only on a miss does it start SDL_ttf,
 * search the folders and open a face. Opened fonts stay in the cache, while a failed file search
 * is not remembered and is repeated on the next request. The cache, the folder lists and the error
 * flags sit in one FontState that the static methods share without locking.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

namespace engine::ui
{

// Owns the SDL_ttf font and closes it when destroyed. The pointer may be null, as it is when
// opening the file failed.
struct Font::Face
{
    TTF_Font* font = nullptr;
    ~Face()
    {
        if (font)
        {
            TTF_CloseFont(font);
        }
    }
};

namespace
{
struct FontState
{
    // Makes the start of SDL_ttf a single attempt: after a failure, later calls return false
    // without trying or logging again.
    bool initTried = false;
    bool initOk = false;
    // Shared by the missing-file and the cannot-open errors, so once either is logged, both stay
    // quiet.
    bool reportedMissing = false;
    std::vector<std::string> extraFolders;
    std::vector<std::string> systemFolders;
    // Kept apart from the list so that an empty replacement means no system folders at all, not a
    // return to the defaults.
    bool systemFoldersReplaced = false;
    // Keyed by weight, pixel size and outline width, the last two after clamping.
    std::map<std::tuple<int, int, int>, std::unique_ptr<Font>> fonts;
};

FontState& State()
{
    static FontState state;
    return state;
}

const std::vector<std::string>& DefaultFolders()
{
    static const std::vector<std::string> folders{
        "/usr/share/fonts/truetype/dejavu",   "/usr/share/fonts/TTF",      "/usr/share/fonts/dejavu",
        "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/truetype", "/usr/local/share/fonts",
        "/usr/local/share/fonts/dejavu",      "/opt/homebrew/share/fonts", "/Library/Fonts"};
    return folders;
}

const char* FileName(FontWeight _weight)
{
    return _weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

bool InitTtf()
{
    FontState& s = State();
    if (!s.initTried)
    {
        s.initTried = true;
        // If SDL_ttf is already running, it is used as it is; TTF_Init returns 0 on success.
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk)
        {
            Debug::LogError(std::string("Text rendering is off: SDL_ttf failed to start: ") + TTF_GetError());
        }
    }
    return s.initOk;
}
} // namespace

namespace
{
const std::vector<std::string>& SystemFolders()
{
    const FontState& s = State();
    return s.systemFoldersReplaced ? s.systemFolders : DefaultFolders();
}
} // namespace

void Font::AddSearchFolder(const std::string& _folder)
{
    State().extraFolders.push_back(_folder);
}

void Font::SetSystemFolders(std::vector<std::string> _folders)
{
    State().systemFolders = std::move(_folders);
    State().systemFoldersReplaced = true;
}

void Font::RestoreSystemFolders()
{
    State().systemFolders.clear();
    State().systemFoldersReplaced = false;
}

std::string Font::FindFile(FontWeight _weight)
{
    // The first match wins, so a file in an added folder is preferred to the same name in a system
    // folder.
    std::vector<std::string> folders = State().extraFolders;
    folders.insert(folders.end(), SystemFolders().begin(), SystemFolders().end());
    for (const std::string& folder : folders)
    {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::path(folder) / FileName(_weight);
        // With the error code, a missing or unreadable folder gives false instead of an exception,
        // and the search goes on.
        if (std::filesystem::is_regular_file(path, ec))
        {
            return path.string();
        }
    }
    return {};
}

Font::Font(std::unique_ptr<Face> _face, int _size, int _outline)
    : face(std::move(_face)), size(_size), outlinePx(_outline)
{
}

Font::~Font() = default;

const Font* Font::Get(FontWeight _weight, int _pixelSize, int _outline)
{
    FontState& s = State();
    // Clamping before the key is built lets equal results share an entry: sizes 0 and 1 both open
    // at 1, 600 and 512 both at 512.
    const int px = std::clamp(_pixelSize, 1, 512);
    const int outline = std::clamp(_outline, 0, 64);
    const auto key = std::make_tuple(static_cast<int>(_weight), px, outline);
    if (auto it = s.fonts.find(key); it != s.fonts.end())
    {
        return it->second.get();
    }
    if (!InitTtf())
    {
        return nullptr;
    }
    std::string file = FindFile(_weight);
    if (file.empty() && _weight == FontWeight::Bold)
    {
        // The regular face is then stored under the Bold key, so a bold file that turns up later
        // is not used for this size and outline.
        file = FindFile(FontWeight::Regular); // a plain face reads better than none
    }
    if (file.empty())
    {
        if (!s.reportedMissing)
        {
            s.reportedMissing = true;
            Debug::LogError("No UI font found: DejaVuSans.ttf is in none of the font folders "
                            "(install fonts-dejavu-core); texts are not drawn");
        }
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->font = TTF_OpenFont(file.c_str(), px);
    if (!face->font)
    {
        if (!s.reportedMissing)
        {
            s.reportedMissing = true;
            Debug::LogError("Cannot open the UI font " + file + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(face->font, 1);
    if (outline > 0)
    {
        // The outline is a setting of the opened TTF_Font itself, which is why each width needs a
        // face and a cache entry of its own.
        TTF_SetFontOutline(face->font, outline);
    }
    // The constructor is private, so std::make_unique cannot call it.
    auto font = std::unique_ptr<Font>(new Font(std::move(face), px, outline));
    // Taken before the move empties font. The Font lives on the heap, so its address holds as the
    // map grows.
    const Font* result = font.get();
    s.fonts.emplace(key, std::move(font));
    return result;
}

int Font::lineSkip() const
{
    return TTF_FontLineSkip(face->font);
}

int Font::height() const
{
    return TTF_FontHeight(face->font);
}

int Font::MeasureWidth(std::string_view _utf8) const
{
    if (_utf8.empty())
    {
        return 0;
    }
    // A string_view need not end in a zero byte, which SDL_ttf expects, hence the copy.
    const std::string text(_utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(face->font, text.c_str(), &w, &h) != 0)
    {
        return 0;
    }
    return w;
}

// _rgba must already hold at least _width * _height * 4 bytes, because clipping goes by the two
// sizes and not by the vector's length.
void Font::RenderLine(std::string_view _utf8, std::vector<unsigned char>& _rgba, int _width, int _height,
                      int _x, int _y) const
{
    if (_utf8.empty())
    {
        return;
    }
    const std::string text(_utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
    {
        return;
    }
    // RGBA32 means the byte order R, G, B, A on every platform, so alpha is byte 3 of a pixel in
    // the loop below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
    {
        return;
    }
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const unsigned char*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row)
    {
        const int ty = _y + row;
        if (ty < 0 || ty >= _height)
        {
            continue;
        }
        for (int col = 0; col < rgba->w; ++col)
        {
            const int tx = _x + col;
            if (tx < 0 || tx >= _width)
            {
                continue;
            }
            // Rows lie pitch bytes apart, which can be more than four times the width.
            const unsigned char a = src[row * rgba->pitch + col * 4 + 3];
            // In a buffer 100 wide, the pixel at x 5, y 2 starts at byte (2 * 100 + 5) * 4 = 820.
            unsigned char* dst = &_rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(_width) +
                                         static_cast<std::size_t>(tx)) *
                                        4];
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = std::max(dst[3], a); // lines may touch; keep the stronger coverage
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

} // namespace engine::ui
