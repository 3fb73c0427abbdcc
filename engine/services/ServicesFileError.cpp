#include "engine/services/ServicesFileError.h"

#include <string_view>
#include <utility>

namespace engine::services
{

namespace
{
// ServicesConfig's name of a section and the file's path to it.
constexpr std::pair<std::string_view, std::string_view> kSections[] = {
    {"objectAds", "networks.admob"},
    {"unitAds", "networks.max"},
};

// Where a walk along a dotted path through the file has got to.
struct Place
{
    const JsonNode* node;
    std::string path;      // the file's path so far
    std::string_view rest; // what is left of the problem's text
};

// The member of _object whose key starts _rest and ends at a dot or the space before the
// message; the longest such key, since keys (remote value names) may hold dots themselves.
const JsonMember* NextMember(const JsonNode& _object, std::string_view _rest)
{
    const JsonMember* best = nullptr;
    for (const JsonMember& member : _object.members)
    {
        const std::string_view key = member.key;
        const bool ends = _rest.size() > key.size() && (_rest[key.size()] == '.' || _rest[key.size()] == ' ');
        if (!key.empty() && ends && _rest.starts_with(key) && (!best || key.size() > best->key.size()))
        {
            best = &member;
        }
    }
    return best;
}

std::string Join(const std::string& _path, std::string_view _key)
{
    return _path.empty() ? std::string(_key) : _path + "." + std::string(_key);
}

// The file's node at a path of plain keys, or the deepest one it holds on the way there.
const JsonNode& DeepestAlong(const JsonNode& _root, std::string_view _path)
{
    const JsonNode* node = &_root;
    while (!_path.empty())
    {
        const size_t dot = _path.find('.');
        const JsonNode* next =
            node->kind == JsonNode::Kind::Object ? node->Member(std::string(_path.substr(0, dot))) : nullptr;
        if (!next)
        {
            break;
        }
        node = next;
        _path = dot == std::string_view::npos ? std::string_view{} : _path.substr(dot + 1);
    }
    return *node;
}

// 1) A section's own name becomes the file's path to it.
Place EnterSection(const JsonNode& _root, std::string_view _problem)
{
    for (const auto& [config, file] : kSections)
    {
        if (_problem.size() > config.size() && _problem.starts_with(config) && _problem[config.size()] == '.')
        {
            return {&DeepestAlong(_root, file), std::string(file), _problem.substr(config.size() + 1)};
        }
    }
    return {&_root, {}, _problem};
}
std::string Told(const std::string& _fileName, const JsonNode& _at, const std::string& _path,
                 std::string_view _what)
{
    return _fileName + ":" + std::to_string(_at.line) + ": " + _path + ": " + std::string(_what);
}
} // namespace

std::string ServicesFileError(const std::string& _problem, const JsonNode& _root,
                              const std::string& _fileName)
{
    Place place = EnterSection(_root, _problem);
    // 2) Follow the field's path through the file as far as the file holds it.
    while (const JsonMember* member =
               place.node->kind == JsonNode::Kind::Object ? NextMember(*place.node, place.rest) : nullptr)
    {
        place.node = &member->value;
        place.path = Join(place.path, member->key);
        place.rest.remove_prefix(member->key.size());
        if (place.rest.front() == ' ')
        {
            place.rest.remove_prefix(1);
            return Told(_fileName, *place.node, place.path, place.rest);
        }
        place.rest.remove_prefix(1); // the dot
    }
    // 3) A part the file leaves out (its default failed): named in full, at its enclosing line.
    const size_t space = place.rest.find(' ');
    const std::string_view missing = place.rest.substr(0, space);
    const std::string_view what =
        space == std::string_view::npos ? "is not valid" : place.rest.substr(space + 1);
    const std::string path = missing.empty() ? place.path : Join(place.path, missing);
    return Told(_fileName, *place.node, path, what);
}

} // namespace engine::services
