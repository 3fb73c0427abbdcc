#pragma once

// A parsed JSON document in which every value knows the line it came from, so that a bad field
// can be reported as file:line. Members keep their order in the file. Plain values: a tree owns
// its children; the parser and the writer hold nothing between calls.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

struct JsonMember;

struct JsonNode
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
    std::vector<JsonNode> items;     // Array
    std::vector<JsonMember> members; // Object, in file order
    int line = 1;                    // of the member's key, or of the value's first character
    int source = 0;                  // which file it came from, when a document joins several

    const JsonNode* Member(const std::string& _key) const;

    // Building a document to write.
    static JsonNode Integer(std::int64_t _value);
    static JsonNode Number(double _value); // not finite: written as null
    static JsonNode Bool(bool _value);
    static JsonNode String(std::string _value);
    static JsonNode Array();
    static JsonNode Object();
    JsonNode& Add(std::string _key, JsonNode _value); // to an object; returns *this
    JsonNode& Push(JsonNode _value);                  // to an array; returns *this
};

struct JsonMember
{
    std::string key;
    JsonNode value;
};

struct ParsedJson
{
    std::optional<JsonNode> root;
    std::string error; // "file:line: what", when root is empty
};

// Parses JSON text; _fileName is only used in the error. Refused: nesting deeper than 64
// levels, and a key given twice in one object. Cost: linear in the text.
ParsedJson ParseJson(const std::string& _text, const std::string& _fileName);
// Reads and parses a file of at most 16 MiB.
ParsedJson ParseJsonFile(const std::filesystem::path& _file);

// The document as indented JSON (two spaces, members in order). Bytes of strings that are not
// UTF-8 are replaced. Cost: linear in the tree.
std::string WriteJson(const JsonNode& _root);

} // namespace engine
