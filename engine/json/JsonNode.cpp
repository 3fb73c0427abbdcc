/*
 * Parses JSON text into a JsonNode tree and writes such a tree back as text, with nlohmann's
 * library doing the lexing and the formatting. For reading, ParseJsonFile loads the bytes and
 * ParseJson runs the SAX parser over a TrackingIterator, whose furthest position is shared with
 * TreeBuilder through one pointer. The builder turns that position into line numbers while it
 * hangs values into the tree, and a callback that returns false ends the parse with its error. For
 * writing, nodes made with the factory methods, Add and Push are copied by ToLibrary into an
 * ordered document, which WriteJson prints.
 */
#include "engine/json/JsonNode.h"

#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace engine
{

namespace
{
// Open refuses a container when 64 are already open. The builder itself does not recurse, but
// ToLibrary and the destruction of a tree do, so this also bounds their stack use for parsed
// documents.
constexpr size_t kMaxDepth = 64;
// 16 times 1048576 bytes. The message in ParseJsonFile spells the size out, so change both
// together.
constexpr size_t kMaxFileBytes = 16u << 20;

// Walks the text and tells nlohmann's lexer each character; remembers how far it has read.
class TrackingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator() = default;
    // Copies share the same head, so whichever copy has read furthest sets it.
    TrackingIterator(const char* _at, const char** _head) : at(_at), head(_head) {}

    reference operator*() const { return *at; }
    TrackingIterator& operator++()
    {
        ++at;
        // The head moves forward only, and an iterator without a head, such as the end marker,
        // just advances.
        if (head && at > *head)
        {
            *head = at;
        }
        return *this;
    }
    TrackingIterator operator++(int)
    {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    // Compares positions alone, so the end marker matches although it has no head.
    bool operator==(const TrackingIterator& _other) const { return at == _other.at; }

private:
    const char* at = nullptr;
    const char** head = nullptr;
};

// Builds JsonNodes from nlohmann's SAX events, without recursion.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    // Keeps references: the text and the head pointer must outlive the builder. The head is read
    // through a pointer because it moves during the parse.
    TreeBuilder(const std::string& _text, const char* const* _head) : text(_text), head(_head) {}

    // Set as soon as the outermost value starts, so after a failed parse it can hold half a tree;
    // ParseJson therefore checks the parser's result too.
    std::optional<JsonNode> root;
    std::string error;
    int errorLine = 1;

    bool null() override { return Value(JsonNode{}); }
    bool boolean(bool _value) override
    {
        JsonNode node;
        node.kind = JsonNode::Kind::Bool;
        node.boolean = _value;
        return Value(std::move(node));
    }
    // The library calls this for negative integers and number_unsigned for the others. The double
    // is filled in as well, so that a reader of numbers can take either kind, though beyond 2^53
    // it may be rounded.
    bool number_integer(number_integer_t _value) override
    {
        JsonNode node;
        node.kind = JsonNode::Kind::Integer;
        node.integer = _value;
        node.number = static_cast<double>(_value);
        return Value(std::move(node));
    }
    bool number_unsigned(number_unsigned_t _value) override
    {
        JsonNode node;
        // 9223372036854775807 still fits and stays an Integer; one more becomes a Number, which
        // keeps the size but not every digit.
        if (_value <= static_cast<number_unsigned_t>(INT64_MAX))
        {
            node.kind = JsonNode::Kind::Integer;
            node.integer = static_cast<std::int64_t>(_value);
        }
        else
        {
            node.kind = JsonNode::Kind::Number;
        }
        node.number = static_cast<double>(_value);
        return Value(std::move(node));
    }
    // The spelling decides the kind: 2.0 arrives here and becomes a Number, not an Integer.
    // Integers too long for 64 bits come this way too.
    bool number_float(number_float_t _value, const string_t&) override
    {
        JsonNode node;
        node.kind = JsonNode::Kind::Number;
        node.number = _value;
        return Value(std::move(node));
    }
    bool string(string_t& _value) override
    {
        JsonNode node;
        node.kind = JsonNode::Kind::String;
        // The SAX interface lets the callback take the string, which saves a copy.
        node.text = std::move(_value);
        return Value(std::move(node));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(JsonNode::Kind::Object); }
    // Comes before the member's value. The key and its line wait in pendingKey and pendingKeyLine
    // until Place uses them.
    bool key(string_t& _value) override
    {
        pendingKey = std::move(_value);
        pendingKeyLine = CurrentLine();
        // Only the first of two equal keys would count, so a designer's edit of the second
        // would silently do nothing.
        const auto [first, added] = stack.back().keyLines.emplace(pendingKey, pendingKeyLine);
        // emplace leaves an existing entry alone, so first->second is the line of the earlier key.
        if (!added)
        {
            error = PathOf(pendingKey) + ": duplicate key (first given on line " +
                    std::to_string(first->second) + ")";
            errorLine = pendingKeyLine;
            return false;
        }
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonNode::Kind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t _position, const std::string&,
                     const nlohmann::detail::exception& _ex) override
    {
        std::string message = _ex.what();
        // Keep nlohmann's description, drop its id and its own position.
        const size_t colon = message.find(": ", message.find("column"));
        if (colon != std::string::npos)
        {
            message = message.substr(colon + 2);
        }
        error = message;
        // The position can lie past the end when the text stops too early, hence the limit.
        errorLine = LineAt(std::min(_position, text.size()));
        return false;
    }

private:
    // Line of the last character read that is not white space.
    int CurrentLine()
    {
        // The lexer reads one character past a number, so the head may already be on the next
        // line. For "5" followed by a line break, the break raises newlines but lastTokenLine
        // keeps the line of the 5. Scanning goes on from where the last call stopped, so all calls
        // together walk the text once.
        const size_t headOffset = static_cast<size_t>(*head - text.data());
        for (; scanned < headOffset && scanned < text.size(); ++scanned)
        {
            const char c = text[scanned];
            if (c == '\n')
            {
                ++newlines;
            }
            else if (c != ' ' && c != '\t' && c != '\r')
            {
                lastTokenLine = newlines + 1;
            }
        }
        return lastTokenLine;
    }

    // Counts from the start on its own, since the parser's error position need not match what
    // CurrentLine has scanned.
    int LineAt(size_t _offset) const
    {
        int lines = 1;
        for (size_t i = 0; i < _offset && i < text.size(); ++i)
        {
            lines += text[i] == '\n' ? 1 : 0;
        }
        return lines;
    }

    bool Fail(const std::string& _what)
    {
        error = _what;
        errorLine = CurrentLine();
        return false;
    }

    // Places a finished value in its parent; returns where it now lives.
    JsonNode* Place(JsonNode&& _node)
    {
        if (stack.empty())
        {
            _node.line = _node.line ? _node.line : 1;
            root = std::move(_node);
            return &*root;
        }
        JsonNode& parent = *stack.back().node;
        if (parent.kind == JsonNode::Kind::Object)
        {
            _node.line = pendingKeyLine;
            // Empties pendingKey, so whoever still needs the key must copy it first, as Open does.
            parent.members.push_back(JsonMember{std::move(pendingKey), std::move(_node)});
            return &parent.members.back().value;
        }
        parent.items.push_back(std::move(_node));
        return &parent.items.back();
    }

    // Sets the value's own line; Place overrides it for object members.
    bool Value(JsonNode&& _node)
    {
        _node.line = CurrentLine();
        Place(std::move(_node));
        return true;
    }

    bool Open(JsonNode::Kind _kind)
    {
        if (stack.size() >= kMaxDepth)
        {
            return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        JsonNode node;
        node.kind = _kind;
        node.line = CurrentLine();
        std::string segment;
        if (!stack.empty())
        {
            const JsonNode& parent = *stack.back().node;
            // Taken before Place, which moves the key away and adds to items. The size at this
            // point is the new element's index, so the third element gets "[2]".
            segment = parent.kind == JsonNode::Kind::Object ? pendingKey
                                                            : "[" + std::to_string(parent.items.size()) + "]";
        }
        JsonNode* placed = Place(std::move(node));
        // The frame points at the node inside the tree, not at the local one that was moved from.
        stack.push_back(Frame{placed, std::move(segment), {}});
        return true;
    }

    bool Close()
    {
        // The container already sits in its parent, so only the frame and its set of keys go.
        stack.pop_back();
        return true;
    }

    const std::string& text;
    const char* const* head;
    struct Frame
    {
        JsonNode* node;
        std::string segment;                           // "key" or "[index]" in the parent
        std::unordered_map<std::string, int> keyLines; // objects: the keys seen so far
    };

    // "a.b[2].key" for a key of the innermost open object.
    std::string PathOf(const std::string& _key) const
    {
        std::string path;
        // The outermost frame has an empty segment and is skipped. Segments "a", "b" and "[2]"
        // grow the path to "a", "a.b" and "a.b[2]"; an index gets no dot.
        for (const Frame& frame : stack)
        {
            if (!frame.segment.empty())
            {
                path += frame.segment[0] == '[' || path.empty() ? frame.segment : "." + frame.segment;
            }
        }
        return path.empty() ? _key : path + "." + _key;
    }

    // Open containers, innermost last. A child is placed only in the innermost one, so the
    // pointers stay valid while they are open.
    std::vector<Frame> stack;
    std::string pendingKey;
    int pendingKeyLine = 1;
    // Progress of CurrentLine: the characters scanned, the line breaks among them, and the line of
    // the last visible character.
    size_t scanned = 0;
    int newlines = 0;
    int lastTokenLine = 1;
};
// Copies the tree recursively. ordered_json is used because the plain json type would sort the
// members by key.
nlohmann::ordered_json ToLibrary(const JsonNode& _node)
{
    switch (_node.kind)
    {
    case JsonNode::Kind::Null:
        return nullptr;
    case JsonNode::Kind::Bool:
        return _node.boolean;
    case JsonNode::Kind::Integer:
        return _node.integer;
    case JsonNode::Kind::Number:
        // JSON has no spelling for NaN or infinity.
        return std::isfinite(_node.number) ? nlohmann::ordered_json(_node.number) : nullptr;
    case JsonNode::Kind::String:
        return _node.text;
    case JsonNode::Kind::Array:
    {
        // Made explicitly so that an empty array is written as [] and not null; the object below
        // likewise.
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const JsonNode& item : _node.items)
        {
            array.push_back(ToLibrary(item));
        }
        return array;
    }
    case JsonNode::Kind::Object:
    {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : _node.members)
        {
            object[key] = ToLibrary(value);
        }
        return object;
    }
    }
    return nullptr;
}
} // namespace

// Fills both fields, like the parser does, so built and parsed integers read alike.
JsonNode JsonNode::Integer(std::int64_t _value)
{
    JsonNode node;
    node.kind = Kind::Integer;
    node.integer = _value;
    node.number = static_cast<double>(_value);
    return node;
}

JsonNode JsonNode::Number(double _value)
{
    JsonNode node;
    node.kind = Kind::Number;
    node.number = _value;
    return node;
}

JsonNode JsonNode::Bool(bool _value)
{
    JsonNode node;
    node.kind = Kind::Bool;
    node.boolean = _value;
    return node;
}

JsonNode JsonNode::String(std::string _value)
{
    JsonNode node;
    node.kind = Kind::String;
    node.text = std::move(_value);
    return node;
}

JsonNode JsonNode::Array()
{
    JsonNode node;
    node.kind = Kind::Array;
    return node;
}

JsonNode JsonNode::Object()
{
    JsonNode node;
    node.kind = Kind::Object;
    return node;
}

// Checks neither the kind nor whether the key exists. The members are written only if this node is
// an Object.
JsonNode& JsonNode::Add(std::string _key, JsonNode _value)
{
    members.push_back(JsonMember{std::move(_key), std::move(_value)});
    return *this;
}

JsonNode& JsonNode::Push(JsonNode _value)
{
    items.push_back(std::move(_value));
    return *this;
}

std::string WriteJson(const JsonNode& _root)
{
    return ToLibrary(_root).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A linear search that returns the first match, or null, also for a node without members. The
// pointer goes into members, so a later Add may invalidate it.
const JsonNode* JsonNode::Member(const std::string& _key) const
{
    for (const auto& [name, value] : members)
    {
        if (name == _key)
        {
            return &value;
        }
    }
    return nullptr;
}

ParsedJson ParseJson(const std::string& _text, const std::string& _fileName)
{
    const char* head = _text.data();
    TreeBuilder builder(_text, &head);
    const TrackingIterator first(_text.data(), &head);
    const TrackingIterator last(_text.data() + _text.size(), nullptr);
    ParsedJson parsed;
    bool ok = false;
    try
    {
        // Also fails when anything but white space follows the document.
        ok = nlohmann::json::sax_parse(first, last, &builder);
    }
    catch (const std::exception& _e)
    {
        builder.error = _e.what();
    }
    // The result looks like "a.json:7: what", or "not a JSON document" when no reason was
    // recorded.
    if (!ok || !builder.root)
    {
        parsed.error = _fileName + ":" + std::to_string(builder.errorLine) + ": " +
                       (builder.error.empty() ? std::string("not a JSON document") : builder.error);
        return parsed;
    }
    parsed.root = std::move(builder.root);
    return parsed;
}

ParsedJson ParseJsonFile(const std::filesystem::path& _file)
{
    // Designer files may be links into a shared folder; anything but a file is refused unopened.
    const ReadResult read = ReadRegularFile(_file, kMaxFileBytes, LinkPolicy::Follow);
    // Each failure has its own message and no line number, since no text was parsed.
    switch (read.status)
    {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
        return {std::nullopt, _file.string() + ": no such file"};
    case ReadStatus::NotRegularFile:
        return {std::nullopt, _file.string() + ": " + read.error + ", not a file"};
    case ReadStatus::TooLarge:
        return {std::nullopt, _file.string() + ": larger than 16 MiB"};
    case ReadStatus::Unreadable:
        return {std::nullopt, _file.string() + ": cannot read the file: " + read.error};
    }
    return ParseJson(std::string(read.bytes.begin(), read.bytes.end()), _file.string());
}

} // namespace engine
