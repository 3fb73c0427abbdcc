/*
 * Turns a camera's fields and its object's transform into view and projection matrices, and maps
 * points between world, viewport and screen. Space is left-handed with +Z ahead; ScreenPointToRay
 * inverts the path that WorldToScreenPoint takes. Enabled cameras sit in one shared registry,
 * which OnEnable and OnDisable maintain and main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Screen.h"
#include "engine/render/Registry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine
{

namespace
{
ComponentRegistry<Camera>& Cameras()
{
    static ComponentRegistry<Camera> registry;
    return registry;
}
} // namespace

float Camera::aspect() const
{
    const Vector4 r = pixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Vector4 Camera::pixelRect() const
{
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // At least one pixel each way, so aspect() and ScreenPointToRay can divide by it.
    return {rect.x * w, rect.y * h, std::max(1.0f, rect.z * w), std::max(1.0f, rect.w * h)};
}

Matrix4 Camera::worldToCameraMatrix() const
{
    // Scale is not part of a camera's view.
    const Transform& t = transform();
    const Matrix4 world = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Matrix4 Camera::projectionMatrix() const
{
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Kept 0.1% beyond the near plane, so the depth range is never zero.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& _world) const
{
    const Vector3 view = Vector3(worldToCameraMatrix() * Vector4(_world, 1.0f));
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    const float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& _world) const
{
    const Vector3 vp = WorldToViewportPoint(_world);
    const Vector4 r = pixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Ray Camera::ScreenPointToRay(const Vector2& _pixel) const
{
    const Vector4 r = pixelRect();
    const float ndcX = ((_pixel.x - r.x) / r.z) * 2.0f - 1.0f;
    const float ndcY = ((_pixel.y - r.y) / r.w) * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // A point one unit ahead: at 60 degrees the top edge has y = tan(30°), about 0.577.
    const Vector3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    const Quaternion rotation = transform().rotation();
    return {transform().position(), glm::normalize(rotation * local)};
}

Camera* Camera::main()
{
    for (Camera* camera : Cameras().all())
    {
        if (camera->gameObject().tag() == "MainCamera")
        {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    // Sorting a copy leaves the registry's order alone; cameras of equal depth keep that order.
    std::vector<Camera*> cameras = Cameras().all();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* _a, Camera* _b) { return _a->depth < _b->depth; });
    return cameras;
}

void Camera::OnEnable()
{
    Cameras().Add(this);
}

void Camera::OnDisable()
{
    Cameras().Remove(this);
}

} // namespace engine
