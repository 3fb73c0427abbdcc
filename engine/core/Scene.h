#pragma once

// A scene: the root objects it owns. Scenes are built by index by the scene manager; the
// persistent scene holds objects kept across scene loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class Lifecycle;

class Scene
{
public:
    Scene(Lifecycle& _lifecycle, int _buildIndex, std::string _name);
    ~Scene(); // tears every object down, with OnDisable and OnDestroy
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return index; }
    const std::string& name() const { return sceneName; }
    Lifecycle& lifecycle() const { return owner; }

    GameObject& CreateObject(std::string _name);
    int rootCount() const { return static_cast<int>(roots.size()); }
    GameObject* root(int _index) const;
    // A root by name, or a path "root/child/...".
    GameObject* Find(std::string_view _path) const;
    // Every live object of the scene, depth first.
    std::vector<GameObject*> AllObjects() const;
    void UnloadAll();

private:
    friend class GameObject;

    Lifecycle& owner;
    int index;
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> roots;
};

} // namespace engine
