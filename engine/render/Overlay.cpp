#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine
{

namespace
{
// Registration order is kept so that equal sort orders draw in a stable order.
std::vector<OverlayList*>& Registry()
{
    static std::vector<OverlayList*> lists;
    return lists;
}
} // namespace

OverlayBatch& OverlayList::BatchFor(const std::shared_ptr<Texture>& _texture, const Vector4& _clip)
{
    if (batchList.empty() || batchList.back().texture != _texture || batchList.back().clip != _clip)
    {
        OverlayBatch batch;
        batch.texture = _texture;
        batch.clip = _clip;
        batchList.push_back(std::move(batch));
    }
    return batchList.back();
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
    auto& lists = Registry();
    if (std::find(lists.begin(), lists.end(), &_list) == lists.end())
    {
        lists.push_back(&_list);
    }
}

void UnregisterOverlay(OverlayList& _list)
{
    auto& lists = Registry();
    lists.erase(std::remove(lists.begin(), lists.end(), &_list), lists.end());
}

std::vector<const OverlayList*> RegisteredOverlays()
{
    std::vector<const OverlayList*> ordered(Registry().begin(), Registry().end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const OverlayList* _a, const OverlayList* _b)
                     { return _a->sortOrder < _b->sortOrder; });
    return ordered;
}

} // namespace engine
