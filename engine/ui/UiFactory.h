#pragma once

// Builds the usual UI objects in code with their components wired up, the way menus and HUDs
// are put together here: a canvas (RectTransform, Canvas, CanvasScaler for 1920 x 1080), bare
// rectangles, images, texts, buttons with a label, and scroll views (viewport with a mask and
// a content column). New objects hang centred on their parent at 100 x 100 until placed with
// RectTransform::Set. The Add* calls turn an existing object (a template's root) into the
// widget, adding a RectTransform when it has none. The scene owns everything created; the
// references stay valid as long as the objects live.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine
{
class Scene;
}

namespace engine::ui
{

struct ScrollView
{
    ScrollRect& scroll;
    RectTransform& viewport;     // masks the content; the scroll view fills it
    RectTransform& content;      // the list's parent: anchored to the top, full width
    VerticalLayoutGroup& column; // stacks the content's children from the top
};

class UiFactory
{
public:
    static Canvas& CreateCanvas(Scene& _scene, std::string _name, int _sortingOrder = 0);
    static RectTransform& CreateRect(GameObject& _parent, std::string _name);
    static Image& CreateImage(GameObject& _parent, std::string _name, SpriteRef _sprite = nullptr,
                              const Color& _color = Color{1.0f, 1.0f, 1.0f, 1.0f});
    // A text that takes no pointer hits (a label never hides what is under it).
    static Text& CreateText(GameObject& _parent, std::string _name, std::string _text, int _fontSize,
                            TextAnchor _alignment = TextAnchor::MiddleCenter);
    // An image with a Button, and a child "Label" text filling it (skipped when _label is empty).
    static Button& CreateButton(GameObject& _parent, std::string _name, SpriteRef _sprite,
                                const Color& _color, std::string _label = {}, int _fontSize = 36);
    static Image& AddImage(GameObject& _object, SpriteRef _sprite = nullptr,
                           const Color& _color = Color{1.0f, 1.0f, 1.0f, 1.0f});
    static Text& AddText(GameObject& _object, std::string _text, int _fontSize,
                         TextAnchor _alignment = TextAnchor::MiddleCenter);
    static Button& AddButton(GameObject& _object, SpriteRef _sprite, const Color& _color,
                             std::string _label = {}, int _fontSize = 36);
    // A vertical list: the scroll view's object takes the pointer (an invisible image), the
    // viewport fills it and clips, and the content column grows with what is added to it, or,
    // with _fitContent false, keeps the height its owner sets (a menu that sizes its list).
    static ScrollView CreateScrollView(GameObject& _parent, std::string _name, bool _fitContent = true);

    // Anchors a rectangle to all four edges of its parent, inset by the padding.
    static void Stretch(RectTransform& _rect, const RectOffset& _inset = {});
};

} // namespace engine::ui
