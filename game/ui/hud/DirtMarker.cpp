/*
 * Decides each frame whether to show the remaining-dirt marker, picks the spot it points at and
 * places either the ring or the arrow. LateUpdate drives it all: it checks that play is on, lets
 * RefreshTarget keep or replace the spot, then has Point project that spot to the screen. Hide
 * clears the spot as well as the images, so an empty spot and a hidden marker go together. The
 * finder button only flips a flag that the next LateUpdate reads.
 */
#include "game/ui/hud/DirtMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Shown.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/CutSceneManager.h"
#include "game/gameplay/GameController.h"
#include "game/ui/hud/HudBindings.h"
#include "game/ui/hud/HudIcons.h"
#include "game/ui/hud/UIController.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

using engine::SetShown;
using engine::Vector2;
using engine::Vector3;

namespace
{
constexpr float kTau = 6.28318531f;

// Where the ray from the rectangle's centre along _direction (unit) leaves it.
Vector2 EdgePoint(Vector2 _centre, Vector2 _half, Vector2 _direction)
{
    // The distance along the ray to the vertical and to the horizontal sides; the nearer one is
    // where it leaves. With half {870, 450} and direction {0.6, 0.8} these are 1450 and 562.5, so
    // the exit is {337.5, 450} from the centre. An axis the ray hardly moves along gets 1e9 so
    // that it never wins.
    const float tx = std::fabs(_direction.x) > 1e-6f ? _half.x / std::fabs(_direction.x) : 1e9f;
    const float ty = std::fabs(_direction.y) > 1e-6f ? _half.y / std::fabs(_direction.y) : 1e9f;
    return _centre + _direction * std::min(tx, ty);
}
} // namespace

void DirtMarker::FindDirtBtnClicked()
{
    if (AudioManager* audio = AudioManager::instance.get())
    {
        audio->ButtonAudioPlay();
    }
    asked = !asked;
    if (findDirtBtnImg)
    {
        findDirtBtnImg->SetColor(asked ? litColor : idleColor);
    }
}

bool DirtMarker::InPlay() const
{
    const UIController* ui = UIController::instance.get();
    const CleaningManager* cleaning = CleaningManager::instance.get();
    const GameController* level = GameController::instance.get();
    if (!ui || !cleaning || !level || !level->gameStarted || level->levelComplete ||
        (level->cutSceneManager && level->cutSceneManager->IsPlaying()))
    {
        return false;
    }
    return ui->gamePlayCanvas && ui->gamePlayCanvas->activeInHierarchy() && !HudPanelOpen(*ui) &&
           engine::Time::timeScale() > 0.0f && !engine::Input::modalOverlayShown();
}

void DirtMarker::Hide()
{
    SetShown(ring, false);
    SetShown(arrow, false);
    spot.reset();
    refreshIn = 0.0f; // a fresh search when it shows again
}

void DirtMarker::LateUpdate()
{
    const engine::Camera* camera = engine::Camera::main();
    const bool inPlay = camera && area && InPlay();
    // InPlay has already checked that the CleaningManager exists, so the instance may be used
    // directly from here on, in RefreshTarget too.
    if (!inPlay || !(asked || LevelNearlyClean(CleaningManager::instance->dirtyObjects)))
    {
        Hide();
        if (inPlay)
        {
            // Maps the objects bit by bit while nobody looks, so showing it costs no hitch.
            search.Prepare(CleaningManager::instance->dirtyObjects, kPrepareTrianglesPerFrame);
        }
        return;
    }
    const Vector3 eye = camera->transform().position();
    RefreshTarget(eye);
    // The search found no dirt. Hide also zeroes refreshIn, so the next frame searches again.
    if (!spot)
    {
        Hide();
        return;
    }
    Point();
}

void DirtMarker::RefreshTarget(const Vector3& _eye)
{
    refreshIn -= engine::Time::unscaledDeltaTime();
    // The spot is kept only while time remains and it is still dirty; washing it off starts a new
    // search at once instead of waiting out the interval.
    if (spot && refreshIn > 0.0f && search.StillDirty(*spot))
    {
        return;
    }
    spot = search.FindNearest(CleaningManager::instance->dirtyObjects, _eye);
    refreshIn = kRefreshSeconds;
}

void DirtMarker::Point()
{
    const engine::Camera& camera = *engine::Camera::main();
    const engine::ui::Canvas* canvas = area->rootCanvas();
    // Turns canvas units into pixels: at a scale factor of 0.5 the margin of 90 becomes 45 pixels.
    const float margin = kEdgeMargin * (canvas ? canvas->scaleFactor() : 1.0f);
    const engine::Vector4 view = camera.pixelRect(); // x, y, width, height
    const Vector2 centre{view.x + view.z * 0.5f, view.y + view.w * 0.5f};
    // At least 1 pixel, so a view smaller than its margins does not give a negative rectangle.
    const Vector2 half{std::max(view.z * 0.5f - margin, 1.0f), std::max(view.w * 0.5f - margin, 1.0f)};

    // 1. In view: the ring on the spot.
    const Vector3 local = camera.transform().InverseTransformPoint(spot->position);
    const Vector3 screen = camera.WorldToScreenPoint(spot->position);
    const Vector2 onScreen{screen.x, screen.y};
    // The depth test is needed because a point behind the camera can still project to coordinates
    // inside the view.
    const bool inView = local.z > camera.nearClipPlane && std::fabs(onScreen.x - centre.x) <= half.x &&
                        std::fabs(onScreen.y - centre.y) <= half.y;
    // 2. Out of view: the arrow at the edge, the way the spot lies from the line of sight
    //    (straight behind reads as "turn round", pointing down).
    Vector2 direction{local.x, local.y};
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : Vector2{0.0f, -1.0f};
    const Vector2 pixel = inView ? onScreen : EdgePoint(centre, half, direction);

    const engine::Handle<engine::ui::Image>& shown = inView ? ring : arrow;
    // The other image is hidden before the check below, so ring and arrow do not show together
    // even if one is unset.
    SetShown(inView ? arrow : ring, false);
    if (!shown)
    {
        return;
    }
    if (!inView)
    {
        // Runs from -0.5 to 0.5 of a turn, with right at 0, up at 0.25 and down at -0.25, so
        // DirtArrow can be handed a negative index.
        const float turns = std::atan2(direction.y, direction.x) / kTau;
        engine::ui::SpriteRef sprite =
            hud_icons::DirtArrow(static_cast<int>(std::lround(turns * hud_icons::kArrowDirections)));
        if (shown->sprite() != sprite)
        {
            shown->SetSprite(std::move(sprite));
        }
    }
    Vector2 at{0.0f, 0.0f};
    // If the conversion fails, the image is still shown, at its last position.
    if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, pixel, at))
    {
        shown->rectTransform()->SetAnchoredPosition(at);
    }
    SetShown(shown, true);
}

} // namespace jetwash
