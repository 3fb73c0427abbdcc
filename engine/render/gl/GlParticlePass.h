#pragma once

// Draws a camera's particle batches as camera-facing quads, one instanced draw per batch,
// blended over what is drawn (the caller has blending on and depth writes off). Needs the GL
// context current; owned by the GL backend.

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl
{

class ParticlePass
{
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    bool Create(const std::string& _header, std::string* _error);
    // Cost: linear in the particles (they are copied to the GPU every frame).
    void Draw(const CameraPass& _pass, const Matrix4& _viewProjection, GlDevice& _device,
              const Texture& _white);

private:
    Program program;
    std::uint32_t vertexArray = 0;
    std::uint32_t cornerBuffer = 0;
    std::uint32_t instanceBuffer = 0;
    std::vector<float> instances; // reused from batch to batch
};

} // namespace engine::gl
