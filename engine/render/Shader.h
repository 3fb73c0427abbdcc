#pragma once

// The shaders the engine ships. A material names one; the backend compiles each once.
//   "Jetwash/Standard"  lit: _Color, _MainTex, _Glossiness, optional lightmap; shadows, fog
//   "Jetwash/Cleanable" Standard plus the dirt mask: _DirtMask (green above zero = dirt),
//                       _DirtColor, _HighlightColor, _SheenColor, and the floats
//                       _showDustRemains, _dustRemainTime, _onDustComplete, _onDustCompleteTimer
//   "Jetwash/Unlit"     _Color, _MainTex, no light; fog
//   "Jetwash/Particles" soft camera-facing droplets (used for particle batches)
//   "Jetwash/Skybox"    _TopColor, _HorizonColor, _GroundColor, _SunColor, _SunSize,
//                       _Exposure, _Clouds (cover 0..1, default none), _CloudColor, or an
//                       equirectangular _MainTex

#include <string>
#include <string_view>
#include <utility>

namespace engine
{

enum class ShaderKind
{
    Standard,
    Cleanable,
    Unlit,
    Particles,
    Skybox
};

class Shader
{
public:
    const std::string& name() const { return shaderName; }
    ShaderKind kind() const { return shaderKind; }

    // The shader by name, or nullptr for a name the engine does not ship.
    static const Shader* Find(std::string_view _name);
    static const Shader& Get(ShaderKind _kind);

private:
    static const Shader* Registry();
    Shader(std::string _name, ShaderKind _kind) : shaderName(std::move(_name)), shaderKind(_kind) {}
    std::string shaderName;
    ShaderKind shaderKind;
};

} // namespace engine
