#pragma once

// Real pictures of the levels for the menus' level buttons and details: each level's scenery and
// cleanable objects (dirty, as the player finds them) built in a scene of their own, seen from
// where the start cut-scene begins, drawn offscreen and read back. Pictures are cached as PNG
// files in the data directory under a hash of the level file's bytes, so an unchanged file is
// read back and a changed (or a damaged cache file) is drawn anew. Main thread only; the picture
// scene lives only during the call and never reaches a frame.

#include "engine/platform/Png.h"
#include "game/content/LevelFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine
{
class Renderer;
}

namespace jetwash
{

class LevelManager;

constexpr int kLevelPictureWidth = 512;
constexpr int kLevelPictureHeight = 288;

// Builds the level's look in a scene of its own and draws it at the size. The render settings
// are restored afterwards. Nothing without a current world or from a renderer without pixels
// (headless). Cost: every mesh and texture of the level, and one drawing (a fraction of a
// second).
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

struct LevelPicturesReport
{
    int rendered = 0;
    int cached = 0;
    int missing = 0; // levels that keep their drawn placeholder
    double milliseconds = 0.0;
};

// Gives every level of the catalogue that has a file in _levelsDir its picture on both level
// sprites (the detail's one a closer crop), for the menus built from then on; the others keep
// their placeholders. Logs what it did and how long it took.
LevelPicturesReport PrepareLevelPictures(engine::Renderer& _renderer, const std::filesystem::path& _levelsDir,
                                         const LevelManager& _catalogue);

} // namespace jetwash
