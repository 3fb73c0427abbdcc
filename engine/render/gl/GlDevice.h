#pragma once

// The GL side of textures and meshes: uploads CPU pixels (only the dirty rows once a texture
// has its copy) and mesh data, binds textures on units for a draw and draws meshes. Needs the
// GL context current; owned by the GL backend.

#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine::gl
{

// Materials bind their textures on units 0..Shader::kMaterialTextureUnits - 1; the engine's
// own come after them.
enum TextureUnit
{
    kUnitMain = 0, // particles and overlays
    kUnitShadow = Shader::kMaterialTextureUnits,
    kUnitLightmap,
    // Uploads bind here, so that a texture uploaded in the middle of setting up a draw does
    // not replace one already bound for it.
    kUnitUpload
};

class GlDevice final : public RenderDevice
{
public:
    void UploadTexture(Texture& _texture, int _firstRow, int _lastRow) override;
    void ReleaseTexture(std::uint32_t _handle) override;
    void ReleaseMesh(std::uint32_t _vertexArray, std::uint32_t _vertexBuffer,
                     std::uint32_t _indexBuffer) override;

    // Binds the texture on the unit, sending what changed first. The GPU copy is not part of
    // a texture's value, so a const texture may be uploaded.
    void Bind(const Texture& _texture, int _unit);
    // Draws the mesh's triangles, uploading it first when it changed. Cost: linear in the
    // mesh on upload, one draw call otherwise.
    void Draw(const Mesh& _mesh);

private:
    static void ApplySampler(const Texture& _texture);
    void Upload(Mesh& _mesh);
};

} // namespace engine::gl
