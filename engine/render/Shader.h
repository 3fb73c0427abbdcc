#pragma once

// Shaders by name, each with the properties it declares (name, type, default). A material of
// a shader reads every declared property it was not given as the declared default, and
// drawing binds every declared property to the uniform of the same name.
//
// The engine ships four:
//   "Standard"  lit: _Color, _MainTex (unit 0), _MainTex_ST, _Glossiness; lightmap, shadows, fog
//   "Unlit"     Standard's properties, no light (_Glossiness does nothing); fog
//   "Particles" soft camera-facing droplets (particle batches draw with it)
//   "Skybox"    _TopColor, _HorizonColor, _GroundColor, _SunColor, _SunSize, _Exposure,
//               _Clouds (cover 0..1, default none), _CloudColor, or an equirectangular _MainTex
// and the game registers its own at start-up, usually as variants of the lit shader.
//
// GLSL is written to the subset that GLSL 3.30 core and GLSL ES 3.00 share; the backend puts
// the version line in front. A variant of the lit shader adds a function
//     void Surface(inout vec4 albedo, inout float gloss, inout vec3 emission)
// that runs after the main texture is sampled and before the light is applied; it may read
// vUv, vMainUv, vWorldPos, vNormal, uTime (seconds), uBoundsMin and uBoundsSize (the drawn
// object's world bounds) and call Hash(vec2), Noise(vec2) and Fbm(vec2) (0..1 value noise).
// Lit variants get the Standard properties besides their own. For every texture property
// the backend also sets the float "<name>_Set": 1 when the material holds a texture, 0 when
// the default colour stands in. A shader with its own sources is drawn like a lit one: the
// mesh's position, normal and texture coordinate at attribute locations 0, 1 and 2, and the
// same engine uniforms (uModel, uNormalMatrix, uViewProjection, uCameraPos, uTime, ...).
//
// Shaders live for the whole process; main thread only.

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

enum class ShaderPropertyType
{
    Float,
    Color,
    Vector,
    Texture
};

struct ShaderProperty
{
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Float: x. Color: r, g, b, a. Vector: all four. Texture: the colour drawn when the
    // material holds none.
    Vector4 defaultValue{0.0f};
    int textureUnit = 0; // textures only: 0..Shader::kMaterialTextureUnits - 1, one a texture
};

ShaderProperty FloatProperty(std::string _name, float _default);
ShaderProperty ColorProperty(std::string _name, const Color& _default);
ShaderProperty VectorProperty(std::string _name, const Vector4& _default);
ShaderProperty TextureProperty(std::string _name, int _unit, const Color& _fallback);

// How the backend makes the shader's program.
enum class ShaderProgramKind
{
    Lit,       // the engine's lit surface program, varied by `defines` and `surfaceCode`
    Sky,       // the engine's sky, drawn behind the scene for a skybox material
    Particles, // the engine's particle sprites; not drawn on meshes
    Custom     // `vertexSource` and `fragmentSource` as given, drawn on meshes like Lit
};

struct ShaderDescription
{
    std::string name;
    ShaderProgramKind program = ShaderProgramKind::Lit;
    std::string defines;        // GLSL lines put after the version line ("#define UNLIT 1\n")
    std::string surfaceCode;    // Lit: defines Surface() (see above) and the uniforms it reads
    std::string vertexSource;   // Custom only
    std::string fragmentSource; // Custom only
    std::vector<ShaderProperty> properties;
};

class Shader
{
public:
    static constexpr int kMaterialTextureUnits = 8;

    const std::string& name() const { return description.name; }
    const ShaderDescription& source() const { return description; }
    // Every property the shader declares, in declaration order (lit variants: Standard's first).
    const std::vector<ShaderProperty>& properties() const { return description.properties; }
    // Whether its code reads the shader clock (uTime), so that its look moves with time alone.
    bool readsClock() const { return clock; }
    // Nothing for a name the shader does not declare. Cost: linear in the properties.
    const ShaderProperty* FindProperty(std::string_view _name) const;

    // The shader by name, or nullptr for a name nobody registered.
    static const Shader* Find(std::string_view _name);
    static const Shader& Standard();
    static const Shader& Unlit();
    static const Shader& Particles();
    static const Shader& Skybox();

    // Adds a shader. Nothing, with the reason in *_error, for an empty or taken name, a
    // property declared twice, or textures on a unit outside 0..kMaterialTextureUnits - 1 or
    // sharing one. Whether the GLSL compiles is known when the backend first draws with it.
    static const Shader* Register(ShaderDescription _description, std::string* _error = nullptr);

private:
    explicit Shader(ShaderDescription _description)
        : description(std::move(_description)),
          clock((description.surfaceCode + description.vertexSource + description.fragmentSource)
                    .find("uTime") != std::string::npos)
    {
    }
    static std::vector<std::unique_ptr<Shader>>& Registry();
    static const Shader* Add(std::vector<std::unique_ptr<Shader>>& _shaders, ShaderDescription _description,
                             std::string* _error);
    ShaderDescription description;
    bool clock = false;
};

} // namespace engine
