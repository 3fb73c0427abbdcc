// Writes the seed corpus of the level file fuzz target from the shipped level files: each as it
// ships and squeezed onto one line, so the corpus follows the content and is never committed.
//   fuzz_level_seeds LEVELS_DIR DIR

#include "engine/json/JsonNode.h"
#include "engine/platform/Files.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

bool Write(const std::filesystem::path& _file, const std::string& _text)
{
    return fuzz_support::WriteSeed("fuzz_level_seeds", _file, _text);
}

} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 3)
    {
        std::fprintf(stderr, "usage: fuzz_level_seeds LEVELS_DIR DIR\n");
        return 2;
    }
    const std::filesystem::path levels = _argv[1];
    const std::filesystem::path dir = _argv[2];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(levels, ec))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        const engine::ParsedJson parsed = engine::ParseJsonFile(entry.path());
        if (!parsed.root)
        {
            std::fprintf(stderr, "fuzz_level_seeds: %s\n", parsed.error.c_str());
            return 1;
        }
        const std::string text = engine::ReadFileText(entry.path()).value_or("");
        const std::string name = entry.path().stem().string();
        ok = ok && Write(dir / name, text) && Write(dir / (name + "_one_line"), fuzz_support::OneLine(text));
    }
    return ok && !ec ? 0 : 1;
}
