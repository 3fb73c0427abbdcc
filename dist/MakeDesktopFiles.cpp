// Makes the installed desktop files that are drawn or written from the game's own code:
//   make_desktop_files icons DIR NAME SIZE...  DIR/hicolor/<SIZE>x<SIZE>/apps/NAME.png each
//   make_desktop_files manual FILE VERSION      the manual page, from the option table
// Exit status 0, or 1 with a message when a file cannot be written, 2 on a bad command line.

#include "ManualPage.h"

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "game/ui/MenuArt.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

bool Write(const std::filesystem::path& _path, const engine::FileResult& _result)
{
    if (!_result.ok)
    {
        std::cerr << "make_desktop_files: cannot write " << _path.string() << ": " << _result.error << "\n";
    }
    return _result.ok;
}

int MakeIcons(const std::filesystem::path& _dir, const std::string& _name,
              const std::vector<std::string>& _sizes)
{
    for (const std::string& text : _sizes)
    {
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (error != std::errc() || end != text.data() + text.size() || size < 1 ||
            size > engine::Texture::kMaxSize)
        {
            std::cerr << "make_desktop_files: icon size: expected 1 to " << engine::Texture::kMaxSize
                      << ", got " << text << "\n";
            return 2;
        }
        const std::filesystem::path file = _dir / (text + "x" + text) / "apps" / (_name + ".png");
        const engine::Bytes png = engine::EncodePng(jetwash::AppIcon(size)->texture->ToImage());
        if (!Write(file, engine::WriteFileAtomically(file, png)))
        {
            return 1;
        }
    }
    return 0;
}

int MakeManual(const std::filesystem::path& _file, const std::string& _version)
{
    std::ostringstream page;
    jetwash::WriteManualPage(jetwash::DescribeCommandLine(), _version, page);
    return Write(_file, engine::WriteFileAtomically(_file, page.str())) ? 0 : 1;
}

} // namespace

int main(int _argc, char** _argv)
{
    const std::vector<std::string> args(_argv + 1, _argv + _argc);
    if (args.size() >= 4 && args[0] == "icons")
    {
        return MakeIcons(args[1], args[2], {args.begin() + 3, args.end()});
    }
    if (args.size() == 3 && args[0] == "manual")
    {
        return MakeManual(args[1], args[2]);
    }
    std::cerr << "usage: make_desktop_files icons DIR NAME SIZE...\n"
                 "       make_desktop_files manual FILE VERSION\n";
    return 2;
}
