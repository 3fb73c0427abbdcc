#include "engine/render/RenderBackend.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace engine
{

namespace
{
// Keeps the GPU-side bookkeeping (handles, uploads) without a GPU, so that code run headless
// takes the same paths as with a window.
class HeadlessDevice final : public RenderDevice
{
public:
    void UploadTexture(Texture& _texture, int, int) override
    {
        auto& copy = GpuCopy(_texture);
        if (!HoldsCopyOf(_texture))
        {
            copy.handle = nextHandle++;
            copy.device = id();
        }
        copy.samplerDirty = false;
    }
    void ReleaseTexture(std::uint32_t) override {}
    void ReleaseMesh(std::uint32_t, std::uint32_t, std::uint32_t) override {}

    // What the GL device does when it binds a texture for a draw: send what changed.
    void Touch(const Texture* _texture)
    {
        if (_texture)
        {
            SendChanges(*_texture);
        }
    }
    // What it does when it binds a material: every texture its shader declares.
    void TouchTextures(const Material& _material)
    {
        for (const ShaderProperty& property : _material.shader().properties())
        {
            if (property.type == ShaderPropertyType::Texture)
            {
                Touch(_material.GetTexture(property.name).get());
            }
        }
    }
    // What it does when it draws a mesh: the copy follows the data.
    void Touch(const Mesh* _mesh)
    {
        if (!_mesh)
        {
            return;
        }
        auto& mesh = const_cast<Mesh&>(*_mesh);
        mesh.gpuDevice = id();
        mesh.gpuVersion = mesh.version();
    }

private:
    std::uint32_t nextHandle = 1;
};

// Holds no pixels: there is nothing to read back.
class HeadlessTarget final : public RenderTarget
{
public:
    HeadlessTarget(int _width, int _height) : RenderTarget(std::max(1, _width), std::max(1, _height)) {}
    std::optional<Image> ReadPixels() override { return std::nullopt; }
};

class HeadlessBackend final : public RenderBackend
{
public:
    HeadlessBackend() { device.MakeActive(); }
    const char* name() const override { return "headless"; }

    // Draws nothing, but uploads what the GL backend would bind for the same frame.
    void DrawFrame(const FrameData& _frame) override
    {
        TouchCameras(_frame);
        for (const OverlayList* list : _frame.overlays)
        {
            for (const OverlayBatch& batch : list->batches())
            {
                device.Touch(batch.texture.get());
            }
        }
    }
    std::optional<Image> ReadPixels() override { return std::nullopt; }

    std::unique_ptr<RenderTarget> CreateRenderTarget(int _width, int _height) override
    {
        return std::make_unique<HeadlessTarget>(_width, _height);
    }
    void DrawToTarget(const FrameData& _frame, RenderTarget&) override { TouchCameras(_frame); }

private:
    void TouchCameras(const FrameData& _frame)
    {
        for (const CameraPass& pass : _frame.cameras)
        {
            for (const auto* list : {&pass.opaque, &pass.transparent})
            {
                for (const DrawItem& item : *list)
                {
                    device.Touch(item.mesh);
                    if (!item.material)
                    {
                        continue; // a shadow caster only
                    }
                    const ShaderProgramKind kind = item.material->shader().source().program;
                    if (kind == ShaderProgramKind::Lit || kind == ShaderProgramKind::Custom)
                    {
                        device.TouchTextures(*item.material);
                        device.Touch(item.lightmap);
                    }
                }
            }
            if (pass.clear == CameraClearFlags::Skybox && _frame.settings && _frame.settings->skybox)
            {
                device.TouchTextures(*_frame.settings->skybox);
            }
            for (const ParticleBatch* batch : pass.particles)
            {
                device.Touch(batch->texture.get());
            }
        }
    }

    HeadlessDevice device;
};
} // namespace

std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace engine
