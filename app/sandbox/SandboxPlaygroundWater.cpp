/*
 * Turns particle hits into cleared pixels on the dirt mask and drives the spray that causes them.
 * PlaygroundWasher decides per frame whether the water plays; hits come back through
 * OnParticleCollision on the struck object, where TextureCoordinate maps them to the mask and
 * Brush clears it. The washer reads the running totals kept by PlaygroundStrikes for the log line
 * that closes an automated run.
 */
#include "sandbox/SandboxPlaygroundWater.h"

#include "sandbox/SandboxCleaner.h"
#include "sandbox/SandboxPlaygroundWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace jetwash::sandbox
{

using engine::Vector2;
using engine::Vector3;

namespace
{
// The automated sweep: side to side by this many degrees every this many frames, drifting down
// the crate over the whole run (the water falls and leaves below the eye, so the aim is high).
constexpr float kSweepYaw = 9.0f;
constexpr int kSweepFrames = 40;
constexpr float kSweepPitchFrom = -10.0f;
constexpr float kSweepPitchTo = 0.0f;
} // namespace

void PlaygroundStrikes::OnParticleCollision(engine::GameObject& _other)
{
    // _other is the emitter, so it supplies both the hit list and the point from which the rays
    // start.
    auto* system = _other.GetComponent<engine::ParticleSystem>();
    if (!system || !mask)
    {
        return;
    }
    system->GetCollisionEvents(gameObject(), events);
    const long long clearedBefore = cleared;
    const Vector3 start = _other.transform().position();
    for (const engine::ParticleCollisionEvent& e : events)
    {
        Vector2 uv;
        if (TextureCoordinate(start, e.intersection, uv))
        {
            Brush(uv);
        }
    }
    // Counts hits whose ray found no texture coordinate too, so strikes can grow while cleared
    // stands still.
    strikes += static_cast<long long>(events.size());
    mask->Apply();
    if (cleaner)
    {
        cleaner->CountCleaned(static_cast<int>(cleared - clearedBefore));
    }
}

bool PlaygroundStrikes::TextureCoordinate(const Vector3& _start, const Vector3& _point, Vector2& _uv) const
{
    engine::RaycastHit hit;
    // The ray must meet this object; a hit on something else would give a texture coordinate that
    // belongs to another mesh.
    if (!engine::Physics::Raycast(_start, _point - _start, hit, rayDistance) ||
        hit.gameObject() != &gameObject())
    {
        return false;
    }
    _uv = hit.textureCoord;
    return true;
}

void PlaygroundStrikes::Brush(const Vector2& _uv)
{
    const int width = mask->width();
    const int height = mask->height();
    // With a width of 256, u = 0.5 gives column 128 and a radius of 4 covers 124 to 132. u = 1
    // gives 256, one past the end, and the loop limits cut that to 252 to 255.
    const int cx = static_cast<int>(_uv.x * static_cast<float>(width));
    const int cy = static_cast<int>(_uv.y * static_cast<float>(height));
    const int r = brushRadius;
    const bool singleChannel = mask->format() == engine::TextureFormat::R8;
    for (int y = std::max(cy - r, 0); y <= std::min(cy + r, height - 1); ++y)
    {
        for (int x = std::max(cx - r, 0); x <= std::min(cx + r, width - 1); ++x)
        {
            const int dx = x - cx;
            const int dy = y - cy;
            if (dx * dx + dy * dy > r * r)
            {
                continue;
            }
            if (singleChannel)
            {
                std::uint8_t& pixel = mask->data()[static_cast<size_t>(y) * mask->rowStride() + x];
                // Counted before it is zeroed, so overlapping brushes count a pixel once.
                cleared += pixel > 0 ? 1 : 0;
                pixel = 0;
            }
            else if (mask->GetPixel(x, y).g > 0.0f)
            {
                mask->SetPixel(x, y, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
                ++cleared;
            }
        }
    }
    mask->MarkRowsDirty(cy - r, cy + r);
}

void PlaygroundWasher::Start()
{
    water = GetComponent<engine::ParticleSystem>();
    if (walker)
    {
        baseYaw = walker->yaw;
        basePitch = walker->pitch;
    }
}

bool PlaygroundWasher::Automated()
{
    if (autoFrame >= autoSprayFrames)
    {
        return false;
    }
    ++autoFrame;
    if (walker)
    {
        const float phase = static_cast<float>(autoFrame % kSweepFrames) / kSweepFrames;
        // A triangle wave: frame 10 gives 0, frame 20 gives 1, frame 40 gives -1.
        const float across = phase < 0.5f ? phase * 4.0f - 1.0f : 3.0f - phase * 4.0f; // -1..1..-1
        const float down = static_cast<float>(autoFrame) / static_cast<float>(autoSprayFrames);
        // Look adds to the current angles, so subtracting them turns the absolute target into a
        // step and mouse movement does not build up in the sweep.
        walker->Look(baseYaw + kSweepYaw * across - walker->yaw,
                     basePitch + kSweepPitchFrom + (kSweepPitchTo - kSweepPitchFrom) * down - walker->pitch);
    }
    if (autoFrame == autoSprayFrames && walker)
    {
        walker->Look(baseYaw - walker->yaw, basePitch - walker->pitch); // back to the view it began with
    }
    if (autoFrame == autoSprayFrames && strikes)
    {
        engine::Debug::Log("playground: sprayed " + std::to_string(autoSprayFrames) + " frames, " +
                           std::to_string(strikes->strikeCount()) + " strikes on the crate, " +
                           std::to_string(strikes->clearedPixels()) + " mask pixels cleared");
    }
    return true;
}

void PlaygroundWasher::Update()
{
    if (!water)
    {
        return;
    }
    // Automated comes first so that its frame counter advances whether or not the button is held.
    const bool spraying = Automated() || engine::Input::GetMouseButton(engine::MouseButton::kLeft);
    if (spraying && !tookOver && cleaner)
    {
        // The crate's own washing routine runs until the player (or the automation) sprays.
        cleaner->StopAllCoroutines();
        tookOver = true;
    }
    if (spraying && !water->isPlaying())
    {
        water->Play();
    }
    else if (!spraying && water->isPlaying())
    {
        water->Stop();
    }
}

} // namespace jetwash::sandbox
