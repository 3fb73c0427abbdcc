#pragma once

// What the renderer hands a backend each frame, and the backends: OpenGL (a GL 3.3 core or
// GLES 3.0 context must be current when it is made and used) and headless (draws nothing,
// but sends the textures and meshes of a frame exactly as the GL backend would, so upload
// counts and GPU bookkeeping match).

#include "engine/core/Math.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

struct DrawItem
{
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1.0f};
    Bounds worldBounds;
    bool castShadows = true;
    bool receiveShadows = true;
    const Texture* lightmap = nullptr;
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    float distance = 0.0f; // from the camera, for sorting
};

struct SunLight
{
    bool present = false;
    Vector3 direction{0.0f, -1.0f, 0.0f}; // the way the light travels
    Color color;
    float intensity = 1.0f;
    bool shadows = false;
    bool softShadows = true;
    float shadowStrength = 1.0f;
    float shadowDistance = 40.0f;
};

struct CameraPass
{
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    Vector4 viewport{0.0f}; // pixels
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    std::vector<DrawItem> opaque;      // front to back
    std::vector<DrawItem> transparent; // back to front
    std::vector<const ParticleBatch*> particles;
};

struct FrameData
{
    int width = 1;
    int height = 1;
    float time = 0.0f; // seconds, for animated shaders
    SunLight sun;
    const RenderSettingsData* settings = nullptr;
    std::vector<CameraPass> cameras; // in drawing order
    std::vector<const OverlayList*> overlays;
};

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void DrawFrame(const FrameData& _frame) = 0;
    // The last frame drawn, top row first; nothing from a backend without pixels.
    virtual std::optional<Image> ReadPixels() = 0;
    // Shows the last frame (the window swaps after this).
    virtual void Present() {}
    // What draws the pixels, as the driver names it ("llvmpipe (LLVM 15.0.6, 256 bits)").
    virtual std::string deviceName() const { return name(); }
    // How finely the next frames' 3D scene is drawn (High until told otherwise); the overlays
    // stay at the window's resolution. A backend without pixels ignores it.
    virtual void SetQuality(const RenderQuality& _quality) { (void)_quality; }
    // Whether the last frame drawn had a 3D scene in it (not only menus over a clear), the
    // frames that tell what the quality costs.
    virtual bool lastFrameHadScene() const { return false; }

    // An offscreen target of at least 1 x 1 pixels, for DrawToTarget of this backend only.
    virtual std::unique_ptr<RenderTarget> CreateRenderTarget(int _width, int _height) = 0;
    // Draws the frame's cameras (not its overlays) into the target, whose size the frame's
    // width and height must be; the window's last frame is left as it was.
    virtual void DrawToTarget(const FrameData& _frame, RenderTarget& _target) = 0;
};

std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend();
// The GL backend is a driver below this layer: engine/render/gl/GlBackend.h.

} // namespace engine
