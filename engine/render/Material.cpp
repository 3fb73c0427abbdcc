#include "engine/render/Material.h"

namespace engine
{

namespace
{
// What the shaders use for a property nobody set.
Color DefaultColor(const std::string& _name)
{
    if (_name == "_DirtColor")
    {
        return {0.30f, 0.24f, 0.16f, 1.0f};
    }
    if (_name == "_HighlightColor")
    {
        return {1.0f, 0.85f, 0.1f, 1.0f};
    }
    if (_name == "_SheenColor")
    {
        return {0.75f, 0.95f, 1.0f, 1.0f};
    }
    if (_name == "_TopColor")
    {
        return {0.22f, 0.45f, 0.85f, 1.0f};
    }
    if (_name == "_HorizonColor")
    {
        return {0.78f, 0.87f, 0.95f, 1.0f};
    }
    if (_name == "_GroundColor")
    {
        return {0.36f, 0.37f, 0.38f, 1.0f};
    }
    if (_name == "_SunColor")
    {
        return {1.0f, 0.95f, 0.8f, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

float DefaultFloat(const std::string& _name)
{
    if (_name == "_Glossiness")
    {
        return 0.3f;
    }
    if (_name == "_Exposure")
    {
        return 1.0f;
    }
    if (_name == "_SunSize")
    {
        return 0.04f;
    }
    return 0.0f;
}
} // namespace

Material::Material(const Shader& _shader) : shaderRef(&_shader)
{
}

float Material::GetFloat(const std::string& _name) const
{
    const auto it = floats.find(_name);
    return it != floats.end() ? it->second : DefaultFloat(_name);
}

Color Material::GetColor(const std::string& _name) const
{
    const auto it = colors.find(_name);
    return it != colors.end() ? it->second : DefaultColor(_name);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& _name) const
{
    const auto it = textures.find(_name);
    return it != textures.end() ? it->second : nullptr;
}

Vector4 Material::GetVector(const std::string& _name) const
{
    const auto it = vectors.find(_name);
    return it != vectors.end() ? it->second : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
}

bool Material::HasProperty(const std::string& _name) const
{
    return floats.count(_name) || colors.count(_name) || textures.count(_name) || vectors.count(_name);
}

} // namespace engine
