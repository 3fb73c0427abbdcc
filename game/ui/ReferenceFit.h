#pragma once

// Keeps a canvas's whole reference layout (1920 x 1080) on screen whatever the screen's shape:
// on screens at least as wide as the reference it follows the height, so 20:9 and 21:9 phones
// get more room at the sides; on narrower ones, 3:2 and 4:3 tablets among them, it follows the
// width, so they get more room above and below and nothing is cut off at the sides. Sits next
// to the canvas's CanvasScaler and sets its match before the frame is drawn.

#include "engine/core/Behaviour.h"

namespace engine::ui
{
class CanvasScaler;
}

namespace jetwash
{

class ReferenceFit : public engine::Behaviour
{
public:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    // 1 (follow the height) for a screen at least as wide as the reference, else 0 (the width).
    static float MatchFor(int _screenWidth, int _screenHeight, const engine::ui::CanvasScaler& _scaler);

private:
    void Apply();
};

} // namespace jetwash
