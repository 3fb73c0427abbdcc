/*
 * Draws particles as camera-facing squares, one instanced call per batch. Create must succeed
 * first: it stores the four corners once and sets up a second buffer for per-particle data. Draw
 * takes the camera's axes from the view matrix, then refills that second buffer for each batch in
 * the given order, without sorting.
 */
#include "engine/render/gl/GlParticlePass.h"

#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>

namespace engine::gl
{

bool ParticlePass::Create(const std::string& _header, std::string* _error)
{
    if (!program.Build(_header, kParticleVertex, kParticleFragment, _error))
    {
        return false;
    }
    // Ordered around the square, so that the triangle fan in Draw covers it with corners 0, 1, 2
    // and 0, 2, 3.
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    // A divisor of 1 advances the attribute once per particle; attribute 0 keeps 0 and runs
    // through the corners for each one.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

ParticlePass::~ParticlePass()
{
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &cornerBuffer);
    glDeleteBuffers(1, &instanceBuffer);
}

void ParticlePass::Draw(const CameraPass& _pass, const Matrix4& _viewProjection, GlDevice& _device,
                        const Texture& _white)
{
    if (_pass.particles.empty())
    {
        return;
    }
    glDisable(GL_CULL_FACE);
    program.Use();
    program.Set("uViewProjection", _viewProjection);
    // The inverse view matrix is the camera's placement in the world; its first two columns are
    // the right and up axes, normalized to drop any scale.
    const Matrix4 cameraWorld = glm::inverse(_pass.view);
    program.Set("uCameraRight", glm::normalize(Vector3(cameraWorld[0])));
    program.Set("uCameraUp", glm::normalize(Vector3(cameraWorld[1])));
    glBindVertexArray(vertexArray);
    for (const ParticleBatch* batch : _pass.particles)
    {
        // Clearing keeps the capacity, so later batches and frames can reuse the memory.
        instances.clear();
        instances.reserve(batch->particles.size() * 8);
        for (const Particle& p : batch->particles)
        {
            instances.insert(instances.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                               p.color.g, p.color.b, p.color.a});
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                     instances.data(), GL_STREAM_DRAW);
        // Only the blend function is chosen here; GL_BLEND must already be enabled. Additive with
        // colour 0.8 and alpha 0.5 over 0.3 gives 0.7.
        if (batch->blend == ParticleBlend::Additive)
        {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
        else
        {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        program.Set("uHasTexture", batch->texture ? 1.0f : 0.0f);
        _device.Bind(batch->texture ? *batch->texture : _white, kUnitMain);
        program.Set("_MainTex", static_cast<int>(kUnitMain));
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batch->particles.size()));
    }
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

} // namespace engine::gl
