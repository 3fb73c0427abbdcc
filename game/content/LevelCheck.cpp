#include "game/content/LevelCheck.h"

#include "engine/json/JsonNode.h"
#include "game/content/DirtTexelSamples.h"
#include "game/content/JetReach.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelGeometry.h"
#include "game/content/LevelPieces.h"
#include "game/content/LevelUvCheck.h"
#include "game/content/ModelRecipes.h"
#include "game/content/StandingPlaces.h"
#include "game/content/TriangleTree.h"

#include <cmath>
#include <sstream>

namespace jetwash
{

namespace
{
using engine::JsonNode;
using engine::Vector3;

// The file's problems as they are found; the parsed tree gives each field its line.
struct Report
{
    std::vector<std::string> sources; // a node's source indexes these: the level, then its pieces
    std::vector<std::string> problems;

    void Add(const JsonNode* _at, const std::string& _field, const std::string& _what)
    {
        const bool known = _at && _at->source >= 0 && static_cast<size_t>(_at->source) < sources.size();
        const std::string& file = sources[known ? static_cast<size_t>(_at->source) : 0];
        problems.push_back(file + ":" + std::to_string(_at ? _at->line : 1) + ": " + _field + ": " + _what);
    }
};

const JsonNode* Path(const JsonNode& _root, std::initializer_list<const char*> _keys)
{
    const JsonNode* node = &_root;
    for (const char* key : _keys)
    {
        node = node ? node->Member(key) : nullptr;
    }
    return node;
}

std::string Fixed(float _value, int _digits = 1)
{
    std::ostringstream text;
    text.precision(_digits);
    text << std::fixed << _value;
    return text.str();
}

void CheckUvOverlap(const LevelFile& _level, const JsonNode& _root, Report& _report)
{
    const JsonNode* objects = _root.Member("cleanableObjects");
    for (size_t i = 0; i < _level.cleanableObjects.size(); ++i)
    {
        const CleanableObjectSpec& object = _level.cleanableObjects[i];
        const float share = UvOverlapShare(BuildModel(object.model.recipe, object.model.parameters).mesh,
                                           object.dirtMask.size);
        if (share > kMaxUvOverlapShare)
        {
            _report.Add(objects->items[i].Member("model"),
                        "cleanableObjects[" + std::to_string(i) + "].model",
                        Fixed(share * 100.0f) + "% of the texels it covers are covered twice (at most " +
                            Fixed(kMaxUvOverlapShare * 100.0f) + "%)");
        }
    }
}

void CheckCutScene(const CameraClip& _clip, const JsonNode& _root, const char* _key, Report& _report)
{
    const float last = _clip.keys.empty() ? 0.0f : _clip.keys.back().time;
    if (_clip.endTime - last > kMaxCutSceneHold + 1e-4f)
    {
        _report.Add(
            Path(_root, {"cutScenes", _key, "endTime"}), std::string("cutScenes.") + _key + ".endTime",
            "the end event at " + Fixed(_clip.endTime, 2) + " s is past the clip, whose last key is at " +
                Fixed(last, 2) + " s (at most " + Fixed(kMaxCutSceneHold, 2) + " s of hold)");
    }
}

// Shut in: from the chest, every way out along the axes (but down) meets the same mesh.
bool Encloses(const WorldMesh& _mesh, const Vector3& _chest)
{
    const Vector3 ways[] = {
        {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}};
    for (const Vector3& way : ways)
    {
        if (!RayHit(_mesh, _chest, way, kMaxEnclosure))
        {
            return false;
        }
    }
    return true;
}

// The standing capsule at the spawn point must touch no collider nor be shut in one, and stand
// on one.
void CheckSpawn(const LevelFile& _level, const std::vector<WorldMesh>& _meshes, const BodyPosture& _body,
                const JsonNode& _root, Report& _report)
{
    const JsonNode* at = Path(_root, {"levelController", "spawnPoint", "position"});
    const std::string field = "levelController.spawnPoint.position";
    const Vector3 feet = _level.spawnPosition;
    for (const WorldMesh& mesh : _meshes)
    {
        bool inside = false;
        for (float y = _body.radius; y <= _body.height - _body.radius + 1e-4f && !inside; y += 0.1f)
        {
            inside = DistanceToMesh(mesh, feet + Vector3(0.0f, y, 0.0f)) < _body.radius - kPlayerClearance;
        }
        if (inside || Encloses(mesh, feet + Vector3(0.0f, _body.height * 0.5f, 0.0f)))
        {
            _report.Add(at, field,
                        "the player stands inside the collider of \"" + mesh.sceneObjectName + "\"");
        }
    }
    bool grounded = false;
    for (const WorldMesh& mesh : _meshes)
    {
        grounded = grounded || RayHit(mesh, feet + Vector3(0.0f, kMaxGroundGap, 0.0f),
                                      Vector3(0.0f, -1.0f, 0.0f), 2.0f * kMaxGroundGap);
    }
    if (!grounded)
    {
        _report.Add(at, field, "no ground within " + Fixed(kMaxGroundGap, 2) + " m of the player's feet");
    }
}

// A cleanable object stands on a piece of walkable ground (a "ground" piece) below its origin.
void CheckOnGround(const LevelFile& _level, const std::vector<WorldMesh>& _meshes, const JsonNode& _root,
                   Report& _report)
{
    const JsonNode* objects = _root.Member("cleanableObjects");
    for (size_t i = 0; i < _level.cleanableObjects.size(); ++i)
    {
        const Vector3 origin = _level.cleanableObjects[i].model.position + Vector3(0.0f, 1.0f, 0.0f);
        bool onGround = false;
        for (const WorldMesh& mesh : _meshes)
        {
            onGround = onGround ||
                       (mesh.recipe == "ground" && RayHit(mesh, origin, Vector3(0.0f, -1.0f, 0.0f), 2.0f));
        }
        if (!onGround)
        {
            const JsonNode* position = Path(objects->items[i], {"model", "position"});
            _report.Add(position, "cleanableObjects[" + std::to_string(i) + "].model.position",
                        "outside the walkable ground: no \"ground\" piece within 1 m below it");
        }
    }
}

// The ground a player may walk: round the spawn point and every object, as far as the water
// carries and a little more, for the walk round an obstacle.
WalkArea AreaToWalk(const LevelFile& _level, const std::vector<WorldMesh>& _meshes, float _reach)
{
    WalkArea area{{_level.spawnPosition.x, _level.spawnPosition.z},
                  {_level.spawnPosition.x, _level.spawnPosition.z}};
    for (size_t i = _level.environment.pieces.size(); i < _meshes.size(); ++i)
    {
        area.min =
            glm::min(area.min, engine::Vector2(_meshes[i].min.x, _meshes[i].min.z) - _reach - kWalkRoom);
        area.max =
            glm::max(area.max, engine::Vector2(_meshes[i].max.x, _meshes[i].max.z) + _reach + kWalkRoom);
    }
    return area;
}

// Each object's dirt must be in reach of the jet from where a player can stand, as much of it
// as completion needs.
void CheckReach(const LevelFile& _level, const std::vector<WorldMesh>& _meshes, const PlayerReach& _player,
                const JsonNode& _root, Report& _report)
{
    const TriangleTree world(_meshes);
    const float reach = std::min(static_cast<float>(_level.rayDistance), _player.jetCarry);
    const std::vector<Vector3> places =
        StandingPlaces(world, _level.spawnPosition, _player, AreaToWalk(_level, _meshes, reach));
    if (places.empty())
    {
        return; // the body does not fit where it starts: nowhere to stand
    }
    const JsonNode* objects = _root.Member("cleanableObjects");
    for (size_t i = 0; i < _level.cleanableObjects.size(); ++i)
    {
        const CleanableObjectSpec& object = _level.cleanableObjects[i];
        const int mesh = static_cast<int>(_level.environment.pieces.size() + i);
        const DirtTexels texels(object);
        const float needed = _player.completionShare ? _player.completionShare(object.requiredCleanPercentage)
                                                     : object.requiredCleanPercentage;
        const float share = ReachableShare(
            world, mesh, texels, texels.Lattice(kReachSamples), places, _player,
            {static_cast<float>(_level.rayDistance), object.ovalWidth, object.ovalHeight, needed});
        if (share < needed)
        {
            // Rounded apart, so that the two never read the same.
            _report.Add(&objects->items[i], "cleanableObjects[" + std::to_string(i) + "]",
                        "only " + std::to_string(static_cast<int>(std::floor(share * 100.0f))) +
                            "% of its dirt can be reached from where a player can stand, " +
                            std::to_string(static_cast<int>(std::ceil(needed * 100.0f - 1e-3f))) +
                            "% needed");
        }
    }
}
} // namespace

std::vector<std::string> CheckLevelFile(const std::filesystem::path& _file, const PlayerReach& _player)
{
    // 1. The game's own load: its refusal is the one problem reported.
    LoadedLevelFile loaded = LoadLevelFile(_file);
    if (!loaded.level)
    {
        return {loaded.error};
    }
    // The tree the level was read from, its pieces laid in, gives each problem its file and line.
    const LevelDocument parsed = ReadLevelDocument(_file);
    if (!parsed.root)
    {
        return {parsed.error};
    }
    const LevelFile& level = *loaded.level;
    Report report{parsed.sources, {}};
    // 2. What the loader lets through.
    CheckUvOverlap(level, *parsed.root, report);
    CheckCutScene(level.startCutScene, *parsed.root, "start", report);
    CheckCutScene(level.endCutScene, *parsed.root, "end", report);
    const std::vector<WorldMesh> meshes = LevelWorldMeshes(level);
    const size_t spawnProblems = report.problems.size();
    CheckSpawn(level, meshes, _player.standing, *parsed.root, report);
    const bool spawnWell = report.problems.size() == spawnProblems;
    CheckOnGround(level, meshes, *parsed.root, report);
    if (spawnWell)
    {
        // From a spawn point in a wall or over nothing there is no telling where a player gets to.
        CheckReach(level, meshes, _player, *parsed.root, report);
    }
    return report.problems;
}

} // namespace jetwash
