/*
 * Hands each device the next number of a process-wide counter that starts at 1, and keeps one
 * pointer to the active device, which a destructor clears only when it points at itself.
 */
#include "engine/render/RenderDevice.h"

namespace engine
{

namespace
{
RenderDevice* activeDevice = nullptr;
std::uint32_t nextDeviceId = 1;
} // namespace

RenderDevice::RenderDevice() : deviceId(nextDeviceId++)
{
}

RenderDevice::~RenderDevice()
{
    if (activeDevice == this)
    {
        activeDevice = nullptr;
    }
}

RenderDevice* RenderDevice::Active()
{
    return activeDevice;
}

bool RenderDevice::HoldsCopyOf(const Texture& _texture) const
{
    // A handle made by another device carries that device's id, so it fails here.
    return _texture.gpu.handle != 0 && _texture.gpu.device == deviceId;
}

void RenderDevice::SendChanges(const Texture& _texture)
{
    if (!HoldsCopyOf(_texture) || _texture.hasDirtyRows() || !_texture.uploadedOnce)
    {
        const_cast<Texture&>(_texture).Apply(); // the GPU copy is not part of its value
    }
}

void RenderDevice::MakeActive()
{
    activeDevice = this;
}

} // namespace engine
