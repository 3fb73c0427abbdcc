/*
 * Turns nodes of a parsed JSON tree into typed, range-checked values and keeps the first problem
 * met as one message with file, line and field path. The typed getters fetch their member through
 * Field and then check its kind and range, and both steps report through Fail. Once a failure is
 * recorded, Field returns null and later reports are dropped, so a caller can run a series of
 * reads and test failed() afterwards. Whatever a getter returns after a failure is a fallback and
 * not content.
 */
#include "game/content/ContentReader.h"

#include <algorithm>
#include <limits>

namespace jetwash
{

namespace
{
std::string IntegerRange(int _min, int _max)
{
    // The largest int stands for "no upper limit", so a minimum of 0 then reads "expected an
    // integer of at least 0".
    if (_max == std::numeric_limits<int>::max())
    {
        return "expected an integer of at least " + std::to_string(_min);
    }
    return "expected an integer from " + std::to_string(_min) + " to " + std::to_string(_max);
}

std::string NameList(const std::vector<std::string>& _names)
{
    std::string list;
    for (size_t i = 0; i < _names.size(); ++i)
    {
        // The separator goes before each name but the first, so three names give "a, b or c" and
        // two give "a or b".
        list += (i == 0 ? "" : i + 1 == _names.size() ? " or " : ", ") + _names[i];
    }
    return list;
}
} // namespace

void ContentReader::Fail(const ContentNode& _at, const std::string& _path, const std::string& _what)
{
    if (failed())
    {
        return;
    }
    // The root has an empty path, which is left out together with its colon.
    message = fileName + ":" + std::to_string(_at.line) + ": " + (_path.empty() ? "" : _path + ": ") + _what;
}

bool ContentReader::Object(const ContentNode& _node, const std::string& _path,
                           std::initializer_list<std::string_view> _fields)
{
    if (failed())
    {
        return false;
    }
    if (_node.kind != ContentNode::Kind::Object)
    {
        Fail(_node, _path, "expected an object");
        return false;
    }
    for (const auto& [key, value] : _node.members)
    {
        // Catches misspelt names. A required field that is absent goes unnoticed here and is
        // reported when its getter asks for it.
        if (std::find(_fields.begin(), _fields.end(), key) == _fields.end())
        {
            Fail(value, Join(_path, key), "unknown field");
            return false;
        }
    }
    return true;
}

const ContentNode* ContentReader::Field(const ContentNode& _object, const std::string& _path,
                                        const std::string& _key, const std::string& _expected)
{
    if (failed())
    {
        return nullptr;
    }
    // A node that is not an object has no members to search, so it is reported like a missing
    // field. A member holding JSON null does count as found, and the getter's kind check refuses
    // it.
    const ContentNode* value = _object.kind == ContentNode::Kind::Object ? _object.Member(_key) : nullptr;
    if (!value)
    {
        // There is no value to take a line from, so the error points at the enclosing object.
        Fail(_object, Join(_path, _key), "missing (" + _expected + ")");
    }
    return value;
}

int ContentReader::Int(const ContentNode& _object, const std::string& _path, const std::string& _key,
                       int _min, int _max)
{
    const std::string expected = IntegerRange(_min, _max);
    const ContentNode* value = Field(_object, _path, _key, expected);
    if (!value)
    {
        return _min;
    }
    // The range is compared in 64 bits before the cast below, so 4294967296 is refused instead of
    // being cut down to 0.
    if (value->kind != ContentNode::Kind::Integer || value->integer < _min || value->integer > _max)
    {
        Fail(*value, Join(_path, _key), expected);
        return _min;
    }
    return static_cast<int>(value->integer);
}

int ContentReader::IntOr(const ContentNode& _object, const std::string& _path, const std::string& _key,
                         int _min, int _max, int _default)
{
    // Only an absent member gives the default, which is not checked against the range. A member
    // that is present but wrong still fails in Int.
    if (_object.kind == ContentNode::Kind::Object && !_object.Member(_key))
    {
        return _default;
    }
    return Int(_object, _path, _key, _min, _max);
}

bool ContentReader::Bool(const ContentNode& _object, const std::string& _path, const std::string& _key)
{
    const ContentNode* value = Field(_object, _path, _key, "expected true or false");
    if (!value)
    {
        return false;
    }
    if (value->kind != ContentNode::Kind::Bool)
    {
        Fail(*value, Join(_path, _key), "expected true or false");
        return false;
    }
    return value->boolean;
}

std::string ContentReader::Text(const ContentNode& _object, const std::string& _path, const std::string& _key)
{
    const ContentNode* value = Field(_object, _path, _key, "expected a non-empty string");
    if (!value)
    {
        return {};
    }
    if (value->kind != ContentNode::Kind::String || value->text.empty())
    {
        Fail(*value, Join(_path, _key), "expected a non-empty string");
        return {};
    }
    return value->text;
}

const std::vector<ContentNode>& ContentReader::Array(const ContentNode& _object, const std::string& _path,
                                                     const std::string& _key, size_t _minCount)
{
    // The function returns a reference, so the empty result must outlive the call. On success the
    // reference points into the node tree and is valid only as long as that tree.
    static const std::vector<ContentNode> none;
    const std::string expected = _minCount == 0
                                     ? "expected an array"
                                     : "expected an array of at least " + std::to_string(_minCount) +
                                           (_minCount == 1 ? " entry" : " entries");
    const ContentNode* value = Field(_object, _path, _key, expected);
    if (!value)
    {
        return none;
    }
    if (value->kind != ContentNode::Kind::Array || value->items.size() < _minCount)
    {
        Fail(*value, Join(_path, _key), expected);
        return none;
    }
    return value->items;
}

int ContentReader::Choice(const ContentNode& _object, const std::string& _path, const std::string& _key,
                          const std::vector<std::string>& _names)
{
    const std::string expected = "expected " + NameList(_names);
    const ContentNode* value = Field(_object, _path, _key, expected);
    if (!value)
    {
        return -1;
    }
    // The match is exact, including case. The result is the position in _names, so the second name
    // gives 1, and callers must expect -1 on failure.
    const auto it = value->kind == ContentNode::Kind::String
                        ? std::find(_names.begin(), _names.end(), value->text)
                        : _names.end();
    if (it == _names.end())
    {
        Fail(*value, Join(_path, _key), expected);
        return -1;
    }
    return static_cast<int>(it - _names.begin());
}

} // namespace jetwash
