#pragma once

// A shader with its properties set by name: textures, floats, colours and vectors. Copying a
// material makes an independent instance (a renderer's own material), sharing the textures.
// Reading a property that was never set gives the default its shader declares; one the shader
// does not declare reads as 0, white, (1, 1, 0, 0) or no texture.
// Share materials with std::shared_ptr<Material>. Cost: property access is a map look-up and
// a walk over the shader's declared properties.

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine
{

class Material
{
public:
    explicit Material(const Shader& _shader = Shader::Standard());
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const Shader& shader() const { return *shaderRef; }
    void SetShader(const Shader& _shader) { shaderRef = &_shader; }
    std::string name;

    void SetFloat(const std::string& _name, float _value) { floats[_name] = _value; }
    float GetFloat(const std::string& _name) const;
    void SetColor(const std::string& _name, const Color& _value) { colors[_name] = _value; }
    Color GetColor(const std::string& _name) const;
    void SetTexture(const std::string& _name, std::shared_ptr<Texture> _texture)
    {
        textures[_name] = std::move(_texture);
    }
    std::shared_ptr<Texture> GetTexture(const std::string& _name) const;
    void SetVector(const std::string& _name, const Vector4& _value) { vectors[_name] = _value; }
    Vector4 GetVector(const std::string& _name) const;
    // Set on this material or declared by its shader.
    bool HasProperty(const std::string& _name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& _value) { SetColor("_Color", _value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> _texture) { SetTexture("_MainTex", std::move(_texture)); }

    // Drawn after the opaque scene, blended by alpha, back to front.
    bool transparent = false;

    const std::map<std::string, float>& floatProperties() const { return floats; }
    const std::map<std::string, Color>& colorProperties() const { return colors; }
    const std::map<std::string, std::shared_ptr<Texture>>& textureProperties() const { return textures; }
    const std::map<std::string, Vector4>& vectorProperties() const { return vectors; }

private:
    const Shader* shaderRef;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, Vector4> vectors;
};

} // namespace engine
