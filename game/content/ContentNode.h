#pragma once

// A parsed designer file: a JSON tree in which every value knows the line it came from, so
// that a bad field can be reported as file:line. Members keep their order in the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

struct ContentMember;

struct ContentNode
{
    enum class Kind
    {
        Null,
        Bool,
        Integer,
        Number,
        String,
        Array,
        Object
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0.0; // also set for integers
    std::string text;
    std::vector<ContentNode> items;     // Array
    std::vector<ContentMember> members; // Object, in file order
    int line = 1;                       // of the member's key, or of the value's first character

    const ContentNode* Member(const std::string& _key) const;
};

struct ContentMember
{
    std::string key;
    ContentNode value;
};

struct ParsedContent
{
    std::optional<ContentNode> root;
    std::string error; // "file:line: what", when root is empty
};

// Parses JSON text; _fileName is only used in the error. Nesting deeper than 64 levels is
// refused. Cost: linear in the text.
ParsedContent ParseContent(const std::string& _text, const std::string& _fileName);
// Reads and parses a file of at most 16 MiB.
ParsedContent ParseContentFile(const std::filesystem::path& _file);

} // namespace jetwash
