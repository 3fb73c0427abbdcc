/*
 * Supplies the GLSL text for lit surfaces, their shadow pass, the sky, particles and a screen
 * overlay, as vertex and fragment pairs. The outputs of a vertex text must match the inputs of its
 * fragment in name and type, and attribute locations are fixed in the text, so the vertex buffers
 * must follow them. The shadow and lit passes share uLightViewProjection: depth drawn with one
 * matrix and looked up with another would put shadows in the wrong place.
 */
#include "engine/render/gl/GlShaderSources.h"

namespace engine::gl
{

// Hash gives the same pseudo-random number for the same cell corner, and Noise blends the four
// corners around p. Neighbouring cells share corners, so the result has no jumps, and the weight f
// * f * (3 - 2f) has zero slope at both ends, which hides creases at cell borders. At f = 0.25 the
// weight is 0.0625 * 2.5 = 0.156.
const char* const kValueNoise = R"(
float Hash(vec2 p)
{
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float Noise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
)";

// Only the shadow lookup uses the shifted point; gl_Position keeps the true one. With a unit
// uSunDir, slope is 0 for a face square to the sun and 1 for one edge-on, so a uNormalOffset of
// 0.1 shifts by 0.03 to 0.13. vUv stays unscaled because the fragment applies the lightmap's own
// scale and offset to it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix; // inverse transpose of the model's 3 x 3: right under uneven scale
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunDir;
uniform float uNormalOffset;
uniform vec4 _MainTex_ST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vMainUv;
out vec4 vShadowPos;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vUv = aUv;
    vMainUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    // Pushing the lookup along the normal keeps lit faces free of self-shadowing.
    float slope = 1.0 - abs(dot(n, uSunDir));
    vShadowPos = uLightViewProjection * vec4(world.xyz + n * uNormalOffset * (0.3 + slope), 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Surface() runs before lighting, so its albedo and gloss are lit, while emission is added unlit
// but still fogged. Shadow() returns 1 (fully lit) when off or outside the map; at strength 0.8 a
// fully covered point keeps 0.2. A lightmap replaces ambient and diffuse, and shadow dims it to no
// less than 0.6. Gloss 0 to 1 raises the specular exponent from 4 to 2048. Fog factor f is the
// share of surface colour kept: linear fog from 10 to 30 gives 0.75 at distance 15, and the 1e-3
// floor prevents division by zero when start equals end.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec2 vMainUv;
in vec4 vShadowPos;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Glossiness;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowSoft;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec4 uFogParams; // mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end
uniform sampler2D uLightmap;
uniform float uLightmapOn;
uniform vec4 uLightmapST;
uniform float uTime;
uniform vec3 uBoundsMin; // the drawn object's world bounds
uniform vec3 uBoundsSize;
out vec4 fragColor;

float Fbm(vec2 p)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 4; ++i)
    {
        sum += Noise(p) * amplitude;
        p *= 2.03;
        amplitude *= 0.5;
    }
    return sum;
}

float Shadow()
{
    if (uShadowOn < 0.5)
    {
        return 1.0;
    }
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
    {
        return 1.0;
    }
    float lit = 0.0;
    if (uShadowSoft > 0.5)
    {
        for (int y = -2; y <= 2; ++y)
        {
            for (int x = -2; x <= 2; ++x)
            {
                lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 0.75, p.z));
            }
        }
        lit /= 25.0;
    }
    else
    {
        lit = texture(uShadowMap, p);
    }
    return mix(1.0, lit, uShadowStrength);
}

#ifdef SURFACE_HOOK
void Surface(inout vec4 albedo, inout float gloss, inout vec3 emission); // the variant's code, after main
#endif

void main()
{
    vec4 albedo = texture(_MainTex, vMainUv) * _Color;
    vec3 n = normalize(vNormal);
    float gloss = _Glossiness;
    vec3 emission = vec3(0.0);
#ifdef SURFACE_HOOK
    Surface(albedo, gloss, emission);
#endif
#ifdef UNLIT
    vec3 color = albedo.rgb;
#else
    vec3 toLight = -uSunDir;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 viewDir = normalize(uCameraPos - vWorldPos);
    vec3 halfDir = normalize(toLight + viewDir);
    float specPower = exp2(2.0 + gloss * 9.0);
    float specular = pow(max(dot(n, halfDir), 0.0), specPower) * gloss * (specPower + 8.0) / 50.0;
    float shadow = Shadow();
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lighting;
    if (uLightmapOn > 0.5)
    {
        vec3 baked = texture(uLightmap, vUv * uLightmapST.xy + uLightmapST.zw).rgb * 2.0;
        lighting = baked * mix(0.6, 1.0, shadow);
    }
    else
    {
        lighting = ambient + uSunColor * diffuse * shadow;
    }
    vec3 color = albedo.rgb * lighting + uSunColor * specular * shadow;
#endif
    color += emission;
    if (uFogParams.x > 0.5)
    {
        float d = length(vWorldPos - uCameraPos);
        float f = 1.0;
        if (uFogParams.x < 1.5)
        {
            f = clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-3), 0.0, 1.0);
        }
        else if (uFogParams.x < 2.5)
        {
            f = exp(-uFogParams.y * d);
        }
        else
        {
            float k = uFogParams.y * d;
            f = exp(-k * k);
        }
        color = mix(uFogColor.rgb, color, f);
    }
    fragColor = vec4(color, albedo.a);
}
)";

// Positions go in without the normal offset, since kLitVertex applies that on the lookup side.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main()
{
    gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Depth comes from rasterisation, so the constant colour says nothing about the surface. No
// texture is sampled and nothing is discarded, so see-through parts of a surface cast shadows like
// solid ones.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0);
}
)";

// Needs a draw of three vertices and no attributes: IDs 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3). Subtracting the near point from the far one leaves a view ray without the camera's
// position. Depth 0.99999 stays just inside the far plane, so it can pass a less-than test against
// depth cleared to 1.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main()
{
    // One triangle that covers the screen, drawn at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

// A set texture replaces gradient, sun and clouds, with direction mapped to longitude and
// latitude: (1,0,0) reads the centre (0.5, 0.5). The clamp keeps rounding from pushing asin out of
// its domain. Both gradient halves equal the horizon colour at d.y = 0, so no seam shows. In
// Clouds, adding 0.18 keeps the projection finite near the horizon, and cover 0.4 makes cloud
// appear where the noise passes 0.6, full at 0.88. Clouds are mixed in after the sun so that they
// can hide it.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform vec4 _SunColor;
uniform float _SunSize;
uniform float _Exposure;
uniform float _Clouds; // cover 0..1, 0 = clear sky
uniform vec4 _CloudColor;
uniform sampler2D _MainTex;
uniform float _MainTex_Set;
uniform vec3 uSunDir;
uniform float uSunOn;
out vec4 fragColor;

// Soft heaps of cloud on a layer high above, thinning towards the horizon.
float Clouds(vec3 d)
{
    float clouds = clamp(_Clouds, 0.0, 1.0);
    if (clouds <= 0.0 || d.y <= 0.0)
    {
        return 0.0;
    }
    vec2 p = d.xz / (d.y + 0.18) * 1.2;
    float n = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 5; ++i)
    {
        n += Noise(p) * amplitude;
        p = p * 2.07 + vec2(3.1, 1.7);
        amplitude *= 0.5;
    }
    float cover = smoothstep(1.0 - clouds, 1.0 - clouds + 0.28, n);
    return cover * smoothstep(0.0, 0.05, d.y);
}

void main()
{
    vec3 d = normalize(vDirection);
    vec3 color;
    if (_MainTex_Set > 0.5)
    {
        float u = atan(d.z, d.x) / 6.2831853 + 0.5;
        float v = asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5;
        color = texture(_MainTex, vec2(u, v)).rgb;
    }
    else
    {
        float up = d.y;
        if (up >= 0.0)
        {
            color = mix(_HorizonColor.rgb, _TopColor.rgb, pow(clamp(up, 0.0, 1.0), 0.55));
        }
        else
        {
            color = mix(_HorizonColor.rgb, _GroundColor.rgb, pow(clamp(-up * 3.0, 0.0, 1.0), 0.5));
        }
        if (uSunOn > 0.5)
        {
            float c = max(dot(d, -uSunDir), 0.0);
            float disc = smoothstep(1.0 - _SunSize * 0.02, 1.0 - _SunSize * 0.015, c);
            color += _SunColor.rgb * (disc * 2.0 + pow(c, 48.0) * 0.35 + pow(c, 6.0) * 0.08);
        }
        float cloud = Clouds(d);
        float lit = uSunOn > 0.5 ? 0.85 + 0.15 * max(dot(d, -uSunDir), 0.0) : 0.9;
        color = mix(color, _CloudColor.rgb * lit, cloud * 0.92);
    }
    fragColor = vec4(color * _Exposure, 1.0);
}
)";

// Corners run from -1 to 1, so the 0.5 makes aCenterSize.w the full side length: size 2 puts
// corner (1,1) one unit right and one up. The camera axes must be unit length, or the size
// changes.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main()
{
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w * 0.5;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Without a texture, alpha is full up to radius 0.55 and zero from 1, which rounds off the quad's
// corners at radius 1.41. A texture brings its own alpha instead. The discard applies to both and
// spares nearly invisible pixels any blending or depth write.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform float uHasTexture;
out vec4 fragColor;
void main()
{
    vec4 color = vColor;
    if (uHasTexture > 0.5)
    {
        color *= texture(_MainTex, vCorner * 0.5 + 0.5);
    }
    else
    {
        // A soft droplet: a rounded falloff with a small bright spot towards the light.
        float r = length(vCorner);
        float body = 1.0 - smoothstep(0.55, 1.0, r);
        float spot = 1.0 - smoothstep(0.0, 0.35, length(vCorner - vec2(-0.3, 0.3)));
        color.rgb += vec3(0.35) * spot;
        color.a *= body;
    }
    if (color.a <= 0.003)
    {
        discard;
    }
    fragColor = color;
}
)";

// Positions are in pixels from the bottom left, y up: on an 800 x 600 screen (400, 300) lands at
// the centre. uScreenSize must not be zero. Depth is constant, so it cannot order overlapping
// quads.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is always multiplied in, alpha too, so a plain fill needs a white texture bound to
// show its vertex colour unchanged.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, vUv) * vColor;
}
)";

} // namespace engine::gl
