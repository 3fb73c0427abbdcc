/*
 * Turns shader descriptions into linked programs and feeds them material values. Get looks a
 * shader up by address and calls Build on a miss, keeping the result even when it is empty. Build
 * stores uniform locations in the order of the declared properties, and Bind walks the same order
 * by index, so the two must agree. Textures go through the device, with one-pixel fallbacks that
 * are made on demand and kept for reuse.
 */
#include "engine/render/gl/GlMaterialPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine::gl
{

namespace
{
// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5, which becomes 128.
std::uint8_t Byte(float _value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(_value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

MaterialProgram* MaterialPrograms::Get(const Shader& _shader, std::string* _error)
{
    auto found = entries.find(&_shader);
    if (found == entries.end())
    {
        std::string error;
        Entry entry{Build(_shader, &error)};
        // A particle shader yields no program and no message, so it is not logged as a failure.
        if (!entry.program && !error.empty())
        {
            Debug::LogError("shader \"" + _shader.name() + "\": " + error);
            if (_error)
            {
                *_error = error;
            }
        }
        // Failures are stored too, so a broken shader is not compiled again on each draw. Later
        // calls return null without touching _error.
        found = entries.emplace(&_shader, std::move(entry)).first;
    }
    return found->second.program.get();
}

std::unique_ptr<MaterialProgram> MaterialPrograms::Build(const Shader& _shader, std::string* _error) const
{
    const ShaderDescription& source = _shader.source();
    // The header comes first because GLSL wants its version line ahead of other code; the shader's
    // defines follow it.
    std::string prefix = header + source.defines;
    std::string vertex;
    std::string fragment;
    switch (source.program)
    {
    case ShaderProgramKind::Lit:
        vertex = kLitVertex;
        fragment = std::string(kValueNoise) + kLitFragment;
        if (!source.surfaceCode.empty())
        {
            // Added to the prefix, so both stages see the define, while the surface code itself is
            // appended after the lit fragment source.
            prefix += "#define SURFACE_HOOK 1\n";
            fragment += source.surfaceCode;
        }
        break;
    case ShaderProgramKind::Sky:
        vertex = kSkyVertex;
        fragment = std::string(kValueNoise) + kSkyFragment;
        break;
    case ShaderProgramKind::Custom:
        vertex = source.vertexSource;
        fragment = source.fragmentSource;
        break;
    case ShaderProgramKind::Particles:
        return nullptr; // the particle pass has its own
    }
    auto built = std::make_unique<MaterialProgram>();
    if (!built->program.Build(prefix, vertex, fragment, _error))
    {
        return nullptr;
    }
    for (const ShaderProperty& property : source.properties)
    {
        // One entry is pushed to each list per property, -1 included, to keep both lists aligned
        // with the property index.
        built->locations.push_back(built->program.UniformLocation(property.name));
        built->setLocations.push_back(property.type == ShaderPropertyType::Texture
                                          ? built->program.UniformLocation(property.name + "_Set")
                                          : -1);
    }
    return built;
}

void MaterialPrograms::Bind(MaterialProgram& _program, const Shader& _shader, const Material& _material)
{
    // The property in hand has the default, so a value not set costs no second look-up.
    const auto valueOr = [](const auto& _values, const std::string& _name, const auto& _default)
    {
        const auto it = _values.find(_name);
        return it != _values.end() ? it->second : _default;
    };
    const std::vector<ShaderProperty>& properties = _shader.properties();
    for (std::size_t i = 0; i < properties.size(); ++i)
    {
        const ShaderProperty& property = properties[i];
        // May be -1 when the program does not use the property; GL silently ignores a uniform set
        // at -1.
        const GLint at = _program.locations[i];
        const Vector4& d = property.defaultValue;
        switch (property.type)
        {
        case ShaderPropertyType::Float:
            glUniform1f(at, valueOr(_material.floatProperties(), property.name, d.x));
            break;
        case ShaderPropertyType::Color:
        {
            const Color c = valueOr(_material.colorProperties(), property.name, Color{d.x, d.y, d.z, d.w});
            glUniform4f(at, c.r, c.g, c.b, c.a);
            break;
        }
        case ShaderPropertyType::Vector:
        {
            const Vector4 v = valueOr(_material.vectorProperties(), property.name, d);
            glUniform4f(at, v.x, v.y, v.z, v.w);
            break;
        }
        case ShaderPropertyType::Texture:
        {
            // Bound even when the program does not read it, as the headless device counts it.
            const Texture* texture = valueOr(_material.textureProperties(), property.name, nullptr).get();
            // A missing entry and a stored null pointer both end here as null: the fallback is
            // bound and the "_Set" uniform becomes 0, which lets GLSL tell the cases apart.
            device.Bind(texture ? *texture : Fallback(d), property.textureUnit);
            glUniform1i(at, property.textureUnit);
            glUniform1f(_program.setLocations[i], texture ? 1.0f : 0.0f);
            break;
        }
        }
    }
}

const Texture& MaterialPrograms::Fallback(const Vector4& _color)
{
    const std::uint8_t bytes[4] = {Byte(_color.x), Byte(_color.y), Byte(_color.z), Byte(_color.w)};
    // Packs the bytes with red highest: (1, 0.5, 0, 1) gives 255, 128, 0, 255 and the key
    // 0xFF8000FF. Colours that round to the same bytes share one texture.
    const std::uint32_t key = static_cast<std::uint32_t>(bytes[0]) << 24 |
                              static_cast<std::uint32_t>(bytes[1]) << 16 |
                              static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    auto& texture = fallbacks[key];
    if (!texture)
    {
        texture = std::make_unique<Texture>(1, 1);
        texture->Fill(Color{_color.x, _color.y, _color.z, _color.w});
    }
    // The map owns the texture through a pointer, so the reference stays valid as more fallbacks
    // are added.
    return *texture;
}

} // namespace engine::gl
