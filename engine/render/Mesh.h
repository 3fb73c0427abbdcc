#pragma once

// A mesh as the renderer draws it: triangle data on the CPU (MeshData) with a GPU copy kept
// by the active render device, and the local bounds. Change the data through SetData so that
// the GPU copy and the bounds follow. Share meshes with std::shared_ptr<Mesh>.

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

struct Bounds
{
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    // The box of the eight corners after _matrix.
    Bounds Transformed(const Matrix4& _matrix) const;
};

class Mesh
{
public:
    Mesh() = default;
    explicit Mesh(MeshData _data, std::string _name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return meshName; }
    const MeshData& data() const { return meshData; }
    // Missing normals or texture coordinates are filled (flat up, zero); indices past the
    // vertices drop their triangle. Cost: linear in the mesh.
    void SetData(MeshData _data);
    const Bounds& bounds() const { return localBounds; }
    // Grows with every SetData; the device re-uploads when it changed.
    std::uint64_t version() const { return dataVersion; }

    // For the render backends.
    std::uint32_t gpuVertexArray = 0;
    std::uint32_t gpuVertexBuffer = 0;
    std::uint32_t gpuIndexBuffer = 0;
    std::uint32_t gpuDevice = 0;
    std::uint64_t gpuVersion = 0;

private:
    std::string meshName;
    MeshData meshData;
    Bounds localBounds;
    std::uint64_t dataVersion = 1;
};

} // namespace engine
