/*
 * Turns JSON text into a tree of ContentNodes that carry line numbers, or into a "file:line:
 * reason" error. ParseContentFile reads the file and hands the text to ParseContent, which drives
 * nlohmann's SAX parser. Its value events carry no position, so TrackingIterator records in a
 * shared head pointer how far the lexer has read, and TreeBuilder turns that into lines. Values
 * are placed in the innermost open container as they arrive. The text and head must outlive the
 * builder, which only refers to them.
 */
#include "game/content/ContentNode.h"

#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <utility>

namespace jetwash
{

namespace
{
// Bounds recursion over the finished tree too: destroying nested nodes goes deeper with each
// level.
constexpr size_t kMaxDepth = 64;
// 16 MiB; the message in ParseContentFile repeats the figure, so change both.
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
    TrackingIterator(const char* _at, const char** _head) : at(_at), head(_head) {}

    reference operator*() const { return *at; }
    TrackingIterator& operator++()
    {
        ++at;
        // Only moves forward: a copy left behind by post-increment cannot pull the head back. The
        // end iterator has no head and records nothing.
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
    bool operator==(const TrackingIterator& _other) const { return at == _other.at; }

private:
    const char* at = nullptr;
    const char** head = nullptr;
};

// Builds ContentNodes from nlohmann's SAX events, without recursion.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    TreeBuilder(const std::string& _text, const char* const* _head) : text(_text), head(_head) {}

    std::optional<ContentNode> root;
    std::string error;
    int errorLine = 1;

    bool null() override { return Value(ContentNode{}); }
    bool boolean(bool _value) override
    {
        ContentNode node;
        node.kind = ContentNode::Kind::Bool;
        node.boolean = _value;
        return Value(std::move(node));
    }
    bool number_integer(number_integer_t _value) override
    {
        ContentNode node;
        node.kind = ContentNode::Kind::Integer;
        node.integer = _value;
        node.number = static_cast<double>(_value);
        return Value(std::move(node));
    }
    bool number_unsigned(number_unsigned_t _value) override
    {
        ContentNode node;
        // Values up to 9223372036854775807 stay integers; 9223372036854775808 would overflow
        // int64, so such values are kept only as a double, which may round them.
        if (_value <= static_cast<number_unsigned_t>(INT64_MAX))
        {
            node.kind = ContentNode::Kind::Integer;
            node.integer = static_cast<std::int64_t>(_value);
        }
        else
        {
            node.kind = ContentNode::Kind::Number;
        }
        node.number = static_cast<double>(_value);
        return Value(std::move(node));
    }
    bool number_float(number_float_t _value, const string_t&) override
    {
        ContentNode node;
        node.kind = ContentNode::Kind::Number;
        node.number = _value;
        return Value(std::move(node));
    }
    bool string(string_t& _value) override
    {
        ContentNode node;
        node.kind = ContentNode::Kind::String;
        node.text = std::move(_value);
        return Value(std::move(node));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(ContentNode::Kind::Object); }
    bool key(string_t& _value) override
    {
        // Held until the value arrives; Place moves it out before a nested object can bring its
        // own key.
        pendingKey = std::move(_value);
        pendingKeyLine = CurrentLine();
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(ContentNode::Kind::Array); }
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
        errorLine = LineAt(std::min(_position, text.size()));
        return false;
    }

private:
    // Line of the last character read that is not white space.
    int CurrentLine()
    {
        const size_t headOffset = static_cast<size_t>(*head - text.data());
        // Resumes where the last call stopped, so all calls together read the text once. The lexer
        // reads one character past a number to find its end; for 7 followed by a newline that
        // newline is counted, but lastTokenLine stays on the 7.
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
    ContentNode* Place(ContentNode&& _node)
    {
        if (stack.empty())
        {
            _node.line = _node.line ? _node.line : 1;
            root = std::move(_node);
            return &*root;
        }
        ContentNode& parent = *stack.back();
        if (parent.kind == ContentNode::Kind::Object)
        {
            _node.line = pendingKeyLine;
            parent.members.push_back(ContentMember{std::move(pendingKey), std::move(_node)});
            return &parent.members.back().value;
        }
        parent.items.push_back(std::move(_node));
        return &parent.items.back();
    }

    bool Value(ContentNode&& _node)
    {
        _node.line = CurrentLine();
        Place(std::move(_node));
        return true;
    }

    bool Open(ContentNode::Kind _kind)
    {
        // The 64th level still opens; the 65th fails before anything is placed.
        if (stack.size() >= kMaxDepth)
        {
            return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        ContentNode node;
        node.kind = _kind;
        node.line = CurrentLine();
        // The container is placed while empty and filled through this pointer, so Close has only
        // to pop it.
        stack.push_back(Place(std::move(node)));
        return true;
    }

    bool Close()
    {
        stack.pop_back();
        return true;
    }

    const std::string& text;
    const char* const* head;
    // Open containers, innermost last. A child is placed only in the innermost one, so the
    // pointers stay valid while they are open.
    std::vector<ContentNode*> stack;
    std::string pendingKey;
    int pendingKeyLine = 1;
    size_t scanned = 0;
    int newlines = 0;
    int lastTokenLine = 1;
};
} // namespace

const ContentNode* ContentNode::Member(const std::string& _key) const
{
    // Keys are compared in stored order and the builder keeps duplicates, so the first match wins.
    // The pointer refers into this node; absent keys and nodes without members give null.
    for (const auto& [name, value] : members)
    {
        if (name == _key)
        {
            return &value;
        }
    }
    return nullptr;
}

ParsedContent ParseContent(const std::string& _text, const std::string& _fileName)
{
    const char* head = _text.data();
    TreeBuilder builder(_text, &head);
    const TrackingIterator first(_text.data(), &head);
    const TrackingIterator last(_text.data() + _text.size(), nullptr);
    ParsedContent parsed;
    bool ok = false;
    try
    {
        ok = nlohmann::json::sax_parse(first, last, &builder);
    }
    catch (const std::exception& _e)
    {
        // An exception leaves errorLine as it was, at 1 unless an error was already recorded.
        builder.error = _e.what();
    }
    // A half-built tree stays in the builder and is dropped, so callers get either a root or an
    // error.
    if (!ok || !builder.root)
    {
        parsed.error = _fileName + ":" + std::to_string(builder.errorLine) + ": " +
                       (builder.error.empty() ? std::string("not a JSON document") : builder.error);
        return parsed;
    }
    parsed.root = std::move(builder.root);
    return parsed;
}

ParsedContent ParseContentFile(const std::filesystem::path& _file)
{
    std::error_code ec;
    // The error_code overload reports failure instead of throwing; directories also end up here.
    if (!std::filesystem::is_regular_file(_file, ec))
    {
        return {std::nullopt, _file.string() + ": no such file"};
    }
    const std::optional<std::string> text = engine::ReadFileText(_file, kMaxFileBytes);
    if (!text)
    {
        return {std::nullopt, _file.string() + ": cannot read the file (or it is larger than 16 MiB)"};
    }
    return ParseContent(*text, _file.string());
}

} // namespace jetwash
