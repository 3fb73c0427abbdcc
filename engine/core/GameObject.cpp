/*
 * Keeps the scene tree: an object sits as a unique_ptr in its parent's children, or in its scene's
 * roots when it has no parent, and parentObject points back. Moving an object takes that pointer
 * out of one list and puts it into another, so the list and parentObject have to change together.
 * SetActive and SetParent compare activeInHierarchy before and after and tell the Lifecycle only
 * when it changed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine
{

GameObject::GameObject(std::string _name, Scene& _scene)
    : objectName(std::move(_name)), ownerScene(&_scene), ownTransform(*this)
{
}

GameObject::~GameObject() = default;

Lifecycle& GameObject::lifecycle() const
{
    return ownerScene->lifecycle();
}

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->parentObject)
    {
        if (!o->active)
        {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool _active)
{
    if (active == _active)
    {
        return;
    }
    // Under an inactive parent the flag can flip without changing the result, and then no callback
    // is due.
    const bool before = activeInHierarchy();
    active = _active;
    if (before != activeInHierarchy())
    {
        lifecycle().OnHierarchyActivationChanged(*this);
    }
}

GameObject* GameObject::child(int _index) const
{
    if (_index < 0 || _index >= childCount())
    {
        return nullptr;
    }
    return children[static_cast<size_t>(_index)].get();
}

int GameObject::siblingIndex() const
{
    const auto& list = parentObject ? parentObject->children : ownerScene->roots;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].get() == this)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int _index)
{
    auto& list = parentObject ? parentObject->children : ownerScene->roots;
    const int from = siblingIndex();
    if (from < 0 || list.empty())
    {
        return;
    }
    // The target counts positions after the removal: in A, B, C, D, moving A to 2 leaves B, C, D
    // and inserts before D, giving B, C, A, D. Out-of-range indices go to the nearest end.
    const int to = std::clamp(_index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

GameObject* GameObject::Find(std::string_view _path) const
{
    const GameObject* current = this;
    while (!_path.empty() && current)
    {
        const size_t slash = _path.find('/');
        const std::string_view part = _path.substr(0, slash);
        // For "a/b" the first round looks for "a" and leaves "b"; a part without a slash leaves
        // nothing, which ends the loop. A missing part sets current to nullptr and ends it too.
        _path = slash == std::string_view::npos ? std::string_view() : _path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& c : current->children)
        {
            if (c->objectName == part)
            {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    // current is still this only when the path was empty, which counts as not found.
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

GameObject* GameObject::FindDeep(std::string_view _name) const
{
    for (const auto& c : children)
    {
        if (c->objectName == _name)
        {
            return c.get();
        }
        // A child's whole subtree is searched before its next sibling, so a deep match in the
        // first child wins over a direct second child.
        if (GameObject* found = c->FindDeep(_name))
        {
            return found;
        }
    }
    return nullptr;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner()
{
    auto& list = parentObject ? parentObject->children : ownerScene->roots;
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (it->get() == this)
        {
            // Moved out before the erase, which would otherwise delete the object along with its
            // slot.
            std::unique_ptr<GameObject> self = std::move(*it);
            list.erase(it);
            return self;
        }
    }
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene& _scene)
{
    ownerScene = &_scene;
    for (auto& c : children)
    {
        c->SetSceneRecursive(_scene);
    }
}

void GameObject::SetParent(GameObject* _parent, bool _worldPositionStays)
{
    if (_parent == parentObject)
    {
        return;
    }
    // The walk starts at the new parent itself, so parenting an object to itself is refused as
    // well. Either case would make a cycle of owners.
    for (const GameObject* p = _parent; p; p = p->parentObject)
    {
        if (p == this)
        {
            Debug::LogError("cannot parent '" + objectName + "' under its own descendant");
            return;
        }
    }
    // Read while the old parent is still in place, since the world values depend on it.
    const Vector3 worldPosition = ownTransform.position();
    const Quaternion worldRotation = ownTransform.rotation();
    const Vector3 worldScale = ownTransform.lossyScale();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (_parent)
    {
        if (_parent->ownerScene != ownerScene)
        {
            SetSceneRecursive(*_parent->ownerScene);
        }
        parentObject = _parent;
        _parent->children.push_back(std::move(self));
    }
    else
    {
        parentObject = nullptr;
        ownerScene->roots.push_back(std::move(self));
    }
    ownTransform.MarkDirty();

    if (_worldPositionStays)
    {
        ownTransform.SetPosition(worldPosition);
        ownTransform.SetRotation(worldRotation);
        const Vector3 parentScale = _parent ? _parent->transform().lossyScale() : Vectors::one;
        Vector3 local = worldScale;
        for (int i = 0; i < 3; ++i)
        {
            // The parent's scale is divided out per axis: world scale 6 under a parent of 2 gives
            // local 3. An axis the parent scales by 0 keeps the world value instead of dividing by
            // zero.
            local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        }
        ownTransform.SetLocalScale(local);
    }
    if (wasActive != activeInHierarchy())
    {
        lifecycle().OnHierarchyActivationChanged(*this);
    }
}

GameObject& GameObject::CreateChild(std::string _name)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> created(new GameObject(std::move(_name), *ownerScene));
    created->parentObject = this;
    GameObject& child = *created;
    children.push_back(std::move(created));
    return child;
}

Behaviour& GameObject::Attach(std::unique_ptr<Behaviour> _component)
{
    Behaviour& attached = *_component;
    // Owner and list entry come before OnAttached, which may run Awake at once; Awake can then
    // already use gameObject() and GetComponent().
    attached.owner = this;
    componentList.push_back(std::move(_component));
    lifecycle().OnAttached(attached);
    return attached;
}

} // namespace engine
