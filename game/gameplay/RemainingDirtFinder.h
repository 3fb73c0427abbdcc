#pragma once

// Finds the dirt still left on a level's unfinished objects: the nearest spot of it to a point
// (the player), read off each object's working dirt mask through its DirtMap, so it names a
// place on the surface where dirt really is, not the object's centre. For the HUD's dirt marker
// and anyone else who needs to know where the dirt is (an automatic player, say).
//
// What it caches, per object: the DirtMap of its mesh and mask size (built by Prepare a few
// triangles at a time, or whatever is left of it the first time the object is searched), the
// patches' places in the world (again only when the object has moved) and the list of patches
// still worth looking at: dirt only ever comes off, so a patch found clean is never looked at
// again. A query costs one distance per patch still listed, a dirt check (up to 64 texels) of
// the nearest ones until one holds dirt, and a sweep of a few hundred more per object that drops
// clean ones from the list. Mapping an object at once costs a few milliseconds for a 1024 x 1024
// mask (bench_dirt_finder), which Prepare spreads out. An object replaced (a live reload) or
// given a new mask is mapped afresh. Not thread-safe; main thread only, like the objects it
// reads.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/gameplay/DirtMap.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class Texture;
}

namespace jetwash
{

class DirtyObject;

struct DirtSpot
{
    engine::Handle<DirtyObject> object;
    engine::Vector3 position{0.0f}; // world
    engine::Vector3 normal{0.0f};   // world, unit length (zero when the mesh has no normals)
    int patch = -1;                 // in the object's DirtMap
};

// Every unfinished object has done more than kNearlyCleanObject of what it needs to complete,
// or the objects' mean cleaned share is past kNearlyCleanLevel: the last few percent, where
// players look for what is left. False when no object is unfinished.
inline constexpr float kNearlyCleanObject = 0.8f;
inline constexpr float kNearlyCleanLevel = 0.9f;
bool LevelNearlyClean(const std::vector<engine::Handle<DirtyObject>>& _objects);

class RemainingDirtFinder
{
public:
    RemainingDirtFinder();
    ~RemainingDirtFinder();
    RemainingDirtFinder(RemainingDirtFinder&&) noexcept;
    RemainingDirtFinder& operator=(RemainingDirtFinder&&) noexcept;

    // The spot of dirt nearest to _from on the objects of _objects that are not complete (a
    // cleaning manager's list; missing objects and objects not started yet are passed over).
    // Empty when none of them has dirt left on its surface.
    std::optional<DirtSpot> FindNearest(const std::vector<engine::Handle<DirtyObject>>& _objects,
                                        const engine::Vector3& _from);

    // The spot's object is still there and unfinished and its patch still holds dirt. Cheap.
    bool StillDirty(const DirtSpot& _spot) const;

    // Maps up to _triangles more mesh triangles of the unfinished objects not mapped yet, so
    // that a later FindNearest need not map them all at once (call it a frame at a time).
    void Prepare(const std::vector<engine::Handle<DirtyObject>>& _objects, int _triangles);

private:
    struct ObjectCache;
    ObjectCache* CacheFor(DirtyObject& _object);
    const ObjectCache* Find(const DirtyObject* _object) const;

    struct Candidate
    {
        float distance2;
        ObjectCache* cache;
        size_t slot; // in cache->live
    };

    std::vector<std::unique_ptr<ObjectCache>> caches;
    std::vector<Candidate> scratch;
};

} // namespace jetwash
