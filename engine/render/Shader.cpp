/*
 * Keeps the list of known shaders and builds the property descriptions they are made of. New
 * entries go through Add(), which completes a lit description with Standard's properties, checks
 * it and refuses a taken name. The built-in ones take this path on the first call to Registry(),
 * and Register() puts later ones behind them. Each shader has its own allocation and none is
 * removed here, so pointers from Find() and Register() survive the list growing.
 */
#include "engine/render/Shader.h"

#include <memory>
#include <set>
#include <utility>

namespace engine
{

namespace
{
Vector4 FromColor(const Color& _color)
{
    return {_color.r, _color.g, _color.b, _color.a};
}

std::vector<ShaderProperty> LitProperties()
{
    return {
        ColorProperty("_Color", Color{1.0f, 1.0f, 1.0f, 1.0f}),
        TextureProperty("_MainTex", 0, Color{1.0f, 1.0f, 1.0f, 1.0f}),
        VectorProperty("_MainTex_ST", Vector4(1.0f, 1.0f, 0.0f, 0.0f)), // tiling x, y, offset x, y
        FloatProperty("_Glossiness", 0.3f),
    };
}

ShaderDescription BuiltIn(std::string _name, ShaderProgramKind _program, std::string _defines,
                          std::vector<ShaderProperty> _properties)
{
    ShaderDescription description;
    description.name = std::move(_name);
    description.program = _program;
    description.defines = std::move(_defines);
    description.properties = std::move(_properties);
    return description;
}

// A lit variant's own properties replace Standard's of the same name and follow the rest.
std::vector<ShaderProperty> WithLitProperties(std::vector<ShaderProperty> _own)
{
    // For own properties _Color and _Rim the result is _MainTex, _MainTex_ST, _Glossiness, _Color,
    // _Rim. A name repeated within _own is kept twice, for Valid() to refuse.
    std::vector<ShaderProperty> merged;
    for (ShaderProperty& lit : LitProperties())
    {
        bool replaced = false;
        for (const ShaderProperty& own : _own)
        {
            replaced = replaced || own.name == lit.name;
        }
        if (!replaced)
        {
            merged.push_back(std::move(lit));
        }
    }
    for (ShaderProperty& own : _own)
    {
        merged.push_back(std::move(own));
    }
    return merged;
}

// Returns false in every case, so that a check can report and leave in one statement; a null
// _error just drops the reason.
bool Fail(std::string* _error, std::string _reason)
{
    if (_error)
    {
        *_error = std::move(_reason);
    }
    return false;
}

// Stops at the first problem, so _error names one even when there are several. It expects the
// merged list, as clashes with inherited properties show only there.
bool Valid(const ShaderDescription& _description, std::string* _error)
{
    if (_description.name.empty())
    {
        return Fail(_error, "a shader needs a name");
    }
    const std::string in = " in shader \"" + _description.name + "\"";
    std::set<std::string> names;
    std::set<int> units;
    for (const ShaderProperty& property : _description.properties)
    {
        if (property.name.empty())
        {
            return Fail(_error, "a property without a name" + in);
        }
        if (!names.insert(property.name).second)
        {
            return Fail(_error, "property " + property.name + " is declared twice" + in);
        }
        // The other types carry unit 0 as a filler and would clash with each other if their units
        // were checked.
        if (property.type != ShaderPropertyType::Texture)
        {
            continue;
        }
        if (property.textureUnit < 0 || property.textureUnit >= Shader::kMaterialTextureUnits)
        {
            return Fail(_error, "texture " + property.name + " is on unit " +
                                    std::to_string(property.textureUnit) + ", outside 0.." +
                                    std::to_string(Shader::kMaterialTextureUnits - 1) + in);
        }
        // A lit shader that adds a texture on unit 0 without redeclaring _MainTex fails here,
        // because the merged-in _MainTex already holds that unit.
        if (!units.insert(property.textureUnit).second)
        {
            return Fail(_error, "texture " + property.name + " shares unit " +
                                    std::to_string(property.textureUnit) + in);
        }
    }
    return true;
}

} // namespace

ShaderProperty FloatProperty(std::string _name, float _default)
{
    // A float travels in x of the shared four-component default; the rest stays zero.
    return {std::move(_name), ShaderPropertyType::Float, Vector4(_default, 0.0f, 0.0f, 0.0f), 0};
}

ShaderProperty ColorProperty(std::string _name, const Color& _default)
{
    return {std::move(_name), ShaderPropertyType::Color, FromColor(_default), 0};
}

ShaderProperty VectorProperty(std::string _name, const Vector4& _default)
{
    return {std::move(_name), ShaderPropertyType::Vector, _default, 0};
}

ShaderProperty TextureProperty(std::string _name, int _unit, const Color& _fallback)
{
    // For a texture the default value holds the fallback colour.
    return {std::move(_name), ShaderPropertyType::Texture, FromColor(_fallback), _unit};
}

// The pointer leads into this shader's own list, so it lasts only as long as the shader; null when
// no name matches exactly.
const ShaderProperty* Shader::FindProperty(std::string_view _name) const
{
    for (const ShaderProperty& property : description.properties)
    {
        if (property.name == _name)
        {
            return &property;
        }
    }
    return nullptr;
}

const Shader* Shader::Find(std::string_view _name)
{
    for (const auto& shader : Registry())
    {
        if (shader->name() == _name)
        {
            return shader.get();
        }
    }
    return nullptr;
}

const Shader& Shader::Standard()
{
    // The fixed positions here and in the next three accessors rest on the order in which
    // Registry() adds the built-in shaders.
    return *Registry()[0];
}

const Shader& Shader::Unlit()
{
    return *Registry()[1];
}

const Shader& Shader::Particles()
{
    return *Registry()[2];
}

const Shader& Shader::Skybox()
{
    return *Registry()[3];
}

const Shader* Shader::Register(ShaderDescription _description, std::string* _error)
{
    return Add(Registry(), std::move(_description), _error);
}

std::vector<std::unique_ptr<Shader>>& Shader::Registry()
{
    // The engine's own first, in the order of the accessors above.
    static std::vector<std::unique_ptr<Shader>> shaders = []
    {
        // Filled as a local list passed straight to Add(): calling Register() here would enter
        // Registry() again while its static is still being initialised.
        std::vector<std::unique_ptr<Shader>> builtIn;
        const Color white{1.0f, 1.0f, 1.0f, 1.0f};
        // An empty list is enough for a lit shader, since Add() supplies Standard's properties. No
        // error string is passed, so a refused entry would go unnoticed and shift those after it
        // away from their accessors' positions.
        Add(builtIn, BuiltIn("Standard", ShaderProgramKind::Lit, "", {}), nullptr);
        Add(builtIn, BuiltIn("Unlit", ShaderProgramKind::Lit, "#define UNLIT 1\n", {}), nullptr);
        // Particles and Skybox are not lit programs and get nothing merged in, so they list every
        // property they have.
        Add(builtIn,
            BuiltIn("Particles", ShaderProgramKind::Particles, "", {TextureProperty("_MainTex", 0, white)}),
            nullptr);
        Add(builtIn,
            BuiltIn("Skybox", ShaderProgramKind::Sky, "",
                    {
                        ColorProperty("_TopColor", Color{0.22f, 0.45f, 0.85f, 1.0f}),
                        ColorProperty("_HorizonColor", Color{0.78f, 0.87f, 0.95f, 1.0f}),
                        ColorProperty("_GroundColor", Color{0.36f, 0.37f, 0.38f, 1.0f}),
                        ColorProperty("_SunColor", Color{1.0f, 0.95f, 0.8f, 1.0f}),
                        FloatProperty("_SunSize", 0.04f),
                        FloatProperty("_Exposure", 1.0f),
                        FloatProperty("_Clouds", 0.0f),
                        ColorProperty("_CloudColor", white),
                        TextureProperty("_MainTex", 0, white),
                    }),
            nullptr);
        return builtIn;
    }();
    return shaders;
}

const Shader* Shader::Add(std::vector<std::unique_ptr<Shader>>& _shaders, ShaderDescription _description,
                          std::string* _error)
{
    // Merging comes before Valid(), so that names and units are checked over the final list.
    if (_description.program == ShaderProgramKind::Lit)
    {
        _description.properties = WithLitProperties(std::move(_description.properties));
    }
    if (!Valid(_description, _error))
    {
        return nullptr;
    }
    for (const auto& shader : _shaders)
    {
        // Names must be unique because Find() stops at the first match, which would hide a later
        // shader of the same name.
        if (shader->name() == _description.name)
        {
            Fail(_error, "a shader named \"" + _description.name + "\" is already registered");
            return nullptr;
        }
    }
    _shaders.push_back(std::unique_ptr<Shader>(new Shader(std::move(_description))));
    return _shaders.back().get();
}

} // namespace engine
