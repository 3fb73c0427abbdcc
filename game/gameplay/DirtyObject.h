#pragma once

// A cleanable object of a level: owns its working dirt mask (a copy of the authored one, shown
// under "_DirtMask"), clears an oval of it wherever the player's water strikes, counts the
// cleared texels against the opaque texels of its main texture, drives the HUD's
// current-object read-out and completes itself past its threshold (black mask, level state,
// glow, chime). Registers with the level's cleaning manager when it starts.
//
// The mask is kept as one byte a texel (R8: dirt where the byte is above 0) in the working
// texture itself; a strike callback edits the bytes in place and uploads only the rows it
// changed, once per callback. Needs a MeshRenderer with a cleanable material and a
// MeshCollider on its object (rays must yield texture coordinates). Main thread only.
//
// Cost of a strike callback: one ray per collision event, then per event the texels of one
// oval (a span per row); one partial upload; one overall-progress update when anything was
// newly cleared (after the share is set, so the HUD shows this callback's figure).
//
// The stain gate asks the level controller's player guns for the gun's stain level; with no
// level controller or no player guns (bench and test scenes) every strike goes through.
// Calls into the HUD, the audio manager and the cleaning manager are skipped while those are
// absent.

#include "engine/core/Behaviour.h"
#include "engine/particles/ParticleCollision.h"
#include "game/gameplay/OvalBrush.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Material;
class Texture;
} // namespace engine

namespace jetwash
{

class DirtyObject : public engine::Behaviour, public engine::ParticleCollisionReceiver
{
public:
    // Designer values.
    int dustRemovePrice = 0;
    int stainLevel = 1;
    bool isCompleted = false;
    int ovalWidth = 100; // brush semi-axes in mask texels; the cleaning manager overwrites them
    int ovalHeight = 120;
    int objectID = -1;
    std::shared_ptr<engine::Texture> _mainTexture; // RGBA32: opaque texels make the total
    std::shared_ptr<engine::Texture> dirtMaskBase; // the mask as authored (R8); never modified
    float requiredCleanPercentage = 0.9f;          // a fraction
    std::string objectName;                        // shown on the HUD

    // The working mask of the object this one replaces (a live reload of the level): taken over
    // in Start instead of the authored one when the sizes match, without telling the HUD.
    struct CarriedMask
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> texels; // R8, row after row
        int cleanedPixels = 0;
        int ovalWidth = 0;
        int ovalHeight = 0;
    };
    std::optional<CarriedMask> carriedMask;
    // What a replacement would carry over; empty before Start.
    std::optional<CarriedMask> CarryMask() const;

    // Set up when it starts.
    engine::Material* material = nullptr;              // the renderer's own, not owned
    std::shared_ptr<engine::Texture> templateDirtMask; // the working mask (owned)
    int rayDistance = 50;
    int totalPixels = 0;
    int cleanedPixels = 0;
    float cleanedPercentage = 0.0f;
    float totalRequiredPercentage = 0.0f;

    void Start() override;
    // Water of the given particle system struck this object this frame.
    void OnParticleCollision(engine::GameObject& _other) override;

    void SetDirtMaskToBlack();
    void HighlightTheDustPart();
    void CheckCleanedPercentage();
    float CleanedPercentage() const { return cleanedPercentage; }
    void OnDustRemoveComplete();
    void UpdateOvalWidthAndHeight(int _ovalWidth, int _ovalHeight);

    // Which texels of the working mask are clean (1) or dirt (0), row after row; empty before
    // Start. What the level's washed-masks file keeps of a part-washed object.
    std::vector<std::uint8_t> CleanTexels() const;
    // Clears the working mask wherever _clean says so (a resumed level): counted as cleaned,
    // uploaded, the share set as a strike would set it; the HUD is left alone. False, and
    // nothing changed, when the flags are not one per texel of the mask.
    bool RestoreCleanTexels(const std::vector<std::uint8_t>& _clean);

    // The cleaned share past which CheckCleanedPercentage completes an object: the progress
    // (share / required) is compared with the required share itself, so required squared.
    static float CompletionShare(float _requiredCleanPercentage)
    {
        return _requiredCleanPercentage * _requiredCleanPercentage;
    }

    // The mask texel at (x, y) is dirt. For tests and the autoplayer's aim.
    bool IsDirtAt(int _x, int _y) const;

private:
    void CreateTexture();
    void TakeCarriedMask();
    void SetShareFromCount(); // after the count is set without a strike
    static int CountRelevantPixels(const engine::Texture& _texture);
    engine::Vector2 GetTextureCoordinate(const engine::Vector3& _startPoint,
                                         const engine::Vector3& _worldPosition);
    void UpdateDirtMask(const engine::Vector2& _textureCoord);
    void ApplyOvalBrush(int _pixelX, int _pixelY);
    void ApplyBrushPixel(int _targetX, int _targetY);
    void ApplyTextureUpdates();
    engine::Routine HighlightDust();
    engine::Routine GlowOnComplete();

    bool StainGateLetsThrough() const;
    void SetMaterialFloat(const char* _name, float _value);

    friend struct DirtyObjectTestAccess; // tests brush at chosen texels

    std::vector<engine::ParticleCollisionEvent> collisionEvents; // reused by every callback
    int cleanedThisCallback = 0;
    bool namedThisCallback = false; // the HUD has this object's name for this callback
    bool countedAsCleaned = false;  // the manager has counted this object once
    OvalBrush brush;
};

} // namespace jetwash
