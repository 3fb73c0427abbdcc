/*
 * Keeps a Bullet world in step with the engine's colliders and carries simulated motion back to
 * transforms. Attach gives a collider a body and a slot in the tracked list, Refresh builds the
 * Bullet shape and object from its settings, and Place copies the transform's pose into that
 * object. FixedStep runs in a fixed order: gravity, SyncTransforms, one Bullet step, then
 * WriteBackDynamicBodies. A change counter per collider limits the pass to those whose transform
 * moved since they were placed. Bullet holds bare pointers to objects owned by the bodies, so
 * RemoveFromWorld runs before a body is torn down.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletState.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr float kMinExtent = 1e-4f;

Vector3 Abs(const Vector3& _v)
{
    return Vector3(std::fabs(_v.x), std::fabs(_v.y), std::fabs(_v.z));
}

bool IsFinite(const Vector3& _v)
{
    return std::isfinite(_v.x) && std::isfinite(_v.y) && std::isfinite(_v.z);
}

// Zero, negative, NaN and infinite sizes all come out as kMinExtent, so a collider flattened by a
// zero scale still gets a valid thin shape.
float Positive(float _value)
{
    return std::isfinite(_value) && _value > kMinExtent ? _value : kMinExtent;
}

std::unique_ptr<btCollisionShape> MakeBox(const Vector3& _halfExtents)
{
    const Vector3 half(Positive(_halfExtents.x), Positive(_halfExtents.y), Positive(_halfExtents.z));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin sits inside the box; keep it small next to thin boxes.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float _radius, float _height, int _axis)
{
    const float radius = Positive(_radius);
    // Bullet's capsule height counts just the part between the cap centres: height 2 with radius
    // 0.5 leaves 1. A height below twice the radius clamps to 0, which is a sphere.
    const float cylinder = std::max(0.0f, _height - 2.0f * radius);
    switch (_axis)
    {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

// A dynamic body needs a positive mass; a triangle mesh cannot be simulated.
bool SimulatedAsDynamic(const Collider& _collider, const Rigidbody& _rigidbody)
{
    return !_rigidbody.isKinematic() && _collider.shape() != ColliderShape::Mesh &&
           _collider.shape() != ColliderShape::Character;
}

// Bullet scales velocity by (1 - damping) to the power of the step time, so this choice leaves
// exp(-drag * time) whatever the step length. Drag 1 gives a damping of about 0.632; a negative
// drag counts as 0.
float DampingFromDrag(float _drag)
{
    return 1.0f - std::exp(-std::max(0.0f, _drag));
}

} // namespace

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<State>())
{
    impl->appliedGravity = Physics::gravity();
    impl->world.setGravity(ToBt(impl->appliedGravity));
}

PhysicsWorld::PhysicsWorld(World& _world) : PhysicsWorld()
{
    joinedWorld = &_world;
    _world.AddSystem(*this);
}

PhysicsWorld::~PhysicsWorld()
{
    if (joinedWorld)
    {
        joinedWorld->RemoveSystem(*this);
    }
    // Colliders may outlive this world and point to it, so each is detached, which clears that
    // pointer and frees its body while the Bullet world still exists.
    while (!impl->tracked.empty())
    {
        Detach(*impl->tracked.back().collider);
    }
}

PhysicsWorld* PhysicsWorld::Current()
{
    return CurrentInstance<PhysicsWorld>::Current();
}

int PhysicsWorld::colliderCount() const
{
    return static_cast<int>(impl->tracked.size());
}

void PhysicsWorld::Attach(Collider& _collider)
{
    if (_collider.world == this)
    {
        return;
    }
    if (_collider.world)
    {
        _collider.world->Detach(_collider);
    }
    _collider.world = this;
    _collider.body = std::make_unique<physics_detail::Body>();
    _collider.body->slot = static_cast<int>(impl->tracked.size());
    // The all-ones count stands for not placed yet: if Refresh stops before Place, the next full
    // pass visits this collider again. The entry has to exist before Refresh, since Place writes
    // to it through the slot.
    impl->tracked.push_back({&_collider.transform(), ~std::uint64_t{0}, &_collider});
    Refresh(_collider);
}

void PhysicsWorld::Detach(Collider& _collider)
{
    if (_collider.world != this)
    {
        return;
    }
    RemoveFromWorld(_collider);
    // The last one takes the freed slot.
    const int slot = _collider.body->slot;
    // With A, B, C in slots 0, 1, 2, detaching A moves C to slot 0 and shortens the list to two.
    // Detaching the last entry copies it onto itself. The body is freed after this because the
    // slot number lives in it.
    impl->tracked[static_cast<std::size_t>(slot)] = impl->tracked.back();
    impl->tracked[static_cast<std::size_t>(slot)].collider->body->slot = slot;
    impl->tracked.pop_back();
    _collider.body.reset();
    _collider.world = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& _collider)
{
    if (_collider.world == this)
    {
        Refresh(_collider);
    }
}

// Bullet leaves sleeping bodies out of the simulation, so one resting on something that moves or
// vanishes would hang in the air. This wakes sleeping dynamic bodies whose bounds meet the
// object's, grown by kReach to bridge small resting gaps.
void PhysicsWorld::State::WakeBodiesTouching(const btCollisionObject& _object)
{
    constexpr btScalar kReach = 0.05f;
    btVector3 low;
    btVector3 high;
    _object.getCollisionShape()->getAabb(_object.getWorldTransform(), low, high);
    low -= btVector3(kReach, kReach, kReach);
    high += btVector3(kReach, kReach, kReach);
    for (const Tracked& entry : tracked)
    {
        btRigidBody* other = entry.collider->body->rigid;
        if (!other || other == &_object || !entry.collider->body->inWorld ||
            other->isStaticOrKinematicObject() || other->isActive())
        {
            continue;
        }
        btVector3 otherLow;
        btVector3 otherHigh;
        other->getAabb(otherLow, otherHigh);
        if (TestAabbAgainstAabb2(low, high, otherLow, otherHigh))
        {
            other->activate(true);
        }
    }
}

void PhysicsWorld::RemoveFromWorld(Collider& _collider)
{
    physics_detail::Body& body = *_collider.body;
    if (!body.inWorld)
    {
        return;
    }
    impl->WakeBodiesTouching(*body.object);
    if (body.rigid)
    {
        // Keep the motion for when the body comes back.
        if (Rigidbody* rigidbody = _collider.gameObject().GetComponent<Rigidbody>())
        {
            rigidbody->storedVelocity = FromBt(body.rigid->getLinearVelocity());
            rigidbody->storedAngularVelocity = FromBt(body.rigid->getAngularVelocity());
        }
        impl->world.removeRigidBody(body.rigid);
    }
    else
    {
        impl->world.removeCollisionObject(body.object.get());
    }
    impl->BroadphaseChanged();
    body.inWorld = false;
}

// Rebuilds everything from the collider's current settings. Early returns leave body.object null
// and the collider out of the world. The teardown goes object, shape, mesh, because each one
// points into the next.
void PhysicsWorld::Refresh(Collider& _collider)
{
    physics_detail::Body& body = *_collider.body;
    RemoveFromWorld(_collider);
    body.object.reset();
    body.rigid = nullptr;
    body.shape.reset();
    body.mesh.reset();
    body.offset = Vector3(0.0f);
    body.dirty = false;
    body.refused = false;

    const Transform& transform = _collider.transform();
    const Vector3 scale = transform.lossyScale();
    const Vector3 absScale = Abs(scale);
    body.builtScale = scale;
    // A NaN scale never compares equal to builtScale, so going on to Place would have it call
    // Refresh again without end.
    if (!IsFinite(scale))
    {
        return;
    }

    switch (_collider.shape())
    {
    case ColliderShape::Box:
    {
        const auto& box = static_cast<const BoxCollider&>(_collider);
        // Size takes the absolute scale but the centre keeps the sign: with scale (-2, 1, 1), size
        // (1, 1, 1) gives half extents (1, 0.5, 0.5) and centre (1, 0, 0) an offset of (-2, 0, 0).
        body.shape = MakeBox(Abs(box.size()) * absScale * 0.5f);
        body.offset = box.center() * scale;
        break;
    }
    case ColliderShape::Sphere:
    {
        const auto& sphere = static_cast<const SphereCollider&>(_collider);
        const float largest = std::max({absScale.x, absScale.y, absScale.z});
        body.shape = std::make_unique<btSphereShape>(Positive(std::fabs(sphere.radius()) * largest));
        body.offset = sphere.center() * scale;
        break;
    }
    case ColliderShape::Capsule:
    {
        const auto& capsule = static_cast<const CapsuleCollider&>(_collider);
        const int axis = static_cast<int>(capsule.direction());
        // The radius follows the larger of the two axes across the capsule: for axis 1 and scale
        // (2, 3, 1) that is 2, while the height is multiplied by 3.
        const float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
        body.shape = MakeCapsule(std::fabs(capsule.radius()) * across,
                                 std::fabs(capsule.height()) * absScale[axis], axis);
        body.offset = capsule.center() * scale;
        break;
    }
    case ColliderShape::Character:
    {
        const auto& character = static_cast<const CharacterController&>(_collider);
        body.shape = MakeCapsule(character.worldRadius(), character.worldHeight(), 1);
        break;
    }
    case ColliderShape::Mesh:
    {
        const auto& meshCollider = static_cast<const MeshCollider&>(_collider);
        if (!meshCollider.sharedMesh())
        {
            return;
        }
        body.mesh = impl->MeshShapeFor(meshCollider.sharedMesh(), _collider.gameObject().name());
        if (!body.mesh)
        {
            body.refused = true;
            return;
        }
        auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(body.mesh->tree.get(), ToBt(scale));
        body.shape = std::move(scaled);
        break;
    }
    }

    Rigidbody* rigidbody = _collider.attachedRigidbody();
    if (rigidbody && rigidbody->collider() != &_collider)
    {
        rigidbody = nullptr; // a body drives only the first collider of its object
    }
    if (rigidbody)
    {
        const bool dynamic = SimulatedAsDynamic(_collider, *rigidbody);
        if (!dynamic && !rigidbody->isKinematic())
        {
            Debug::LogWarning(
                "'" + _collider.gameObject().name() +
                "': a mesh collider or character cannot be a dynamic body; it moves as kinematic");
        }
        const float mass = dynamic ? rigidbody->mass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic)
        {
            body.shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
        auto rigid = std::make_unique<btRigidBody>(info);
        body.rigid = rigid.get();
        body.object = std::move(rigid);
        if (dynamic)
        {
            body.rigid->setDamping(DampingFromDrag(rigidbody->drag()),
                                   DampingFromDrag(rigidbody->angularDrag()));
        }
        else
        {
            body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet works out a kinematic body's velocity from its movement just while it is
            // awake, so it must not fall asleep.
            body.rigid->setActivationState(DISABLE_DEACTIVATION);
        }
    }
    else
    {
        body.object = std::make_unique<btCollisionObject>();
        body.object->setCollisionShape(body.shape.get());
        body.object->setCollisionFlags(_collider.shape() == ColliderShape::Character
                                           ? btCollisionObject::CF_KINEMATIC_OBJECT
                                           : btCollisionObject::CF_STATIC_OBJECT);
    }
    if (_collider.isTrigger())
    {
        body.object->setCollisionFlags(body.object->getCollisionFlags() |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    body.object->setUserPointer(&_collider);

    // Placed before it is added, so the broadphase takes in the right bounds; with inWorld still
    // false, Place wakes nothing and touches no broadphase entry.
    Place(_collider);
    if (body.rigid)
    {
        impl->world.addRigidBody(body.rigid);
        if (!body.rigid->isStaticOrKinematicObject())
        {
            if (!rigidbody->useGravity())
            {
                // addRigidBody has just given the body the world's gravity, so it is zeroed here,
                // and the flag keeps later setGravity calls on the world from restoring it.
                body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body.rigid->setGravity(btVector3(0, 0, 0));
            }
            // RemoveFromWorld stored these when the old body was taken out, so a rebuild in
            // mid-flight keeps its speed.
            body.rigid->setLinearVelocity(ToBt(rigidbody->storedVelocity));
            body.rigid->setAngularVelocity(ToBt(rigidbody->storedAngularVelocity));
            body.rigid->activate(true);
        }
    }
    else
    {
        // The mask keeps static and character objects from pairing with static ones during the
        // step.
        const int group = _collider.shape() == ColliderShape::Character ? btBroadphaseProxy::KinematicFilter
                                                                        : btBroadphaseProxy::StaticFilter;
        impl->world.addCollisionObject(body.object.get(), group,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    impl->BroadphaseChanged();
    body.inWorld = true;
}

void PhysicsWorld::Place(Collider& _collider)
{
    physics_detail::Body& body = *_collider.body;
    const Transform& transform = _collider.transform();
    if (transform.lossyScale() != body.builtScale)
    {
        Refresh(_collider); // places it too
        return;
    }
    // Recorded even when there is no object or the position turns out unusable, so such a collider
    // is not tried again until its transform changes.
    impl->tracked[static_cast<std::size_t>(body.slot)].placedChange = transform.changeCount();
    if (!body.object)
    {
        return;
    }
    Vector3 position;
    Quaternion rotation = kIdentityRotation;
    if (_collider.shape() == ColliderShape::Character)
    {
        position = static_cast<const CharacterController&>(_collider).worldCenter();
    }
    else
    {
        rotation = transform.rotation();
        position = transform.position() + rotation * body.offset;
    }
    if (_collider.shape() == ColliderShape::Mesh)
    {
        body.meshToWorld = transform.localToWorldMatrix();
    }
    // A NaN or infinite pose would spoil the broadphase bounds, so the object stays at its last
    // good pose.
    if (!IsFinite(position))
    {
        return;
    }
    const btTransform pose(ToBt(rotation), ToBt(position));
    // Static and kinematic objects can carry sleeping bodies, so those at the place they leave and
    // at the place they reach are woken.
    const bool holdsOthers = body.inWorld && (!body.rigid || body.rigid->isStaticOrKinematicObject());
    if (holdsOthers)
    {
        impl->WakeBodiesTouching(*body.object); // where it was
    }
    body.object->setWorldTransform(pose);
    // A kinematic body in the world keeps where it stood at the last step, so that the step
    // gives it the velocity of its move and it pushes what it meets instead of sinking into it.
    if (!(body.inWorld && body.rigid && body.rigid->isKinematicObject()))
    {
        body.object->setInterpolationWorldTransform(pose);
    }
    if (body.rigid && !body.rigid->isStaticOrKinematicObject())
    {
        body.rigid->activate(true);
    }
    if (body.inWorld)
    {
        // Queries can come before the next step, and without this they would look for the object
        // at its old bounds.
        impl->world.updateSingleAabb(body.object.get());
        impl->BroadphaseChanged();
    }
    if (holdsOthers)
    {
        impl->WakeBodiesTouching(*body.object); // and where it is now
    }
}

void PhysicsWorld::SyncTransforms()
{
    // When no transform anywhere changed since the last pass, every collider is where it was
    // placed: attaching and settings changes place theirs at once.
    const std::uint64_t changes = Transform::anyChangeCount();
    if (changes == syncedChanges)
    {
        return;
    }
    for (State::Tracked& entry : impl->tracked)
    {
        if (entry.transform->changeCount() == entry.placedChange)
        {
            continue;
        }
        if (entry.collider->body->refused)
        {
            // Stays out until its settings change; moving it does not retry (or log) again.
            entry.placedChange = entry.transform->changeCount();
            continue;
        }
        Place(*entry.collider);
    }
    syncedChanges = changes;
}

void PhysicsWorld::BeginQueryBatch()
{
    if (openBatches++ == 0)
    {
        SyncTransforms();
    }
}

void PhysicsWorld::EndQueryBatch()
{
    if (openBatches > 0)
    {
        --openBatches;
    }
}

void PhysicsWorld::FixedStep(float _step)
{
    if (!(_step > 0.0f))
    {
        return;
    }
    const Vector3 gravity = Physics::gravity();
    if (gravity != impl->appliedGravity)
    {
        impl->appliedGravity = gravity;
        impl->world.setGravity(ToBt(gravity)); // bodies that opted out keep theirs
    }
    SyncTransforms();
    // With 0 substeps Bullet advances once by exactly _step, without its own accumulator or
    // interpolation, so the poses read afterwards are those at the end of the step.
    impl->world.stepSimulation(_step, 0);
    impl->BroadphaseChanged();
    WriteBackDynamicBodies();
}

void PhysicsWorld::WriteBackDynamicBodies()
{
    for (State::Tracked& entry : impl->tracked)
    {
        Collider* collider = entry.collider;
        physics_detail::Body& body = *collider->body;
        if (!body.rigid || !body.inWorld || body.rigid->isStaticOrKinematicObject() ||
            !body.rigid->isActive())
        {
            continue;
        }
        const btTransform& pose = body.rigid->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation());
        // Undoes the offset Place added: an unrotated body at height 5 with offset (0, 1, 0) puts
        // the transform at height 4.
        const Vector3 position = FromBt(pose.getOrigin()) - rotation * body.offset;
        Transform& transform = collider->transform();
        transform.SetPositionAndRotation(position, rotation);
        // Without this the next pass would take the simulation's own write for an outside move and
        // Place would wake the body each step, so it could never sleep.
        entry.placedChange = transform.changeCount();
    }
}

} // namespace engine
