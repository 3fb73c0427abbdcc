/*
 * Builds the dirt-drawing surface shader from GLSL text and property defaults, and hands out the
 * registered result. Get asks the engine's registry by name first and only registers when that
 * finds nothing, so no state is kept here. Each uniform declared in the text has a property of the
 * same name in Description, and the two lists must stay in step.
 */
#include "game/gameplay/CleanableShader.h"

#include "engine/core/Log.h"

#include <string>

namespace jetwash
{

namespace
{
using engine::Color;

// Dirt strength is a smooth ramp over mask values 0 to 0.35: a mask of 0.175 gives dirt 0.5 and,
// times the lowest factor 0.8, a coverage of 0.4. The sheen's weights add up to 1, so "along" runs
// from 0 to 1 across the bounds, while the band's centre goes from -0.25 at timer 0 to 1.25 at
// timer 1. It therefore starts and ends outside the object.
const char* const kSurface = R"(
uniform sampler2D _DirtMask;
uniform vec4 _DirtColor;
uniform vec4 _DirtCoreColor;
uniform vec4 _HighlightColor;
uniform vec4 _SheenColor;
uniform float _showDustRemains;
uniform float _dustRemainTime;
uniform float _onDustComplete;
uniform float _onDustCompleteTimer;

void Surface(inout vec4 albedo, inout float gloss, inout vec3 emission)
{
    float mask = texture(_DirtMask, vUv).g;
    float dirt = smoothstep(0.0, 0.35, mask);
    float grain = Fbm(vUv * 48.0);
    float streaks = Fbm(vec2(vUv.x * 90.0, vUv.y * 9.0));
    // Thin dirt lets a little of the surface through; its shading (boards, grooves) stays.
    float surface = dot(albedo.rgb, vec3(0.333));
    vec3 tint = mix(_DirtColor.rgb, _DirtCoreColor.rgb, smoothstep(0.8, 0.95, mask));
    vec3 grime = tint * (0.55 + 0.75 * grain) * (0.8 + 0.35 * streaks) * (0.7 + 0.6 * surface);
    float coverage = dirt * mix(0.8, 0.96, smoothstep(0.35, 1.0, mask));
    albedo.rgb = mix(albedo.rgb, grime, coverage);
    gloss = mix(gloss, 0.02, dirt);
    float pulse = 0.6 + 0.4 * sin(uTime * 7.0);
    float highlight = _showDustRemains * clamp(_dustRemainTime, 0.0, 1.0) * dirt;
    albedo.rgb = mix(albedo.rgb, _HighlightColor.rgb, highlight * 0.75);
    emission += _HighlightColor.rgb * highlight * pulse * 0.9;
    // The sheen: a bright band that sweeps diagonally over the object as the timer rises.
    vec3 rel = (vWorldPos - uBoundsMin) / max(uBoundsSize, vec3(1e-3));
    float along = dot(rel, vec3(0.45, 0.35, 0.2));
    float center = _onDustCompleteTimer * 1.5 - 0.25;
    float offset = (along - center) / 0.09; // pow() of a negative base is undefined in GLSL
    float band = exp(-offset * offset);
    emission += _SheenColor.rgb * _onDustComplete * (band * 1.1 + 0.18 * clamp(_onDustCompleteTimer, 0.0, 1.0));
}
)";

engine::ShaderDescription Description()
{
    engine::ShaderDescription description;
    description.name = CleanableShader::kName;
    description.surfaceCode = kSurface;
    // The black default mask has green 0, so an object without a mask draws as clean. The four
    // floats start at 0, which keeps highlight and sheen off until they are set.
    description.properties = {
        engine::TextureProperty("_DirtMask", 1, Color{0.0f, 0.0f, 0.0f, 1.0f}),
        engine::ColorProperty("_DirtColor", Color{0.30f, 0.24f, 0.16f, 1.0f}),
        engine::ColorProperty("_DirtCoreColor", Color{0.30f, 0.24f, 0.16f, 1.0f}),
        engine::ColorProperty("_HighlightColor", Color{1.0f, 0.85f, 0.1f, 1.0f}),
        engine::ColorProperty("_SheenColor", Color{0.75f, 0.95f, 1.0f, 1.0f}),
        engine::FloatProperty("_showDustRemains", 0.0f),
        engine::FloatProperty("_dustRemainTime", 0.0f),
        engine::FloatProperty("_onDustComplete", 0.0f),
        engine::FloatProperty("_onDustCompleteTimer", 0.0f),
    };
    return description;
}
} // namespace

const engine::Shader& CleanableShader::Get()
{
    if (const engine::Shader* registered = engine::Shader::Find(kName))
    {
        return *registered;
    }
    std::string error;
    if (const engine::Shader* shader = engine::Shader::Register(Description(), &error))
    {
        return *shader;
    }
    // A failed registration still yields a usable shader, but without grime. Nothing is
    // remembered, so the next call tries again.
    engine::Debug::LogError("the cleanable shader could not be registered: " + error);
    return engine::Shader::Standard();
}

} // namespace jetwash
