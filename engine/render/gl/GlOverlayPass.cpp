/*
 * Draws lists of textured 2D triangles over the picture with blending and without depth testing.
 * Create must succeed first: it builds the program and records the vertex layout in a vertex
 * array. Draw sets the shared state once, then for each usable batch sets the clip rectangle,
 * binds the texture, refills the same two buffers and issues one draw call.
 */
#include "engine/render/gl/GlOverlayPass.h"

#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl
{

// When the program does not build, no GL objects are made and the handles stay 0.
bool OverlayPass::Create(const std::string& _header, std::string* _error)
{
    if (!program.Build(_header, kOverlayVertex, kOverlayFragment, _error))
    {
        return false;
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer and offsets, so Draw can refill the buffer with
    // glBufferData without describing the layout again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    return true;
}

// GL ignores the name 0 in these calls, so a pass whose Create failed or was not called can be
// destroyed too.
OverlayPass::~OverlayPass()
{
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void OverlayPass::Draw(const std::vector<const OverlayList*>& _lists, int _width, int _height,
                       GlDevice& _device, const Texture& _white)
{
    if (_lists.empty())
    {
        return;
    }
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 1 stays 1 (0.5 + 1 *
    // 0.5), where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    program.Set("uScreenSize", Vector2(static_cast<float>(_width), static_cast<float>(_height)));
    program.Set("_MainTex", static_cast<int>(kUnitMain));
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    for (const OverlayList* list : _lists)
    {
        for (const OverlayBatch& batch : list->batches())
        {
            if (batch.indices.empty() || batch.vertices.empty())
            {
                continue;
            }
            // A negative width means no clipping, while a width of 0 hides the whole batch. The
            // test must be switched either way, as the previous batch's setting persists.
            if (batch.clip.z >= 0.0f)
            {
                glEnable(GL_SCISSOR_TEST);
                // The origin is rounded down and the size up: x 10.5 and width 20.2 give 10 and
                // 21. A negative height becomes 0, since glScissor rejects negative sizes. GL
                // counts y from the lower edge.
                glScissor(static_cast<GLint>(std::floor(batch.clip.x)),
                          static_cast<GLint>(std::floor(batch.clip.y)),
                          static_cast<GLsizei>(std::ceil(std::max(0.0f, batch.clip.z))),
                          static_cast<GLsizei>(std::ceil(std::max(0.0f, batch.clip.w))));
            }
            else
            {
                glDisable(GL_SCISSOR_TEST);
            }
            // Indices past the batch's vertices would read other memory on the GPU.
            const auto count = static_cast<std::uint32_t>(batch.vertices.size());
            // With 4 vertices, index 3 passes and 4 does not; one bad index drops the whole batch.
            const bool valid = std::all_of(batch.indices.begin(), batch.indices.end(),
                                           [count](std::uint32_t _i) { return _i < count; });
            if (!valid)
            {
                continue;
            }
            _device.Bind(batch.texture ? *batch.texture : _white, kUnitMain);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(OverlayVertex)),
                         batch.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
                         batch.indices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT,
                           nullptr);
        }
    }
    glBindVertexArray(0);
    // The scissor test and depth mask also limit glClear, so leaving them set would affect later
    // clears. Depth testing and face culling stay off.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace engine::gl
