/*
 * Keeps triangle data, local box and version in step. The constructor and later changes both go
 * through SetData, and the destructor hands the GPU copy back to the device that made it.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine
{

Bounds Bounds::Transformed(const Matrix4& _matrix) const
{
    Bounds out;
    // Starts inside out, so that the first corner replaces both ends.
    out.min = Vector3(1e30f);
    out.max = Vector3(-1e30f);
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i pick the x, y and z side: i = 5 gives (max.x, min.y, max.z).
        const Vector3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        const Vector3 p = Vector3(_matrix * Vector4(corner, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

Mesh::Mesh(MeshData _data, std::string _name) : meshName(std::move(_name))
{
    SetData(std::move(_data));
}

Mesh::~Mesh()
{
    RenderDevice* device = RenderDevice::Active();
    // The handles belong to one device; under another device they could name something else, so
    // they are released only when the ids match.
    if (gpuVertexArray != 0 && device && device->id() == gpuDevice)
    {
        device->ReleaseMesh(gpuVertexArray, gpuVertexBuffer, gpuIndexBuffer);
    }
}

void Mesh::SetData(MeshData _data)
{
    meshData = std::move(_data);
    const size_t count = meshData.positions.size();
    // resize also cuts surplus entries, leaving one normal and one uv per position.
    meshData.normals.resize(count, Vector3(0.0f, 1.0f, 0.0f));
    meshData.uvs.resize(count, Vector2(0.0f));
    std::vector<std::uint32_t> kept;
    kept.reserve(meshData.indices.size());
    // One or two leftover indices at the end are dropped.
    for (size_t i = 0; i + 2 < meshData.indices.size(); i += 3)
    {
        const auto a = meshData.indices[i];
        const auto b = meshData.indices[i + 1];
        const auto c = meshData.indices[i + 2];
        if (a < count && b < count && c < count)
        {
            kept.insert(kept.end(), {a, b, c});
        }
    }
    meshData.indices = std::move(kept);
    localBounds = Bounds{};
    if (count > 0)
    {
        localBounds.min = localBounds.max = meshData.positions[0];
        for (const Vector3& p : meshData.positions)
        {
            localBounds.min = glm::min(localBounds.min, p);
            localBounds.max = glm::max(localBounds.max, p);
        }
    }
    ++dataVersion;
}

} // namespace engine
