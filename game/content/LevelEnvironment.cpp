#include "game/content/LevelEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/UvCoverage.h"

namespace jetwash
{

void BuildLevelEnvironment(engine::Scene& _scene, const LevelEnvironmentSpec& _environment)
{
    engine::RenderSettingsData& settings = engine::RenderSettings::current();
    settings = engine::RenderSettingsData{};
    auto sky = std::make_shared<engine::Material>(engine::Shader::Skybox());
    sky->SetColor("_TopColor", _environment.skyTop);
    sky->SetColor("_HorizonColor", _environment.skyHorizon);
    sky->SetColor("_GroundColor", _environment.skyGround);
    sky->SetFloat("_Clouds", _environment.clouds);
    settings.skybox = sky;
    settings.ambientSkyColor = _environment.ambientSky;
    settings.ambientGroundColor = _environment.ambientGround;
    settings.fog = _environment.fogDensity > 0.0f;
    settings.fogMode = engine::FogMode::ExponentialSquared;
    settings.fogDensity = _environment.fogDensity;
    settings.fogColor = _environment.fogColor;

    engine::GameObject& sun = _scene.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({_environment.sunPitch, _environment.sunYaw, 0.0f});
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.intensity = _environment.sunIntensity;
    light.color = _environment.sunColor;
    light.shadowDistance = 30.0f;

    for (const EnvironmentPiece& piece : _environment.pieces)
    {
        BuiltModel model = BuildModel(piece.model.recipe, piece.model.parameters);
        // A tiled texture repeats over the piece, so each repeat paints a share of its metres.
        for (ModelPart& part : model.parts)
        {
            for (engine::Vector2& metres : part.metres)
            {
                metres /= piece.tiling;
            }
        }
        auto material = std::make_shared<engine::Material>(engine::Shader::Standard());
        material->SetMainTexture(PaintMainTexture(piece.texture, model, piece.textureSize, nullptr));
        material->SetVector("_MainTex_ST", engine::Vector4(piece.tiling, 0.0f, 0.0f));
        material->SetFloat("_Glossiness", SurfaceGloss(piece.texture.surface.pattern));
        engine::GameObject& object = _scene.CreateObject(piece.sceneObjectName);
        object.transform().SetLocalPosition(piece.model.position);
        object.transform().SetLocalEulerAngles(piece.model.rotation);
        auto& renderer = object.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(std::move(model.mesh), piece.sceneObjectName), material);
        // The ground takes shadows but casting its own would only cost a pass.
        renderer.castShadows = piece.model.recipe != "ground";
    }
}

CleanableLook MakeCleanableLook(const CleanableObjectSpec& _object)
{
    CleanableLook look;
    BuiltModel model = BuildModel(_object.model.recipe, _object.model.parameters);
    const int size = _object.dirtMask.size;
    const std::vector<std::uint8_t> coverage = UvCoverage(model.mesh, size, size);
    look.mainTexture = PaintMainTexture(_object.mainTexture, model, size, &coverage);
    look.dirt =
        MakeDirtMask(_object.dirtMask.recipe, size, _object.dirtMask.seed, _object.stainLevel, coverage);
    look.gloss = SurfaceGloss(_object.mainTexture.surface.pattern);
    look.mesh = std::move(model.mesh);
    return look;
}

} // namespace jetwash
