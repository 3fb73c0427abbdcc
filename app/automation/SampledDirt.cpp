/*
 * Keeps a lazily built set of dirt sample points for each object and describes what is still dirty
 * for failure messages. Of() builds an entry when its points are empty; Refine() empties them and
 * shrinks the grid cell, so the next Of() call samples again more finely. DirtLeftOn() only reads
 * what has already been built.
 */
#include "SampledDirt.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace jetwash
{

namespace
{
constexpr float kSampleCell = 24.0f; // texels of mask per aim sample
constexpr int kMaxSamples = 6000;
constexpr int kMostRebuilds = 3;
} // namespace

void ObjectSamples::Refine()
{
    if (rebuilds < kMostRebuilds)
    {
        // From 24 texels the cell goes to 6, then 1.5, then 1, where the floor replaces 0.375.
        // Once the rebuilds are used up the points stay as they are.
        cell = std::max(1.0f, cell / 4.0f);
        samples.clear();
        ++rebuilds;
    }
}

// The index must be valid in the manager's list. The reference stays good while other objects are
// added, since map nodes do not move, but Clear() ends it.
ObjectSamples& SampledDirt::Of(int _object)
{
    ObjectSamples& entry = objects[_object];
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    const engine::MeshRenderer* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    const engine::Texture* mask = object ? object->templateDirtMask.get() : nullptr;
    if (!entry.samples.empty() || !renderer || !renderer->mesh() || !mask)
    {
        return entry;
    }
    // A cell already set by Refine() is kept; only a fresh entry, at 0, takes the default.
    entry.cell = entry.cell > 0.0f ? entry.cell : kSampleCell;
    entry.samples =
        SampleDirtTexels(renderer->mesh()->data(), mask->width(), mask->height(), entry.cell, kMaxSamples);
    return entry;
}

std::string SampledDirt::DirtLeftOn(int _index, const DirtyObject& _object) const
{
    using engine::Vector3;
    char text[200];
    std::snprintf(text, sizeof text, "%.1f%% clean, progress %.1f%%", _object.cleanedPercentage * 100.0f,
                  _object.totalRequiredPercentage * 100.0f);
    std::string out = text;
    // Uses find rather than Of(), so reporting never triggers a build; an unsampled object gets
    // the percentages alone.
    const auto entry = objects.find(_index);
    if (entry == objects.end())
    {
        return "(" + out + ")";
    }
    // Inverted bounds, so the first dirty point sets both corners.
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(-std::numeric_limits<float>::max());
    Vector3 sum(0.0f);
    int dirty = 0;
    for (const DirtSample& sample : entry->second.samples)
    {
        if (_object.IsDirtAt(sample.texelX, sample.texelY))
        {
            const Vector3 at = _object.transform().TransformPoint(sample.position);
            low = glm::min(low, at);
            high = glm::max(high, at);
            sum += at;
            ++dirty;
        }
    }
    if (dirty > 0)
    {
        // The mean of the dirty points, which need not be the centre of their box.
        const Vector3 mid = sum / static_cast<float>(dirty);
        std::snprintf(
            text, sizeof text,
            "; %d samples dirty around (%.1f, %.1f, %.1f), from (%.1f, %.1f, %.1f) to (%.1f, %.1f, %.1f)",
            dirty, mid.x, mid.y, mid.z, low.x, low.y, low.z, high.x, high.y, high.z);
        out += text;
    }
    return "(" + out + ")";
}

} // namespace jetwash
