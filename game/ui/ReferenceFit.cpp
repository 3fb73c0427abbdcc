/*
 * Picks the canvas scaler's match from the current screen size, again at each LateUpdate, so
 * rotation is followed.
 */
#include "game/ui/ReferenceFit.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace jetwash
{

float ReferenceFit::MatchFor(int _screenWidth, int _screenHeight, const engine::ui::CanvasScaler& _scaler)
{
    const engine::Vector2 reference = _scaler.referenceResolution;
    // Compares aspect ratios without dividing: 2400 x 1080 gives 2592000 >= 2073600, so wide;
    // equality counts as wide.
    const bool wide =
        static_cast<float>(_screenWidth) * reference.y >= static_cast<float>(_screenHeight) * reference.x;
    return wide ? 1.0f : 0.0f;
}

void ReferenceFit::Apply()
{
    // Without a scaler beside it, nothing happens.
    if (engine::ui::CanvasScaler* scaler = GetComponent<engine::ui::CanvasScaler>())
    {
        scaler->matchWidthOrHeight = MatchFor(engine::Screen::width(), engine::Screen::height(), *scaler);
    }
}

} // namespace jetwash
