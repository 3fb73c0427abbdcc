#pragma once

// What the fuzz targets and their seed writers share: stopping on a broken promise, writing a
// seed file, and squeezing a JSON file onto one line (so every value is on line 1).

#include "engine/platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support
{

[[noreturn]] inline void Broken(const char* _target, const std::string& _what)
{
    std::fprintf(stderr, "%s: %s\n", _target, _what.c_str());
    std::abort();
}

inline bool WriteSeed(const char* _tool, const std::filesystem::path& _file, const std::string& _text)
{
    const engine::FileResult result = engine::WriteFileAtomically(_file, _text);
    if (!result.ok)
    {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", _tool, _file.c_str(), result.error.c_str());
    }
    return result.ok;
}

// Without line breaks or indentation outside strings.
inline std::string OneLine(const std::string& _text)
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

} // namespace fuzz_support
