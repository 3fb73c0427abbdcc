#pragma once

// The GL programs of the registered shaders: each is built the first time something is drawn
// with it (the engine's own when the backend starts), with the uniform locations of its
// declared properties looked up once; and the binding of a material's properties for a draw.
// Needs the GL context current; owned by the GL backend.

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl
{

struct MaterialProgram
{
    Program program;
    std::vector<std::int32_t> locations;    // per declared property, in declaration order
    std::vector<std::int32_t> setLocations; // "<name>_Set" per texture property, else -1
};

class MaterialPrograms
{
public:
    // _header goes before every source (version line, precision).
    MaterialPrograms(GlDevice& _device, std::string _header) : device(_device), header(std::move(_header)) {}

    // The shader's program, built on first use. Nothing for a shader without a program of its
    // own (particles) or whose GLSL does not build; the reason is logged once (and given in
    // *_error when asked for).
    MaterialProgram* Get(const Shader& _shader, std::string* _error = nullptr);
    // Sets every property the program's shader declares from the material: values to their
    // uniforms, textures on their units (a texture of the declared colour when the material
    // holds none). The program must be in use. Cost: linear in the declared properties.
    void Bind(MaterialProgram& _program, const Shader& _shader, const Material& _material);

private:
    struct Entry
    {
        std::unique_ptr<MaterialProgram> program; // empty when it did not build
    };
    std::unique_ptr<MaterialProgram> Build(const Shader& _shader, std::string* _error) const;
    const Texture& Fallback(const Vector4& _color);

    GlDevice& device;
    std::string header;
    std::unordered_map<const Shader*, Entry> entries;
    std::map<std::uint32_t, std::unique_ptr<Texture>> fallbacks; // by their RGBA bytes
};

} // namespace engine::gl
