#pragma once

// Draws a mesh with a material at its object's transform. The shared material may be used by
// many renderers; material() gives this renderer its own copy on first use (as the game
// expects when it animates one object's material). Only renderers that are enabled on an
// active object are drawn.

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine
{

class MeshRenderer : public Behaviour
{
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> _mesh, std::shared_ptr<Material> _material);

    const std::shared_ptr<Mesh>& mesh() const { return meshRef; }
    void SetMesh(std::shared_ptr<Mesh> _mesh) { meshRef = std::move(_mesh); }

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedRef; }
    void SetSharedMaterial(std::shared_ptr<Material> _material);
    // This renderer's own instance: a copy of the shared material, made on first call, then
    // shown instead of it. Never null (a default Standard material when none was set).
    Material& material();
    void SetMaterial(const Material& _material);
    // What is drawn: the instance if there is one, else the shared material (may be null).
    const Material* activeMaterial() const;

    bool castShadows = true;
    bool receiveShadows = true;
    // Lightmap slot of RenderSettings (-1 = none) and where this object lies in it.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    // World-space bounds of the mesh, or an empty box at the position without one.
    Bounds worldBounds() const;

    // Enabled renderers on active objects, in the order they became so.
    static const std::vector<MeshRenderer*>& allEnabled();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> meshRef;
    std::shared_ptr<Material> sharedRef;
    std::shared_ptr<Material> instance;
};

} // namespace engine
