/*
 * Redraws the graphic's own triangles in the shine colour, cut to a slanted band that moves across
 * them. Update advances elapsed, location() turns it into the band's centre, and Populate builds
 * the strips around that centre. One cycle is a sweep followed by a pause, and a negative elapsed
 * means waiting for the shared beat. During waits and pauses Update tells FramePacing when the
 * next sweep is due.
 */
#include "engine/ui/ShineEffect.h"

#include "engine/time/FramePacing.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui
{

namespace
{
struct Corner
{
    Vector2 position;
    Vector2 uv;
};

using Polygon = std::vector<Corner>;

// The finite test comes first because std::clamp would pass a NaN through. The lower limit on
// duration also keeps the cycle and the sweep above zero, and both are used as divisors.
float Sane(float _value, float _fallback, float _min, float _max)
{
    return std::isfinite(_value) ? std::clamp(_value, _min, _max) : _fallback;
}

// Keeps the part of the polygon where dot(position, _axis) * _side >= _limit * _side.
Polygon KeepSide(const Polygon& _polygon, Vector2 _axis, float _limit, float _side)
{
    // An empty polygon gives an empty result, so cuts can be chained without a check. Cutting a
    // convex polygon leaves it convex, which the triangle fan in Populate relies on.
    Polygon out;
    const std::size_t n = _polygon.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const Corner& a = _polygon[i];
        const Corner& b = _polygon[(i + 1) % n];
        const float da = (glm::dot(a.position, _axis) - _limit) * _side;
        const float db = (glm::dot(b.position, _axis) - _limit) * _side;
        if (da >= 0.0f)
        {
            out.push_back(a);
        }
        if ((da >= 0.0f) != (db >= 0.0f))
        {
            // The ends lie on different sides, so da - db cannot be zero. With da = 3 and db = -1
            // the cut is at t = 0.75, and the uv is interpolated at the same point to keep the
            // picture in place.
            const float t = da / (da - db);
            out.push_back({a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

float TwiceArea(const Corner& _a, const Corner& _b, const Corner& _c)
{
    const Vector2 u = _b.position - _a.position;
    const Vector2 v = _c.position - _a.position;
    return u.x * v.y - u.y * v.x;
}
} // namespace

float ShineEffect::Cycle() const
{
    return Sane(duration, 0.9f, 0.05f, 60.0f) + Sane(loopDelay, 1.6f, 0.0f, 600.0f);
}

float ShineEffect::location() const
{
    const float band = Sane(width, 0.25f, 0.01f, 2.0f);
    const float sweep = Sane(duration, 0.9f, 0.05f, 60.0f);
    if (elapsed < 0.0)
    {
        return -band * 0.5f;
    }
    const float t = static_cast<float>(std::fmod(elapsed, static_cast<double>(Cycle())));
    // Enters fully outside the leading edge and leaves fully past the far one.
    const float start = -band * 0.5f;
    const float end = 1.0f + band * 0.5f;
    // With width 0.25 the centre runs from -0.125 to 1.125; halfway through the sweep it is at
    // 0.5. For the rest of the cycle it stays at the end, out of sight.
    return t >= sweep ? end : start + (end - start) * (t / sweep);
}

void ShineEffect::Update()
{
    const double cycle = Cycle();
    if (joinBeat)
    {
        // The beat is the unscaled clock itself, which every shine steps alike.
        joinBeat = false;
        // Sweeps start at multiples of the cycle on the unscaled clock. With a cycle of 2.5
        // seconds, joining at 6.0 gives phase 1.0 and elapsed -1.5, so the first sweep starts at
        // 7.5.
        const double phase = std::fmod(Time::unscaledTime(), cycle);
        elapsed = phase > 0.0 ? phase - cycle : 0.0;
    }
    else
    {
        elapsed += Time::unscaledDeltaTime();
    }
    if (elapsed > 1e6)
    {
        // Dropping whole cycles leaves the place within the cycle unchanged while keeping the
        // number small.
        elapsed = std::fmod(elapsed, cycle);
    }
    // Between sweeps the band stands still; the frame loop may rest until the next one.
    if (elapsed < 0.0)
    {
        FramePacing::WakeIn(-elapsed);
        return;
    }
    const double t = std::fmod(elapsed, cycle);
    if (t >= Sane(duration, 0.9f, 0.05f, 60.0f))
    {
        FramePacing::WakeIn(cycle - t);
    }
}

void ShineEffect::Populate(DrawContext& _context)
{
    Graphic* graphic = GetComponent<Graphic>();
    const RectTransform* rt = graphic ? graphic->rectTransform() : nullptr;
    const float peak = Sane(brightness, 0.6f, 0.0f, 1.0f) * color.a;
    if (!graphic || !graphic->enabled() || !rt || !(peak > 0.0f))
    {
        return;
    }
    // The graphic's own quads, in pixels, to redraw in strips.
    OverlayList shape;
    // The graphic draws into a private list with the same clip and scale, so its quads can be read
    // back without being added to the canvas a second time.
    DrawContext shapeContext{shape, _context.clip, _context.clipped, _context.scale};
    graphic->Populate(shapeContext);
    if (shape.empty())
    {
        return;
    }

    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const float lean = Sane(angle, 25.0f, -89.0f, 89.0f) * kDegrees;
    // A unit vector, so dot products with it are distances in pixels. The limit of 89 degrees
    // keeps its x part positive, and with it the left to right direction.
    const Vector2 axis(std::cos(lean), -std::sin(lean)); // across the band, left to right
    Vector3 worldCorners[4];
    rt->GetWorldCorners(worldCorners);
    float low = 1e30f;
    float high = -1e30f;
    for (const Vector3& c : worldCorners)
    {
        const float s = glm::dot(Vector2(c.x, c.y), axis);
        low = std::min(low, s);
        high = std::max(high, s);
    }
    // The sweep covers the rectangle's extent along the slanted axis, so the band clears the
    // corners at any lean.
    const float span = high - low;
    if (!(span > 0.0f))
    {
        return;
    }
    const float half = Sane(width, 0.25f, 0.01f, 2.0f) * span * 0.5f;
    const float centre = low + span * location();
    // Half the width of the fully bright core. With half = 25, softness 0.4 gives 15; softness 1
    // gives 0 and softness 0 gives the whole 25.
    const float flat = half * (1.0f - Sane(softness, 1.0f, 0.0f, 1.0f));
    // Opacity is linear inside each strip, so corner colours interpolate it exactly.
    const float edges[4] = {centre - half, centre - flat, centre + flat, centre + half};
    const auto opacityAt = [&](const Vector2& _p)
    {
        const float d = std::fabs(glm::dot(_p, axis) - centre);
        if (d <= flat)
        {
            return peak;
        }
        // With hard edges half equals flat, and the fade would divide by zero.
        return half > flat ? peak * std::clamp((half - d) / (half - flat), 0.0f, 1.0f) : 0.0f;
    };

    for (const OverlayBatch& batch : shape.batches())
    {
        for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
        {
            Polygon triangle;
            for (std::size_t k = 0; k < 3; ++k)
            {
                const OverlayVertex& v = batch.vertices[batch.indices[i + k]];
                triangle.push_back({v.position, v.uv});
            }
            // The first vertex's opacity stands for the whole triangle, so a faded graphic gets an
            // equally faded shine.
            const float alpha = batch.vertices[batch.indices[i]].color.a;
            if (std::fabs(TwiceArea(triangle[0], triangle[1], triangle[2])) < 1e-6f || !(alpha > 0.0f))
            {
                continue;
            }
            for (int strip = 0; strip < 3; ++strip)
            {
                // Softness 1 leaves the middle strip empty, softness 0 the two outer ones.
                if (!(edges[strip + 1] > edges[strip]))
                {
                    continue;
                }
                Polygon piece = KeepSide(triangle, axis, edges[strip], 1.0f);
                piece = KeepSide(piece, axis, edges[strip + 1], -1.0f);
                // Splits the piece into triangles around its first corner: five corners give three
                // triangles, fewer than three give none. Writing k + 1 < size avoids the unsigned
                // wrap that size - 1 would have on an empty piece.
                for (std::size_t k = 1; k + 1 < piece.size(); ++k)
                {
                    const Corner* fan[3] = {&piece[0], &piece[k], &piece[k + 1]};
                    Vector2 corners[4];
                    Vector2 uvs[4];
                    Color colors[4];
                    for (int c = 0; c < 3; ++c)
                    {
                        corners[c] = fan[c]->position;
                        uvs[c] = fan[c]->uv;
                        colors[c] = Color{color.r, color.g, color.b, opacityAt(fan[c]->position) * alpha};
                    }
                    // AddQuad takes four corners, so the last one is repeated and the quad covers
                    // just the triangle.
                    corners[3] = corners[2];
                    uvs[3] = uvs[2];
                    colors[3] = colors[2];
                    _context.list.AddQuad(corners, uvs, colors, batch.texture, batch.clip);
                }
            }
        }
    }
}

} // namespace engine::ui
