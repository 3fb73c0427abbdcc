// Writes the seed corpus of the content fuzz target from the shipped designer files: each as
// it ships and squeezed onto one line, so the corpus follows the content and is never
// committed as blobs.
//   fuzz_content_seeds CONTENT_DIR DIR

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
    return fuzz_support::WriteSeed("fuzz_content_seeds", _file, _text);
}

} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 3)
    {
        std::fprintf(stderr, "usage: fuzz_content_seeds CONTENT_DIR DIR\n");
        return 2;
    }
    const std::filesystem::path content = _argv[1];
    const std::filesystem::path dir = _argv[2];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (const char* name : {"guns", "levels"})
    {
        const std::filesystem::path file = content / (std::string(name) + ".json");
        const engine::ParsedJson parsed = engine::ParseJsonFile(file);
        if (!parsed.root)
        {
            std::fprintf(stderr, "fuzz_content_seeds: %s\n", parsed.error.c_str());
            return 1;
        }
        const std::string text = engine::ReadFileText(file).value_or("");
        ok = ok && Write(dir / name, text) &&
             Write(dir / (std::string(name) + "_one_line"), fuzz_support::OneLine(text));
    }
    return ok ? 0 : 1;
}
