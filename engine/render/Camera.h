#pragma once

// A perspective camera looking along its object's +Z. Every enabled camera on an active
// object renders each frame, in ascending depth (a later one draws over an earlier one in its
// viewport rectangle). Screen coordinates are drawable pixels, origin bottom-left.

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{

enum class CameraClearFlags
{
    Skybox,     // the render settings' skybox (the background colour without one)
    SolidColor, // backgroundColor
    Depth,      // keeps the colour of cameras drawn before, clears depth only
    Nothing
};

struct Ray
{
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float _distance) const { return origin + direction * _distance; }
};

class Camera : public Behaviour
{
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    int cullingMask = ~0;                 // bit per object layer
    Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport, fractions of the screen: x, y, width, height

    // Width over height of the viewport on the current screen.
    float aspect() const;
    Vector4 pixelRect() const; // x, y, width, height in pixels
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // x, y in pixels; z = distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& _world) const;
    // Viewport: 0..1 over the camera's rectangle.
    Vector3 WorldToViewportPoint(const Vector3& _world) const;
    Ray ScreenPointToRay(const Vector2& _pixel) const;

    // The first enabled camera tagged "MainCamera", else nullptr.
    static Camera* main();
    // Enabled cameras on active objects, sorted by depth (stable).
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
