#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace engine
{

namespace
{
constexpr int kShadowMapSize = 2048;
constexpr int kSamples = 4;

enum TextureUnit
{
    kUnitMain = 0,
    kUnitMask = 1,
    kUnitShadow = 2,
    kUnitLightmap = 3,
    // Uploads bind here, so that a texture uploaded in the middle of setting up a draw does
    // not replace one already bound for it.
    kUnitUpload = 7
};

// Compiled program with its uniform locations looked up once.
class Program
{
public:
    bool Build(const std::string& _header, const char* _vertex, const char* _fragment, std::string* _error)
    {
        const GLuint vs = Compile(GL_VERTEX_SHADER, _header, _vertex, _error);
        const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, _header, _fragment, _error) : 0;
        if (!vs || !fs)
        {
            glDeleteShader(vs);
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
            if (_error)
            {
                *_error = std::string("shader link failed: ") + log;
            }
            return false;
        }
        return true;
    }
    ~Program()
    {
        if (id)
        {
            glDeleteProgram(id);
        }
    }
    GLint Location(const char* _name)
    {
        const auto it = locations.find(_name);
        if (it != locations.end())
        {
            return it->second;
        }
        const GLint at = glGetUniformLocation(id, _name);
        locations.emplace(_name, at);
        return at;
    }
    void Use() const { glUseProgram(id); }
    void Set(const char* _name, float _v) { glUniform1f(Location(_name), _v); }
    void Set(const char* _name, int _v) { glUniform1i(Location(_name), _v); }
    void Set(const char* _name, const Vector2& _v) { glUniform2f(Location(_name), _v.x, _v.y); }
    void Set(const char* _name, const Vector3& _v) { glUniform3f(Location(_name), _v.x, _v.y, _v.z); }
    void Set(const char* _name, const Vector4& _v) { glUniform4f(Location(_name), _v.x, _v.y, _v.z, _v.w); }
    void Set(const char* _name, const Color& _c) { glUniform4f(Location(_name), _c.r, _c.g, _c.b, _c.a); }
    void Set(const char* _name, const glm::mat3& _m)
    {
        glUniformMatrix3fv(Location(_name), 1, GL_FALSE, glm::value_ptr(_m));
    }
    void Set(const char* _name, const Matrix4& _m)
    {
        glUniformMatrix4fv(Location(_name), 1, GL_FALSE, glm::value_ptr(_m));
    }

private:
    static GLuint Compile(GLenum _type, const std::string& _header, const char* _source, std::string* _error)
    {
        const GLuint shader = glCreateShader(_type);
        const char* parts[2] = {_header.c_str(), _source};
        glShaderSource(shader, 2, parts, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
            if (_error)
            {
                *_error = std::string("shader compile failed: ") + log;
            }
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
};

class GlDevice final : public RenderDevice
{
public:
    void UploadTexture(Texture& _texture, int _firstRow, int _lastRow) override
    {
        const bool r8 = _texture.format() == TextureFormat::R8;
        const GLenum layout = r8 ? GL_RED : GL_RGBA;
        glActiveTexture(GL_TEXTURE0 + kUnitUpload);
        if (_texture.gpuHandle == 0 || _texture.gpuDevice != id())
        {
            GLuint handle = 0;
            glGenTextures(1, &handle);
            _texture.gpuHandle = handle;
            _texture.gpuDevice = id();
            glBindTexture(GL_TEXTURE_2D, handle);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, _texture.width(), _texture.height(), 0,
                         layout, GL_UNSIGNED_BYTE, _texture.data());
            if (r8)
            {
                // A one-channel mask reads the same in every channel, so "green" tests hold.
                const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
            }
            _texture.samplerDirty = true;
        }
        else
        {
            glBindTexture(GL_TEXTURE_2D, _texture.gpuHandle);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const int first = std::clamp(_firstRow, 0, _texture.height() - 1);
            const int last = std::clamp(_lastRow, first, _texture.height() - 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, _texture.width(), last - first + 1, layout,
                            GL_UNSIGNED_BYTE,
                            _texture.data() + static_cast<size_t>(first) * _texture.rowStride());
        }
        if (_texture.useMipmaps)
        {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        ApplySampler(_texture);
    }

    void ReleaseTexture(std::uint32_t _handle) override
    {
        const GLuint handle = _handle;
        glDeleteTextures(1, &handle);
    }

    void ReleaseMesh(std::uint32_t _vertexArray, std::uint32_t _vertexBuffer,
                     std::uint32_t _indexBuffer) override
    {
        const GLuint vao = _vertexArray;
        const GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(2, buffers);
    }

    // Binds the texture on the unit, giving it a GPU copy first if it has none.
    void Bind(const Texture& _texture, int _unit)
    {
        auto& texture = const_cast<Texture&>(_texture); // the GPU copy is not part of its value
        if (texture.gpuHandle == 0 || texture.gpuDevice != id() || texture.hasDirtyRows() ||
            !texture.uploadedOnce)
        {
            texture.Apply();
        }
        glActiveTexture(GL_TEXTURE0 + _unit);
        glBindTexture(GL_TEXTURE_2D, texture.gpuHandle);
        if (texture.samplerDirty)
        {
            ApplySampler(texture);
        }
    }

    void Draw(const Mesh& _mesh)
    {
        auto& mesh = const_cast<Mesh&>(_mesh);
        if (mesh.gpuVertexArray == 0 || mesh.gpuDevice != id() || mesh.gpuVersion != mesh.version())
        {
            Upload(mesh);
        }
        glBindVertexArray(mesh.gpuVertexArray);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.data().indices.size()), GL_UNSIGNED_INT,
                       nullptr);
    }

private:
    static void ApplySampler(Texture& _texture)
    {
        const bool linear = _texture.filterMode() == FilterMode::Bilinear;
        const GLint minFilter = _texture.useMipmaps
                                    ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                    : (linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = _texture.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        _texture.samplerDirty = false;
    }

    void Upload(Mesh& _mesh)
    {
        if (_mesh.gpuVertexArray == 0 || _mesh.gpuDevice != id())
        {
            GLuint vao = 0;
            GLuint buffers[2] = {};
            glGenVertexArrays(1, &vao);
            glGenBuffers(2, buffers);
            _mesh.gpuVertexArray = vao;
            _mesh.gpuVertexBuffer = buffers[0];
            _mesh.gpuIndexBuffer = buffers[1];
            _mesh.gpuDevice = id();
        }
        const MeshData& data = _mesh.data();
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 8);
        for (size_t i = 0; i < data.positions.size(); ++i)
        {
            const Vector3& p = data.positions[i];
            const Vector3& n = data.normals[i];
            const Vector2& uv = data.uvs[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        glBindVertexArray(_mesh.gpuVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _mesh.gpuVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _mesh.gpuIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        _mesh.gpuVersion = _mesh.version();
    }
};

class GlBackend final : public RenderBackend
{
public:
    bool Initialise(std::string* _error)
    {
        es = !epoxy_is_desktop_gl();
        const int version = epoxy_gl_version();
        if ((es && version < 30) || (!es && version < 33))
        {
            if (_error)
            {
                *_error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context has version " +
                          std::to_string(version);
            }
            return false;
        }
        const std::string header =
            es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
               : "#version 330 core\n";
        if (!standard.Build(header, gl::kLitVertex, gl::kLitFragment, _error) ||
            !cleanable.Build(header + "#define CLEANABLE 1\n", gl::kLitVertex, gl::kLitFragment, _error) ||
            !unlit.Build(header + "#define UNLIT 1\n", gl::kLitVertex, gl::kLitFragment, _error) ||
            !shadow.Build(header, gl::kShadowVertex, gl::kShadowFragment, _error) ||
            !sky.Build(header, gl::kSkyVertex, gl::kSkyFragment, _error) ||
            !particles.Build(header, gl::kParticleVertex, gl::kParticleFragment, _error) ||
            !overlay.Build(header, gl::kOverlayVertex, gl::kOverlayFragment, _error))
        {
            return false;
        }
        device.MakeActive();
        white.Fill(Color{1, 1, 1, 1});
        black.Fill(Color{0, 0, 0, 1});
        glGenVertexArrays(1, &emptyVertexArray);
        CreateShadowMap();
        CreateParticleBuffers();
        CreateOverlayBuffers();
        return true;
    }

    ~GlBackend() override
    {
        DestroyTargets();
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowTexture);
        glDeleteVertexArrays(1, &emptyVertexArray);
        glDeleteVertexArrays(1, &particleVertexArray);
        glDeleteBuffers(1, &particleCornerBuffer);
        glDeleteBuffers(1, &particleInstanceBuffer);
        glDeleteVertexArrays(1, &overlayVertexArray);
        glDeleteBuffers(1, &overlayVertexBuffer);
        glDeleteBuffers(1, &overlayIndexBuffer);
    }

    const char* name() const override { return es ? "opengl es" : "opengl"; }

    void DrawFrame(const FrameData& _frame) override
    {
        EnsureTargets(_frame.width, _frame.height);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        time = _frame.time;
        for (const CameraPass& pass : _frame.cameras)
        {
            DrawCamera(_frame, pass);
        }
        DrawOverlays(_frame);
        // Resolve the multisampled picture into the one we read back and show.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        hasFrame = true;
    }

    void Present() override
    {
        if (!hasFrame)
        {
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    std::optional<Image> ReadPixels() override
    {
        if (!hasFrame)
        {
            return std::nullopt;
        }
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<size_t>(width) * height * 4);
        std::vector<std::uint8_t> rows(image.rgba.size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
        {
            std::memcpy(&image.rgba[(height - 1 - y) * stride], &rows[y * stride], stride);
        }
        for (size_t i = 3; i < image.rgba.size(); i += 4)
        {
            image.rgba[i] = 255;
        }
        return image;
    }

private:
    void EnsureTargets(int _width, int _height)
    {
        if (_width == width && _height == height && multisampleFramebuffer)
        {
            return;
        }
        DestroyTargets();
        width = std::max(1, _width);
        height = std::max(1, _height);
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::clamp(kSamples, 0, std::max(0, static_cast<int>(maxSamples)));
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &multisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        glGenRenderbuffers(1, &resolveBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer);
        hasFrame = false;
    }

    void DestroyTargets()
    {
        const GLuint framebuffers[2] = {multisampleFramebuffer, resolveFramebuffer};
        const GLuint renderbuffers[3] = {colorBuffer, depthBuffer, resolveBuffer};
        glDeleteFramebuffers(2, framebuffers);
        glDeleteRenderbuffers(3, renderbuffers);
        multisampleFramebuffer = resolveFramebuffer = 0;
        colorBuffer = depthBuffer = resolveBuffer = 0;
    }

    void CreateShadowMap()
    {
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void CreateParticleBuffers()
    {
        const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &particleVertexArray);
        glBindVertexArray(particleVertexArray);
        glGenBuffers(1, &particleCornerBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &particleInstanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(4 * sizeof(float)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
    }

    void CreateOverlayBuffers()
    {
        glGenVertexArrays(1, &overlayVertexArray);
        glBindVertexArray(overlayVertexArray);
        glGenBuffers(1, &overlayVertexBuffer);
        glGenBuffers(1, &overlayIndexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndexBuffer);
        const GLsizei stride = sizeof(OverlayVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
        glBindVertexArray(0);
    }

    // An orthographic view of the sun around the part of the camera's view that gets shadows.
    Matrix4 SunViewProjection(const FrameData& _frame, const CameraPass& _pass, float& _texelWorld) const
    {
        const float distance = std::min(_frame.sun.shadowDistance, _pass.farPlane);
        const Vector3 center = _pass.position + _pass.forward * (distance * 0.45f);
        const float radius = distance * 0.6f;
        Vector3 d = _frame.sun.direction;
        const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Matrix4 view = glm::lookAtLH(center - d * radius * 3.0f, center, up);
        // Snap to whole shadow texels so that the shadows do not crawl as the camera moves.
        _texelWorld = 2.0f * radius / kShadowMapSize;
        Vector4 origin = view * Vector4(0, 0, 0, 1);
        const Vector2 snapped = glm::floor(Vector2(origin) / _texelWorld) * _texelWorld;
        view = glm::translate(Matrix4(1.0f), Vector3(snapped - Vector2(origin), 0.0f)) * view;
        const Matrix4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 6.0f);
        return projection * view;
    }

    void DrawShadowMap(const CameraPass& _pass, const Matrix4& _lightViewProjection)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        shadow.Use();
        shadow.Set("uLightViewProjection", _lightViewProjection);
        for (const auto* list : {&_pass.opaque, &_pass.transparent})
        {
            for (const DrawItem& item : *list)
            {
                if (item.castShadows)
                {
                    shadow.Set("uModel", item.model);
                    device.Draw(*item.mesh);
                }
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void DrawCamera(const FrameData& _frame, const CameraPass& _pass)
    {
        const RenderSettingsData& settings = *_frame.settings;
        Matrix4 lightViewProjection(1.0f);
        float texelWorld = 0.0f;
        const bool shadows = _frame.sun.present && _frame.sun.shadows;
        if (shadows)
        {
            lightViewProjection = SunViewProjection(_frame, _pass, texelWorld);
            DrawShadowMap(_pass, lightViewProjection);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        const Vector4 vp = _pass.viewport;
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z),
                   static_cast<GLsizei>(vp.w));
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z),
                  static_cast<GLsizei>(vp.w));
        glDepthMask(GL_TRUE);
        const Matrix4 viewProjection = _pass.projection * _pass.view;
        const bool skybox = _pass.clear == CameraClearFlags::Skybox && settings.skybox;
        switch (_pass.clear)
        {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(_pass.background.r, _pass.background.g, _pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // left-handed space: outward faces wind clockwise on screen
        glDisable(GL_BLEND);

        for (const DrawItem& item : _pass.opaque)
        {
            DrawItemLit(_frame, _pass, item, viewProjection, lightViewProjection, shadows, texelWorld);
        }
        if (skybox)
        {
            DrawSkybox(_frame, _pass, viewProjection, *settings.skybox);
        }
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : _pass.transparent)
        {
            DrawItemLit(_frame, _pass, item, viewProjection, lightViewProjection, shadows, texelWorld);
        }
        DrawParticles(_pass, viewProjection);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    void DrawItemLit(const FrameData& _frame, const CameraPass& _pass, const DrawItem& _item,
                     const Matrix4& _viewProjection, const Matrix4& _lightViewProjection, bool _shadows,
                     float _texelWorld)
    {
        if (!_item.material)
        {
            return; // only here to cast a shadow
        }
        const Material& material = *_item.material;
        const ShaderKind kind = material.shader().kind();
        Program& program = kind == ShaderKind::Cleanable ? cleanable
                           : kind == ShaderKind::Unlit   ? unlit
                                                         : standard;
        program.Use();
        const RenderSettingsData& settings = *_frame.settings;
        program.Set("uModel", _item.model);
        const glm::mat3 linear(_item.model);
        // A flattened object (a scale of 0) has no inverse; its own axes still light it.
        const bool invertible = std::fabs(glm::determinant(linear)) > 1e-12f;
        program.Set("uNormalMatrix", invertible ? glm::transpose(glm::inverse(linear)) : linear);
        program.Set("uViewProjection", _viewProjection);
        program.Set("uLightViewProjection", _lightViewProjection);
        program.Set("uCameraPos", _pass.position);
        program.Set("uTime", time);
        const SunLight& sun = _frame.sun;
        program.Set("uSunDir", sun.present ? sun.direction : Vector3(0, -1, 0));
        const float power = sun.present ? sun.intensity : 0.0f;
        program.Set("uSunColor", Vector3(sun.color.r, sun.color.g, sun.color.b) * power);
        const float ambient = settings.ambientIntensity;
        program.Set("uAmbientSky", Vector3(settings.ambientSkyColor.r, settings.ambientSkyColor.g,
                                           settings.ambientSkyColor.b) *
                                       ambient);
        program.Set("uAmbientGround", Vector3(settings.ambientGroundColor.r, settings.ambientGroundColor.g,
                                              settings.ambientGroundColor.b) *
                                          ambient);
        const bool receives = _shadows && _item.receiveShadows;
        program.Set("uShadowOn", receives ? 1.0f : 0.0f);
        program.Set("uShadowStrength", sun.shadowStrength);
        program.Set("uShadowSoft", sun.softShadows ? 1.0f : 0.0f);
        program.Set("uShadowTexel", Vector2(1.0f / kShadowMapSize));
        program.Set("uNormalOffset", _texelWorld * 1.5f);
        const float fogMode = !settings.fog                              ? 0.0f
                              : settings.fogMode == FogMode::Linear      ? 1.0f
                              : settings.fogMode == FogMode::Exponential ? 2.0f
                                                                         : 3.0f;
        program.Set("uFogColor", settings.fogColor);
        program.Set("uFogParams", Vector4(fogMode, settings.fogDensity, settings.fogStartDistance,
                                          settings.fogEndDistance));
        program.Set("_Color", material.color());
        program.Set("_Glossiness", material.GetFloat("_Glossiness"));
        program.Set("_MainTex_ST", material.GetVector("_MainTex_ST"));

        const auto mainTexture = material.mainTexture();
        device.Bind(mainTexture ? *mainTexture : white, kUnitMain);
        program.Set("_MainTex", static_cast<int>(kUnitMain));
        glActiveTexture(GL_TEXTURE0 + kUnitShadow);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        program.Set("uShadowMap", static_cast<int>(kUnitShadow));
        program.Set("uLightmapOn", _item.lightmap ? 1.0f : 0.0f);
        device.Bind(_item.lightmap ? *_item.lightmap : white, kUnitLightmap);
        program.Set("uLightmap", static_cast<int>(kUnitLightmap));
        program.Set("uLightmapST", _item.lightmapScaleOffset);
        if (kind == ShaderKind::Cleanable)
        {
            const auto mask = material.GetTexture("_DirtMask");
            device.Bind(mask ? *mask : black, kUnitMask);
            program.Set("_DirtMask", static_cast<int>(kUnitMask));
            program.Set("_DirtColor", material.GetColor("_DirtColor"));
            program.Set("_HighlightColor", material.GetColor("_HighlightColor"));
            program.Set("_SheenColor", material.GetColor("_SheenColor"));
            program.Set("_showDustRemains", material.GetFloat("_showDustRemains"));
            program.Set("_dustRemainTime", material.GetFloat("_dustRemainTime"));
            program.Set("_onDustComplete", material.GetFloat("_onDustComplete"));
            program.Set("_onDustCompleteTimer", material.GetFloat("_onDustCompleteTimer"));
            program.Set("uBoundsMin", _item.worldBounds.min);
            program.Set("uBoundsSize", _item.worldBounds.size());
        }
        device.Draw(*_item.mesh);
    }

    void DrawSkybox(const FrameData& _frame, const CameraPass& _pass, const Matrix4& _viewProjection,
                    const Material& _sky)
    {
        // Only the rotation of the view matters for directions.
        Matrix4 view = _pass.view;
        view[3] = Vector4(0, 0, 0, 1);
        sky.Use();
        sky.Set("uInverseViewProjection", glm::inverse(_pass.projection * view));
        sky.Set("_TopColor", _sky.GetColor("_TopColor"));
        sky.Set("_HorizonColor", _sky.GetColor("_HorizonColor"));
        sky.Set("_GroundColor", _sky.GetColor("_GroundColor"));
        sky.Set("_SunColor", _sky.GetColor("_SunColor"));
        sky.Set("_SunSize", _sky.GetFloat("_SunSize"));
        sky.Set("_Exposure", _sky.GetFloat("_Exposure"));
        sky.Set("_Clouds", std::clamp(_sky.GetFloat("_Clouds"), 0.0f, 1.0f));
        sky.Set("_CloudColor", _sky.GetColor("_CloudColor"));
        sky.Set("uSunDir", _frame.sun.direction);
        sky.Set("uSunOn", _frame.sun.present ? 1.0f : 0.0f);
        const auto texture = _sky.mainTexture();
        sky.Set("uHasTexture", texture ? 1.0f : 0.0f);
        device.Bind(texture ? *texture : white, kUnitMain);
        sky.Set("_MainTex", static_cast<int>(kUnitMain));
        (void)_viewProjection;
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void DrawParticles(const CameraPass& _pass, const Matrix4& _viewProjection)
    {
        if (_pass.particles.empty())
        {
            return;
        }
        glDisable(GL_CULL_FACE);
        particles.Use();
        particles.Set("uViewProjection", _viewProjection);
        const Matrix4 cameraWorld = glm::inverse(_pass.view);
        particles.Set("uCameraRight", glm::normalize(Vector3(cameraWorld[0])));
        particles.Set("uCameraUp", glm::normalize(Vector3(cameraWorld[1])));
        glBindVertexArray(particleVertexArray);
        std::vector<float> instances;
        for (const ParticleBatch* batch : _pass.particles)
        {
            instances.clear();
            instances.reserve(batch->particles.size() * 8);
            for (const Particle& p : batch->particles)
            {
                instances.insert(instances.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                                   p.color.r, p.color.g, p.color.b, p.color.a});
            }
            glBindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                         instances.data(), GL_STREAM_DRAW);
            if (batch->blend == ParticleBlend::Additive)
            {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            }
            else
            {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            particles.Set("uHasTexture", batch->texture ? 1.0f : 0.0f);
            device.Bind(batch->texture ? *batch->texture : white, kUnitMain);
            particles.Set("_MainTex", static_cast<int>(kUnitMain));
            glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batch->particles.size()));
        }
        glBindVertexArray(0);
        glEnable(GL_CULL_FACE);
    }

    void DrawOverlays(const FrameData& _frame)
    {
        if (_frame.overlays.empty())
        {
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        overlay.Use();
        overlay.Set("uScreenSize", Vector2(static_cast<float>(width), static_cast<float>(height)));
        overlay.Set("_MainTex", static_cast<int>(kUnitMain));
        glBindVertexArray(overlayVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndexBuffer);
        for (const OverlayList* list : _frame.overlays)
        {
            for (const OverlayBatch& batch : list->batches())
            {
                if (batch.indices.empty() || batch.vertices.empty())
                {
                    continue;
                }
                if (batch.clip.z >= 0.0f)
                {
                    glEnable(GL_SCISSOR_TEST);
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
                const bool valid = std::all_of(batch.indices.begin(), batch.indices.end(),
                                               [count](std::uint32_t _i) { return _i < count; });
                if (!valid)
                {
                    continue;
                }
                device.Bind(batch.texture ? *batch.texture : white, kUnitMain);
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
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    GlDevice device;
    Program standard;
    Program cleanable;
    Program unlit;
    Program shadow;
    Program sky;
    Program particles;
    Program overlay;
    Texture white{1, 1};
    Texture black{1, 1};
    GLuint emptyVertexArray = 0;
    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    GLuint particleVertexArray = 0;
    GLuint particleCornerBuffer = 0;
    GLuint particleInstanceBuffer = 0;
    GLuint overlayVertexArray = 0;
    GLuint overlayVertexBuffer = 0;
    GLuint overlayIndexBuffer = 0;
    GLuint multisampleFramebuffer = 0;
    GLuint resolveFramebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    GLuint resolveBuffer = 0;
    int width = 0;
    int height = 0;
    float time = 0.0f;
    bool hasFrame = false;
    bool es = false;
};
} // namespace

std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::string* _error)
{
    auto backend = std::make_unique<GlBackend>();
    if (!backend->Initialise(_error))
    {
        return nullptr;
    }
    return backend;
}

} // namespace engine
