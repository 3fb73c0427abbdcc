#pragma once

// The GPU side of the render backend as textures and meshes see it: the device that is
// active keeps their GPU copies. The GL device uploads through OpenGL; the headless device
// keeps no GPU memory but records every upload the same way. At most one device is active;
// without one, uploads are only counted. Main thread only.

#include "engine/render/Texture.h"

#include <cstdint>

namespace engine
{

class Mesh;

class RenderDevice
{
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Rows _firstRow.._lastRow of the texture's CPU pixels to its GPU copy; a texture without
    // a copy of this device gets one with every row.
    virtual void UploadTexture(Texture& _texture, int _firstRow, int _lastRow) = 0;
    virtual void ReleaseTexture(std::uint32_t _handle) = 0;
    virtual void ReleaseMesh(std::uint32_t _vertexArray, std::uint32_t _vertexBuffer,
                             std::uint32_t _indexBuffer) = 0;

    // Unique per device over the process, never 0.
    std::uint32_t id() const { return deviceId; }
    // Whether this device holds a copy of the texture (one made by another device does not count).
    bool HoldsCopyOf(const Texture& _texture) const;

    static RenderDevice* Active();
    // Makes this device the one textures and meshes talk to; a destroyed device steps down.
    void MakeActive();

protected:
    // A texture's GPU copy, for the devices that keep it. Cost: none.
    static auto& GpuCopy(const Texture& _texture) { return _texture.gpu; }
    // Sends what drawing the texture needs: every row when this device has no copy yet, else
    // the rows changed since. Cost: proportional to the rows sent.
    void SendChanges(const Texture& _texture);

private:
    std::uint32_t deviceId;
};

} // namespace engine
