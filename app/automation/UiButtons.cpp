/*
 * Decides whether a named button would take a press right now and, if so, plays a finger touch on
 * it. The check stops at the first obstacle and returns its wording, so the order of the tests
 * decides which reason a caller sees. A tap sends its touch to the point that the check found, and
 * keeps that point until the finger lifts.
 */
#include "UiButtons.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace jetwash
{

namespace
{
using engine::GameObject;

bool TakesPresses(const GameObject& _object)
{
    for (const auto& component : _object.components())
    {
        if (dynamic_cast<engine::IPointerDownHandler*>(component.get()) ||
            dynamic_cast<engine::IPointerClickHandler*>(component.get()))
        {
            return true;
        }
    }
    return false;
}

// The object a touch at the hit would press, as the event system picks it.
GameObject* PressedBy(GameObject* _hit)
{
    // A hit on a label inside a button climbs to the button itself; a null hit skips the loop and
    // gives null.
    for (GameObject* object = _hit; object; object = object->parent())
    {
        if (TakesPresses(*object))
        {
            return object;
        }
    }
    return nullptr;
}

GameObject* FindByName(engine::World& _world, const std::string& _name)
{
    // The first inactive match is kept as a fallback, so a hidden button is reported as not active
    // instead of missing.
    GameObject* inactive = nullptr;
    for (engine::Scene* scene : {&_world.scenes().activeScene(), &_world.scenes().persistentScene()})
    {
        for (GameObject* object : scene->AllObjects())
        {
            if (object->name() != _name || object->IsDestroying())
            {
                continue;
            }
            if (object->activeInHierarchy())
            {
                return object;
            }
            inactive = inactive ? inactive : object;
        }
    }
    return inactive;
}
} // namespace

ButtonCheck CheckButton(engine::World& _world, const std::string& _name)
{
    ButtonCheck check;
    check.object = FindByName(_world, _name);
    if (!check.object)
    {
        check.problem = "there is no object of that name";
        return check;
    }
    engine::ui::Button* button = check.object->GetComponent<engine::ui::Button>();
    engine::ui::RectTransform* rect = check.object->GetComponent<engine::ui::RectTransform>();
    if (!button || !rect)
    {
        check.problem = "it is not a button";
        return check;
    }
    if (!check.object->activeInHierarchy() || !button->isActiveAndEnabled())
    {
        check.problem = "it is not active";
        return check;
    }
    const engine::ui::UiRect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                    static_cast<float>(engine::Screen::height())};
    // Clipping comes before the centre is taken, so a button partly outside is pressed in the
    // middle of its visible part: one spanning x from -100 to 100 is touched at x = 50.
    const engine::ui::UiRect shown = engine::ui::UiRect::Intersect(rect->screenRect(), screen);
    if (shown.empty())
    {
        check.problem = "it is off the screen";
        return check;
    }
    check.centre = shown.center();
    GameObject* hit = engine::ui::EventSystem::RaycastTopmost(check.centre);
    // The topmost hit must lead back to this very object. Otherwise the message names the object
    // that was hit, not the ancestor that takes its presses.
    if (PressedBy(hit) != check.object)
    {
        check.problem = hit ? "it is covered by " + hit->name() : "it is not visible";
        return check;
    }
    if (!button->IsInteractable())
    {
        check.problem = "it is not interactable";
        return check;
    }
    check.pressable = true;
    return check;
}

} // namespace jetwash

#include "engine/input/Input.h"

namespace jetwash
{

ButtonCheck ButtonTap::Begin(engine::World& _world, const std::string& _name)
{
    ButtonCheck check = CheckButton(_world, _name);
    // While a finger is down no second touch is sent, but the check is still returned, so
    // pressable alone does not mean that this call began a touch.
    if (check.pressable && !down)
    {
        at = check.centre;
        engine::Input::FeedTouch(finger, engine::TouchPhase::Began, at);
        down = true;
    }
    return check;
}

bool ButtonTap::Lift()
{
    if (!down)
    {
        return false;
    }
    // The touch ends at the stored point, even if the button has moved since.
    engine::Input::FeedTouch(finger, engine::TouchPhase::Ended, at);
    down = false;
    return true;
}

} // namespace jetwash
