// Writes the seed corpus of the level file fuzz target from the shipped level files: each as it
// ships and squeezed onto one line, so the corpus follows the content and is never committed.
//   fuzz_level_seeds LEVELS_DIR DIR

#include "engine/json/JsonNode.h"
#include "engine/platform/Files.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

bool Write(const std::filesystem::path& _file, const std::string& _text)
{
    const engine::FileResult result = engine::WriteFileAtomically(_file, _text);
    if (!result.ok)
    {
        std::fprintf(stderr, "fuzz_level_seeds: cannot write %s: %s\n", _file.c_str(), result.error.c_str());
    }
    return result.ok;
}

// Without line breaks or indentation outside strings: every value on line 1.
std::string OneLine(const std::string& _text)
{
    std::string line;
    bool inString = false;
    for (size_t i = 0; i < _text.size(); ++i)
    {
        const char c = _text[i];
        if (inString)
        {
            line += c;
            if (c == '\\' && i + 1 < _text.size())
            {
                line += _text[++i];
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
            line += c;
        }
        else if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
        {
            line += c;
        }
    }
    return line;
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
        ok = ok && Write(dir / name, text) && Write(dir / (name + "_one_line"), OneLine(text));
    }
    return ok && !ec ? 0 : 1;
}
