#pragma once

// A canvas: the root of a tree of UI objects that is drawn over the 3D scene. A canvas with no
// canvas above it (a root canvas) covers the whole drawable, owns an OverlayList registered
// with the renderer while it is active and enabled, and refills that list every frame in its
// LateUpdate from its active widgets in hierarchy order (later siblings on top). Canvases with
// a higher sortingOrder draw above lower ones, and take pointer hits first. A canvas nested in
// another only switches its subtree: disabling it hides the subtree and its hits.
// Needs a RectTransform on its object (the builder adds both). Disabling the component
// (SetEnabled(false)) hides the canvas without deactivating its objects.

#include "engine/base/CurrentInstance.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine::ui
{

class RectTransform;

enum class RenderMode
{
    ScreenSpaceOverlay,
    // Belongs to a camera: drawn over the screen like an overlay here, but only while that
    // camera's object is active and its Camera enabled (a screen shown with its own camera).
    // Without a camera (none set, or destroyed) it draws as an overlay.
    ScreenSpaceCamera
};

class Canvas : public Behaviour
{
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera's object for ScreenSpaceCamera (not owned).
    Handle<GameObject> worldCamera;
    int sortingOrder = 0;
    // Canvas units to pixels when the object has no CanvasScaler.
    float ownScaleFactor = 1.0f;

    // Canvas units to pixels (the root canvas's).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // False while a ScreenSpaceCamera canvas's camera is switched off.
    bool cameraShowsIt() const;
    // For a nested canvas, the root canvas above it; for a root canvas, itself.
    Canvas* rootCanvas();

    // Places the whole tree now: the root rectangle on the screen, content size fitters,
    // layout groups, then every Transform. Cost: linear in the tree.
    void UpdateLayout();
    // Refills the draw list from the active widgets. Cost: linear in the tree; texts
    // re-render only when their content changed.
    void Rebuild();
    const OverlayList& overlay() const { return list; }

    // Active, enabled root canvases that their camera shows, in drawing order (lowest first).
    static std::vector<Canvas*> ActiveRootCanvases();
    // Lays out every active root canvas now (for code that reads positions right after
    // building a menu).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Register();
    void Unregister();

    OverlayList list;
    CurrentInstance<Canvas> registration; // joined while enabled, in enabling order
    bool warnedNoRect = false;
};

} // namespace engine::ui
