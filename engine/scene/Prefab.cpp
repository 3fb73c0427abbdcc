/*
 * Creates instances of a prefab: an empty root object, filled by the builder, then parented. The
 * free functions do the same in the current world's active scene, so a World must exist when they
 * are called.
 */
#include "engine/scene/Prefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/World.h"

namespace engine
{

GameObject& Prefab::Instantiate(Scene& _scene, Transform* _parent, bool _worldPositionStays) const
{
    // Held until return, so Awake and OnEnable wait for SetParent below as well as for the
    // builder.
    Lifecycle::Batch batch(_scene.lifecycle());
    // A parent's scene wins over _scene, keeping a tree within one scene.
    Scene& home = _parent ? _parent->gameObject().scene() : _scene;
    GameObject& root = home.CreateObject(prefabName);
    if (builder)
    {
        builder(root);
    }
    else
    {
        Debug::LogError("template '" + prefabName + "' has no builder");
    }
    if (_parent)
    {
        root.SetParent(&_parent->gameObject(), _worldPositionStays);
    }
    return root;
}

GameObject& Instantiate(const Prefab& _prefab, Transform* _parent, bool _worldPositionStays)
{
    return _prefab.Instantiate(World::Current()->scenes().activeScene(), _parent, _worldPositionStays);
}

GameObject& Instantiate(const Prefab& _prefab, const Vector3& _position, const Quaternion& _rotation,
                        Transform* _parent)
{
    GameObject& object = Instantiate(_prefab, _parent, false);
    object.transform().SetPositionAndRotation(_position, _rotation);
    return object;
}

} // namespace engine
