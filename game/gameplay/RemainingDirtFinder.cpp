/*
 * Finds the dirt patch nearest to a point among the unfinished objects, and judges when a level is
 * nearly clean. Each object gets a cache of patches mapped from its mesh and dirt mask; Prepare
 * can spread that mapping over several calls, and FindNearest finishes whatever is left. A query
 * then places the patches in the world, sweeps part of the list and tests the rest nearest first.
 * Patches found clean leave the list for as long as the cache lives, which relies on dirt never
 * coming back.
 */
#include "game/gameplay/RemainingDirtFinder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/gameplay/DirtyObject.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

namespace
{
// Listed patches of each object checked for dirt per query besides the nearest ones, so a
// mostly clean object soon costs only its dirty patches.
constexpr size_t kSweepPerQuery = 256;

float ShareOf(const DirtyObject& _object)
{
    const float share = _object.cleanedPercentage;
    // Clamping lets a NaN through, and one NaN would spoil the level's whole sum, so it counts as
    // nothing cleaned.
    return std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
}

const engine::Mesh* MeshOf(const DirtyObject& _object)
{
    const auto* renderer = _object.GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->mesh().get() : nullptr;
}
} // namespace

// True when each unfinished object is nearly done, or when the mean share over all live objects is
// high enough. Completed objects count as 1: two of them and one at 0.7 give 2.7 / 3 = 0.9.
bool LevelNearlyClean(const std::vector<engine::Handle<DirtyObject>>& _objects)
{
    int objects = 0;
    int unfinished = 0;
    bool everyOneNearly = true;
    float shares = 0.0f;
    for (const engine::Handle<DirtyObject>& handle : _objects)
    {
        const DirtyObject* object = handle.get();
        if (!object)
        {
            continue;
        }
        ++objects;
        shares += object->isCompleted ? 1.0f : ShareOf(*object);
        if (!object->isCompleted)
        {
            ++unfinished;
            // An object completes once totalRequiredPercentage passes requiredCleanPercentage.
            const float done = object->totalRequiredPercentage / object->requiredCleanPercentage;
            // Progress is measured against the object's own goal: 0.6 reached of a required 0.8
            // gives 0.75.
            everyOneNearly = everyOneNearly && done > kNearlyCleanObject;
        }
    }
    // Requiring an unfinished object makes a finished or empty level false, and also keeps the
    // division from meeting zero objects.
    return unfinished > 0 && (everyOneNearly || shares / static_cast<float>(objects) > kNearlyCleanLevel);
}

// The patches of one object. `live` holds indices into map.patches(), and `world` runs parallel to
// map.patches(), so dropping an entry from `live` never disturbs the other two.
struct RemainingDirtFinder::ObjectCache
{
    engine::Handle<DirtyObject> object;
    const engine::Texture* mask = nullptr; // the object's working mask the map is made for
    std::shared_ptr<const engine::Mesh> mesh;
    DirtMap map;
    int mapped = 0;                     // triangles of the mesh mapped so far
    std::vector<int> live;              // patches not yet found clean
    size_t sweepAt = 0;                 // where the next sweep of `live` goes on
    std::vector<engine::Vector3> world; // by patch, placed with `placedWith`
    engine::Matrix4 placedWith{0.0f};

    // Compares mask and mesh by address, not content: washing the same mask keeps the cache valid,
    // while swapping in another mask or mesh makes it stale.
    bool Matches(const DirtyObject& _object) const
    {
        return object.get() == &_object && mask == _object.templateDirtMask.get() &&
               mesh.get() == MeshOf(_object);
    }

    int TrianglesLeft() const { return mesh->data().triangleCount() - mapped; }

    // Maps up to _count more triangles; their patches join the list.
    void MapSome(int _count)
    {
        const size_t before = map.patches().size();
        mapped = map.MapTriangles(mesh->data(), mapped, _count);
        for (size_t i = before; i < map.patches().size(); ++i)
        {
            live.push_back(static_cast<int>(i));
        }
    }

    // World places for the patches: the new ones, or all of them once the object has moved.
    void Place()
    {
        const engine::Matrix4& now = object->transform().localToWorldMatrix();
        // An unmoved object only needs its new patches placed: with 300 placed and 340 mapped, the
        // loop runs from 300 to 339.
        const size_t from = now == placedWith ? world.size() : 0;
        world.resize(map.patches().size());
        for (size_t i = from; i < world.size(); ++i)
        {
            world[i] = engine::Vector3(now * engine::Vector4(map.patches()[i].position, 1.0f));
        }
        placedWith = now;
    }

    // Checks the next _count listed patches (round the list) and drops those found clean.
    void Sweep(size_t _count)
    {
        for (size_t n = 0; n < _count && !live.empty(); ++n)
        {
            // The index may have run past the end, or the list may have shrunk since the last
            // sweep, so it wraps to the start.
            sweepAt = sweepAt < live.size() ? sweepAt : 0;
            if (HoldsDirt(live[sweepAt]))
            {
                ++sweepAt;
            }
            else
            {
                // The last entry fills the gap and sweepAt stays put, so that entry is checked
                // next. With {4, 7, 9} at slot 0 and patch 4 clean, the list becomes {9, 7} and 9
                // follows.
                live[sweepAt] = live.back();
                live.pop_back();
            }
        }
    }

    bool HoldsDirt(int _patch) const
    {
        // The range check also turns away -1, the mark of a dropped entry. The mask's data is read
        // afresh each time, so recent washing counts.
        return mask && _patch >= 0 && static_cast<size_t>(_patch) < map.patches().size() &&
               map.HoldsDirt(map.patches()[static_cast<size_t>(_patch)], mask->data());
    }
};

// Defaulted here, where ObjectCache is complete, because destroying the unique_ptrs to it needs
// the full type.
RemainingDirtFinder::RemainingDirtFinder() = default;
RemainingDirtFinder::~RemainingDirtFinder() = default;
RemainingDirtFinder::RemainingDirtFinder(RemainingDirtFinder&&) noexcept = default;
RemainingDirtFinder& RemainingDirtFinder::operator=(RemainingDirtFinder&&) noexcept = default;

// Returns the object's current cache, making or replacing it when needed, or null when it lacks a
// mesh or a single-channel R8 mask. The caches are held by unique_ptr, so the returned pointer
// survives growth of the list.
RemainingDirtFinder::ObjectCache* RemainingDirtFinder::CacheFor(DirtyObject& _object)
{
    const engine::Texture* mask = _object.templateDirtMask.get();
    const auto* renderer = _object.GetComponent<engine::MeshRenderer>();
    if (!mask || !renderer || !renderer->mesh() || mask->format() != engine::TextureFormat::R8)
    {
        return nullptr;
    }
    auto it = std::find_if(caches.begin(), caches.end(),
                           [&](const std::unique_ptr<ObjectCache>& _cache)
                           { return _cache->object.get() == &_object; });
    if (it != caches.end() && (*it)->Matches(_object))
    {
        return it->get();
    }
    auto cache = std::make_unique<ObjectCache>();
    cache->object = engine::Handle<DirtyObject>(&_object);
    cache->mask = mask;
    cache->mesh = renderer->mesh();
    cache->map = DirtMap(mask->width(), mask->height());
    if (it != caches.end())
    {
        *it = std::move(cache); // a new mask or mesh: mapped afresh
        return it->get();
    }
    caches.push_back(std::move(cache));
    return caches.back().get();
}

// Spends one triangle budget across the objects in list order: with 500 to spend and 200 left on
// the first object, the next may use 300. A budget of zero or less maps nothing.
void RemainingDirtFinder::Prepare(const std::vector<engine::Handle<DirtyObject>>& _objects, int _triangles)
{
    for (const engine::Handle<DirtyObject>& handle : _objects)
    {
        DirtyObject* object = handle.get();
        ObjectCache* cache = _triangles > 0 && object && !object->isCompleted ? CacheFor(*object) : nullptr;
        if (cache && cache->TrianglesLeft() > 0)
        {
            const int now = std::min(_triangles, cache->TrianglesLeft());
            cache->MapSome(now);
            _triangles -= now;
        }
    }
}

const RemainingDirtFinder::ObjectCache* RemainingDirtFinder::Find(const DirtyObject* _object) const
{
    for (const std::unique_ptr<ObjectCache>& cache : caches)
    {
        // The null test keeps a cache whose object has gone from matching a null argument.
        if (_object && cache->object.get() == _object)
        {
            return cache.get();
        }
    }
    return nullptr;
}

std::optional<DirtSpot>
RemainingDirtFinder::FindNearest(const std::vector<engine::Handle<DirtyObject>>& _objects,
                                 const engine::Vector3& _from)
{
    // 1. Forget objects that are gone or complete (an object never becomes dirty again).
    std::erase_if(caches, [](const std::unique_ptr<ObjectCache>& _cache)
                  { return !_cache->object || _cache->object->isCompleted; });

    // 2. Every listed patch of the unfinished objects, by its distance.
    std::vector<Candidate>& candidates = scratch; // its storage kept from query to query
    candidates.clear();
    for (const engine::Handle<DirtyObject>& handle : _objects)
    {
        DirtyObject* object = handle.get();
        ObjectCache* cache = object && !object->isCompleted ? CacheFor(*object) : nullptr;
        if (!cache)
        {
            continue;
        }
        // The order matters: mapping adds patches, placing gives each a world position, and
        // sweeping reorders `live`, so slots may be recorded only after it.
        cache->MapSome(cache->TrianglesLeft());
        cache->Place();
        cache->Sweep(kSweepPerQuery);
        for (size_t slot = 0; slot < cache->live.size(); ++slot)
        {
            const engine::Vector3 offset = cache->world[static_cast<size_t>(cache->live[slot])] - _from;
            // Squared distance sorts the same way as distance and spares a square root per patch.
            candidates.push_back({glm::dot(offset, offset), cache, slot});
        }
    }

    // 3. Nearest first, until one still holds dirt; the clean ones leave their lists.
    const auto further = [](const Candidate& _a, const Candidate& _b)
    {
        return _a.distance2 > _b.distance2;
    };
    // A heap with the nearest on top avoids a full sort, since the search often stops after a few
    // candidates.
    std::make_heap(candidates.begin(), candidates.end(), further);
    std::optional<DirtSpot> found;
    while (!candidates.empty() && !found)
    {
        std::pop_heap(candidates.begin(), candidates.end(), further);
        const Candidate nearest = candidates.back();
        candidates.pop_back();
        int& patch = nearest.cache->live[nearest.slot];
        if (!nearest.cache->HoldsDirt(patch))
        {
            // Marked rather than erased: erasing would shift the slots that the remaining
            // candidates hold.
            patch = -1;
            continue;
        }
        const DirtPatch& where = nearest.cache->map.patches()[static_cast<size_t>(patch)];
        // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by
        // 2, (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(nearest.cache->placedWith)));
        const engine::Vector3 normal = normals * where.normal;
        const float length = glm::length(normal);
        found = DirtSpot{nearest.cache->object, nearest.cache->world[static_cast<size_t>(patch)],
                         length > 1e-6f ? normal / length : engine::Vector3(0.0f), patch};
    }
    // With no candidate in use any more, the marked entries can be removed.
    for (const std::unique_ptr<ObjectCache>& cache : caches)
    {
        std::erase(cache->live, -1);
    }
    return found;
}

// Never builds or refreshes a cache: a spot's patch index has meaning only for the mask and mesh
// it was found on, so a swap of either makes the answer false.
bool RemainingDirtFinder::StillDirty(const DirtSpot& _spot) const
{
    const DirtyObject* object = _spot.object.get();
    const ObjectCache* cache = Find(object);
    return cache && !object->isCompleted && cache->Matches(*object) && cache->HoldsDirt(_spot.patch);
}

} // namespace jetwash
