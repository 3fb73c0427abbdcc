/*
 * Gathers coloured quads into batches that share a texture and clip, and returns the registered
 * lists sorted for drawing. AddRect and the one-colour AddQuad both end in the per-corner AddQuad,
 * which gets its batch from BatchFor. Clear only resets the count, so batches past usedBatches are
 * spares whose vertex and index memory is reused.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine
{

void OverlayList::Clear()
{
    for (size_t i = 0; i < usedBatches; ++i)
    {
        batchList[i].texture.reset(); // a spare batch keeps no texture alive
    }
    usedBatches = 0;
}

// The returned reference holds only until the next batch is added, because growing batchList may
// move its elements.
OverlayBatch& OverlayList::BatchFor(const std::shared_ptr<Texture>& _texture, const Vector4& _clip)
{
    if (usedBatches > 0)
    {
        // Only the last batch is compared: joining an earlier one would draw the quad beneath what
        // was added in between.
        OverlayBatch& last = batchList[usedBatches - 1];
        if (last.texture == _texture && last.clip == _clip)
        {
            return last;
        }
    }
    if (usedBatches == batchList.size())
    {
        batchList.emplace_back();
    }
    OverlayBatch& batch = batchList[usedBatches++];
    batch.texture = _texture;
    batch.clip = _clip;
    // A spare still holds the vertices and indices of an earlier fill, as Clear leaves them in
    // place.
    batch.vertices.clear();
    batch.indices.clear();
    return batch;
}

void OverlayList::AddQuad(const Vector2 _corners[4], const Vector2 _uvs[4], const Color& _color,
                          const std::shared_ptr<Texture>& _texture, const Vector4& _clip)
{
    const Color colors[4] = {_color, _color, _color, _color};
    AddQuad(_corners, _uvs, colors, _texture, _clip);
}

void OverlayList::AddQuad(const Vector2 _corners[4], const Vector2 _uvs[4], const Color _colors[4],
                          const std::shared_ptr<Texture>& _texture, const Vector4& _clip)
{
    OverlayBatch& batch = BatchFor(_texture, _clip);
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (int i = 0; i < 4; ++i)
    {
        batch.vertices.push_back({_corners[i], _uvs[i], _colors[i]});
    }
    // Two triangles share the diagonal from bottom-left to top-right; with base 4 the indices are
    // 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
    {
        batch.indices.push_back(base + i);
    }
}

void OverlayList::AddRect(const Vector4& _rect, const Color& _color, const std::shared_ptr<Texture>& _texture,
                          const Vector4& _clip)
{
    const Vector2 corners[4] = {{_rect.x, _rect.y},
                                {_rect.x + _rect.z, _rect.y},
                                {_rect.x + _rect.z, _rect.y + _rect.w},
                                {_rect.x, _rect.y + _rect.w}};
    const Vector2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddQuad(corners, uvs, _color, _texture, _clip);
}

void RegisterOverlay(OverlayList& _list)
{
    _list.registration.Join(_list);
}

void UnregisterOverlay(OverlayList& _list)
{
    _list.registration.Leave();
}

std::vector<const OverlayList*> RegisteredOverlays()
{
    // Registration order is kept so that equal sort orders draw in a stable order.
    const auto registered = CurrentInstance<OverlayList>::Live();
    // sortOrder is read on each call, so a changed value counts from the next call without
    // registering again.
    std::vector<const OverlayList*> ordered(registered.begin(), registered.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const OverlayList* _a, const OverlayList* _b)
                     { return _a->sortOrder < _b->sortOrder; });
    return ordered;
}

} // namespace engine
