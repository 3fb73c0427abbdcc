#pragma once

// The sandbox's cleanable box: a routine sweeps a washer's aim over the faces the camera
// sees, clearing an oval of the dirt mask each frame, then plays the clean sheen and makes
// the box dirty again. The highlight and the sheen can also be started by hand (H, G, or
// the sandbox's buttons). Knows the box layout of Primitives::Box.

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <memory>

namespace jetwash::sandbox
{

class SandboxCleaner : public engine::Behaviour
{
public:
    std::shared_ptr<engine::Texture> mask;
    engine::Vector3 boxSize{1.0f};
    int ovalRadius = 9; // mask pixels
    int rowsPerFace = 8;
    int framesPerRow = 10;

    void Start() override;
    void Update() override;

    void HighlightBtnClicked();
    void SheenBtnClicked();

    // Cleaned share of the faces being washed, 0..1.
    float progress() const { return cleanedShare; }
    int cleanedCount() const { return timesCleaned; }
    // Mask pixels cleared by another brush (the playground's water), counted into progress().
    void CountCleaned(int _pixels);
    // Where the washer aims now (world), and whether it sprays.
    const engine::Vector3& aimPoint() const { return aim; }
    bool spraying() const { return sprayOn; }

private:
    engine::Routine Wash();
    engine::Routine Highlight();
    engine::Routine Sheen();
    void Brush(int _face, float _a, float _b);
    engine::Material& material();

    engine::Vector3 aim{0.0f};
    bool sprayOn = false;
    float cleanedShare = 0.0f;
    int timesCleaned = 0;
    int dirtyPixels = 0;
    int cleanedPixels = 0;
};

} // namespace jetwash::sandbox
