/*
 * Turns a level's JSON tree into a LevelFile record, checking ranges, recipe names and
 * scene-object names on the way. LoadLevelFile fetches the document and hands its root and one
 * JsonReader to ReadLevelFile, which walks the sections through a LevelReader. Both share that
 * reader's failed state: once it is set, loops stop, number helpers return placeholders, and
 * LoadLevelFile finally drops the half-filled record for the error. Order matters twice: an
 * object's model is read before its texture, because the recipe decides which parts are allowed,
 * and levelController before cleanableObjects, whose stain levels are measured against the
 * scene's.
 */
#include "game/content/LevelFile.h"

#include "game/content/LevelPieces.h"

#include "game/content/DirtMaskRecipes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace jetwash
{

namespace
{
using engine::JsonNode;
using engine::JsonReader;

// Scene 0 is the menu; the catalogue's scenes go up to 999.
constexpr int kMaxSceneIndex = 999;
// A level is a yard, not a county: everything lies within this many metres of the origin.
constexpr double kMaxDistance = 1000.0;
// Bounds the two total rewards of the cleaning manager as well as an object's dustRemovePrice.
constexpr int kMaxPrice = 1'000'000;
constexpr size_t kMaxCleanableObjects = 32;
constexpr size_t kMaxPieces = 200;
constexpr size_t kMaxKeys = 32;
// Caps both key times and a clip's endTime, so a clip whose last key sits at 60 can only end at
// 60.
constexpr double kMaxClipSeconds = 60.0;
// Compared with std::string::size, which counts bytes: 64 pass and 65 fail, and a letter stored as
// several bytes uses up several.
constexpr size_t kMaxNameLength = 64;

// Default stream formatting keeps six significant digits, so the tiling bounds read "expected a
// number from 0.01 to 500", and a bound derived from a float, such as 2.3f + 0.01, still prints as
// 2.31.
std::string Range(double _min, double _max)
{
    std::ostringstream text;
    text << "expected a number from " << _min << " to " << _max;
    return text.str();
}

// Reads the file's values into the record; every problem fails the reader once.
class LevelReader
{
public:
    // Only a reference is kept, so the JsonReader has to outlive this object. Both must serve the
    // same file, since the claimed names collect here while the failures collect there.
    explicit LevelReader(JsonReader& _reader) : reader(_reader) {}

    // Reads a required number. On any failure the result is the lower bound, which keeps the
    // caller's arithmetic in range until it notices that the reader has failed.
    float Number(const JsonNode& _object, const std::string& _path, const std::string& _key, double _min,
                 double _max)
    {
        const JsonNode* node = _object.Member(_key);
        if (!node)
        {
            // Called for its effect on the reader alone: the member is already known to be absent,
            // so the result is dropped and the range text tells the designer what belongs there.
            reader.Field(_object, _path, _key, Range(_min, _max));
            return static_cast<float>(_min);
        }
        return NumberValue(*node, JsonReader::Join(_path, _key), _min, _max);
    }

    // The default stands in for an absent key only; a value that is present but wrong still fails
    // the reader. The default itself is not compared with the bounds.
    float NumberOr(const JsonNode& _object, const std::string& _path, const std::string& _key, double _min,
                   double _max, float _default)
    {
        return _object.Member(_key) ? Number(_object, _path, _key, _min, _max) : _default;
    }

    // All floating-point fields end up here, including single array items, so the kind, finiteness
    // and range tests live in one place.
    float NumberValue(const JsonNode& _node, const std::string& _path, double _min, double _max)
    {
        // After an earlier failure the node is not judged at all, so a follow-on problem cannot
        // add a second report.
        if (reader.failed())
        {
            return static_cast<float>(_min);
        }
        const bool numeric = _node.kind == JsonNode::Kind::Integer || _node.kind == JsonNode::Kind::Number;
        // Compared as the game keeps them, so a bound written in the file (0.8) is inside.
        const bool inside = numeric && std::isfinite(_node.number) &&
                            static_cast<float>(_node.number) >= static_cast<float>(_min) &&
                            static_cast<float>(_node.number) <= static_cast<float>(_max);
        if (!inside)
        {
            reader.Fail(_node, _path, Range(_min, _max));
            return static_cast<float>(_min);
        }
        return static_cast<float>(_node.number);
    }

    // Needs exactly three items. Each component is bounded on its own, so a limit of 1000
    // describes a cube and accepts (1000, 1000, 1000). Components not reached because of a failure
    // stay 0.
    engine::Vector3 Vector(const JsonNode& _object, const std::string& _path, const std::string& _key,
                           double _limit)
    {
        const std::vector<JsonNode>& items = reader.Array(_object, _path, _key, 3, 3);
        engine::Vector3 value(0.0f);
        for (size_t i = 0; i < items.size() && !reader.failed(); ++i)
        {
            value[static_cast<int>(i)] =
                NumberValue(items[i], JsonReader::Index(JsonReader::Join(_path, _key), i), -_limit, _limit);
        }
        return value;
    }

    engine::Vector3 VectorOr(const JsonNode& _object, const std::string& _path, const std::string& _key,
                             double _limit, const engine::Vector3& _default)
    {
        return _object.Member(_key) ? Vector(_object, _path, _key, _limit) : _default;
    }

    // [r, g, b], each 0..1.
    engine::Color Colour(const JsonNode& _object, const std::string& _path, const std::string& _key)
    {
        const std::vector<JsonNode>& items = reader.Array(_object, _path, _key, 3, 3);
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        for (size_t i = 0; i < items.size() && !reader.failed(); ++i)
        {
            rgb[i] = NumberValue(items[i], JsonReader::Index(JsonReader::Join(_path, _key), i), 0.0, 1.0);
        }
        // Alpha is fixed at 1, as the file's array has room for three components only.
        return {rgb[0], rgb[1], rgb[2], 1.0f};
    }

    engine::Color ColourOr(const JsonNode& _object, const std::string& _path, const std::string& _key,
                           const engine::Color& _default)
    {
        return _object.Member(_key) ? Colour(_object, _path, _key) : _default;
    }

    // Fetches a required object and hands its field names to the reader; null means the caller
    // skips the section. Optional sections such as fog and night must therefore be tested with
    // Member first. The list holds required and optional names alike, so keep it in step with the
    // fields read afterwards.
    const JsonNode* Child(const JsonNode& _object, const std::string& _path, const std::string& _key,
                          std::initializer_list<std::string_view> _fields)
    {
        const JsonNode* child = reader.Field(_object, _path, _key, "expected an object");
        if (!child || !reader.Object(*child, JsonReader::Join(_path, _key), _fields))
        {
            return nullptr;
        }
        return child;
    }

    std::string Name(const JsonNode& _object, const std::string& _path, const std::string& _key)
    {
        std::string name = reader.Text(_object, _path, _key);
        // The failed() test has to come first: the member is dereferenced below, and only a
        // successful Text shows that it is there.
        if (!reader.failed() && name.size() > kMaxNameLength)
        {
            reader.Fail(*_object.Member(_key), JsonReader::Join(_path, _key),
                        "expected at most " + std::to_string(kMaxNameLength) + " characters");
        }
        return name;
    }

    // Scene-object names: the cleaning rays tell objects apart by name.
    void ClaimName(const JsonNode& _object, const std::string& _path, const std::string& _key,
                   const std::string& _name)
    {
        // A name that was not read properly must not enter the map, and the dereference of the
        // member below relies on a successful read.
        if (reader.failed())
        {
            return;
        }
        // emplace leaves an existing entry alone, so it->second is the path of the first holder.
        // Scenery pieces are read before cleanable objects and share this map, so a clash between
        // the two is reported at the cleanable object and names the piece.
        const auto [it, added] = names.emplace(_name, _path);
        if (!added)
        {
            reader.Fail(*_object.Member(_key), JsonReader::Join(_path, _key),
                        "\"" + _name + "\" is already the name of " + it->second);
        }
    }

    // Reads the recipe first, because it supplies the permitted parameter names and their bounds.
    // An early return leaves a partly filled model, which is harmless only because the reader has
    // failed by then.
    PlacedModel Model(const JsonNode& _object, const std::string& _path)
    {
        PlacedModel model;
        const std::string path = JsonReader::Join(_path, "model");
        const JsonNode* node =
            Child(_object, _path, "model", {"recipe", "parameters", "position", "rotation"});
        if (!node)
        {
            return model;
        }
        model.recipe = reader.Text(*node, path, "recipe");
        const ModelRecipe* recipe = FindModelRecipe(model.recipe);
        if (!reader.failed() && !recipe)
        {
            reader.Fail(*node->Member("recipe"), JsonReader::Join(path, "recipe"),
                        "\"" + model.recipe + "\" is no model recipe");
            return model;
        }
        // The failed() test also guards the recipe pointer: past the check above it can be null
        // only if reading its name failed. Without the test the loop below could dereference null.
        if (const JsonNode* parameters = node->Member("parameters"); parameters && !reader.failed())
        {
            const std::string parametersPath = JsonReader::Join(path, "parameters");
            if (parameters->kind != JsonNode::Kind::Object)
            {
                reader.Fail(*parameters, parametersPath, "expected an object");
                return model;
            }
            for (const engine::JsonMember& member : parameters->members)
            {
                const RecipeParameter* known = nullptr;
                for (const RecipeParameter& parameter : recipe->parameters)
                {
                    // Points into the recipe's own list rather than at a copy, so the bounds can
                    // still be read after the loop.
                    known = parameter.name == member.key ? &parameter : known;
                }
                const std::string memberPath = JsonReader::Join(parametersPath, member.key);
                if (!known)
                {
                    reader.Fail(member.value, memberPath,
                                "the recipe \"" + model.recipe + "\" has no such parameter");
                    return model;
                }
                // Only parameters written in the file are stored; one left out gets no entry here,
                // not even a default.
                model.parameters[member.key] = NumberValue(member.value, memberPath, known->min, known->max);
            }
        }
        model.position = Vector(*node, path, "position", kMaxDistance);
        // Rotation may be left out and is then zero; position above is required. Each angle may
        // run from -360 to 360.
        model.rotation = VectorOr(*node, path, "rotation", 360.0, engine::Vector3(0.0f));
        return model;
    }

    // Serves the whole texture and each single part, so a pattern name is checked the same way in
    // both places.
    SurfaceSpec Surface(const JsonNode& _object, const std::string& _path)
    {
        SurfaceSpec surface;
        surface.pattern = reader.Text(_object, _path, "pattern");
        if (!reader.failed() && !IsSurfacePattern(surface.pattern))
        {
            reader.Fail(*_object.Member("pattern"), JsonReader::Join(_path, "pattern"),
                        "\"" + surface.pattern + "\" is no surface pattern");
        }
        surface.color = Colour(_object, _path, "color");
        return surface;
    }

    // {"pattern", "color", "seed", "parts": {part: {"pattern", "color"}}}, plus the extra fields.
    MainTextureSpec Texture(const JsonNode& _node, const std::string& _path, const std::string& _recipe)
    {
        MainTextureSpec texture;
        texture.surface = Surface(_node, _path);
        texture.seed = reader.IntOr(_node, _path, "seed", 0, 1'000'000, 1);
        const JsonNode* parts = _node.Member("parts");
        if (!parts || reader.failed())
        {
            return texture;
        }
        const std::string partsPath = JsonReader::Join(_path, "parts");
        if (parts->kind != JsonNode::Kind::Object)
        {
            reader.Fail(*parts, partsPath, "expected an object");
            return texture;
        }
        // Both callers run Model first, and a bad recipe there fails the reader, which returns
        // above. Should the lookup still give null, each part counts as unknown and is refused.
        const ModelRecipe* recipe = FindModelRecipe(_recipe);
        for (const engine::JsonMember& member : parts->members)
        {
            const std::string partPath = JsonReader::Join(partsPath, member.key);
            const bool known = recipe && std::find(recipe->parts.begin(), recipe->parts.end(), member.key) !=
                                             recipe->parts.end();
            if (!known)
            {
                reader.Fail(member.value, partPath, "the model \"" + _recipe + "\" has no such part");
                return texture;
            }
            // A part has no seed field of its own; the one seed of the texture is the only one
            // read.
            if (!reader.Object(member.value, partPath, {"pattern", "color"}))
            {
                return texture;
            }
            texture.parts[member.key] = Surface(member.value, partPath);
        }
        return texture;
    }

    CleanableObjectSpec Cleanable(const JsonNode& _node, const std::string& _path)
    {
        CleanableObjectSpec object;
        if (!reader.Object(_node, _path,
                           {"sceneObject", "objectName", "model", "mainTexture", "dirtMask",
                            "dustRemovePrice", "stainLevel", "ovalWidth", "ovalHeight",
                            "requiredCleanPercentage"}))
        {
            return object;
        }
        object.sceneObjectName = Name(_node, _path, "sceneObject");
        ClaimName(_node, _path, "sceneObject", object.sceneObjectName);
        // Not claimed, unlike sceneObject: two objects in a level may carry the same objectName.
        object.objectName = Name(_node, _path, "objectName");
        object.model = Model(_node, _path);

        const std::string maskPath = JsonReader::Join(_path, "dirtMask");
        if (const JsonNode* mask = Child(_node, _path, "dirtMask", {"recipe", "size", "seed"}))
        {
            object.dirtMask.recipe = reader.Text(*mask, maskPath, "recipe");
            if (!reader.failed() && !IsDirtMaskRecipe(object.dirtMask.recipe))
            {
                reader.Fail(*mask->Member("recipe"), JsonReader::Join(maskPath, "recipe"),
                            "\"" + object.dirtMask.recipe + "\" is no dirt mask recipe");
            }
            // The range is only the first gate: 100 lies between 64 and 1024, yet it must still
            // pass IsMaskSize below, whose message asks for a power of two.
            object.dirtMask.size = reader.Int(*mask, maskPath, "size", 64, 1024);
            if (!reader.failed() && !IsMaskSize(object.dirtMask.size))
            {
                reader.Fail(*mask->Member("size"), JsonReader::Join(maskPath, "size"),
                            "expected a power of two from 64 to 1024");
            }
            object.dirtMask.seed = reader.IntOr(*mask, maskPath, "seed", 0, 1'000'000, 1);
        }
        // Read after the model on purpose, since Texture needs object.model.recipe to judge the
        // names under "parts".
        if (const JsonNode* texture =
                Child(_node, _path, "mainTexture", {"pattern", "color", "seed", "parts"}))
        {
            object.mainTexture =
                Texture(*texture, JsonReader::Join(_path, "mainTexture"), object.model.recipe);
        }
        object.dustRemovePrice = reader.Int(_node, _path, "dustRemovePrice", 0, kMaxPrice);
        object.stainLevel = reader.Int(_node, _path, "stainLevel", 1, 4);
        // Semi-axes in mask texels: zero would never wash anything.
        object.ovalWidth = reader.Int(_node, _path, "ovalWidth", 1, 512);
        object.ovalHeight = reader.Int(_node, _path, "ovalHeight", 1, 512);
        // Number treats its lower bound as allowed, so 0 needs a test of its own. Thus 0 and -0.5
        // fail here, 0.5 and 1 pass both, and 1.5 fails in Number. Values that are not numbers are
        // left for Number to report.
        if (const JsonNode* share = _node.Member("requiredCleanPercentage");
            share && !reader.failed() &&
            (share->kind == JsonNode::Kind::Integer || share->kind == JsonNode::Kind::Number) &&
            share->number <= 0.0)
        {
            reader.Fail(*share, JsonReader::Join(_path, "requiredCleanPercentage"),
                        "expected a fraction above 0 and at most 1");
        }
        object.requiredCleanPercentage = Number(_node, _path, "requiredCleanPercentage", 0.0, 1.0);
        return object;
    }

    EnvironmentPiece Piece(const JsonNode& _node, const std::string& _path)
    {
        EnvironmentPiece piece;
        if (!reader.Object(_node, _path, {"sceneObject", "model", "texture"}))
        {
            return piece;
        }
        piece.sceneObjectName = Name(_node, _path, "sceneObject");
        ClaimName(_node, _path, "sceneObject", piece.sceneObjectName);
        piece.model = Model(_node, _path);
        const std::string texturePath = JsonReader::Join(_path, "texture");
        if (const JsonNode* texture =
                Child(_node, _path, "texture", {"pattern", "color", "seed", "parts", "size", "tiling"}))
        {
            piece.texture = Texture(*texture, texturePath, piece.model.recipe);
            piece.textureSize = reader.IntOr(*texture, texturePath, "size", 64, 1024, 256);
            // Dereferencing "size" below relies on the default 256 passing IsMaskSize: a refused
            // size is then one that the file really contains. Keep that in mind when changing the
            // default.
            if (!reader.failed() && !IsMaskSize(piece.textureSize))
            {
                reader.Fail(*texture->Member("size"), JsonReader::Join(texturePath, "size"),
                            "expected a power of two from 64 to 1024");
            }
            if (texture->Member("tiling"))
            {
                const ModelRecipe* recipe = FindModelRecipe(piece.model.recipe);
                // Refused even when the values would be harmless, such as [1, 1]: the presence of
                // the field is what counts. Without the field, piece.tiling keeps its initial
                // value.
                if (!reader.failed() && recipe && !recipe->tiles)
                {
                    reader.Fail(*texture->Member("tiling"), JsonReader::Join(texturePath, "tiling"),
                                "the model \"" + piece.model.recipe +
                                    "\" shares one texture among its pieces and cannot repeat it");
                    return piece;
                }
                const std::vector<JsonNode>& items = reader.Array(*texture, texturePath, "tiling", 2, 2);
                for (size_t i = 0; i < items.size() && !reader.failed(); ++i)
                {
                    piece.tiling[static_cast<int>(i)] = NumberValue(
                        items[i], JsonReader::Index(JsonReader::Join(texturePath, "tiling"), i), 0.01, 500.0);
                }
            }
        }
        return piece;
    }

    // "sky", "sun" and "ambient" are required, "fog" optional (none: no fog).
    void Lighting(const JsonNode& _node, const std::string& _path, LightingSet& _set)
    {
        // Fills day and night sets alike. Optional values left out, such as the sun's colour or
        // the fog, keep what _set held on entry.
        const std::string skyPath = JsonReader::Join(_path, "sky");
        if (const JsonNode* sky = Child(_node, _path, "sky", {"top", "horizon", "ground", "clouds"}))
        {
            _set.skyTop = Colour(*sky, skyPath, "top");
            _set.skyHorizon = Colour(*sky, skyPath, "horizon");
            _set.skyGround = Colour(*sky, skyPath, "ground");
            _set.clouds = NumberOr(*sky, skyPath, "clouds", 0.0, 1.0, 0.0f);
        }
        const std::string sunPath = JsonReader::Join(_path, "sun");
        if (const JsonNode* sun = Child(_node, _path, "sun", {"pitch", "yaw", "intensity", "color"}))
        {
            _set.sunPitch = Number(*sun, sunPath, "pitch", 5.0, 90.0);
            _set.sunYaw = Number(*sun, sunPath, "yaw", -360.0, 360.0);
            _set.sunIntensity = Number(*sun, sunPath, "intensity", 0.0, 3.0);
            _set.sunColor = ColourOr(*sun, sunPath, "color", _set.sunColor);
        }
        const std::string ambientPath = JsonReader::Join(_path, "ambient");
        if (const JsonNode* ambient = Child(_node, _path, "ambient", {"sky", "ground"}))
        {
            _set.ambientSky = Colour(*ambient, ambientPath, "sky");
            _set.ambientGround = Colour(*ambient, ambientPath, "ground");
        }
        // Child fails the reader on a missing member, so the optional fog is looked up before it
        // is called.
        if (_node.Member("fog"))
        {
            const std::string fogPath = JsonReader::Join(_path, "fog");
            if (const JsonNode* fog = Child(_node, _path, "fog", {"density", "color"}))
            {
                _set.fogDensity = Number(*fog, fogPath, "density", 0.0, 0.2);
                _set.fogColor = Colour(*fog, fogPath, "color");
            }
        }
    }

    void Environment(const JsonNode& _root, LevelEnvironmentSpec& _environment)
    {
        const JsonNode* node =
            Child(_root, "", "environment", {"sky", "sun", "ambient", "fog", "night", "pieces"});
        if (!node)
        {
            return;
        }
        // The day's values go straight into the environment record itself, while the night gets a
        // separate set below.
        Lighting(*node, "environment", _environment);
        if (node->Member("night") && !reader.failed())
        {
            if (const JsonNode* night =
                    Child(*node, "environment", "night", {"sky", "sun", "ambient", "fog"}))
            {
                // Starts from a fresh set, not a copy of the day's: a night without fog or sun
                // colour falls back to LightingSet's own initial values and inherits nothing from
                // the day.
                LightingSet set;
                Lighting(*night, "environment.night", set);
                _environment.night = set;
            }
        }
        // The minimum is 0, so an empty list of pieces is accepted, whereas cleanableObjects needs
        // at least one entry.
        const std::vector<JsonNode>& pieces = reader.Array(*node, "environment", "pieces", 0, kMaxPieces);
        for (size_t i = 0; i < pieces.size() && !reader.failed(); ++i)
        {
            _environment.pieces.push_back(Piece(pieces[i], JsonReader::Index("environment.pieces", i)));
        }
    }

    CameraClip Clip(const JsonNode& _clips, const std::string& _key)
    {
        CameraClip clip;
        const std::string path = JsonReader::Join("cutScenes", _key);
        const JsonNode* node = Child(_clips, "cutScenes", _key, {"keys", "endTime"});
        if (!node)
        {
            return clip;
        }
        const std::vector<JsonNode>& keys = reader.Array(*node, path, "keys", 2, kMaxKeys);
        for (size_t i = 0; i < keys.size() && !reader.failed(); ++i)
        {
            const std::string keyPath = JsonReader::Index(JsonReader::Join(path, "keys"), i);
            if (!reader.Object(keys[i], keyPath, {"time", "position", "lookAt"}))
            {
                break;
            }
            CameraKey key;
            // Keys must be at least 0.01 s apart and thus strictly rising. After a key at 0.79,
            // kept as a float, this sum lands a hair above 0.8, but NumberValue compares as
            // floats, so a next key at 0.8 is still accepted.
            const double earliest = clip.keys.empty() ? 0.0 : clip.keys.back().time + 0.01;
            // With no key yet, both bounds are 0, which pins the first key to time 0.
            const double latest = clip.keys.empty() ? 0.0 : kMaxClipSeconds;
            // The first key is where the clip starts; the others follow in time.
            key.time = Number(keys[i], keyPath, "time", earliest, latest);
            key.position = Vector(keys[i], keyPath, "position", kMaxDistance);
            key.lookAt = Vector(keys[i], keyPath, "lookAt", kMaxDistance);
            // Closer than a centimetre, the two points give no dependable viewing direction.
            if (!reader.failed() && glm::length(key.lookAt - key.position) < 0.01f)
            {
                reader.Fail(*keys[i].Member("lookAt"), JsonReader::Join(keyPath, "lookAt"),
                            "the camera cannot look at its own position");
            }
            clip.keys.push_back(key);
        }
        const double last = clip.keys.empty() ? 0.0 : clip.keys.back().time;
        // A clip cannot end before its last key. The floor of 0.1 matters for very short clips:
        // with keys at 0 and 0.05 the end must still be 0.1 or later.
        clip.endTime = Number(*node, path, "endTime", std::max(last, 0.1), kMaxClipSeconds);
        return clip;
    }

private:
    JsonReader& reader;
    // Maps each claimed scene-object name to the path of the entry that claimed it, for the
    // duplicate message.
    std::map<std::string, std::string> names;
};
} // namespace

// Returns a record even after a failure, possibly half filled, so the caller has to ask
// _reader.failed() before using it.
LevelFile ReadLevelFile(const JsonNode& _root, JsonReader& _reader)
{
    LevelFile level;
    if (!_reader.Object(_root, "",
                        {"sceneIndex", "environment", "cleaningManager", "levelController",
                         "cleanableObjects", "cutScenes"}))
    {
        return level;
    }
    // One LevelReader serves the whole file; a second one would start with an empty name map and
    // miss clashes between sections.
    LevelReader read(_reader);
    level.sceneIndex = _reader.Int(_root, "", "sceneIndex", 1, kMaxSceneIndex);
    read.Environment(_root, level.environment);

    if (const JsonNode* manager =
            read.Child(_root, "", "cleaningManager",
                       {"rayDistance", "totalCoinsReward", "totalTicketReward", "brushUnit"}))
    {
        level.rayDistance = _reader.Int(*manager, "cleaningManager", "rayDistance", 1, 1000);
        // The only optional field of this section; without it the level gets kDefaultBrushUnit,
        // otherwise a value from 1 to 32.
        level.brushUnit =
            read.NumberOr(*manager, "cleaningManager", "brushUnit", 1.0, 32.0, kDefaultBrushUnit);
        level.totalCoinsReward = _reader.Int(*manager, "cleaningManager", "totalCoinsReward", 0, kMaxPrice);
        level.totalTicketReward = _reader.Int(*manager, "cleaningManager", "totalTicketReward", 0, kMaxPrice);
    }
    if (const JsonNode* controller =
            read.Child(_root, "", "levelController", {"spawnPoint", "sceneStainLevel"}))
    {
        const std::string spawnPath = "levelController.spawnPoint";
        if (const JsonNode* spawn =
                read.Child(*controller, "levelController", "spawnPoint", {"position", "yaw", "pitch"}))
        {
            level.spawnPosition = read.Vector(*spawn, spawnPath, "position", kMaxDistance);
            level.spawnYaw = read.Number(*spawn, spawnPath, "yaw", -360.0, 360.0);
            level.spawnPitch = read.NumberOr(*spawn, spawnPath, "pitch", -89.0, 89.0, 0.0f);
        }
        // Has to be read before the cleanable objects, which are compared with it below.
        level.sceneStainLevel = _reader.Int(*controller, "levelController", "sceneStainLevel", 1, 4);
    }

    const std::vector<JsonNode>& objects =
        _reader.Array(_root, "", "cleanableObjects", 1, kMaxCleanableObjects);
    for (size_t i = 0; i < objects.size() && !_reader.failed(); ++i)
    {
        const std::string path = JsonReader::Index("cleanableObjects", i);
        CleanableObjectSpec object = read.Cleanable(objects[i], path);
        // A gun strong enough for the level must clean every object in it.
        if (!_reader.failed() && object.stainLevel > level.sceneStainLevel)
        {
            _reader.Fail(*objects[i].Member("stainLevel"), JsonReader::Join(path, "stainLevel"),
                         "above the level's sceneStainLevel " + std::to_string(level.sceneStainLevel));
        }
        level.cleanableObjects.push_back(std::move(object));
    }

    // Both clips are required, and each needs at least two keys.
    if (const JsonNode* clips = read.Child(_root, "", "cutScenes", {"start", "end"}))
    {
        level.startCutScene = read.Clip(*clips, "start");
        level.endCutScene = read.Clip(*clips, "end");
    }
    return level;
}

// The result holds either a level and an empty error, or no level and the error of the first stage
// that failed: reading the document, then checking its content.
LoadedLevelFile LoadLevelFile(const std::filesystem::path& _file)
{
    LevelDocument document = ReadLevelDocument(_file);
    if (!document.root)
    {
        return {std::nullopt, document.error};
    }
    // The reader is built on the document's sources and the nodes belong to its tree, so document
    // stays alive until the checks and the error text are done.
    JsonReader reader(document.sources);
    LevelFile level = ReadLevelFile(*document.root, reader);
    // The single point where a failure anywhere in the parsing turns into a refusal; without it a
    // record full of placeholder values would pass as a level.
    if (reader.failed())
    {
        return {std::nullopt, reader.error()};
    }
    return {std::move(level), {}};
}

} // namespace jetwash
