/*
 * Creates the overlay's canvas, adds the CommonUI component to that same object and hangs the
 * loading panel and the response card below it. Each panel builder makes its widgets, stores the
 * ones that change at run time in the component's fields and then deactivates its root. CommonUI
 * later works through those fields alone, so a widget that is not stored there stays as built.
 */
#include "game/ui/overlay/CommonUIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/Palette.h"
#include "game/ui/WidgetKit.h"
#include "game/ui/overlay/CommonUI.h"

namespace jetwash
{

using namespace engine;
using namespace engine::ui;
using namespace jetwash::kit;
using namespace jetwash::palette;
using Image = engine::ui::Image;

namespace
{
// The backdrop is the root of the panel: everything else is its child, so switching it on or off
// shows or hides the whole panel.
void BuildLoadingPanel(GameObject& _canvas, CommonUI& _overlay)
{
    Image& backdrop = UiFactory::CreateImage(_canvas, "LoadingPanel", nullptr, kBackdrop);
    UiFactory::Stretch(*backdrop.rectTransform());
    Text& title = Caption(backdrop.gameObject(), "Title", "JETWASH", 150, kWater);
    title.bold = true;
    title.outlineWidth = 5.0f;
    title.rectTransform()->Set({0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {0.0f, 200.0f});
    Caption(backdrop.gameObject(), "Loading", "Loading...", 40, kCaption)
        .rectTransform()
        ->Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 190.0f}, {0.0f, 60.0f});

    Image& track = UiFactory::CreateImage(backdrop.gameObject(), "LoadingBar", Rounded(18.0f), kTrack);
    track.type = ImageType::Sliced;
    // The track spans 20% to 80% of the width and takes 130 to 166 above the bottom edge, under
    // the caption that starts at 190.
    track.rectTransform()->Set({0.2f, 0.0f}, {0.8f, 0.0f}, {0.5f, 0.0f}, {0.0f, 130.0f}, {0.0f, 36.0f});
    Image& fill = UiFactory::CreateImage(track.gameObject(), "LoadingFill", Rounded(18.0f), kWater);
    // SetFillAmount drives this image, so it must be of the filled type, unlike the sliced track.
    // It is a child stretched over the track, so it follows the track's size.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillKeepsShape = true;
    fill.SetFillAmount(0.0f);
    UiFactory::Stretch(*fill.rectTransform());

    _overlay.loadingPanel = backdrop.gameObject();
    _overlay.loadingFillImgSlider = fill;
    backdrop.gameObject().SetActive(false);
}

void BuildResponsePanel(GameObject& _canvas, CommonUI& _overlay)
{
    Image& card = UiFactory::CreateImage(_canvas, "InAppResponsePanel", Rounded(36.0f), kPanel);
    card.type = ImageType::Sliced;
    card.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 300.0f});
    Text& heading = Caption(card.gameObject(), "Heading", "", 60, kWhite);
    heading.bold = true;
    heading.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {-60.0f, 80.0f});
    Text& message = Caption(card.gameObject(), "Message", "", 38, kCaption);
    // The message stretches with the card: 300 - 140 = 160 high, and moved down by 40 it ends 30
    // above the bottom edge.
    message.rectTransform()->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {-80.0f, -140.0f});

    _overlay.inAppResponsePanel = card.gameObject();
    _overlay.inAppResponsePanelHeadingTxt = heading;
    _overlay.inAppResponsePanelMsgTxt = message;
    card.gameObject().SetActive(false);
}
} // namespace

CommonUI& BuildCommonUI(Scene& _scene)
{
    Canvas& canvas = UiFactory::CreateCanvas(_scene, "CommonUI", kCommonUiSortingOrder);
    CommonUI& overlay = canvas.gameObject().AddComponent<CommonUI>();
    BuildLoadingPanel(canvas.gameObject(), overlay);
    BuildResponsePanel(canvas.gameObject(), overlay);
    return overlay;
}

} // namespace jetwash
