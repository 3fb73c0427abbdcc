#pragma once

// Real pictures of the levels for the menus' level buttons, details and mode cards: each level's
// scenery and cleanable objects (dirty, as the player finds them) built in a scene of their own,
// seen from where the start cut-scene begins, drawn offscreen and read back. Pictures are cached
// as PNG files in the data directory under a hash of the level file's bytes, so an unchanged file
// is read back and a changed (or a damaged cache file) is drawn anew. The picture scene lives
// only during the drawing call and never reaches a frame.
//
// A picture costs about a second on a software rasteriser, most of it meshes and textures made
// on the CPU (MakeLevelPictureParts, safe on any thread); the rest (the picture scene, drawing,
// reading back) is main thread only, like everything else here.

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "game/content/LevelEnvironment.h"
#include "game/content/LevelFile.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Renderer;
class Scene;
} // namespace engine

namespace jetwash
{

class LevelManager;

constexpr int kLevelPictureWidth = 512;
constexpr int kLevelPictureHeight = 288;

// Everything a level's picture needs but GL and scene objects.
struct LevelPictureParts
{
    LevelFile level;
    std::vector<EnvironmentPieceLook> pieces; // one per environment piece, in order
    std::vector<CleanableLook> objects;       // one per cleanable object, in order
};

// Any thread: every mesh and texture of the level, nothing uploaded. Nothing once _stop is set
// (checked between pieces, so a stop waits for one piece at most). Cost: most of a picture's.
std::optional<LevelPictureParts> MakeLevelPictureParts(LevelFile _level,
                                                       const std::atomic<bool>* _stop = nullptr);

// Builds the level's look in a scene of its own and draws it at the size. The render settings
// are restored afterwards. Nothing without a current world or from a renderer without pixels
// (headless). Cost: uploading the parts' textures and one drawing; from a level file, making
// its parts first.
std::optional<engine::Image> RenderLevelPicture(engine::Renderer& _renderer, LevelPictureParts _parts,
                                                int _width = kLevelPictureWidth,
                                                int _height = kLevelPictureHeight);
std::optional<engine::Image> RenderLevelPicture(engine::Renderer& _renderer, const LevelFile& _level,
                                                int _width = kLevelPictureWidth,
                                                int _height = kLevelPictureHeight);

enum class LevelPictureSource
{
    None,     // the file could not be read or checked, or the renderer has no pixels
    Cache,    // read back from the data directory
    Rendered, // drawn now, and cached
};

struct LevelPictureResult
{
    std::optional<engine::Image> image; // kLevelPictureWidth x kLevelPictureHeight
    LevelPictureSource source = LevelPictureSource::None;
};

// The picture of the level file: from the cache when it was made from these very bytes, else
// drawn now and cached (replacing the file's older pictures). Cost: reading and hashing the
// file, then a PNG decode, or RenderLevelPicture and a PNG encode.
LevelPictureResult LevelPictureOf(engine::Renderer& _renderer, const std::filesystem::path& _levelFile);

// Where the cached pictures live in the data directory, and a file's cache item name there.
constexpr const char* kLevelPictureDirectory = "levelpics";
std::string LevelPictureCacheName(const std::filesystem::path& _levelFile, const engine::Bytes& _bytes);
// Keeps an encoded picture under its cache name and removes the file's older pictures. False
// when it could not be written (the picture is drawn again next time).
bool StoreLevelPicture(const std::filesystem::path& _levelFile, const std::string& _name,
                       const engine::Bytes& _png);

// Where one level file's picture is shown.
struct LevelPictureUse
{
    std::filesystem::path file;
    std::vector<std::pair<std::string, std::string>> levelSprites; // each level's list and detail sprite
    std::vector<int> modes; // the mode cards whose first level with a file this is
};

// The level files of the catalogue's levels found in _levelsDir, in catalogue order (story, then
// challenges), one use per file however many levels share its scene. Each mode card goes with
// its mode's first level that has a file: the story mode's first story level, the challenge
// mode's first challenge level, a themed mode's first story level of its theme.
std::vector<LevelPictureUse> PlanLevelPictures(const std::filesystem::path& _levelsDir,
                                               const LevelManager& _catalogue);

// Puts the picture on the use's sprites, each its own crop of one texture: most of it for the
// list button, a closer middle for the details and the mode card.
void ShowLevelPicture(const engine::Image& _image, const LevelPictureUse& _use);

struct LevelPicturesReport
{
    int rendered = 0;
    int cached = 0;
    int queued = 0;  // left to a LevelPictureMaker
    int missing = 0; // levels that keep their drawn placeholder
    double milliseconds = 0.0;
};

// Gives every level of the catalogue that has a file in _levelsDir its picture, and the mode
// cards theirs, for the menus built before and after; the others keep their placeholders.
// Pictures in the cache are shown before this returns. The others are drawn now without
// _background; with it, a LevelPictureMaker added there draws them over the coming frames, so
// this returns at once (_background must outlive the menus: the persistent scene). Logs what it
// did and how long it took.
LevelPicturesReport PrepareLevelPictures(engine::Renderer& _renderer, const std::filesystem::path& _levelsDir,
                                         const LevelManager& _catalogue,
                                         engine::Scene* _background = nullptr);

} // namespace jetwash
