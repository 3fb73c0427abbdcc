#pragma once

// The HUD's remaining-dirt marker: where the nearest dirt still on an unfinished object is,
// from the player's eye. A ring around it while it is in view, else an arrow at the screen's
// edge turned towards it (behind the player, towards the way to turn). It shows when the level
// is nearly clean (LevelNearlyClean) or while the player has asked for it with the finder
// button (a toggle; F or the pad's d-pad down through HudBindings), and only in play: never
// during cut-scenes, with a panel open, paused or under an advert.
//
// Sits on the HUD root beside the UIController; the builder sets the fields (references into
// the HUD's tree, not owned). Each frame it shows it costs a LevelNearlyClean pass over the
// objects, a dirt check of the spot it points at and one projection; the full search for the
// nearest spot (RemainingDirtFinder) runs when that spot has been washed off and otherwise
// kRefreshSeconds apart, as the player moves. Hidden in play, it maps the objects' meshes onto
// their masks a little each frame until all are mapped. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/gameplay/RemainingDirtFinder.h"

#include <optional>

namespace engine
{
class GameObject;
}

namespace engine::ui
{
class Image;
class RectTransform;
} // namespace engine::ui

namespace jetwash
{

class DirtMarker : public engine::Behaviour
{
public:
    static constexpr float kRefreshSeconds = 0.25f;
    // While it is hidden in play, this many mesh triangles a frame are mapped ahead of need.
    static constexpr int kPrepareTrianglesPerFrame = 64;
    // The arrow keeps this far (canvas units) from the screen's edges, the ring counts as in
    // view only this far inside them.
    static constexpr float kEdgeMargin = 90.0f;

    engine::Handle<engine::ui::RectTransform> area; // the screen the marker moves over
    engine::Handle<engine::ui::Image> ring;
    engine::Handle<engine::ui::Image> arrow;
    engine::Handle<engine::GameObject> findDirtBtn;
    engine::Handle<engine::ui::Image> findDirtBtnImg; // lit while the finder is asked for
    engine::Color idleColor{1.0f};
    engine::Color litColor{1.0f};

    // The finder button: asks for the marker, or stops asking.
    void FindDirtBtnClicked();
    bool requested() const { return asked; }

    void LateUpdate() override; // after the player's look of this frame

    // What it points at now; empty while hidden or when no dirt is left.
    const std::optional<DirtSpot>& target() const { return spot; }
    RemainingDirtFinder& finder() { return search; }

private:
    bool InPlay() const;
    void Hide();
    void RefreshTarget(const engine::Vector3& _eye);
    void Point();

    RemainingDirtFinder search;
    std::optional<DirtSpot> spot;
    float refreshIn = 0.0f;
    bool asked = false;
};

} // namespace jetwash
