#pragma once

// Typed reading of a parsed JSON document with one clear message for the first problem found:
// "file:line: path.to.field: what was expected". After a failure every read returns a default
// and the message stays that of the first problem, so a loader can read on and check failed()
// once at the end.

#include "engine/json/JsonNode.h"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class JsonReader
{
public:
    explicit JsonReader(std::string _fileName) : fileNames{std::move(_fileName)} {}
    // A document joined from several files: a node's source indexes _fileNames.
    explicit JsonReader(std::vector<std::string> _fileNames) : fileNames(std::move(_fileNames)) {}

    bool failed() const { return !message.empty(); }
    const std::string& error() const { return message; }

    // The file a node came from: its source's name, else the first.
    const std::string& FileOf(const JsonNode& _node) const;

    void Fail(const JsonNode& _at, const std::string& _path, const std::string& _what);

    // The object at _path; fails unless it is one and holds only the listed fields.
    bool Object(const JsonNode& _node, const std::string& _path,
                std::initializer_list<std::string_view> _fields);
    // A required member; fails naming the missing field (at the object's line).
    const JsonNode* Field(const JsonNode& _object, const std::string& _path, const std::string& _key,
                          const std::string& _expected);

    int Int(const JsonNode& _object, const std::string& _path, const std::string& _key, int _min, int _max);
    // The value itself (an array's entry); _path names it.
    int IntValue(const JsonNode& _value, const std::string& _path, int _min, int _max);
    // An optional integer member: _default when absent.
    int IntOr(const JsonNode& _object, const std::string& _path, const std::string& _key, int _min, int _max,
              int _default);
    bool Bool(const JsonNode& _object, const std::string& _path, const std::string& _key);
    bool BoolValue(const JsonNode& _value, const std::string& _path);
    // A finite number (integer or not) of at most _limit in magnitude.
    double Number(const JsonNode& _object, const std::string& _path, const std::string& _key, double _limit);
    // A non-empty string.
    std::string Text(const JsonNode& _object, const std::string& _path, const std::string& _key);
    // How long a text the player reads may be: a runaway one is refused where it is written.
    struct TextLimit
    {
        size_t maxBytes;
        size_t maxLines;
    };
    // A non-empty string of at most _limit's bytes and lines.
    std::string Text(const JsonNode& _object, const std::string& _path, const std::string& _key,
                     TextLimit _limit);
    // The array member with _minCount to _maxCount entries; empty on failure.
    const std::vector<JsonNode>& Array(const JsonNode& _object, const std::string& _path,
                                       const std::string& _key, size_t _minCount,
                                       size_t _maxCount = std::numeric_limits<size_t>::max());
    // One of the names; its position in the list, or -1.
    int Choice(const JsonNode& _object, const std::string& _path, const std::string& _key,
               const std::vector<std::string>& _names);

    static std::string Join(const std::string& _path, const std::string& _key)
    {
        return _path.empty() ? _key : _path + "." + _key;
    }
    static std::string Index(const std::string& _path, size_t _index)
    {
        return _path + "[" + std::to_string(_index) + "]";
    }

private:
    std::vector<std::string> fileNames;
    std::string message;
};

} // namespace engine
