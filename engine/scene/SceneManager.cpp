/*
 * Swaps whole scenes while keeping one persistent scene alive beside the active one. LoadScene
 * merely records an index, and ApplyPendingLoad later tears down the old scene and builds the new
 * one.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine
{

SceneManager::SceneManager(Lifecycle& _lifecycle)
    : lifecycle(_lifecycle), persistent(std::make_unique<Scene>(_lifecycle, -1, "DontDestroyOnLoad")),
      active(std::make_unique<Scene>(_lifecycle, -1, "Empty"))
{
}

SceneManager::~SceneManager()
{
    UnloadAll();
}

void SceneManager::Register(int _buildIndex, std::string _name, SceneBuilder _builder)
{
    builders[_buildIndex] = Entry{std::move(_name), std::move(_builder)};
}

bool SceneManager::IsRegistered(int _buildIndex) const
{
    return builders.count(_buildIndex) > 0;
}

bool SceneManager::LoadScene(int _buildIndex)
{
    if (!IsRegistered(_buildIndex))
    {
        Debug::LogError("Scene with build index " + std::to_string(_buildIndex) + " is not in the build");
        return false;
    }
    // A second request before the load happens replaces the first.
    pending = _buildIndex;
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& _object)
{
    GameObject* root = &_object;
    while (root->parent())
    {
        root = root->parent();
    }
    if (&root->scene() == persistent.get())
    {
        return;
    }
    // A root moves between scenes by parenting it under a persistent holder and back out.
    GameObject& holder = persistent->CreateObject("holder");
    // World placement is kept both ways, so the object does not move. The holder is destroyed once
    // the root has left it, or the root would go with it.
    root->SetParent(&holder, true);
    root->SetParent(nullptr, true);
    lifecycle.DestroyNow(holder);
}

bool SceneManager::ApplyPendingLoad()
{
    if (!pending)
    {
        return false;
    }
    const int index = *pending;
    // Cleared before any callback runs, so a LoadScene made during teardown or building stays
    // pending for the next frame.
    pending.reset();
    const Entry& entry = builders.at(index);

    active->UnloadAll();
    active = std::make_unique<Scene>(lifecycle, index, entry.name);
    {
        // The batch closes before onSceneLoaded is called.
        Lifecycle::Batch batch(lifecycle);
        entry.builder(*active);
    }
    if (onSceneLoaded)
    {
        onSceneLoaded(index);
    }
    return true;
}

void SceneManager::UnloadAll()
{
    if (active)
    {
        active->UnloadAll();
    }
    if (persistent)
    {
        persistent->UnloadAll();
    }
}

} // namespace engine
