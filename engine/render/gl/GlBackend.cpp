/*
 * Draws gathered frames with OpenGL or OpenGL ES into offscreen pictures, which are then read back
 * or copied to the window. For each camera it first renders the sun's shadow map, then opaque
 * items, the sky, transparent items and particles; the overlays follow once all cameras are done.
 * The 3D scene may go into a smaller picture that is stretched over the window's before the
 * overlays. Passes share GL state such as the bound framebuffer, depth mask and scissor, so each
 * sets what it needs and restores what the next relies on. Initialise must succeed, with a GL
 * context current, before anything is drawn.
 */
#include "engine/render/gl/GlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlMaterialPrograms.h"
#include "engine/render/gl/GlOverlayPass.h"
#include "engine/render/gl/GlParticlePass.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace engine
{

namespace
{
using namespace gl; // the device, programs and texture units

// Offscreen targets (level pictures) are always drawn at High.
constexpr int kTargetSamples = 4;

// A multisampled picture with depth, and the plain one it resolves into for reading and showing;
// with no multisampling only the plain one, with its own depth.
struct Targets
{
    // A framebuffer name of 0 means not made. Which of the others exist depends on the sample
    // count Ensure was given.
    GLuint multisampleFramebuffer = 0;
    GLuint resolveFramebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    GLuint resolveBuffer = 0;
    GLuint resolveDepthBuffer = 0;
    int width = 0;
    int height = 0;
    // The count asked for, not the one the driver allowed, so that asking again for more than the
    // driver's limit does not remake the buffers each time.
    int samples = -1;
    // Raised by Resolve and dropped when Ensure remakes the buffers; until then Read and Present
    // have nothing to give.
    bool hasFrame = false;
    // A frame with nothing 3D (a menu over a plain clear) gains nothing from multisampling and,
    // on a software rasteriser, costs four times the fill: it is drawn straight into the plain
    // buffer.
    bool flat = false;

    GLuint DrawFramebuffer() const
    {
        return flat || !multisampleFramebuffer ? resolveFramebuffer : multisampleFramebuffer;
    }

    // Remakes the buffers when the size or the multisampling changes.
    void Ensure(int _width, int _height, int _samples)
    {
        // Destroy clears the names but not the sizes, so the framebuffer is tested too; otherwise
        // the same size asked for after a Destroy would find no buffers.
        if (_width == width && _height == height && _samples == samples && resolveFramebuffer)
        {
            return;
        }
        Destroy();
        width = std::max(1, _width);
        height = std::max(1, _height);
        samples = _samples;
        hasFrame = false;
        glGenRenderbuffers(1, &resolveBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer);
        // With multisampling, depth belongs to the multisampled framebuffer alone and the plain
        // one holds just colour.
        if (_samples <= 0)
        {
            // Without multisampling the 3D scene is drawn straight into the plain picture.
            glGenRenderbuffers(1, &resolveDepthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveDepthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      resolveDepthBuffer);
            return;
        }
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Asking for more samples than the driver offers is a GL error, so a request for 8 on a
        // limit of 4 uses 4. Colour and depth must have the same count, or the framebuffer is
        // incomplete.
        const int samplesUsed = std::clamp(_samples, 0, std::max(0, static_cast<int>(maxSamples)));
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samplesUsed, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samplesUsed, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &multisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }

    void Destroy()
    {
        // GL ignores the name 0 when deleting, so this also works on targets never made or made
        // without multisampling, and can be called twice.
        const GLuint framebuffers[2] = {multisampleFramebuffer, resolveFramebuffer};
        const GLuint renderbuffers[4] = {colorBuffer, depthBuffer, resolveBuffer, resolveDepthBuffer};
        glDeleteFramebuffers(2, framebuffers);
        glDeleteRenderbuffers(4, renderbuffers);
        multisampleFramebuffer = resolveFramebuffer = 0;
        colorBuffer = depthBuffer = resolveBuffer = resolveDepthBuffer = 0;
    }

    // The multisampled picture into the one we read back and show.
    void Resolve()
    {
        // When the frame was drawn straight into the plain buffer there is nothing to copy, and a
        // blit from the old multisampled contents would overwrite the picture.
        if (DrawFramebuffer() == multisampleFramebuffer)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
            // Resolving samples needs source and destination rectangles of the same size; any
            // stretching has to be a second blit.
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        hasFrame = true;
    }

    std::optional<Image> Read() const
    {
        if (!hasFrame)
        {
            return std::nullopt;
        }
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        std::vector<std::uint8_t> rows(image.rgba.size());
        // Reading from a multisampled framebuffer is an error in GL, so the resolved picture is
        // read.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const size_t stride = static_cast<size_t>(width) * 4;
        // GL returns the bottom row first and an Image holds the top row first: with a height of
        // 3, row 0 goes to row 2.
        for (int y = 0; y < height; ++y)
        {
            std::memcpy(&image.rgba[static_cast<size_t>(height - 1 - y) * stride],
                        &rows[static_cast<size_t>(y) * stride], stride);
        }
        // Opaque items are drawn with blending off, so the alpha their shaders write can stay in
        // the buffer. The picture is meant to be solid, so that alpha is replaced.
        for (size_t i = 3; i < image.rgba.size(); i += 4)
        {
            image.rgba[i] = 255;
        }
        return image;
    }
};

class GlRenderTarget final : public RenderTarget
{
public:
    // The base class is built first, so width() and height() already hold the sides, at least 1,
    // when the buffers are made.
    GlRenderTarget(int _width, int _height) : RenderTarget(std::max(1, _width), std::max(1, _height))
    {
        targets.Ensure(width(), height(), kTargetSamples);
    }
    // Deleting the buffers needs the GL context current, so a target must go before the context
    // does.
    ~GlRenderTarget() override { targets.Destroy(); }
    std::optional<Image> ReadPixels() override { return targets.Read(); }

    Targets targets;
};

class GlBackend final : public RenderBackend
{
public:
    // Checks the context, builds the engine's programs and then makes the shared GL objects. On
    // false the object is unusable, but its destructor still runs correctly, as names not yet made
    // are 0.
    bool Initialise(std::string* _error)
    {
        es = !epoxy_is_desktop_gl();
        const int version = epoxy_gl_version();
        // The version is ten times the major number plus the minor one, so 33 stands for 3.3 and
        // 30 for 3.0.
        if ((es && version < 30) || (!es && version < 33))
        {
            if (_error)
            {
                *_error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context has version " +
                          std::to_string(version);
            }
            return false;
        }
        // GLSL ES gives fragment shaders no default precision for floats, nor for shadow samplers,
        // so both are declared here. Desktop GLSL needs neither. The version line has to come
        // before all other code.
        const std::string header =
            es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
               : "#version 330 core\n";
        programs = std::make_unique<MaterialPrograms>(device, header);
        // The engine's own shaders are built now, so that a context that cannot run them is
        // known at once; the game's are built when first drawn.
        if (!programs->Get(Shader::Standard(), _error) || !programs->Get(Shader::Unlit(), _error) ||
            !programs->Get(Shader::Skybox(), _error) ||
            !shadow.Build(header, gl::kShadowVertex, gl::kShadowFragment, _error) ||
            !particles.Create(header, _error) || !overlays.Create(header, _error))
        {
            return false;
        }
        // Reached only once every program has built, so a backend that fails does not become the
        // active device.
        device.MakeActive();
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        Debug::Log(std::string("renderer: ") + (renderer ? renderer : "unknown"));
        white.Fill(Color{1, 1, 1, 1});
        // A core profile refuses to draw without a vertex array bound, even when the shader reads
        // no attributes, as for the sky.
        glGenVertexArrays(1, &emptyVertexArray);
        CreateShadowMap();
        return true;
    }

    ~GlBackend() override
    {
        window.Destroy();
        scene.Destroy();
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowTexture);
        glDeleteVertexArrays(1, &emptyVertexArray);
    }

    const char* name() const override { return es ? "opengl es" : "opengl"; }

    // Chooses where the frame is drawn: flat into the plain buffer, scaled by way of the smaller
    // scene picture, or directly into the window's own. Overlays go on last at full size, and
    // Resolve then makes the picture readable.
    void DrawFrame(const FrameData& _frame) override
    {
        // A frame with no cameras also counts as flat, since no camera has anything to draw.
        const bool flat =
            std::none_of(_frame.cameras.begin(), _frame.cameras.end(),
                         [&_frame](const CameraPass& _pass) { return HasSceneToDraw(_frame, _pass); });
        // A scaled-down scene is drawn into a smaller picture and stretched over the window's,
        // which then takes the overlays at full resolution.
        const bool scaled = !flat && quality.sceneScale < 1.0f;
        // A scaled scene is smoothed in its own picture, so the window's needs no samples and the
        // stretched scene can be blitted straight into it.
        window.Ensure(_frame.width, _frame.height, scaled ? 0 : quality.samples);
        // Set before the cameras are drawn because it decides which framebuffer they get. With
        // multisampling on, the plain buffer has no depth, which a flat frame can do without,
        // having no meshes or particles to sort.
        window.flat = flat;
        if (scaled)
        {
            DrawScaledCameras(_frame);
        }
        else
        {
            DrawCameras(_frame, window, 1.0f);
        }
        // The shadow pass and the scaling blit leave other framebuffers bound, so the window's is
        // bound again before the overlays.
        glBindFramebuffer(GL_FRAMEBUFFER, window.DrawFramebuffer());
        overlays.Draw(_frame.overlays, window.width, window.height, device, white);
        window.Resolve();
    }

    void Present() override
    {
        if (!window.hasFrame)
        {
            return;
        }
        // Copies pixel for pixel into framebuffer 0, the context's own window surface. Swapping
        // that surface's buffers is left to the caller.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, window.resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, window.width, window.height, 0, 0, window.width, window.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    std::optional<Image> ReadPixels() override { return window.Read(); }

    bool lastFrameHadScene() const override { return window.hasFrame && !window.flat; }

    std::string deviceName() const override
    {
        const GLubyte* renderer = glGetString(GL_RENDERER);
        return renderer ? reinterpret_cast<const char*>(renderer) : name();
    }

    void SetQuality(const RenderQuality& _quality) override
    {
        // Remaking the map is costly, so it happens only when the requested size changes. The
        // comparison uses the request as stored, not the clamped size, so repeating an
        // out-of-range value does not remake it.
        if (_quality.shadowMapSize != quality.shadowMapSize)
        {
            // CreateShadowMap overwrites both names, so the old objects are deleted first or they
            // would leak.
            glDeleteFramebuffers(1, &shadowFramebuffer);
            glDeleteTextures(1, &shadowTexture);
            shadowMapSize = std::clamp(_quality.shadowMapSize, 16, 8192);
            CreateShadowMap();
        }
        quality = _quality;
        // The scale stays between 0.1 and 1: a request of 0 becomes 0.1, and the scene is never
        // drawn larger than the window. A new sample count takes effect at the next Ensure.
        quality.sceneScale = std::clamp(_quality.sceneScale, 0.1f, 1.0f);
    }

    std::unique_ptr<RenderTarget> CreateRenderTarget(int _width, int _height) override
    {
        return std::make_unique<GlRenderTarget>(_width, _height);
    }

    void DrawToTarget(const FrameData& _frame, RenderTarget& _target) override
    {
        // Only this backend makes targets, so every one it is handed is its own.
        Targets& targets = static_cast<GlRenderTarget&>(_target).targets;
        // The flat flag of a target is left false, so its cameras go through the multisampled
        // buffer and Resolve copies the result. The overlays of the frame are not drawn here.
        DrawCameras(_frame, targets, 1.0f);
        targets.Resolve();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    // _scale: the targets' size against the frame's, which the cameras' viewports are in.
    void DrawCameras(const FrameData& _frame, Targets& _targets, float _scale)
    {
        // Remembered because DrawCamera binds the shadow framebuffer in between and must find its
        // way back to these targets.
        drawTargets = &_targets;
        viewportScale = _scale;
        glBindFramebuffer(GL_FRAMEBUFFER, _targets.DrawFramebuffer());
        glViewport(0, 0, _targets.width, _targets.height);
        // A clear obeys the scissor and the depth mask. Left over from an earlier pass, they would
        // clear just a part of the picture or leave old depth behind.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        time = _frame.time;
        // Cameras are drawn in list order, so a later one that clears only depth lands on top of
        // the earlier ones.
        for (const CameraPass& pass : _frame.cameras)
        {
            DrawCamera(_frame, pass);
        }
    }

    void DrawScaledCameras(const FrameData& _frame)
    {
        const auto scaledSide = [this](int _side)
        {
            // Rounds to the nearest pixel and keeps at least one: a side of 1279 at 0.5 is 639.5
            // and becomes 640.
            return std::max(1, static_cast<int>(std::lround(static_cast<float>(_side) * quality.sceneScale)));
        };
        scene.Ensure(scaledSide(window.width), scaledSide(window.height), quality.samples);
        // The scale is taken from the rounded width rather than the setting: 640 / 1279 is about
        // 0.5004, so viewports follow the size the picture really has.
        DrawCameras(_frame, scene, static_cast<float>(scene.width) / static_cast<float>(window.width));
        // The samples are resolved at the scene's own size first, because a multisampled picture
        // cannot be stretched by a blit.
        scene.Resolve();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window.resolveFramebuffer);
        glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, window.width, window.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

    // Makes a depth texture of shadowMapSize on each side and a framebuffer that writes only to
    // it. Both names must be free when this is called.
    void CreateShadowMap()
    {
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a shader's lookup returns whether its depth is at or in front of the
        // stored one, not the depth itself. Linear filtering may then blend neighbouring results,
        // which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has no colour attachment, so colour drawing and reading are switched
        // off; some drivers otherwise treat it as incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // An orthographic view of the sun around the part of the camera's view that gets shadows.
    Matrix4 SunViewProjection(const FrameData& _frame, const CameraPass& _pass, float& _texelWorld) const
    {
        // With a shadow distance of 100 and a far plane of 60, distance is 60, the centre lies 27
        // ahead and the radius is 36. Along the view axis that covers -9 to 63, so the whole
        // stretch from the camera to 60 is inside.
        const float distance = std::min(_frame.sun.shadowDistance, _pass.farPlane);
        const Vector3 center = _pass.position + _pass.forward * (distance * 0.45f);
        const float radius = distance * 0.6f;
        Vector3 d = _frame.sun.direction;
        // The view needs an up vector not parallel to the sun's direction. A sun almost straight
        // overhead would make the y axis degenerate, so the z axis takes over.
        const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // The eye stands three radii back along the light, and the projection's depth runs from 0
        // to six radii, so the centre sits in the middle and casters well before the area are
        // still caught. This counts on a direction of unit length.
        Matrix4 view = glm::lookAtLH(center - d * radius * 3.0f, center, up);
        // Snap to whole shadow texels so that the shadows do not crawl as the camera moves.
        _texelWorld = 2.0f * radius / static_cast<float>(shadowMapSize);
        // Finds where the world's origin falls in the sun's view and shifts the view so that it
        // lies on a texel border. With texels of 0.1, an origin at x = 3.27 is moved by -0.07 to
        // 3.2.
        Vector4 origin = view * Vector4(0, 0, 0, 1);
        const Vector2 snapped = glm::floor(Vector2(origin) / _texelWorld) * _texelWorld;
        view = glm::translate(Matrix4(1.0f), Vector3(snapped - Vector2(origin), 0.0f)) * view;
        const Matrix4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 6.0f);
        return projection * view;
    }

    // Draws the depth of the camera's shadow casters as the sun sees them. It leaves the shadow
    // framebuffer, its viewport and its culling state in place, which DrawCamera then sets anew.
    void DrawShadowMap(const CameraPass& _pass, const Matrix4& _lightViewProjection)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, shadowMapSize, shadowMapSize);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Both sides of a surface are drawn, so open or single-sided meshes cast shadows from
        // either direction.
        glDisable(GL_CULL_FACE);
        // Pushes stored depths slightly away from the sun, more on steep slopes, so that a lit
        // surface does not shadow itself through rounding.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        shadow.Use();
        shadow.Set("uLightViewProjection", _lightViewProjection);
        for (const auto* list : {&_pass.opaque, &_pass.transparent})
        {
            for (const DrawItem& item : *list)
            {
                // Items without a material are drawn here too, as only the mesh and model matrix
                // are used. Transparent casters write full depth, so their shadows are as solid as
                // opaque ones.
                if (item.castShadows)
                {
                    shadow.Set("uModel", item.model);
                    device.Draw(*item.mesh);
                }
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Anything a camera draws beyond its clear colour.
    static bool HasSceneToDraw(const FrameData& _frame, const CameraPass& _pass)
    {
        // A camera may ask for a skybox when the settings hold none; it then shows just its
        // background colour and counts as empty unless it has items or particles.
        const bool skybox =
            _pass.clear == CameraClearFlags::Skybox && _frame.settings && _frame.settings->skybox;
        return skybox || !_pass.opaque.empty() || !_pass.transparent.empty() || !_pass.particles.empty();
    }

    // Draws one camera in an order that matters: shadow map, clear, opaque, sky, then everything
    // blended. A frame with cameras must carry settings, since they are dereferenced at once.
    void DrawCamera(const FrameData& _frame, const CameraPass& _pass)
    {
        const RenderSettingsData& settings = *_frame.settings;
        Matrix4 lightViewProjection(1.0f);
        float texelWorld = 0.0f;
        const bool shadows = _frame.sun.present && _frame.sun.shadows;
        // The shadow map is shared and redrawn for each camera, so it has to be finished and used
        // before the next camera begins. A camera with nothing to draw skips the cost.
        if (shadows && HasSceneToDraw(_frame, _pass))
        {
            lightViewProjection = SunViewProjection(_frame, _pass, texelWorld);
            DrawShadowMap(_pass, lightViewProjection);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, drawTargets->DrawFramebuffer());
        // Viewports are in the frame's pixels as x, y, width and height. At a scale of 0.5, (640,
        // 0, 640, 720) becomes (320, 0, 320, 360).
        const Vector4 vp = _pass.viewport * viewportScale;
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z),
                   static_cast<GLsizei>(vp.w));
        // The viewport does not limit glClear, so without the scissor a camera covering half the
        // picture would wipe the other half.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z),
                  static_cast<GLsizei>(vp.w));
        glDepthMask(GL_TRUE);
        const Matrix4 viewProjection = _pass.projection * _pass.view;
        const bool skybox = _pass.clear == CameraClearFlags::Skybox && settings.skybox;
        switch (_pass.clear)
        {
        // The sky case clears to the background as well, so that colour shows if there is no
        // skybox material or its shader did not build.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(_pass.background.r, _pass.background.g, _pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Depth is kept too, so this camera's items are hidden by nearer ones from the cameras
        // before it.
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
        // The sky comes before the blended items because they mix with the colour already in the
        // buffer; drawn later, it could not show through them.
        if (skybox)
        {
            DrawSkybox(_frame, _pass, viewProjection, *settings.skybox);
        }
        glEnable(GL_BLEND);
        // At alpha 0.25 the colour is a quarter new and three quarters old. Alpha has its own
        // factors, 0.25 + 0.75 * 1 = 1, so an opaque picture stays opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended items are still tested against opaque depth but write none, so one does not cut
        // out another behind it. Their result depends on the order of the list.
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : _pass.transparent)
        {
            DrawItemLit(_frame, _pass, item, viewProjection, lightViewProjection, shadows, texelWorld);
        }
        particles.Draw(_pass, viewProjection, device, white);
        // Must be on again before the next camera, and the scissor off, as later clears and
        // overlays would otherwise be affected.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    // Sets the engine's uniforms for one item, then the material's properties, then the shadow map
    // and lightmap, and draws the mesh. Nothing is carried over from the previous item, so items
    // may come with any mix of shaders.
    void DrawItemLit(const FrameData& _frame, const CameraPass& _pass, const DrawItem& _item,
                     const Matrix4& _viewProjection, const Matrix4& _lightViewProjection, bool _shadows,
                     float _texelWorld)
    {
        if (!_item.material)
        {
            return; // only here to cast a shadow
        }
        const Material& material = *_item.material;
        const Shader& shader = material.shader();
        const ShaderProgramKind kind = shader.source().program;
        // Sky and particle shaders expect other inputs than a mesh gives, so an item using one is
        // skipped rather than drawn wrongly.
        MaterialProgram* surface = kind == ShaderProgramKind::Lit || kind == ShaderProgramKind::Custom
                                       ? programs->Get(shader)
                                       : nullptr;
        if (!surface)
        {
            return; // not a surface shader, or one that did not build (logged)
        }
        Program& program = surface->program;
        program.Use();
        const RenderSettingsData& settings = *_frame.settings;
        program.Set("uModel", _item.model);
        const glm::mat3 linear(_item.model);
        // A flattened object (a scale of 0) has no inverse; its own axes still light it.
        const bool invertible = std::fabs(glm::determinant(linear)) > 1e-12f;
        // Normals need the inverse transpose to stay perpendicular under uneven scaling:
        // stretching x by 2 multiplies a normal's x by 0.5. For a pure rotation it equals the
        // matrix itself.
        program.Set("uNormalMatrix", invertible ? glm::transpose(glm::inverse(linear)) : linear);
        program.Set("uViewProjection", _viewProjection);
        program.Set("uLightViewProjection", _lightViewProjection);
        program.Set("uCameraPos", _pass.position);
        program.Set("uTime", time);
        const SunLight& sun = _frame.sun;
        // Without a sun the direction is a placeholder pointing down; the intensity of 0 below
        // makes the light black, so only its being a valid direction matters.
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
        program.Set("uShadowTexel", Vector2(1.0f / static_cast<float>(shadowMapSize)));
        // One and a half shadow texels in world units, so the offset grows with the area a texel
        // covers. It is 0 when no shadow map was drawn.
        program.Set("uNormalOffset", _texelWorld * 1.5f);
        // The shader gets the mode as a number: 0 for no fog, 1 linear, 2 exponential and 3 for
        // the remaining mode.
        const float fogMode = !settings.fog                              ? 0.0f
                              : settings.fogMode == FogMode::Linear      ? 1.0f
                              : settings.fogMode == FogMode::Exponential ? 2.0f
                                                                         : 3.0f;
        program.Set("uFogColor", settings.fogColor);
        program.Set("uFogParams", Vector4(fogMode, settings.fogDensity, settings.fogStartDistance,
                                          settings.fogEndDistance));
        programs->Bind(*surface, shader, material);
        // glBindTexture acts on the active unit, so the unit is chosen first; otherwise the map
        // would replace whichever texture the material bound last.
        glActiveTexture(GL_TEXTURE0 + kUnitShadow);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        program.Set("uShadowMap", static_cast<int>(kUnitShadow));
        program.Set("uLightmapOn", _item.lightmap ? 1.0f : 0.0f);
        // A white texture fills the unit when the item has no lightmap, so the sampler still has
        // something valid bound while uLightmapOn is 0.
        device.Bind(_item.lightmap ? *_item.lightmap : white, kUnitLightmap);
        program.Set("uLightmap", static_cast<int>(kUnitLightmap));
        program.Set("uLightmapST", _item.lightmapScaleOffset);
        program.Set("uBoundsMin", _item.worldBounds.min);
        program.Set("uBoundsSize", _item.worldBounds.size());
        device.Draw(*_item.mesh);
    }

    void DrawSkybox(const FrameData& _frame, const CameraPass& _pass, const Matrix4& _viewProjection,
                    const Material& _sky)
    {
        // Only the rotation of the view matters for directions.
        Matrix4 view = _pass.view;
        // Clears the translation held in the last column, so the sky does not shift as the camera
        // moves.
        view[3] = Vector4(0, 0, 0, 1);
        MaterialProgram* program = programs->Get(_sky.shader());
        if (!program)
        {
            return; // a shader that did not build (logged)
        }
        Program& sky = program->program;
        sky.Use();
        // The inverse leads from screen positions back to world directions, which is what the sky
        // is coloured by.
        sky.Set("uInverseViewProjection", glm::inverse(_pass.projection * view));
        sky.Set("uSunDir", _frame.sun.direction);
        sky.Set("uSunOn", _frame.sun.present ? 1.0f : 0.0f);
        programs->Bind(*program, _sky.shader(), _sky);
        (void)_viewProjection;
        // The triangle's winding need not match the front face set for meshes, so culling is off.
        // Depth is not written, which leaves the buffer as the opaque items made it.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVertexArray);
        // Three vertices without any buffer: the shader has to make their positions from the
        // vertex number.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Both states are put back for the meshes that follow in the same camera.
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // Members are destroyed in reverse order, so white and the passes go while the device declared
    // before them still exists.
    GlDevice device;
    std::unique_ptr<MaterialPrograms> programs;
    Program shadow;
    ParticlePass particles;
    OverlayPass overlays;
    Texture white{1, 1};
    GLuint emptyVertexArray = 0;
    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    Targets window;                 // the frames shown
    Targets scene;                  // the 3D scene when it is drawn smaller than the window
    Targets* drawTargets = &window; // the ones being drawn into
    float viewportScale = 1.0f;     // of the cameras' viewports, for the ones being drawn into
    RenderQuality quality;
    // Starts from the default quality, so it must be declared after it. From then on it holds the
    // clamped size that the map was really made with.
    int shadowMapSize = quality.shadowMapSize;
    float time = 0.0f;
    bool es = false;
};
} // namespace

// Needs a current GL context. If Initialise fails, the half-built backend is destroyed here and
// the caller gets nullptr.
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
