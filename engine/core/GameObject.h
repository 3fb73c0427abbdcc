#pragma once

// A scene object: a name, an active flag, a transform, its children in order and its
// components. Scenes own root objects, objects own their children and components.
// Create objects through Scene::CreateObject or CreateChild; destroy them with Destroy(),
// which takes effect at the end of the frame.

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{

class Behaviour;
class Lifecycle;
class Scene;

class GameObject final : public Trackable
{
public:
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string _name) { objectName = std::move(_name); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string _tag) { objectTag = std::move(_tag); }
    int layer() const { return objectLayer; }
    void SetLayer(int _layer) { objectLayer = _layer; }

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    // Delivers OnEnable/OnDisable to the behaviours below at once; deactivation ends their
    // timed routines.
    void SetActive(bool _active);

    GameObject* parent() const { return parentObject; }
    int childCount() const { return static_cast<int>(children.size()); }
    GameObject* child(int _index) const;
    int siblingIndex() const;
    void SetSiblingIndex(int _index);
    // Direct children by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view _path) const;
    // First descendant (depth first) with the name, active or not.
    GameObject* FindDeep(std::string_view _name) const;
    // nullptr makes it a root of its scene. Reparenting under an own descendant is refused.
    void SetParent(GameObject* _parent, bool _worldPositionStays = true);
    GameObject& CreateChild(std::string _name);

    Scene& scene() const { return *ownerScene; }
    Lifecycle& lifecycle() const;
    bool IsDestroying() const { return destroying; }

    template <class T, class... Args> T& AddComponent(Args&&... _args);
    // Component lookups are not cached: each call tries a dynamic_cast on the components in
    // the order they were added, so it is linear in this object's components (a few, as a
    // rule) and allocates nothing. A per-frame path that needs the same component every
    // frame should look it up once (Awake or Start) and keep it in a Handle.
    template <class T> T* GetComponent() const;
    // Linear in the components; allocates the result.
    template <class T> std::vector<T*> GetComponents() const;
    // Depth first over the subtree, this object first; each visited object checks its own
    // activeInHierarchy (a walk up its parents), and a hit allocates a small vector.
    template <class T> T* GetComponentInChildren(bool _includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool _includeInactive = false) const;
    // GetComponent on this object, then on each parent up to the root.
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Behaviour>>& components() const { return componentList; }

private:
    friend class Scene;
    friend class Lifecycle;
    GameObject(std::string _name, Scene& _scene);

    Behaviour& Attach(std::unique_ptr<Behaviour> _component);
    std::unique_ptr<GameObject> DetachFromOwner();
    void SetSceneRecursive(Scene& _scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& _out, bool _includeInactive, bool _first) const;

    std::string objectName;
    std::string objectTag;
    int objectLayer = 0;
    bool active = true;
    bool destroying = false;
    Scene* ownerScene;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Behaviour>> componentList;
    Transform ownTransform;
};

} // namespace engine

#include "engine/core/Behaviour.h"

namespace engine
{

template <class T, class... Args> T& GameObject::AddComponent(Args&&... _args)
{
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto component = std::make_unique<T>(std::forward<Args>(_args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
}

template <class T> T* GameObject::GetComponent() const
{
    for (const auto& c : componentList)
    {
        if (auto* found = dynamic_cast<T*>(c.get()))
        {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& c : componentList)
    {
        if (auto* match = dynamic_cast<T*>(c.get()))
        {
            found.push_back(match);
        }
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& _out, bool _includeInactive, bool _first) const
{
    if (!_includeInactive && !activeInHierarchy())
    {
        return;
    }
    for (const auto& c : componentList)
    {
        if (auto* match = dynamic_cast<T*>(c.get()))
        {
            _out.push_back(match);
            if (_first)
            {
                return;
            }
        }
    }
    for (const auto& c : children)
    {
        c->CollectInChildren(_out, _includeInactive, _first);
        if (_first && !_out.empty())
        {
            return;
        }
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool _includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, _includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool _includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, _includeInactive, false);
    return found;
}

template <class T> T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->parentObject)
    {
        if (T* found = o->GetComponent<T>())
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine

namespace engine
{
template <class T> T* Behaviour::GetComponent() const
{
    return owner->GetComponent<T>();
}
} // namespace engine
