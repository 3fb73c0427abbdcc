/*
 * Assembles UI objects by adding components in a set order. The Create calls for images, texts and
 * buttons make a child of the given parent and hand it to the matching Add call, which makes sure
 * of a RectTransform before its own component goes in. AddButton builds on AddImage and
 * CreateText, and CreateScrollView on CreateImage, CreateRect and Stretch, so a change to one of
 * these reaches the composite widgets too.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui
{

Canvas& UiFactory::CreateCanvas(Scene& _scene, std::string _name, int _sortingOrder)
{
    GameObject& object = _scene.CreateObject(std::move(_name));
    object.AddComponent<RectTransform>();
    object.AddComponent<CanvasScaler>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = _sortingOrder;
    canvas.UpdateLayout();
    return canvas;
}

RectTransform& UiFactory::CreateRect(GameObject& _parent, std::string _name)
{
    return _parent.CreateChild(std::move(_name)).AddComponent<RectTransform>();
}

namespace
{
// Keeps the rectangle of an object that already has one, so a template's placement survives the
// Add calls.
RectTransform& EnsureRect(GameObject& _object)
{
    RectTransform* rect = _object.GetComponent<RectTransform>();
    return rect ? *rect : _object.AddComponent<RectTransform>();
}
} // namespace

Image& UiFactory::AddImage(GameObject& _object, SpriteRef _sprite, const Color& _color)
{
    EnsureRect(_object);
    Image& image = _object.AddComponent<Image>();
    image.SetSprite(std::move(_sprite));
    image.SetColor(_color);
    // Asks the image, since _sprite has been moved from by now. The null test must come first:
    // CreateScrollView, for one, passes no sprite.
    if (image.sprite() && image.sprite()->hasBorder())
    {
        image.type = ImageType::Sliced;
    }
    return image;
}

Text& UiFactory::AddText(GameObject& _object, std::string _text, int _fontSize, TextAnchor _alignment)
{
    EnsureRect(_object);
    Text& text = _object.AddComponent<Text>();
    text.SetText(std::move(_text));
    text.fontSize = _fontSize;
    text.alignment = _alignment;
    text.raycastTarget = false;
    return text;
}

Button& UiFactory::AddButton(GameObject& _object, SpriteRef _sprite, const Color& _color, std::string _label,
                             int _fontSize)
{
    // AddImage also makes sure of the RectTransform, so the label below has a rectangle to stretch
    // against.
    AddImage(_object, std::move(_sprite), _color);
    Button& button = _object.AddComponent<Button>();
    if (!_label.empty())
    {
        Text& label = CreateText(_object, "Label", std::move(_label), _fontSize);
        label.bold = true;
        Stretch(*label.rectTransform(), RectOffset{12.0f, 12.0f, 4.0f, 4.0f});
    }
    return button;
}

Image& UiFactory::CreateImage(GameObject& _parent, std::string _name, SpriteRef _sprite, const Color& _color)
{
    return AddImage(_parent.CreateChild(std::move(_name)), std::move(_sprite), _color);
}

Text& UiFactory::CreateText(GameObject& _parent, std::string _name, std::string _text, int _fontSize,
                            TextAnchor _alignment)
{
    return AddText(_parent.CreateChild(std::move(_name)), std::move(_text), _fontSize, _alignment);
}

Button& UiFactory::CreateButton(GameObject& _parent, std::string _name, SpriteRef _sprite,
                                const Color& _color, std::string _label, int _fontSize)
{
    return AddButton(_parent.CreateChild(std::move(_name)), std::move(_sprite), _color, std::move(_label),
                     _fontSize);
}

ScrollView UiFactory::CreateScrollView(GameObject& _parent, std::string _name, bool _fitContent)
{
    Image& hitArea = CreateImage(_parent, std::move(_name), nullptr, Color{1.0f, 1.0f, 1.0f, 0.0f});
    GameObject& root = hitArea.gameObject();
    RectTransform& viewport = CreateRect(root, "Viewport");
    Stretch(viewport);
    viewport.gameObject().AddComponent<RectMask2D>();

    RectTransform& content = CreateRect(viewport.gameObject(), "Content");
    // The arguments run anchor min, anchor max, pivot, position, size. With the anchors spread
    // along the top edge, a width of 0 means the viewport's full width, and the pivot at y 1 holds
    // the top in place while the height grows downwards from 0.
    content.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    VerticalLayoutGroup& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    column.childControlWidth = true;
    column.childForceExpandWidth = true;
    // Without the fitter the height stays at the 0 set above until the caller changes it.
    if (_fitContent)
    {
        content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    }

    // Comes last because it is given the addresses of the two rectangles made above.
    ScrollRect& scroll = root.AddComponent<ScrollRect>();
    scroll.viewport = &viewport;
    scroll.content = &content;
    scroll.horizontal = false;
    scroll.vertical = true;
    return ScrollView{scroll, viewport, content, column};
}

void UiFactory::Stretch(RectTransform& _rect, const RectOffset& _inset)
{
    // With anchors on the parent's edges, sizeDelta is the size beyond the parent's and the
    // position is measured from the centre of the anchored area.
    const Vector2 pivot = _rect.pivot();
    // With left 10, right 30 and pivot x 0.5, size x is -40 and position x is 10 - 20 = -10. In a
    // parent 200 wide that gives a width of 160 centred at 90, so it spans 10 to 170.
    const Vector2 size(-_inset.horizontal(), -_inset.vertical());
    const Vector2 position(_inset.left - pivot.x * _inset.horizontal(),
                           _inset.bottom - pivot.y * _inset.vertical());
    _rect.Set({0.0f, 0.0f}, {1.0f, 1.0f}, pivot, position, size);
}

} // namespace engine::ui
