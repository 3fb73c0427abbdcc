/*
 * Owns root objects and tears them down through the Lifecycle, which must outlive the scene
 * because the destructor unloads through it. Lookups start at the roots and leave deeper levels to
 * the objects.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine
{

Scene::Scene(Lifecycle& _lifecycle, int _buildIndex, std::string _name)
    : owner(_lifecycle), index(_buildIndex), sceneName(std::move(_name))
{
}

Scene::~Scene()
{
    UnloadAll();
}

GameObject& Scene::CreateObject(std::string _name)
{
    std::unique_ptr<GameObject> created(new GameObject(std::move(_name), *this));
    GameObject& object = *created;
    roots.push_back(std::move(created));
    return object;
}

GameObject* Scene::root(int _index) const
{
    if (_index < 0 || _index >= rootCount())
    {
        return nullptr;
    }
    return roots[static_cast<size_t>(_index)].get();
}

GameObject* Scene::Find(std::string_view _path) const
{
    const size_t slash = _path.find('/');
    const std::string_view first = _path.substr(0, slash);
    for (const auto& r : roots)
    {
        if (r->name() == first)
        {
            // The first root with the name decides: if its subtree lacks the rest of the path,
            // later roots of the same name are not tried.
            return slash == std::string_view::npos ? r.get() : r->Find(_path.substr(slash + 1));
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::AllObjects() const
{
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the stack pops roots, and below them children, in index order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    {
        stack.push_back(it->get());
    }
    while (!stack.empty())
    {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (int i = o->childCount() - 1; i >= 0; --i)
        {
            stack.push_back(o->child(i));
        }
    }
    return all;
}

void Scene::UnloadAll()
{
    while (!roots.empty())
    {
        // The front is read afresh each pass; the loop ends only if DestroyNow takes the root out
        // of roots.
        owner.DestroyNow(*roots.front());
    }
}

} // namespace engine
