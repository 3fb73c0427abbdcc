#include "engine/render/Shader.h"

namespace engine
{

namespace
{
constexpr int kShaderCount = 5;
}

const Shader* Shader::Registry()
{
    // In ShaderKind order.
    static const Shader shaders[kShaderCount] = {
        {"Jetwash/Standard", ShaderKind::Standard}, {"Jetwash/Cleanable", ShaderKind::Cleanable},
        {"Jetwash/Unlit", ShaderKind::Unlit},       {"Jetwash/Particles", ShaderKind::Particles},
        {"Jetwash/Skybox", ShaderKind::Skybox},
    };
    return shaders;
}

const Shader* Shader::Find(std::string_view _name)
{
    const Shader* shaders = Registry();
    for (int i = 0; i < kShaderCount; ++i)
    {
        if (shaders[i].name() == _name)
        {
            return &shaders[i];
        }
    }
    return nullptr;
}

const Shader& Shader::Get(ShaderKind _kind)
{
    return Registry()[static_cast<int>(_kind)];
}

} // namespace engine
