#pragma once

// GLSL of the built-in shaders, written to the subset that GLSL 3.30 core and GLSL ES 3.00
// share; the backend puts the version line (and defines) in front.

namespace engine::gl
{

// Value noise over the plane, 0..1 (Hash(cell), Noise(p)): put in front of the lit and sky
// fragments, which use it.
extern const char* const kValueNoise;
extern const char* const kLitVertex;
// UNLIT leaves the light out; SURFACE_HOOK calls a variant's Surface(), appended after it.
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace engine::gl
