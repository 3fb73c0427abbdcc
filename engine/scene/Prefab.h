#pragma once

// A template object: a named builder that fills a fresh object tree. Each instance gets its
// own components; their Awake and OnEnable come after the builder has set them up.

#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine
{

class GameObject;
class Scene;
class Transform;

class Prefab
{
public:
    using Builder = std::function<void(GameObject& _root)>;

    Prefab() = default;
    Prefab(std::string _name, Builder _builder) : prefabName(std::move(_name)), builder(std::move(_builder))
    {
    }

    const std::string& name() const { return prefabName; }
    bool valid() const { return static_cast<bool>(builder); }

    // Builds an instance in the scene, as a root or under _parent. With _worldPositionStays the
    // placement the builder gave is kept in world space, else it becomes the local placement.
    GameObject& Instantiate(Scene& _scene, Transform* _parent = nullptr,
                            bool _worldPositionStays = false) const;

private:
    std::string prefabName;
    Builder builder;
};

// Instances into the running world's active scene.
GameObject& Instantiate(const Prefab& _prefab, Transform* _parent = nullptr,
                        bool _worldPositionStays = false);
GameObject& Instantiate(const Prefab& _prefab, const Vector3& _position, const Quaternion& _rotation,
                        Transform* _parent = nullptr);

} // namespace engine
