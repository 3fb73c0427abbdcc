/*
 * Pairs a mesh with a material and keeps the list of enabled renderers through OnEnable and
 * OnDisable. Once material() or SetMaterial() fills instance, it hides sharedRef until
 * SetSharedMaterial() clears it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Registry.h"

namespace engine
{

namespace
{
ComponentRegistry<MeshRenderer>& Renderers()
{
    static ComponentRegistry<MeshRenderer> registry;
    return registry;
}
} // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> _mesh, std::shared_ptr<Material> _material)
    : meshRef(std::move(_mesh)), sharedRef(std::move(_material))
{
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> _material)
{
    sharedRef = std::move(_material);
    // Without this the old instance would go on hiding the new shared material.
    instance.reset();
}

Material& MeshRenderer::material()
{
    if (!instance)
    {
        // Copied once, so later edits to the shared material do not reach this renderer.
        instance = sharedRef ? std::make_shared<Material>(*sharedRef) : std::make_shared<Material>();
    }
    return *instance;
}

void MeshRenderer::SetMaterial(const Material& _material)
{
    instance = std::make_shared<Material>(_material);
}

const Material* MeshRenderer::activeMaterial() const
{
    return instance ? instance.get() : sharedRef.get();
}

Bounds MeshRenderer::worldBounds() const
{
    const Matrix4& m = transform().localToWorldMatrix();
    if (!meshRef)
    {
        // Column 3 of the matrix holds the translation.
        const Vector3 p(m[3]);
        return {p, p};
    }
    return meshRef->bounds().Transformed(m);
}

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled()
{
    return Renderers().all();
}

void MeshRenderer::OnEnable()
{
    Renderers().Add(this);
}

void MeshRenderer::OnDisable()
{
    Renderers().Remove(this);
}

} // namespace engine
