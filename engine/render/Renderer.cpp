#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>

namespace engine
{

namespace
{
// Six planes of the view volume from a view-projection matrix (Gribb and Hartmann), each as
// (normal, distance) with the inside positive.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& _viewProjection)
{
    const glm::mat4 m = glm::transpose(_viewProjection);
    std::array<Vector4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                     m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vector4& p : planes)
    {
        const float length = glm::length(Vector3(p));
        if (length > 0.0f)
        {
            p /= length;
        }
    }
    return planes;
}

bool BoxVisible(const std::array<Vector4, 6>& _planes, const Bounds& _box)
{
    for (const Vector4& p : _planes)
    {
        // The box corner furthest along the plane's normal.
        const Vector3 far(p.x >= 0.0f ? _box.max.x : _box.min.x, p.y >= 0.0f ? _box.max.y : _box.min.y,
                          p.z >= 0.0f ? _box.max.z : _box.min.z);
        if (glm::dot(Vector3(p), far) + p.w < 0.0f)
        {
            return false;
        }
    }
    return true;
}
} // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> _backend) : renderBackend(std::move(_backend))
{
    if (!renderBackend)
    {
        renderBackend = CreateHeadlessRenderBackend();
    }
}

Renderer::~Renderer() = default;

FrameData Renderer::BuildFrame() const
{
    FrameData frame;
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.time = static_cast<float>(Time::time());
    frame.settings = &RenderSettings::current();
    frame.overlays = RegisteredOverlays();

    if (Light* sun = Light::sun())
    {
        frame.sun.present = true;
        const Vector3 d = sun->direction();
        frame.sun.direction = glm::length(d) > 0.0f ? glm::normalize(d) : Vector3(0.0f, -1.0f, 0.0f);
        frame.sun.color = sun->color;
        frame.sun.intensity = sun->intensity;
        frame.sun.shadows = sun->shadows != LightShadows::None;
        frame.sun.softShadows = sun->shadows == LightShadows::Soft;
        frame.sun.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
        frame.sun.shadowDistance = std::max(1.0f, sun->shadowDistance);
    }

    const auto particleBatches = RegisteredParticleBatches();
    const auto& lightmaps = frame.settings->lightmaps;
    for (Camera* camera : Camera::allCameras())
    {
        CameraPass pass;
        pass.view = camera->worldToCameraMatrix();
        pass.projection = camera->projectionMatrix();
        pass.position = camera->transform().position();
        pass.forward = camera->transform().forward();
        pass.fieldOfView = camera->fieldOfView;
        pass.nearPlane = camera->nearClipPlane;
        pass.farPlane = camera->farClipPlane;
        pass.viewport = camera->pixelRect();
        pass.clear = camera->clearFlags;
        pass.background = camera->backgroundColor;
        const auto planes = FrustumPlanes(pass.projection * pass.view);
        for (MeshRenderer* renderer : MeshRenderer::allEnabled())
        {
            const Material* material = renderer->activeMaterial();
            const GameObject& object = renderer->gameObject();
            if (!renderer->mesh() || !material || renderer->mesh()->data().indices.empty())
            {
                continue;
            }
            if (((camera->cullingMask >> (object.layer() & 31)) & 1) == 0)
            {
                continue;
            }
            DrawItem item;
            item.mesh = renderer->mesh().get();
            item.material = material;
            item.model = renderer->transform().localToWorldMatrix();
            item.worldBounds = renderer->mesh()->bounds().Transformed(item.model);
            item.castShadows = renderer->castShadows;
            item.receiveShadows = renderer->receiveShadows;
            if (renderer->lightmapIndex >= 0 && renderer->lightmapIndex < static_cast<int>(lightmaps.size()))
            {
                item.lightmap = lightmaps[renderer->lightmapIndex].lightmapColor.get();
                item.lightmapScaleOffset = renderer->lightmapScaleOffset;
            }
            item.distance = glm::length(item.worldBounds.center() - pass.position);
            // Shadow casters outside the view still shade what is in it.
            const bool visible = BoxVisible(planes, item.worldBounds);
            if (!visible && !item.castShadows)
            {
                continue;
            }
            if (!visible)
            {
                item.material = nullptr; // casts a shadow, not drawn
            }
            (material->transparent ? pass.transparent : pass.opaque).push_back(item);
        }
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                         [](const DrawItem& _a, const DrawItem& _b) { return _a.distance < _b.distance; });
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                         [](const DrawItem& _a, const DrawItem& _b) { return _a.distance > _b.distance; });
        for (const ParticleBatch* batch : particleBatches)
        {
            if (!batch->particles.empty() && ((camera->cullingMask >> (batch->layer & 31)) & 1))
            {
                pass.particles.push_back(batch);
            }
        }
        frame.cameras.push_back(std::move(pass));
    }
    return frame;
}

void Renderer::Render()
{
    const FrameData frame = BuildFrame();
    RenderStats next;
    next.frames = stats.frames + 1;
    next.cameras = static_cast<int>(frame.cameras.size());
    for (const CameraPass& pass : frame.cameras)
    {
        for (const auto* list : {&pass.opaque, &pass.transparent})
        {
            for (const DrawItem& item : *list)
            {
                (item.material ? next.drawItems : next.culled) += 1;
            }
        }
        for (const ParticleBatch* batch : pass.particles)
        {
            next.particles += static_cast<int>(batch->particles.size());
        }
    }
    for (const OverlayList* list : frame.overlays)
    {
        next.overlayBatches += static_cast<int>(list->batches().size());
    }
    stats = next;
    signature = FrameSignature(frame);
    renderBackend->DrawFrame(frame);
}

} // namespace engine
