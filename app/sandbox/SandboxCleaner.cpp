/*
 * Runs an endless cycle that clears a box's dirt mask with a moving round brush, pauses and
 * refills it. Start measures the mask area of the three washed faces and launches the cycle; each
 * brush step then edits the mask bytes and updates the cleaned share. Highlight and sheen are
 * separate routines that feed timers to the material, so they can run alongside the washing.
 */
#include "sandbox/SandboxCleaner.h"

#include "sandbox/SandboxTextures.h"

#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace jetwash::sandbox
{

namespace
{
using engine::Vector2;
using engine::Vector3;

// The faces the sandbox camera sees, as Primitives::Box lays them out: outward normal, the
// face's up, and its cell in the 3 x 2 grid of texture coordinates.
struct Face
{
    Vector3 normal;
    Vector3 up;
    int column;
    int row;
};
constexpr Face kFaces[3] = {
    {{0, 0, -1}, {0, 1, 0}, 2, 0}, // front
    {{1, 0, 0}, {0, 1, 0}, 0, 1},  // right
    {{0, 1, 0}, {0, 0, 1}, 2, 1},  // top
};
// A margin in texture coordinates on each side of a cell, which holds the brush and the pixel
// count back from the edge shared with a neighbouring face.
constexpr float kCellPadding = 0.01f;

Vector2 CellMin(const Face& _f)
{
    // The front face, column 2 and row 0, starts at about (0.677, 0.01) and ends at (0.99, 0.49).
    return {_f.column / 3.0f + kCellPadding, _f.row * 0.5f + kCellPadding};
}
Vector2 CellMax(const Face& _f)
{
    return {(_f.column + 1) / 3.0f - kCellPadding, (_f.row + 1) * 0.5f - kCellPadding};
}
} // namespace

engine::Material& SandboxCleaner::material()
{
    return GetComponent<engine::MeshRenderer>()->material();
}

void SandboxCleaner::Start()
{
    if (!mask || !GetComponent<engine::MeshRenderer>())
    {
        return;
    }
    material().SetTexture("_DirtMask", mask);
    mask->Apply();
    dirtyPixels = 0;
    for (const Face& face : kFaces)
    {
        // The summed cell areas are the divisor of the cleaned share. On a 300 x 200 mask a cell
        // measures 94 x 96, so the three faces hold about 27072 pixels.
        const Vector2 size = (CellMax(face) - CellMin(face)) * Vector2(mask->width(), mask->height());
        dirtyPixels += static_cast<int>(size.x * size.y);
    }
    StartCoroutine(Wash());
}

void SandboxCleaner::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::H))
    {
        HighlightBtnClicked();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::G))
    {
        SheenBtnClicked();
    }
}

void SandboxCleaner::HighlightBtnClicked()
{
    if (mask)
    {
        StartCoroutine(Highlight());
    }
}

void SandboxCleaner::SheenBtnClicked()
{
    if (mask)
    {
        StartCoroutine(Sheen());
    }
}

// Washes one spot of a face. Both coordinates run from -1 to 1 with 0 in the middle, and the same
// pair sets the world aim point and the brush centre in the mask, which keeps the two together.
void SandboxCleaner::Brush(int _faceIndex, float _a, float _b)
{
    const Face& face = kFaces[_faceIndex];
    const Vector3 half = boxSize * 0.5f;
    // For the front face, up (0, 1, 0) crossed with normal (0, 0, -1) gives (-1, 0, 0), so _a
    // grows towards negative X.
    const Vector3 u = glm::cross(face.up, face.normal);
    aim = transform().TransformPoint(face.normal * half + u * half * _a + face.up * half * _b);

    const Vector2 cellMin = CellMin(face) * Vector2(mask->width(), mask->height());
    const Vector2 cellMax = CellMax(face) * Vector2(mask->width(), mask->height());
    // Maps -1..1 to 0..1 and then into the cell: 0.88 lands at 94 % of its width.
    const Vector2 at = cellMin + (Vector2(_a, _b) * 0.5f + 0.5f) * (cellMax - cellMin);
    const int cx = static_cast<int>(at.x);
    const int cy = static_cast<int>(at.y);
    const int r = ovalRadius;
    std::uint8_t* pixels = mask->data();
    for (int dy = -r; dy <= r; ++dy)
    {
        const int y = cy + dy;
        // Clipping to the cell keeps a brush near the edge from washing another face.
        if (y < static_cast<int>(cellMin.y) || y >= static_cast<int>(cellMax.y))
        {
            continue;
        }
        for (int dx = -r; dx <= r; ++dx)
        {
            const int x = cx + dx;
            if (x < static_cast<int>(cellMin.x) || x >= static_cast<int>(cellMax.x) ||
                dx * dx + dy * dy > r * r)
            {
                continue;
            }
            std::uint8_t& pixel = pixels[static_cast<size_t>(y) * mask->rowStride() + x];
            // A pixel counts only when it was still dirty, so overlapping steps do not inflate the
            // share.
            if (pixel > 0)
            {
                pixel = 0;
                ++cleanedPixels;
            }
        }
    }
    mask->MarkRowsDirty(cy - r, cy + r);
    mask->Apply();
    // The cap is needed because the areas were truncated and can fall slightly short of the pixels
    // cleared. With no area to wash the share is 1, which avoids a division by zero.
    cleanedShare = dirtyPixels > 0 ? std::min(1.0f, static_cast<float>(cleanedPixels) / dirtyPixels) : 1.0f;
}

// Pass only pixels that were dirty until now; they join the tally that Brush uses, and a pixel
// reported twice would count twice.
void SandboxCleaner::CountCleaned(int _pixels)
{
    cleanedPixels += _pixels;
    cleanedShare = dirtyPixels > 0 ? std::min(1.0f, static_cast<float>(cleanedPixels) / dirtyPixels) : 1.0f;
}

engine::Routine SandboxCleaner::Wash()
{
    for (;;)
    {
        co_await engine::NextFrame{};
        sprayOn = true;
        for (int face = 0; face < 3; ++face)
        {
            for (int row = 0; row < rowsPerFace; ++row)
            {
                // Rows run from 0.88 down to -0.88. With 8 rows the step is 1.76 / 7, so row 1
                // lies at about 0.63; the max keeps a single row from dividing by zero.
                const float b = 0.88f - 1.76f * row / std::max(1, rowsPerFace - 1);
                for (int step = 0; step < framesPerRow; ++step)
                {
                    const float t = static_cast<float>(step) / std::max(1, framesPerRow - 1);
                    // Odd rows run backwards, so the aim carries on from the side where the row
                    // above ended.
                    const float a = (row % 2 == 0) ? -0.88f + 1.76f * t : 0.88f - 1.76f * t;
                    Brush(face, a, b);
                    co_await engine::NextFrame{};
                }
            }
        }
        sprayOn = false;
        ++timesCleaned;
        // Set to full whatever the tally says, since round brush marks can leave corners
        // untouched.
        cleanedShare = 1.0f;
        // The sheen runs beside this routine and takes about one second, well inside the pause
        // before the dirt returns.
        StartCoroutine(Sheen());
        co_await engine::Seconds{3.0};
        FillDirt(*mask);
        mask->Apply();
        // The tally has to restart with the fresh dirt, or the next sweep would begin with a full
        // share.
        cleanedPixels = 0;
        cleanedShare = 0.0f;
    }
}

engine::Routine SandboxCleaner::Highlight()
{
    // Ramp up over a quarter second, hold, ramp down: the remaining dirt pulses meanwhile.
    float t = 0.0f;
    material().SetFloat("_showDustRemains", 1.0f);
    while (t < 1.0f)
    {
        t += engine::Time::deltaTime() * 4.0f;
        material().SetFloat("_dustRemainTime", t);
        co_await engine::NextFrame{};
    }
    // The last step can overshoot: with 0.1 s frames t goes 0.4, 0.8, 1.2. The material is held at
    // exactly 1, while the ramp down starts from t as it stands.
    material().SetFloat("_dustRemainTime", 1.0f);
    co_await engine::Seconds{4.0};
    while (t > 0.0f)
    {
        t -= engine::Time::deltaTime() * 4.0f;
        material().SetFloat("_dustRemainTime", t);
        co_await engine::NextFrame{};
    }
    material().SetFloat("_showDustRemains", 0.0f);
    material().SetFloat("_dustRemainTime", 0.0f);
}

engine::Routine SandboxCleaner::Sheen()
{
    float t = 0.0f;
    material().SetFloat("_onDustComplete", 1.0f);
    // Rises in about 0.67 s and falls twice as fast, in about 0.33 s.
    while (t < 1.0f)
    {
        t += engine::Time::deltaTime() * 1.5f;
        material().SetFloat("_onDustCompleteTimer", t);
        co_await engine::NextFrame{};
    }
    while (t > 0.0f)
    {
        t -= engine::Time::deltaTime() * 3.0f;
        material().SetFloat("_onDustCompleteTimer", t);
        co_await engine::NextFrame{};
    }
    // The fall can end below zero, so the timer is set to exactly 0.
    material().SetFloat("_onDustCompleteTimer", 0.0f);
    material().SetFloat("_onDustComplete", 0.0f);
}

} // namespace jetwash::sandbox
