/*
 * Copies textures and meshes from CPU memory into GL objects and draws from those copies. Bind
 * sends a texture's changes before binding it, and Draw first uploads a mesh that has no vertex
 * array, carries another device's id or has a new version. Sampler settings go to whichever
 * texture is bound on the active unit, so a texture must be bound before they are applied. The
 * calls leave the active unit and the texture binding as they last set them.
 */
#include "engine/render/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine::gl
{

// The row range counts only when this device already holds a copy; a first upload allocates the
// storage and sends the whole image.
void GlDevice::UploadTexture(Texture& _texture, int _firstRow, int _lastRow)
{
    const bool r8 = _texture.format() == TextureFormat::R8;
    const GLenum layout = r8 ? GL_RED : GL_RGBA;
    auto& copy = GpuCopy(_texture);
    glActiveTexture(GL_TEXTURE0 + kUnitUpload);
    if (!HoldsCopyOf(_texture))
    {
        GLuint handle = 0;
        glGenTextures(1, &handle);
        copy.handle = handle;
        copy.device = id();
        glBindTexture(GL_TEXTURE_2D, handle);
        // Rows are read without padding. Under GL's default alignment of 4, a one-channel row 5
        // pixels wide would be taken as 8 bytes and later rows would shift.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, _texture.width(), _texture.height(), 0, layout,
                     GL_UNSIGNED_BYTE, _texture.data());
        if (r8)
        {
            // A one-channel mask reads the same in every channel, so "green" tests hold.
            const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
        copy.samplerDirty = true;
    }
    else
    {
        glBindTexture(GL_TEXTURE_2D, copy.handle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int first = std::clamp(_firstRow, 0, _texture.height() - 1);
        // Clamping from first upwards keeps the row count at least 1. With height 64, rows -3 to
        // 70 become 0 to 63, so 64 rows are sent.
        const int last = std::clamp(_lastRow, first, _texture.height() - 1);
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, first, _texture.width(), last - first + 1, layout, GL_UNSIGNED_BYTE,
            _texture.data() + static_cast<size_t>(first) * static_cast<size_t>(_texture.rowStride()));
    }
    if (_texture.useMipmaps)
    {
        // The smaller levels are derived from level 0, so they are rebuilt after partial uploads
        // too.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    ApplySampler(_texture);
}

void GlDevice::ReleaseTexture(std::uint32_t _handle)
{
    const GLuint handle = _handle;
    glDeleteTextures(1, &handle);
}

void GlDevice::ReleaseMesh(std::uint32_t _vertexArray, std::uint32_t _vertexBuffer,
                           std::uint32_t _indexBuffer)
{
    const GLuint vao = _vertexArray;
    const GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
}

void GlDevice::Bind(const Texture& _texture, int _unit)
{
    SendChanges(_texture);
    // The unit is selected after SendChanges because an upload leaves kUnitUpload active.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(_unit));
    glBindTexture(GL_TEXTURE_2D, GpuCopy(_texture).handle);
    if (GpuCopy(_texture).samplerDirty)
    {
        ApplySampler(_texture);
    }
}

void GlDevice::Draw(const Mesh& _mesh)
{
    auto& mesh = const_cast<Mesh&>(_mesh);
    if (mesh.gpuVertexArray == 0 || mesh.gpuDevice != id() || mesh.gpuVersion != mesh.version())
    {
        Upload(mesh);
    }
    glBindVertexArray(mesh.gpuVertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.data().indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Expects the texture to be bound on the active unit. Magnification has no mipmap filters, so only
// the minifying filter depends on useMipmaps.
void GlDevice::ApplySampler(const Texture& _texture)
{
    const bool linear = _texture.filterMode() == FilterMode::Bilinear;
    const GLint minFilter = _texture.useMipmaps
                                ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = _texture.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GpuCopy(_texture).samplerDirty = false;
}

void GlDevice::Upload(Mesh& _mesh)
{
    // A new version of a mesh already on this device keeps its GL names; only the buffer contents
    // are replaced.
    if (_mesh.gpuVertexArray == 0 || _mesh.gpuDevice != id())
    {
        GLuint vao = 0;
        GLuint buffers[2] = {};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        _mesh.gpuVertexArray = vao;
        _mesh.gpuVertexBuffer = buffers[0];
        _mesh.gpuIndexBuffer = buffers[1];
        _mesh.gpuDevice = id();
    }
    const MeshData& data = _mesh.data();
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 8);
    // Normals and uvs are read at the position's index, so both must be at least as long as
    // positions.
    for (size_t i = 0; i < data.positions.size(); ++i)
    {
        const Vector3& p = data.positions[i];
        const Vector3& n = data.normals[i];
        const Vector2& uv = data.uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Bound before the index buffer and attributes, since the vertex array records both and Draw
    // binds nothing else.
    glBindVertexArray(_mesh.gpuVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _mesh.gpuVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _mesh.gpuIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes: position at 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later index buffer binding cannot replace the one recorded for this mesh.
    glBindVertexArray(0);
    _mesh.gpuVersion = _mesh.version();
}

} // namespace engine::gl
