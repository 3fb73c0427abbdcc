#pragma once

// A static triangle mesh in its object's space, made from a shared MeshData. Ray hits on it
// carry the texture coordinate interpolated from the hit triangle. Colliders of the same
// MeshData share one acceleration tree (built once per mesh and world; cost linear-log in the
// triangle count). A mesh with no usable triangle, an index out of range or a position that is
// not finite is refused with a log line and the collider stays out of the world.

#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

#include <memory>
#include <utility>

namespace engine
{

class MeshCollider final : public Collider
{
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    explicit MeshCollider(std::shared_ptr<const MeshData> _mesh)
        : Collider(ColliderShape::Mesh), meshData(std::move(_mesh))
    {
    }

    const std::shared_ptr<const MeshData>& sharedMesh() const { return meshData; }
    void SetSharedMesh(std::shared_ptr<const MeshData> _mesh)
    {
        meshData = std::move(_mesh);
        MarkShapeDirty();
    }

private:
    std::shared_ptr<const MeshData> meshData;
};

} // namespace engine
