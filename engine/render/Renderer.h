#pragma once

// The render system: at the world's Render hook it gathers the enabled cameras, the sun,
// the renderers each camera sees, the particle batches and the overlay lists, and has its
// backend draw them. Owned by whoever adds it to the world (the runner, a test).

#include "engine/render/RenderBackend.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine
{

class Light;

struct RenderStats
{
    int frames = 0;
    int cameras = 0;
    int drawItems = 0; // meshes drawn, over every camera
    int culled = 0;    // meshes outside a camera's view
    int particles = 0;
    int overlayBatches = 0;
};

class Renderer final : public FrameSystem
{
public:
    explicit Renderer(std::unique_ptr<RenderBackend> _backend);
    ~Renderer() override;

    void Render() override;

    // Builds what the next frame would draw (also used by Render). Cost: linear in the
    // renderers times the cameras.
    FrameData BuildFrame() const;

    // An offscreen picture for RenderCamera, from this renderer's backend.
    std::unique_ptr<RenderTarget> CreateRenderTarget(int _width, int _height)
    {
        return renderBackend->CreateRenderTarget(_width, _height);
    }
    // Draws what the camera sees into the whole target, at the target's aspect, enabled or not
    // (a disabled camera on a scene of its own never shows in the frames). The sun is _sun when
    // given, else the scene's as in a frame; the render settings are the current ones. Does not
    // count in lastFrame(). Cost: one camera's share of BuildFrame, and its drawing.
    void RenderCamera(const Camera& _camera, RenderTarget& _target, const Light* _sun = nullptr);

    RenderBackend& backend() { return *renderBackend; }
    // The last frame, top row first; nothing from the headless backend.
    std::optional<Image> ReadPixels() { return renderBackend->ReadPixels(); }
    const RenderStats& lastFrame() const { return stats; }
    // The fingerprint of the last frame drawn (FrameSignature).
    std::uint64_t lastSignature() const { return signature; }

    // With skipping on, Render leaves the backend alone when the frame would draw exactly what
    // the last one drew: the backend keeps that picture (ReadPixels, Present show it), and a
    // screen at rest costs no drawing. Off by default.
    void SetSkipRepeatedFrames(bool _skip) { skipRepeated = _skip; }
    // The next Render draws even an unchanged frame (the window lost its picture).
    void RedrawNextFrame() { redrawAsked = true; }
    // Whether the last Render had the backend draw.
    bool drewLastFrame() const { return drew; }

private:
    std::unique_ptr<RenderBackend> renderBackend;
    RenderStats stats;
    std::uint64_t signature = 0;
    bool skipRepeated = false;
    bool redrawAsked = false;
    bool hasDrawn = false;
    bool drew = false;
};

} // namespace engine
