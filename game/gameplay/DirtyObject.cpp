/*
 * Turns water strikes into cleared mask bytes and decides when the object counts as clean. Start
 * builds the working mask, then takes over a carried one if it fits, then registers with the
 * cleaning manager. A strike callback casts a ray per collision event, turns the hit's texture
 * coordinate into a texel and clears an oval there. The brush adds to cleanedPixels and
 * cleanedThisCallback, and ApplyTextureUpdates then uploads, works out the share and completes the
 * object once it is past its threshold. Setting the mask from saved flags or a carried copy goes
 * round that last step, so it updates the share without completing anything.
 */
#include "game/gameplay/DirtyObject.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LevelHud.h"
#include "game/gameplay/PlayerGuns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace jetwash
{

namespace
{
constexpr const char* kDirtMask = "_DirtMask";

// Texel index from a texture coordinate times a side, truncated towards zero. Values no mask
// reaches are pinned far outside it, so the cast stays defined and the brush clips them away.
bool TexelOf(float _scaled, int& _texel)
{
    // NaN would come through std::clamp unchanged and make the cast to int undefined, so it is
    // refused here together with the infinities.
    if (!std::isfinite(_scaled))
    {
        return false;
    }
    // On a mask 256 wide, 0.5 scales to 128. A coordinate of -0.002 scales to -0.512 and truncates
    // to texel 0, not -1.
    _texel = static_cast<int>(std::clamp(_scaled, -1.0e9f, 1.0e9f));
    return true;
}
} // namespace

// The order matters: the total has to be known before a carried mask sets the share, and the mask
// has to be ready before the manager learns of this object.
void DirtyObject::Start()
{
    auto* renderer = GetComponent<engine::MeshRenderer>();
    material = renderer ? &renderer->material() : nullptr;
    CreateTexture();
    totalPixels = _mainTexture ? CountRelevantPixels(*_mainTexture) : 0;
    // Zeroed before TakeCarriedMask, which would otherwise lose the count it brings over.
    cleanedPixels = 0;
    TakeCarriedMask();
    if (CleaningManager* manager = CleaningManager::instance.get())
    {
        rayDistance = manager->rayDistance;
        // The index is read before registering, so the object already carries it when the manager
        // receives it.
        objectID = manager->totalObjects;
        manager->RegisterCleanMesh(*this);
    }
}

// Copies the authored mask into a one-byte-a-texel texture that this object may edit. Without an
// authored mask templateDirtMask stays null, which the other methods test for before they touch
// it.
void DirtyObject::CreateTexture()
{
    if (!dirtMaskBase)
    {
        engine::Debug::LogWarning(gameObject().name() + " has no dirt mask");
        return;
    }
    const int width = dirtMaskBase->width();
    const int height = dirtMaskBase->height();
    templateDirtMask = std::make_shared<engine::Texture>(width, height, engine::TextureFormat::R8);
    templateDirtMask->SetFilterMode(dirtMaskBase->filterMode());
    templateDirtMask->SetWrapMode(dirtMaskBase->wrapMode());
    std::uint8_t* out = templateDirtMask->data();
    const std::uint8_t* in = dirtMaskBase->data();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (dirtMaskBase->format() == engine::TextureFormat::R8)
    {
        std::memcpy(out, in, count);
    }
    else
    {
        // Any format other than R8 is read as four bytes a texel, so the dirt of texel 3 comes
        // from byte 13.
        for (size_t i = 0; i < count; ++i)
        {
            out[i] = in[i * 4 + 1]; // green is the dirt
        }
    }
    templateDirtMask->MarkAllDirty();
    templateDirtMask->Apply();
    if (material)
    {
        material->SetTexture(kDirtMask, templateDirtMask);
    }
}

std::optional<DirtyObject::CarriedMask> DirtyObject::CarryMask() const
{
    if (!templateDirtMask)
    {
        return std::nullopt;
    }
    CarriedMask carried;
    carried.width = templateDirtMask->width();
    carried.height = templateDirtMask->height();
    const std::uint8_t* texels = templateDirtMask->data();
    carried.texels.assign(texels,
                          texels + static_cast<size_t>(carried.width) * static_cast<size_t>(carried.height));
    // The count travels with the bytes because it cannot be recovered from them: a texel authored
    // as 0 looks the same as one that was washed.
    carried.cleanedPixels = cleanedPixels;
    carried.ovalWidth = ovalWidth;
    carried.ovalHeight = ovalHeight;
    return carried;
}

// Runs after CreateTexture, whose fresh copy it overwrites. When anything fails to match, the
// authored mask stays in place and the counts stay at zero.
void DirtyObject::TakeCarriedMask()
{
    std::optional<CarriedMask> carried = std::move(carriedMask);
    // A moved-from optional still holds a value, so it is reset explicitly. The carried copy is
    // used up even when it is rejected below.
    carriedMask.reset();
    // The length of the copy below comes from the carried vector, so its size must agree with its
    // stated sides as well as the sides with this mask.
    if (!carried || !templateDirtMask || carried->width != templateDirtMask->width() ||
        carried->height != templateDirtMask->height() ||
        carried->texels.size() != static_cast<size_t>(carried->width) * static_cast<size_t>(carried->height))
    {
        return;
    }
    std::memcpy(templateDirtMask->data(), carried->texels.data(), carried->texels.size());
    templateDirtMask->MarkAllDirty();
    templateDirtMask->Apply();
    cleanedPixels = carried->cleanedPixels;
    ovalWidth = carried->ovalWidth;
    ovalHeight = carried->ovalHeight;
    SetShareFromCount();
}

// Leaves the share alone when there is no total to divide by. It does not test for completion, so
// an object restored past its threshold completes at a later CheckCleanedPercentage.
void DirtyObject::SetShareFromCount()
{
    // The share as a strike would set it; the HUD keeps what it shows until the next strike.
    if (totalPixels > 0)
    {
        cleanedPercentage = static_cast<float>(cleanedPixels) / static_cast<float>(totalPixels);
        // With 450 of 1000 texels cleaned and 0.9 required, the share is 0.45 and the progress
        // 0.5.
        totalRequiredPercentage = cleanedPercentage / requiredCleanPercentage;
    }
}

std::vector<std::uint8_t> DirtyObject::CleanTexels() const
{
    if (!templateDirtMask)
    {
        return {};
    }
    const size_t count =
        static_cast<size_t>(templateDirtMask->width()) * static_cast<size_t>(templateDirtMask->height());
    const std::uint8_t* texels = templateDirtMask->data();
    std::vector<std::uint8_t> clean(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Texels authored as 0 are flagged clean too, so there can be more flags set than
        // cleanedPixels counts.
        clean[i] = texels[i] == 0 ? 1 : 0;
    }
    return clean;
}

bool DirtyObject::RestoreCleanTexels(const std::vector<std::uint8_t>& _clean)
{
    if (!templateDirtMask || _clean.size() != static_cast<size_t>(templateDirtMask->width()) *
                                                  static_cast<size_t>(templateDirtMask->height()))
    {
        return false;
    }
    std::uint8_t* texels = templateDirtMask->data();
    for (size_t i = 0; i < _clean.size(); ++i)
    {
        // Counting just the texels that still hold dirt leaves out those authored clean, and makes
        // applying the same flags twice add nothing the second time.
        if (_clean[i] != 0 && texels[i] != 0)
        {
            texels[i] = 0;
            ++cleanedPixels;
        }
    }
    templateDirtMask->MarkAllDirty();
    templateDirtMask->Apply();
    SetShareFromCount();
    return true;
}

// The result is the divisor of the cleaned share. It counts main texture texels while the brush
// counts mask texels, so the share describes one and the same area when both textures have the
// same size.
int DirtyObject::CountRelevantPixels(const engine::Texture& _texture)
{
    const size_t count = static_cast<size_t>(_texture.width()) * static_cast<size_t>(_texture.height());
    if (_texture.format() != engine::TextureFormat::RGBA32)
    {
        return static_cast<int>(count); // one channel reads back opaque
    }
    const std::uint8_t* pixels = _texture.data();
    int total = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Alpha is the fourth byte; an alpha of 1 counts as much as 255.
        total += pixels[i * 4 + 3] != 0 ? 1 : 0;
    }
    return total;
}

// Equal levels pass: a gun of level 2 washes stains of level 1 and 2, while level 3 holds against
// it.
bool DirtyObject::StainGateLetsThrough() const
{
    const GameController* controller = GameController::instance.get();
    const PlayerGuns* guns = controller ? controller->playerGuns.get() : nullptr;
    return !guns || stainLevel <= guns->GetSelectedGunStainLevel();
}

// Handles all of one particle system's hits on this object together, so that the upload and the
// progress check happen once after the last oval instead of once per hit.
void DirtyObject::OnParticleCollision(engine::GameObject& _other)
{
    LevelHud* ui = LevelHud::instance.get();
    // A finished object still names itself on the HUD when struck, but its mask and counts are
    // left as they are.
    if (isCompleted)
    {
        if (ui)
        {
            ui->UpdateCurrentInteractingObject(objectName);
            ui->CurrentObjectDustRemoveTxtUpdate(1.0f);
        }
        return;
    }
    if (!StainGateLetsThrough())
    {
        return;
    }
    collisionEvents.clear();
    if (const auto* system = _other.GetComponent<engine::ParticleSystem>())
    {
        system->GetCollisionEvents(gameObject(), collisionEvents);
    }
    const CleaningManager* manager = CleaningManager::instance.get();
    const engine::GameObject* origin = manager ? manager->raycastPoint.get() : nullptr;
    // Rays start at the manager's raycast point, or at the particle system itself when there is
    // none.
    const engine::Vector3 start = (origin ? *origin : _other).transform().position();
    namedThisCallback = false;
    {
        const engine::PhysicsQueryBatch batch; // nothing moves between this callback's rays
        for (const engine::ParticleCollisionEvent& event : collisionEvents)
        {
            const engine::Vector2 uv = GetTextureCoordinate(start, event.intersection);
            // GetTextureCoordinate reports a miss as (0, 0), so a coordinate within about 0.00001
            // of that corner is taken as no hit.
            if (uv.x * uv.x + uv.y * uv.y < 9.9999994e-11f)
            {
                continue;
            }
            UpdateDirtMask(uv);
        }
    }
    // Reached even when no ray hit, so the HUD percentage is refreshed by any callback that passes
    // the stain gate.
    ApplyTextureUpdates();
}

// Casts from the start point through the particle's hit point to get a texture coordinate, which
// the collision event is not asked for. Returns (0, 0) for a miss.
engine::Vector2 DirtyObject::GetTextureCoordinate(const engine::Vector3& _startPoint,
                                                  const engine::Vector3& _worldPosition)
{
    const engine::Vector3 offset = _worldPosition - _startPoint;
    const float length = glm::length(offset);
    // When both points coincide there is no direction to normalise; a zero vector replaces a
    // division by zero.
    const engine::Vector3 direction = length > 1e-5f ? offset / length : engine::Vector3(0.0f);
    engine::RaycastHit hit;
    // The ray runs on to rayDistance and does not stop at the particle's hit point, so a point
    // slightly in front of the surface still finds it.
    if (!engine::Physics::Raycast(_startPoint, direction, hit, static_cast<float>(rayDistance)))
    {
        return engine::Vector2(0.0f);
    }
    const engine::GameObject* struck = hit.gameObject();
    // Something else may stand in the ray's way, and its texture coordinate means nothing on this
    // mask. Objects are told apart by name here.
    if (!struck || struck->name() != gameObject().name())
    {
        return engine::Vector2(0.0f);
    }
    // Every hit of a callback names the same object: tell the HUD once.
    if (!namedThisCallback)
    {
        namedThisCallback = true;
        if (LevelHud* ui = LevelHud::instance.get())
        {
            ui->UpdateCurrentInteractingObject(objectName);
        }
    }
    return hit.textureCoord;
}

void DirtyObject::UpdateDirtMask(const engine::Vector2& _textureCoord)
{
    if (!templateDirtMask)
    {
        return;
    }
    int x = 0;
    int y = 0;
    // Coordinates are not wrapped: 1.0 on a mask 512 wide gives texel 512, one past the edge, and
    // the part of the oval that reaches back inside is still cleared.
    if (!TexelOf(_textureCoord.x * static_cast<float>(templateDirtMask->width()), x) ||
        !TexelOf(_textureCoord.y * static_cast<float>(templateDirtMask->height()), y))
    {
        return;
    }
    ApplyOvalBrush(x, y);
}

void DirtyObject::ApplyOvalBrush(int _pixelX, int _pixelY)
{
    // The axes are handed over at each strike, so a size set through UpdateOvalWidthAndHeight
    // takes effect with the next one.
    brush.Set(ovalWidth, ovalHeight);
    if (brush.empty() || !templateDirtMask)
    {
        return;
    }
    // The centre may lie a billion texels outside the mask; 64-bit arithmetic keeps the sums with
    // the semi-axes and the row offsets from overflowing.
    const std::int64_t width = templateDirtMask->width();
    const std::int64_t height = templateDirtMask->height();
    const std::int64_t cx = _pixelX;
    const std::int64_t cy = _pixelY;
    // Clipped to the mask: a centre at row 5 with a semi-height of 120 covers rows 0 to 125 of a
    // taller mask. A centre far outside leaves firstRow above lastRow, and the loop does not run.
    const std::int64_t firstRow = std::max<std::int64_t>(0, cy - brush.semiHeight());
    const std::int64_t lastRow = std::min<std::int64_t>(height - 1, cy + brush.semiHeight());
    std::uint8_t* texels = templateDirtMask->data();
    int changedFirst = -1;
    int changedLast = -1;
    for (std::int64_t y = firstRow; y <= lastRow; ++y)
    {
        const std::int64_t half = brush.HalfWidth(static_cast<int>(y - cy));
        const std::int64_t from = std::max<std::int64_t>(0, cx - half);
        const std::int64_t to = std::min<std::int64_t>(width - 1, cx + half);
        // The oval's span on this row lies wholly beyond the left or right edge.
        if (from > to)
        {
            continue;
        }
        std::uint8_t* span = texels + y * width + from;
        const std::int64_t length = to - from + 1;
        int dirt = 0;
        for (std::int64_t i = 0; i < length; ++i)
        {
            // The dirt is counted before the span is zeroed, because afterwards there is nothing
            // to tell new texels from old ones. This keeps overlapping ovals from counting a texel
            // twice.
            dirt += span[i] != 0 ? 1 : 0;
        }
        if (dirt == 0)
        {
            continue;
        }
        std::memset(span, 0, static_cast<size_t>(length));
        cleanedPixels += dirt;
        cleanedThisCallback += dirt;
        // The changed rows are kept as one band: changes in rows 40 and 60 mark 40 to 60,
        // including clean rows between them.
        changedFirst = changedFirst < 0 ? static_cast<int>(y) : changedFirst;
        changedLast = static_cast<int>(y);
    }
    if (changedFirst >= 0)
    {
        templateDirtMask->MarkRowsDirty(changedFirst, changedLast);
    }
}

// Clears a single texel with the same bookkeeping as the oval: a clean texel changes no count, and
// the upload is left to ApplyTextureUpdates.
void DirtyObject::ApplyBrushPixel(int _targetX, int _targetY)
{
    if (!templateDirtMask || _targetX < 0 || _targetY < 0 || _targetX >= templateDirtMask->width() ||
        _targetY >= templateDirtMask->height())
    {
        return;
    }
    std::uint8_t& texel =
        templateDirtMask
            ->data()[static_cast<size_t>(_targetY) * static_cast<size_t>(templateDirtMask->width()) +
                     static_cast<size_t>(_targetX)];
    if (texel == 0)
    {
        return;
    }
    texel = 0;
    ++cleanedPixels;
    ++cleanedThisCallback;
    templateDirtMask->MarkRowsDirty(_targetY, _targetY);
}

void DirtyObject::ApplyTextureUpdates()
{
    if (templateDirtMask)
    {
        templateDirtMask->Apply();
        if (material)
        {
            // Bound before the completion check, so that when the check swaps in the black
            // texture, that one stays.
            material->SetTexture(kDirtMask, templateDirtMask);
        }
    }
    // Remembered before the counter is cleared for the next callback; the overall progress below
    // has to wait until the share has been updated.
    const bool cleanedAny = cleanedThisCallback > 0;
    cleanedThisCallback = 0;
    CheckCleanedPercentage();
    // Completing has shown the progress already (SetDirtMaskToBlack).
    if (cleanedAny && !isCompleted)
    {
        if (CleaningManager* manager = CleaningManager::instance.get())
        {
            manager->UpdateOverallProgress();
        }
    }
}

void DirtyObject::CheckCleanedPercentage()
{
    float share = 0.0f;
    if (totalPixels > 0)
    {
        share = static_cast<float>(cleanedPixels) / static_cast<float>(totalPixels);
    }
    else
    {
        // Nothing opaque to count against: undefined until something is cleaned, then endless.
        share = cleanedPixels > 0 ? std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::quiet_NaN();
    }
    cleanedPercentage = share;
    // With 0.9 required, a share of 0.80 gives a progress of about 0.889 and the object stays
    // open; a share of 0.82 gives about 0.911 and completes it.
    totalRequiredPercentage = share / requiredCleanPercentage;
    LevelHud* ui = LevelHud::instance.get();
    if (ui)
    {
        ui->CurrentObjectDustRemoveTxtUpdate(totalRequiredPercentage);
    }
    // Compared with the required share itself, so an object completes past r × r.
    if (!(totalRequiredPercentage > requiredCleanPercentage) || isCompleted)
    {
        // The test is negated so that NaN ends here as well: with no opaque texels and nothing
        // cleaned, the object stays open. Infinity goes on and completes it.
        return;
    }
    engine::Debug::Log("dust complete: " + gameObject().name());
    // Set before the calls below, so a nested check started by one of them returns above instead
    // of completing the object again.
    isCompleted = true;
    if (CleaningManager* manager = CleaningManager::instance.get())
    {
        manager->SetObjectCleaned(objectID);
    }
    SetDirtMaskToBlack();
    if (ui)
    {
        ui->CurrentObjectDustRemoveTxtUpdate(100.0f);
    }
    OnDustRemoveComplete();
    if (AudioManager* audio = AudioManager::instance.get())
    {
        audio->PlayAudioOnObjectWash();
    }
}

// Shows the object as clean by swapping the material's texture. The bytes of the working mask and
// cleanedPixels stay as they were, so IsDirtAt can still report leftover dirt. Called on its own
// it gives neither glow nor chime.
void DirtyObject::SetDirtMaskToBlack()
{
    isCompleted = true;
    CleaningManager* manager = CleaningManager::instance.get();
    if (material)
    {
        // No texture reads as clean too, should the manager be missing.
        material->SetTexture(kDirtMask, manager ? manager->blackTexture : nullptr);
    }
    if (manager && !countedAsCleaned)
    {
        // Guards the manager's count: repeated calls bind the texture again but add the object
        // once.
        countedAsCleaned = true;
        manager->ObjectCleaned();
    }
    // Rounded up to a full share before the overall progress is refreshed, since completion comes
    // below 100 percent.
    cleanedPercentage = 1.0f;
    if (manager)
    {
        manager->UpdateOverallProgress();
    }
}

void DirtyObject::HighlightTheDustPart()
{
    if (!isCompleted)
    {
        StartCoroutine(HighlightDust());
    }
}

void DirtyObject::OnDustRemoveComplete()
{
    StartCoroutine(GlowOnComplete());
}

void DirtyObject::UpdateOvalWidthAndHeight(int _ovalWidth, int _ovalHeight)
{
    ovalWidth = _ovalWidth;
    ovalHeight = _ovalHeight;
}

bool DirtyObject::IsDirtAt(int _x, int _y) const
{
    if (!templateDirtMask || _x < 0 || _y < 0 || _x >= templateDirtMask->width() ||
        _y >= templateDirtMask->height())
    {
        return false;
    }
    return templateDirtMask->data()[static_cast<size_t>(_y) * static_cast<size_t>(templateDirtMask->width()) +
                                    static_cast<size_t>(_x)] != 0;
}

void DirtyObject::SetMaterialFloat(const char* _name, float _value)
{
    if (material)
    {
        material->SetFloat(_name, _value);
    }
}

// Fades the remaining dirt's highlight in over about a quarter of a second, holds it for ten
// seconds and fades it out at the same rate.
engine::Routine DirtyObject::HighlightDust()
{
    float t = 0.0f;
    SetMaterialFloat("_showDustRemains", 1.0f);
    while (t < 1.0f)
    {
        t += engine::Time::deltaTime() * 4.0f;
        SetMaterialFloat("_dustRemainTime", t);
        co_await engine::NextFrame{};
    }
    // The last step usually overshoots, for example to 1.04, so the held value is pinned to 1.
    SetMaterialFloat("_dustRemainTime", 1.0f);
    co_await engine::Seconds{10.0};
    while (t > 0.0f)
    {
        t -= engine::Time::deltaTime() * 4.0f;
        SetMaterialFloat("_dustRemainTime", t);
        co_await engine::NextFrame{};
    }
    SetMaterialFloat("_showDustRemains", 0.0f);
    SetMaterialFloat("_dustRemainTime", 0.0f);
}

// Rises for about a third of a second and falls for as long, then resets both values, as the last
// step down may have gone below 0.
engine::Routine DirtyObject::GlowOnComplete()
{
    float t = 0.0f;
    SetMaterialFloat("_onDustComplete", 1.0f);
    while (t < 1.0f)
    {
        t += engine::Time::deltaTime() * 3.0f;
        SetMaterialFloat("_onDustCompleteTimer", t);
        co_await engine::NextFrame{};
    }
    while (t > 0.0f)
    {
        t -= engine::Time::deltaTime() * 3.0f;
        SetMaterialFloat("_onDustCompleteTimer", t);
        co_await engine::NextFrame{};
    }
    SetMaterialFloat("_onDustCompleteTimer", 0.0f);
    SetMaterialFloat("_onDustComplete", 0.0f);
}

} // namespace jetwash
