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

void RenderDevice::MakeActive()
{
    activeDevice = this;
}

} // namespace engine
