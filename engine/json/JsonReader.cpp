/*
 * Reads typed values out of parsed JSON nodes and keeps a single message for the first thing that
 * does not fit. Most member readers word their expectation first and hand it to Field, which finds
 * the member or reports it missing; they then check kind and range and report a mismatch in the
 * same words. The shared state is the message: once Fail has set it, Field yields null and the
 * readers fall back to defaults. Callers must therefore consult failed() before trusting a result,
 * since a default can look like real data.
 */
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// Only an upper bound at the int maximum is left out of the wording. A lower bound at the int
// minimum is still spelled out when _max is smaller, as in "from -2147483648 to 10".
std::string IntegerRange(int _min, int _max)
{
    if (_min == std::numeric_limits<int>::min() && _max == std::numeric_limits<int>::max())
    {
        return "expected a 32-bit integer";
    }
    if (_max == std::numeric_limits<int>::max())
    {
        return "expected an integer of at least " + std::to_string(_min);
    }
    return "expected an integer from " + std::to_string(_min) + " to " + std::to_string(_max);
}

// Without a precision, to_chars writes the shortest digits that read back as the same double, so
// 0.5 gives "0.5" and 100 gives "100". A limit such as 1e300 does not fit in 32 characters; the
// error code then selects to_string.
std::string FormatLimit(double _limit)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), _limit, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : std::to_string(_limit);
}

std::string NameList(const std::vector<std::string>& _names)
{
    std::string list;
    for (size_t i = 0; i < _names.size(); ++i)
    {
        // Three names give "a, b or c", two give "a or b", and a single one stands alone.
        list += (i == 0 ? "" : i + 1 == _names.size() ? " or " : ", ") + _names[i];
    }
    return list;
}
} // namespace

const std::string& JsonReader::FileOf(const JsonNode& _node) const
{
    // Static because a reference is returned, which must outlive the call.
    static const std::string kNone;
    if (fileNames.empty())
    {
        return kNone;
    }
    const bool known = _node.source >= 0 && static_cast<size_t>(_node.source) < fileNames.size();
    return fileNames[known ? static_cast<size_t>(_node.source) : 0];
}

void JsonReader::Fail(const JsonNode& _at, const std::string& _path, const std::string& _what)
{
    if (failed())
    {
        return;
    }
    // The colons and line number keep the message non-empty even when _what is empty; failed()
    // depends on that.
    message =
        FileOf(_at) + ":" + std::to_string(_at.line) + ": " + (_path.empty() ? "" : _path + ": ") + _what;
}

bool JsonReader::Object(const JsonNode& _node, const std::string& _path,
                        std::initializer_list<std::string_view> _fields)
{
    // False can therefore stem from an earlier problem elsewhere, not from this node.
    if (failed())
    {
        return false;
    }
    if (_node.kind != JsonNode::Kind::Object)
    {
        Fail(_node, _path, "expected an object");
        return false;
    }
    // Only surplus names are refused here. A listed field that is absent passes, and is reported
    // when a reader requires it.
    for (const auto& [key, value] : _node.members)
    {
        if (std::find(_fields.begin(), _fields.end(), key) == _fields.end())
        {
            Fail(value, Join(_path, key), "unknown field");
            return false;
        }
    }
    return true;
}

const JsonNode* JsonReader::Field(const JsonNode& _object, const std::string& _path, const std::string& _key,
                                  const std::string& _expected)
{
    if (failed())
    {
        return nullptr;
    }
    // A parent that is not an object is reported like a missing member, under the child's path.
    const JsonNode* value = _object.kind == JsonNode::Kind::Object ? _object.Member(_key) : nullptr;
    if (!value)
    {
        Fail(_object, Join(_path, _key), "missing (" + _expected + ")");
    }
    return value;
}

int JsonReader::Int(const JsonNode& _object, const std::string& _path, const std::string& _key, int _min,
                    int _max)
{
    const JsonNode* value = Field(_object, _path, _key, IntegerRange(_min, _max));
    return value ? IntValue(*value, Join(_path, _key), _min, _max) : _min;
}

int JsonReader::IntValue(const JsonNode& _value, const std::string& _path, int _min, int _max)
{
    if (failed())
    {
        return _min;
    }
    // Testing the range before the cast means that narrowing to int cannot change the value. A
    // node of kind Number is refused whatever its value.
    if (_value.kind != JsonNode::Kind::Integer || _value.integer < _min || _value.integer > _max)
    {
        Fail(_value, _path, IntegerRange(_min, _max));
        return _min;
    }
    return static_cast<int>(_value.integer);
}

int JsonReader::IntOr(const JsonNode& _object, const std::string& _path, const std::string& _key, int _min,
                      int _max, int _default)
{
    // Only an object lacking the key yields _default, which is not checked against the range. A
    // member of the wrong kind is still an error, and a parent that is not an object goes on to
    // Int, which reports it.
    if (_object.kind == JsonNode::Kind::Object && !_object.Member(_key))
    {
        return _default;
    }
    return Int(_object, _path, _key, _min, _max);
}

bool JsonReader::Bool(const JsonNode& _object, const std::string& _path, const std::string& _key)
{
    const JsonNode* value = Field(_object, _path, _key, "expected true or false");
    return value && BoolValue(*value, Join(_path, _key));
}

bool JsonReader::BoolValue(const JsonNode& _value, const std::string& _path)
{
    if (failed())
    {
        return false;
    }
    if (_value.kind != JsonNode::Kind::Bool)
    {
        Fail(_value, _path, "expected true or false");
        return false;
    }
    return _value.boolean;
}

double JsonReader::Number(const JsonNode& _object, const std::string& _path, const std::string& _key,
                          double _limit)
{
    std::string expected = "expected a number";
    // The largest double stands for "no limit" and keeps the plain wording; a limit of 100 reads
    // "from -100 to 100".
    if (_limit < std::numeric_limits<double>::max())
    {
        expected = "expected a number from -" + FormatLimit(_limit) + " to " + FormatLimit(_limit);
    }
    const JsonNode* value = Field(_object, _path, _key, expected);
    if (!value)
    {
        return 0.0;
    }
    // Both kinds are read through number, so whoever builds the nodes must fill it for integers
    // too.
    const bool number = value->kind == JsonNode::Kind::Integer || value->kind == JsonNode::Kind::Number;
    // The finiteness test is needed besides the limit, because a NaN compares false with any limit
    // and would pass.
    if (!number || !std::isfinite(value->number) || std::fabs(value->number) > _limit)
    {
        Fail(*value, Join(_path, _key), expected);
        return 0.0;
    }
    return value->number;
}

std::string JsonReader::Text(const JsonNode& _object, const std::string& _path, const std::string& _key)
{
    const JsonNode* value = Field(_object, _path, _key, "expected a non-empty string");
    if (!value)
    {
        return {};
    }
    if (value->kind != JsonNode::Kind::String || value->text.empty())
    {
        Fail(*value, Join(_path, _key), "expected a non-empty string");
        return {};
    }
    return value->text;
}

std::string JsonReader::Text(const JsonNode& _object, const std::string& _path, const std::string& _key,
                             TextLimit _limit)
{
    std::string text = Text(_object, _path, _key);
    // A trailing newline counts as starting another line, so "a\n" has two. The size is in bytes,
    // so a non-ASCII UTF-8 character counts more than once.
    const size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (failed() || (text.size() <= _limit.maxBytes && lines <= _limit.maxLines))
    {
        return text;
    }
    const auto count = [](size_t _n, const char* _unit)
    {
        return std::to_string(_n) + " " + _unit + (_n == 1 ? "" : "s");
    };
    // Member can be dereferenced here: the read above succeeded, so the key exists.
    Fail(*_object.Member(_key), Join(_path, _key),
         "expected a text of at most " + count(_limit.maxBytes, "byte") + " on " +
             count(_limit.maxLines, "line") + " (this one has " + count(text.size(), "byte") + " on " +
             count(lines, "line") + ")");
    return {};
}

const std::vector<JsonNode>& JsonReader::Array(const JsonNode& _object, const std::string& _path,
                                               const std::string& _key, size_t _minCount, size_t _maxCount)
{
    // Failures return a reference to this shared empty list; a success returns one into the
    // document, valid only as long as the node that holds it.
    static const std::vector<JsonNode> none;
    std::string expected = "expected an array";
    if (_maxCount != std::numeric_limits<size_t>::max())
    {
        expected += " of " + std::to_string(_minCount) + " to " + std::to_string(_maxCount) + " entries";
    }
    else if (_minCount > 0)
    {
        expected += " of at least " + std::to_string(_minCount) + (_minCount == 1 ? " entry" : " entries");
    }
    const JsonNode* value = Field(_object, _path, _key, expected);
    if (!value)
    {
        return none;
    }
    if (value->kind != JsonNode::Kind::Array || value->items.size() < _minCount ||
        value->items.size() > _maxCount)
    {
        Fail(*value, Join(_path, _key), expected);
        return none;
    }
    return value->items;
}

int JsonReader::Choice(const JsonNode& _object, const std::string& _path, const std::string& _key,
                       const std::vector<std::string>& _names)
{
    const std::string expected = "expected " + NameList(_names);
    const JsonNode* value = Field(_object, _path, _key, expected);
    if (!value)
    {
        return -1;
    }
    // Anything but a string counts as not found. If a name is listed twice, the first position is
    // returned.
    const auto it = value->kind == JsonNode::Kind::String
                        ? std::find(_names.begin(), _names.end(), value->text)
                        : _names.end();
    if (it == _names.end())
    {
        Fail(*value, Join(_path, _key), expected);
        return -1;
    }
    return static_cast<int>(it - _names.begin());
}

} // namespace engine
