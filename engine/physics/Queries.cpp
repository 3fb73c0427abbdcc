// Rays, sphere casts, sweeps and overlap tests against the Bullet world.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Shortest vector that still counts as a direction. FillHit uses the same limit before it divides
// by a normal's length.
constexpr float kMinDirection = PhysicsWorld::kMinRayDirection;

bool IsFinite(const Vector3& _v)
{
    return std::isfinite(_v.x) && std::isfinite(_v.y) && std::isfinite(_v.z);
}

// The user pointer of a Bullet object is read as its Collider; an object without one gives
// nullptr, which Accepts turns into a rejection.
Collider* ColliderOf(const btCollisionObject* _object)
{
    return _object ? static_cast<Collider*>(_object->getUserPointer()) : nullptr;
}

bool IsConcave(const btCollisionObject* _object)
{
    return _object->getCollisionShape()->isConcave();
}

// Bullet's convex ray tests lose hits that start within a centimetre of a surface, so rays
// start kRayBackOff behind their origin and hits behind the origin are dropped.
constexpr float kRayBackOff = 0.02f;

// Keeps the closest accepted hit of one ray. The filter is held by reference, so it has to outlive
// the callback; the callers keep both on the stack for the length of the test.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback
{
    RayCallback(const btVector3& _from, const btVector3& _to, const physics_detail::QueryFilter& _filter,
                btScalar _originFraction = 0)
        : ClosestRayResultCallback(_from, _to), filter(_filter), originFraction(_originFraction)
    {
    }

    bool needsCollision(btBroadphaseProxy* _proxy) const override
    {
        return physics_detail::Accepts(filter, static_cast<const btCollisionObject*>(_proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& _result, bool _normalInWorldSpace) override
    {
        // A ray that starts inside a convex shape does not see it; that shape is struck at or
        // behind the origin.
        const bool convex = !IsConcave(_result.m_collisionObject);
        // originFraction is the share of the ray that lies behind the caller's origin, so hits in
        // that stretch are dropped. Returning the unchanged closest fraction tells Bullet to carry
        // on as if this object had not been hit.
        if (_result.m_hitFraction < originFraction || (convex && _result.m_hitFraction <= 0))
        {
            return m_closestHitFraction;
        }
        // Recorded only after the tests above, so the index belongs to the same hit the base class
        // is about to store.
        triangle = _result.m_localShapeInfo ? _result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(_result, _normalInWorldSpace);
    }

    const physics_detail::QueryFilter& filter;
    btScalar originFraction;
    int triangle = -1;
};

// Keeps the closest accepted hit of a swept convex shape. It reads filter.direction, which should
// hold the direction of motion before a sweep starts.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback
{
    SweepCallback(const btVector3& _from, const btVector3& _to, const physics_detail::QueryFilter& _filter)
        : ClosestConvexResultCallback(_from, _to), filter(_filter)
    {
    }

    bool needsCollision(btBroadphaseProxy* _proxy) const override
    {
        return physics_detail::Accepts(filter, static_cast<const btCollisionObject*>(_proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& _result, bool _normalInWorldSpace) override
    {
        // Bullet may hand over the normal in the object's own space; the object's rotation then
        // brings it into world space, where it can be compared with the direction.
        btVector3 normal =
            _normalInWorldSpace
                ? _result.m_hitNormalLocal
                : _result.m_hitCollisionObject->getWorldTransform().getBasis() * _result.m_hitNormalLocal;
        const Vector3 direction = filter.direction;
        // Face the normal against the motion.
        if (normal.dot(ToBt(direction)) > 0 && _result.m_hitCollisionObject->getCollisionShape()->isConcave())
        {
            normal = -normal;
        }
        // With skipSeparating, only surfaces the motion runs into count. Moving along (0, 0, 1), a
        // wall with normal (1, 0, 0) gives 0 and is passed over, while one with normal (0, 0, -1)
        // gives -1 and is kept.
        if (filter.skipSeparating && normal.dot(ToBt(direction)) > -1e-4f)
        {
            return m_closestHitFraction;
        }
        triangle = _result.m_localShapeInfo ? _result.m_localShapeInfo->m_triangleIndex : -1;
        m_closestHitFraction = _result.m_hitFraction;
        m_hitCollisionObject = _result.m_hitCollisionObject;
        m_hitNormalWorld = normal;
        // Despite its name, Bullet's hit point for convex sweeps is already in world space, so it
        // is stored without a transform.
        m_hitPointWorld = _result.m_hitPointLocal;
        return _result.m_hitFraction;
    }

    const physics_detail::QueryFilter& filter;
    int triangle = -1;
};

// Gathers contacts between a temporary probe and the world. One pass can serve two purposes:
// listing the objects overlapped, when found is set, and keeping the single deepest push that
// moves the probe out.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback
{
    OverlapCallback(const btCollisionObject* _probe, const physics_detail::QueryFilter& _filter,
                    float _tolerance)
        : probe(_probe), filter(_filter), tolerance(_tolerance)
    {
    }

    bool needsCollision(btBroadphaseProxy* _proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(_proxy->m_clientObject);
        return object != probe && physics_detail::Accepts(filter, object);
    }

    btScalar addSingleResult(btManifoldPoint& _point, const btCollisionObjectWrapper* _a, int, int,
                             const btCollisionObjectWrapper* _b, int, int) override
    {
        // Bullet reports penetration as a negative distance. Contacts no deeper than the tolerance
        // count as touching, so a shape resting on a surface does not overlap it.
        if (_point.getDistance() >= -tolerance)
        {
            return 0;
        }
        // The normal points from b to a; turn it into the push that moves the probe out.
        const bool probeIsA = _a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? _b->getCollisionObject() : _a->getCollisionObject();
        const btVector3 outward = probeIsA ? _point.m_normalWorldOnB : -_point.m_normalWorldOnB;
        const float depth = -_point.getDistance();
        // Compares with the length of the push kept so far, which starts at zero. Depths of 0.1,
        // 0.3 and 0.2 in turn leave a push of length 0.3; pushes are not summed.
        if (depth > deepest.length())
        {
            deepest = outward * depth;
        }
        // One object can yield several contact points, so it is added once only. When the set is
        // full, further objects are not recorded.
        if (found && found->count < static_cast<int>(found->objects.size()) && !found->Contains(other))
        {
            found->objects[static_cast<size_t>(found->count++)] = other;
        }
        return 0;
    }

    const btCollisionObject* probe;
    const physics_detail::QueryFilter& filter;
    float tolerance;
    physics_detail::ExcludeSet* found = nullptr;
    btVector3 deepest{0, 0, 0};
};

// Called only once a hit is certain, so a query that misses leaves the caller's RaycastHit as it
// was. The hit is reset first, so no triangle or texture coordinate from an earlier query
// survives.
void FillHit(RaycastHit& _hit, const btCollisionObject* _object, const Vector3& _point,
             const btVector3& _normal, float _distance, int _triangle)
{
    Collider* collider = ColliderOf(_object);
    _hit = RaycastHit{};
    _hit.collider = collider;
    _hit.point = _point;
    const Vector3 normal = FromBt(_normal);
    const float length = glm::length(normal);
    // A normal too short to normalise becomes zero instead of dividing by almost nothing.
    _hit.normal = length > kMinDirection ? normal / length : Vector3(0.0f);
    _hit.distance = _distance;
    // The triangle index means something only for mesh colliders, and the texture lookup needs the
    // collider's body, so other hits keep -1 and (0, 0).
    if (_triangle >= 0 && collider && collider->shape() == ColliderShape::Mesh && collider->physicsBody())
    {
        _hit.triangleIndex = _triangle;
        _hit.textureCoord = physics_detail::TextureCoordAt(*collider->physicsBody(), _triangle, _point);
    }
}

bool UnitDirection(const Vector3& _direction, Vector3& _unit)
{
    return PhysicsWorld::RayDirection(_direction, _unit);
}

// An explicit Ignore or Collide wins; the global setting is consulted only for UseGlobal.
bool HitsTriggers(QueryTriggerInteraction _triggers)
{
    return _triggers == QueryTriggerInteraction::Collide ||
           (_triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

} // namespace

namespace physics_detail
{

// Shared by the ray, sweep and overlap callbacks as their broadphase filter, so a rejected object
// never reaches the narrow test and cannot hide one behind it.
bool Accepts(const QueryFilter& _filter, const btCollisionObject* _object)
{
    if (!_object || _object == _filter.ignore)
    {
        return false;
    }
    const Collider* collider = ColliderOf(_object);
    if (!collider)
    {
        return false;
    }
    if (collider->isTrigger() && !_filter.hitTriggers)
    {
        return false;
    }
    // Walks from the collider up through its parents, so the ignored transform's own collider and
    // those of all its descendants are rejected.
    if (_filter.ignoreHierarchy)
    {
        for (const Transform* t = &collider->transform(); t; t = t->parent())
        {
            if (t == _filter.ignoreHierarchy)
            {
                return false;
            }
        }
    }
    const int layer = collider->gameObject().layer();
    // The range check comes first because shifting by a negative or too large count is undefined.
    // With the default mask, layer 2 shifts down to a 0 bit and is rejected, while layer 0 gives 1
    // and passes.
    if (layer < 0 || layer >= Layers::kCount ||
        ((static_cast<unsigned>(_filter.layerMask) >> layer) & 1u) == 0)
    {
        return false;
    }
    return !(_filter.exclude && _filter.exclude->Contains(_object));
}

} // namespace physics_detail

// Shortens a cast to what is needed to cross the bounds of everything in the broadphase, which
// also turns an infinite distance into a finite end point. Returns 0 when the bounds are unusable,
// and callers treat that as a miss.
float PhysicsWorld::State::ReachFrom(const Vector3& _origin, float _maxDistance)
{
    // The bounds are worked out once and kept until known is cleared, so whatever alters the
    // broadphase has to clear it or casts may stop short.
    if (!bounds.known)
    {
        btVector3 low;
        btVector3 high;
        broadphase.getBroadphaseAabb(low, high);
        bounds.low = FromBt(low);
        bounds.high = FromBt(high);
        bounds.usable = IsFinite(bounds.low) && IsFinite(bounds.high) && bounds.low.x <= bounds.high.x;
        bounds.known = true;
    }
    if (!bounds.usable)
    {
        return 0.0f;
    }
    // Within a metre the test below always holds (the corner's coordinates are never negative):
    // the answer for short casts such as particles', without working out the corner.
    if (_maxDistance <= 1.0f)
    {
        return _maxDistance;
    }
    const Vector3& lo = bounds.low;
    const Vector3& hi = bounds.high;
    // The farthest corner of everything, so a long ray keeps the precision of the scene's size.
    const Vector3 far(std::max(std::fabs(_origin.x - lo.x), std::fabs(_origin.x - hi.x)),
                      std::max(std::fabs(_origin.y - lo.y), std::fabs(_origin.y - hi.y)),
                      std::max(std::fabs(_origin.z - lo.z), std::fabs(_origin.z - hi.z)));
    // The corner lies at least its largest coordinate away (in floats too), so a distance within
    // that is the answer without the square root: what short casts such as particles' ask.
    if (_maxDistance <= std::max({far.x, far.y, far.z}) + 1.0f)
    {
        return _maxDistance;
    }
    // From the origin in bounds of -10 to 10 on each axis, the corner is about 17.32 away: an
    // infinite cast becomes 18.32, while one of 11 has already returned unchanged above. The extra
    // metre keeps the end beyond the farthest surface.
    return std::min(_maxDistance, glm::length(far) + 1.0f);
}

// Casts between two given points without backing off the start, so the fraction is measured from
// _from to _to. A miss returns a default SweepResult.
physics_detail::SweepResult PhysicsWorld::State::Ray(const Vector3& _from, const Vector3& _to,
                                                     const physics_detail::QueryFilter& _filter)
{
    const btVector3 from = ToBt(_from);
    const btVector3 to = ToBt(_to);
    RayCallback callback(from, to, _filter);
    world.rayTest(from, to, callback);
    physics_detail::SweepResult result;
    if (callback.hasHit())
    {
        btVector3 normal = callback.m_hitNormalWorld.normalized();
        if (normal.dot(to - from) > 0)
        {
            normal = -normal; // triangle meshes are hit from both sides
        }
        result.hit = true;
        result.fraction = callback.m_closestHitFraction;
        result.point = FromBt(callback.m_hitPointWorld);
        result.normal = FromBt(normal);
        result.object = callback.m_collisionObject;
        result.triangle = callback.triangle;
    }
    return result;
}

// The direction in _filter is not derived from the two transforms; the caller sets it to match
// them, since the callback judges normals by it.
physics_detail::SweepResult PhysicsWorld::State::Sweep(const btConvexShape& _shape, const btTransform& _from,
                                                       const btTransform& _to,
                                                       const physics_detail::QueryFilter& _filter)
{
    SweepCallback callback(_from.getOrigin(), _to.getOrigin(), _filter);
    // The last argument is the penetration Bullet may allow at the hit; zero asks for first
    // contact.
    world.convexSweepTest(&_shape, _from, _to, callback, 0);
    physics_detail::SweepResult result;
    if (callback.hasHit())
    {
        result.hit = true;
        result.fraction = callback.m_closestHitFraction;
        result.point = FromBt(callback.m_hitPointWorld);
        result.normal = FromBt(callback.m_hitNormalWorld.normalized());
        result.object = callback.m_hitCollisionObject;
        result.triangle = callback.triangle;
    }
    return result;
}

// The probe is never added to the world and lives only for this call. The shape is borrowed, and
// objects found are added to whatever _out already holds.
void PhysicsWorld::State::Overlaps(btCollisionShape& _shape, const btTransform& _at,
                                   const physics_detail::QueryFilter& _filter,
                                   physics_detail::ExcludeSet& _out)
{
    btCollisionObject probe;
    probe.setCollisionShape(&_shape);
    probe.setWorldTransform(_at);
    OverlapCallback callback(&probe, _filter, 1e-4f);
    callback.found = &_out;
    world.contactTest(&probe, callback);
}

// Leaves found unset, so only the deepest push is kept. The result is the world-space move out of
// that one contact, or zero when nothing overlaps by more than the tolerance.
Vector3 PhysicsWorld::State::Penetration(btCollisionShape& _shape, const btTransform& _at,
                                         const physics_detail::QueryFilter& _filter)
{
    btCollisionObject probe;
    probe.setCollisionShape(&_shape);
    probe.setWorldTransform(_at);
    OverlapCallback callback(&probe, _filter, 1e-4f);
    world.contactTest(&probe, callback);
    return FromBt(callback.deepest);
}

// Here, beside the queries, so that it inlines into them: most queries come in batches or
// when nothing moved.
void PhysicsWorld::SyncForQuery()
{
    // The comparison is with the count of the last full pass, so after one query has synced, later
    // ones skip the work until a transform changes again.
    if (openBatches == 0 && Transform::anyChangeCount() != syncedChanges)
    {
        SyncTransforms();
    }
}

bool PhysicsWorld::Raycast(const Vector3& _origin, const Vector3& _direction, RaycastHit& _hit,
                           float _maxDistance, int _layerMask, QueryTriggerInteraction _triggers)
{
    Vector3 direction;
    // The direction is checked first, so a zero or non-finite one returns before any collider is
    // placed.
    return UnitDirection(_direction, direction) &&
           RaycastAlong(_origin, direction, _hit, _maxDistance, _layerMask, _triggers);
}

bool PhysicsWorld::RaycastAlong(const Vector3& _origin, const Vector3& _unit, RaycastHit& _hit,
                                float _maxDistance, int _layerMask, QueryTriggerInteraction _triggers)
{
    const Vector3& direction = _unit;
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!IsFinite(_origin) || !(_maxDistance > 0.0f))
    {
        return false;
    }
    // Has to come before the reach and the cast, which both depend on where the colliders are now.
    SyncForQuery();
    // Short casts (particles') end within the scene's reach whenever it is known and usable:
    // ReachFrom's answer, without the call.
    const bool shortCast = _maxDistance <= 1.0f && impl->bounds.known && impl->bounds.usable;
    const float length = shortCast ? _maxDistance : impl->ReachFrom(_origin, _maxDistance);
    if (!(length > 0.0f))
    {
        return false;
    }
    physics_detail::QueryFilter filter;
    filter.layerMask = _layerMask;
    filter.hitTriggers = HitsTriggers(_triggers);
    const btVector3 from = ToBt(_origin - direction * kRayBackOff);
    const btVector3 to = ToBt(_origin + direction * length);
    const float castLength = length + kRayBackOff;
    // For a length of 10 the cast is 10.02 long and the origin sits at fraction 0.02 / 10.02,
    // about 0.002; anything struck before that lies behind the origin.
    RayCallback callback(from, to, filter, kRayBackOff / castLength);
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit())
    {
        return false;
    }
    btVector3 normal = callback.m_hitNormalWorld;
    if (normal.dot(ToBt(direction)) > 0)
    {
        normal = -normal; // triangle meshes are hit from both sides
    }
    // Turns the fraction of the longer cast back into a distance from the true origin: 0.5 of
    // 10.02 is 5.01, less 0.02 gives 4.99. The clamp keeps rounding from producing a slightly
    // negative distance.
    const float distance = std::max(callback.m_closestHitFraction * castLength - kRayBackOff, 0.0f);
    // The point is rebuilt from the origin and the distance, so the two agree exactly.
    FillHit(_hit, callback.m_collisionObject, _origin + direction * distance, normal, distance,
            callback.triangle);
    return true;
}

// Runs in two passes: an overlap test at the start collects the colliders already touched, then
// the sweep ignores them and reports the closest of the rest.
bool PhysicsWorld::SphereCast(const Vector3& _origin, float _radius, const Vector3& _direction,
                              RaycastHit& _hit, float _maxDistance, int _layerMask,
                              QueryTriggerInteraction _triggers)
{
    Vector3 direction;
    if (!IsFinite(_origin) || !UnitDirection(_direction, direction) || !(_maxDistance > 0.0f) ||
        !std::isfinite(_radius) || _radius < 0.0f)
    {
        return false;
    }
    // A sphere this small is cast as a ray, which also does its own sync.
    if (_radius <= kMinDirection)
    {
        return Raycast(_origin, _direction, _hit, _maxDistance, _layerMask, _triggers);
    }
    SyncForQuery();
    const float reach = impl->ReachFrom(_origin, _maxDistance);
    if (!(reach > 0.0f))
    {
        return false;
    }
    // The sphere gets its radius on top of the scene's reach but never passes the caller's limit:
    // a reach of 18.32 and a radius of 0.5 allow 18.82, while a limit of 5 stays 5.
    const float length = std::min(_maxDistance, reach + _radius);
    physics_detail::QueryFilter filter;
    filter.layerMask = _layerMask;
    filter.hitTriggers = HitsTriggers(_triggers);
    filter.direction = direction;

    btSphereShape sphere(_radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(_origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(_origin + direction * length));
    physics_detail::ExcludeSet inside;
    impl->Overlaps(sphere, from, filter, inside);
    // The filter keeps only a pointer, so the set has to stay alive until the sweep is done.
    filter.exclude = &inside;

    const physics_detail::SweepResult result = impl->Sweep(sphere, from, to, filter);
    if (!result.hit)
    {
        return false;
    }
    // The distance is how far the sphere's centre travels, while the point is where its surface
    // touches, so the point is generally not at that distance along the ray.
    FillHit(_hit, result.object, result.point, ToBt(result.normal), result.fraction * length,
            result.triangle);
    return true;
}

} // namespace engine
