/*
 * Turns the parsed look of a level into engine objects: render settings, a sun light, and meshes
 * with painted textures. Scenery goes through two stages. MakeEnvironmentPieceLook does the
 * building and painting without touching a scene, then BuildLevelEnvironment moves those results
 * into scene objects. The shorter BuildLevelEnvironment runs both stages in a row. ApplyLighting
 * stands apart so that a different LightingSet can be put on later without rebuilding the pieces,
 * and MakeCleanableLook prepares washable objects but leaves their scene objects to the caller.
 */
#include "game/content/LevelEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/UvCoverage.h"

#include <algorithm>

namespace jetwash
{

std::shared_ptr<engine::Material> MakeSkybox(const LightingSet& _lighting)
{
    auto sky = std::make_shared<engine::Material>(engine::Shader::Skybox());
    sky->SetColor("_TopColor", _lighting.skyTop);
    sky->SetColor("_HorizonColor", _lighting.skyHorizon);
    sky->SetColor("_GroundColor", _lighting.skyGround);
    sky->SetFloat("_Clouds", _lighting.clouds);
    // The disc and its glow take the sun's (or the moon's) colour; clouds are lit by it and the
    // sky around, so a night sky gets dim clouds instead of white ones.
    const float glow = std::min(1.0f, _lighting.sunIntensity);
    const engine::Color& sun = _lighting.sunColor;
    sky->SetColor("_SunColor", {sun.r * glow, sun.g * glow, sun.b * glow, 1.0f});
    const float lit = std::clamp(_lighting.sunIntensity, 0.0f, 1.0f);
    auto cloud = [lit](float _top, float _horizon)
    {
        // Blends from the mean of the two sky colours at intensity 0 to pure white at 1. With lit
        // 0.25, top 0.1 and horizon 0.3 the channel is 0.25 + 0.75 * 0.2 = 0.4.
        return lit + (1.0f - lit) * (_top + _horizon) * 0.5f;
    };
    sky->SetColor("_CloudColor", {cloud(_lighting.skyTop.r, _lighting.skyHorizon.r),
                                  cloud(_lighting.skyTop.g, _lighting.skyHorizon.g),
                                  cloud(_lighting.skyTop.b, _lighting.skyHorizon.b), 1.0f});
    return sky;
}

engine::Vector3 SunEulerAngles(const LightingSet& _lighting)
{
    return {_lighting.sunPitch, _lighting.sunYaw, 0.0f};
}

void ApplyLighting(const LightingSet& _lighting, engine::Light* _sun)
{
    engine::RenderSettingsData& settings = engine::RenderSettings::current();
    settings.skybox = MakeSkybox(_lighting);
    settings.ambientSkyColor = _lighting.ambientSky;
    settings.ambientGroundColor = _lighting.ambientGround;
    // A density of zero is how a set says it has no fog, so there is no separate switch to keep in
    // step.
    settings.fog = _lighting.fogDensity > 0.0f;
    settings.fogMode = engine::FogMode::ExponentialSquared;
    settings.fogDensity = _lighting.fogDensity;
    settings.fogColor = _lighting.fogColor;
    if (_sun)
    {
        _sun->transform().SetLocalEulerAngles(SunEulerAngles(_lighting));
        _sun->intensity = _lighting.sunIntensity;
        _sun->color = _lighting.sunColor;
    }
}

EnvironmentPieceLook MakeEnvironmentPieceLook(const EnvironmentPiece& _piece)
{
    // The metres must be divided before PaintMainTexture reads them. With a tiling of 4, a point 8
    // m along is painted as if at 2 m, and the four repeats bring the pattern back to its real
    // scale.
    BuiltModel model = BuildModel(_piece.model.recipe, _piece.model.parameters);
    // A tiled texture repeats over the piece, so each repeat paints a share of its metres.
    for (ModelPart& part : model.parts)
    {
        for (engine::Vector2& metres : part.metres)
        {
            metres /= _piece.tiling;
        }
    }
    EnvironmentPieceLook look;
    look.texture = PaintMainTexture(_piece.texture, model, _piece.textureSize, nullptr);
    // The mesh is moved out last, because the painting above still reads the model.
    look.mesh = std::move(model.mesh);
    return look;
}

void BuildLevelEnvironment(engine::Scene& _scene, const LevelEnvironmentSpec& _environment)
{
    std::vector<EnvironmentPieceLook> pieces;
    pieces.reserve(_environment.pieces.size());
    for (const EnvironmentPiece& piece : _environment.pieces)
    {
        pieces.push_back(MakeEnvironmentPieceLook(piece));
    }
    BuildLevelEnvironment(_scene, _environment, std::move(pieces));
}

void BuildLevelEnvironment(engine::Scene& _scene, const LevelEnvironmentSpec& _environment,
                           std::vector<EnvironmentPieceLook> _pieces)
{
    // Starts from default settings so that nothing a previous level set survives in fields
    // ApplyLighting does not write. It has to come before ApplyLighting, or the new sky and fog
    // would be wiped.
    engine::RenderSettings::current() = engine::RenderSettingsData{};
    engine::GameObject& sun = _scene.CreateObject("Sun");
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.shadowDistance = 30.0f;
    ApplyLighting(_environment, &light);

    // Looks and pieces are paired by index. If the counts differ, the surplus on either side is
    // ignored, so a piece without a look gets no scene object.
    const size_t count = std::min(_pieces.size(), _environment.pieces.size());
    for (size_t i = 0; i < count; ++i)
    {
        const EnvironmentPiece& piece = _environment.pieces[i];
        auto material = std::make_shared<engine::Material>(engine::Shader::Standard());
        material->SetMainTexture(std::move(_pieces[i].texture));
        // The same tiling that divided the metres in MakeEnvironmentPieceLook; changing one
        // without the other would stretch or shrink the pattern.
        material->SetVector("_MainTex_ST", engine::Vector4(piece.tiling, 0.0f, 0.0f));
        material->SetFloat("_Glossiness", SurfaceGloss(piece.texture.surface.pattern));
        engine::GameObject& object = _scene.CreateObject(piece.sceneObjectName);
        object.transform().SetLocalPosition(piece.model.position);
        object.transform().SetLocalEulerAngles(piece.model.rotation);
        auto& renderer = object.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(std::move(_pieces[i].mesh), piece.sceneObjectName), material);
        // The ground takes shadows but casting its own would only cost a pass.
        renderer.castShadows = piece.model.recipe != "ground";
    }
}

CleanableLook MakeCleanableLook(const CleanableObjectSpec& _object)
{
    CleanableLook look;
    BuiltModel model = BuildModel(_object.model.recipe, _object.model.parameters);
    const int size = _object.dirtMask.size;
    // One coverage map at the mask's size serves both the texture and the dirt mask, so their
    // texels match one to one. The mesh is read here and by the painting, hence it is moved out at
    // the end.
    const std::vector<std::uint8_t> coverage = UvCoverage(model.mesh, size, size);
    look.mainTexture = PaintMainTexture(_object.mainTexture, model, size, &coverage);
    look.dirt =
        MakeDirtMask(_object.dirtMask.recipe, size, _object.dirtMask.seed, _object.stainLevel, coverage);
    look.gloss = SurfaceGloss(_object.mainTexture.surface.pattern);
    look.mesh = std::move(model.mesh);
    return look;
}

} // namespace jetwash
