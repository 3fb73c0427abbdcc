/*
 * Reads a level file into a tree in which the named pieces have already been laid.
 * ReadLevelDocument first gathers the pieces of all pieces files into one map, then lets Expander
 * walk the level's tree and replace each "like" in place, with LayOver doing the merging. Both
 * stages share the list of sources that node source numbers index, so files must join it in the
 * order they are numbered. The first failure ends the work, and the root is handed over only once
 * everything has succeeded.
 */
#include "game/content/LevelPieces.h"

#include "engine/json/JsonReader.h"

#include <algorithm>
#include <system_error>

namespace jetwash
{

namespace
{
using engine::JsonMember;
using engine::JsonNode;
using engine::JsonReader;

// A circle is not looked for as such: expanding one goes round until this depth stops it.
constexpr int kMaxDepth = 8;

// Stamps the whole tree, because single nodes of a piece later end up inside objects that came
// from other files.
void MarkSource(JsonNode& _node, int _source)
{
    _node.source = _source;
    for (JsonNode& item : _node.items)
    {
        MarkSource(item, _source);
    }
    for (JsonMember& member : _node.members)
    {
        MarkSource(member.value, _source);
    }
}

// _over laid on _base: objects merge member by member, anything else replaces.
void LayOver(JsonNode& _base, const JsonNode& _over)
{
    // Arrays replace too: a position of three numbers laid over another takes its place as a whole
    // and does not add items to it.
    if (_base.kind != JsonNode::Kind::Object || _over.kind != JsonNode::Kind::Object)
    {
        _base = _over;
        return;
    }
    for (const JsonMember& member : _over.members)
    {
        auto it = std::find_if(_base.members.begin(), _base.members.end(),
                               [&](const JsonMember& _m) { return _m.key == member.key; });
        if (it == _base.members.end())
        {
            _base.members.push_back(member);
        }
        else
        {
            LayOver(it->value, member.value);
        }
    }
    // The merged object reports the place that used the piece, while members it took over from the
    // piece keep their own line and source.
    _base.line = _over.line;
    _base.source = _over.source;
}

// Expands in place and depth first. It holds references to the map and the reader, so both must
// outlive it; failures are left in the reader for the caller to check.
class Expander
{
public:
    Expander(const std::map<std::string, JsonNode>& _pieces, JsonReader& _reader)
        : pieces(_pieces), reader(_reader)
    {
    }

    // Expands _node and everything in it; _depth counts the pieces being expanded around it.
    void Expand(JsonNode& _node, const std::string& _path, int _depth)
    {
        if (reader.failed())
        {
            return;
        }
        if (_node.kind == JsonNode::Kind::Object)
        {
            // The "like" goes first, so that the walk below also reaches what the piece brought
            // and any further "like" nested in the object's own fields.
            ExpandLike(_node, _path, _depth);
            for (JsonMember& member : _node.members)
            {
                Expand(member.value, JsonReader::Join(_path, member.key), _depth);
            }
        }
        for (size_t i = 0; i < _node.items.size(); ++i)
        {
            Expand(_node.items[i], JsonReader::Index(_path, i), _depth);
        }
    }

private:
    void ExpandLike(JsonNode& _node, const std::string& _path, int _depth)
    {
        const auto like = std::find_if(_node.members.begin(), _node.members.end(),
                                       [](const JsonMember& _m) { return _m.key == "like"; });
        if (like == _node.members.end())
        {
            return;
        }
        const std::string path = JsonReader::Join(_path, "like");
        if (like->value.kind != JsonNode::Kind::String)
        {
            reader.Fail(like->value, path, "expected the name of a piece");
            return;
        }
        const auto piece = pieces.find(like->value.text);
        if (piece == pieces.end())
        {
            reader.Fail(like->value, path, "no piece named \"" + like->value.text + "\"");
            return;
        }
        // The level itself is at depth 0, so eight pieces nested in one another pass and a ninth
        // is refused.
        if (_depth >= kMaxDepth)
        {
            reader.Fail(like->value, path, "pieces refer to each other in a circle or too deep");
            return;
        }
        // The piece may itself be like another: expand it first, then lay this object over it.
        JsonNode expanded = piece->second;
        // Works on a copy, since the map's piece may be used again elsewhere. The piece's name
        // joins the path, so a message shows the way into it.
        Expand(expanded, path + "(" + piece->first + ")", _depth + 1);
        JsonNode own = _node;
        // The iterator points into _node, so its offset is applied to the copy. Without the erase,
        // "like" would stay in the merged object as an ordinary field.
        own.members.erase(own.members.begin() + (like - _node.members.begin()));
        LayOver(expanded, own);
        _node = std::move(expanded);
    }

    const std::map<std::string, JsonNode>& pieces;
    JsonReader& reader;
};
} // namespace

std::filesystem::path PiecesDirectory(const std::filesystem::path& _levelFile)
{
    return _levelFile.parent_path() / "pieces";
}

std::vector<std::filesystem::path> PieceFiles(const std::filesystem::path& _levelFile)
{
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    // With the error code, a missing directory gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(PiecesDirectory(_levelFile), failure))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting fixes the source numbers and which of two pieces
    // with the same name is reported.
    std::sort(files.begin(), files.end());
    return files;
}

LevelDocument ReadLevelDocument(const std::filesystem::path& _file)
{
    LevelDocument document;
    engine::ParsedJson level = engine::ParseJsonFile(_file);
    if (!level.root)
    {
        document.error = level.error;
        return document;
    }
    document.sources.push_back(_file.string());

    // 1. Every pieces file, each an object of named objects.
    std::map<std::string, JsonNode> pieces;
    std::map<std::string, std::string> definedIn;
    for (const std::filesystem::path& file : PieceFiles(_file))
    {
        engine::ParsedJson parsed = engine::ParseJsonFile(file);
        if (!parsed.root)
        {
            document.error = parsed.error;
            return document;
        }
        // Taken before the push, so it is the index the file is about to get: 1 for the first
        // pieces file, after the level file at 0.
        const int source = static_cast<int>(document.sources.size());
        document.sources.push_back(file.string());
        MarkSource(*parsed.root, source);
        JsonReader reader(document.sources);
        if (parsed.root->kind != JsonNode::Kind::Object)
        {
            reader.Fail(*parsed.root, "", "expected an object of pieces by name");
        }
        for (JsonMember& member : parsed.root->members)
        {
            if (reader.failed())
            {
                break;
            }
            if (member.value.kind != JsonNode::Kind::Object)
            {
                reader.Fail(member.value, member.key, "expected an object");
            }
            else if (const auto [it, added] = definedIn.emplace(member.key, file.filename().string()); !added)
            {
                // The file read later gets the blame, and the message names the earlier one:
                // "fence" in a.json and again in b.json is reported at b.json's line.
                reader.Fail(member.value, member.key, "a piece of this name is already in " + it->second);
            }
            else
            {
                pieces.emplace(member.key, std::move(member.value));
            }
        }
        if (reader.failed())
        {
            document.error = reader.error();
            return document;
        }
    }

    // 2. Every "like" of the level replaced by its piece with the object's own fields over it.
    JsonReader reader(document.sources);
    Expander(pieces, reader).Expand(*level.root, "", 0);
    if (reader.failed())
    {
        document.error = reader.error();
        return document;
    }
    document.root = std::move(level.root);
    return document;
}

} // namespace jetwash
