#pragma once

// Scenes by build index. A load asked for in one frame happens at the start of the next: the
// old scene's objects are torn down, then the builder of the new one runs. Objects marked with
// DontDestroyOnLoad live in the persistent scene and survive every load.

#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine
{

class GameObject;
class Lifecycle;

// Fills a fresh scene with its objects. Behaviours added by it get Awake and OnEnable after it
// returns, so it may set their fields first.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager
{
public:
    explicit SceneManager(Lifecycle& _lifecycle);
    ~SceneManager();

    void Register(int _buildIndex, std::string _name, SceneBuilder _builder);
    bool IsRegistered(int _buildIndex) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(builders.size()); }

    // Asks for the scene to replace the active one at the start of the next frame. An unknown
    // index is refused with an error in the log and false, nothing pending: the caller decides
    // what the player sees instead.
    bool LoadScene(int _buildIndex);
    bool isLoadPending() const { return pending.has_value(); }

    Scene& activeScene() { return *active; }
    Scene& persistentScene() { return *persistent; }
    // Moves the object's root into the persistent scene.
    void DontDestroyOnLoad(GameObject& _object);

    // Frame step 1: performs a pending load; true if one happened.
    bool ApplyPendingLoad();
    // Tears down the active scene, then the persistent one.
    void UnloadAll();

    // Called after every load with the new scene's build index.
    std::function<void(int)> onSceneLoaded;

private:
    struct Entry
    {
        std::string name;
        SceneBuilder builder;
    };

    Lifecycle& lifecycle;
    std::map<int, Entry> builders;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::optional<int> pending;
};

} // namespace engine
