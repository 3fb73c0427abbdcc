/*
 * Resolves a property by name in two steps: a value set on the material wins, otherwise the
 * default declared by the shader behind shaderRef applies. Nothing is cached, so after SetShader
 * the unset properties follow the new shader while the set ones stay.
 */
#include "engine/render/Material.h"

namespace engine
{

namespace
{
// The declared default, when the shader declares the name with that type.
const ShaderProperty* Declared(const Shader& _shader, const std::string& _name, ShaderPropertyType _type)
{
    const ShaderProperty* property = _shader.FindProperty(_name);
    // A different declared type counts as undeclared: an unset name declared as Color reads as 0
    // through GetFloat.
    return property && property->type == _type ? property : nullptr;
}
} // namespace

// Only the address is kept, so the shader must outlive this material and its copies.
Material::Material(const Shader& _shader) : shaderRef(&_shader)
{
}

float Material::GetFloat(const std::string& _name) const
{
    const auto it = floats.find(_name);
    if (it != floats.end())
    {
        return it->second;
    }
    const ShaderProperty* declared = Declared(*shaderRef, _name, ShaderPropertyType::Float);
    return declared ? declared->defaultValue.x : 0.0f;
}

Color Material::GetColor(const std::string& _name) const
{
    const auto it = colors.find(_name);
    if (it != colors.end())
    {
        return it->second;
    }
    const ShaderProperty* declared = Declared(*shaderRef, _name, ShaderPropertyType::Color);
    if (!declared)
    {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    const Vector4& v = declared->defaultValue;
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& _name) const
{
    const auto it = textures.find(_name);
    // No shader default is looked up here, so an unset texture reads as null even when declared.
    return it != textures.end() ? it->second : nullptr;
}

Vector4 Material::GetVector(const std::string& _name) const
{
    const auto it = vectors.find(_name);
    if (it != vectors.end())
    {
        return it->second;
    }
    const ShaderProperty* declared = Declared(*shaderRef, _name, ShaderPropertyType::Vector);
    return declared ? declared->defaultValue : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
}

bool Material::HasProperty(const std::string& _name) const
{
    // A texture set to null still counts, because its key is in the map.
    return floats.count(_name) || colors.count(_name) || textures.count(_name) || vectors.count(_name) ||
           shaderRef->FindProperty(_name);
}

} // namespace engine
