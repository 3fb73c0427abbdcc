/*
 * Lays out and draws a tree of UI objects through its topmost canvas. On each LateUpdate a root
 * fits its rectangle to the screen, rebuilds the layout and then refills its draw list, so the
 * list follows the current layout. A nested canvas keeps its own list empty and passes layout
 * requests up to the root. Enabling registers the list as an overlay; disabling or destroying
 * withdraws it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace engine::ui
{

namespace
{
} // namespace

float Canvas::scaleFactor() const
{
    // A nested canvas takes the root's scale, where an enabled scaler wins over the canvas's own
    // factor.
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (const CanvasScaler* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    {
        return scaler->ComputeScale(Screen::width(), Screen::height());
    }
    // The floor of 0.001 keeps a zero or negative factor out of the division in UpdateLayout.
    return root->ownScaleFactor > 1e-3f ? root->ownScaleFactor : 1e-3f;
}

bool Canvas::isRootCanvas() const
{
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
    {
        if (detail::FindCanvas(*p))
        {
            return false;
        }
    }
    return true;
}

// Only a camera-space canvas can be hidden by its camera. With no camera object it still shows,
// and an object without a Camera component counts by its active state alone.
bool Canvas::cameraShowsIt() const
{
    if (renderMode != RenderMode::ScreenSpaceCamera)
    {
        return true;
    }
    const GameObject* cameraObject = worldCamera.get();
    if (!cameraObject)
    {
        return true;
    }
    const Camera* camera = cameraObject->GetComponent<Camera>();
    return cameraObject->activeInHierarchy() && (!camera || camera->enabled());
}

Canvas* Canvas::rootCanvas()
{
    Canvas* root = this;
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
    {
        if (Canvas* c = detail::FindCanvas(*p))
        {
            // The climb goes on after a match, so the last one found is the topmost.
            root = c;
        }
    }
    return root;
}

void Canvas::UpdateLayout()
{
    Canvas* root = rootCanvas();
    if (root != this)
    {
        root->UpdateLayout();
        return;
    }
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
    {
        // Logged once per canvas, as this runs every frame.
        if (!warnedNoRect)
        {
            Debug::LogError("Canvas '" + gameObject().name() + "' has no RectTransform; it draws nothing");
            warnedNoRect = true;
        }
        return;
    }
    const float scale = scaleFactor();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    rt->drivenByCanvas = true;
    // Centred anchors and pivot match the position at the middle of the screen. Dividing by the
    // scale offsets the transform's own scale: 1920 x 1080 at scale 2 gives a 960 x 540 rectangle
    // placed at (960, 540).
    rt->minAnchor = rt->maxAnchor = rt->pivotPoint = Vector2(0.5f);
    rt->anchored = Vector2(0.0f);
    rt->delta = Vector2(w / scale, h / scale);
    Transform& t = gameObject().transform();
    const Vector3 position(w * 0.5f, h * 0.5f, 0.0f);
    // Position, rotation and scale are written only when they differ, so an unchanged screen costs
    // no writes here.
    if (t.position() != position)
    {
        t.SetPosition(position);
    }
    if (t.rotation() != kIdentityRotation)
    {
        t.SetRotation(kIdentityRotation);
    }
    const Vector3 scale3(scale, scale, 1.0f);
    if (t.localScale() != scale3)
    {
        t.SetLocalScale(scale3);
    }
    rt->SyncTransform();
    LayoutRebuilder::Rebuild(gameObject());
}

void Canvas::Rebuild()
{
    // Cleared before the checks, so a hidden canvas keeps nothing from the last frame.
    list.Clear();
    list.sortOrder = sortingOrder;
    if (!isActiveAndEnabled() || !isRootCanvas() || !cameraShowsIt() || !GetComponent<RectTransform>())
    {
        return;
    }
    DrawContext context{list, {}, false, scaleFactor()};
    auto visit = [&context](GameObject& _object, const detail::WalkClip& _clip)
    {
        if (_clip.clipped && _clip.rect.empty())
        {
            return; // masked away entirely
        }
        context.clip = _clip.rect;
        context.clipped = _clip.clipped;
        for (const auto& component : _object.components())
        {
            if (!component->enabled())
            {
                continue;
            }
            if (!detail::KindOf(*component).drawable)
            {
                continue;
            }
            if (CanvasDrawable* drawable = detail::AsDrawable(*component))
            {
                drawable->Populate(context);
            }
        }
    };
    detail::WalkCanvasTree(gameObject(), detail::WalkClip{}, visit, true);
}

void Canvas::Register()
{
    // Keeps the list from being added to the overlays twice.
    if (registration.joined())
    {
        return;
    }
    registration.Join(*this);
    RegisterOverlay(list);
}

void Canvas::Unregister()
{
    // OnDisable and OnDestroy both lead here; the second call finds nothing to do.
    if (!registration.joined())
    {
        return;
    }
    registration.Leave();
    UnregisterOverlay(list);
    list.Clear();
}

void Canvas::OnEnable()
{
    Register();
}

void Canvas::OnDisable()
{
    Unregister();
}

void Canvas::OnDestroy()
{
    Unregister();
}

void Canvas::LateUpdate()
{
    if (!isRootCanvas())
    {
        list.Clear();
        return;
    }
    UpdateLayout();
    Rebuild();
}

std::vector<Canvas*> Canvas::ActiveRootCanvases()
{
    std::vector<Canvas*> result;
    // Registration order, which the stable sort keeps among equal sorting orders.
    for (Canvas* c : CurrentInstance<Canvas>::Live())
    {
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->cameraShowsIt())
        {
            result.push_back(c);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Canvas* _a, const Canvas* _b) { return _a->sortingOrder < _b->sortingOrder; });
    return result;
}

// Updates the layout only; the draw lists are refilled in LateUpdate.
void Canvas::ForceUpdateCanvases()
{
    for (Canvas* c : ActiveRootCanvases())
    {
        c->UpdateLayout();
    }
}

} // namespace engine::ui
