#include "engine/render/RenderBackend.h"

#include "engine/render/Texture.h"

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
        if (_texture.gpuHandle == 0 || _texture.gpuDevice != id())
        {
            _texture.gpuHandle = nextHandle++;
            _texture.gpuDevice = id();
        }
        _texture.samplerDirty = false;
    }
    void ReleaseTexture(std::uint32_t) override {}
    void ReleaseMesh(std::uint32_t, std::uint32_t, std::uint32_t) override {}

private:
    std::uint32_t nextHandle = 1;
};

class HeadlessBackend final : public RenderBackend
{
public:
    HeadlessBackend() { device.MakeActive(); }
    const char* name() const override { return "headless"; }
    void DrawFrame(const FrameData&) override {}
    std::optional<Image> ReadPixels() override { return std::nullopt; }

private:
    HeadlessDevice device;
};
} // namespace

std::unique_ptr<RenderBackend> CreateHeadlessRenderBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace engine
