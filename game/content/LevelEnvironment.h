#pragma once

// Puts a level file's look into a scene: the sky, fog and ambient light, the sun, and the
// scenery pieces with plain lit materials; and makes the mesh, main texture and dirt mask of
// each cleanable object, for whoever builds its scene object (the gameplay's dirty object).
// Cost: builds every mesh and paints every texture; a level takes a fraction of a second.

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/content/DirtMaskRecipes.h"
#include "game/content/LevelFile.h"

#include <memory>
#include <vector>

namespace engine
{
class Light;
}

namespace jetwash
{

// Sets the render settings (sky, fog, ambient) from the day set and adds the sun ("Sun") and the
// scenery pieces, one scene object each, named as the file names them.
void BuildLevelEnvironment(engine::Scene& _scene, const LevelEnvironmentSpec& _environment);

// A scenery piece's mesh and texture, made apart from its scene object. Pure CPU work on the
// piece's own data, so it may run on any thread (the menus' level pictures make them on a worker).
struct EnvironmentPieceLook
{
    engine::MeshData mesh;
    std::shared_ptr<engine::Texture> texture; // not uploaded yet
};
EnvironmentPieceLook MakeEnvironmentPieceLook(const EnvironmentPiece& _piece);
// As above with the pieces' looks made beforehand, one per piece of _environment, in order.
void BuildLevelEnvironment(engine::Scene& _scene, const LevelEnvironmentSpec& _environment,
                           std::vector<EnvironmentPieceLook> _pieces);

// A mood's skybox material (a new one each call).
std::shared_ptr<engine::Material> MakeSkybox(const LightingSet& _lighting);
// The sun's Euler angles for a mood, degrees.
engine::Vector3 SunEulerAngles(const LightingSet& _lighting);
// Puts a mood into the current render settings (a new skybox, ambient light, fog) and, when
// given, onto the sun (direction, colour, intensity). Lightmaps are left alone.
void ApplyLighting(const LightingSet& _lighting, engine::Light* _sun);

struct CleanableLook
{
    engine::MeshData mesh;                        // placed by the object's transform, not baked in
    std::shared_ptr<engine::Texture> mainTexture; // RGBA32, opaque exactly where the mesh is
    DirtMask dirt;                                // the mask as authored, and the grime's tint
    float gloss = 0.3f;
};

CleanableLook MakeCleanableLook(const CleanableObjectSpec& _object);

} // namespace jetwash
