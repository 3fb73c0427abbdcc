#pragma once

// A band of light that sweeps across the graphic on the same object (a badge, a locked mode
// button, the marked tab of a bottom bar) and repeats. Switch it on and off by enabling and
// disabling the component. Switching it on joins a beat shared by every shine of the same
// timing: its first sweep starts with the next sweep of the others, so all shines on screen move
// at once and the frames between their sweeps can rest. Add it after the graphic so that it
// draws on top of it.
// The band is the graphic's own shape redrawn in the shine colour, faded across the band's
// width, so it follows rounded corners and transparent parts. Sprites with a white picture
// (the code-made panels) shine in the shine colour; coloured pictures shine in their own
// colours. Runs on unscaled time. Cost per frame: the graphic's quads once more, each cut
// into at most three strips.

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine::ui
{

class ShineEffect : public Behaviour, public CanvasDrawable
{
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float brightness = 0.6f; // peak opacity of the band, 0..1
    float width = 0.25f;     // the band's width as a share of the sweep
    float softness = 1.0f;   // 0 = hard edges, 1 = fades from the centre line out
    float angle = 25.0f;     // degrees the band leans from upright
    float duration = 0.9f;   // seconds one sweep takes
    float loopDelay = 1.6f;  // seconds between sweeps

    // Where the band's centre is now: 0 = at the leading edge of the graphic, 1 = at the far
    // edge; below 0 or above 1 while it enters and leaves (and between sweeps).
    float location() const;
    // Starts the sweep again from its beginning, now, off the shared beat.
    void Play()
    {
        elapsed = 0.0;
        joinBeat = false;
    }

    void OnEnable() override { joinBeat = true; }
    void Update() override;
    void Populate(DrawContext& _context) override;

private:
    float Cycle() const;

    double elapsed = 0.0; // into the sweep; below 0 while waiting for the beat
    bool joinBeat = true;
};

} // namespace engine::ui
