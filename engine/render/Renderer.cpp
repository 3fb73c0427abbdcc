/*
 * Gathers what the enabled cameras see into plain frame data and hands it to a render backend.
 * BuildPass does the work for one camera: it filters the mesh renderers by layer and view volume,
 * sorts them and adds the particles. Render goes through BuildFrame for the window, refreshes the
 * statistics, then compares frame signatures to decide whether the backend has to draw at all.
 * RenderCamera builds a single pass for an offscreen target and leaves the statistics and the
 * signature alone.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

#include <glm/gtc/matrix_transform.hpp>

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
    // glm stores columns, so after the transpose m[i] is row i of the matrix. A point is inside
    // when -w <= x, y, z <= w, hence row 3 plus or minus each other row; the z pair assumes the -1
    // to 1 depth range.
    const glm::mat4 m = glm::transpose(_viewProjection);
    std::array<Vector4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                     m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vector4& p : planes)
    {
        // Dividing all four parts makes dot(normal, point) + p.w a distance in world units. A zero
        // normal is left as it is, since dividing by it would give NaN.
        const float length = glm::length(Vector3(p));
        if (length > 0.0f)
        {
            p /= length;
        }
    }
    return planes;
}

// If even the furthest corner is behind one plane, the whole box is outside: with plane (1, 0, 0,
// 5) and max.x = -6 the sum is -1. The test errs towards visible, as a box near a corner of the
// view can be outside without being wholly behind a single plane.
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
    // Without a backend the headless one steps in, so the other methods use renderBackend without
    // a null check.
    if (!renderBackend)
    {
        renderBackend = CreateHeadlessRenderBackend();
    }
}

Renderer::~Renderer() = default;

namespace
{
SunLight SunOf(const Light* _light)
{
    SunLight sun;
    if (!_light)
    {
        return sun;
    }
    sun.present = true;
    const Vector3 d = _light->direction();
    // Normalizing a zero vector would give NaN, so such a light shines straight down.
    sun.direction = glm::length(d) > 0.0f ? glm::normalize(d) : Vector3(0.0f, -1.0f, 0.0f);
    sun.color = _light->color;
    sun.intensity = _light->intensity;
    sun.shadows = _light->shadows != LightShadows::None;
    sun.softShadows = _light->shadows == LightShadows::Soft;
    sun.shadowStrength = Mathf::Clamp01(_light->shadowStrength);
    sun.shadowDistance = std::max(1.0f, _light->shadowDistance);
    return sun;
}

// What one camera draws, seen through _projection into _viewport (pixels).
CameraPass BuildPass(const Camera& _camera, const Matrix4& _projection, const Vector4& _viewport,
                     const std::vector<LightmapData>& _lightmaps,
                     const std::vector<const ParticleBatch*>& _particleBatches)
{
    CameraPass pass;
    pass.view = _camera.worldToCameraMatrix();
    pass.projection = _projection;
    pass.position = _camera.transform().position();
    pass.forward = _camera.transform().forward();
    pass.fieldOfView = _camera.fieldOfView;
    pass.nearPlane = _camera.nearClipPlane;
    pass.farPlane = _camera.farClipPlane;
    pass.viewport = _viewport;
    pass.clear = _camera.clearFlags;
    pass.background = _camera.backgroundColor;
    // Built from projection times view, the planes are in world space and can be tested against
    // worldBounds directly.
    const auto planes = FrustumPlanes(pass.projection * pass.view);
    for (MeshRenderer* renderer : MeshRenderer::allEnabled())
    {
        const Material* material = renderer->activeMaterial();
        const GameObject& object = renderer->gameObject();
        if (!renderer->mesh() || !material || renderer->mesh()->data().indices.empty())
        {
            continue;
        }
        // The & 31 keeps the shift between 0 and 31; layer 3 tests bit 3 of the mask.
        if (((_camera.cullingMask >> (object.layer() & 31)) & 1) == 0)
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
        // An index outside the list, such as -1, leaves the lightmap null and the default scale
        // and offset.
        if (renderer->lightmapIndex >= 0 && renderer->lightmapIndex < static_cast<int>(_lightmaps.size()))
        {
            item.lightmap = _lightmaps[static_cast<size_t>(renderer->lightmapIndex)].lightmapColor.get();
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
            // The null material marks the item for the backend and for the counts in Render. The
            // list below is therefore chosen through the local pointer, which is still set.
            item.material = nullptr; // casts a shadow, not drawn
        }
        (material->transparent ? pass.transparent : pass.opaque).push_back(item);
    }
    // Near surfaces first lets the depth test reject what they hide; blending needs the opposite
    // order. Stable sorting keeps items at equal distance in registry order, so they don't swap
    // between frames.
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                     [](const DrawItem& _a, const DrawItem& _b) { return _a.distance < _b.distance; });
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const DrawItem& _a, const DrawItem& _b) { return _a.distance > _b.distance; });
    for (const ParticleBatch* batch : _particleBatches)
    {
        if (!batch->particles.empty() && ((_camera.cullingMask >> (batch->layer & 31)) & 1))
        {
            pass.particles.push_back(batch);
        }
    }
    return pass;
}
} // namespace

FrameData Renderer::BuildFrame() const
{
    // The frame borrows its settings, meshes, materials and overlays through raw pointers, so it
    // must be used before any of them is destroyed.
    FrameData frame;
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.time = static_cast<float>(Time::time());
    frame.settings = &RenderSettings::current();
    frame.overlays = RegisteredOverlays();
    frame.sun = SunOf(Light::sun());
    const auto particleBatches = RegisteredParticleBatches();
    for (Camera* camera : Camera::allCameras())
    {
        frame.cameras.push_back(BuildPass(*camera, camera->projectionMatrix(), camera->pixelRect(),
                                          frame.settings->lightmaps, particleBatches));
    }
    return frame;
}

// A null _sun means the scene's current sun. The aspect ratio comes from the target, not from the
// camera's own rectangle on the window.
void Renderer::RenderCamera(const Camera& _camera, RenderTarget& _target, const Light* _sun)
{
    FrameData frame;
    frame.width = _target.width();
    frame.height = _target.height();
    frame.time = static_cast<float>(Time::time());
    frame.settings = &RenderSettings::current();
    frame.sun = SunOf(_sun ? _sun : Light::sun());
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    // These limits keep the projection finite: 180 degrees, a near plane at 0 or equal planes
    // would break it. Near 0.1 with far 0.05 gives far 0.1001.
    const float fov = std::clamp(_camera.fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(_camera.nearClipPlane, 1e-4f);
    const float farPlane = std::max(_camera.farClipPlane, nearPlane * 1.001f);
    const Matrix4 projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
    const Vector4 viewport(0.0f, 0.0f, static_cast<float>(frame.width), static_cast<float>(frame.height));
    frame.cameras.push_back(
        BuildPass(_camera, projection, viewport, frame.settings->lightmaps, RegisteredParticleBatches()));
    renderBackend->DrawToTarget(frame, _target);
}

void Renderer::Render()
{
    const FrameData frame = BuildFrame();
    RenderStats next;
    // The frame number carries over from the old statistics; the other counts are gathered afresh,
    // even for a frame that is then not drawn.
    next.frames = stats.frames + 1;
    next.cameras = static_cast<int>(frame.cameras.size());
    for (const CameraPass& pass : frame.cameras)
    {
        // Counts are per camera, so an object in two views counts twice. Items without a material
        // are the shadow casters kept from outside the view.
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
    const std::uint64_t drawnBefore = signature;
    signature = FrameSignature(frame);
    // With skipping on, signatures 7, 7, 9 draw, skip, draw. hasDrawn forces the first frame,
    // whatever the signature's starting value, and a requested redraw stays pending until a frame
    // is drawn.
    drew = !skipRepeated || redrawAsked || !hasDrawn || signature != drawnBefore;
    if (drew)
    {
        renderBackend->DrawFrame(frame);
        hasDrawn = true;
        redrawAsked = false;
    }
}

} // namespace engine
